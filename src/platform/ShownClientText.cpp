#include "platform/ShownClientText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace {

constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;
constexpr char16_t kWordJoiner = 0x2060;

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case 0x000B: // vertical tab
    case 0x000C: // form feed
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default: return false;
    }
}

// True when nothing of the text is drawn: blanks and word joiners only.
bool showsNothing(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace() && c.unicode() != kWordJoiner)
            return false;
    }
    return true;
}

} // namespace

QString shownClientLine(const QString &value)
{
    QString shown;
    shown.reserve(value.size());
    bool afterBreak = false;
    // A control left out between two blanks takes one of them along: a
    // line that held only the control, joined to its neighbours with
    // blanks, leaves one blank, not two.
    bool droppedAfterBlank = false;
    for (const QChar c : value) {
        if (isLineBreak(c)) {
            afterBreak = true;
            continue;
        }
        QChar kept = c;
        if (c == QLatin1Char('\t')) {
            kept = QLatin1Char(' ');
        } else if (c.category() == QChar::Other_Control) {
            droppedAfterBlank = droppedAfterBlank || (!shown.isEmpty() && shown.back().isSpace());
            continue;
        } else if (c.unicode() == kFrameStart || c.unicode() == kFrameEnd) {
            kept = QChar(kWordJoiner);
        }
        const bool skipBlank = droppedAfterBlank && kept.isSpace();
        droppedAfterBlank = false;
        if (skipBlank)
            continue;
        // A run of breaks is one blank between what stands on either side,
        // and none next to a blank the client typed.
        if (afterBreak && !shown.isEmpty() && !shown.back().isSpace() && !kept.isSpace())
            shown += QLatin1Char(' ');
        afterBreak = false;
        shown += kept;
    }
    return shown;
}

QString shownClientText(const QString &value)
{
    QStringList lines;
    for (const QString &line : value.split(QLatin1Char('\n'))) {
        const QString shown = shownClientLine(line);
        if (showsNothing(shown) && !line.trimmed().isEmpty())
            continue;
        lines << shown;
    }
    return lines.join(QLatin1Char('\n'));
}

QJsonValue shownClientStrings(const QJsonValue &value)
{
    if (value.isString())
        return shownClientText(value.toString());
    if (value.isArray()) {
        QJsonArray shown;
        for (const QJsonValue &element : value.toArray())
            shown.append(shownClientStrings(element));
        return shown;
    }
    if (value.isObject()) {
        QJsonObject shown = value.toObject();
        for (auto it = shown.begin(); it != shown.end(); ++it)
            it.value() = shownClientStrings(it.value());
        return shown;
    }
    return value;
}
