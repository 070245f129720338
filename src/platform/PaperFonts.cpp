/*
 * Builds the font list in one place and derives the style sheet value from it, so both keep the
 * same order.
 */
#include "platform/PaperFonts.h"

#include "platform/PlatformConstants.h"

QStringList paperFontFamilies(const QString &family)
{
    return {family, QString::fromLatin1(platform::kPaperEmojiFontFamily)};
}

QString paperFontFamilyCss(const QString &family)
{
    QStringList quoted;
    for (const QString &name : paperFontFamilies(family))
        quoted << QLatin1Char('\'') + name + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}
