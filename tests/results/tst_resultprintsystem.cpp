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

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>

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
}

void ResultPrintSystemTest::theA4PrintTellsWhatThePrintSystemDid_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("text");
    QTest::newRow("accepting queue") << "Office"
                                     << "Report sent to the printer.\nConfirm paper output at the printer.";
    QTest::newRow("refusing queue") << "Refusing"
                                    << "The selected printer is unavailable.\npaper out";
    const QString failed =
        QStringLiteral("The printer driver reported a failed or cancelled job.\nThe receipt printer does not answer.");
    QTest::newRow("device fails at once") << "FailsAtOnce" << failed;
    QTest::newRow("device fails after a second") << "FailsLater" << failed;
}

void ResultPrintSystemTest::theA4PrintTellsWhatThePrintSystemDid()
{
    QFETCH(QString, queue);
    QFETCH(QString, text);
    const int received = m_print.receivedJobs(queue);
    RecordingContext context;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        context, nullptr, [record] { return record; }, record.value(QStringLiteral("wellness_consultation")).toObject(),
        QStringLiteral("en"));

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

    // Told once the print system has the last word on the job.
    QTRY_VERIFY_WITH_TIMEOUT(!context.presenter.shown.isEmpty(), 90000);
    QCOMPARE(context.presenter.shown.size(), 1);
    QCOMPARE(context.presenter.shown.first().title, QStringLiteral("Report printing"));
    QCOMPARE(context.presenter.shown.first().text, text);
    if (text.startsWith(QLatin1String("Report sent"))) {
        // Said only once the job is out.
        QCOMPARE(m_print.receivedJobs(queue), received + 1);
        const QStringList jobs = m_print.waitForJobs(queue, received + 1);
        QCOMPARE(jobs.size(), received + 1);
        QCOMPARE(pdfPageSize(jobs.last(), 1), QStringLiteral("595x842"));
    } else {
        QCOMPARE(m_print.receivedJobs(queue), received);
    }
    QCOMPARE(m_print.queuedJobs(), QStringList());
}

VORNEXA_TEST_MAIN_WIDGETS(ResultPrintSystemTest)
#include "tst_resultprintsystem.moc"
