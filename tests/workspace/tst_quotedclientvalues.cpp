// Every sentence of the program that quotes a client's value keeps its own
// words in their order, whatever the value holds: a direction mark, an
// override of its own, an isolate it never closes, or right-to-left words
// of two scripts.

#include "ClientWordsIntakes.h"
#include "TestSupport.h"
#include "WordOrder.h"

#include "consultation/ConsultationExplorer.h"
#include "consultation/core/CollectJsonStrings.h"
#include "engine/IntakeWellnessEngine.h"
#include "platform/ShownClientText.h"
#include "workspace/ClientBannerLabel.h"
#include "workspace/ClientSummaryCard.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

using namespace vornexa::test;

namespace {

// The one string of the document that holds the words.
QString sentenceWith(const QJsonObject &document, const QString &words)
{
    // The first match is returned, so the words passed in must belong to one sentence; if another
    // string held them too, the order in which the strings are collected would decide.
    for (const QString &text : collectJsonStrings(document)) {
        if (text.contains(words))
            return text;
    }
    // No match gives a null string, which the caller catches with isEmpty() before it checks any
    // order.
    return QString();
}

// A client whose name and every quoted answer hold the value; the concern
// leads the findings (nothing else is out of the ordinary).
QJsonObject clientWith(const QString &value)
{
    // The value stands after fixed words (allergies, concern, follow-up), before one (goals) and
    // alone (conditions), so its marks can disturb text on either side. The fixed words, such as
    // Hipon, heart, walk and Gout, are plain Latin and serve as landmarks that the test looks for
    // beside the value.
    return withAnswers(clientWordsBase(value),
                       {{QStringLiteral("sleep"), QStringLiteral("Good")},
                        {QStringLiteral("stress"), QStringLiteral("Low")},
                        {QStringLiteral("diet"), QStringLiteral("Balanced")},
                        {QStringLiteral("activity"), QStringLiteral("Active")},
                        {QStringLiteral("hydration"), QStringLiteral("8 glasses")},
                        {QStringLiteral("allergies"), QStringLiteral("Hipon ") + value},
                        {QStringLiteral("medications"), QStringLiteral("None")},
                        {QStringLiteral("supplements"), QStringLiteral("None")},
                        {QStringLiteral("pregnancy_status"), QStringLiteral("Not pregnant")},
                        {QStringLiteral("followup_preference"), QStringLiteral("In two weeks ") + value},
                        {QStringLiteral("conditions"), QJsonArray{value, QStringLiteral("Gout")}},
                        {QStringLiteral("concerns"), QStringLiteral("heart ") + value},
                        {QStringLiteral("wellness_goals"), value + QStringLiteral(" walk")}});
}

// Checks the sentence in a temporary label, because the order a reader sees comes from the
// bidirectional layout and not from the stored string. The caller adds *why to its failure
// message.
bool linePiecesInOrder(const QString &text, const QVector<Piece> &pieces, QString *why)
{
    QLabel label(text);
    // A label's default format guesses between plain and rich text; fixing it keeps characters in
    // a quoted value from being read as markup.
    label.setTextFormat(Qt::PlainText);
    return labelPiecesInOrder(&label, pieces, why);
}

} // namespace

class QuotedClientValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the test of the same name and then runs that test once for each
    // row.
    void theProgramsWordsReadInTheirOrderAroundAQuotedValue_data()
    {
        QTest::addColumn<QString>("value");
        // U+202B opens a right-to-left embedding that the value does not close, so it would reach
        // into any text joined after it.
        QTest::newRow("U+202B first") << QString::fromUtf8("\u202BRosa Dizon");
        // U+202E forces even Latin letters to run right to left, here from the middle of the name
        // on.
        QTest::newRow("a Latin name holding U+202E") << QString::fromUtf8("Maria \u202EFemale");
        QTest::newRow("an open U+2067") << QString::fromUtf8("Your goal\u2067\u05E9\u05DC\u05D5\u05DD");
        // No control characters in this row: the letters alone are strongly right-to-left, so
        // neutral characters next to them, such as a colon or a comma, can change sides.
        QTest::newRow("Arabic and Hebrew")
            << QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD");
    }

    // Builds one intake from the row's value, runs the engine on it, and checks the same value in
    // three places: the document's sentences, the header label and the evidence card.
    void theProgramsWordsReadInTheirOrderAroundAQuotedValue()
    {
        QFETCH(QString, value);
        const QJsonObject client = clientWith(value);
        const IntakeEngineResult engine = buildIntakeWellnessReport(client);
        // All that follows reads the document, so a refused intake stops the row here with the
        // engine's own message.
        QVERIFY2(engine.ok, qPrintable(engine.message));
        const QJsonObject &document = engine.document;
        QString why;

        // The engine's sentences, each as a line of a page lays it out.
        struct Sentence
        {
            // Words of the program that pick the sentence out of the document; they also name it
            // when it is not found.
            const char *find;
            // The expected pieces in reading order. In these tables true goes with the program's
            // own words and false with words that came from the client's answers.
            QVector<Piece> pieces;
        };
        const QVector<Sentence> sentences{
            {"Check ingredient labels",
             {{QStringLiteral("Recorded:"), true},
              {QStringLiteral("Hipon"), false},
              {QStringLiteral("Check ingredient labels and preparation cross-contact before serving."), true}}},
            {"own goal, then explore",
             {{QStringLiteral("Begin with"), true}, {QStringLiteral("'s own goal, then explore"), true}}},
            {"Review what was practical",
             {{QStringLiteral("In two weeks"), false},
              {QStringLiteral("Review what was practical, what changed, and what should be adjusted."), true}}},
            {"review it at:",
             {{QStringLiteral("We'll track one simple observation and review it at:"), true},
              {QStringLiteral("In two weeks"), false}}},
            {"own concern:",
             {{QString::fromUtf8("Start with the client\u2019s own concern:"), true},
              {QStringLiteral("heart"), false}}},
            {"connected to their goal:",
             {{QStringLiteral("Let the client select one realistic action connected to their goal:"), true},
              {QStringLiteral("walk"), false}}},
            {"I heard that your main concern is",
             {{QStringLiteral("I heard that your main concern is"), true},
              {QStringLiteral("heart"), false},
              {QStringLiteral(", and your goal is"), true},
              {QStringLiteral("walk"), false},
              {QStringLiteral("Is that the right place to begin?"), true}}},
            {"Client reported:",
             {{QStringLiteral("Client reported:"), true},
              {QStringLiteral("Gout"), false},
              {QStringLiteral("These entries are history supplied by the client"), true}}},
        };
        for (const Sentence &sentence : sentences) {
            const QString text = sentenceWith(document, QString::fromUtf8(sentence.find));
            // A sentence the engine did not write fails here under its search words, rather than
            // later as a wrong order.
            QVERIFY2(!text.isEmpty(), sentence.find);
            QVERIFY2(linePiecesInOrder(text, sentence.pieces, &why),
                     qPrintable(why + QStringLiteral(" in ") + text.toHtmlEscaped()));
        }

        // The scanner header's client line.
        ClientBannerLabel header;
        header.showClient(value, QStringLiteral("FEMALE PROFILE"));
        // The name is not among the pieces: the words before and after it must keep their order
        // whatever stands between them.
        QVERIFY2(
            labelPiecesInOrder(
                &header, {{QString::fromUtf8("CLIENT \u00b7"), true}, {QStringLiteral("FEMALE PROFILE"), true}}, &why),
            qPrintable(why + QStringLiteral(" in ") + header.text()));

        // The evidence card joins the concern and the goal: each stays
        // where it was written, the concern first.
        ConsultationExplorer explorer(client, document);
        QLabel *evidence = nullptr;
        // The card is found by its caption, since the label is reached through the widget tree;
        // with no match the pointer stays null and the check below stops the test.
        for (QLabel *label : explorer.findChildren<QLabel *>()) {
            if (label->text().contains(QLatin1String("Concerns & goals:")))
                evidence = label;
        }
        QVERIFY(evidence);
        // The concern is "heart " plus the value and the goal is the value plus " walk", so the
        // value is expected on both sides of the semicolon, each time in the form
        // shownClientLine() gives it.
        QVERIFY2(labelPiecesInOrder(evidence,
                                    {{QStringLiteral("Concerns & goals:"), true},
                                     {QStringLiteral("heart"), false},
                                     {shownClientLine(value), false},
                                     {QStringLiteral("; "), true},
                                     {shownClientLine(value), false}},
                                    &why),
                 qPrintable(why + QStringLiteral(" in ") + evidence->text()));
    }

    void theProfileCardAndTheHeaderDrawNoTypedControl()
    {
        // The name starts with a closing isolate that has no opener, holds a bell control inside
        // and ends in a noncharacter.
        const QString name = QString::fromUtf8("\u2069Rosa\u0007 Dizon\uFDD0");
        ClientBannerLabel header;
        header.showClient(name, QStringLiteral("FEMALE PROFILE"));
        QVERIFY2(!header.text().contains(QChar(0x0007)) && !header.text().contains(QChar(0xFDD0)),
                 qPrintable(header.text()));
        // The bell sits between Rosa and the space, so this match needs it dropped, not replaced
        // by a space or a mark. The header also shows the name in capitals.
        QVERIFY(header.text().contains(QLatin1String("ROSA DIZON")));
        // The initials are the letters a reader sees.
        QCOMPARE(ClientSummaryCard::clientInitials(name), QStringLiteral("RD"));
        // A zero-width space and a lone closing isolate leave no letter to show, so the initials
        // fall back to an em dash.
        QCOMPARE(ClientSummaryCard::clientInitials(QString::fromUtf8("\u200B\u2069")), QString::fromUtf8("\u2014"));
    }
};

// The moc output is included below because a Q_OBJECT class defined in a source file needs its
// generated code in the same unit.
VORNEXA_TEST_MAIN_WIDGETS(QuotedClientValuesTest)
#include "tst_quotedclientvalues.moc"
