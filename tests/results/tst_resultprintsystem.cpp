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
}

void ResultPrintSystemTest::theA4PrintTellsWhatThePrintSystemDid_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("text");
    QTest::newRow("accepting queue") << "Office"
                                     << "Report sent to the printer.\nConfirm paper output at the printer.";
    QTest::newRow("refusing queue") << "Refusing"
                                    << "The selected printer is unavailable.\npaper out";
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

    QCOMPARE(context.presenter.shown.size(), 1);
    QCOMPARE(context.presenter.shown.first().title, QStringLiteral("Report printing"));
    QCOMPARE(context.presenter.shown.first().text, text);
    if (text.startsWith(QLatin1String("Report sent"))) {
        const QStringList jobs = m_print.waitForJobs(queue, received + 1);
        QCOMPARE(jobs.size(), received + 1);
        QCOMPARE(pdfPageSize(jobs.last(), 1), QStringLiteral("595x842"));
    } else {
        QTest::qWait(200);
        QCOMPARE(m_print.receivedJobs(queue), received);
    }
    QCOMPARE(m_print.queuedJobs(), QStringList());
}

VORNEXA_TEST_MAIN_WIDGETS(ResultPrintSystemTest)
#include "tst_resultprintsystem.moc"
