/*
 * Reads and writes the reading preferences of the result workspace through one QSettings member.
 * Each getter supplies its own default for a key that was never stored. The text scale is the one
 * value that is checked, both when it is written and when it is read.
 */
#include "results/ReportPreferences.h"

#include "results/ResultsConstants.h"
#include "storage/Branding.h"

#include <QtGlobal>

#include <cmath>

namespace K = vornexa::results;

namespace {

// The branding is loaded only when no organisation name is passed in.
QString organisationOrBranding(const QString &organisation)
{
    return organisation.isEmpty() ? loadBranding().clinicName : organisation;
}

} // namespace

ReportPreferences::ReportPreferences(const QString &organisation)
    : m_settings(organisationOrBranding(organisation), QString::fromUtf8(K::kPreferencesApplication))
{ }

QString ReportPreferences::reportLanguage() const
{
    return m_settings.value(QLatin1String(K::kPrefReportLanguage), QString::fromUtf8(K::kDefaultReportLanguage))
        .toString();
}

void ReportPreferences::setReportLanguage(const QString &code)
{
    m_settings.setValue(QLatin1String(K::kPrefReportLanguage), code);
}

bool ReportPreferences::smoothScrolling() const
{
    return m_settings.value(QLatin1String(K::kPrefSmoothScrolling), true).toBool();
}

void ReportPreferences::setSmoothScrolling(bool on)
{
    m_settings.setValue(QLatin1String(K::kPrefSmoothScrolling), on);
}

bool ReportPreferences::voiceCaptionsVisible() const
{
    return m_settings.value(QLatin1String(K::kPrefVoiceCaptions), false).toBool();
}

void ReportPreferences::setVoiceCaptionsVisible(bool on)
{
    m_settings.setValue(QLatin1String(K::kPrefVoiceCaptions), on);
}

double ReportPreferences::resultTextScale() const
{
    bool ok = false;
    const double scale = m_settings.value(QLatin1String(K::kPrefTextScale), K::kDefaultTextScale).toDouble(&ok);
    // A stored value that does not convert to a number gives the default. One that does is clamped
    // again, since the settings can also be changed outside this class: a stored 3 comes back as
    // 2.
    return ok ? clampTextScale(scale) : K::kDefaultTextScale;
}

void ReportPreferences::setResultTextScale(double scale)
{
    m_settings.setValue(QLatin1String(K::kPrefTextScale), clampTextScale(scale));
}

double ReportPreferences::clampTextScale(double scale)
{
    // Tested before the bounds because NaN does not compare with them; an infinity also gives the
    // default, not the nearer limit.
    if (!std::isfinite(scale))
        return K::kDefaultTextScale;
    return qBound(K::kMinimumTextScale, scale, K::kMaximumTextScale);
}
