// The result charts as real widgets painted offscreen: their rows, levels,
// clamps, fixed heights, hit tests, keyboard and the texts they draw instead
// of empty or malformed data.

#include "TestSupport.h"

#include "charts/AttentionCategories.h"
#include "charts/BmiRangeWidget.h"
#include "charts/BodySystemProfileChart.h"
#include "charts/ConsultationDomainCompass.h"
#include "charts/IntakeCoverageRadar.h"
#include "charts/ResultTraceabilityChart.h"
#include "charts/WellnessDriverChart.h"
#include "charts/WellnessOverviewGauge.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace {

// Builds one body system element. A level left undefined is not inserted, so the key is absent,
// which the chart treats differently from a stored 0 or text.
QJsonObject system(const QString &name, const QString &status, const QJsonValue &level = QJsonValue::Undefined)
{
    QJsonObject element{{QStringLiteral("name"), name}, {QStringLiteral("status"), status}};
    if (!level.isUndefined())
        element.insert(QStringLiteral("wellness_attention_level"), level);
    return element;
}

// The status is fixed to discussion_priority, which the traceability chart keeps as a row, unlike
// context_available. The two percentages are passed as JSON values without a check, so callers can
// hand in 130 or -4 to test the clamps.
QJsonObject focus(const QString &name, const QJsonValue &traceability, const QJsonValue &coverage)
{
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("status"), QStringLiteral("discussion_priority")},
                       {QStringLiteral("explanation_confidence_percent"), traceability},
                       {QStringLiteral("intake_coverage_percent"), coverage},
                       {QStringLiteral("evidence_strength"), QStringLiteral("strong")}};
}

// The picture takes the widget's current size, so callers resize first. DrawChildren without
// DrawWindowBackground leaves the given background wherever the widget itself paints nothing, and
// a pixel of the image equals a widget coordinate. Callers pick black or white according to
// whether they look for light or dark marks.
QImage paint(QWidget &widget, const QColor &background = Qt::black)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Both events are delivered synchronously, so the widget need not be shown and the result can be
// checked on the next line.
void click(QWidget &widget, const QPoint &at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The buttons argument is the state after the event, hence NoButton on release while the press
    // still lists the left button.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

// Sending straight to the widget bypasses focus handling, so a hidden chart receives the key too.
// No release follows, so the charts have to act on the press.
void key(QWidget &widget, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

QJsonObject drivers(const QJsonArray &rows)
{
    return QJsonObject{{QStringLiteral("drivers"), rows}};
}

// The level is a JSON value so that tests can store numbers outside the drawn range of 0 to 4.
QJsonObject driver(const QString &label, const QJsonValue &level, const QString &value = QStringLiteral("Good"))
{
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("recorded_value"), value},
                       {QStringLiteral("attention_level"), level}};
}

} // namespace

// Qt Test runs the private slots and feeds each one from the slot of the same name ending in
// _data, if there is one. The widgets are locals of their test, so no selection, hover or
// animation state carries over to the next.
class TestResultCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Bands count from 0 at the left, with limits at 18.5, 25 and 30 that belong to the upper
    // band. A recognised classification wins over the value; an empty or unknown one leaves the
    // value to decide.
    void bmiMarkerSitsOnTheBandOfItsValueOrOfTheDocumentsClassification_data()
    {
        QTest::addColumn<double>("bmi");
        QTest::addColumn<QString>("classification");
        QTest::addColumn<int>("band");
        QTest::newRow("just under 18.5") << 18.49 << QString() << 0;
        QTest::newRow("18.5 is reference") << 18.5 << QString() << 1;
        QTest::newRow("24.9 is reference") << 24.9 << QString() << 1;
        QTest::newRow("25 is over") << 25.0 << QString() << 2;
        QTest::newRow("29.9 is over") << 29.9 << QString() << 2;
        QTest::newRow("30 is obesity") << 30.0 << QString() << 3;
        // The value is the same as in the row "25 is over"; only the caption differs, so band 1
        // instead of 2 can come from nothing but the caption.
        QTest::newRow("24.96 stored as 25.0 keeps its reference caption")
            << 25.0 << QStringLiteral("WHO reference range") << 1;
        QTest::newRow("18.46 stored as 18.5 keeps its underweight caption")
            << 18.5 << QStringLiteral("Underweight range") << 0;
        QTest::newRow("an unknown caption leaves the value to decide") << 25.0 << QStringLiteral("Not calculated") << 2;
        // NaN compares false with each limit, so a plain chain of less-than tests would fall
        // through to the last band. This row demands the first.
        QTest::newRow("NaN reads as 0") << std::numeric_limits<double>::quiet_NaN() << QString() << 0;
    }
    void bmiMarkerSitsOnTheBandOfItsValueOrOfTheDocumentsClassification()
    {
        QFETCH(double, bmi);
        QFETCH(QString, classification);
        QFETCH(int, band);
        BmiRangeWidget widget(true, bmi, classification);
        widget.resize(406, 80);
        QCOMPARE(widget.band(), band);
        // The white marker fills the centre of its band just above the bar.
        const QImage image = paint(widget);
        // The bar has a 3 px margin on both sides, which leaves 400 px and 100 px per band. The
        // sampled centres are therefore x = 53, 153, 253 and 353.
        const double quarter = (406 - 6) / 4.0;
        for (int i = 0; i < 4; ++i) {
            const QColor pixel = image.pixelColor(int(3 + (i + 0.5) * quarter), 11);
            // Comparing with i == band also proves that the other three bands carry no marker. On
            // the black background an unpainted pixel has lightness 0 and cannot pass for white.
            QCOMPARE(pixel.lightness() > 200, i == band);
        }
    }

    void bmiWithoutAValidatedValueShowsThePromptAndNoMarker()
    {
        BmiRangeWidget widget(false, 0.0);
        widget.resize(406, 80);
        QCOMPARE(widget.objectName(), QStringLiteral("vornBmiRange"));
        QCOMPARE(widget.accessibleDescription(),
                 QStringLiteral("BMI range chart unavailable because validated height and weight are required."));
        const QImage image = paint(widget);
        // Glyph shapes depend on the installed font, so the test counts light pixels along one
        // line instead of comparing exact positions.
        int promptPixels = 0;
        for (int x = 0; x < 406; ++x)
            promptPixels += image.pixelColor(x, 8).lightness() > 120 ? 1 : 0;
        QVERIFY2(promptPixels > 20, "the prompt is drawn across the top");
        // The description rounds to one decimal, so 22.46 must read as 22.5.
        BmiRangeWidget available(true, 22.46);
        QVERIFY(available.accessibleDescription().startsWith(QStringLiteral("BMI 22.5 shown across")));
    }

    void gaugeClampsItsCoverageAndEndsExactlyOnIt_data()
    {
        QTest::addColumn<int>("coverage");
        QTest::addColumn<int>("shown");
        QTest::newRow("150 shows 100") << 150 << 100;
        QTest::newRow("-5 shows 0") << -5 << 0;
        QTest::newRow("67 shows 67") << 67 << 67;
    }
    void gaugeClampsItsCoverageAndEndsExactlyOnIt()
    {
        QFETCH(int, coverage);
        QFETCH(int, shown);
        // The second argument leaves the range as well: it is -50 for a coverage of 150 and 105
        // for -5.
        WellnessOverviewGauge gauge(coverage, 100 - coverage, coverage, 0, 0);
        QCOMPARE(gauge.coverage(), shown);
        QVERIFY(gauge.accessibleDescription().contains(QStringLiteral("coverage %1 percent").arg(shown)));
        // Jumps to the last frame without waiting for the event loop. The easing has to end on 1.0
        // there, or the shown value could stop short of the coverage.
        gauge.finishAnimation();
        QCOMPARE(gauge.frame(), 38);
        QCOMPARE(gauge.eased(), 1.0);
        QCOMPARE(gauge.shownValue(), shown);
    }

    void gaugeWaitsThenEasesOutOverThirtyEightFrames()
    {
        // No event loop runs between construction and the timed wait below, so the frame stays at
        // 0 until the test advances it by hand.
        WellnessOverviewGauge gauge(80, 20, 80, 0, 0);
        QCOMPARE(gauge.frame(), 0);
        QCOMPARE(gauge.shownValue(), 0);
        // One frame gives 80 * (1 - (37/38)^3), about 6.15, so the gauge should show 6.
        gauge.advanceFrame();
        // Frame 1 of an ease-out cubic already covers about 7.7 % of the way.
        QCOMPARE(gauge.shownValue(), int(std::lround(80 * (1 - std::pow(1 - 1 / 38.0, 3)))));
        // The macro spins the event loop while it polls, which lets the gauge run the remaining
        // frames by itself although it is never shown.
        QTRY_COMPARE_WITH_TIMEOUT(gauge.frame(), 38, vornexa::test::waitBoundMs());
        QVERIFY(!gauge.isAnimating());
        QCOMPARE(gauge.shownValue(), 80);
        gauge.resize(225, 225);
        paint(gauge);
    }

    // A numeric stored level is clamped to 1 to 4. A missing or non-numeric one falls back to the
    // status: 4 for discussion_priority, 3 for wellness_support, 2 for context_available and 1 for
    // others such as baseline.
    void profileRowsTakeTheirLevelFromTheStoredValueOrTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("level");
        QTest::newRow("support without a level") << "wellness_support" << QJsonValue(QJsonValue::Undefined) << 3;
        QTest::newRow("priority without a level") << "discussion_priority" << QJsonValue(QJsonValue::Undefined) << 4;
        QTest::newRow("context without a level") << "context_available" << QJsonValue(QJsonValue::Undefined) << 2;
        QTest::newRow("unknown status") << "baseline" << QJsonValue(QJsonValue::Undefined) << 1;
        QTest::newRow("9 is drawn at 4") << "baseline" << QJsonValue(9) << 4;
        // The status default would be 4, so a result of 1 shows that a stored 0 counts as a level
        // and not as a missing one.
        QTest::newRow("0 is drawn at 1") << "discussion_priority" << QJsonValue(0) << 1;
        QTest::newRow("a text level takes the status default") << "wellness_support" << QJsonValue("high") << 3;
        QTest::newRow("NaN reads as 0, drawn at 1")
            << "discussion_priority" << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << 1;
    }
    void profileRowsTakeTheirLevelFromTheStoredValueOrTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QJsonValue, stored);
        QFETCH(int, level);
        // For the rows with an undefined value, system() leaves the key out, so the chart sees an
        // element without a level.
        BodySystemProfileChart chart(QJsonArray{system(QStringLiteral("Heart"), status, stored)});
        QCOMPARE(chart.rows().size(), 1);
        QCOMPARE(chart.rows().first().level, level);
    }

    // Rows fill the height between a top margin of 50 px and a bottom margin of 18 px. With three
    // rows they start at y = 50, 144 and 238, and the last one ends at 331, so 332 is already
    // outside.
    void profileRowAtKeepsItsTopAndBottomMargins()
    {
        BodySystemProfileChart chart(
            QJsonArray{system("A", "baseline"), system("B", "baseline"), system("C", "baseline")});
        QCOMPARE(chart.height(), 350);
        QCOMPARE(chart.rowAt(QPoint(20, 49)), -1);
        QCOMPARE(chart.rowAt(QPoint(20, 50)), 0);
        // (350 - 68) / 3 = 94 px per row.
        QCOMPARE(chart.rowAt(QPoint(20, 50 + 94)), 1);
        QCOMPARE(chart.rowAt(QPoint(20, 350 - 19)), 2);
        QCOMPARE(chart.rowAt(QPoint(20, 350 - 18)), -1);
        // With no rows there is no row height to divide by, and a point in the middle of the plot
        // must still give -1.
        BodySystemProfileChart empty(QJsonArray{});
        QCOMPARE(empty.rowAt(QPoint(20, 100)), -1);
    }

    // The first arrow key from no selection goes to row 0 in either direction. After that Down and
    // Right step forward, Up and Left step back, and the ends hold without wrapping.
    void profileKeyboardStartsFromTheFirstRowWhenNothingIsSelected_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selected");
        QTest::newRow("down from none") << QList<int>{Qt::Key_Down} << 0;
        QTest::newRow("up from none") << QList<int>{Qt::Key_Up} << 0;
        // The first press selects row 0 and only the second one moves on, hence 1 and not 2.
        QTest::newRow("right twice") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 1;
        QTest::newRow("end then down stays last") << QList<int>{Qt::Key_End, Qt::Key_Down} << 2;
        QTest::newRow("end then left") << QList<int>{Qt::Key_End, Qt::Key_Left} << 1;
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
        QTest::newRow("space from none selects the first") << QList<int>{Qt::Key_Space} << 0;
        QTest::newRow("another key changes nothing") << QList<int>{Qt::Key_A} << -1;
    }
    void profileKeyboardStartsFromTheFirstRowWhenNothingIsSelected()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, selected);
        BodySystemProfileChart chart(
            QJsonArray{system("A", "baseline"), system("B", "baseline"), system("C", "baseline")});
        for (int code : keys)
            key(chart, code);
        QCOMPARE(chart.selectedRow(), selected);
    }

    // The handler receives the position in the JSON array, not the row number. The blank name and
    // the number 42 make no row, so rows 0, 1 and 2 stand for elements 0, 2 and 4. Passing the row
    // number instead would open the wrong system as soon as an element is skipped.
    void profileOpensTheSystemAtItsArrayPositionAfterASkippedBlankName()
    {
        const QJsonArray systems{system("Heart", "baseline"), system("   ", "baseline"), system("Lungs", "baseline"),
                                 QJsonValue(42), system("Skin", "baseline")};
        BodySystemProfileChart chart(systems);
        QCOMPARE(chart.rows().size(), 3);
        QList<int> opened;
        chart.setRowActivatedHandler([&opened](int index) { opened << index; });
        chart.resize(800, chart.height());
        // Row 1 is "Lungs", element 2 of the array.
        const int rowHeight = (chart.height() - 68) / 3;
        // At a height of 350 a row is 94 px, so the click lands at y = 191, the middle of row 1.
        // It both selects the row and opens element 2.
        click(chart, QPoint(100, 50 + rowHeight + rowHeight / 2));
        QCOMPARE(chart.selectedRow(), 1);
        // End and Home only move the selection; Return and Enter open what is selected. That adds
        // 4 and then 0 to the list.
        key(chart, Qt::Key_End);
        key(chart, Qt::Key_Return);
        key(chart, Qt::Key_Home);
        key(chart, Qt::Key_Enter);
        QCOMPARE(opened, (QList<int>{2, 4, 0}));
        // A click below the last row, in the bottom margin, opens nothing.
        click(chart, QPoint(100, chart.height() - 10));
        QCOMPARE(opened.size(), 3);
    }

    void profileRevealStaggersRowsAndEndsComplete()
    {
        // A row takes 0.68 of the whole progress to appear, eased as a cubic. Row 0 starts at
        // once, so at 0.5 it has reached about 0.98.
        QCOMPARE(BodySystemProfileChart::rowReveal(0.5, 0, 1), 1 - std::pow(1 - 0.5 / 0.68, 3));
        // The last of eleven rows starts at 0.32 and so finishes exactly at 1.0. The comparison is
        // relative, so an expected 0.0 accepts nothing but zero.
        QCOMPARE(BodySystemProfileChart::rowReveal(0.32, 10, 11), 0.0);
        QVERIFY(BodySystemProfileChart::rowReveal(0.33, 10, 11) > 0.0);
        QCOMPARE(BodySystemProfileChart::rowReveal(1.0, 10, 11), 1.0);
        BodySystemProfileChart chart(QJsonArray{system("A", "baseline")});
        QCOMPARE(chart.revealProgress(), 0.0);
        // The reveal begins by itself and advances while the macro runs the event loop; the chart
        // does not have to be shown.
        QTRY_COMPARE_WITH_TIMEOUT(chart.revealProgress(), 1.0, vornexa::test::waitBoundMs());
        QVERIFY(!chart.isRevealing());
    }

    void profileOfManyLongNamesKeepsItsHeightFormulaAndElidesNames()
    {
        QJsonArray systems;
        const QString longName(10000, QLatin1Char('W'));
        for (int i = 0; i < 500; ++i)
            systems.append(system(longName, QStringLiteral("discussion_priority")));
        BodySystemProfileChart chart(systems);
        // The formula gives 13576 px here. For three rows it would give only 157, yet the margin
        // test expects 350, so short lists keep a minimum height.
        QCOMPARE(chart.height(), 27 * 500 + 76);
        chart.resize(1000, chart.height());
        // No event loop has run, so without this call the picture would show the reveal at its
        // very start.
        chart.finishReveal();
        // Paint only the top; the name must stop before the plot's columns.
        QImage image(1000, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        chart.render(&image, QPoint(), QRegion(0, 0, 1000, 300));
        const int labelWidth = 235;
        const int rowMiddle = 50 + 27 / 2;
        // The last 12 px of the name column have to stay light at the middle of the first row. An
        // unelided name of 10000 letters would run straight through them.
        for (int x = labelWidth - 12; x < labelWidth; ++x)
            QVERIFY2(image.pixelColor(x, rowMiddle).lightness() > 180, "the elided name stays in its column");
        // Counterpart of the loop above: a dark pixel near the left edge proves that the name was
        // drawn at all.
        QVERIFY(image.pixelColor(30, rowMiddle).lightness() < 180);
    }

    void traceabilityKeepsSevenFocusRowsWithClampedValues()
    {
        QJsonArray systems;
        systems.append(system("Context", "context_available"));
        // Element 0 is the context system, which makes no row, so the focus entries sit at
        // positions 1 to 12. Only the first carries values out of range.
        for (int i = 0; i < 12; ++i)
            systems.append(focus(QStringLiteral("Focus %1").arg(i), i == 0 ? 130 : 50, i == 0 ? -4 : 50));
        ResultTraceabilityChart chart(systems);
        QCOMPARE(chart.rows().size(), 7);
        QCOMPARE(chart.height(), 47 * 7 + 64);
        QCOMPARE(chart.rows().first().traceability, 100);
        QCOMPARE(chart.rows().first().coverage, 0);
        // Seven of the twelve focus entries are kept, in array order, so the source positions run
        // from 1 to 7.
        QCOMPARE(chart.rows().first().sourceIndex, 1);
        QCOMPARE(chart.rows().last().sourceIndex, 7);
        QVERIFY(chart.accessibleDescription().startsWith(QStringLiteral("Shows explanation traceability and intake "
                                                                        "coverage for 7 highlighted")));
        QList<int> opened;
        chart.setRowActivatedHandler([&opened](int index) { opened << index; });
        chart.resize(900, chart.height());
        // Rows start at y = 48 and are 47 px high, so y = 152 falls in row 2, which is element 3
        // of the array.
        click(chart, QPoint(300, 48 + 47 * 2 + 10));
        QCOMPARE(opened, QList<int>{3});
        QCOMPARE(chart.rowAt(QPoint(300, 47)), -1);
        // The seven rows end at 48 + 329 = 377 in a chart 393 px high, so y = 381 lies in the
        // bottom margin.
        QCOMPARE(chart.rowAt(QPoint(300, chart.height() - 12)), -1);
        // The first row's traceability track is filled to its end, coverage empty.
        const QImage image = paint(chart);
        const double labelWidth = 225;
        const double x0 = labelWidth + 18;
        // Two equal tracks share the width behind the labels, with 14 px between them and 16 px at
        // the right. Here x0 is 243 and a track is 313.5 px wide, so the samples fall at x = 548,
        // near the end of the first, and x = 578, near the start of the second.
        const double bar = (900 - x0 - 16 - 14) / 2;
        QCOMPARE(image.pixelColor(int(x0 + bar - 8), 48 + 17), QColor(0x3D, 0x8C, 0x55));
        QCOMPARE(image.pixelColor(int(x0 + bar + 14 + 8), 48 + 17), QColor(0xE4, 0xEC, 0xE6));
    }

    // A section that is absent, of the wrong type or filled with non-objects must behave like an
    // empty one in all five charts.
    void chartsTakeMalformedSectionsWithoutRows_data()
    {
        QTest::addColumn<QJsonValue>("section");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a string") << QJsonValue(QStringLiteral("body"));
        QTest::newRow("non-object elements") << QJsonValue(QJsonArray{1, QStringLiteral("x"), QJsonValue::Null});
    }
    void chartsTakeMalformedSectionsWithoutRows()
    {
        QFETCH(QJsonValue, section);
        BodySystemProfileChart profile(section.toArray());
        ResultTraceabilityChart trace(section.toArray());
        // Inserting an undefined value into a QJsonObject leaves the key out, so the "missing"
        // case really tests an object without drivers. The local name hides the helper function
        // drivers() for the rest of this test.
        WellnessDriverChart drivers(QJsonObject{{QStringLiteral("drivers"), section}});
        IntakeCoverageRadar radar(section.toArray());
        ConsultationDomainCompass compass(QJsonObject{{QStringLiteral("domains"), section}});
        QCOMPARE(profile.rows().size(), 0);
        QCOMPARE(profile.height(), 350);
        QCOMPARE(trace.height(), 270);
        QCOMPARE(drivers.height(), 330);
        QVERIFY(!compass.isDrawable() || compass.means().size() == 4);
        // Nothing is asserted about the pictures; the point is that painting without data
        // completes in all five charts.
        for (QWidget *widget : std::initializer_list<QWidget *>{&profile, &trace, &drivers, &radar, &compass}) {
            widget->resize(std::max(widget->minimumWidth(), 600), widget->height());
            paint(*widget);
        }
        // With no rows there is nothing to select, so Return must leave the selection at -1.
        key(profile, Qt::Key_Return);
        QCOMPARE(profile.selectedRow(), -1);
    }

    void compassNeedsExactlyFourDomains_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("drawable");
        QTest::newRow("three") << 3 << false;
        QTest::newRow("four") << 4 << true;
        QTest::newRow("five") << 5 << false;
    }
    void compassNeedsExactlyFourDomains()
    {
        QFETCH(int, count);
        QFETCH(bool, drawable);
        QJsonArray domains;
        // The first domain lies above the range and the others below it, which covers both clamps,
        // to 4.0 and to 0.0. The means are checked for three and five domains too, so they are
        // filled even when the shape is not drawn.
        for (int i = 0; i < count; ++i)
            domains.append(QJsonObject{{QStringLiteral("label"), QStringLiteral("D%1").arg(i)},
                                       {QStringLiteral("mean_attention_level"), i == 0 ? 6.2 : -1.0}});
        ConsultationDomainCompass compass(QJsonObject{{QStringLiteral("domains"), domains}});
        QCOMPARE(compass.isDrawable(), drawable);
        QCOMPARE(compass.means().first(), 4.0);
        QCOMPARE(compass.means().last(), 0.0);
        compass.resize(400, 330);
        const QImage image = paint(compass, Qt::white);
        // The shape's top vertex reaches the full radius only when it draws.
        const double radius = std::min(0.29 * 400, 0.31 * 330);
        // The smaller bound wins: 0.31 * 330 = 102.3 against 0.29 * 400 = 116. The centre is 8 px
        // below the middle, so the vertex is at y = 70. The first domain points straight up and
        // its mean is the maximum, which puts it at the full radius.
        const QColor vertex = image.pixelColor(200, int(330 / 2.0 + 8 - radius));
        QCOMPARE(vertex == QColor(0x37, 0x85, 0x4E), drawable);
    }

    // The hub rounds its average while the description cuts the fraction off, so the two may
    // differ by one.
    void radarNeedsMoreThanTwoGroupsAndKeepsItsTwoAverages()
    {
        const auto groups = [](const QList<QJsonValue> &percents) {
            QJsonArray array;
            for (const QJsonValue &p : percents)
                array.append(
                    QJsonObject{{QStringLiteral("label"), QStringLiteral("G")}, {QStringLiteral("percent"), p}});
            return array;
        };
        IntakeCoverageRadar two(groups({100, 50}));
        QVERIFY(!two.isDrawable());
        IntakeCoverageRadar three(groups({100, 50, 51}));
        QVERIFY(three.isDrawable());
        // 201 / 3 is exactly 67, so both averages agree.
        QCOMPARE(three.hubAverage(), 67);
        QCOMPARE(three.describedAverage(), 67);
        IntakeCoverageRadar fractional(groups({100, 100, 51}));
        // 251 / 3 is about 83.67: the hub shows 84 and the description says 83. Sharing one
        // calculation between them would break one of the two checks.
        QCOMPARE(fractional.hubAverage(), 84);
        QCOMPARE(fractional.describedAverage(), 83);
        QCOMPARE(fractional.accessibleDescription(),
                 QStringLiteral("Average recorded intake coverage is 83 percent across 3 consultation sections. This "
                                "describes available information, not health status."));
        // The text "50" is not converted; like other non-numeric values it would have to be, it
        // counts as 0. The group still keeps its place in the list.
        IntakeCoverageRadar clamped(groups({120, -3, QStringLiteral("50")}));
        QCOMPARE(clamped.percents(), (QVector<int>{100, 0, 0}));
        // An empty list has to give 0 without dividing by the number of groups.
        IntakeCoverageRadar none(QJsonArray{});
        QCOMPARE(none.describedAverage(), 0);
        for (IntakeCoverageRadar *radar : {&two, &three}) {
            radar->resize(400, 310);
            paint(*radar);
        }
    }

    // Of the six entries, the empty label, the label of spaces and the bare number make no row.
    // Levels are clamped to 0 to 4, and 0 marks a row as not recorded.
    void driverLevelsClampAndBlankLabelsAreNotCounted()
    {
        WellnessDriverChart chart(
            drivers({driver("Sleep quality", 7), driver("Stress balance", -2, "High"), driver("", 3), driver("   ", 2),
                     driver("Meals", 0, "Regular"), QJsonValue(5)}));
        QCOMPARE(chart.rows().size(), 3);
        QCOMPARE(chart.rows().at(0).level, 4);
        QCOMPARE(chart.rows().at(1).level, 0);
        QCOMPARE(chart.rows().at(2).level, 0);
        QCOMPARE(chart.height(), 330);
        QVERIFY(chart.accessibleDescription().startsWith(QStringLiteral("Shows 3 client-reported routine areas")));
        QJsonArray eight;
        for (int i = 0; i < 8; ++i)
            eight.append(driver(QStringLiteral("Driver %1").arg(i), i % 5));
        // Three rows fit the minimum height of 330, while eight make the chart grow to 360.
        QCOMPARE(WellnessDriverChart(drivers(eight)).height(), 360);

        // A not-recorded row draws a dashed line where a level would put its stem.
        chart.resize(540, chart.height());
        const QImage image = paint(chart, Qt::white);
        const double r = (330 - 56) / 3.0;
        // Row 1 is "Stress balance", whose level was clamped to 0. Its middle lies at 185, on the
        // border between two pixel lines, so the loop takes the darker of y - 1 and y.
        const int yc = int(48 + r + r / 2);
        const int span = 276 - 16;
        int dashed = 0;
        for (int x = 135 + 12 + 8; x < 135 + 12 + 276 - 8; ++x)
            dashed +=
                std::min(image.pixelColor(x, yc - 1).lightness(), image.pixelColor(x, yc).lightness()) < 225 ? 1 : 0;
        // Of the 260 sampled columns, more than 78 and fewer than 234 must be dark. A solid line
        // would exceed the upper bound and a missing one would fall below the lower.
        QVERIFY2(dashed > span * 3 / 10 && dashed < span * 9 / 10, qPrintable(QString::number(dashed)));
    }

    void aRepaintAfterHoverOrSelectionShowsTheNewState()
    {
        // Both charts keep a picture between repaints; a change of hover or
        // selection must still reach the screen.
        ResultTraceabilityChart trace(QJsonArray{focus("Heart", 50, 50), focus("Lungs", 50, 50)});
        trace.resize(800, trace.height());
        // This first paint fills the kept picture, so the later ones can show whether a state
        // change replaces it. The point lies in row 0, left of its content.
        QCOMPARE(paint(trace).pixelColor(4, 52), QColor(0xFB, 0xFD, 0xFB));
        // The event goes directly to the chart, so the test does not depend on mouse tracking or
        // on a pressed button.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 52), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&trace, &move);
        QCOMPARE(trace.hoveredRow(), 0);
        QCOMPARE(paint(trace).pixelColor(4, 52), QColor(0xE2, 0xF0, 0xE5));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&trace, &leave);
        QCOMPARE(paint(trace).pixelColor(4, 52), QColor(0xFB, 0xFD, 0xFB));

        BodySystemProfileChart profile(QJsonArray{system("Heart", "baseline"), system("Lungs", "baseline")});
        profile.resize(800, profile.height());
        // The reveal is completed first, so that the selection alone can explain a change of
        // colour between the two pictures.
        profile.finishReveal();
        const QColor before = paint(profile).pixelColor(4, 55);
        key(profile, Qt::Key_Down);
        const QColor selected = paint(profile).pixelColor(4, 55);
        QVERIFY(before != selected);
        QCOMPARE(selected, QColor(0xE7, 0xF2, 0xE9));
    }

    // Labels and colours are separate lists matched by index, so reordering one without the other
    // would give a category the wrong colour.
    void attentionCategoriesAreTheFourLabelsAndColoursByPosition()
    {
        using namespace vornexa::charts;
        QCOMPARE(attentionCategoryLabels(),
                 (QStringList{QStringLiteral("Discuss first"), QStringLiteral("Wellness support"),
                              QStringLiteral("Context available"), QStringLiteral("Clarify intake")}));
        QCOMPARE(attentionCategoryColors(), (QStringList{QStringLiteral("#AD6830"), QStringLiteral("#357959"),
                                                         QStringLiteral("#487B93"), QStringLiteral("#84928A")}));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included in this same
// file, after the class definition.
VORNEXA_TEST_MAIN_WIDGETS(TestResultCharts)
#include "tst_resultcharts.moc"
