#include "platform/PlainText.h"

QString plainToolTip(const QString &text)
{
    // Without a tag opener the toolkit never reads a tool tip as markup;
    // text with an entity is escaped all the same, so that every tool tip
    // that could be read either way reads one way.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        return text;
    return QLatin1String("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QLatin1String("</p>");
}
