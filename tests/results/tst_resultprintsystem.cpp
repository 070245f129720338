// The result workspace's A4 print through a real print system: a private
// cupsd whose raw queues write every job they receive to a file. The preview
// is scripted as an operator would use it: Print, pick the queue, print.

#include "ModalScript.h"
#include "PdfInspection.h"
#include "PrintSystemFixture.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/ResultPrintActions.h"
#include "workspace/WorkspaceContext.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QRegularExpression>

using namespace vornexa::test;

class ResultPrintSystemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theA4PrintTellsWhatThePrintSystemDid_data();
    void theA4PrintTellsWhatThePrintSystemDid();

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
    const QString mayStillPrint =
        QStringLiteral("Print job Brief-N may still print when the print system is back.\nThe print system stopped "
                       "answering after it took the job. Check the printer before printing again.");
    // The device delivers what it had; the owed cancel stops the scheduler,
    // back, from printing it again.
    QTest::newRow("scheduler killed mid-job") << "Brief" << int(Loss::Killed) << false << mayStillPrint << 1 << 1;
    QTest::newRow("scheduler restarted mid-job") << "Brief" << int(Loss::Restarted) << false << mayStillPrint << 0 << 0;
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
    // Back while the old device still works: it delivers whatever the new
    // scheduler did with the cancel, so "may still print" holds.
    QTest::newRow("scheduler killed and back at once")
        << "Brief" << int(Loss::KilledAndBackSoon) << false << mayStillPrint << 1 << 1;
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
                            QVERIFY(qobject_cast<QPrintPreviewDialog *>(modal));
                            for (QAction *action : modal->findChildren<QAction *>()) {
                                if (action->text() == QLatin1String("Print")) {
                                    QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
                                    return;
                                }
                            }
                            QFAIL("No Print action in the preview");
                        },
                        vornexa::test::printOnQueue(queue)});
    actions.previewA4Consultation();

    // Told once the print system has the last word on the job: success in
    // an information box, anything else in a warning.
    QTRY_VERIFY_WITH_TIMEOUT(!presenter.shown.isEmpty(), 90000);
    QString error;
    QVERIFY2(m_print.waitForSchedulerBack(&error), qPrintable(error));
    QCOMPARE(presenter.shown.size(), 1);
    const RecordingMessagePresenter::Message &message = presenter.shown.first();
    QCOMPARE(message.title, QStringLiteral("Report printing"));
    QCOMPARE(message.kind, printed ? MessagePresenter::Kind::Information : MessagePresenter::Kind::Warning);
    QCOMPARE(QString(message.text)
                 .replace(QRegularExpression(QStringLiteral("(Print job \\S+-)\\d+")), QStringLiteral("\\1N")),
             text);
    if (printed) {
        // Said only once the job is out.
        QCOMPARE(m_print.receivedJobs(queue), received + 1);
        const QStringList jobs = m_print.waitForJobs(queue, received + 1);
        QCOMPARE(jobs.size(), received + 1);
        QCOMPARE(pdfPageSize(jobs.last(), 1), QStringLiteral("595x842"));
    }
    // Nothing of it is left to print later; a scheduler that came back has
    // taken the owed cancel.
    if (loss >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(m_print.queuedJobs(), QStringList(), 90000);
        // A device the scheduler left at work delivers in its own time.
        QTRY_VERIFY_WITH_TIMEOUT(m_print.receivedJobs(queue) - received >= fewestCopies, 90000);
    } else
        QCOMPARE(m_print.queuedJobs(), QStringList());
    const int copies = m_print.receivedJobs(queue) - received;
    QVERIFY2(copies >= fewestCopies && copies <= mostCopies,
             qPrintable(QStringLiteral("%1 copies reached the device").arg(copies)));
}

VORNEXA_TEST_MAIN_WIDGETS(ResultPrintSystemTest)
#include "tst_resultprintsystem.moc"
