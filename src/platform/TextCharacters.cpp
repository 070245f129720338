#include "platform/TextCharacters.h"

#include "platform/ShownClientText.h"

#include <QChar>

#include <algorithm>
#include <iterator>

// Characters are found by the extended grapheme cluster rules of Unicode
// (UAX #29, rules GB3 to GB13, with the Indic conjunct rule GB9c) over the
// character properties the toolkit knows, with the few property lists below.
// The toolkit's own boundary finder is not used: it splits a flag that
// follows an emoji, a surrogate pair in text that also holds Thai or
// Devanagari, and a conjunct ("क्ष") in two.

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

bool within(char32_t c, const Range *begin, const Range *end)
{
    const Range *found =
        std::lower_bound(begin, end, c, [](const Range &range, char32_t value) { return range.last < value; });
    return found != end && found->first <= c;
}

// Marks of other categories that extend the character before them: the
// spacing marks in Other_Grapheme_Extend, the zero-width non-joiner, the
// half-width sound marks, the skin tones and the tag characters.
constexpr Range kExtendBeyondMarks[] = {
    {0x9BE, 0x9BE},     {0x9D7, 0x9D7},     {0xB3E, 0xB3E},     {0xB57, 0xB57},     {0xBBE, 0xBBE},
    {0xBD7, 0xBD7},     {0xCC0, 0xCC0},     {0xCC2, 0xCC2},     {0xCC7, 0xCC8},     {0xCCA, 0xCCB},
    {0xCD5, 0xCD6},     {0xD3E, 0xD3E},     {0xD57, 0xD57},     {0xDCF, 0xDCF},     {0xDDF, 0xDDF},
    {0x1715, 0x1715},   {0x1734, 0x1734},   {0x1B35, 0x1B35},   {0x1B3B, 0x1B3B},   {0x1B3D, 0x1B3D},
    {0x1B43, 0x1B44},   {0x1BAA, 0x1BAA},   {0x1BF2, 0x1BF3},   {0x200C, 0x200C},   {0x302E, 0x302F},
    {0xA953, 0xA953},   {0xA9C0, 0xA9C0},   {0xFF9E, 0xFF9F},   {0x111C0, 0x111C0}, {0x11235, 0x11235},
    {0x1133E, 0x1133E}, {0x1134D, 0x1134D}, {0x11357, 0x11357}, {0x114B0, 0x114B0}, {0x114BD, 0x114BD},
    {0x115AF, 0x115AF}, {0x116B6, 0x116B6}, {0x11930, 0x11930}, {0x1193D, 0x1193D}, {0x16FF0, 0x16FF1},
    {0x1D165, 0x1D166}, {0x1D16D, 0x1D172}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F},
};

// Spacing combining marks that do not join the character before them.
constexpr Range kSpacingMarksThatDoNotJoin[] = {
    {0x102B, 0x102C}, {0x1038, 0x1038}, {0x1062, 0x1064},   {0x1067, 0x106D}, {0x1083, 0x1083},
    {0x1087, 0x108C}, {0x108F, 0x108F}, {0x109A, 0x109C},   {0x1A61, 0x1A61}, {0x1A63, 0x1A64},
    {0xAA7B, 0xAA7B}, {0xAA7D, 0xAA7D}, {0x11720, 0x11721},
};

// Characters that join the character after them.
constexpr Range kPrepend[] = {
    {0x600, 0x605},     {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},
    {0xD4E, 0xD4E},     {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x111C2, 0x111C3}, {0x1193F, 0x1193F},
    {0x11941, 0x11941}, {0x11A84, 0x11A89}, {0x11D46, 0x11D46},
};

// Extended_Pictographic: the emoji and the symbols that emoji sequences join.
constexpr Range kPictographic[] = {
    {0xA9, 0xA9},       {0xAE, 0xAE},       {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328},
    {0x2388, 0x2388},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},
    {0x25AA, 0x25AB},   {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FE},   {0x2600, 0x2605},
    {0x2607, 0x2612},   {0x2614, 0x2685},   {0x2690, 0x2705},   {0x2708, 0x2712},   {0x2714, 0x2714},
    {0x2716, 0x2716},   {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},
    {0x2744, 0x2744},   {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2763, 0x2767},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F000, 0x1F0FF}, {0x1F10D, 0x1F10F}, {0x1F12F, 0x1F12F}, {0x1F16C, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1AD, 0x1F1E5}, {0x1F201, 0x1F20F}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F23C, 0x1F23F}, {0x1F249, 0x1F3FA}, {0x1F400, 0x1F53D},
    {0x1F546, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F774, 0x1F77F}, {0x1F7D5, 0x1F7FF}, {0x1F80C, 0x1F80F},
    {0x1F848, 0x1F84F}, {0x1F85A, 0x1F85F}, {0x1F888, 0x1F88F}, {0x1F8AE, 0x1F8FF}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1FAFF}, {0x1FC00, 0x1FFFD},
};

// The consonants that a virama joins into one conjunct with the consonant
// before it (Indic_Conjunct_Break=Consonant): Devanagari, Bengali,
// Gujarati, Oriya, Telugu and Malayalam.
constexpr Range kConjunctConsonants[] = {
    {0x915, 0x939}, {0x958, 0x95F}, {0x978, 0x97F}, {0x995, 0x9A8}, {0x9AA, 0x9B0}, {0x9B2, 0x9B2}, {0x9B6, 0x9B9},
    {0x9DC, 0x9DD}, {0x9DF, 0x9DF}, {0x9F0, 0x9F1}, {0xA95, 0xAA8}, {0xAAA, 0xAB0}, {0xAB2, 0xAB3}, {0xAB5, 0xAB9},
    {0xAF9, 0xAF9}, {0xB15, 0xB28}, {0xB2A, 0xB30}, {0xB32, 0xB33}, {0xB35, 0xB39}, {0xB5C, 0xB5D}, {0xB5F, 0xB5F},
    {0xB71, 0xB71}, {0xC15, 0xC28}, {0xC2A, 0xC39}, {0xC58, 0xC5A}, {0xD15, 0xD3A},
};

// The viramas of those scripts (Indic_Conjunct_Break=Linker).
bool isConjunctLinker(char32_t c)
{
    return c == 0x94D || c == 0x9CD || c == 0xACD || c == 0xB4D || c == 0xC4D || c == 0xD4D;
}

template<std::size_t N> bool within(char32_t c, const Range (&ranges)[N])
{
    return within(c, std::begin(ranges), std::end(ranges));
}

enum class Kind {
    Other,
    CarriageReturn,
    LineFeed,
    Control,
    Extend,
    ZeroWidthJoiner,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    HangulL,
    HangulV,
    HangulT,
    HangulLV,
    HangulLVT
};

Kind kindOf(char32_t c)
{
    if (c == 0x0D)
        return Kind::CarriageReturn;
    if (c == 0x0A)
        return Kind::LineFeed;
    if (c == 0x200D)
        return Kind::ZeroWidthJoiner;
    if (within(c, kExtendBeyondMarks))
        return Kind::Extend;
    if (c >= 0x1F1E6 && c <= 0x1F1FF)
        return Kind::RegionalIndicator;
    if (within(c, kPrepend))
        return Kind::Prepend;
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C))
        return Kind::HangulL;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6))
        return Kind::HangulV;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB))
        return Kind::HangulT;
    if (c >= 0xAC00 && c <= 0xD7A3)
        return (c - 0xAC00) % 28 == 0 ? Kind::HangulLV : Kind::HangulLVT;
    if (c == 0x0E33 || c == 0x0EB3)
        return Kind::SpacingMark;
    switch (QChar::category(uint(c))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing: return Kind::Extend;
    case QChar::Mark_SpacingCombining: return within(c, kSpacingMarksThatDoNotJoin) ? Kind::Other : Kind::SpacingMark;
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return Kind::Control;
    default: return Kind::Other;
    }
}

bool isControl(Kind kind)
{
    return kind == Kind::CarriageReturn || kind == Kind::LineFeed || kind == Kind::Control;
}

// Whether a character boundary lies between two code points, given what
// came before: the run of regional indicators up to the first one, and
// whether the first one is a joiner after an emoji (and its marks).
bool breaksBetween(Kind before, Kind after, char32_t afterCode, int indicatorsBefore, bool joinerAfterEmoji)
{
    if (before == Kind::CarriageReturn && after == Kind::LineFeed)
        return false;
    if (isControl(before) || isControl(after))
        return true;
    if (before == Kind::HangulL
        && (after == Kind::HangulL || after == Kind::HangulV || after == Kind::HangulLV || after == Kind::HangulLVT))
        return false;
    if ((before == Kind::HangulLV || before == Kind::HangulV) && (after == Kind::HangulV || after == Kind::HangulT))
        return false;
    if ((before == Kind::HangulLVT || before == Kind::HangulT) && after == Kind::HangulT)
        return false;
    if (after == Kind::Extend || after == Kind::ZeroWidthJoiner || after == Kind::SpacingMark)
        return false;
    if (before == Kind::Prepend)
        return false;
    if (joinerAfterEmoji && within(afterCode, kPictographic))
        return false;
    if (before == Kind::RegionalIndicator && after == Kind::RegionalIndicator)
        return indicatorsBefore % 2 == 0;
    return true;
}

// Text without surrogates, combining marks, joiners or a CR LF pair has one
// character per code unit; most program and client text is such text.
bool oneUnitPerCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300 || c.unicode() == QChar::CarriageReturn)
            return false;
    }
    return true;
}

} // namespace

QVector<int> characterBoundaries(const QString &text)
{
    QVector<int> boundaries;
    boundaries.reserve(text.size() + 1);
    boundaries << 0;
    if (oneUnitPerCharacter(text)) {
        for (int position = 1; position <= text.size(); ++position)
            boundaries << position;
        return boundaries;
    }
    Kind before = Kind::Control;
    int indicators = 0;         // regional indicators in a row, up to here
    bool emojiAndMarks = false; // an emoji followed only by marks, up to here
    bool joinerAfterEmoji = false;
    // GB9c: a consonant, then marks with at least one virama among them,
    // then a consonant is one character.
    enum class Conjunct { None, Consonant, Linked } conjunct = Conjunct::None;
    for (int position = 0; position < text.size();) {
        char32_t code = text.at(position).unicode();
        int units = 1;
        if (text.at(position).isHighSurrogate() && position + 1 < text.size()
            && text.at(position + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(position), text.at(position + 1));
            units = 2;
        }
        const Kind kind = kindOf(code);
        const bool consonant = within(code, kConjunctConsonants);
        const bool joinsConjunct = consonant && conjunct == Conjunct::Linked;
        if (position > 0 && !joinsConjunct && breaksBetween(before, kind, code, indicators, joinerAfterEmoji))
            boundaries << position;
        if (consonant)
            conjunct = Conjunct::Consonant;
        else if (conjunct != Conjunct::None && isConjunctLinker(code))
            conjunct = Conjunct::Linked;
        else if (conjunct != Conjunct::None && kind != Kind::Extend && kind != Kind::ZeroWidthJoiner)
            conjunct = Conjunct::None;
        joinerAfterEmoji = kind == Kind::ZeroWidthJoiner && emojiAndMarks;
        if (kind != Kind::Extend)
            emojiAndMarks = within(code, kPictographic);
        indicators = kind == Kind::RegionalIndicator ? indicators + 1 : 0;
        before = kind;
        position += units;
    }
    boundaries << text.size();
    return boundaries;
}

int characterCount(const QString &text)
{
    return oneUnitPerCharacter(text) ? text.size() : characterBoundaries(text).size() - 1;
}

QString leftCharacters(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    // A long text is read only as far as the cut: the boundaries found in a
    // beginning of it that ends on a whole code point are the text's own,
    // but for that beginning's end.
    for (qsizetype reach = 4 * qsizetype(count) + 8;; reach *= 2) {
        if (reach < text.size() && text.at(int(reach) - 1).isHighSurrogate())
            ++reach;
        const bool whole = reach >= text.size();
        const QString part = whole ? text : text.left(int(reach));
        if (oneUnitPerCharacter(part) && (whole || part.size() > count))
            return text.left(count);
        const QVector<int> boundaries = characterBoundaries(part);
        if (whole)
            return count >= boundaries.size() - 1 ? text : text.left(boundaries.at(count));
        if (count < boundaries.size() - 1)
            return text.left(boundaries.at(count));
    }
}

QString wholeCharacterText(const QString &text)
{
    QString whole = text;
    for (int i = 0; i < whole.size(); ++i) {
        const QChar c = whole.at(i);
        if (c.isHighSurrogate() && i + 1 < whole.size() && whole.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            whole[i] = QChar(QChar::ReplacementCharacter);
    }
    return whole;
}

namespace {

// Whether a character (its code units from..to) shows anything or takes
// room.
bool drawsSomething(const QString &text, int from, int to)
{
    for (int i = from; i < to; ++i) {
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // A blank takes room; a character that draws nothing takes none.
        if (!isInvisibleCharacter(code) || QChar::category(code) == QChar::Separator_Space)
            return true;
    }
    return false;
}

} // namespace

int shownCharacterCount(const QString &text)
{
    if (oneUnitPerCharacter(text)) {
        int count = 0;
        for (int i = 0; i < text.size(); ++i)
            count += drawsSomething(text, i, i + 1) ? 1 : 0;
        return count;
    }
    const QVector<int> boundaries = characterBoundaries(text);
    int count = 0;
    for (int i = 0; i + 1 < boundaries.size(); ++i)
        count += drawsSomething(text, boundaries.at(i), boundaries.at(i + 1)) ? 1 : 0;
    return count;
}

QString leftShownCharacters(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    const QVector<int> boundaries = characterBoundaries(text);
    int shown = 0;
    for (int i = 0; i + 1 < boundaries.size(); ++i) {
        if (drawsSomething(text, boundaries.at(i), boundaries.at(i + 1)) && ++shown == count)
            return text.left(boundaries.at(i + 1));
    }
    return text;
}

QString firstShownCharacter(const QString &text)
{
    const QVector<int> boundaries = characterBoundaries(text);
    for (int i = 0; i + 1 < boundaries.size(); ++i) {
        const int from = boundaries.at(i);
        const int to = boundaries.at(i + 1);
        if (drawsSomething(text, from, to) && !text.at(from).isSpace())
            return text.mid(from, to - from);
    }
    return QString();
}
