// The report scroll area on a real widget with a tall page: wheel notches
// glide and add up, anything else that moves the view stops the glide,
// section jumps re-aim when the page grows, and touchpad or modified wheel
// events keep the toolkit's own scrolling.

#include "TestSupport.h"

#include "results/SmoothReportScrollArea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A shown scroll area with a page much taller than its view. The area owns the page and the page
// owns the section, so the guarded pointers become null when a test deletes either or replaces the
// content.
struct Report
{
    SmoothReportScrollArea area;
    QPointer<QWidget> page;
    QPointer<QWidget> section;

    explicit Report(int height = 20000)
    {
        page = new QWidget;
        page->setObjectName(QStringLiteral("vornResultPage"));
        // The fixed height keeps the resizable area from shrinking the page to the viewport.
        // Without it there would be no range to scroll.
        page->setFixedHeight(height);
        section = new QWidget(page);
        // The section's top at 8000 is the number behind the jump tests: they expect the view at
        // 8000 - 16 = 7984.
        section->setGeometry(0, 8000, 200, 400);
        area.setWidgetResizable(true);
        area.setFrameShape(QFrame::NoFrame);
        area.setWidget(page);
        area.resize(600, 500);
        area.show();
        // Lets pending show and layout events run, so that the scroll bar has its range before a
        // test sets or reads a value.
        QCoreApplication::processEvents();
    }

    QScrollBar *bar() { return area.verticalScrollBar(); }
};

// Sends a wheel event to the viewport and says whether it was accepted.
bool wheel(SmoothReportScrollArea &area, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers modifiers = {},
           Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    const QPointF at(100, 100);
    QWheelEvent event(at, area.viewport()->mapToGlobal(at.toPoint()), pixels, angle, Qt::NoButton, modifiers, phase,
                      false);
    // A new event starts out accepted. Clearing the flag makes the returned value tell whether a
    // receiver took the event.
    event.setAccepted(false);
    QCoreApplication::sendEvent(area.viewport(), &event);
    return event.isAccepted();
}

// One wheel notch is an angle delta of 120. Positive values scroll up, towards smaller bar values,
// so a test that wants to move down sends -120.
bool notch(SmoothReportScrollArea &area, int dy)
{
    return wheel(area, QPoint(0, dy));
}

void key(QWidget &widget, int code, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent event(QEvent::KeyPress, code, modifiers);
    QCoreApplication::sendEvent(&widget, &event);
}

// The distance one notch should travel: with 3 wheel lines and a single step of 28 it is 84
// pixels. The line count is read from the application because it can differ between desktops.
double notchPixels(const SmoothReportScrollArea &area)
{
    return QApplication::wheelScrollLines() * area.verticalScrollBar()->singleStep();
}

} // namespace

// Drives the scroll area through real events and reads back its target, wheel direction, anchor
// and animation. Each test builds its own Report, so no scroll state passes from one to the next.
// Events are sent synchronously, while a glide advances only as the event loop runs. A check right
// after an event therefore sees the new target with the view not yet moved, and the QTRY checks
// spin the loop until the view arrives or a posted layout change takes effect.
class TestSmoothReportScrollArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsIdleWithSmoothScrollingOn()
    {
        Report report;
        QCOMPARE(report.bar()->singleStep(), 28);
        QVERIFY(report.area.smoothScrolling());
        QVERIFY(!report.area.isGliding());
        QCOMPARE(report.area.targetValue(), 0.0);
        QCOMPARE(report.area.scrollAnimation().easingCurve().type(), QEasingCurve::OutCubic);
    }

    // With a step of 84, three upward notches from 5000 aim at 5000 - 252 = 4748, although the
    // view has not yet moved. The opposite notch drops that remaining distance and counts from the
    // bar's current value, so the view turns round at once.
    void wheelStepsInOneDirectionAddUpAndAReverseStartsAfresh()
    {
        Report report;
        report.bar()->setValue(5000);
        const double step = notchPixels(report.area);
        QVERIFY(step > 0);
        QVERIFY(notch(report.area, 120));
        QVERIFY(report.area.isGliding());
        QCOMPARE(report.area.targetValue(), 5000 - step);
        QCOMPARE(report.area.wheelDirection(), -1);
        QVERIFY(notch(report.area, 120));
        QVERIFY(notch(report.area, 120));
        QCOMPARE(report.area.targetValue(), 5000 - 3 * step);
        // Against the glide: the current value plus one step of its own.
        const int now = report.bar()->value();
        QVERIFY(notch(report.area, -120));
        QCOMPARE(report.area.wheelDirection(), 1);
        QCOMPARE(report.area.targetValue(), now + step);
        // Waits for the landing, so that the next notch is sent with no glide left to add to.
        QTRY_COMPARE(report.bar()->value(), int(now + step));
        QTRY_VERIFY(!report.area.isGliding());
        // A notch after the glide ended starts from where the view is.
        report.bar()->setValue(7000);
        QVERIFY(notch(report.area, -120));
        QCOMPARE(report.area.targetValue(), 7000 + step);
    }

    // Each event carries ten notches, so forty of them would run far past the limit without a cap.
    // The reach is two viewport heights but at least 120 pixels: a 500-pixel viewport allows 1000.
    void theTargetLeadsTheViewByAtMostTwoViewports()
    {
        Report report;
        report.bar()->setValue(5000);
        for (int i = 0; i < 40; ++i)
            notch(report.area, -1200);
        const double reach = std::max(120, 2 * report.area.viewport()->height());
        QVERIFY(report.area.targetValue() <= report.bar()->value() + reach);
        // The lower bound shows that the target comes close to the cap. It may fall short by less
        // than one event's travel, ten notches, or 840 pixels with a step of 84.
        QVERIFY(report.area.targetValue() > report.bar()->value() + reach - 10 * notchPixels(report.area));
    }

    // At the top the clamped target equals the current value, so there is nothing to animate. The
    // event must still be accepted, or it would go on to a parent widget.
    void aNotchAgainstTheTopIsTakenWithoutGliding()
    {
        Report report;
        QCOMPARE(report.bar()->value(), 0);
        QVERIFY(notch(report.area, 120));
        QVERIFY(!report.area.isGliding());
        QCOMPARE(report.area.targetValue(), 0.0);
    }

    // The area has to tell its own animation's writes to the bar from a value set by others. A
    // foreign value wins: the target follows it and the direction returns to 0, so the next notch
    // starts from there.
    void anExternalValueStopsTheGlideAndResetsTheTarget()
    {
        Report report;
        report.bar()->setValue(5000);
        notch(report.area, -120);
        QVERIFY(report.area.isGliding());
        report.bar()->setValue(1234);
        QVERIFY(!report.area.isGliding());
        QCOMPARE(report.area.targetValue(), 1234.0);
        QCOMPARE(report.area.wheelDirection(), 0);
    }

    // Each row differs from a plain downward notch in one property, which alone must be enough to
    // rule out the glide. Modifiers and phase travel as int and are cast back in the test.
    void touchpadModifiedAndHorizontalWheelEventsScrollNatively_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("phase");
        QTest::newRow("pixel delta") << QPoint(0, -120) << QPoint(0, -40) << 0 << int(Qt::NoScrollPhase);
        QTest::newRow("scroll phase") << QPoint(0, -120) << QPoint() << 0 << int(Qt::ScrollUpdate);
        QTest::newRow("shift") << QPoint(0, -120) << QPoint() << int(Qt::ShiftModifier) << int(Qt::NoScrollPhase);
        QTest::newRow("control") << QPoint(0, -120) << QPoint() << int(Qt::ControlModifier) << int(Qt::NoScrollPhase);
        QTest::newRow("alt") << QPoint(0, -120) << QPoint() << int(Qt::AltModifier) << int(Qt::NoScrollPhase);
        // The horizontal delta of 240 outweighs the vertical 120, so the event does not count as a
        // vertical notch.
        QTest::newRow("mostly horizontal") << QPoint(-240, -120) << QPoint() << 0 << int(Qt::NoScrollPhase);
    }
    void touchpadModifiedAndHorizontalWheelEventsScrollNatively()
    {
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(int, modifiers);
        QFETCH(int, phase);
        Report report;
        report.bar()->setValue(5000);
        // A running glide comes first, so that the test also shows the native event ending it.
        notch(report.area, -120);
        QVERIFY(report.area.isGliding());
        wheel(report.area, angle, pixels, Qt::KeyboardModifiers(modifiers), Qt::ScrollPhase(phase));
        QVERIFY(!report.area.isGliding());
        QCOMPARE(report.area.wheelDirection(), 0);
        // Compared with the bar's own value, because how far the toolkit scrolls, if at all,
        // differs from row to row.
        QCOMPARE(report.area.targetValue(), double(report.bar()->value()));
    }

    // With the switch off, the bar has its new value as soon as the call returns, so plain
    // comparisons suffice. The jump still leaves the 16-pixel margin above the section.
    void withSmoothScrollingOffWheelAndJumpsAreImmediate()
    {
        Report report;
        report.area.setSmoothScrolling(false);
        notch(report.area, -120);
        QVERIFY(!report.area.isGliding());
        QVERIFY(report.bar()->value() > 0);
        report.area.scrollReportToWidget(report.section);
        QVERIFY(!report.area.isGliding());
        QCOMPARE(report.bar()->value(), 8000 - 16);
    }

    void homeAndEndJumpAtOnceWhileModifiedKeysGoToTheBaseClass()
    {
        Report report;
        report.bar()->setValue(5000);
        notch(report.area, -120);
        key(report.area, Qt::Key_End);
        QVERIFY(!report.area.isGliding());
        QCOMPARE(report.bar()->value(), report.bar()->maximum());
        key(report.area, Qt::Key_Home, Qt::KeypadModifier);
        QCOMPARE(report.bar()->value(), 0);
        // The view is at the top, so an End that wrongly jumped would show as a value other than
        // 0.
        key(report.area, Qt::Key_End, Qt::ControlModifier);
        key(report.area, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(report.bar()->value(), 0);
        report.bar()->setValue(3000);
        key(report.area, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(report.bar()->value(), 3000);
    }

    // Home and End jump without a modifier or with only the keypad one;
    // with any other modifier the base class has the key (and leaves the
    // view where it is). Every key stops the glide first.
    void keysStopTheGlideAndOnlyPlainOrKeypadHomeAndEndJump_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("lands"); // "top", "bottom" or "stays"
        QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << "top";
        QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier) << "bottom";
        QTest::newRow("keypad Home") << int(Qt::Key_Home) << int(Qt::KeypadModifier) << "top";
        QTest::newRow("keypad End") << int(Qt::Key_End) << int(Qt::KeypadModifier) << "bottom";
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << "stays";
        QTest::newRow("Shift+End") << int(Qt::Key_End) << int(Qt::ShiftModifier) << "stays";
        QTest::newRow("Alt+End") << int(Qt::Key_End) << int(Qt::AltModifier) << "stays";
        QTest::newRow("keypad Ctrl+End") << int(Qt::Key_End) << int(Qt::KeypadModifier | Qt::ControlModifier)
                                         << "stays";
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << "stays";
    }

    void keysStopTheGlideAndOnlyPlainOrKeypadHomeAndEndJump()
    {
        QFETCH(int, code);
        QFETCH(int, modifiers);
        QFETCH(QString, lands);
        Report report;
        report.bar()->setValue(5000);
        QVERIFY(notch(report.area, -120));
        QVERIFY(report.area.isGliding());
        // Taken after the notch and before the key. No events run in between, so a key that only
        // stops the glide must leave exactly this value.
        const int before = report.bar()->value();
        key(report.area, code, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!report.area.isGliding());
        // Stopping also pulls the target back to the view. Otherwise the next notch would add to a
        // distance that was given up.
        QCOMPARE(report.area.targetValue(), double(report.bar()->value()));
        const int expected = lands == QLatin1String("top")      ? report.bar()->minimum()
                             : lands == QLatin1String("bottom") ? report.bar()->maximum()
                                                                : before;
        QCOMPARE(report.bar()->value(), expected);
    }

    // Three separate ways to stop a glide, each preceded by a new notch because the one before has
    // ended the last glide.
    void hidingOrAPressStopsAGlide()
    {
        Report report;
        report.bar()->setValue(5000);
        notch(report.area, -120);
        QVERIFY(report.area.isGliding());
        report.area.hide();
        QVERIFY(!report.area.isGliding());
        // A hidden area must be usable again once shown: the next notch starts a new glide.
        report.area.show();
        notch(report.area, -120);
        QVERIFY(report.area.isGliding());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(report.area.viewport(), &press);
        QVERIFY(!report.area.isGliding());
        notch(report.area, -120);
        QMouseEvent barPress(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The bar is a widget of its own, and a press on it does not pass through the viewport, so
        // it needs a check of its own.
        QCoreApplication::sendEvent(report.bar(), &barPress);
        QVERIFY(!report.area.isGliding());
    }

    // The duration depends on the distance: 7984 pixels from the top take 420 ms, and the later
    // jump from 7984 to 8084, just 100 pixels, takes 220 ms. The anchor is held only while the
    // glide runs and is cleared on landing.
    void aSectionJumpGlidesToTheSectionAndLandsThere()
    {
        Report report;
        report.area.scrollReportToWidget(report.section);
        QVERIFY(report.area.isSectionScrollActive());
        QCOMPARE(report.area.anchorWidget(), report.section.data());
        QCOMPARE(report.area.scrollAnimation().duration(), 420);
        QCOMPARE(report.area.targetValue(), 8000.0 - 16);
        QTRY_COMPARE(report.bar()->value(), 8000 - 16);
        QTRY_VERIFY(!report.area.isSectionScrollActive());
        QVERIFY(report.area.anchorWidget() == nullptr);
        // A short jump takes the shortest glide.
        report.section->move(0, 8100);
        report.area.scrollReportToWidget(report.section);
        QCOMPARE(report.area.scrollAnimation().duration(), 220);
        report.area.scrollReportToWidget(nullptr);
    }

    // Deleting the section clears the anchor but not the glide, which keeps its last target. When
    // the page shrinks to 5000, a 500-pixel viewport leaves a maximum of 4500, so the old target
    // of 7984 is cut to 4500.
    void aRangeChangeWhileFollowingADeletedAnchorGlidesToTheOldTargetClamped()
    {
        Report report;
        report.area.scrollReportToWidget(report.section);
        QVERIFY(report.area.isGliding());
        delete report.section;
        QVERIFY(report.area.anchorWidget() == nullptr);
        QVERIFY(report.area.isSectionScrollActive());
        report.page->setFixedHeight(5000);
        // The new range arrives through a posted layout event, so the test has to wait for it.
        QTRY_COMPARE(report.bar()->maximum(), 5000 - report.area.viewport()->height());
        QCOMPARE(report.area.targetValue(), double(report.bar()->maximum()));
        QTRY_COMPARE(report.bar()->value(), report.bar()->maximum());
    }

    // A range change means different things to the two kinds of glide. A section glide has an
    // anchor whose new position can be read, so it aims again; a wheel glide has only a pixel
    // value, which may no longer fit the page, so it stops.
    void aRangeChangeReaimsAtALiveAnchorAndStopsAWheelGlide()
    {
        Report report;
        report.area.scrollReportToWidget(report.section);
        // The section moves before the page grows, because its position is read when the range
        // changes: 9000 - 16 = 8984 becomes the new target.
        report.section->move(0, 9000);
        report.page->setFixedHeight(21000);
        QTRY_COMPARE(report.area.targetValue(), 9000.0 - 16);
        // A corrected aim runs for 180 ms, shorter than the 220 ms of a short fresh jump.
        QCOMPARE(report.area.scrollAnimation().duration(), 180);
        QTRY_COMPARE(report.bar()->value(), 9000 - 16);

        report.bar()->setValue(5000);
        notch(report.area, -120);
        QVERIFY(report.area.isGliding());
        report.page->setFixedHeight(20000);
        QTRY_VERIFY(!report.area.isGliding());
    }

    void replacingTheContentMidGlideTouchesNoDeadWidget()
    {
        Report report;
        report.area.scrollReportToWidget(report.section);
        QVERIFY(report.area.isGliding());
        auto *replacement = new QWidget;
        replacement->setFixedHeight(3000);
        // Setting a new widget deletes the old page and the section inside it, while the glide
        // still has that section as its anchor. The area must notice that the anchor is gone and
        // not ask it for a position.
        report.area.setWidget(replacement);
        QVERIFY(report.page.isNull());
        QTRY_VERIFY(!report.area.isGliding());
        QVERIFY(report.bar()->value() <= report.bar()->maximum());
        // A jump to a widget that is not on the page does not move the view.
        QWidget stranger;
        const int before = report.bar()->value();
        report.area.scrollReportToWidget(&stranger);
        QCOMPARE(report.bar()->value(), before);
        QVERIFY(!report.area.isGliding());
    }

    // The wheel takes over from the jump: gliding stays true, but section scrolling ends and the
    // anchor is dropped, so a later range change cannot pull the view back to the section.
    void aWheelStepCancelsASectionGlide()
    {
        Report report;
        report.area.scrollReportToWidget(report.section);
        QVERIFY(report.area.isSectionScrollActive());
        notch(report.area, -120);
        QVERIFY(!report.area.isSectionScrollActive());
        QVERIFY(report.area.anchorWidget() == nullptr);
        QVERIFY(report.area.isGliding());
    }

    // A wheel event over the bar goes to the bar and not to the viewport, so the area has to catch
    // it there too.
    void aNotchOverTheScrollBarGlidesLikeOneOverThePage()
    {
        Report report;
        report.bar()->setValue(5000);
        const QPointF at(2, 100);
        QWheelEvent event(at, report.bar()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(report.bar(), &event);
        QVERIFY(report.area.isGliding());
        QCOMPARE(report.area.targetValue(), 5000 + notchPixels(report.area));
        // The unchanged value shows that the bar did not also scroll by itself, which would have
        // moved it at once.
        QCOMPARE(report.bar()->value(), 5000);
    }
};

VORNEXA_TEST_MAIN_WIDGETS(TestSmoothReportScrollArea)
#include "tst_smoothreportscrollarea.moc"
