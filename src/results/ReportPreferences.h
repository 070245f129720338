#pragma once

#include <QSettings>
#include <QString>

// The per-user "ReportPreferences" store of the result workspace. Its
// organisation is the branding clinic name, so each clinic brand keeps its
// own reading preferences.
class ReportPreferences
{
public:
    // organisation: the clinic name; an empty name reads the branding.
    explicit ReportPreferences(const QString &organisation = QString());

    QString reportLanguage() const; // the stored value, not normalised; default "en"
    void setReportLanguage(const QString &code);
    bool smoothScrolling() const; // default true
    void setSmoothScrolling(bool on);
    bool voiceCaptionsVisible() const; // default false
    void setVoiceCaptionsVisible(bool on);
    double resultTextScale() const; // default 1.12, kept within 1..2
    void setResultTextScale(double scale);

    static double clampTextScale(double scale);

private:
    mutable QSettings m_settings;
};
