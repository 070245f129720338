// A character the client typed is shown the same way on every output: the
// four-page consultation document (title, footer and body), the complete
// report, the consultation and body summaries and their 58 mm receipts, and
// the result workspace's labels (its title and the goal cards among them).
// Each row's typed intake must draw exactly as the intake of a client who
// typed what the outputs show: a control character drawn nowhere, a typed
// break one blank (no words glued, no word split, no line added), U+FDD0 and
// U+FDD1 opening or closing no line. The A4 pages and the receipts are
// compared as a viewer draws them (pdftoppm), not only as text.

#include "ClientWordsIntakes.h"
#include "PdfInspection.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "consultation/ConsultationReportPdf.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/SummaryHeading.h"
#include "report/BodyReportSummary.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"
#include "results/ResultWorkspaceDialog.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace vornexa::test;

namespace {

// The lines of one text that the other lacks, for a failure's message.
QString differentLines(const QString &first, const QString &second)
{
    const QStringList a = first.split(QLatin1Char('\n'));
    const QStringList b = second.split(QLatin1Char('\n'));
    QStringList out;
    for (const QString &line : a) {
        if (!b.contains(line))
            out << QStringLiteral("typed: ") + line.toHtmlEscaped();
    }
    for (const QString &line : b) {
        if (!a.contains(line))
            out << QStringLiteral("shown: ") + line.toHtmlEscaped();
    }
    return out.join(QLatin1Char('\n'));
}

// A completed scan of the client with the engine's document, as the
// workstation stores it.
QJsonObject scanOf(const QJsonObject &client)
{
    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    record.insert(QStringLiteral("wellness_consultation"), engine.document);
    return record;
}

// Any control character but the line feed of a text's own lines.
bool holdsControl(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString nameOf(const QJsonObject &client)
{
    return client.value(QStringLiteral("name")).toString();
}

// What a reader reads of a shown value: the invisible joiner is not read.
QString readable(QString text)
{
    return text.remove(QChar(0x2060));
}

} // namespace

class TypedCharactersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theFourPageDocumentDrawsTheTypedValueAsShown_data() { addRows(); }
    void theFourPageDocumentDrawsTheTypedValueAsShown();
    void theCompleteReportDrawsTheTypedValueAsShown_data() { addRows(); }
    void theCompleteReportDrawsTheTypedValueAsShown();
    void theSummariesAndTheirReceiptsShowTheTypedValueAsShown_data() { addRows(); }
    void theSummariesAndTheirReceiptsShowTheTypedValueAsShown();
    void theWorkspaceLabelsShowTheTypedValueAsShown_data() { addRows(); }
    void theWorkspaceLabelsShowTheTypedValueAsShown();

private:
    static void addRows()
    {
        QTest::addColumn<QJsonObject>("typed");
        QTest::addColumn<QJsonObject>("shown");
        for (const TypedCharacterIntake &intake : typedCharacterIntakes())
            QTest::newRow(qPrintable(intake.name)) << intake.typed << intake.shown;
    }

    QTemporaryDir m_folder;
};

void TypedCharactersTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
}

void TypedCharactersTest::theFourPageDocumentDrawsTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    for (const char *language : {"en", "cb"}) {
        QByteArrayList pages[2];
        QString text[2];
        int side = 0;
        for (const QJsonObject &client : {typed, shown}) {
            const QString path = m_folder.filePath(QStringLiteral("four-page-%1-%2.pdf").arg(language).arg(side));
            const ConsultationReportResult result =
                createConsultationPdf(scanOf(client), path, QString::fromLatin1(language));
            QVERIFY2(result.ok, qPrintable(result.statusMessage));
            QVERIFY(!holdsControl(result.footerTitle));
            pages[side] = pdfPageRenders(path);
            text[side] = pdfText(path);
            ++side;
        }
        QVERIFY2(text[0] == text[1], qPrintable(differentLines(text[0], text[1])));
        QCOMPARE(pages[0].size(), 4);
        // Title, footer and body drawn alike, page by page.
        for (int page = 0; page < 4; ++page)
            QVERIFY2(pages[0].at(page) == pages[1].at(page),
                     qPrintable(QStringLiteral("%1 page %2").arg(language).arg(page + 1)));
        // The name whole on one line of the title.
        QVERIFY2(readable(text[0]).contains(readable(nameOf(shown))), qPrintable(text[0]));
    }
}

void TypedCharactersTest::theCompleteReportDrawsTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    QByteArrayList pages[2];
    QString text[2];
    int side = 0;
    for (const QJsonObject &client : {typed, shown}) {
        const QString path = m_folder.filePath(QStringLiteral("complete-%1.pdf").arg(side));
        QString error;
        QVERIFY2(exportReportPdf(scanOf(client), path, &error, 0), qPrintable(error));
        pages[side] = pdfPageRenders(path, 30);
        text[side] = pdfText(path);
        ++side;
    }
    QVERIFY2(text[0] == text[1], qPrintable(differentLines(text[0], text[1])));
    QVERIFY(!pages[0].isEmpty());
    QCOMPARE(pages[0].size(), pages[1].size());
    for (int page = 0; page < pages[0].size(); ++page)
        QVERIFY2(pages[0].at(page) == pages[1].at(page), qPrintable(QStringLiteral("page %1").arg(page + 1)));
    QVERIFY2(readable(text[0]).contains(readable(nameOf(shown))), qPrintable(text[0]));
}

void TypedCharactersTest::theSummariesAndTheirReceiptsShowTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    const QJsonObject typedScan = scanOf(typed);
    const QJsonObject shownScan = scanOf(shown);

    // The body report's summary, as marked and as the tool prints it.
    const QString typedBody = buildConsultationSummaryText(typedScan);
    QVERIFY(!typedBody.isEmpty());
    QVERIFY2(typedBody == buildConsultationSummaryText(shownScan),
             qPrintable(differentLines(typedBody, buildConsultationSummaryText(shownScan))));
    QVERIFY2(plainSummaryText(typedBody).split(QLatin1Char('\n')).contains(QStringLiteral("Client: ") + nameOf(shown)),
             qPrintable(plainSummaryText(typedBody)));
    QStringList summaries[2]{{typedBody}, {buildConsultationSummaryText(shownScan)}};

    // The consultation summary in each language and form.
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true}) {
            const QString typedText = composeConsultationSummaryText(
                typedScan, typedScan.value(QStringLiteral("wellness_consultation")).toObject(), extended,
                QString::fromLatin1(language));
            const QString shownText = composeConsultationSummaryText(
                shownScan, shownScan.value(QStringLiteral("wellness_consultation")).toObject(), extended,
                QString::fromLatin1(language));
            QVERIFY2(typedText == shownText,
                     qPrintable(QStringLiteral("%1 %2\n").arg(language, extended ? "extended" : "concise")
                                + differentLines(typedText, shownText)));
            summaries[0] << typedText;
            summaries[1] << shownText;
        }
    }

    // Each receipt drawn alike.
    for (int i = 0; i < summaries[0].size(); ++i) {
        QByteArrayList pages[2];
        for (int side = 0; side < 2; ++side) {
            const QString path = m_folder.filePath(QStringLiteral("receipt-%1.pdf").arg(side));
            const ReceiptJobResult result = saveReceiptPdf58(summaries[side].at(i), path);
            QVERIFY2(result.ok, qPrintable(result.message + QLatin1Char(' ') + result.detail));
            pages[side] = pdfPageRenders(path, 40);
        }
        QVERIFY(!pages[0].isEmpty());
        QVERIFY2(pages[0] == pages[1], qPrintable(QStringLiteral("receipt %1").arg(i)));
    }
}

void TypedCharactersTest::theWorkspaceLabelsShowTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    RecordingContext workstation[2];
    std::unique_ptr<ResultWorkspaceDialog> dialogs[2];
    int side = 0;
    for (const QJsonObject &client : {typed, shown}) {
        dialogs[side] = ResultWorkspaceDialog::build(contextFor(scanOf(client), &workstation[side]));
        QVERIFY(dialogs[side]);
        dialogs[side]->resize(1280, 900);
        dialogs[side]->ensureAllSections();
        ++side;
    }
    auto *title = dialogs[0]->findChild<QLabel *>(QStringLiteral("vornResultTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Scan report for ") + nameOf(shown));

    // Every label says the same, and the ones with the client's words draw
    // the same.
    const QList<QLabel *> typedLabels = dialogs[0]->findChildren<QLabel *>();
    const QList<QLabel *> shownLabels = dialogs[1]->findChildren<QLabel *>();
    QCOMPARE(typedLabels.size(), shownLabels.size());
    const QString goalWords =
        readable(shown.value(QStringLiteral("wellness_goals")).toString()).section(QLatin1Char('\n'), 0, 0);
    int withGoal = 0;
    for (int i = 0; i < typedLabels.size(); ++i) {
        const QString text = typedLabels.at(i)->text();
        QVERIFY2(!holdsControl(text), qPrintable(text));
        QVERIFY2(!text.contains(QChar(0xFDD0)) && !text.contains(QChar(0xFDD1)), qPrintable(text));
        QCOMPARE(text, shownLabels.at(i)->text());
        if (readable(text).contains(goalWords) || typedLabels.at(i) == title) {
            ++withGoal;
            typedLabels.at(i)->resize(600, typedLabels.at(i)->heightForWidth(600));
            shownLabels.at(i)->resize(600, shownLabels.at(i)->heightForWidth(600));
            QCOMPARE(typedLabels.at(i)->grab().toImage(), shownLabels.at(i)->grab().toImage());
        }
    }
    QVERIFY(withGoal >= 2);
}

VORNEXA_TEST_MAIN_WIDGETS(TypedCharactersTest)
#include "tst_typedcharacters.moc"
