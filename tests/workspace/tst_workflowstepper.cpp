/*
 * Checks a four-step progress widget through its public calls, synthetic input events and rendered
 * pixels. Most tests build their own stepper, give it a fixed size, drive it and compare what it
 * reports, so no widget state carries over between them. The widget keeps three separate positions
 * that the tests tell apart: the current step, set only by its owner, the focus step, moved by
 * keys and clicks, and the hover step, which is -1 when there is none. Clicks and activation keys
 * only report a step to the installed handler. Tests that count paints, click or hover show the
 * window first and wait for its exposure, while the others work on a hidden widget.
 */
#include "workspace/WorkflowStepper.h"

#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Counts the paint events a stepper receives.
class CountingStepper : public WorkflowStepper
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Counted on entry, then passed to the base class so the widget still draws as usual. One
        // call is one paint event, however many update() requests Qt merged into it.
        ++paints;
        WorkflowStepper::paintEvent(event);
    }
};

// Draws the stepper into an image of its own size without showing it. A new QImage has undefined
// pixels, hence the clearing; a pixel the widget leaves untouched then reads as alpha 0.
QImage render(WorkflowStepper &stepper)
{
    QImage image(stepper.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    stepper.render(&image);
    return image;
}

} // namespace

// QtTest runs each private slot as a test, and a slot named like another plus "_data" fills the
// rows that the other is run with, once per row. A new table must keep that naming. As the class
// sits in a .cpp file, its moc output has to be included after it, at the end.
class TestWorkflowStepper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void construction();
    void currentStepIsClamped_data();
    void currentStepIsClamped();
    void sameStepRepaintsOnce();
    void hitTest_data();
    void hitTest();
    void clickCallsTheHandler_data();
    void clickCallsTheHandler();
    void keyboard_data();
    void keyboard();
    void returnWithoutHandlerGoesOn();
    void hoverToolTips();
    void brandColour_data();
    void brandColour();
    void paintsStepStates_data();
    void paintsStepStates();
    void captionsFollowTheWidth();
};

void TestWorkflowStepper::construction()
{
    WorkflowStepper stepper;
    QCOMPARE(stepper.objectName(), QStringLiteral("workflowStepper"));
    QCOMPARE(stepper.accessibleName(), QStringLiteral("Client wellness session progress"));
    QCOMPARE(stepper.minimumHeight(), 90);
    QCOMPARE(stepper.maximumHeight(), 94);
    QCOMPARE(stepper.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(stepper.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(stepper.hasMouseTracking());
    QCOMPARE(stepper.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(stepper.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(stepper.currentStep(), 0);
    // Hover and focus start differently: -1 means the mouse is over no step, while the focus step
    // always begins on a real one.
    QCOMPARE(stepper.hoverStep(), -1);
    QCOMPARE(stepper.focusStep(), 0);
}

void TestWorkflowStepper::currentStepIsClamped_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("too large") << 7 << 3;
    QTest::newRow("negative") << -2 << 0;
    QTest::newRow("in range") << 2 << 2;
    QTest::newRow("last") << 3 << 3;
}

void TestWorkflowStepper::currentStepIsClamped()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    WorkflowStepper stepper;
    // Starts from 1, which no row expects, so each request is a real change. On a fresh stepper
    // the row -2 to 0 would pass even if the call did nothing.
    stepper.setCurrentStep(1);
    stepper.setCurrentStep(requested);
    QCOMPARE(stepper.currentStep(), expected);
    // Setting the current step carries the focus step with it, so the keyboard carries on from
    // there.
    QCOMPARE(stepper.focusStep(), expected);
}

void TestWorkflowStepper::sameStepRepaintsOnce()
{
    CountingStepper stepper;
    stepper.resize(800, 90);
    stepper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stepper, vornexa::test::waitBoundMs()));
    QTRY_VERIFY(stepper.paints > 0);
    // A second window, shown beside it without taking the focus, tells
    // below when an update asked for has been painted.
    CountingStepper witness;
    witness.setAttribute(Qt::WA_ShowWithoutActivating);
    witness.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // Asks for a place 100 px below the stepper's lower edge, so that neither window covers the
    // other and causes paints of its own.
    witness.setGeometry(stepper.geometry().translated(0, stepper.height() + 100));
    witness.show();
    QVERIFY(QTest::qWaitForWindowExposed(&witness, vornexa::test::waitBoundMs()));
    QTRY_VERIFY(witness.paints > 0);
    // What the first show left to paint is painted now, so the count below
    // starts from a window with nothing pending.
    QCoreApplication::sendPostedEvents();
    // repaint() paints directly instead of queueing an update, so the count is settled when it is
    // read on the next line.
    stepper.repaint();
    const int before = stepper.paints;

    stepper.setCurrentStep(2);
    // Retries until the count matches, because setCurrentStep() only leads to a paint once the
    // event loop runs.
    QTRY_COMPARE(stepper.paints, before + 1);
    stepper.setCurrentStep(2);
    stepper.setCurrentStep(9); // clamps to 3: a change
    QTRY_COMPARE(stepper.paints, before + 2);
    // The step is already 3 after the clamped 9, so this must ask for nothing. A retrying compare
    // would succeed at once on the old count and miss a late paint, hence the wait for the witness
    // before the final check.
    stepper.setCurrentStep(3);
    // The witness, updated after, paints once the stepper's update, had
    // one been asked for, would have.
    const int witnessBefore = witness.paints;
    witness.update();
    QTRY_VERIFY_WITH_TIMEOUT(witness.paints > witnessBefore, vornexa::test::waitBoundMs());
    QCOMPARE(stepper.paints, before + 2);
}

// Centres lie at inset + step * pitch, where pitch is (width - 2 * inset) / 3. At 1000 wide they
// are 40, 346.67, 653.33 and 960. Reach is 46% of the pitch, which leaves a dead gap between
// neighbours: x = 190 is 150 from step 0 and 156.67 from step 1, both beyond 141.07. Rows 20 to 87
// of the 90 count.
void TestWorkflowStepper::hitTest_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("step");
    // 1000 wide: inset 40, pitch 306.67, reach 141.07 either side of a centre.
    QTest::newRow("140 px right of step 0") << 1000 << QPoint(180, 50) << 0;
    QTest::newRow("between steps 0 and 1") << 1000 << QPoint(190, 50) << -1;
    QTest::newRow("16 px left of step 1") << 1000 << QPoint(330, 50) << 1;
    QTest::newRow("left edge") << 1000 << QPoint(0, 50) << 0;
    QTest::newRow("right edge") << 1000 << QPoint(999, 50) << 3;
    QTest::newRow("above the track area") << 1000 << QPoint(40, 19) << -1;
    QTest::newRow("first row counted") << 1000 << QPoint(40, 20) << 0;
    QTest::newRow("last counted row") << 1000 << QPoint(40, 87) << 0;
    QTest::newRow("bottom 3 px") << 1000 << QPoint(40, 88) << -1;
    // 400 wide: inset 34, pitch 110.67, reach 50.9.
    QTest::newRow("narrow step 3 centre") << 400 << QPoint(366, 50) << 3;
    // Step 0 is centred at 34 and step 1 at 144.67, so x = 90 is 56 and 54.67 away, both just over
    // the reach of 50.9.
    QTest::newRow("narrow gap") << 400 << QPoint(90, 50) << -1;
    QTest::newRow("narrow step 1") << 400 << QPoint(120, 50) << 1;
    // No room for steps.
    QTest::newRow("zero pitch") << 68 << QPoint(34, 50) << -1;
}

void TestWorkflowStepper::hitTest()
{
    QFETCH(int, width);
    QFETCH(QPoint, point);
    QFETCH(int, step);
    WorkflowStepper stepper;
    // resize() never goes below the minimum width, so the limit is lifted for the 68 px row. The
    // width check after it confirms that the row tests the size it names.
    stepper.setMinimumWidth(0);
    stepper.resize(width, 90);
    QCOMPARE(stepper.width(), width);
    QCOMPARE(stepper.stepAt(point), step);
}

void TestWorkflowStepper::clickCallsTheHandler_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expected"); // -1: handler not called
    // x = 653 is the centre of step 2 at the 1000 px width used by the test. The header row keeps
    // that x and changes only y to 10, above the first counted row, 20.
    QTest::newRow("left click on step 2") << QPoint(653, 45) << int(Qt::LeftButton) << 2;
    QTest::newRow("left click between steps") << QPoint(190, 45) << int(Qt::LeftButton) << -1;
    QTest::newRow("right click on a step") << QPoint(653, 45) << int(Qt::RightButton) << -1;
    QTest::newRow("click on the header") << QPoint(653, 10) << int(Qt::LeftButton) << -1;
}

void TestWorkflowStepper::clickCallsTheHandler()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QFETCH(int, expected);

    WorkflowStepper stepper;
    stepper.resize(1000, 90);
    stepper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stepper, vornexa::test::waitBoundMs()));
    QList<int> calls;
    stepper.setStepActivatedHandler([&calls](int step) { calls.append(step); });

    QTest::mouseClick(&stepper, Qt::MouseButton(button), Qt::NoModifier, point);
    // A click that misses, or uses another button, must neither call the handler nor move the
    // focus step from its initial 0.
    if (expected < 0) {
        QVERIFY(calls.isEmpty());
        QCOMPARE(stepper.focusStep(), 0);
    } else {
        QCOMPARE(calls, QList<int>{expected});
        QCOMPARE(stepper.focusStep(), expected);
    }
    // The stepper never moves its own current step.
    QCOMPARE(stepper.currentStep(), 0);
}

// Arrows move the focus step and stop at the ends; Return, Enter and Space report it. In the "left
// from the current step" row, focus goes 2 to 1, Space reports 1, focus goes to 0 and Return
// reports 0, giving the calls {1, 0}.
void TestWorkflowStepper::keyboard_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QList<int>>("calls");
    QTest::newRow("right twice then return")
        << 0 << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Return} << 2 << QList<int>{2};
    QTest::newRow("right stops at 3") << 3 << QList<int>{Qt::Key_Right, Qt::Key_Enter} << 3 << QList<int>{3};
    QTest::newRow("left stops at 0") << 0 << QList<int>{Qt::Key_Left, Qt::Key_Space} << 0 << QList<int>{0};
    QTest::newRow("left from the current step")
        << 2 << QList<int>{Qt::Key_Left, Qt::Key_Space, Qt::Key_Left, Qt::Key_Return} << 0 << QList<int>{1, 0};
    QTest::newRow("other keys do nothing") << 1 << QList<int>{Qt::Key_Up, Qt::Key_A} << 1 << QList<int>{};
}

void TestWorkflowStepper::keyboard()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(int, focus);
    QFETCH(QList<int>, calls);

    WorkflowStepper stepper;
    stepper.resize(800, 90);
    // Also sets the focus step, which is where the arrow keys start counting.
    stepper.setCurrentStep(start);
    QList<int> received;
    stepper.setStepActivatedHandler([&received](int step) { received.append(step); });
    for (int key : keys)
        QTest::keyClick(&stepper, Qt::Key(key));
    QCOMPARE(stepper.focusStep(), focus);
    QCOMPARE(received, calls);
    // An arrow key moves the hover step along with the focus step. Rows without arrows are left
    // out, since nothing sets the hover there.
    if (keys.contains(Qt::Key_Left) || keys.contains(Qt::Key_Right))
        QCOMPARE(stepper.hoverStep(), focus);
    QCOMPARE(stepper.currentStep(), start);
}

// Return is accepted only while a handler is installed; otherwise it is left for others to use,
// such as a parent widget. Arrow keys are accepted either way. Each event starts with the opposite
// flag to the one expected, so the result must come from the stepper.
void TestWorkflowStepper::returnWithoutHandlerGoesOn()
{
    WorkflowStepper stepper;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    enter.setAccepted(true);
    QCoreApplication::sendEvent(&stepper, &enter);
    QVERIFY(!enter.isAccepted()); // the base class ignores it

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    right.setAccepted(false);
    QCoreApplication::sendEvent(&stepper, &right);
    QVERIFY(right.isAccepted());

    stepper.setStepActivatedHandler([](int) {});
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    again.setAccepted(false);
    QCoreApplication::sendEvent(&stepper, &again);
    QVERIFY(again.isAccepted());
}

void TestWorkflowStepper::hoverToolTips()
{
    WorkflowStepper stepper;
    stepper.resize(1000, 90);
    // A tip set from outside does not survive hovering: steps replace it with their own text, and
    // leaving them empties it rather than bringing this one back.
    stepper.setToolTip(QStringLiteral("Owner's tip"));
    stepper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stepper, vornexa::test::waitBoundMs()));

    QTest::mouseMove(&stepper, QPoint(347, 45));
    QTRY_COMPARE(stepper.hoverStep(), 1);
    QCOMPARE(stepper.toolTip(), QStringLiteral("Confirm the configured VORN USB device is connected and ON."));

    QTest::mouseMove(&stepper, QPoint(653, 45));
    QTRY_COMPARE(stepper.hoverStep(), 2);
    QCOMPARE(stepper.toolTip(), QStringLiteral("Run the uninterrupted 60-second device activity session."));

    QTest::mouseMove(&stepper, QPoint(190, 45));
    QTRY_COMPARE(stepper.hoverStep(), -1);
    QVERIFY(stepper.toolTip().isEmpty());

    // Moves back onto a step first, so that the Leave event has a hover and a tip to clear.
    QTest::mouseMove(&stepper, QPoint(40, 45));
    QTRY_COMPARE(stepper.hoverStep(), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&stepper, &leave);
    QCOMPARE(stepper.hoverStep(), -1);
    QVERIFY(stepper.toolTip().isEmpty());
}

void TestWorkflowStepper::brandColour_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("expectedName");
    // A row checks only what it fills in: an empty expectedName skips the name and -1 skips the
    // lightness, which runs from 0 to 255.
    QTest::addColumn<int>("lightness");
    QTest::newRow("default") << "#3D8050"
                             << "#3D8050" << -1;
    QTest::newRow("legacy teal") << "#087f8c"
                                 << "#3D8050" << -1;
    QTest::newRow("invalid") << "nope"
                             << "#3D8050" << -1;
    // #101A12 has a lightness of (26 + 16) / 2 = 21 and is raised to 105. #A0E0B0 in the next row
    // has 192 and comes back unchanged.
    QTest::newRow("nearly black lightened") << "#101A12"
                                            << "" << 105;
    QTest::newRow("light colour kept") << "#A0E0B0"
                                       << "#A0E0B0" << -1;
}

void TestWorkflowStepper::brandColour()
{
    QFETCH(QString, primary);
    QFETCH(QString, expectedName);
    QFETCH(int, lightness);
    const QColor color = WorkflowStepper::brandColorFor(primary);
    if (!expectedName.isEmpty())
        QCOMPARE(color.name().toUpper(), expectedName);
    if (lightness >= 0)
        QCOMPARE(color.toHsl().lightness(), lightness);
}

void TestWorkflowStepper::paintsStepStates_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("fill");
    // A point inside each circle, clear of its glyph: 9 px above the centre.
    QTest::newRow("current step filled") << 1 << 1 << "#3D8050";
    QTest::newRow("done step filled") << 2 << 0 << "#3D8050";
    QTest::newRow("upcoming step white") << 1 << 3 << "#FFFFFF";
    QTest::newRow("first step current") << 0 << 0 << "#3D8050";
}

void TestWorkflowStepper::paintsStepStates()
{
    QFETCH(int, current);
    QFETCH(int, step);
    QFETCH(QString, fill);
    WorkflowStepper stepper;
    stepper.resize(1000, 90);
    stepper.setCurrentStep(current);
    const QImage image = render(stepper);
    // Repeats the widget's centre formula for 1000 px: step 3 gives 40 + 920 = 960. The sample row
    // is 39 - 9 = 30, so a change to the circle's position or size has to be followed here.
    const int x = int(40 + step * (920.0 / 3.0));
    QCOMPARE(image.pixelColor(x, 39 - 9).name().toUpper(), fill);
    // The card is painted edge to edge: white at the top, pale green below.
    QVERIFY(image.pixelColor(500, 2).lightness() >= 250);
    QCOMPARE(image.pixelColor(500, 2).alpha(), 255);
}

void TestWorkflowStepper::captionsFollowTheWidth()
{
    const QString wide[] = {"Select client", "Verify USB device", "Run 60-second scan", "Review & print"};
    const QString narrow[] = {"Select", "Verify USB", "60 seconds", "Review"};
    const QString titles[] = {"Client", "Connect", "Scan", "Report"};
    // The flag picks the wide or the narrow caption, while titles do not depend on it. The arrays
    // are indexed by step, so their order is the step order.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(WorkflowStepper::stepCaption(i, true), wide[i]);
        QCOMPARE(WorkflowStepper::stepCaption(i, false), narrow[i]);
        QCOMPARE(WorkflowStepper::stepTitle(i), titles[i]);
    }
    // Both sets paint without trouble at the widths around the switch.
    for (int width : {320, 469, 470, 499, 500, 1400}) {
        WorkflowStepper stepper;
        stepper.resize(width, 90);
        const QImage image = render(stepper);
        QVERIFY(!image.isNull());
    }
}

VORNEXA_TEST_MAIN_WIDGETS(TestWorkflowStepper)
#include "tst_workflowstepper.moc"
