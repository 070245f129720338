#include "platform/ShownClientText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kLeftToRightMark = 0x200E;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;
constexpr char16_t kPopEmbedding = 0x202C;

bool isLineBreak(char32_t c)
{
    switch (c) {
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

// Left out where a value is shown: controls, noncharacters, the word
// joiner and the invisible operators.
bool isDrawnNowhere(char32_t c)
{
    return QChar::category(c) == QChar::Other_Control || QChar::isNonCharacter(c) || (c >= 0x2060 && c <= 0x2064);
}

bool isCombiningMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

} // namespace

bool isInvisibleCharacter(char32_t c)
{
    if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format || isDrawnNowhere(c))
        return true;
    switch (c) {
    case 0x034F: // combining grapheme joiner
    case 0x115F: // Hangul choseong filler
    case 0x1160: // Hangul jungseong filler
    case 0x17B4: // Khmer vowel inherent aq
    case 0x17B5: // Khmer vowel inherent aa
    case 0x2800: // Braille pattern blank
    case 0x3164: // Hangul filler
    case 0xFFA0: // halfwidth Hangul filler
        return true;
    default:
        return (c >= 0x180B && c <= 0x180F)                                      // Mongolian variation selectors
               || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) // variation selectors
               || (c >= 0xE0000 && c <= 0xE0FFF);                                // tags
    }
}

namespace {

// The text's code points; half of a pair alone is U+FFFD.
QVector<char32_t> codePoints(const QString &text)
{
    QVector<char32_t> points;
    points.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points << QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            points << kReplacement;
        } else {
            points << c.unicode();
        }
    }
    return points;
}

void append(QString &text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
}

bool isBlank(const QString &text)
{
    return !text.isEmpty() && text.back().isSpace();
}

} // namespace

bool clientValueShowsNothing(const QString &value)
{
    // A combining mark with no letter to sit on draws only itself, floating
    // beside the program's words: a value of marks alone is no value.
    for (const char32_t c : codePoints(value)) {
        if (!isInvisibleCharacter(c) && !isCombiningMark(c) && QChar::category(c) != QChar::Mark_SpacingCombining)
            return false;
    }
    return true;
}

QString shownClientLine(const QString &value)
{
    QString shown;
    shown.reserve(value.size());
    bool afterBreak = false;
    // A character left out between two blanks takes one of them along: a
    // line that held only a control, joined to its neighbours with blanks,
    // leaves one blank, not two.
    bool droppedAfterBlank = false;
    int marks = 0; // combining marks on the last letter
    for (char32_t c : codePoints(value)) {
        if (isLineBreak(c)) {
            afterBreak = true;
            continue;
        }
        if (c == u'\t') {
            c = u' ';
        } else if (isDrawnNowhere(c)) {
            droppedAfterBlank = droppedAfterBlank || isBlank(shown);
            continue;
        }
        const bool blank = QChar::isSpace(c);
        const bool skipBlank = droppedAfterBlank && blank;
        droppedAfterBlank = false;
        if (skipBlank)
            continue;
        if (isCombiningMark(c)) {
            if (++marks > kShownMarksPerCharacter)
                continue;
        } else {
            marks = 0;
        }
        // A run of breaks is one blank between what stands on either side,
        // and none next to a blank the client typed.
        if (afterBreak && !shown.isEmpty() && !isBlank(shown) && !blank)
            shown += QLatin1Char(' ');
        afterBreak = false;
        append(shown, c);
    }
    return clientValueShowsNothing(shown) ? QString() : shown;
}

QString shownClientText(const QString &value)
{
    QStringList lines;
    for (const QString &line : value.split(QLatin1Char('\n'))) {
        const QString shown = shownClientLine(line);
        if (shown.isEmpty() && !line.trimmed().isEmpty())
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

bool isDirectionControl(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return false;
    }
}

bool turnsTextAround(const QString &text)
{
    for (const char32_t c : codePoints(text)) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN: return true;
        default:
            if (isDirectionControl(c))
                return true;
            break;
        }
    }
    return false;
}

namespace {

// The text with what it opens closed at its end; an isolate end with no
// isolate of the text's own open is left out.
QString balancedDirection(const QString &text)
{
    QString balanced;
    balanced.reserve(text.size() + 4);
    // What the text opened and has not closed, innermost last: true for an
    // isolate, false for an embedding or override.
    QVector<bool> open;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO: open << false; break;
        case QChar::DirPDF:
            if (!open.isEmpty() && !open.back())
                open.removeLast();
            break;
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI: open << true; break;
        case QChar::DirPDI:
            if (!open.contains(true))
                continue;
            // It ends the last isolate and whatever was opened inside it.
            while (!open.takeLast()) { }
            break;
        default: break;
        }
        balanced += c;
    }
    while (!open.isEmpty())
        balanced += QChar(open.takeLast() ? kPopIsolate : kPopEmbedding);
    return balanced;
}

} // namespace

QString closedClientDirection(const QString &text)
{
    return turnsTextAround(text) ? balancedDirection(text) : text;
}

QString isolatedClientLine(const QString &shown)
{
    if (!turnsTextAround(shown))
        return shown;
    return QString(QChar(kLeftToRightMark)) + QChar(kFirstStrongIsolate) + balancedDirection(shown)
           + QChar(kPopIsolate);
}

QString isolatedClientText(const QString &shown)
{
    if (!turnsTextAround(shown))
        return shown;
    QStringList lines = shown.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = isolatedClientLine(line);
    return lines.join(QLatin1Char('\n'));
}
