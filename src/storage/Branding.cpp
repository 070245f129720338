/*
 * Builds the branding from fixed defaults and the settings file, and publishes two of its values
 * for the process. Under the application name kApplicationName the defaults are returned without
 * reading the file. Otherwise values come from the branding object, for some keys next from the
 * top level of the file, and then from the defaults. A later change in the file reaches
 * clinicName() and the workstation font size only when applyBrandingGlobals() runs again.
 */
#include "storage/Branding.h"

#include "storage/AppConfigStore.h"
#include "storage/JsonValues.h"
#include "storage/StorageColors.h"
#include "storage/StorageConstants.h"
#include "storage/WorkstationSettings.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr char kDefaultFooterText[] = "Educational wellness information only. Not diagnosis or treatment.";
constexpr char kDefaultTagline[] = "Clear observations. Better wellness conversations.";
constexpr char kDefaultProductName[] = "Wellness Consultation Workspace";
constexpr char kDefaultClinicName[] = "VORNEXA Wellness Center";
using namespace storage;

// The whole text must match, case included, so a custom text that merely contains the old one is
// kept.
void replaceExact(QString &text, const char *oldText, const char *newText)
{
    if (text == QLatin1String(oldText))
        text = QString::fromUtf8(newText);
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
} // namespace

Branding defaultBranding()
{
    Branding b;
    b.clinicName = QString::fromUtf8(kDefaultClinicName);
    b.productName = QString::fromUtf8(kDefaultProductName);
    b.tagline = QString::fromUtf8(kDefaultTagline);
    b.footerText = QString::fromUtf8(kDefaultFooterText);
    b.primaryColor = QString::fromUtf8(StorageColors::branding::kDefaultBrand);
    b.accentColor = QString::fromUtf8(StorageColors::branding::kDefaultAccent);
    b.fontSize = kDefaultFontSize;
    return b;
}

QString normalizedColorName(const QString &color, const QString &fallback)
{
    if (color.isEmpty() || !QColor::isValidColor(color))
        return fallback;
    // Colour names and short forms come out in one shape: "red" becomes "#FF0000", and any alpha
    // part is dropped. The fallback above is returned as given.
    return QColor(color).name(QColor::HexRgb).toUpper();
}

QString resolveLogoPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isAbsolute() && fileExists(path))
        return path;
    // Reached by relative paths and by absolute ones that name no file; the result is empty when
    // the logo folder has no such file either.
    const QString candidate = QCoreApplication::applicationDirPath() + QLatin1String(kLogoFolder) + path;
    return fileExists(candidate) ? candidate : QString();
}

Branding loadBranding()
{
    const Branding defaults = defaultBranding();
    if (QCoreApplication::applicationName() == QLatin1String(kApplicationName))
        return defaults;

    Branding b = defaults;
    const QJsonObject config = readAppConfig();
    const QJsonObject branding = config.value(QLatin1String(kKeyBranding)).toObject();

    // The inner call is evaluated first: the top-level value, or the default, becomes the fallback
    // for the branding object's own value.
    b.clinicName =
        stringMember(branding, kKeyClinicName, stringMember(config, kKeyClinicName, defaults.clinicName)).trimmed();
    b.footerText =
        stringMember(branding, kKeyFooterText, stringMember(config, kKeyFooterText, defaults.footerText)).trimmed();
    b.productName = stringMember(branding, kKeyProductName, defaults.productName).trimmed();
    b.tagline = stringMember(branding, kKeyTagline, defaults.tagline).trimmed();
    b.address = stringMember(branding, kKeyAddress).trimmed();
    b.phone = stringMember(branding, kKeyPhone).trimmed();
    b.email = stringMember(branding, kKeyEmail).trimmed();
    b.website = stringMember(branding, kKeyWebsite).trimmed();
    b.primaryColor = normalizedColorName(stringMember(branding, kKeyPrimaryColor), defaults.primaryColor);
    b.accentColor = normalizedColorName(stringMember(branding, kKeyAccentColor), defaults.accentColor);

    int fontSize = kDefaultFontSize;
    // The top-level size is tried only when the branding object has no integral one. If both fail
    // the default is set again, so the result does not depend on what a failed conversion leaves
    // behind.
    if (!integralValue(branding.value(QLatin1String(kKeyFontSize)), &fontSize)
        && !integralValue(config.value(QLatin1String(kKeyFontSize)), &fontSize))
        fontSize = kDefaultFontSize;
    b.fontSize = std::clamp(fontSize, kMinFontSize, kMaxFontSize);

    b.logoPath = stringMember(branding, kKeyLogoPath);

    // These run after trimming, so a stored text with blanks around it matches too. The file
    // itself is not rewritten, so the replacement is repeated on each load.
    replaceExact(b.clinicName, "Halcyrentix Clinic", kDefaultClinicName);
    replaceExact(b.clinicName, "Halcyrentix Wellness Center", kDefaultClinicName);
    replaceExact(b.productName, "Clinical Workspace", kDefaultProductName);
    replaceExact(b.tagline, "Clear insights. Better patient conversations.", kDefaultTagline);
    replaceExact(b.footerText, "AI-assisted wellness information. Clinical review is recommended.", kDefaultFooterText);

    // The branding object's path is kept only when it names an existing file as it stands;
    // otherwise the top-level path is resolved, which may give an empty path.
    if (!fileExists(b.logoPath))
        b.logoPath = resolveLogoPath(stringMember(config, kKeyLogoPath));

    // A name made only of blanks is empty after trimming and gets its default back. The tagline
    // and footer have no such check and can end up blank.
    if (b.clinicName.isEmpty())
        b.clinicName = defaults.clinicName;
    if (b.productName.isEmpty())
        b.productName = defaults.productName;
    return b;
}

// The reference is writable and shared by the whole process, with no lock of its own; the name is
// empty until something assigns it, as applyBrandingGlobals() does.
QString &clinicName()
{
    static QString name;
    return name;
}

void applyBrandingGlobals()
{
    const Branding branding = loadBranding();
    clinicName() = branding.clinicName;
    workstationSettings().fontPointSize = branding.fontSize;
}
