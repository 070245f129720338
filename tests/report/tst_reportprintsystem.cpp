// Receipts and A4 pages through a real print system: a private cupsd with
// raw queues whose jobs land in files, read back as PDFs.

#include "PdfInspection.h"
#include "PrintSystemFixture.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportSummary.h"
#include "report/ReceiptPrinting.h"

#include <QApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace reportfixtures;
using vornexa::test::runProcess;

namespace {

const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report");

double pageWidthPoints(const QString &path)
{
    const auto result = runProcess(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                                              .match(QString::fromUtf8(result.standardOutput));
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

} // namespace

class ReportPrintSystemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printersAreListedWithStateAndKind();
    void receiptsArriveAsPdfsAsWideAsThePaper();
    void anA4SectionArrivesFromTheTool();
    void aStoppedQueueIsAFailedJobNotASentReceipt();
    void anUnknownPrinterIsRefusedByTheTool();
    void namesWithBlanksReachTheQueue();
    void aPrintSystemThatIsDownListsNoPrinters();
    void badArgumentsAndBadJsonExitWithTwo_data();
    void badArgumentsAndBadJsonExitWithTwo();

private:
    vornexa::test::PrintSystemFixture m_print;
    QTemporaryDir m_dir;
    QString m_scanPath;
};

void ReportPrintSystemTest::initTestCase()
{
    QString error;
    QVERIFY2(m_print.start(&error), qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Receipt58"), QStringLiteral("Thermal receipt 58 mm"),
                              QStringLiteral("Front desk"), &error),
             qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Office"), QStringLiteral("Office laser"), QStringLiteral("Back office"),
                              &error),
             qPrintable(error));
    QVERIFY2(
        m_print.addQueue(QStringLiteral("CounterPrinter"), QStringLiteral("Counter Thermal unit"), QString(), &error),
        qPrintable(error));
    QVERIFY2(m_print.stopQueue(QStringLiteral("Office"), &error), qPrintable(error));

    m_scanPath = m_dir.filePath(QStringLiteral("scan.json"));
    QFile scan(m_scanPath);
    QVERIFY(scan.open(QIODevice::WriteOnly));
    scan.write(QJsonDocument(completedScan()).toJson());
}

void ReportPrintSystemTest::printersAreListedWithStateAndKind()
{
    const auto result = runProcess(kTool, {QStringLiteral("printers")}, m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("CounterPrinter\tReady / idle\treceipt\nOffice\tPrinter error\tsystem\n"
                            "Receipt58\tReady / idle\treceipt\n"));
    // The same list in this process, sorted without case.
    QCOMPARE(availablePrinterNames(),
             (QStringList{QStringLiteral("CounterPrinter"), QStringLiteral("Office"), QStringLiteral("Receipt58")}));
    QVERIFY(isAvailablePrinter(QStringLiteral("  receipt58 ")));
    QVERIFY(looksLikeReceiptPrinter(QStringLiteral("CounterPrinter")));
    QVERIFY(!looksLikeReceiptPrinter(QStringLiteral("Office")));
}

void ReportPrintSystemTest::receiptsArriveAsPdfsAsWideAsThePaper()
{
    const QString summary = buildConsultationSummaryText(completedScan());
    const ReceiptJobResult narrow = printReceipt58(QStringLiteral("Receipt58"), summary);
    QVERIFY2(narrow.ok, qPrintable(narrow.message));
    QCOMPARE(narrow.message, QStringLiteral("Receipt sent to the printer driver."));
    QCOMPARE(narrow.detail, QStringLiteral("Confirm paper output at the printer."));
    const ReceiptJobResult wide = printReceipt80(QStringLiteral("Receipt58"), QStringLiteral("VORNEXA\nShort test"));
    QVERIFY2(wide.ok, qPrintable(wide.message));

    const QStringList jobs = m_print.waitForJobs(QStringLiteral("Receipt58"), 2);
    QCOMPARE(jobs.size(), 2);
    QVERIFY2(std::abs(pageWidthPoints(jobs.at(0)) - 164.409) <= 0.5, qPrintable(jobs.at(0)));
    QVERIFY2(std::abs(pageWidthPoints(jobs.at(1)) - 226.772) <= 0.5, qPrintable(jobs.at(1)));
    QVERIFY(vornexa::test::pdfText(jobs.at(0)).simplified().contains(QStringLiteral("Ramon Dela Cruz")));
}

void ReportPrintSystemTest::anA4SectionArrivesFromTheTool()
{
    const auto result = runProcess(
        kTool, {QStringLiteral("print-a4"), m_scanPath, QStringLiteral("7"), QStringLiteral("CounterPrinter")},
        m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("Report sent to the printer driver.\nCounterPrinter\n"));
    const QStringList jobs = m_print.waitForJobs(QStringLiteral("CounterPrinter"), 1);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(vornexa::test::pdfPageSize(jobs.first(), 1), QStringLiteral("595x842"));
    QVERIFY(vornexa::test::pdfText(jobs.first()).simplified().contains(QStringLiteral("07 Lung function")));
}

void ReportPrintSystemTest::aStoppedQueueIsAFailedJobNotASentReceipt()
{
    const ReceiptJobResult job = printReceipt80(QStringLiteral("Office"), QStringLiteral("VORNEXA\nTest"));
    QVERIFY(!job.ok);
    QCOMPARE(job.message, QStringLiteral("The printer driver reported a failed or cancelled job."));
    QCOMPARE(job.detail, QStringLiteral("Office"));

    const auto result =
        runProcess(kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), QStringLiteral("Office")},
                   m_print.environment());
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.standardOutput.isEmpty());
    QVERIFY(QString::fromUtf8(result.standardError)
                .endsWith(QStringLiteral("The printer driver reported a failed or cancelled job.\nOffice\n")));
}

void ReportPrintSystemTest::anUnknownPrinterIsRefusedByTheTool()
{
    const auto result = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), QStringLiteral("Nowhere")},
        m_print.environment());
    QCOMPARE(result.exitCode, 1);
    QVERIFY(QString::fromUtf8(result.standardError)
                .contains(QStringLiteral("Select an available receipt printer in Thermal Printer Setup.\nNowhere\n")));
}

void ReportPrintSystemTest::namesWithBlanksReachTheQueue()
{
    const auto result = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("80"), QStringLiteral("  CounterPrinter ")},
        m_print.environment());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QString::fromUtf8(result.standardOutput),
             QStringLiteral("Receipt sent to the printer driver.\nConfirm paper output at the printer.\n"));
    const QStringList jobs = m_print.waitForJobs(QStringLiteral("CounterPrinter"), 2);
    QCOMPARE(jobs.size(), 2);
    QVERIFY(std::abs(pageWidthPoints(jobs.last()) - 226.772) <= 0.5);
}

void ReportPrintSystemTest::aPrintSystemThatIsDownListsNoPrinters()
{
    const auto result = runProcess(kTool, {QStringLiteral("printers")},
                                   {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.standardOutput, QByteArray());
    const auto print = runProcess(
        kTool, {QStringLiteral("print-receipt"), m_scanPath, QStringLiteral("58"), QStringLiteral("Receipt58")},
        {QStringLiteral("CUPS_SERVER=") + m_dir.filePath(QStringLiteral("no-such.sock"))});
    QCOMPARE(print.exitCode, 1);
    QVERIFY(QString::fromUtf8(print.standardError).contains(QStringLiteral("Select an available receipt printer")));
}

void ReportPrintSystemTest::badArgumentsAndBadJsonExitWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("fax")};
    QTest::newRow("missing file") << QStringList{QStringLiteral("summary"), QStringLiteral("/nonexistent/scan.json")};
    QTest::newRow("width 70") << QStringList{QStringLiteral("receipt"), QStringLiteral("@scan"), QStringLiteral("70"),
                                             QStringLiteral("/tmp/x.pdf")};
    QTest::newRow("section not a number") << QStringList{QStringLiteral("pdf"), QStringLiteral("@scan"),
                                                         QStringLiteral("seven"), QStringLiteral("/tmp/x.pdf")};
    QTest::newRow("not JSON") << QStringList{QStringLiteral("summary"), QStringLiteral("@bad")};
}

void ReportPrintSystemTest::badArgumentsAndBadJsonExitWithTwo()
{
    QFETCH(QStringList, arguments);
    const QString bad = m_dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[1, 2");
    file.close();
    arguments.replaceInStrings(QStringLiteral("@scan"), m_scanPath);
    arguments.replaceInStrings(QStringLiteral("@bad"), bad);
    const auto result = runProcess(kTool, arguments, m_print.environment());
    QCOMPARE(result.exitCode, 2);
    QVERIFY(!result.standardError.isEmpty());
}

VORNEXA_TEST_MAIN_WIDGETS(ReportPrintSystemTest)
#include "tst_reportprintsystem.moc"
