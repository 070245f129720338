// The section-progress wiring of the built workspace on the full fixture:
// a slider press and a scroll-bar action end a glide, a burst of value
// changes gives one progress pass from a timer started only while idle,
// and a range change recomputes on the next turn of the event loop, not at
// once.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

struct Workspace
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog;

    Workspace()
    {
        ResultWorkspaceContext context;
        context.record = resultFixture(QStringLiteral("full"));
        context.completed = true;
        context.workstation = &workstation;
        context.preferencesOrganisation = QStringLiteral("Wiring Clinic");
        dialog = ResultWorkspaceDialog::build(context);
        dialog->resize(1280, 800);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
        QTRY_VERIFY(bar()->maximum() > 2000);
        // The first range changes and the saved scale settle: every label
        // typeset, no glide and no progress pass pending.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled() && !dialog->scrollArea()->isGliding() && throttle()
                                     && !throttle()->isActive(),
                                 vornexa::test::waitBoundMs());
    }

    QScrollBar *bar() const { return dialog->scrollArea()->verticalScrollBar(); }

    // The 32 ms single-shot progress timer of the workspace.
    QTimer *throttle() const
    {
        for (QTimer *timer : dialog->findChildren<QTimer *>()) {
            if (timer->isSingleShot() && timer->interval() == 32)
                return timer;
        }
        return nullptr;
    }

    void startGlide()
    {
        bar()->setValue(0);
        dialog->scrollArea()->scrollReportToWidget(dialog->sectionTarget(dialog->sectionButtons().at(4)));
    }
};

} // namespace

class WorkspaceProgressWiringTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QSettings(QStringLiteral("Wiring Clinic"), QStringLiteral("ReportPreferences")).clear(); }
    void aSliderPressOrAScrollBarActionEndsAGlide();
    void aBurstOfValueChangesGivesOneProgressPassFromAnIdleStart();
    void aRangeChangeRecomputesOnTheNextTurnOnly();
};

void WorkspaceProgressWiringTest::aSliderPressOrAScrollBarActionEndsAGlide()
{
    Workspace w;
    QVERIFY(w.dialog);
    w.startGlide();
    QVERIFY(w.dialog->scrollArea()->isGliding());
    Q_EMIT w.bar()->sliderPressed();
    QVERIFY(!w.dialog->scrollArea()->isGliding());

    w.startGlide();
    QVERIFY(w.dialog->scrollArea()->isGliding());
    // A click on the arrow or the groove: an action of the bar itself.
    w.bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QVERIFY(!w.dialog->scrollArea()->isGliding());
    QVERIFY(!w.dialog->scrollArea()->isSectionScrollActive());
}

void WorkspaceProgressWiringTest::aBurstOfValueChangesGivesOneProgressPassFromAnIdleStart()
{
    Workspace w;
    QVERIFY(w.dialog);
    w.dialog->smoothScrollingAction()->setChecked(false);
    QTimer *throttle = w.throttle();
    QVERIFY(throttle);
    QVERIFY(!throttle->isActive());
    QSignalSpy passes(throttle, &QTimer::timeout);
    // The page may still settle its layout while the test runs: keep the
    // range the pass itself saw.
    int spanAtPass = 0;
    QObject::connect(throttle, &QTimer::timeout, throttle,
                     [&w, &spanAtPass] { spanAtPass = w.bar()->maximum() - w.bar()->minimum(); });

    w.bar()->setValue(100);
    QVERIFY(throttle->isActive());
    // No event is processed in between, so the timer cannot have fired:
    // further changes leave the running timer alone, never restarted.
    QThread::msleep(12); // time passes on purpose, with no event processed
    for (int value = 200; value <= 2000; value += 100)
        w.bar()->setValue(value);
    QVERIFY2(throttle->remainingTime() <= 25, qPrintable(QString::number(throttle->remainingTime())));
    QTRY_COMPARE(passes.size(), 1);
    // A second pass would come one throttle interval later: a quiet spell
    // is the only sign it does not.
    QTest::qWait(80);
    QCOMPARE(passes.size(), 1);
    // The one pass read the last value.
    QVERIFY(spanAtPass > 2000);
    // A later range change recomputes it with the new range.
    const int value = w.dialog->progressBar()->value();
    const int atPass = qRound(2000.0 * 1000 / spanAtPass);
    const int now = qRound(2000.0 * 1000 / (w.bar()->maximum() - w.bar()->minimum()));
    QVERIFY2(value == atPass || value == now, qPrintable(QStringLiteral("%1 %2 %3").arg(value).arg(atPass).arg(now)));
}

void WorkspaceProgressWiringTest::aRangeChangeRecomputesOnTheNextTurnOnly()
{
    Workspace w;
    QVERIFY(w.dialog);
    QTimer *throttle = w.throttle();
    QVERIFY(throttle && !throttle->isActive());
    w.dialog->positionLabel()->setText(QStringLiteral("stale"));
    w.dialog->progressBar()->setValue(777);
    Q_EMIT w.bar()->rangeChanged(w.bar()->minimum(), w.bar()->maximum());
    QCOMPARE(w.dialog->positionLabel()->text(), QStringLiteral("stale"));
    QCOMPARE(w.dialog->progressBar()->value(), 777);
    QCoreApplication::processEvents();
    QCOMPARE(w.dialog->positionLabel()->text(), QStringLiteral("OVERVIEW  \u00b7  SECTION 1 OF 8"));
    QCOMPARE(w.dialog->progressBar()->value(), 0);
    QVERIFY(!throttle->isActive());
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceProgressWiringTest)
#include "tst_workspaceprogresswiring.moc"
