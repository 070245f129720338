/*
 * Holds the clinic's texts, colors, logo path and font size as one plain value; the strings start
 * out empty until something fills them, while the font size starts at 10.
 */
#pragma once

#include <QString>

struct Branding
{
    QString clinicName;
    QString productName;
    QString tagline;
    QString footerText;
    QString address;
    QString phone;
    QString email;
    QString website;
    QString primaryColor;
    QString accentColor;
    QString logoPath;
    int fontSize = 10;
};

Branding defaultBranding();
Branding loadBranding();
QString normalizedColorName(const QString &color, const QString &fallback);
QString resolveLogoPath(const QString &path);
void applyBrandingGlobals();

// The process-wide clinic name set by applyBrandingGlobals (GUI thread only).
QString &clinicName();
