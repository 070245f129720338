// A print server with thousands of queues, whose list comes slowly: the
// printer list of every window and of the tool waits for an answer that
// keeps coming, however long the whole takes, and lists every queue. Only
// an answer that does not come is told as the print system not answering
// (tst_receiptwaits).

#include "PrintSystemFixture.h"
#include "PrintSystemRelay.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/A4PrintDialog.h"
#include "report/BodyReportSummary.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"

#include "ModalScript.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using vornexa::test::child;
using vornexa::test::PrintSystemAt;
using vornexa::test::PrintSystemRelay;
using vornexa::test::RecordingContext;
using namespace reportfixtures;

namespace {

const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report");

constexpr int kQueues = 3000;
// The list's answer (about 700 KiB) comes back in pieces of 16 KiB, one
// every 200 ms: about nine seconds in all, while no pause comes near the
// 4 s after which a request is given up.
constexpr int kPieceEveryMs = 200;
// Long enough for the whole list on a busy machine.
const int kListedMs = vornexa::test::waitBoundMs();

const QString kWaiting = QStringLiteral("Waiting for the print system\u2026");
// The queue the answer names last.
const QString kLastQueue = QStringLiteral("Queue2999");

enum class ListPath { SetupOpening, SummaryDialog, A4Dialog, BodyReportReceipt, Tool };

} // namespace

class ManyQueuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aLongListThatKeepsComingIsListedWhole_data();
    void aLongListThatKeepsComingIsListedWhole();

private:
    vornexa::test::PrintSystemFixture m_print;
};

void ManyQueuesTest::initTestCase()
{
    QString error;
    QVERIFY2(m_print.start(&error), qPrintable(error));
    QVERIFY2(m_print.addListedQueues(QStringLiteral("Queue"), kQueues, &error), qPrintable(error));
    QString listed;
    QVERIFY(m_print.runTool(QStringLiteral("lpstat"), {QStringLiteral("-v")}, &listed));
    QCOMPARE(listed.count(QLatin1Char('\n')), kQueues);
}

void ManyQueuesTest::aLongListThatKeepsComingIsListedWhole_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("Thermal Printer Setup") << int(ListPath::SetupOpening);
    QTest::newRow("58 mm dialog") << int(ListPath::SummaryDialog);
    QTest::newRow("A4 print dialog") << int(ListPath::A4Dialog);
    QTest::newRow("body report receipt printers") << int(ListPath::BodyReportReceipt);
    QTest::newRow("the tool's printers") << int(ListPath::Tool);
}

void ManyQueuesTest::aLongListThatKeepsComingIsListedWhole()
{
    QFETCH(int, path);
    const auto listPath = ListPath(path);

    PrintSystemRelay slow;
    QString error;
    QVERIFY2(slow.start(PrintSystemRelay::Mode::AnswersSlowly, m_print.socketPath(), &error, kPieceEveryMs),
             qPrintable(error));
    const PrintSystemAt pointed(slow.address());
    RecordingContext context;

    if (listPath == ListPath::SetupOpening) {
        ThermalPrinterSetupDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Clinic"), kLastQueue);
        dialog.show();
        auto *status = child<QLabel>(&dialog, "thermalPrinterStatus");
        auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
        // The answer takes seconds: the dialog says that it waits.
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), kWaiting, vornexa::test::waitBoundMs());
        QTRY_VERIFY_WITH_TIMEOUT(list->isEnabled(), vornexa::test::waitBoundMs());
        QCOMPARE(list->count(), kQueues);
        QCOMPARE(list->currentData().toString(), kLastQueue);
        QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->text(),
                 kLastQueue + QStringLiteral(" \u00b7 available"));
        QCOMPARE(child<QLabel>(&dialog, "thermalPrinterLocation")->text(), QStringLiteral("Room 2999"));
        QCOMPARE(child<QPushButton>(&dialog, "thermalPrinterRefresh")->text(), QStringLiteral("Refresh"));
        QVERIFY(child<QPushButton>(&dialog, "thermalPrinterSave")->isEnabled());
    } else if (listPath == ListPath::SummaryDialog) {
        ThermalSummaryDialog dialog(context, systemPrinterDirectory(), kLastQueue,
                                    [](bool) { return buildConsultationSummaryText(completedScan()); });
        dialog.show();
        auto *status = child<QLabel>(&dialog, "vornReceiptPrinterStatus");
        auto *box = child<QComboBox>(&dialog, "vornReceiptPrinter");
        QTRY_VERIFY_WITH_TIMEOUT(status->isVisible() && status->text() == kWaiting, vornexa::test::waitBoundMs());
        QTRY_VERIFY_WITH_TIMEOUT(box->isEnabled(), vornexa::test::waitBoundMs());
        // The placeholder, then every queue.
        QCOMPARE(box->count(), kQueues + 1);
        QCOMPARE(box->currentData().toString(), kLastQueue);
        QVERIFY(status->isHidden());
        QVERIFY(child<QPushButton>(&dialog, "vornReceiptPrint")->isEnabled());
    } else if (listPath == ListPath::A4Dialog) {
        A4PrintDialog dialog(systemPrinterDirectory(), QStringLiteral("Print"), 4);
        dialog.show();
        auto *status = child<QLabel>(&dialog, "a4PrintStatus");
        auto *box = child<QComboBox>(&dialog, "a4PrintPrinter");
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), kWaiting, vornexa::test::waitBoundMs());
        QTRY_VERIFY_WITH_TIMEOUT(box->isEnabled(), vornexa::test::waitBoundMs());
        QCOMPARE(box->count(), kQueues);
        QVERIFY(box->findData(kLastQueue) >= 0);
        QVERIFY(status->isHidden());
        QVERIFY(child<QPushButton>(&dialog, "a4PrintButton")->isEnabled());
    } else if (listPath == ListPath::BodyReportReceipt) {
        // The list is offered whole; the operator picks none of it.
        VornBodyReportWidget page(completedScan(), context);
        bool offered = false;
        vornexa::test::ModalScript script({[&context, &offered](QWidget *modal) {
            child<QPushButton>(modal, "bodyReportReceiptPrint")->click();
            offered =
                QTest::qWaitFor([&context] { return !context.offeredItems.isEmpty(); }, vornexa::test::waitBoundMs());
            modal->close();
        }});
        page.showThermalReceiptDialog();
        QVERIFY(offered);
        QCOMPARE(context.offeredItems.first().size(), kQueues);
        QVERIFY(context.offeredItems.first().contains(kLastQueue));
        // Nothing was said of a print system that does not answer.
        QCOMPARE(context.presenter.shown.size(), 0);
    } else {
        const auto result =
            vornexa::test::runProcess(kTool, {QStringLiteral("printers")}, slow.environment(), kListedMs);
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kQueues);
        QCOMPARE(lines.last(), kLastQueue + QStringLiteral("\tReady / idle\tsystem"));
    }
    // The answer went through the relay, which passed it on piece by piece.
    QVERIFY(slow.requests() >= 1);
}

VORNEXA_TEST_MAIN_WIDGETS(ManyQueuesTest)
#include "tst_manyqueues.moc"
