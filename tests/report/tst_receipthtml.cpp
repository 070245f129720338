// Receipt HTML from plain summary text: title block, numbered headings,
// label paragraphs, language tags and escaping; paper geometry.

#include "ClientWordsIntakes.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/ReportTranslation.h"
#include "report/ReceiptHtml.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString kHead = QStringLiteral(
    "<html><head><meta charset='utf-8'><style>body{color:#000;font-family:'DejaVu Sans','Segoe "
    "UI',sans-serif;font-size:9pt;}p{margin:2px 0 5px;}h1{font-size:12pt;margin:2px 0 "
    "7px;text-align:center;}h2{font-size:9.5pt;margin:8px 0 3px;font-weight:bold;}</style></head><body>");

QString body(const QString &html)
{
    if (!html.startsWith(kHead) || !html.endsWith(QStringLiteral("</body></html>")))
        return QStringLiteral("<<frame missing>>");
    return html.mid(kHead.size(), html.size() - kHead.size() - 14);
}

} // namespace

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
};

void ReceiptHtmlTest::receiptBodiesFollowTheSummaryLayout_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("expected");

    const QString titleBlock = QStringLiteral(
        "<p align='center' style='font-size:12pt;font-weight:600;margin:0 0 6px;'>VORNEXA</p><p align='center' "
        "style='font-size:9pt;margin:0 0 9px;'>Wellness consultation<br>Personal summary</p><hr>");
    const QString footer = QStringLiteral(
        "<hr><p align='center' style='font-size:8pt;'>Keep this personal summary.<br>Full consultation details "
        "remain in the scan report.</p>");
    const QString heading = QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>");

    QTest::newRow("brand, blank line, header")
        << "VORNEXA\n\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\nAge / sex: 40 / F\ncontinued"
        << titleBlock + "<p style='font-size:10pt;font-weight:600;'>Client: Ana</p><p>Age / sex: 40 / F continued</p>"
               + footer;
    QTest::newRow("numbered sections after separators")
        << "VORNEXA\nWELLNESS CONSULTATION SUMMARY\n---\nRECORDED AND CALCULATED VALUES\nText\n===\nYOUR BMI AND WAIST"
        << titleBlock + "<hr>" + heading + "01  /  Recorded and calculated values</p><p>Text</p><hr>" + heading
               + "02  /  Your BMI and waist</p>" + footer;
    QTest::newRow("header first: a centred title, no numbers, no footer")
        << "WELLNESS CONSULTATION SUMMARY\n---\nBMI AND WAIST"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>WELLNESS CONSULTATION "
           "SUMMARY</p><hr>"
               + heading + "BMI and waist</p>";
    QTest::newRow("long capitals without separator are text; a colon makes a paragraph start")
        << "Title\nABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH\nDATE: 12 MAY\n- item one\n2) item two\nSHORT HEADING"
        << "<p align='center' style='font-size:12pt;font-weight:600;margin:2px 0 8px;'>Title</p><p>ABCDEFGHIJ "
           "ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH</p><p>DATE: 12 MAY</p><p>- item one</p><p>2) item two</p>"
               + heading + "Short heading</p>";
    QTest::newRow("topmost language tag decides, tags are not printed")
        << "[report-language:cb]\nVORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: X\n[report-language:tl]"
        << QStringLiteral("<p align='center' style='font-size:12pt;font-weight:600;margin:0 0 6px;'>VORNEXA</p>")
               + "<p align='center' style='font-size:9pt;margin:0 0 9px;'>";
    QTest::newRow("a wrapped client line continues until a colon, an empty line or a separator")
        << "VORNEXA\nWELLNESS CONSULTATION SUMMARY\nKliyente: ANA\nMARIA-LUISA\nDELA CRUZ\nEdad / sekso: 40\nNOTE\n"
           "Client: BO\nSANTOS\n\nSHORT HEADING\nClient: CY\n---\nAFTER RULE"
        << titleBlock
               + "<p style='font-size:10pt;font-weight:600;'>Kliyente: ANA MARIA-LUISA DELA CRUZ</p><p>Edad / sekso: "
                 "40</p>"
               + heading + "Note</p><p style='font-size:10pt;font-weight:600;'>Client: BO SANTOS</p>" + heading
               + "Short heading</p><p style='font-size:10pt;font-weight:600;'>Client: CY</p><hr>" + heading
               + "01  /  After rule</p>" + footer;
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
    if (QByteArray(QTest::currentDataTag()).startsWith("topmost")) {
        // Cebuano captions, not the Tagalog of the lower tag nor English.
        QVERIFY(html.startsWith(expected));
        QVERIFY(!html.contains(QStringLiteral("report-language")));
        QVERIFY(!html.contains(QStringLiteral("Wellness consultation<br>")));
        QVERIFY(!html.contains(QStringLiteral("Keep this personal summary.")));
        return;
    }
    QCOMPARE(html, expected);
}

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
    QCOMPARE(paper.widthMm, width);
    QCOMPARE(paper.sideMarginMm, side);
    QCOMPARE(paper.printableWidthMm, printable);
    QCOMPARE(paper.pageName, name);
}

void ReceiptHtmlTest::pageHeightIsContentPlusTwelveWithinLimits()
{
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
    QCOMPARE(name.size(), 30);
    const QJsonObject record{{QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), name}}}};
    const QString summary = composeConsultationSummaryText(record, QJsonObject(), false, QStringLiteral("en"));
    QVERIFY2(!summary.contains(QStringLiteral("Client: ") + name), qPrintable(summary));

    const QString html = buildReceiptHtml(summary);
    QVERIFY2(html.contains(QStringLiteral("<p style='font-size:10pt;font-weight:600;'>Client: ") + name + "</p>"),
             qPrintable(html));
    QVERIFY2(!html.contains(QStringLiteral("Dimaculangan")), qPrintable(html));
    // The other headings keep their rule, here and in the extended summary.
    const QString heading = QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>");
    QVERIFY2(html.count(heading) >= 3, qPrintable(html));
    const QString extended =
        buildReceiptHtml(composeConsultationSummaryText(record, QJsonObject(), true, QStringLiteral("en")));
    for (const char *title : {"Wellness goal", "Review"})
        QVERIFY2(
            extended.contains(QRegularExpression(QRegularExpression::escape(heading) + QStringLiteral("(\\d\\d  /  )?")
                                                 + QRegularExpression::escape(QString::fromLatin1(title)) + "</p>")),
            qPrintable(extended));
}

void ReceiptHtmlTest::theClientsAnswersPrintAsTypedInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QJsonObject>("client");
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true}) {
            for (const vornexa::test::ClientWordsIntake &intake : vornexa::test::clientWordsIntakes())
                QTest::addRow("%s %s %s", language, extended ? "extended" : "concise", intake.name)
                    << QString::fromLatin1(language) << extended << intake.client;
        }
    }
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
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text = text.simplified();
    for (const char *key : {"concerns", "wellness_goals"}) {
        QStringList words;
        for (const QString &line : client.value(QLatin1String(key)).toString().split(QLatin1Char('\n')))
            words << wrapTextToWidth(line, 32).split(QLatin1Char('\n'));
        const QString typed = words.join(QLatin1Char(' ')).toHtmlEscaped();
        QVERIFY2(text.contains(typed), qPrintable(typed + QLatin1Char('\n') + text));
    }
    // The headings are the program's and follow the language.
    const QString heading = translateText(QStringLiteral("Your main concern"), language);
    if (!extended)
        QVERIFY2(text.contains(heading.toHtmlEscaped(), Qt::CaseInsensitive), qPrintable(heading + "\n" + text));
}

VORNEXA_TEST_MAIN_CORE(ReceiptHtmlTest)
#include "tst_receipthtml.moc"
