// The reading rules of the result workspace as tables, without a display:
// text-scale clamp and start preset, the button text, stepping at both ends
// and the windowed size.

#include "TestSupport.h"

#include "results/ReportTextScale.h"

#include <limits>

// Qt Test runs each pair of slots here as a table: the _data slot fills the columns and rows, and
// the slot of the same name runs once per row. The functions from ReportTextScale.h are called
// directly and no widget is built. A saved scale passes through the clamp first and its preset is
// then chosen from the clamped value. The other tables cover rounding in the button text, the ends
// of the preset list and the window size with and without a screen.
class ReportTextScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void savedScalesAreClampedAndCheckTheirPreset_data();
    void savedScalesAreClampedAndCheckTheirPreset();
    void theButtonNamesTheScaleInWholePercent_data();
    void theButtonNamesTheScaleInWholePercent();
    void stepsStayWithinTheEnds_data();
    void stepsStayWithinTheEnds();
    void windowedSizeLeavesAMarginAndNeverExceeds1280By860_data();
    void windowedSizeLeavesAMarginAndNeverExceeds1280By860();
};

void ReportTextScaleTest::savedScalesAreClampedAndCheckTheirPreset_data()
{
    QTest::addColumn<double>("saved");
    QTest::addColumn<double>("applied");
    QTest::addColumn<double>("preset");
    QTest::newRow("3.0 is applied as 2.0") << 3.0 << 2.0 << 2.0;
    QTest::newRow("0.5 is applied as 1.0") << 0.5 << 1.0 << 1.0;
    // The midpoint of 1.5 and 2.0 is 1.75. 1.749 is 0.249 from 1.5 and 0.251 from 2.0, so it falls
    // down, while the exact tie at 1.75 goes up.
    QTest::newRow("1.749 checks 150%") << 1.749 << 1.749 << 1.5;
    QTest::newRow("1.75 checks 200%") << 1.75 << 1.75 << 2.0;
    QTest::newRow("1.059 checks 100%") << 1.059 << 1.059 << 1.0;
    QTest::newRow("1.06 checks 112%") << 1.06 << 1.06 << 1.12;
    QTest::newRow("1.3 checks 124% but applies 1.3") << 1.3 << 1.3 << 1.24;
    QTest::newRow("1.37 checks 150%") << 1.37 << 1.37 << 1.5;
    // A plain upper bound would turn infinity into 2.0, and NaN fails each ordered comparison, so
    // non-finite values have to be caught before the limits apply.
    QTest::newRow("NaN reads as the default") << std::numeric_limits<double>::quiet_NaN() << 1.12 << 1.12;
    QTest::newRow("infinity reads as the default") << std::numeric_limits<double>::infinity() << 1.12 << 1.12;
}

void ReportTextScaleTest::savedScalesAreClampedAndCheckTheirPreset()
{
    QFETCH(double, saved);
    QFETCH(double, applied);
    QFETCH(double, preset);
    const double clamped = clampReportTextScale(saved);
    QCOMPARE(clamped, applied);
    QCOMPARE(textScalePreset(clamped), preset);
}

void ReportTextScaleTest::theButtonNamesTheScaleInWholePercent_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.24") << 1.24 << QStringLiteral("Text \u00b7 124%");
    QTest::newRow("1.12") << 1.12 << QStringLiteral("Text \u00b7 112%");
    QTest::newRow("1.006 rounds up") << 1.006 << QStringLiteral("Text \u00b7 101%");
    QTest::newRow("NaN is never shown") << std::numeric_limits<double>::quiet_NaN()
                                        << QStringLiteral("Text \u00b7 112%");
    // The raw 9.0 goes straight in, so the text function has to limit it itself or the button
    // would read 900%.
    QTest::newRow("above the top") << 9.0 << QStringLiteral("Text \u00b7 200%");
}

void ReportTextScaleTest::theButtonNamesTheScaleInWholePercent()
{
    QFETCH(double, scale);
    QFETCH(QString, text);
    QCOMPARE(textSizeButtonText(scale), text);
}

void ReportTextScaleTest::stepsStayWithinTheEnds_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("target");
    QTest::newRow("up in the middle") << 1 << 1 << 2;
    QTest::newRow("up at the top stays on the top") << 4 << 1 << 4;
    QTest::newRow("down at the bottom stays on the bottom") << 0 << -1 << 0;
    // An index of -1 counts as 0 before the step: up gives 0 + 1 = 1, down gives -1 and is held at
    // 0.
    QTest::newRow("none checked counts as the first") << -1 << 1 << 1;
    QTest::newRow("none checked, down") << -1 << -1 << 0;
}

void ReportTextScaleTest::stepsStayWithinTheEnds()
{
    QFETCH(int, current);
    QFETCH(int, step);
    QFETCH(int, target);
    QCOMPARE(steppedIndex(current, step, 5), target);
    // With an empty list no index is valid, so the answer is -1 whatever the row holds.
    QCOMPARE(steppedIndex(current, step, 0), -1);
}

void ReportTextScaleTest::windowedSizeLeavesAMarginAndNeverExceeds1280By860_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920 x 1040") << QRect(0, 0, 1920, 1040) << true << QSize(1280, 860);
    // The margin is 60 in both directions: 1200 - 60 = 1140 and 800 - 60 = 740. In the row above,
    // 1860 and 980 are cut to 1280 and 860.
    QTest::newRow("1200 x 800") << QRect(0, 0, 1200, 800) << true << QSize(1140, 740);
    QTest::newRow("no screen") << QRect() << false << QSize(1280, 860);
}

void ReportTextScaleTest::windowedSizeLeavesAMarginAndNeverExceeds1280By860()
{
    QFETCH(QRect, area);
    QFETCH(bool, screen);
    QFETCH(QSize, size);
    QCOMPARE(windowedWorkspaceSize(screen ? &area : nullptr), size);
}

VORNEXA_TEST_MAIN_CORE(ReportTextScaleTest)
#include "tst_reporttextscale.moc"
