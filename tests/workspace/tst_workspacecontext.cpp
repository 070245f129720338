// The main window's workstation context: its message boxes show texts from
// outside (the AI service's errors) as written, and opening a saved file or
// a link that no program opens (none does on the offscreen platform) tells
// the operator, through the window's presenter, which one did not open.

#include "RecordingContext.h"
#include "TestSupport.h"

#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

using vornexa::test::RecordingMessagePresenter;

class WorkspaceContextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBoxesShowServiceTextAsWritten();
    void aFileOrLinkNoProgramOpensIsNamedInAWarning_data();
    void aFileOrLinkNoProgramOpensIsNamedInAWarning();
};

void WorkspaceContextTest::messageBoxesShowServiceTextAsWritten()
{
    QWidget window;
    WorkspaceContext context(nullptr, nullptr);
    QString seenText;
    Qt::TextFormat seenFormat = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenText = box->text();
        seenFormat = box->textFormat();
        box->accept();
    });
    context.showMessage(MessagePresenter::Kind::Critical, QStringLiteral("OpenAI Error"),
                        QStringLiteral("<b>quota</b> reached"), &window);
    QCOMPARE(seenText, QStringLiteral("<b>quota</b> reached"));
    QCOMPARE(seenFormat, Qt::PlainText);
}

void WorkspaceContextTest::aFileOrLinkNoProgramOpensIsNamedInAWarning_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("failedTitle");
    QTest::addColumn<QString>("failedText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a saved receipt, named by its path")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/reports/wellness summary.pdf"))
        << QStringLiteral("Could not open file") << QStringLiteral("No application on this workstation opened %1.")
        << QStringLiteral(
               "Could not open file|No application on this workstation opened /tmp/reports/wellness summary.pdf.");
    QTest::newRow("a saved report, its path on a line of its own")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/Wellness-Consultation-Ana-en.pdf"))
        << QStringLiteral("PDF not opened") << QStringLiteral("No application opened the PDF. It is saved at:\n%1")
        << QStringLiteral(
               "PDF not opened|No application opened the PDF. It is saved at:\n/tmp/Wellness-Consultation-Ana-en.pdf");
    QTest::newRow("a link, named as written")
        << QUrl(QStringLiteral("https://example.org/wellness?topic=12")) << QStringLiteral("Could not open file")
        << QStringLiteral("No application on this workstation opened %1.")
        << QStringLiteral(
               "Could not open file|No application on this workstation opened https://example.org/wellness?topic=12.");
}

void WorkspaceContextTest::aFileOrLinkNoProgramOpensIsNamedInAWarning()
{
    QFETCH(QUrl, url);
    QFETCH(QString, failedTitle);
    QFETCH(QString, failedText);
    QFETCH(QString, shown);
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    context.setMessagePresenter(&presenter);
    // The platform says why it opened nothing; that line is not the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    QVERIFY(!context.openExternally(url, failedTitle, failedText, nullptr));
    QCOMPARE(presenter.messages, QStringList{shown});
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceContextTest)
#include "tst_workspacecontext.moc"
