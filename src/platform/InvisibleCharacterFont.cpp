#include "platform/InvisibleCharacterFont.h"

#include <QtEndian>

#include <utility>

namespace {

constexpr quint16 kUnitsPerEm = 1000;
// Above the base line, in font units: far below any interface font's, so the
// line keeps the height of the font around the character. Nothing is drawn.
constexpr qint16 kAscender = 1;

// Ranges of characters, first and last, all drawn with the empty glyph.
constexpr std::pair<char16_t, char16_t> kRanges[] = {
    // The shaper puts the space glyph in place of a character that shows
    // nothing, and leaves such characters out, breaking the run, in a font
    // without one; the interface font draws the space.
    {0x0020, 0x0020}, {0x061C, 0x061C}, // Arabic letter mark
    {0x200B, 0x200F},                   // zero-width space, non-joiner, joiner, LRM, RLM
    {0x202A, 0x202E},                   // embeddings, the end of one, overrides
    {0x2060, 0x2064},                   // word joiner and the invisible operators
    {0x2066, 0x2069},                   // isolates and their end
    {0xFEFF, 0xFEFF},                   // zero-width no-break space
};

// Big-endian writer of one table.
class Table
{
public:
    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v >> 8));
        u8(quint8(v));
    }
    void s16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v)
    {
        u16(quint16(v >> 16));
        u16(quint16(v));
    }
    void zeros(int count) { bytes.append(count, '\0'); }
    void tag(const char *name) { bytes.append(name, 4); }

    QByteArray bytes;
};

quint32 checksum(const QByteArray &bytes)
{
    QByteArray padded = bytes;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (int at = 0; at < padded.size(); at += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + at);
    return sum;
}

// The largest power of two not above n, and its exponent.
std::pair<quint16, quint16> powerOfTwoBelow(quint16 n)
{
    quint16 power = 1;
    quint16 exponent = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++exponent;
    }
    return {power, exponent};
}

QByteArray headTable()
{
    Table t;
    t.u32(0x00010000); // version
    t.u32(0x00010000); // font revision
    t.u32(0);          // checksum adjustment, set once the font is whole
    t.u32(0x5F0F3CF5); // magic number
    t.u16(0x000B);     // base line at 0, left side bearing at 0, integer scaling
    t.u16(kUnitsPerEm);
    t.zeros(16); // created, modified
    t.zeros(8);  // bounding box
    t.u16(0);    // style
    t.u16(8);    // smallest readable size
    t.s16(2);    // direction hint
    t.s16(0);    // short glyph offsets
    t.s16(0);    // glyph data format
    return t.bytes;
}

QByteArray hheaTable()
{
    Table t;
    t.u32(0x00010000);
    t.s16(kAscender);
    t.s16(0);   // descender
    t.s16(0);   // line gap
    t.u16(0);   // widest advance
    t.zeros(6); // side bearings, extent
    t.s16(1);   // caret slope rise
    t.s16(0);   // caret slope run
    t.zeros(10);
    t.s16(0); // metric data format
    t.u16(2); // advances given
    return t.bytes;
}

QByteArray maxpTable()
{
    Table t;
    t.u32(0x00010000);
    t.u16(2); // glyphs: the missing glyph and the empty one
    t.zeros(8);
    t.u16(2); // zones
    t.zeros(16);
    return t.bytes;
}

QByteArray os2Table()
{
    Table t;
    t.u16(4);    // version
    t.s16(0);    // average width
    t.u16(400);  // weight
    t.u16(5);    // width
    t.u16(0);    // embedding allowed
    t.zeros(20); // subscript, superscript, strikeout
    t.s16(0);    // family class
    t.zeros(10); // classification
    t.zeros(16); // character ranges
    t.tag("NONE");
    t.u16(0x0040); // regular
    t.u16(kRanges[0].first);
    t.u16(kRanges[std::size(kRanges) - 1].second);
    t.s16(kAscender);
    t.s16(0); // descender
    t.s16(0); // line gap
    t.u16(quint16(kAscender));
    t.u16(0); // descent
    t.u32(1); // Latin 1
    t.u32(0);
    t.zeros(10); // x height, cap height, default and break character, context
    return t.bytes;
}

QByteArray hmtxTable()
{
    Table t;
    t.zeros(8); // two glyphs of no width and no bearing
    return t.bytes;
}

QByteArray locaTable()
{
    Table t;
    t.zeros(6); // both glyphs empty
    return t.bytes;
}

QByteArray cmapTable()
{
    // One Unicode subtable with a segment per character, each mapped to
    // glyph 1 (a segment maps its characters to consecutive glyphs), and the
    // closing segment.
    const QVector<char32_t> characters = invisibleCharacterFontCharacters();
    const quint16 segments = quint16(characters.size() + 1);
    const auto [power, exponent] = powerOfTwoBelow(segments);
    Table sub;
    sub.u16(4);
    sub.u16(quint16(16 + 8 * segments));
    sub.u16(0); // language
    sub.u16(quint16(segments * 2));
    sub.u16(quint16(power * 2));
    sub.u16(exponent);
    sub.u16(quint16(segments * 2 - power * 2));
    for (const char32_t c : characters)
        sub.u16(quint16(c)); // last of the segment
    sub.u16(0xFFFF);
    sub.u16(0); // pad
    for (const char32_t c : characters)
        sub.u16(quint16(c)); // first of the segment
    sub.u16(0xFFFF);
    for (const char32_t c : characters)
        sub.u16(quint16(1 - c));
    sub.u16(1);
    sub.zeros(2 * segments); // no range offsets

    Table t;
    t.u16(0);
    t.u16(1);
    t.u16(3); // Windows
    t.u16(1); // Unicode, basic plane
    t.u32(12);
    t.bytes += sub.bytes;
    return t.bytes;
}

QByteArray nameTable(const QString &family)
{
    const QString postScript = QString(family).remove(QLatin1Char(' '));
    const std::pair<quint16, QString> names[] = {
        {1, family},
        {2, QStringLiteral("Regular")},
        {4, family},
        {6, postScript},
    };
    Table strings;
    Table t;
    t.u16(0);
    t.u16(quint16(std::size(names)));
    t.u16(quint16(6 + 12 * std::size(names)));
    for (const auto &[id, text] : names) {
        const int offset = strings.bytes.size();
        for (const QChar c : text)
            strings.u16(c.unicode());
        t.u16(3);      // Windows
        t.u16(1);      // Unicode
        t.u16(0x0409); // English
        t.u16(id);
        t.u16(quint16(strings.bytes.size() - offset));
        t.u16(quint16(offset));
    }
    t.bytes += strings.bytes;
    return t.bytes;
}

QByteArray postTable()
{
    Table t;
    t.u32(0x00030000); // no glyph names
    t.zeros(28);
    return t.bytes;
}

} // namespace

QVector<char32_t> invisibleCharacterFontCharacters()
{
    QVector<char32_t> characters;
    for (const auto &range : kRanges) {
        for (char32_t c = range.first; c <= range.second; ++c)
            characters << c;
    }
    return characters;
}

QByteArray invisibleCharacterFontData(const QString &family)
{
    // In the order of their tags, as the table directory lists them.
    const std::pair<const char *, QByteArray> tables[] = {
        {"OS/2", os2Table()},        {"cmap", cmapTable()}, {"glyf", QByteArray(4, '\0')}, {"head", headTable()},
        {"hhea", hheaTable()},       {"hmtx", hmtxTable()}, {"loca", locaTable()},         {"maxp", maxpTable()},
        {"name", nameTable(family)}, {"post", postTable()},
    };
    const quint16 count = quint16(std::size(tables));
    const auto [power, exponent] = powerOfTwoBelow(count);
    Table font;
    font.u32(0x00010000);
    font.u16(count);
    font.u16(quint16(power * 16));
    font.u16(exponent);
    font.u16(quint16(count * 16 - power * 16));
    int offset = 12 + 16 * count;
    int headOffset = 0;
    QByteArray body;
    for (const auto &[tag, bytes] : tables) {
        font.tag(tag);
        font.u32(checksum(bytes));
        font.u32(quint32(offset));
        font.u32(quint32(bytes.size()));
        if (qstrcmp(tag, "head") == 0)
            headOffset = offset;
        QByteArray padded = bytes;
        padded.append((4 - padded.size() % 4) % 4, '\0');
        body += padded;
        offset += padded.size();
    }
    font.bytes += body;
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(font.bytes), font.bytes.data() + headOffset + 8);
    return font.bytes;
}
