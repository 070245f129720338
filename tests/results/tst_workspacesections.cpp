// The result workspace as the operator uses it on a shown window: what it
// gives back when it closes, and the wait cursor while it is busy.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <memory>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

QSettings preferences()
{
    return QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"));
}

// Resident memory of this process in KiB, from /proc.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void settle(int ms = 50)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Opens the workspace shown at 1920 x 1080, painted, and closes it as the
// running program does.
void openAndClose(const ResultWorkspaceContext &context)
{
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    dialog->resize(1920, 1080);
    dialog->show();
    settle();
    dialog->grab();
    dialog.reset();
    ResultWorkspaceDialog::releaseClosedWorkspaceMemory();
}

} // namespace

class WorkspaceSectionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { preferences().clear(); }
    void tenOpenAndCloseCyclesKeepResidentMemoryWithinTenPercentOfTheFirst();
};

void WorkspaceSectionsTest::tenOpenAndCloseCyclesKeepResidentMemoryWithinTenPercentOfTheFirst()
{
    RecordingContext workstation;
    const ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    const qint64 before = residentKiB();
    openAndClose(context);
    const qint64 first = residentKiB();
    for (int cycle = 2; cycle <= 10; ++cycle)
        openAndClose(context);
    const qint64 tenth = residentKiB();
    qInfo("resident memory: before %lld KiB, after the first close %lld KiB, after the tenth %lld KiB", before, first,
          tenth);
    QVERIFY2(tenth <= first * 11 / 10,
             qPrintable(QStringLiteral("%1 KiB after ten, %2 after one").arg(tenth).arg(first)));
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceSectionsTest)
#include "tst_workspacesections.moc"
