// Receipt HTML from plain summary text: title block, numbered headings (only
// the lines their writer marked), label paragraphs, language tags and
// escaping; paper geometry; no client value or session reference as a
// heading in any language.

#include "ClientWordsIntakes.h"
#include "TestSupport.h"

#include "ReportFixtures.h"

#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/ReportTranslation.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/SummaryHeading.h"
#include "platform/ShownClientText.h"
#include "report/BodyReportSummary.h"
#include "report/ReceiptHtml.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The frame expected around each receipt, character for character. body() cuts it off so that the
// expected texts below hold only what depends on the summary; a change to the style sheet in the
// receipt has to be repeated here.
const QString kHead = QStringLiteral(
    "<html><head><meta charset='utf-8'><style>body{color:#000;font-family:'DejaVu Sans','Symbola','Segoe "
    "UI',sans-serif;font-size:9pt;}p{margin:2px 0 5px;}h1{font-size:12pt;margin:2px 0 "
    "7px;text-align:center;}h2{font-size:9.5pt;margin:8px 0 3px;font-weight:bold;}</style></head><body>");

// The writer's marks in the summaries below (knowledge/SummaryHeading.h):
// "\036" in front of a heading, "\037" at the end of a line inside a cut
// word, "\035" at the end of a line the wrap broke at a blank, "\034" at the
// end of a rule, "\032" at the end of the language tag.
const QString kHeading = QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>");

// The texts of every heading paragraph of a receipt.
QStringList headingsOf(const QString &html)
{
    QStringList headings;
    // The search goes on one character after the last match, so each heading is found once. The
    // style attribute is what tells a heading from other paragraphs; a number such as "01  /  "
    // stays part of the returned text.
    for (int at = html.indexOf(kHeading); at >= 0; at = html.indexOf(kHeading, at + 1)) {
        const int start = at + kHeading.size();
        headings << html.mid(start, html.indexOf(QStringLiteral("</p>"), start) - start);
    }
    return headings;
}

// The texts of every paragraph of a receipt, white space simplified.
QStringList paragraphsOf(const QString &html)
{
    // The shortest match ends each paragraph at its own closing tag. Entities stay escaped and
    // inner tags stay in the text, so what is looked up here must be written as HTML, for example
    // "Listen &gt; Confirm". Since white space is folded, the text looked up has to be simplified
    // too.
    static const QRegularExpression paragraph(QStringLiteral("<p[^>]*>(.*?)</p>"));
    QStringList texts;
    for (auto it = paragraph.globalMatch(html); it.hasNext();)
        texts << it.next().captured(1).simplified();
    return texts;
}

// Reads the composer's golden files from the source tree. A file that cannot be opened gives an
// empty string, which the test using it turns into a failure through its check for an empty
// summary.
QString goldenSummary(const QString &name)
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives an empty object when the file cannot be opened or is not valid JSON.
QJsonObject goldenRecord()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString body(const QString &html)
{
    // A missing frame gives a marker that equals none of the expected bodies. This matters for the
    // empty summary, whose expected body is empty: without the marker a receipt with no frame at
    // all could pass as correct.
    if (!html.startsWith(kHead) || !html.endsWith(QStringLiteral("</body></html>")))
        return QStringLiteral("<<frame missing>>");
    // 14 is the length of the closing "</body></html>", seven characters for each tag.
    return html.mid(kHead.size(), html.size() - kHead.size() - 14);
}

} // namespace

// The tests work on two levels. The first compares whole bodies for short summaries with the marks
// written by hand; most others feed the real composers' output through buildReceiptHtml(), so that
// writer and reader of the marks are held to the same agreement. The marks alone decide what is a
// heading, rule, tag or joined line, whatever a client's words look like.
class ReceiptHtmlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptBodiesFollowTheSummaryLayout_data();
    void receiptBodiesFollowTheSummaryLayout();
    void paperFollowsTheWidth_data();
    void paperFollowsTheWidth();
    void pageHeightIsContentPlusTwelveWithinLimits();
    void aWrappedUpperCaseClientNameStaysInTheClientParagraph();
    void theClientsAnswersPrintAsTypedInEveryLanguage_data();
    void theClientsAnswersPrintAsTypedInEveryLanguage();
    void noClientValueOrSessionReferenceIsAHeading_data();
    void noClientValueOrSessionReferenceIsAHeading();
    void aClientsLineThatReadsLikeAMarkPrintsAsTyped_data();
    void aClientsLineThatReadsLikeAMarkPrintsAsTyped();
    void everyEntryTheWriterStartsIsAParagraph_data();
    void everyEntryTheWriterStartsIsAParagraph();
};

void ReceiptHtmlTest::receiptBodiesFollowTheSummaryLayout_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("expected");

    // Expected when the summary opens with the brand line followed by the header line; both are
    // used up by this block. A blank line between them changes nothing, as the first row shows.
    const QString titleBlock = QStringLiteral(
        "<p align='center' style='font-size:12pt;font-weight:600;margin:0 0 6px;'>VORNEXA</p><p align='center' "
        "style='font-size:9pt;margin:0 0 9px;'>Wellness consultation<br>Personal summary</p><hr>");
    // Follows only in summaries that open with the brand. It begins with its own rule, so a
    // summary that ends in a marked rule gives two rules in a row.
    const QString footer = QStringLiteral(
        "<hr><p align='center' style='font-size:8pt;'>Keep this personal summary.<br>Full consultation details "
        "remain in the scan report.</p>");
    const QString heading = QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>");

    // The mark "\035" after "F" joins the next line with a blank, giving "F continued" in one
    // paragraph. The client line comes first after the header and is therefore set in bold.
    QTest::newRow("brand, blank line, header")
        << "VORNEXA\n\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\nAge / sex: 40 / F\035\ncontinued"
        << titleBlock + "<p style='font-size:10pt;font-weight:600;'>Client: Ana</p><p>Age / sex: 40 / F continued</p>"
               + footer;
    // A heading straight after a rule gets the next number, here 01 and 02, and either style of
    // rule counts. Capitals are turned into sentence case, but "BMI" keeps its own.
    QTest::newRow("numbered sections after separators")
        << "VORNEXA\nWELLNESS CONSULTATION SUMMARY\n---\034\n\036RECORDED AND CALCULATED "
           "VALUES\nText\n===\034\n\036YOUR "
           "BMI AND WAIST"
        << titleBlock + "<hr>" + heading + "01  /  Recorded and calculated values</p><p>Text</p><hr>" + heading
               + "02  /  Your BMI and waist</p>" + footer;
    // Without the brand line the first line becomes a plain centred title, kept in capitals. The
    // heading stays unnumbered although a rule stands in front of it, and no footer is added.
    QTest::newRow("header first: a centred title, no numbers, no footer")
        << "WELLNESS CONSULTATION SUMMARY\n---\034\n\036BMI AND WAIST"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>WELLNESS CONSULTATION "
           "SUMMARY</p><hr>"
               + heading + "BMI and waist</p>";
    // The long line and "SHORT CAPITALS" carry no mark and keep their capitals. "SHORT HEADING"
    // carries one and becomes "Short heading", with no number since no rule precedes it.
    QTest::newRow("capitals are text, a marked line a heading; a colon makes a paragraph start")
        << "Title\nABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH\nDATE: 12 MAY\n- item one\n2) item two\n\036SHORT "
           "HEADING\nSHORT CAPITALS"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>ABCDEFGHIJ "
           "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH</p><p>DATE: 12 MAY</p><p>- item one</p><p>2) item two</p>"
               + heading + "Short heading</p><p>SHORT CAPITALS</p>";
    // The expected text stops where the translated captions begin, so the test compares only the
    // start of the body for this row and checks the rest by what must be absent.
    QTest::newRow("topmost language tag decides, tags are not printed")
        << "[report-language:cb]\032\nVORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: X\n[report-language:tl]\032"
        << QStringLiteral("<p align='center' style='font-size:12pt;font-weight:600;margin:0 0 6px;'>VORNEXA</p>")
               + "<p align='center' style='font-size:9pt;margin:0 0 9px;'>";
    // Only the writer's client line, the first entry after the header, is
    // set in bold; a later line that starts the same way is text.
    QTest::newRow("a wrapped line goes on exactly as far as its writer marked it")
        << "VORNEXA\nWELLNESS CONSULTATION SUMMARY\nKliyente: ANA\035\nMARIA-LUISA\035\nDELA CRUZ\nEdad / sekso: "
           "40\n\036NOTE\nClient: BO\035\nSANTOS\n\n\036SHORT HEADING\nClient: CY\n---\034\n\036AFTER RULE"
        << titleBlock
               + "<p style='font-size:10pt;font-weight:600;'>Kliyente: ANA MARIA-LUISA DELA CRUZ</p><p>Edad / sekso: "
                 "40</p>"
               + heading + "Note</p><p>Client: BO SANTOS</p>" + heading + "Short heading</p><p>Client: CY</p><hr>"
               + heading + "01  /  After rule</p>" + footer;
    // Without a joining mark each line is a paragraph, even one that could be read as the rest of
    // a list item. Only "you" carries "\035", so the question alone is put together from two
    // lines.
    QTest::newRow("every entry its writer started is a paragraph of its own")
        << "Title\n- Low water intake\nNot a personal forecast.\nListen > Confirm > Choose\nCHECK: Which one change "
           "will "
           "you\035\ntry first?\nBMI: 24.2 KG/M2\nOVERWEIGHT\nScreening index; not diagnosis."
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>- Low water "
           "intake</p><p>Not a personal forecast.</p><p>Listen &gt; Confirm &gt; Choose</p><p>CHECK: Which one change "
           "will you try first?</p><p>BMI: 24.2 KG/M2</p><p>OVERWEIGHT</p><p>Screening index; not diagnosis.</p>";
    // These lines look just like a tag, rules, a client line and the header but lack the closing
    // mark. Only the last line, "---" with "\034", becomes a rule; the second rule expected there
    // belongs to the footer.
    QTest::newRow("lines that read like marks but carry none print as typed")
        << "VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\n[report-language:cb]\n-----\n=====\n_____\nClient: "
           "x\nWELLNESS CONSULTATION SUMMARY\n---\034"
        << titleBlock
               + "<p style='font-size:10pt;font-weight:600;'>Client: Ana</p><p>[report-language:cb]</p><p>-----</p>"
                 "<p>=====</p><p>_____</p><p>Client: x</p><p>WELLNESS CONSULTATION SUMMARY</p><hr>"
               + footer;
    // "\031" in front of a blank to write on.
    QTest::newRow("a write-in blank carried to a line of its own stays in its entry")
        << "Title\nPetsa ng follow-up:\035\n\031______________\n"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>Petsa ng "
           "follow-up: ______________</p>";
    // Qt's text documents use U+FDD0 and U+FDD1 internally as the start and end of a frame, so
    // typed ones must not reach the layout. Each is expected as U+2060, which has no width, and
    // the name stays in one paragraph.
    QTest::newRow("typed frame marks of the layout print as nothing and split no paragraph")
        << QString::fromUtf8("Title\nLea \uFDD0Cruz\uFDD1 Ramos")
        << QString::fromUtf8(
               "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>Lea "
               "\u2060Cruz\u2060 Ramos</p>");
    // "\037" ends a line inside a word the summary's wrap cut.
    QTest::newRow("a word the wrap cut is joined as typed")
        << "VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Rosario\035\nDimaculangan-Pangilinanvillanuev\037\n"
           "a-Buenaventura\nAge / sex: 40 / F"
        << titleBlock
               + "<p style='font-size:10pt;font-weight:600;'>Client: Rosario "
                 "Dimaculangan-Pangilinanvillanueva-Buenaventura</p><p>Age / sex: 40 / F</p>"
               + footer;
    // The join is decided before the next line is looked at. "-----" with a rule mark is added to
    // "abcd", and "1. z" to "wxyz" without its heading mark. In the literal "\0361" the octal
    // escape ends after three digits, so the 1 is text.
    QTest::newRow("the rest of a cut word is no rule, heading or paragraph start")
        << "Title\nabcd\037\n-----\034\nwxyz\037\n\0361. z\nmore"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>abcd-----</p><p>"
           "wxyz1. z</p><p>more</p>";
    // The bell character is dropped, so "A" and "B" close up, while the tab becomes a blank. A
    // heading mark at the end of a line makes no heading and is not printed either.
    QTest::newRow("no control character is printed")
        << "Title\nA\007B\tC\036"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>AB C</p>";
    // The title line is escaped like the other text. The apostrophe is expected as "&#39;", which
    // QString::toHtmlEscaped() does not produce by itself.
    QTest::newRow("client text is escaped")
        << "Note <b>&</b> 'x'"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Note &lt;b&gt;&amp;&lt;/b&gt; "
           "&#39;x&#39;</p>";
    QTest::newRow("empty summary") << ""
                                   << "";
}

void ReceiptHtmlTest::receiptBodiesFollowTheSummaryLayout()
{
    QFETCH(QString, summary);
    QFETCH(QString, expected);
    const QString html = body(buildReceiptHtml(summary));
    // This row is recognised by the start of its tag, so renaming it would send it to the exact
    // comparison below, which its shortened expected text cannot pass.
    if (QByteArray(QTest::currentDataTag()).startsWith("topmost")) {
        // Cebuano captions, not the Tagalog of the lower tag nor English.
        QVERIFY(html.startsWith(expected));
        QVERIFY(!html.contains(QStringLiteral("report-language")));
        // The English captions must be gone. Together with the check above this shows that the tag
        // was both read and left out of the print.
        QVERIFY(!html.contains(QStringLiteral("Wellness consultation<br>")));
        QVERIFY(!html.contains(QStringLiteral("Keep this personal summary.")));
        return;
    }
    QCOMPARE(html, expected);
}

void ReceiptHtmlTest::noClientValueOrSessionReferenceIsAHeading_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("name");
    // The session references and most of the names are in capitals, or become long enough to wrap,
    // so a test for headings based on capitals or line length would take pieces of them for
    // headings.
    const QStringList sessions{QStringLiteral("9B1DEB4D-3B7D-4BAD-9BDD-2B0D7B3DCB6D"),
                               QStringLiteral("SESSION-REF-LONG-UPPER-CASE-0042")};
    const QStringList names{QStringLiteral("Rosalinda Pangilinan-Villanueva"),
                            QStringLiteral("MARIA-CONCEPCION DELA CRUZ-MACARAEG"), QStringLiteral("ANA")};
    // Three languages, two sessions and three names give 18 rows. The shortened session and name
    // in the tag still differ from each other, so each row has its own tag.
    for (const char *language : {"en", "tl", "cb"})
        for (const QString &session : sessions)
            for (const QString &name : names)
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2, %3").arg(QLatin1String(language), session.left(12), name.left(14))))
                    << QString::fromLatin1(language) << session << name;
}

void ReceiptHtmlTest::noClientValueOrSessionReferenceIsAHeading()
{
    QFETCH(QString, language);
    QFETCH(QString, sessionId);
    QFETCH(QString, name);
    QJsonObject client = reportfixtures::adultClient();
    client.insert(QStringLiteral("name"), name);
    // These answers are in capitals for the same reason as the names: each could pass for a
    // heading if the letters decided instead of the writer's mark.
    client.insert(QStringLiteral("gender"), QStringLiteral("FEMALE"));
    client.insert(QStringLiteral("concerns"), QStringLiteral("TIRED"));
    client.insert(QStringLiteral("wellness_goals"), QStringLiteral("WALK DAILY"));
    client.insert(QStringLiteral("blood_pressure"), QStringLiteral("180/110"));
    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, client);
    record.insert(QStringLiteral("session_id"), sessionId);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));

    // The concise and extended forms follow the row's language. The body report's summary takes no
    // language, so it is the same check in each language's row.
    const QStringList summaries{composeConsultationSummaryText(record, engine.document, false, language),
                                composeConsultationSummaryText(record, engine.document, true, language),
                                buildConsultationSummaryText(record)};
    const QStringList clientWords{name, sessionId, QStringLiteral("FEMALE"), QStringLiteral("TIRED"),
                                  QStringLiteral("WALK DAILY")};
    for (const QString &summary : summaries) {
        QVERIFY(!summary.isEmpty());
        const QString html = buildReceiptHtml(summary);
        const QStringList headings = headingsOf(html);
        // Without at least two headings the loop below would have little or nothing to look at and
        // would pass without proving anything.
        QVERIFY2(headings.size() >= 2, qPrintable(html));
        for (const QString &heading : headings) {
            // Each value is split at blanks and hyphens, since a wrap can leave any piece on a
            // line of its own. Pieces shorter than four characters, such as "ANA", "DE" or "REF",
            // are passed over because they can occur by chance inside an ordinary heading word.
            for (const QString &word : clientWords) {
                // Any piece of a wrapped value, in any case, is no heading.
                for (const QString &piece : word.split(QRegularExpression(QStringLiteral("[ -]")), Qt::SkipEmptyParts))
                    QVERIFY2(piece.size() < 4 || !heading.contains(piece, Qt::CaseInsensitive),
                             qPrintable(heading + QStringLiteral(" holds ") + piece));
            }
        }
        // Every line of the summary that is not a marked heading is printed
        // as written (the receipt joins wrapped lines with a space); the brand
        // and the title line make the title block.
        const QString text = html.simplified();
        const QStringList lines = summary.split(QLatin1Char('\n'));
        // Starts after the header line, since the brand and the header are printed as the title
        // block and not as written. If the header were absent, indexOf would give -1 and the check
        // would begin at the first line.
        for (const QString &line : lines.mid(lines.indexOf(QStringLiteral("WELLNESS CONSULTATION SUMMARY")) + 1)) {
            const QString trimmed = plainSummaryText(line).simplified();
            if (trimmed.isEmpty() || isSummaryHeading(line) || isSummaryRule(line) || isSummaryLanguageTag(line))
                continue;
            // The receipt writes an apostrophe as "&#39;", which toHtmlEscaped() leaves alone, so
            // the expected line is brought to the same form before the search.
            QVERIFY2(text.contains(trimmed.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"))),
                     qPrintable(trimmed));
        }
    }
}

void ReceiptHtmlTest::aClientsLineThatReadsLikeAMarkPrintsAsTyped_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("form"); // 0 concise, 1 extended, 2 the body report's summary
    QTest::addColumn<QString>("language");
    const char *lines[] = {"[report-language:cb]",         "-----", "=====", "_____", "Client: x",
                           "WELLNESS CONSULTATION SUMMARY"};
    // Six lines, each in three languages for the concise and extended forms and in English for the
    // body report: seven rows a line, 42 in all.
    for (const char *line : lines) {
        for (const char *language : {"en", "tl", "cb"}) {
            for (int form : {0, 1, 2}) {
                // The body report's summary is English only.
                if (form == 2 && QLatin1String(language) != QLatin1String("en"))
                    continue;
                QTest::addRow("%s, %s, %s", line, language,
                              form == 0   ? "concise"
                              : form == 1 ? "extended"
                                          : "body report")
                    << QString::fromUtf8(line) << form << QString::fromLatin1(language);
            }
        }
    }
}

void ReceiptHtmlTest::aClientsLineThatReadsLikeAMarkPrintsAsTyped()
{
    QFETCH(QString, line);
    QFETCH(int, form);
    QFETCH(QString, language);
    // The line typed in the goal (the body report's summary prints the name
    // as recorded, so there it is typed after a break in the name).
    const auto receipt = [&](const QString &typed) {
        QJsonObject client = reportfixtures::adultClient();
        if (form == 2)
            client.insert(QStringLiteral("name"), QStringLiteral("Ramon Dela Cruz") + typed);
        else
            client.insert(QStringLiteral("wellness_goals"), QStringLiteral("Sleep better") + typed);
        // The record and the engine's report are both built from the same client, so the typed
        // line is in each of the composer's inputs. The body report's summary needs the record
        // alone.
        const QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, client);
        const IntakeEngineResult engine = buildIntakeWellnessReport(client);
        return buildReceiptHtml(form == 2
                                    ? buildConsultationSummaryText(record)
                                    : composeConsultationSummaryText(record, engine.document, form == 1, language));
    };
    const QString html = receipt(QLatin1Char('\n') + line);
    // The same receipt without the typed line is the measure for the counts below. The rules and
    // centred paragraphs of the form itself need not be known here, only that the typed line adds
    // none.
    const QString without = receipt(QString());

    // Printed as typed, a paragraph of its own: no rule, tag, title or bold
    // client line made of it. In the name, a one-line value, the typed break
    // reads as a blank: the line goes on the client's line.
    QVERIFY2(paragraphsOf(html).contains(form == 2 ? QStringLiteral("Client: Ramon Dela Cruz ") + line.toHtmlEscaped()
                                                   : line),
             qPrintable(html));
    QVERIFY2(!html.contains(QStringLiteral("<p style='font-size:10pt;font-weight:600;'>") + line), qPrintable(html));
    QCOMPARE(html.count(QStringLiteral("<hr>")), without.count(QStringLiteral("<hr>")));
    QCOMPARE(html.count(QStringLiteral("<p align='center'")), without.count(QStringLiteral("<p align='center'")));
    // The captions are in the record's language, whatever the client typed.
    const QString effective = form == 2 ? QStringLiteral("en") : language;
    // Each caption must appear in the expected language. The row that types a Cebuano tag depends
    // on this: were the typed line read as a tag, the captions would change. Where the Cebuano
    // caption equals the expected one its absence cannot be asked for, so that check is left out.
    for (const char *english : {"Personal summary", "Keep this personal summary."}) {
        const QString caption = translateText(QString::fromUtf8(english), effective);
        QVERIFY2(html.contains(caption.toHtmlEscaped()), qPrintable(caption + QLatin1Char('\n') + html));
        const QString cebuano = translateText(QString::fromUtf8(english), QStringLiteral("cb"));
        if (effective != QLatin1String("cb") && cebuano != caption)
            QVERIFY2(!html.contains(cebuano.toHtmlEscaped()), qPrintable(html));
    }
}

void ReceiptHtmlTest::everyEntryTheWriterStartsIsAParagraph_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("entries"); // in English; each a paragraph of its own

    // The entries are kept in English and translated by the test, so one list serves each
    // language. Their order matters in one place: the sparse golden uses only the first three.
    const QStringList concise{
        QStringLiteral("Choose a practical follow-up date and one daily observation to track."),
        QStringLiteral("Review date: ______________"),
        QStringLiteral("Recorded intake only. Not a diagnosis, organ measurement or disease prediction. Missing "
                       "answers are not normal findings."),
        QStringLiteral("26.3 kg/m2 - Overweight. Adult intake reference only.")};
    // Entries of the extended form are given here exactly as its English summary prints them,
    // capitals included, because the lookup in the test distinguishes case.
    const QStringList extended{QStringLiteral("BMI: 26.3 KG/M2"),
                               QStringLiteral("Screening index; not diagnosis."),
                               QStringLiteral("Associations only; not confirmed."),
                               QStringLiteral("Not a personal forecast."),
                               QStringLiteral("Ask and confirm; do not assume."),
                               QStringLiteral("Client chooses 1-2 changes."),
                               QStringLiteral("75% CONTEXT READY"),
                               QStringLiteral("OPEN QUESTIONS: 2"),
                               QStringLiteral("Context readiness only; not a health score."),
                               QStringLiteral("Based on recorded client intake."),
                               QStringLiteral("Not a diagnosis or risk prediction, organ score, or VORN measurement.")};
    // The rich record's prevention review, item by item, in both forms.
    const QStringList prevention{QStringLiteral("Blood pressure: 128/84"),
                                 QStringLiteral("A single reading needs context."),
                                 QStringLiteral("Recheck at the next visit."),
                                 QStringLiteral("Asthma plan: Asthma"),
                                 QStringLiteral("Sleep can be affected."),
                                 QStringLiteral("Confirm the inhaler plan."),
                                 QStringLiteral("Screening is separate."),
                                 QStringLiteral("Review together."),
                                 QStringLiteral("Seek urgent care for severe symptoms."),
                                 QStringLiteral("Lifestyle scope.")};
    // The suite's own goldens, and the composer for the other languages.
    QTest::newRow("rich concise golden, en")
        << goldenSummary(QStringLiteral("summary-rich-concise.txt")) << "en" << concise + prevention;
    QTest::newRow("rich concise golden, tl")
        << goldenSummary(QStringLiteral("summary-rich-concise-tl.txt")) << "tl" << concise + prevention;
    // The additional entries are checked in the English golden only. "&gt;" is written escaped,
    // since paragraphs are compared as they stand in the HTML.
    QTest::newRow("rich extended golden, en")
        << goldenSummary(QStringLiteral("summary-rich-extended.txt")) << "en"
        << QStringList(extended + prevention
                       + QStringList{QStringLiteral("OVERWEIGHT"), QStringLiteral("- Low water intake"),
                                     QStringLiteral("Listen &gt; Confirm &gt; Choose"),
                                     QStringLiteral("CHECK: Which one change will "
                                                    "you try first?"),
                                     QStringLiteral("INTEGRITY: 88% PLAN: 92%")});
    // The fourth entry, the BMI value, belongs to the rich record and is left out here.
    QTest::newRow("sparse concise golden, en")
        << goldenSummary(QStringLiteral("summary-sparse-concise.txt")) << "en" << QStringList(concise.mid(0, 3));
    // The composer gets the consultation stored in the golden record instead of a newly computed
    // one, so these rows do not depend on the engine.
    const QJsonObject record = goldenRecord();
    const QJsonObject consultation = record.value(QStringLiteral("wellness_consultation")).toObject();
    for (const char *language : {"tl", "cb"}) {
        QTest::addRow("rich concise, %s", language)
            << composeConsultationSummaryText(record, consultation, false, QString::fromLatin1(language))
            << QString::fromLatin1(language) << concise + prevention;
        QTest::addRow("rich extended, %s", language)
            << composeConsultationSummaryText(record, consultation, true, QString::fromLatin1(language))
            << QString::fromLatin1(language) << extended + prevention;
    }
    QTest::newRow("body report, en") << buildConsultationSummaryText(reportfixtures::completedScan()) << "en"
                                     << QStringList{QStringLiteral("Session ref: S-2026-0042"),
                                                    QStringLiteral("USB session completed. Results below are "
                                                                   "intake-based, not USB organ measurements.")};
}

void ReceiptHtmlTest::everyEntryTheWriterStartsIsAParagraph()
{
    QFETCH(QString, summary);
    QFETCH(QString, language);
    QFETCH(QStringList, entries);
    // Catches a golden file that could not be read, which arrives here as an empty summary.
    QVERIFY(!summary.isEmpty());
    const QString html = buildReceiptHtml(summary);
    const QStringList paragraphs = paragraphsOf(html);
    // "Review date: ______________" is split into the caption, which is translated, and the rest
    // from the colon on, which is added unchanged. An entry that does not match is translated as a
    // whole.
    static const QRegularExpression label(QStringLiteral("^(Review date)(: .*)$"));
    for (const QString &entry : entries) {
        // The writer translates a caption before a value alone.
        const QRegularExpressionMatch match = label.match(entry);
        const QString expected = match.hasMatch() ? translateText(match.captured(1), language) + match.captured(2)
                                                  : translateText(entry, language);
        QVERIFY2(paragraphs.contains(expected.simplified()),
                 qPrintable(expected + QLatin1Char('\n') + paragraphs.join(QLatin1Char('\n'))));
    }
    // A blank to write on is never a rule.
    if (summary.contains(summaryBlankMark()))
        QVERIFY2(!html.contains(QStringLiteral("<hr><hr>")), qPrintable(html));
}

// The normal sizes add up: 5 + 48 + 5 is 58 mm and 4 + 72 + 4 is 80 mm. The other two rows show
// that 50 takes the narrow layout and 60 already takes the wide one.
void ReceiptHtmlTest::paperFollowsTheWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("printable");
    QTest::addColumn<QString>("name");
    QTest::newRow("58") << 58.0 << 5.0 << 48.0 << "Receipt 58 mm";
    QTest::newRow("50") << 50.0 << 5.0 << 48.0 << "Receipt 58 mm";
    QTest::newRow("60 is laid out as 80") << 60.0 << 4.0 << 72.0 << "Receipt 80 mm";
    QTest::newRow("80") << 80.0 << 4.0 << 72.0 << "Receipt 80 mm";
}

void ReceiptHtmlTest::paperFollowsTheWidth()
{
    QFETCH(double, width);
    QFETCH(double, side);
    QFETCH(double, printable);
    QFETCH(QString, name);
    const ReceiptPaper paper = receiptPaperFor(width);
    // The requested width is kept as given, also for 50 and 60; only the margins, the printable
    // width and the name come from the layout chosen.
    QCOMPARE(paper.widthMm, width);
    QCOMPARE(paper.sideMarginMm, side);
    QCOMPARE(paper.printableWidthMm, printable);
    QCOMPARE(paper.pageName, name);
}

void ReceiptHtmlTest::pageHeightIsContentPlusTwelveWithinLimits()
{
    // 30 + 12 is 42, below the least height, so the page is 80 mm long. 300 gives 312, and 1988
    // gives exactly the greatest height of 2000. From there on the height stays at 2000, as 5000
    // shows.
    QCOMPARE(receiptPageHeightMm(30.0), 80.0);
    QCOMPARE(receiptPageHeightMm(300.0), 312.0);
    QCOMPARE(receiptPageHeightMm(1988.0), 2000.0);
    QCOMPARE(receiptPageHeightMm(5000.0), 2000.0);
}

void ReceiptHtmlTest::aWrappedUpperCaseClientNameStaysInTheClientParagraph()
{
    // 30 characters: the concise summary wraps its "Client:" line, and the
    // upper-case remainder would pass the heading test on its own.
    const QString name = QStringLiteral("TERESITA MACARAEG-DIMACULANGAN");
    // The test needs a name long enough to wrap. The length is checked so that a change to the
    // literal does not quietly take away the case.
    QCOMPARE(name.size(), 30);
    const QJsonObject record{{QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), name}}}};
    const QString summary = composeConsultationSummaryText(record, QJsonObject(), false, QStringLiteral("en"));
    // Makes sure the summary really did break the name. Were it on one line, the checks on the
    // receipt would pass without any joining.
    QVERIFY2(!summary.contains(QStringLiteral("Client: ") + name), qPrintable(summary));

    const QString html = buildReceiptHtml(summary);
    QVERIFY2(html.contains(QStringLiteral("<p style='font-size:10pt;font-weight:600;'>Client: ") + name + "</p>"),
             qPrintable(html));
    // Headings are set in sentence case, so this spelling could appear only if the rest of the
    // name had been taken for a heading. The search distinguishes case and does not match the
    // capitals printed in the client line.
    QVERIFY2(!html.contains(QStringLiteral("Dimaculangan")), qPrintable(html));
    // The marked headings stay headings, here and in the extended summary.
    const QString heading = kHeading;
    QVERIFY2(html.count(heading) >= 3, qPrintable(html));
    const QString extended =
        buildReceiptHtml(composeConsultationSummaryText(record, QJsonObject(), true, QStringLiteral("en")));
    // The number in front is optional in the pattern because a heading has one only when it
    // follows a rule. The closing tag right after the title makes sure that it is the whole
    // heading.
    for (const char *title : {"Wellness goal", "Review"})
        QVERIFY2(
            extended.contains(QRegularExpression(QRegularExpression::escape(heading) + QStringLiteral("(\\d\\d  /  )?")
                                                 + QRegularExpression::escape(QString::fromLatin1(title)) + "</p>")),
            qPrintable(extended));
}

void ReceiptHtmlTest::theClientsAnswersPrintAsTypedInEveryLanguage_data()
{
    // The rows come from a shared helper, which has to supply the columns language, extended and
    // client that the test fetches.
    vornexa::test::addSummaryLanguageRows();
}

void ReceiptHtmlTest::theClientsAnswersPrintAsTypedInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, extended);
    QFETCH(QJsonObject, client);
    const QJsonObject record{{QStringLiteral("client"), client}};
    const QString html = buildReceiptHtml(composeConsultationSummaryText(record, QJsonObject(), extended, language));
    // The receipt's text as a reader sees it: tags gone, lines joined.
    QString text = html;
    // Tags become blanks, not nothing, so that the words of neighbouring paragraphs do not run
    // together. A "<" typed by the client is escaped in the HTML and so is not mistaken for a tag.
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text = text.simplified();
    // Each line as typed, a word too long for a 58 mm line whole again.
    for (const char *key : {"concerns", "wellness_goals"}) {
        // A typed frame mark of the page's layout is drawn nowhere.
        QStringList lines;
        // The expected text goes through the same steps as the receipt: typed frame marks replaced
        // by shownClientText(), lines simplified and joined with a blank, then escaped. Comparing
        // the raw answer would fail on each line break.
        for (const QString &line :
             shownClientText(client.value(QLatin1String(key)).toString()).split(QLatin1Char('\n')))
            lines << line.simplified();
        const QString typed = lines.join(QLatin1Char(' ')).toHtmlEscaped();
        QVERIFY2(text.contains(typed), qPrintable(typed + QLatin1Char('\n') + text));
    }
    // The headings are the program's and follow the language.
    const QString heading = translateText(QStringLiteral("Your main concern"), language);
    if (!extended)
        QVERIFY2(text.contains(heading.toHtmlEscaped(), Qt::CaseInsensitive), qPrintable(heading + "\n" + text));
}

VORNEXA_TEST_MAIN_CORE(ReceiptHtmlTest)
#include "tst_receipthtml.moc"
