/*
 * Keeps the text as typed and converts it afresh on each request, first to its shown form and then
 * to an isolated one. That order matters for trimming and cutting, which work on the shown text
 * before isolating marks are put around it.
 */
#include "platform/ClientValue.h"

#include "platform/ShownClientText.h"
#include "platform/TextCharacters.h"

ClientValue::ClientValue(const QString &typed)
    : m_typed(typed)
{ }

bool ClientValue::showsNothing() const
{
    return clientValueShowsNothing(m_typed);
}

QString ClientValue::quoted() const
{
    return isolatedClientLine(shownClientLine(m_typed));
}

QString ClientValue::quotedOr(const QString &placeholder) const
{
    const QString shown = shownClientLine(m_typed).trimmed();
    return shown.isEmpty() ? placeholder : isolatedClientLine(shown);
}

QString ClientValue::quotedLines() const
{
    return isolatedClientText(shownClientText(m_typed));
}

QString ClientValue::quotedLinesOr(const QString &placeholder) const
{
    return clientValueShowsNothing(m_typed) ? placeholder : quotedLines();
}

QString ClientValue::quotedCut(int count, const QString &cutMark) const
{
    const QString shown = shownClientLine(m_typed);
    // Length is measured in shown characters rather than in QString's UTF-16 units, the same
    // measure the cut below uses.
    if (shownCharacterCount(shown) <= count)
        return isolatedClientLine(shown);
    // Trimming drops a blank left at the cut, so the mark follows the last word directly.
    return isolatedClientLine(leftShownCharacters(shown, count).trimmed()) + cutMark;
}

ClientValue ClientValue::firstWord() const
{
    const QString shown = shownClientLine(m_typed).trimmed();
    const int blank = shown.indexOf(QLatin1Char(' '));
    return ClientValue(blank < 0 ? shown : shown.left(blank));
}

QString ClientValue::quotedList(const QStringList &typed, const QString &separator)
{
    QStringList quotedValues;
    for (const QString &value : typed) {
        const QString shown = ClientValue(value).quoted();
        // Values that quote to nothing are skipped, so no doubled separators appear.
        if (!shown.isEmpty())
            quotedValues << shown;
    }
    return quotedValues.join(separator);
}
