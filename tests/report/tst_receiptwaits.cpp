// The printer lists and the receipt paths against a print system that takes
// connections and never answers, and one that loses every second request:
// the window keeps answering, says that it waits (with the means to stop),
// and tells the print system as not answering, never as a printer missing.
// The tool keeps the bound its help states on its listing and receipt
// paths.

#include "EventLoopGapProbe.h"
#include "ModalScript.h"
#include "PlainBaseline.h"
#include "PrintSystemFixture.h"
#include "PrintSystemRelay.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ReportTestDoubles.h"
#include "TestSupport.h"

#include "report/A4PrintDialog.h"
#include "report/BodyReportSummary.h"
#include "report/PrinterListing.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

using vornexa::test::child;
using vornexa::test::PrintSystemAt;
using vornexa::test::PrintSystemRelay;
using vornexa::test::RecordingContext;
using namespace reportfixtures;

namespace {

// The macro has to be a plain string literal: the compiler joins it to the tool's name before
// QStringLiteral builds the string, so a runtime value would not compile here.
const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report");

// Long enough for an outcome on a busy machine: a request without an answer
// is given up after 4 s.
const int kOutcomeMs = vornexa::test::waitBoundMs();
// The tool's help: a print ends within 90 s whatever the print system does.
constexpr qint64 kToolBoundMs = 90000;

// The wait texts are matched character for character, the single ellipsis character included, so a
// change of wording in one of the windows has to be made here too.
const QString kWaiting = QStringLiteral("Waiting for the print system\u2026");
const QString kStopWaiting = QStringLiteral("Stop waiting");
// The setup dialog and the 58 mm dialog both end on this text, whether the operator stopped
// waiting or the request ran out. The A4 dialog words those two ends differently and is compared
// with its own strings.
const QString kListUnread = QStringLiteral(
    "The printer list could not be read. The print system does not answer. Choose Refresh to ask again.");

// Travels through the data table as an int and is cast back in the test. The test's last else
// branch serves BodyReportReceipt, so a value added here without a branch of its own would run the
// body report script.
enum class ListPath { SetupOpening, SummaryDialog, BodyReportReceipt, A4Dialog };

// Gives the entries in order, so that one comparison with the expected list also fails on an extra
// entry, not just on a wrong one.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The small window that says the print system is waited for, with its stop
// button, when one is shown over parent.
QPushButton *shownWaitStop(QWidget *parent)
{
    // The search goes through all descendants of parent by object name and may find more than one,
    // so each is then checked for being the one now on screen.
    const QList<QProgressDialog *> shown = parent->findChildren<QProgressDialog *>(QStringLiteral("printSystemWait"));
    for (QProgressDialog *wait : shown) {
        auto *stop = wait->findChild<QPushButton *>();
        // A hidden window, another label or another button text does not count. What is returned
        // is therefore a button the operator could press at this moment.
        if (wait->isVisible() && wait->labelText() == kWaiting && stop && stop->text() == kStopWaiting)
            return stop;
    }
    // Null means that no wait is shown yet. Callers poll on it, so it is an ordinary answer and no
    // error.
    return nullptr;
}

} // namespace

// One print system with a single queue serves all rows. Each row puts a fresh relay in front of it
// and asks through that relay, so the relay's count of requests starts anew with each row while
// the queue and its received jobs carry over. Qt Test runs initTestCase first, then each data
// function before the rows of its test.
class ReceiptWaitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void printerListsTellASilentPrintSystemWithoutFreezingTheWindow_data();
    void printerListsTellASilentPrintSystemWithoutFreezingTheWindow();
    void theToolTellsASilentPrintSystemWithinItsBound_data();
    void theToolTellsASilentPrintSystemWithinItsBound();

private:
    vornexa::test::PrintSystemFixture m_print;
    // Removed together with the test object, so the scan file inside stays readable for each tool
    // process the rows start.
    QTemporaryDir m_dir;
    QString m_scanPath;
};

void ReceiptWaitsTest::initTestCase()
{
    QString error;
    // A failure in initTestCase makes Qt Test skip the test functions, so no row runs against a
    // print system that did not start.
    QVERIFY2(m_print.start(&error), qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Receipt58"), QStringLiteral("Thermal receipt 58 mm"),
                              QStringLiteral("Front desk"), &error),
             qPrintable(error));
    m_scanPath = m_dir.filePath(QStringLiteral("scan.json"));
    // The file is written out and closed when this local object goes at the end of the function,
    // before a row hands its path to the tool.
    QFile scan(m_scanPath);
    QVERIFY(scan.open(QIODevice::WriteOnly));
    scan.write(QJsonDocument(completedScan()).toJson());

    // The process's first dialogs load fonts and styles: shown once here, on
    // a list in memory, so the rows measure the print system alone.
    RecordingContext context;
    // Declared ahead of the dialogs that take it, and so destroyed after them.
    const FakePrinterDirectory none;
    ThermalPrinterSetupDialog setup(context, none, QStringLiteral("Clinic"), QString());
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup, vornexa::test::waitBoundMs()));
    ThermalSummaryDialog summary(context, none, QString(),
                                 [](bool) { return buildConsultationSummaryText(completedScan()); });
    summary.show();
    QVERIFY(QTest::qWaitForWindowExposed(&summary, vornexa::test::waitBoundMs()));
    VornBodyReportWidget page(completedScan(), context);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, vornexa::test::waitBoundMs()));
}

void ReceiptWaitsTest::printerListsTellASilentPrintSystemWithoutFreezingTheWindow_data()
{
    // The enums are stored as int, which QFETCH can read without registering a type of their own.
    // The test casts them back.
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("mode");
    // The operator stops waiting, rather than wait for the request's bound.
    QTest::addColumn<bool>("stops");
    const int never = int(PrintSystemRelay::Mode::Silent);
    const int everySecond = int(PrintSystemRelay::Mode::LosesEveryFirstOfTwoRequests);
    // Rows that stop waiting end by the button; the others let the request run out. Rows that lose
    // every second request never stop, because they go on to ask again and need the first request
    // to have been used up as the lost one.
    QTest::newRow("setup opening, never answers, operator stops waiting")
        << int(ListPath::SetupOpening) << never << true;
    QTest::newRow("setup opening, every second request lost") << int(ListPath::SetupOpening) << everySecond << false;
    QTest::newRow("58 mm dialog list, never answers") << int(ListPath::SummaryDialog) << never << false;
    QTest::newRow("58 mm dialog list, every second request lost") << int(ListPath::SummaryDialog) << everySecond << false;
    QTest::newRow("body report receipt printers, never answers, operator stops waiting")
        << int(ListPath::BodyReportReceipt) << never << true;
    QTest::newRow("body report receipt printers, every second request lost")
        << int(ListPath::BodyReportReceipt) << everySecond << false;
    QTest::newRow("A4 print dialog, never answers") << int(ListPath::A4Dialog) << never << false;
    QTest::newRow("A4 print dialog, never answers, operator stops waiting") << int(ListPath::A4Dialog) << never << true;
    QTest::newRow("A4 print dialog, every second request lost") << int(ListPath::A4Dialog) << everySecond << false;
}

void ReceiptWaitsTest::printerListsTellASilentPrintSystemWithoutFreezingTheWindow()
{
    QFETCH(int, path);
    QFETCH(int, mode);
    QFETCH(bool, stops);
    const auto listPath = ListPath(path);
    // Decides whether a row has a second act: after the failed first request the same window asks
    // again and has to recover.
    const bool everySecond = PrintSystemRelay::Mode(mode) == PrintSystemRelay::Mode::LosesEveryFirstOfTwoRequests;

    PrintSystemRelay silent;
    QString error;
    // The relay gets the socket of the real print system, to which the requests it does not lose
    // can go. It must be started before its address is taken for the next step.
    QVERIFY2(silent.start(PrintSystemRelay::Mode(mode), m_print.socketPath(), &error), qPrintable(error));
    // In force before a window is created, since the windows ask for printers on opening. Declared
    // after the relay, it is destroyed before it.
    const PrintSystemAt pointed(silent.address());
    RecordingContext context;
    // Plain window work on this thread under the machine's load of this
    // moment: the measure of a slow turn that is no wait.
    const double plainMs = vornexa::test::plainWindowWorkLongestWaitMs();
    vornexa::test::EventLoopGapProbe probe;
    probe.start();

    if (listPath == ListPath::SetupOpening) {
        ThermalPrinterSetupDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Clinic"),
                                         QStringLiteral("Receipt58"));
        // The first request starts with the opening; no button is pressed for it. The QTRY macros
        // below run the event loop while they poll, which is what lets the dialog move on.
        dialog.show();
        auto *status = child<QLabel>(&dialog, "thermalPrinterStatus");
        auto *refresh = child<QPushButton>(&dialog, "thermalPrinterRefresh");
        auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
        auto *test = child<QPushButton>(&dialog, "thermalPrinterTest");
        // After a second the dialog says it waits, and Refresh stops waiting.
        QTRY_VERIFY_WITH_TIMEOUT(status->text() == kWaiting && refresh->text() == kStopWaiting,
                                 vornexa::test::waitBoundMs());
        QVERIFY(!list->isEnabled());
        // The same button serves for Refresh and for stopping. The check above has made sure that
        // it reads as the stop button now, so this click ends the wait and does not begin a new
        // request.
        if (stops)
            refresh->click();
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), kListUnread, vornexa::test::waitBoundMs());
        QCOMPARE(status->property("printerStatusKind").toString(), QStringLiteral("error"));
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        // Not "no printers installed", and nothing to test or save.
        QCOMPARE(itemTexts(list), QStringList{QStringLiteral("Printers could not be read")});
        // The saved printer keeps its name in the label. With no list read it is neither available
        // nor gone.
        QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->text(),
                 QStringLiteral("Receipt58 \u00b7 cannot be checked"));
        QVERIFY(!test->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "thermalPrinterSave")->isEnabled());
        // The order of requests matters from here on: the first, on opening, was lost; the second,
        // by Refresh, is answered; the third, by the test button, is lost again. One more request
        // in between would shift the turns, and the expectations below would no longer hold.
        if (everySecond) {
            // The next request is answered: the list is there.
            refresh->click();
            // The entry's data holds the queue name, so the comparison does not depend on how the
            // entry is worded.
            QTRY_COMPARE_WITH_TIMEOUT(list->currentData().toString(), QStringLiteral("Receipt58"),
                                      vornexa::test::waitBoundMs());
            QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->text(),
                     QStringLiteral("Receipt58 \u00b7 available"));
            QCOMPARE(status->text(), QStringLiteral("Thermal printer is available for a test receipt."));
            // The test receipt's own request is lost: said so, and the test
            // button stops waiting meanwhile.
            test->click();
            QTRY_VERIFY_WITH_TIMEOUT(test->text() == kStopWaiting && status->text() == kWaiting,
                                     vornexa::test::waitBoundMs());
            QTRY_COMPARE_WITH_TIMEOUT(
                status->text(),
                QStringLiteral("The selected printer is unavailable. The print system does not answer."),
                vornexa::test::waitBoundMs());
            QCOMPARE(status->property("printerStatusKind").toString(), QStringLiteral("error"));
        }
    } else if (listPath == ListPath::SummaryDialog) {
        // The callback ignores its argument and gives the same summary text either way; only the
        // printer list matters to these rows.
        ThermalSummaryDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Receipt58"),
                                    [](bool) { return buildConsultationSummaryText(completedScan()); });
        dialog.show();
        auto *status = child<QLabel>(&dialog, "vornReceiptPrinterStatus");
        auto *refresh = child<QPushButton>(&dialog, "vornReceiptRefresh");
        auto *box = child<QComboBox>(&dialog, "vornReceiptPrinter");
        auto *print = child<QPushButton>(&dialog, "vornReceiptPrint");
        // Visibility is checked along with the text, because this dialog hides the status label
        // once a list has been read.
        QTRY_VERIFY_WITH_TIMEOUT(status->isVisible() && status->text() == kWaiting && refresh->text() == kStopWaiting,
                                 vornexa::test::waitBoundMs());
        QVERIFY(!print->isEnabled());
        if (stops)
            refresh->click();
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), kListUnread, vornexa::test::waitBoundMs());
        QVERIFY(status->isVisible());
        QCOMPARE(refresh->text(), QStringLiteral("Refresh"));
        // The prompt stays as the only entry, and Print stays disabled as long as no printer
        // stands behind it.
        QCOMPARE(itemTexts(box), QStringList{QStringLiteral("Select an installed 58 mm printer")});
        QVERIFY(!print->isEnabled());
        if (everySecond) {
            refresh->click();
            QTRY_COMPARE_WITH_TIMEOUT(box->currentData().toString(), QStringLiteral("Receipt58"),
                                      vornexa::test::waitBoundMs());
            QVERIFY(status->isHidden());
            QVERIFY(print->isEnabled());
            // The print's own request is lost: the wait is shown, and the
            // operator reads that the print system does not answer.
            const int received = m_print.receivedJobs(QStringLiteral("Receipt58"));
            print->click();
            // Printing shows its wait in a small window over the dialog, not in the status label
            // that the list uses.
            QTRY_VERIFY_WITH_TIMEOUT(shownWaitStop(&dialog), vornexa::test::waitBoundMs());
            QTRY_COMPARE_WITH_TIMEOUT(context.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
            const vornexa::test::RecordingMessagePresenter::Message &message = context.presenter.shown.first();
            QCOMPARE(message.title, QStringLiteral("58 mm printing unavailable"));
            QCOMPARE(message.text, QStringLiteral("The selected printer is unavailable."));
            QCOMPARE(message.informativeText, QStringLiteral("The print system does not answer."));
            // A failed print leaves the dialog open, so the operator can try again without
            // starting over.
            QVERIFY(dialog.isVisible());
            // The same count as before the click: the lost request left no job behind in the
            // queue.
            QCOMPARE(m_print.receivedJobs(QStringLiteral("Receipt58")), received);
        }
    } else if (listPath == ListPath::A4Dialog) {
        A4PrintDialog dialog(systemPrinterDirectory(), QStringLiteral("Print"), 4);
        dialog.show();
        auto *status = child<QLabel>(&dialog, "a4PrintStatus");
        auto *stop = child<QPushButton>(&dialog, "a4PrintStopWaiting");
        auto *box = child<QComboBox>(&dialog, "a4PrintPrinter");
        auto *print = child<QPushButton>(&dialog, "a4PrintButton");
        // Here stopping has a button of its own beside Refresh, shown during the wait and hidden
        // again afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(status->text() == kWaiting && stop->isVisible() && stop->text() == kStopWaiting,
                                 vornexa::test::waitBoundMs());
        QVERIFY(!print->isEnabled());
        if (stops)
            stop->click();
        // This dialog tells a wait the operator ended from one that ran out, so the expected text
        // depends on the row.
        const QString unread =
            stops ? QStringLiteral("The printers could not be read. You stopped waiting for the print system.")
                  : QStringLiteral("The printers could not be read. The print system does not answer.");
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), unread, vornexa::test::waitBoundMs());
        QVERIFY(stop->isHidden());
        // The box is empty after a failed read, where the other two dialogs keep one explanatory
        // entry.
        QCOMPARE(box->count(), 0);
        QVERIFY(!print->isEnabled());
        if (everySecond) {
            // The next request is answered: the list is there, and Print.
            QVERIFY(child<QPushButton>(&dialog, "a4PrintRefresh")->isEnabled());
            child<QPushButton>(&dialog, "a4PrintRefresh")->click();
            // findData gives -1 as long as the queue is not listed, so zero or more means that it
            // has arrived, at whatever position.
            QTRY_VERIFY_WITH_TIMEOUT(box->findData(QStringLiteral("Receipt58")) >= 0, vornexa::test::waitBoundMs());
            QVERIFY(status->isHidden());
            QVERIFY(print->isEnabled());
        }
    } else {
        // The operator would pick the printer, were there a list.
        context.itemAnswer = QStringLiteral("Receipt58");
        VornBodyReportWidget page(completedScan(), context);
        bool waitShown = false;
        bool told = false;
        // Set up before the dialog is opened, because the call that opens it returns only when the
        // dialog has closed; the steps run inside that call. They record what they saw in local
        // flags, since a QVERIFY in the lambda would leave only the lambda and not the test.
        vornexa::test::ModalScript script({[&context, &waitShown, &told, stops](QWidget *modal) {
            child<QPushButton>(modal, "bodyReportReceiptPrint")->click();
            waitShown =
                QTest::qWaitFor([modal] { return shownWaitStop(modal) != nullptr; }, vornexa::test::waitBoundMs());
            // The button is looked up again after the wait, and is pressed only in rows where the
            // operator stops.
            if (waitShown && stops)
                shownWaitStop(modal)->click();
            told = QTest::qWaitFor([&context] { return !context.presenter.shown.isEmpty(); },
                                   vornexa::test::waitBoundMs());
            // Closed whatever the two waits brought, so a row that goes wrong fails on the flags
            // below and does not hang in the modal dialog.
            modal->close();
        }});
        page.showThermalReceiptDialog();
        QVERIFY(waitShown);
        QVERIFY(told);
        // Exactly one message: the operator is not told the same failure twice.
        QCOMPARE(context.presenter.shown.size(), 1);
        const vornexa::test::RecordingMessagePresenter::Message &message = context.presenter.shown.first();
        QCOMPARE(message.kind, MessagePresenter::Kind::Warning);
        QCOMPARE(message.title, QStringLiteral("Receipt printer"));
        QCOMPARE(message.text, QStringLiteral("The printer list could not be read.\nThe print system does not answer."));
        // No printer was offered: there was no list to offer.
        QCOMPARE(context.itemQuestions, QStringList());
    }

    // Stopped before its result is read, so the span covers the whole path: opening, waiting,
    // stopping and asking again.
    probe.stop();
    qInfo("longest wait of the window's event loop: %.0f ms", probe.longestMs());
    // The window kept painting and answering all along: no turn of its
    // loop waited as a request to the print system would.
    QVERIFY2(probe.longestMs() < vornexa::test::answeringBoundMs(plainMs),
             qPrintable(QStringLiteral("%1 ms, plain window work %2 ms").arg(probe.longestMs()).arg(plainMs)));
    // Shows that the row really went through the relay. Without a connection the texts above would
    // have come from somewhere else.
    QVERIFY(silent.connections() >= 1);
}

void ReceiptWaitsTest::theToolTellsASilentPrintSystemWithinItsBound_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("said");
    const int never = int(PrintSystemRelay::Mode::Silent);
    const int everySecond = int(PrintSystemRelay::Mode::LosesEveryFirstOfTwoRequests);
    // The whole error output is compared, so the closing line break belongs to the expected text
    // and any extra line fails the row.
    const QString unlisted = QStringLiteral("The printers could not be listed.\nThe print system does not answer.\n");
    const QString unavailable =
        QStringLiteral("The selected printer is unavailable.\nThe print system does not answer.\n");
    // The test puts the path of the scan file in place of @scan.
    const QStringList receipt{QStringLiteral("print-receipt"), QStringLiteral("@scan"), QStringLiteral("58"),
                              QStringLiteral("Receipt58")};
    QTest::newRow("printers, never answers") << QStringList{QStringLiteral("printers")} << never << unlisted;
    QTest::newRow("printers, every second request lost")
        << QStringList{QStringLiteral("printers")} << everySecond << unlisted;
    // Both modes end alike for a receipt, because the first request is lost in either. The test
    // runs the tool a second time only for the printer listing.
    QTest::newRow("print-receipt, never answers") << receipt << never << unavailable;
    QTest::newRow("print-receipt, every second request lost") << receipt << everySecond << unavailable;
}

void ReceiptWaitsTest::theToolTellsASilentPrintSystemWithinItsBound()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QFETCH(QString, said);
    // Works on the row's fetched copy and replaces the text wherever it occurs, so the arguments
    // of a plain listing stay as they are.
    arguments.replaceInStrings(QStringLiteral("@scan"), m_scanPath);
    PrintSystemRelay silent;
    QString error;
    QVERIFY2(silent.start(PrintSystemRelay::Mode(mode), m_print.socketPath(), &error), qPrintable(error));

    QElapsedTimer took;
    // Started just before the process, so the time includes the tool's own start and exit, as
    // someone calling it would see it.
    took.start();
    // The address goes into the environment of the tool's process, where the CUPS library looks
    // for its server. The window rows set theirs up for this process instead.
    const auto result =
        vornexa::test::runProcess(kTool, arguments, {QStringLiteral("CUPS_SERVER=") + silent.address()}, 180000);
    const qint64 tookMs = took.elapsed();
    // Its own exit status, its own words, within the bound its help states.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QString::fromUtf8(result.standardError), said);
    // A failure leaves standard output empty, so a caller reading the list from there cannot take
    // the message for a printer.
    QVERIFY(result.standardOutput.isEmpty());
    QVERIFY2(tookMs < kToolBoundMs, qPrintable(QString::number(tookMs)));

    // Answered, the same tool lists the printers.
    if (PrintSystemRelay::Mode(mode) == PrintSystemRelay::Mode::LosesEveryFirstOfTwoRequests
        && arguments.first() == QLatin1String("printers")) {
        // The same relay is used again without a restart: the first run used up the lost request,
        // so this one gets the answered turn.
        const auto listed =
            vornexa::test::runProcess(kTool, arguments, {QStringLiteral("CUPS_SERVER=") + silent.address()}, 180000);
        QCOMPARE(listed.exitCode, 0);
        // One line for each queue with fields parted by tabs. The fixture has a single queue, so
        // this is the whole output.
        QCOMPARE(QString::fromUtf8(listed.standardOutput), QStringLiteral("Receipt58\tReady / idle\treceipt\n"));
    }
}

// The moc file included below is needed because the class with Q_OBJECT is defined in this source
// file and not in a header.
VORNEXA_TEST_MAIN_WIDGETS(ReceiptWaitsTest)
#include "tst_receiptwaits.moc"
