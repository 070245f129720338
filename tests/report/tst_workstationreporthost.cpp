// The report's host over the window's workstation context: cues and
// messages reach the context (a recorder here), an informative text joins
// the message where the presenter has no place of its own for it, and a file
// that the desktop does not open is named in a warning instead of failing
// silently. On the offscreen platform the desktop opens nothing.

#include "RecordingContext.h"
#include "TestSupport.h"

#include "report/WorkstationReportHost.h"

#include <QApplication>
#include <QUrl>

using vornexa::test::RecordingContext;

class WorkstationReportHostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cuesGoToTheContext();
    void messagesKeepTheirKindAndJoinTheInformativeText_data();
    void messagesKeepTheirKindAndJoinTheInformativeText();
    void aFileTheDesktopDoesNotOpenIsNamedInAWarning();
};

void WorkstationReportHostTest::cuesGoToTheContext()
{
    RecordingContext context;
    WorkstationReportHost host(context);
    host.playGuidanceCue(QStringLiteral("thermal_ready"));
    QCOMPARE(context.cues, QStringList{QStringLiteral("thermal_ready")});
}

void WorkstationReportHostTest::messagesKeepTheirKindAndJoinTheInformativeText_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("warning with a detail")
        << true << QStringLiteral("Receipt58") << QStringLiteral("Title|Message\n\nReceipt58");
    QTest::newRow("information without a detail") << false << QString() << QStringLiteral("Title|Message");
}

void WorkstationReportHostTest::messagesKeepTheirKindAndJoinTheInformativeText()
{
    QFETCH(bool, warning);
    QFETCH(QString, informative);
    QFETCH(QString, recorded);
    RecordingContext context;
    WorkstationReportHost host(context);
    host.showMessage(warning ? ReportHost::MessageKind::Warning : ReportHost::MessageKind::Information,
                     QStringLiteral("Title"), QStringLiteral("Message"), informative, nullptr);
    QCOMPARE(context.presenter.messages, QStringList{recorded});
    QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{warning ? MessagePresenter::Kind::Warning
                                                                            : MessagePresenter::Kind::Information});
}

void WorkstationReportHostTest::aFileTheDesktopDoesNotOpenIsNamedInAWarning()
{
    RecordingContext context;
    WorkstationReportHost host(context);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    host.openExternally(QUrl::fromLocalFile(QStringLiteral("/tmp/reports/wellness summary.pdf")));
    QCOMPARE(context.presenter.messages,
             QStringList{QStringLiteral(
                 "Could not open file|No application on this workstation opened /tmp/reports/wellness summary.pdf.")});
    QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
}

VORNEXA_TEST_MAIN_WIDGETS(WorkstationReportHostTest)
#include "tst_workstationreporthost.moc"
