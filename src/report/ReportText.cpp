#include "report/ReportText.h"

#include "platform/TextCharacters.h"
#include "report/ReportConstants.h"
#include "storage/JsonValues.h"

#include <QLocale>

#include <algorithm>

QString reportHtmlEscape(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString reportValueText(const QJsonValue &value)
{
    // The shared JSON-to-text reading, trimmed as the report shows values.
    return memberText(value).trimmed();
}

QString elideText(const QString &text, int maxLength)
{
    const QString simplified = text.simplified();
    if (simplified.isEmpty())
        return QString::fromUtf8("N/A");
    // A character that draws nothing takes no place in the budget.
    if (shownCharacterCount(simplified) > maxLength) {
        QString cut = leftShownCharacters(simplified, std::max(maxLength - 1, 1));
        while (!cut.isEmpty() && cut.back().isSpace())
            cut.chop(1);
        return cut + QChar(0x2026);
    }
    return simplified;
}
