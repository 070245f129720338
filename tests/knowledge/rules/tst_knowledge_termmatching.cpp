// Text normalisation and the bounded term matcher with negation and
// family-history scope.

#include "TestSupport.h"

#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"

#include <QJsonArray>
#include <QJsonObject>

// Qt Test calls each slot whose name ends in _data before its namesake, then runs the namesake
// once per row. QFETCH finds a column by name and exact type, so a renamed or retyped column must
// change in both functions. Slots without a _data partner run once.
class TermMatchingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisation_data();
    void normalisation();
    void negationScope_data();
    void negationScope();
    void rawTextThroughSentenceMarks();
    void wholeTermOrStem_data();
    void wholeTermOrStem();
    void excerpt();
    void bloodPressure_data();
    void bloodPressure();
    void negativeAnswers_data();
    void negativeAnswers();
    void numbersAndLists();
    void valueText_data();
    void valueText();
};

// Every input has two expected outputs: the plain normalised text, and the same text with
// sentence-ending punctuation kept as the word sentenceboundary.
void TermMatchingTest::normalisation_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<QString>("marked");
    QTest::newRow("category") << "High-Fat"
                              << "high fat"
                              << "high fat";
    QTest::newRow("caffeine") << "3+ Daily"
                              << "3 daily"
                              << "3 daily";
    // The full stop and the semicolon each leave a mark, while the comma and hyphen leave none,
    // hence two marks although no real word remains.
    QTest::newRow("punctuation only") << " .,;- "
                                      << ""
                                      << "sentenceboundary sentenceboundary";
    // The accented letter is not kept as a plain e, so a term spelled with accents is reduced in
    // the same way as the text it is compared with. Runs of blanks shrink to one.
    QTest::newRow("accents split") << "Café   Noir"
                                   << "caf noir"
                                   << "caf noir";
    // The exclamation mark and the newline directly after it yield a single mark, not two.
    QTest::newRow("sentences") << "No pain. I sleep badly!\nTired"
                               << "no pain i sleep badly tired"
                               << "no pain sentenceboundary i sleep badly sentenceboundary tired";
    QTest::newRow("colon and semicolon") << "Goal: rest; calm"
                                         << "goal rest calm"
                                         << "goal sentenceboundary rest sentenceboundary calm";
}

void TermMatchingTest::normalisation()
{
    QFETCH(QString, input);
    QFETCH(QString, normalized);
    QFETCH(QString, marked);
    QCOMPARE(normalizeTermText(input), normalized);
    QCOMPARE(markSentenceBoundaries(input), marked);
    // Marking an already marked text changes nothing.
    QCOMPARE(markSentenceBoundaries(marked), marked);
}

// The texts are already in normalised form, with sentenceboundary written out as a token. In the
// kind column 0 means no occurrence, 1 a clean one, 2 a negated one and 3 one that belongs to a
// relative.
void TermMatchingTest::negationScope_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("kind");
    QTest::newRow("cue directly before") << "no chest pain"
                                         << "chest pain" << 2;
    QTest::newRow("cue after") << "chest pain none"
                               << "chest pain" << 2;
    QTest::newRow("family before") << "mother had diabetes"
                                   << "diabetes" << 3;
    // The first occurrence falls under "mother", but the later one in its own sentence is clean
    // and decides the verdict.
    QTest::newRow("clean second occurrence") << "my mother has diabetes sentenceboundary i have diabetes"
                                             << "diabetes" << 1;
    // "not" is the second token after "diabetes", near enough to negate it, so only the boundary
    // between them keeps the verdict at 1.
    QTest::newRow("boundary closes look-ahead") << "i have diabetes sentenceboundary not my sister"
                                                << "diabetes" << 1;
    // "no" stands six tokens before "headache" and "family" five, both within reach. "but" stops
    // the backward search before it gets to either.
    QTest::newRow("breaker ends look-back") << "no family history but i get headache"
                                            << "headache" << 1;
    // "not" alone would negate the term two tokens later; followed by "only" it does not count as
    // a cue.
    QTest::newRow("not only cancels") << "not only headache"
                                      << "headache" << 1;
    // "never" negates the first "asthma". The second follows a boundary directly, so neither
    // "never" nor "family" reaches it, and the clean verdict replaces the negated one.
    QTest::newRow("negated then clean")
        << "no one in my family sentenceboundary never had asthma sentenceboundary asthma"
        << "asthma" << 1;
    // The first "asthma" is the father's (3) and the second is negated by "never" (2); the negated
    // result replaces the family one.
    QTest::newRow("negated replaces family") << "father has asthma and i never had asthma"
                                             << "asthma" << 2;
    // This row and the next pin the backward reach: with five filler words "no" is six tokens away
    // and still counts, with six fillers it is seven away and no longer does.
    QTest::newRow("cue six tokens before") << "no a b c d e asthma"
                                           << "asthma" << 2;
    QTest::newRow("cue seven tokens before") << "no a b c d e f asthma"
                                             << "asthma" << 1;
    // The forward reach is shorter: a cue two tokens after the term negates it, and one three
    // tokens after, as in the next row, does not.
    QTest::newRow("cue two tokens after") << "asthma a no"
                                          << "asthma" << 2;
    QTest::newRow("cue three tokens after") << "asthma a b no"
                                            << "asthma" << 1;
    // Family words count only ahead of the term, unlike negation cues, which work on both sides.
    QTest::newRow("family word after is ignored") << "asthma mother"
                                                  << "asthma" << 1;
    QTest::newRow("stem digestion") << "poor digestion"
                                    << "digest" << 1;
    // A stem may be extended at its end but has to begin at the start of a token, so "digest" is
    // not found within "indigestion".
    QTest::newRow("stem not inside token") << "indigestion"
                                           << "digest" << 0;
    // Terms of several words need exact tokens, even when one of the words would match as a stem
    // on its own.
    QTest::newRow("two-word term uses no stem") << "digestion comfort"
                                                << "digest comfort" << 0;
    QTest::newRow("hydrated") << "i want to stay hydrated"
                              << "hydrat" << 1;
    // Not every single word acts as a stem: "digest" and "hydrat" accept longer tokens, "sleep"
    // does not.
    QTest::newRow("partial token") << "sleepy"
                                   << "sleep" << 0;
    QTest::newRow("term longer than text") << "chest"
                                           << "chest pain" << 0;
    QTest::newRow("empty text") << ""
                                << "sleep" << 0;
    // The matcher normalises the term itself, turning "Fast-Food" into "fast food", so callers may
    // pass it as written.
    QTest::newRow("raw term normalised") << "fast food daily"
                                         << "Fast-Food" << 1;
}

void TermMatchingTest::negationScope()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(int, kind);
    const TermMatchVerdict verdict = matchTermWithNegationScope(text, term);
    QCOMPARE(verdict.kind, kind);
    // The normalised term is reported for every kind, including 0 when nothing was found.
    QCOMPARE(verdict.term, normalizeTermText(term));
}

void TermMatchingTest::rawTextThroughSentenceMarks()
{
    // A full stop in the raw text closes the family scope of the first
    // sentence, and "however" closes the negation of the second.
    const QString text = markSentenceBoundaries(QStringLiteral("My father: diabetes. No headache, however migraine"));
    // After marking, the colon separates "father" from "diabetes", which ends the family scope.
    // The full stop is needed too: "No" would otherwise be within two tokens after the term and
    // negate it.
    QCOMPARE(matchTermWithNegationScope(text, QStringLiteral("diabetes")).kind, int(TermMatchVerdict::Accepted));
    QCOMPARE(matchTermWithNegationScope(text, QStringLiteral("headache")).kind, int(TermMatchVerdict::Negated));
    // "No" is only three tokens before "migraine", and the comma leaves no mark, so "however"
    // alone ends the negation.
    QCOMPARE(matchTermWithNegationScope(text, QStringLiteral("migraine")).kind, int(TermMatchVerdict::Accepted));
}

// These rows cover the plain search, which shares the token and stem rules of the scoped matcher
// but gives a yes or no without looking at the words around the term.
void TermMatchingTest::wholeTermOrStem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("found");
    QTest::newRow("token") << "poor sleep quality"
                           << "sleep" << true;
    QTest::newRow("partial token") << "sleepy"
                                   << "sleep" << false;
    QTest::newRow("stem") << "relaxation time"
                          << "relax" << true;
    QTest::newRow("stem inside token") << "unrelaxed"
                                       << "relax" << false;
    QTest::newRow("phrase") << "shortness of breath at night"
                            << "shortness of breath" << true;
    // Both end words are only partly covered here, "ashortness" at the front and "breaths" at the
    // back, so the phrase is rejected.
    QTest::newRow("phrase needs whole tokens") << "ashortness of breaths"
                                               << "shortness of breath" << false;
    // A hit here does not mean the person has the complaint; that question needs
    // matchTermWithNegationScope.
    QTest::newRow("negation not considered") << "no chest pain"
                                             << "chest pain" << true;
    QTest::newRow("empty term") << "anything"
                                << "  " << false;
}

void TermMatchingTest::wholeTermOrStem()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(bool, found);
    QCOMPARE(containsWholeTermOrStem(text, term), found);
}

// The limit of 180 characters includes the dots: 181 characters become 177 plus "...", again 180.
// Blanks, tabs and newlines are trimmed at the ends and collapsed to one blank inside.
void TermMatchingTest::excerpt()
{
    const QString exact(180, QLatin1Char('a'));
    QCOMPARE(truncateExcerpt(exact), exact);
    const QString longer(181, QLatin1Char('b'));
    QCOMPARE(truncateExcerpt(longer), QString(177, QLatin1Char('b')) + QStringLiteral("..."));
    QCOMPARE(truncateExcerpt(QStringLiteral("  two\n\tlines  ")), QStringLiteral("two lines"));
}

// A reading is two numbers around a slash, optionally followed by one mmHg in any letter case.
// One-digit and four-digit values are refused, as is anything left over. The zeros in the refused
// rows are placeholders that are not compared.
void TermMatchingTest::bloodPressure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("systolic");
    QTest::addColumn<double>("diastolic");
    QTest::newRow("plain") << "120/80" << true << 120.0 << 80.0;
    QTest::newRow("blanks") << " 120 / 80 " << true << 120.0 << 80.0;
    QTest::newRow("three readings") << "120/80/60" << false << 0.0 << 0.0;
    QTest::newRow("four digits") << "1200/80" << false << 0.0 << 0.0;
    QTest::newRow("hyphen") << "120-80" << false << 0.0 << 0.0;
    QTest::newRow("one digit") << "9/6" << false << 0.0 << 0.0;
    QTest::newRow("unit after a blank") << "150/95 mmHg" << true << 150.0 << 95.0;
    QTest::newRow("unit in capitals, no blank") << "120/80MMHG" << true << 120.0 << 80.0;
    QTest::newRow("unit with blanks around") << " 120 / 80   mmhg " << true << 120.0 << 80.0;
    QTest::newRow("unit before the reading") << "mmHg 120/80" << false << 0.0 << 0.0;
    QTest::newRow("other unit") << "120/80 kPa" << false << 0.0 << 0.0;
    QTest::newRow("unit twice") << "120/80 mmHg mmHg" << false << 0.0 << 0.0;
    QTest::newRow("hyphen with unit") << "120-80 mmHg" << false << 0.0 << 0.0;
    QTest::newRow("four digits with unit") << "1200/80 mmHg" << false << 0.0 << 0.0;
    QTest::newRow("three readings with unit") << "120/80/60 mmHg" << false << 0.0 << 0.0;
}

void TermMatchingTest::bloodPressure()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, systolic);
    QFETCH(double, diastolic);
    // No accepted reading is negative, so -1 still standing after a refused text shows that the
    // outputs were left alone.
    double high = -1;
    double low = -1;
    QCOMPARE(parseBloodPressure(text, &high, &low), ok);
    if (ok) {
        QCOMPARE(high, systolic);
        QCOMPARE(low, diastolic);
    } else {
        QCOMPARE(high, -1.0); // nothing written on failure
        QCOMPARE(low, -1.0);
    }
    QCOMPARE(parseBloodPressure(text), ok); // outputs are optional
}

void TermMatchingTest::negativeAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("negative");
    // Each word serves as both row name and answer, so a failure names the word at fault.
    for (const char *word : {"No", "none", "never", "non-smoker", "Nonsmoker", "not currently", "Negative"})
        QTest::newRow(word) << QString::fromLatin1(word) << true;
    // "no longer" shows that a leading "no" is not enough, although "not currently" counts as
    // negative. The empty answer is not a denial either, and gets a readable row name in place of
    // its empty text.
    for (const char *word : {"occasionally", "yes", "", "no longer"})
        QTest::newRow(word[0] ? word : "empty") << QString::fromLatin1(word) << false;
}

void TermMatchingTest::negativeAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, negative);
    // The answer is normalised first, so "Non-Smoker" and "non smoker" reach the check in the same
    // form.
    QCOMPARE(isNegativeAnswer(normalizeTermText(answer)), negative);
}

void TermMatchingTest::numbersAndLists()
{
    double number = 0;
    QVERIFY(readJsonNumber(QJsonValue(QStringLiteral(" 64.5 ")), &number));
    QCOMPARE(number, 64.5);
    QVERIFY(readJsonNumber(QJsonValue(170), &number));
    QCOMPARE(number, 170.0);
    // The value 7 must survive all three refusals below: a caller can set a default beforehand and
    // ignore a failed read.
    number = 7;
    QVERIFY(!readJsonNumber(QJsonValue(QStringLiteral("tall")), &number));
    QVERIFY(!readJsonNumber(QJsonValue(true), &number));
    QVERIFY(!readJsonNumber(QJsonValue(), &number));
    QCOMPARE(number, 7.0);

    // Entries are trimmed, and blank or non-string ones are dropped, so the number 3 does not turn
    // into "3".
    QCOMPARE(
        jsonValueToStringList(QJsonArray{QStringLiteral(" asthma "), QStringLiteral("  "), 3, QStringLiteral("gout")}),
        (QStringList{QStringLiteral("asthma"), QStringLiteral("gout")}));
    // A bare string is not wrapped into a list of one; it gives an empty list.
    QVERIFY(jsonValueToStringList(QJsonValue(QStringLiteral("asthma"))).isEmpty());
    QCOMPARE(splitPipeList(QStringLiteral("a| b ||  |c")),
             (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    QCOMPARE(priorityLevelRank(QStringLiteral("priority")), 4);
    QCOMPARE(priorityLevelRank(QStringLiteral("attention")), 3);
    QCOMPARE(priorityLevelRank(QStringLiteral("information")), 2);
    QCOMPARE(priorityLevelRank(QStringLiteral("routine")), 1);
    // The comparison is case-sensitive, and an unrecognised level ranks 1, the same as "routine".
    QCOMPARE(priorityLevelRank(QStringLiteral("Priority")), 1);
}

void TermMatchingTest::valueText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");

    // Unlike list entries and numeric strings, a string value keeps its outer blanks.
    QTest::newRow("string with its blanks") << QJsonValue(QStringLiteral(" Keto ")) << QStringLiteral(" Keto ");
    QTest::newRow("whole number") << QJsonValue(72) << QStringLiteral("72");
    QTest::newRow("whole number stored as a double") << QJsonValue(72.0) << QStringLiteral("72");
    QTest::newRow("fraction") << QJsonValue(0.1) << QStringLiteral("0.1");
    QTest::newRow("a million in plain form") << QJsonValue(1000000) << QStringLiteral("1000000");
    QTest::newRow("1e16 in plain form") << QJsonValue(1e16) << QStringLiteral("10000000000000000");
    // 2^53 is 9007199254740992, and a double cannot hold the next integer. Converting through
    // double would end in 992, so integers have to be read as integers.
    QTest::newRow("integer beyond 2^53 as stored")
        << QJsonValue(qint64(9007199254740993LL)) << QStringLiteral("9007199254740993");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
    // Arrays and objects give empty text, not their JSON form.
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << QString();
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << QString();
}

void TermMatchingTest::valueText()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    // QString treats null and empty as equal in this comparison, so the rows expecting QString()
    // accept either.
    QCOMPARE(jsonValueToText(value), text);
}

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// below; without it the meta-object would be undefined at link time.
VORNEXA_TEST_MAIN_CORE(TermMatchingTest)
#include "tst_knowledge_termmatching.moc"
