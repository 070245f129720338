// Text counted and cut in the characters a reader sees: a surrogate pair, a
// letter with its combining marks, an emoji sequence joined by zero-width
// joiners, a flag and an emoji with its skin tone are one character each.

#include "TestSupport.h"

#include "platform/TextCharacters.h"

#include <QStringList>

namespace {

// One reader's character of each kind.
const QStringList &characterKinds()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // good. Tests below pick kinds by position (2 the family, 3 the flag, 4 the skin tone, 6 the
    // rainbow flag), so a new kind belongs at the end. It must not begin with a mark that joins
    // the text before it, since everyCutEndsOnACharacterBoundary puts the kinds side by side and
    // counts them apart.
    static const QStringList kinds{
        QStringLiteral("a"),
        QString::fromUtf8("\U0001F4A7"),                                                 // droplet, a surrogate pair
        QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"), // family, ZWJ sequence
        QString::fromUtf8("\U0001F1F5\U0001F1ED"),                                       // the flag of the Philippines
        QString::fromUtf8("\U0001F44D\U0001F3FD"),                                       // thumbs up, skin tone
        QString::fromUtf8("e\u0302\u0303"),                                              // decomposed "ễ"
        QString::fromUtf8("\U0001F3F3\uFE0F\u200D\U0001F308"),                           // rainbow flag
        QStringLiteral("\r\n"),
        QString::fromUtf8("\u1100\u1161\u11A8"), // a Hangul syllable from its letters
    };
    return kinds;
}

// True when the text has no surrogate without its other half, so it is
// written as valid UTF-8.
bool wholeSurrogates(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            // Skips the low half just checked, so a low half met at the top of the loop is one
            // with no high half before it.
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return false;
        }
    }
    // A lone surrogate cannot be written as UTF-8 and would come back as a replacement character,
    // so the round trip confirms the walk above.
    return QString::fromUtf8(text.toUtf8()) == text;
}

} // namespace

class TextCharactersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this table with the slot of the same name without _data and runs that slot
    // once for each row.
    void countsTheCharactersAReaderSees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        // An empty text still has one boundary: 0 is both the first entry and the text's size.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("plain letters") << QStringLiteral("Hoa") << 3;
        QTest::newRow("emoji run") << QString::fromUtf8("\U0001F4A7\U0001F4A7\U0001F4A7") << 3;
        QTest::newRow("ZWJ family") << characterKinds().at(2) << 1;
        // Four regional indicators in a row pair up from the left, two to a flag, with nothing
        // between the flags to part them.
        QTest::newRow("two flags") << characterKinds().at(3) + QString::fromUtf8("\U0001F1EF\U0001F1F5") << 2;
        QTest::newRow("skin tone") << characterKinds().at(4) << 1;
        QTest::newRow("a flag after an emoji") << QString::fromUtf8("\U0001F4A7\U0001F1F5\U0001F1ED") << 2;
        QTest::newRow("three indicators: a flag and a lone one")
            << QString::fromUtf8("\U0001F1F5\U0001F1ED\U0001F1EF") << 2;
        QTest::newRow("a skin tone in Devanagari text") << QString::fromUtf8("\u0915\U0001F466\U0001F3FD") << 2;
        // The tone mark and the vowel after it both belong to the first letter, so three code
        // points make one character and the droplet is the second.
        QTest::newRow("Thai letters and a tone mark") << QString::fromUtf8("\u0E01\u0E48\u0E33\U0001F4A7") << 2;
        QTest::newRow("a heart joined to a fire") << QString::fromUtf8("\u2764\uFE0F\u200D\U0001F525") << 1;
        QTest::newRow("a joiner after a letter joins nothing") << QString::fromUtf8("a\u200D\U0001F4A7") << 2;
        // Nguyen is 6, Thi 3, Hoa 3, the emoji 1 and the blanks 3, which makes 16; the three
        // combining marks add nothing.
        QTest::newRow("decomposed accents") << QString::fromUtf8("Nguye\u0302\u0303n Thi\u0323 Hoa \U0001F60A") << 16;
        QTest::newRow("rainbow flag") << characterKinds().at(6) << 1;
        QTest::newRow("CR LF is one") << QStringLiteral("a\r\nb") << 3;
        QTest::newRow("Latin-1 and symbols") << QString::fromUtf8("Peña · 1,000 mg") << 15;
        QTest::newRow("one of each kind") << characterKinds().join(QString()) << characterKinds().size();
        // The conjunct rule: a virama joins two consonants into one.
        QTest::newRow("a Devanagari conjunct") << QString::fromUtf8("\u0915\u094D\u0937") << 1;
        QTest::newRow("a conjunct, a conjunct with a vowel sign, a letter")
            << QString::fromUtf8("\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F") << 3;
        QTest::newRow("a joiner after the virama") << QString::fromUtf8("\u0915\u094D\u200D\u0937") << 1;
        QTest::newRow("a Bengali conjunct") << QString::fromUtf8("\u0995\u09CD\u09B7") << 1;
        QTest::newRow("a virama before a Latin letter") << QString::fromUtf8("\u0915\u094Da") << 2;
    }

    void countsTheCharactersAReaderSees()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(characterCount(text), count);
        const QVector<int> boundaries = characterBoundaries(text);
        // The list holds the start of each character and then the end of the text, so it is one
        // longer than the count: a, CR LF, b gives 0, 1, 3, 4.
        QCOMPARE(boundaries.size(), count + 1);
        QCOMPARE(boundaries.first(), 0);
        QCOMPARE(boundaries.last(), text.size());
    }

    void everyCutEndsOnACharacterBoundary()
    {
        // Every kind after every other, so each kind meets each neighbour.
        QStringList characters;
        for (const QString &first : characterKinds()) {
            for (const QString &second : characterKinds())
                characters << first << second;
        }
        const QString text = characters.join(QString());
        // 9 kinds make 81 pairs and so 162 characters; two neighbours that joined would lower the
        // count.
        QCOMPARE(characterCount(text), characters.size());
        // Runs past both ends: -1 and 0 must give an empty text, 163 the whole one.
        for (int count = -1; count <= characters.size() + 1; ++count) {
            const QString cut = leftCharacters(text, count);
            // The expected cut is joined from the pieces and not from characterBoundaries, so a
            // wrong boundary cannot hide on both sides.
            QCOMPARE(cut, QStringList(characters.mid(0, qMax(0, count))).join(QString()));
            QVERIFY2(wholeSurrogates(cut), qPrintable(QString::number(count)));
        }
    }

    void budgetsCountOnlyWhatShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("cutAt");
        QTest::addColumn<QString>("cut");
        const QString marks(130, QChar(0x200E));
        // The word and its blank show 11 characters, so the 12th is the 5. The 130 marks before it
        // stay in the cut but use none of the budget.
        QTest::newRow("130 direction marks before a dose")
            << QStringLiteral("Amlodipine ") + marks + QStringLiteral("5 mg") << 15 << 12
            << QStringLiteral("Amlodipine ") + marks + QStringLiteral("5");
        QTest::newRow("an isolate around a value")
            << QString::fromUtf8("\u200E\u2068Ana\u2069") << 3 << 1 << QString::fromUtf8("\u200E\u2068A");
        // The cut ends right behind the last character it counts, so the zero-width space after b
        // goes, while marks in front of a kept character stay.
        QTest::newRow("a blank takes room, a zero-width space none")
            << QString::fromUtf8("a b\u200Bc") << 4 << 3 << QStringLiteral("a b");
        QTest::newRow("a conjunct at the cut")
            << QString::fromUtf8("ab\u0915\u094D\u0937c") << 4 << 3 << QString::fromUtf8("ab\u0915\u094D\u0937");
        QTest::newRow("fewer shown than the cut")
            << QString::fromUtf8("\u202Eab") << 2 << 5 << QString::fromUtf8("\u202Eab");
    }

    void budgetsCountOnlyWhatShows()
    {
        QFETCH(QString, text);
        QFETCH(int, shown);
        QFETCH(int, cutAt);
        QFETCH(QString, cut);
        QCOMPARE(shownCharacterCount(text), shown);
        QCOMPARE(leftShownCharacters(text, cutAt), cut);
    }

    void anInitialIsTheFirstCharacterThatShows()
    {
        QCOMPARE(firstShownCharacter(QString::fromUtf8("\u2069ROSA")), QStringLiteral("R"));
        QCOMPARE(firstShownCharacter(QString::fromUtf8("\u0915\u094D\u0937a")),
                 QString::fromUtf8("\u0915\u094D\u0937"));
        QCOMPARE(firstShownCharacter(QString::fromUtf8("\u200B\u200E")), QString());
    }

    void aLongTextIsCutAsTheWholeTextWouldBe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        const QString family = characterKinds().at(2);
        QTest::newRow("ten thousand families") << family.repeated(10000) << 256;
        // 26 letters put the first family at character 27, so a cut there must run on to code unit
        // 37 to take it whole.
        QTest::newRow("letters, then a family at the end of the first look")
            << QString(4 * 5 + 6, QLatin1Char('x')) + family.repeated(3) << 27;
        // One character is 101 code units here, so twelve of them end at unit 1212.
        QTest::newRow("a letter under a hundred marks")
            << (QStringLiteral("a") + QString(100, QChar(0x0301))).repeated(40) << 12;
        // Read as far as three characters need (20 code units), the text
        // ends between the halves of the skin tone.
        QTest::newRow("a skin tone split where the first look ends")
            << family + characterKinds().at(6) + characterKinds().at(4) + QStringLiteral("abc") << 3;
        QTest::newRow("plain letters") << QString(100000, QLatin1Char('z')) << 256;
        // The text is 1028 units but 1027 characters, so keeping 1027 must return the mark too.
        QTest::newRow("plain letters, then a mark on the last one kept")
            << QString(1027, QLatin1Char('z')) + QChar(0x0301) << 1027;
    }

    void aLongTextIsCutAsTheWholeTextWouldBe()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        const QVector<int> boundaries = characterBoundaries(text);
        for (int n : {1, count - 1, count, count + 1}) {
            // boundaries.size() - 1 is the number of characters. From that count on the text stays
            // whole, and at(n) is not asked for an entry past the list.
            const QString expected = n >= boundaries.size() - 1 ? text : text.left(boundaries.at(n));
            QCOMPARE(leftCharacters(text, n), expected);
        }
    }
};

VORNEXA_TEST_MAIN_CORE(TextCharactersTest)
#include "tst_textcharacters.moc"
