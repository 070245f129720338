// The A4 prints through a real print system: a private cupsd whose raw
// queues write every job they receive to a file. The preview and the print
// dialog are scripted as an operator would use them: Print, pick the queue,
// print. A relay in front of the print system stands for one that takes
// connections and never answers, or answers only every second request.

#include "EventLoopGapProbe.h"
#include "ModalScript.h"
#include "PdfInspection.h"
#include "PlainBaseline.h"
#include "PrintSystemFixture.h"
#include "PrintSystemRelay.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "report/PagePreviewDialog.h"
#include "report/VornBodyReportWidget.h"
#include "results/ResultPrintActions.h"
#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

using namespace vornexa::test;

class ResultPrintSystemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theA4PrintTellsWhatThePrintSystemDid_data();
    void theA4PrintTellsWhatThePrintSystemDid();
    void noA4PrintWaitsOnASilentOrHalfAnsweringPrintSystem_data();
    void noA4PrintWaitsOnASilentOrHalfAnsweringPrintSystem();
    void aCutAnswerAboutTheConsultationsJobNeverCancelsIt();

private:
    PrintSystemFixture m_print;
};

void ResultPrintSystemTest::initTestCase()
{
    QString error;
    QVERIFY2(m_print.start(&error), qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Office"), QStringLiteral("Office laser"), QString(), &error),
             qPrintable(error));
    QVERIFY2(m_print.addQueue(QStringLiteral("Refusing"), QStringLiteral("Office laser"), QString(), &error),
             qPrintable(error));
    QVERIFY2(m_print.rejectQueue(QStringLiteral("Refusing"), QStringLiteral("paper out"), &error), qPrintable(error));
    // Devices that take the job and fail: at once (the job is held for a
    // retry) and after a second (the queue stops and keeps it).
    QVERIFY2(m_print.addFailingQueue(QStringLiteral("FailsAtOnce"), 0, 1, &error), qPrintable(error));
    QVERIFY2(m_print.addFailingQueue(QStringLiteral("FailsLater"), 1, 4, &error), qPrintable(error));
    // A device slow enough for the scheduler to go while it works, and
    // devices that take part of a job and have it started again.
    QVERIFY2(m_print.addSlowQueue(QStringLiteral("Brief"), 3, &error), qPrintable(error));
    QVERIFY2(m_print.addPartialQueue(QStringLiteral("Retries"), 7, false, &error), qPrintable(error));
    QVERIFY2(m_print.addPartialQueue(QStringLiteral("RetryCurrent"), 1, true, &error), qPrintable(error));
    QVERIFY2(m_print.addPrintsThenFailsQueue(QStringLiteral("RunsOut"), &error), qPrintable(error));
}

void ResultPrintSystemTest::theA4PrintTellsWhatThePrintSystemDid_data()
{
    using Loss = PrintSystemFixture::SchedulerLoss;
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("loss"); // -1: the scheduler stays
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("text");
    // The copies the device receives, at least and at most.
    QTest::addColumn<int>("fewestCopies");
    QTest::addColumn<int>("mostCopies");
    QTest::newRow("accepting queue") << "Office" << -1 << true
                                     << "Report sent to the printer.\nConfirm paper output at the printer." << 1 << 1;
    QTest::newRow("refusing queue") << "Refusing" << -1 << false << "The selected printer is unavailable.\npaper out"
                                    << 0 << 0;
    const QString failed =
        QStringLiteral("The printer driver reported a failed or cancelled job.\nThe receipt printer does not answer.");
    QTest::newRow("device fails at once") << "FailsAtOnce" << -1 << false << failed << 0 << 0;
    QTest::newRow("device fails after a second") << "FailsLater" << -1 << false << failed << 0 << 0;
    // The scheduler goes while the device works and comes back on its spool
    // with the job put back to print from the start: that decides its
    // cancel, told in place of "may still print" (a text ending in "*" is
    // compared up to it). The device delivers what it had when the
    // scheduler was killed, and nothing more.
    const QString restartedAfterPart =
        QStringLiteral("The printer stopped during the job; check the paper before printing again.\nThe print system "
                       "started the job again after the printer took part of it.*");
    QTest::newRow("scheduler killed mid-job") << "Brief" << int(Loss::Killed) << false << restartedAfterPart << 1 << 1;
    QTest::newRow("scheduler restarted mid-job")
        << "Brief" << int(Loss::Restarted) << false << restartedAfterPart << 0 << 0;
    const QString stoppedDuringJob =
        QStringLiteral("The printer stopped during the job; check the paper before printing again.\nThe print system "
                       "started the job again after the printer took part of it. The printer cut the receipt.");
    QTest::newRow("device takes part and exits 7") << "Retries" << -1 << false << stoppedDuringJob << 1 << 3;
    QTest::newRow("retry-current-job queue") << "RetryCurrent" << -1 << false << stoppedDuringJob << 1 << 3;
    // Counted as printed before the device failed: told as printed, with
    // the error, and not printed again.
    QTest::newRow("device prints and exits 1")
        << "RunsOut" << -1 << true
        << "Report sent to the printer.\nThe printer reported an error after printing 1 page; check the paper before "
           "printing again."
        << 1 << 1;
    // Back while the old device still works: it delivers its copy, and the
    // job the new scheduler started again is cancelled.
    QTest::newRow("scheduler killed and back at once")
        << "Brief" << int(Loss::KilledAndBackSoon) << false << restartedAfterPart << 1 << 1;
}

void ResultPrintSystemTest::theA4PrintTellsWhatThePrintSystemDid()
{
    QFETCH(QString, queue);
    QFETCH(int, loss);
    QFETCH(bool, printed);
    QFETCH(QString, text);
    QFETCH(int, fewestCopies);
    QFETCH(int, mostCopies);
    const int received = m_print.receivedJobs(queue);
    // The window's context, whose preview and print dialog the operator
    // answers; its messages are recorded.
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));
    if (loss >= 0)
        m_print.loseSchedulerWhilePrinting(queue, PrintSystemFixture::SchedulerLoss(loss));

    ModalScript script({[](QWidget *modal) {
                            QCOMPARE(modal->objectName(), QStringLiteral("pagePreviewDialog"));
                            QMetaObject::invokeMethod(child<QPushButton>(modal, "pagePreviewPrint"), "click",
                                                      Qt::QueuedConnection);
                        },
                        vornexa::test::printOnQueue(queue)});
    actions.previewA4Consultation();

    // Told once the print system has the last word on the job: success in
    // an information box, anything else in a warning.
    // A "may still print" while the print system was away is replaced by
    // the job's end once it answers again.
    const auto mayStillPrint = [](const RecordingMessagePresenter::Message &message) {
        return message.text.contains(QLatin1String("may still print when the print system is back."));
    };
    QTRY_VERIFY_WITH_TIMEOUT(!presenter.shown.isEmpty() && !mayStillPrint(presenter.shown.last()), vornexa::test::waitBoundMs());
    QString error;
    QVERIFY2(m_print.waitForSchedulerBack(&error), qPrintable(error));
    QVERIFY(presenter.shown.size() == 1 || (presenter.shown.size() == 2 && mayStillPrint(presenter.shown.first())));
    QCOMPARE(presenter.closings, presenter.shown.size() - 1);
    const RecordingMessagePresenter::Message &message = presenter.shown.last();
    QCOMPARE(message.title, QStringLiteral("Report printing"));
    QVERIFY2(message.kind == (printed ? MessagePresenter::Kind::Information : MessagePresenter::Kind::Warning),
             qPrintable(message.text));
    const QString shownText =
        QString(message.text)
            .replace(QRegularExpression(QStringLiteral("(Print job \\S+-)\\d+")), QStringLiteral("\\1N"));
    if (text.endsWith(QLatin1Char('*')))
        QVERIFY2(shownText.startsWith(text.chopped(1)), qPrintable(shownText));
    else
        QCOMPARE(shownText, text);
    if (printed) {
        // Said only once the print system finished the job: the device has
        // sent it all. The listener that stands for the paper writes it to
        // its file a moment later on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
        const QStringList jobs = m_print.waitForJobs(queue, received + 1);
        QCOMPARE(jobs.size(), received + 1);
        QCOMPARE(pdfPageSize(jobs.last(), 1), QStringLiteral("595x842"));
    }
    // Nothing of it is left to print later; a scheduler that came back has
    // taken the cancel its restart decided.
    if (loss >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), vornexa::test::waitBoundMs());
        // A device the scheduler left at work delivers in its own time.
        QTRY_VERIFY_WITH_TIMEOUT(m_print.receivedJobs(queue) - received >= fewestCopies, vornexa::test::waitBoundMs());
    } else
        QCOMPARE(m_print.queuedJobs(), QStringList());
    const int copies = m_print.receivedJobs(queue) - received;
    QVERIFY2(copies >= fewestCopies && copies <= mostCopies,
             qPrintable(QStringLiteral("%1 copies reached the device").arg(copies)));
}

namespace {

// The A4 paths an operator has.
enum class A4Path { BodyReportPrint, ConsultationPrint, ConsultationPreview };

// What the operator saw of the print dialog and the preview.
struct Seen
{
    bool waitingShown = false;
    QString dialogSaid;
    bool previewShown = false;
    int sheets = 0;
};

// Answers the program's print dialog as an operator would: prints on the
// queue once the list holds it, or reads why the list could not be read and
// cancels. Notes whether the dialog said it waits, with the means to stop.
ModalScript::Handler answerPrintDialog(Seen *seen, const QString &queue)
{
    return [seen, queue](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("a4PrintDialog"));
        auto *printers = child<QComboBox>(modal, "a4PrintPrinter");
        auto *status = child<QLabel>(modal, "a4PrintStatus");
        auto *stop = child<QPushButton>(modal, "a4PrintStopWaiting");
        auto *poll = new QTimer(modal);
        QObject::connect(poll, &QTimer::timeout, modal, [seen, queue, modal, printers, status, stop, poll] {
            if (status->text() == QStringLiteral("Waiting for the print system\u2026") && stop->isVisible())
                seen->waitingShown = true;
            const int index = printers->findText(queue);
            if (index >= 0) {
                poll->stop();
                printers->setCurrentIndex(index);
                QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
            } else if (status->text().startsWith(QLatin1String("The printers could not be read."))) {
                poll->stop();
                seen->dialogSaid = status->text();
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            }
        });
        poll->start(20);
    };
}

} // namespace

void ResultPrintSystemTest::noA4PrintWaitsOnASilentOrHalfAnsweringPrintSystem_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("mode");
    const std::pair<A4Path, const char *> paths[] = {{A4Path::BodyReportPrint, "A4 body report"},
                                                     {A4Path::ConsultationPrint, "A4 consultation print"},
                                                     {A4Path::ConsultationPreview, "A4 consultation preview"}};
    for (const auto &path : paths) {
        QTest::addRow("%s, accepts and never answers", path.second)
            << int(path.first) << int(PrintSystemRelay::Mode::Silent);
        QTest::addRow("%s, answers every second request", path.second)
            << int(path.first) << int(PrintSystemRelay::Mode::LosesEverySecondRequest);
    }
}

void ResultPrintSystemTest::noA4PrintWaitsOnASilentOrHalfAnsweringPrintSystem()
{
    QFETCH(int, path);
    QFETCH(int, mode);
    const A4Path a4Path = A4Path(path);
    QString error;
    PrintSystemRelay relay;
    QVERIFY2(relay.start(PrintSystemRelay::Mode(mode), m_print.socketPath(), &error), qPrintable(error));
    const QByteArray scheduler = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", relay.address().toUtf8());
    const auto restore = qScopeGuard([scheduler] { qputenv("CUPS_SERVER", scheduler); });
    // Plain window work on this thread under the machine's load of this
    // moment: the measure of a slow turn that is no wait.
    const double plainMs = vornexa::test::plainWindowWorkLongestWaitMs();

    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    Seen seen;
    vornexa::test::EventLoopGapProbe probe;
    const auto preview = [&seen, &probe, a4Path](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("pagePreviewDialog"));
        // Building the document and drawing its pages is the program's own
        // work, not a wait on the print system: measured from here on, with
        // the preview up.
        probe.start();
        seen.previewShown = true;
        if (auto *shown = qobject_cast<PagePreviewDialog *>(modal)) {
            for (int page = 0; page < shown->pageCount(); ++page) {
                if (shown->pictureWidth(page) > 0)
                    ++seen.sheets;
            }
        }
        if (a4Path == A4Path::ConsultationPreview)
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(child<QPushButton>(modal, "pagePreviewPrint"), "click", Qt::QueuedConnection);
    };
    const QString queue = QStringLiteral("Office");
    QList<ModalScript::Handler> handlers;
    if (a4Path != A4Path::BodyReportPrint)
        handlers << preview;
    if (a4Path != A4Path::ConsultationPreview)
        handlers << answerPrintDialog(&seen, queue);
    ModalScript script(handlers);

    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));
    // The page is built and shown first: only the print is measured.
    std::unique_ptr<VornBodyReportWidget> page;
    if (a4Path == A4Path::BodyReportPrint) {
        page = std::make_unique<VornBodyReportWidget>(reportfixtures::completedScan(), context);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get(), vornexa::test::waitBoundMs()));
    }
    // The wait while the job is sent is shown in a small window of its own,
    // with "Stop waiting".
    QTimer sendingWait;
    QObject::connect(&sendingWait, &QTimer::timeout, [&seen] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *shown = qobject_cast<QProgressDialog *>(window);
            if (!shown)
                shown = window->findChild<QProgressDialog *>(QStringLiteral("printSystemWait"));
            if (shown && shown->objectName() == QLatin1String("printSystemWait") && shown->isVisible()
                && shown->findChild<QPushButton *>())
                seen.waitingShown = true;
        }
    });
    sendingWait.start(20);
    probe.start();
    if (page) {
        page->printA4();
    } else {
        actions.previewA4Consultation();
    }
    // Told in the print dialog when the printers could not be read, else in
    // a message once the print system had its last word.
    if (a4Path != A4Path::ConsultationPreview)
        QTRY_VERIFY_WITH_TIMEOUT(!seen.dialogSaid.isEmpty() || !presenter.shown.isEmpty(),
                                 vornexa::test::waitBoundMs());
    else
        // The pages are drawn off the window's thread; the preview opens,
        // and is closed, once they are.
        QTRY_VERIFY_WITH_TIMEOUT(seen.previewShown && !QApplication::activeModalWidget(), vornexa::test::waitBoundMs());
    probe.stop();

    // The window kept painting and answering all along: no turn of its
    // loop waited as a request to the print system would.
    QVERIFY2(probe.longestMs() < vornexa::test::answeringBoundMs(plainMs),
             qPrintable(QStringLiteral("%1 ms, plain window work %2 ms").arg(probe.longestMs()).arg(plainMs)));
    if (a4Path == A4Path::ConsultationPreview) {
        // The preview is the program's own pictures: nothing to wait for.
        QVERIFY(seen.previewShown);
        QCOMPARE(seen.sheets, 4);
        QVERIFY(presenter.shown.isEmpty());
        return;
    }
    // The wait was shown, with the means to stop it (for the printer list or
    // while the job was sent), and the outcome is told as the print system
    // not answering, never as a missing printer or the driver's failure.
    QVERIFY(seen.waitingShown);
    const QString told = !seen.dialogSaid.isEmpty() ? seen.dialogSaid
                                                    : presenter.shown.first().text + QLatin1Char('\n')
                                                          + presenter.shown.first().informativeText;
    QVERIFY2(told.contains(QRegularExpression(QStringLiteral("print system (does not|did not|stopped) answer"))),
             qPrintable(told));
    QVERIFY2(!told.contains(QLatin1String("driver")), qPrintable(told));
    if (mode == int(PrintSystemRelay::Mode::Silent))
        QCOMPARE(told, QStringLiteral("The printers could not be read. The print system does not answer."));
}

// The first answer about the consultation's job is cut half-way: the job is
// looked at again, never cancelled, prints once, and the window ends with
// "sent", never "may still print".
void ResultPrintSystemTest::aCutAnswerAboutTheConsultationsJobNeverCancelsIt()
{
    QString error;
    const QString queue = QStringLiteral("Office");
    const int received = m_print.receivedJobs(queue);
    PrintSystemRelay relay;
    QVERIFY2(relay.start(PrintSystemRelay::Mode::CutsTheFirstLook, m_print.socketPath(), &error), qPrintable(error));
    PrintSystemAt relayed(relay.address());
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));
    ModalScript script({[](QWidget *modal) {
                            QMetaObject::invokeMethod(child<QPushButton>(modal, "pagePreviewPrint"), "click",
                                                      Qt::QueuedConnection);
                        },
                        vornexa::test::printOnQueue(queue)});
    actions.previewA4Consultation();
    QTRY_VERIFY_WITH_TIMEOUT(!presenter.shown.isEmpty(), vornexa::test::waitBoundMs());
    QCOMPARE(relay.spoiledLooks(), 1);
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown.first().kind, MessagePresenter::Kind::Information);
    QCOMPARE(presenter.shown.first().text,
             QStringLiteral("Report sent to the printer.\nConfirm paper output at the printer."));
    QCOMPARE(relay.operations(PrintSystemRelay::kCancelJob), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_print.receivedJobs(queue), received + 1, vornexa::test::waitBoundMs());
    QCOMPARE(m_print.queuedJobs(), QStringList());
}

VORNEXA_TEST_MAIN_WIDGETS(ResultPrintSystemTest)
#include "tst_resultprintsystem.moc"
