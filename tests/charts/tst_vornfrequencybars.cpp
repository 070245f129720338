/*
 * Drives the scanner panel through its public methods and checks its state, its painted pixels and
 * the regions it repaints. The picture folders written once in initTestCase are shared by the
 * tests, while the panel under test is a fresh local object. Most tests step the animation by
 * calling tickFrequencyBars themselves and run no event loop meanwhile, so the panel's own timer
 * adds no ticks and counts are exact. Where the result depends on time, the panel reads m_now,
 * which moves only when a test adds to it. Pixel tests grab or render the panel unshown; the two
 * tests that need real paint events show it and process events.
 */
#include "ChartTestSupport.h"
#include "TestSupport.h"

#include "charts/ChartColors.h"
#include "charts/VornFrequencyBars.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

using chartstest::PaintCounter;
namespace scanner = vornexa::charts::colors::scanner;

namespace {

// Where the live scene's progress ring lies in a panel of the given size.
struct RingGeometry
{
    // Panel coordinates in pixels, kept as fractions because the centre seldom falls on a whole
    // pixel.
    QPointF centre;
    double radius = 0;
};

// Repeats the panel's layout arithmetic, so a change of margins or factors there must be made here
// too, or the ring tests sample the wrong pixels. For 800 x 800 the stage is 750 x 707, the centre
// (400, 365.22), unit 141.4 and figure 480, which gives a radius of max(259.2, 138.5) = 259.2.
RingGeometry ringFor(const QSize &size)
{
    // The margins are 25 px left and right, 40 above and 53 below; the centre is then placed at
    // 46% of the stage height, a little above the middle.
    const QRectF stage = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(25, 40, -25, -53);
    RingGeometry ring;
    ring.centre = QPointF(stage.center().x(), stage.top() + 0.46 * stage.height());
    // The lower bounds of 28 and 90 take over on small panels, so the ring keeps a usable size
    // instead of shrinking with the stage.
    const double unit = std::max(0.2 * std::min(stage.width(), stage.height()), 28.0);
    const double figure = std::max(std::min(0.64 * stage.width(), 0.9 * stage.height()), 90.0);
    ring.radius = std::max(0.54 * figure, 1.18 * 0.83 * unit);
    return ring;
}

// Answers whether light text was drawn in the area: one pixel with all three channels above 150 is
// enough. Dark backgrounds and strongly coloured pixels do not count, as at least one of their
// channels stays low.
bool brightPixelIn(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops. The area must lie inside the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() > 150 && c.blue() > 150)
                return true;
        }
    return false;
}

// Compares raw pixel values in the 3 x 3 block around the point, so a single differing pixel makes
// the answer false. Both images need the same size, and the point must be at least one pixel away
// from their edges.
bool samePixel(const QImage &a, const QImage &b, const QPointF &at)
{
    // The ring is 3 px wide; compare a small cross around the point.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            // toPoint() rounds to the nearest whole pixel, so 140.8 becomes 141; the one pixel of
            // margin on each side absorbs that rounding.
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (a.pixel(p) != b.pixel(p))
                return false;
        }
    return true;
}

} // namespace

// Slots whose names end in _data fill the rows for the slot of the same name without the suffix,
// which then runs once for each row.
class TestVornFrequencyBars : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed, so the three folders below it
    // last for the whole run.
    QTemporaryDir m_root;
    QString m_allPictures;
    QString m_onePicture;
    QString m_noPictures;
    // Milliseconds. Tests add to it and never set it back, so a test may rely on differences only,
    // not on the value it finds here.
    qint64 m_now = 1000;

    // The panel calls the function whenever it needs the time, so a later change of m_now is seen
    // at once. The function captures this test object, which outlives the panels because they are
    // locals of its slots.
    void freezeClock(VornFrequencyBars &panel)
    {
        panel.setTimeSource([this] { return m_now; });
    }

private Q_SLOTS:
    // Qt Test runs this slot once before the others. If a check fails here the remaining tests are
    // not run, so they can take the folders for granted.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_allPictures = m_root.filePath(QStringLiteral("all"));
        m_onePicture = m_root.filePath(QStringLiteral("one"));
        m_noPictures = m_root.filePath(QStringLiteral("none"));
        QVERIFY(chartstest::writePictures(m_allPictures, chartstest::allPanelPictures()
                                                             << QStringLiteral("wellness-welcome-v1.png")));
        // This folder has one body-system picture and no welcome picture; the rotation test with
        // one or no picture relies on both facts.
        QVERIFY(chartstest::writePictures(m_onePicture, {QStringLiteral("thyroid.png")}));
        // The empty folder is created on purpose: tests that use it cover a folder that exists but
        // holds no picture.
        QVERIFY(QDir().mkpath(m_noPictures));
    }

    // Pins the state of a panel that was never scanned, including the names and size limits that
    // code around the panel can rely on.
    void constructsAsTheWorkspaceExpects()
    {
        VornFrequencyBars panel;
        QCOMPARE(panel.imageFolder(), QCoreApplication::applicationDirPath() + "/assets/images/scan-anatomy/");
        QCOMPARE(panel.objectName(), QStringLiteral("vornFrequencyBars"));
        QVERIFY(!panel.accessibleName().isEmpty());
        QVERIFY(panel.accessibleDescription().contains(QStringLiteral("not a health measurement")));
        QCOMPARE(panel.minimumHeight(), 170);
        QCOMPARE(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panel.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panel.anatomyProfile(), QStringLiteral("neutral"));
        QVERIFY(!panel.isScanning());
        QVERIFY(!panel.isAnimating());
        // 0.05 is the resting height of all 72 bars. Levels and targets both start there, and both
        // return to it when a scan stops.
        QCOMPARE(panel.levels(), QVector<double>(72, 0.05));
        QCOMPARE(panel.targets(), QVector<double>(72, 0.05));
        // The length before the first scan; the rotation test accepts 66 to 90 ticks once a scan
        // runs.
        QCOMPARE(panel.dwellLength(), 75);
    }

    // Reading a dozen pictures was a fifth of the window's start-up: the
    // panel reads none while it is built, and loads them for the profile it
    // holds by then, at the latest right after its first paint.
    void constructionReadsNoBodySystemPicture()
    {
        QTemporaryDir folder;
        QVERIFY(chartstest::writePictures(folder.path(), chartstest::allPanelPictures()
                                                             << QStringLiteral("wellness-welcome-v1.png")));
        VornFrequencyBars panel(folder.path());
        QVERIFY(panel.hasWelcomeImage());
        // This has to be asked before catalogueSize() or systemName(): other tests here get a full
        // catalogue from those calls on a panel that was neither shown nor scanned, so asking them
        // would load the pictures.
        QVERIFY(!panel.catalogueLoaded());
        panel.setAnatomyProfile(QStringLiteral("Female"));
        QVERIFY(!panel.catalogueLoaded());
        QCOMPARE(panel.anatomyProfile(), QStringLiteral("female"));

        panel.resize(640, 420);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, vornexa::test::waitBoundMs()));
        // The load may come just after the first paint, so the check is repeated while events are
        // processed instead of being made once.
        QTRY_VERIFY(panel.catalogueLoaded());
        QCOMPARE(panel.isScanning(), false);

        // Loaded from the folder as it was then, for the profile set before.
        QVERIFY(QDir(folder.path()).removeRecursively());
        // With the folder deleted, a load at this point could find nothing, so 13 entries prove
        // that the pictures were read earlier. Index 12, the last one, exists only because the
        // female profile was set before that load.
        QCOMPARE(panel.catalogueSize(), 13);
        QCOMPARE(panel.systemName(12), QStringLiteral("Female nervous system"));
        QCOMPARE(panel.currentSystem(), 0);
    }

    // Covers the other way to the first load: a scan started on a panel that was never painted
    // must have its catalogue ready when setScanning returns.
    void firstScanStartLoadsThePictures()
    {
        VornFrequencyBars panel(m_allPictures);
        QVERIFY(!panel.catalogueLoaded());
        panel.setAnatomyProfile(QStringLiteral("male"));
        panel.setScanning(true);
        QVERIFY(panel.catalogueLoaded());
        QCOMPARE(panel.catalogueSize(), 15);
        // A scan may begin at any entry, so only the range is checked. The next system equals the
        // current one as long as no cross-fade is under way.
        QVERIFY(panel.currentSystem() >= 0 && panel.currentSystem() < 15);
        QCOMPARE(panel.nextSystem(), panel.currentSystem());
        QVERIFY(!panel.headerSystemText().isEmpty());
    }

    // The rows show that blanks around the text and letter case are ignored, that \"f\" and
    // \"man\" count as well as the full words, and that everything else tried here falls back to
    // neutral.
    void profileFromGenderText_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("profile");
        QTest::newRow("Female") << "Female"
                                << "female";
        QTest::newRow("FEMALE") << "FEMALE"
                                << "female";
        QTest::newRow("f with a leading blank") << " f"
                                                << "female";
        QTest::newRow("Man") << "Man"
                             << "male";
        QTest::newRow("male with blanks") << "  male \n"
                                          << "male";
        QTest::newRow("empty") << ""
                               << "neutral";
        QTest::newRow("blank") << "   "
                               << "neutral";
        QTest::newRow("other text") << "Prefer not to say"
                                    << "neutral";
        QTest::newRow("Filipino babae is not guessed") << "babae"
                                                       << "neutral";
    }

    void profileFromGenderText()
    {
        QFETCH(QString, gender);
        QFETCH(QString, profile);
        VornFrequencyBars panel(m_allPictures);
        panel.setAnatomyProfile(gender);
        QCOMPARE(panel.anatomyProfile(), profile);
        // The static function must agree with the stored profile, since callers can use either
        // one.
        QCOMPARE(VornFrequencyBars::profileForGender(gender), profile);
    }

    // Runs each profile on the generated pictures and on the installed ones, so a picture that is
    // absent from the installed folder shows up as a wrong count.
    void catalogueForEachProfile_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("lastName");
        for (const bool installed : {false, true}) {
            const char *where = installed ? "installed pictures" : "test pictures";
            // All profiles share the first 11 entries, indices 0 to 10. Male adds four for 15 and
            // female adds two for 13, so the last name tells whether the right extra entries were
            // appended.
            QTest::addRow("%s, neutral", where) << installed << "" << 11 << "Cellular energy";
            QTest::addRow("%s, male", where) << installed << "male" << 15 << "Nervous system";
            QTest::addRow("%s, female", where) << installed << "female" << 13 << "Female nervous system";
        }
    }

    void catalogueForEachProfile()
    {
        QFETCH(bool, installed);
        QFETCH(QString, gender);
        QFETCH(int, entries);
        QFETCH(QString, lastName);
        VornFrequencyBars panel(installed ? chartstest::installedPictureFolder() : m_allPictures);
        QVERIFY(panel.hasWelcomeImage());
        panel.setAnatomyProfile(gender);
        // Neither a paint nor a scan has happened yet, so this call itself makes the panel load
        // its catalogue for the profile just set.
        QCOMPARE(panel.catalogueSize(), entries);
        QCOMPARE(panel.systemName(0), QStringLiteral("Cardiovascular system"));
        QCOMPARE(panel.systemName(10), QStringLiteral("Cellular energy"));
        QCOMPARE(panel.systemName(entries - 1), lastName);
        QCOMPARE(panel.currentSystem(), 0);
        QCOMPARE(panel.nextSystem(), 0);
    }

    // Uses a folder of its own, because the test deletes the pictures and the shared folders must
    // stay intact for the others.
    void sameProfileReloadsNothing()
    {
        QTemporaryDir folder;
        QVERIFY(chartstest::writePictures(folder.path(), chartstest::allPanelPictures()));
        VornFrequencyBars panel(folder.path());
        panel.setAnatomyProfile(QStringLiteral("Female"));
        // Besides checking the count, this makes the panel load while the pictures still exist;
        // without it the later checks would start from an empty catalogue.
        QCOMPARE(panel.catalogueSize(), 13);

        // With the pictures gone, a reload would empty the catalogue.
        QVERIFY(QDir(folder.path()).removeRecursively());
        // \" f\" gives the same profile as \"Female\", so the 13 entries must survive although
        // their files are gone.
        panel.setAnatomyProfile(QStringLiteral(" f"));
        QCOMPARE(panel.catalogueSize(), 13);
        // A real change of profile does reload. It finds no file, which leaves no entries and a
        // current index of -1, the value for an empty catalogue.
        panel.setAnatomyProfile(QStringLiteral("Man"));
        QCOMPARE(panel.anatomyProfile(), QStringLiteral("male"));
        QCOMPARE(panel.catalogueSize(), 0);
        QCOMPARE(panel.currentSystem(), -1);
    }

    void profileChangeDuringScanRestartsRotation()
    {
        VornFrequencyBars panel(m_allPictures);
        panel.setScanning(true);
        // 120 ticks outlast the longest dwell and its cross-fade, 90 + 19 = 109, so the rotation
        // has moved on and its dwell count is under way. The zeros checked below therefore come
        // from the restart.
        for (int i = 0; i < 120; ++i)
            panel.tickFrequencyBars();
        panel.setAnatomyProfile(QStringLiteral("male"));
        QVERIFY(panel.isAnimating());
        QCOMPARE(panel.catalogueSize(), 15);
        // A restart caused by the profile goes to entry 0, unlike a scan start, which may pick any
        // entry.
        QCOMPARE(panel.currentSystem(), 0);
        QCOMPARE(panel.nextSystem(), 0);
        QVERIFY(!panel.isTransitioning());
        QCOMPARE(panel.dwellTicks(), 0);
        QCOMPARE(panel.headerProfileText(), QStringLiteral("ACTIVE SCAN \u00B7 MALE PROFILE"));
        QCOMPARE(panel.headerSystemText(), QStringLiteral("CARDIOVASCULAR SYSTEM"));
    }

    // Follows eight complete changes: a full dwell on one system, then a cross-fade to a different
    // one. The dwell is read again each time because its length can differ from one change to the
    // next.
    void rotationChangesSystemAfterItsDwell()
    {
        VornFrequencyBars panel(m_allPictures);
        panel.setScanning(true);
        QVERIFY(panel.currentSystem() >= 0 && panel.currentSystem() < 11);
        QCOMPARE(panel.nextSystem(), panel.currentSystem());

        for (int change = 0; change < 8; ++change) {
            const int dwell = panel.dwellLength();
            QVERIFY2(dwell >= 66 && dwell <= 90, qPrintable(QString::number(dwell)));
            const int before = panel.currentSystem();
            // Runs dwell - 1 ticks. Nothing may have begun by then; the single tick after the loop
            // must start the cross-fade, which pins the length to the exact tick.
            for (int i = 1; i < dwell; ++i)
                panel.tickFrequencyBars();
            QVERIFY(!panel.isTransitioning());
            panel.tickFrequencyBars();
            QVERIFY(panel.isTransitioning());
            const int next = panel.nextSystem();
            QVERIFY(next != before && next >= 0 && next < 11);

            // The header names the old system until the cross-fade is half way.
            int ticks = 0;
            // The shown system is checked before each tick, so both halves of the fade are
            // covered. The limit inside the loop ends the test if a fade never finishes, and the
            // count after it demands exactly 19 ticks.
            while (panel.isTransitioning()) {
                QCOMPARE(panel.shownSystem(), panel.transition() >= 0.5 ? next : before);
                panel.tickFrequencyBars();
                QVERIFY(++ticks <= 19);
            }
            QCOMPARE(ticks, 19);
            QCOMPARE(panel.currentSystem(), next);
            QCOMPARE(panel.dwellTicks(), 0);
        }
    }

    void rotationWithOneOrNoPicture_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("systemText");
        QTest::newRow("one picture") << m_onePicture << 1 << "THYROID SYSTEM";
        QTest::newRow("no picture") << m_noPictures << 0 << "";
    }

    // With fewer than two entries there is nothing to change to, so the rotation must stay where
    // it is without starting a cross-fade, and an empty catalogue must not stop the rest from
    // being drawn.
    void rotationWithOneOrNoPicture()
    {
        QFETCH(QString, folder);
        QFETCH(int, entries);
        QFETCH(QString, systemText);
        VornFrequencyBars panel(folder);
        freezeClock(panel);
        panel.resize(640, 480);
        QCOMPARE(panel.catalogueSize(), entries);
        QVERIFY(!panel.hasWelcomeImage());
        panel.setScanning(true);
        const int expected = entries > 0 ? 0 : -1;
        // 600 ticks cover more than six dwells of the longest length, 90, so a change that was
        // merely late would still be caught.
        for (int i = 0; i < 600; ++i) {
            panel.tickFrequencyBars();
            QCOMPARE(panel.currentSystem(), expected);
            QVERIFY(!panel.isTransitioning());
        }
        QCOMPARE(panel.shownSystem(), expected);
        QCOMPARE(panel.headerSystemText(), systemText);
        // Everything else is still drawn.
        const QImage frame = panel.grab().toImage();
        QVERIFY(!frame.isNull());
        // Scaled icons are counted after the grab because drawing is what uses them: one for the
        // single picture, none for the empty folder.
        QCOMPARE(panel.scaledIconCount(), entries);
    }

    // Takes one panel through start, repeated start, stop and second start. The order matters,
    // since each step checks what the one before it left behind.
    void scanningStateChanges()
    {
        VornFrequencyBars panel(m_allPictures);
        freezeClock(panel);
        QCOMPARE(panel.scanSeconds(), 0.0);

        panel.setScanning(true);
        QVERIFY(panel.isScanning());
        QVERIFY(panel.isAnimating());
        for (int i = 0; i < 30; ++i)
            panel.tickFrequencyBars();
        // 30 ticks include several redraws of the targets, the first at the fourth tick, so the
        // bars must have left their resting height.
        QVERIFY(panel.levels() != QVector<double>(72, 0.05));
        m_now += 2500;
        // 2500 ms on the frozen clock read as 2.5 s. The 30 ticks before it add nothing, so scan
        // time comes from the clock and not from counting ticks.
        QCOMPARE(panel.scanSeconds(), 2.5);

        // Turning on again changes nothing: same clock, same rotation.
        const int current = panel.currentSystem();
        const int dwell = panel.dwellTicks();
        panel.setScanning(true);
        QCOMPARE(panel.scanSeconds(), 2.5);
        QCOMPARE(panel.currentSystem(), current);
        QCOMPARE(panel.dwellTicks(), dwell);

        // Saved before the stop, because phase and tick count have to survive both the stop and
        // the next start.
        const double phase = panel.phase();
        const int ticks = panel.tickCount();
        panel.setScanning(false);
        QVERIFY(!panel.isAnimating());
        QCOMPARE(panel.levels(), QVector<double>(72, 0.05));
        QCOMPARE(panel.targets(), QVector<double>(72, 0.05));
        QCOMPARE(panel.phase(), phase);
        QCOMPARE(panel.tickCount(), ticks);

        // A new scan restarts the clock but keeps phase and tick count.
        m_now += 10000;
        panel.setScanning(true);
        // The clock stands 12.5 s after the first start, yet the new scan reads zero: its start
        // time is taken afresh.
        QCOMPARE(panel.scanSeconds(), 0.0);
        QCOMPARE(panel.phase(), phase);
        QCOMPARE(panel.tickCount(), ticks);
        QCOMPARE(panel.dwellTicks(), 0);
    }

    // Checks all 72 bars after each of 400 ticks while pulses keep arriving, which is when a level
    // is most likely to be pushed past its limits.
    void levelsFollowTargetsWithinRange()
    {
        VornFrequencyBars panel(m_allPictures);
        panel.setScanning(true);
        for (int i = 0; i < 400; ++i) {
            // A pulse on every second tick lifts the pulse back to 1 before it can fade far, so
            // the upper limit of 1.0 is tested under steady load.
            if (i % 2 == 0)
                panel.triggerPulse();
            panel.tickFrequencyBars();
            QCOMPARE(panel.levels().size(), 72);
            // Targets rest at 0.05 until the fourth tick draws them.
            const double lowest = panel.tickCount() >= 4 ? 0.08 : 0.05;
            for (int k = 0; k < 72; ++k) {
                QVERIFY(panel.targets().at(k) >= lowest && panel.targets().at(k) <= 1.0);
                QVERIFY(panel.levels().at(k) >= 0.05 && panel.levels().at(k) <= 1.0);
            }
        }
        // Targets are redrawn on every fourth tick only.
        const QVector<double> targets = panel.targets();
        // Brings the count to a multiple of four, the tick on which targets are drawn. Counted
        // from zero, the 400 ticks above already end on one, so no tick runs here and the next
        // tick, the first after a redraw, must leave the targets alone.
        while (panel.tickCount() % 4 != 0)
            panel.tickFrequencyBars();
        QCOMPARE(panel.targets(), targets);
        panel.tickFrequencyBars();
        QCOMPARE(panel.targets(), targets);
    }

    void pulseOnlyWhileScanning()
    {
        VornFrequencyBars panel(m_allPictures);
        // A pulse sent before the scan must be dropped, not kept for later, so the value is still
        // 0.
        panel.triggerPulse();
        QCOMPARE(panel.pulse(), 0.0);
        panel.setScanning(true);
        panel.triggerPulse();
        QCOMPARE(panel.pulse(), 1.0);
        for (int i = 1; i <= 5; ++i) {
            panel.tickFrequencyBars();
            // Each tick multiplies the pulse by 0.9, which gives 0.59049 after five. The tolerance
            // only covers the rounding of repeated multiplication against pow().
            QVERIFY(std::abs(panel.pulse() - std::pow(0.9, i)) < 1e-12);
        }
        // A second pulse sets the value back to 1 and does not add to what is left of the first.
        panel.triggerPulse();
        QCOMPARE(panel.pulse(), 1.0);
    }

    // The three flags say whether the arc, which starts at twelve o'clock, has passed each point:
    // 90, 180 and 270 degrees. A third reaches 120 degrees and so covers three o'clock only; 31/60
    // reaches 186 and also covers six.
    void progressClampsAndFillsTheRingClockwise_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("threeOClock");
        QTest::addColumn<bool>("sixOClock");
        QTest::addColumn<bool>("nineOClock");
        QTest::newRow("none") << 0.0 << 0.0 << "SESSION 0%" << false << false << false;
        QTest::newRow("below zero") << -1.0 << 0.0 << "SESSION 0%" << false << false << false;
        QTest::newRow("not a number") << std::nan("") << 0.0 << "SESSION 0%" << false << false << false;
        QTest::newRow("under half a percent") << 0.004 << 0.004 << "SESSION 0%" << false << false << false;
        // 0.005 is 0.5%, shown as 1%, but its arc is just 1.8 degrees long and stays far from the
        // first point.
        QTest::newRow("half a percent rounds up") << 0.005 << 0.005 << "SESSION 1%" << false << false << false;
        QTest::newRow("a third") << 1.0 / 3.0 << 1.0 / 3.0 << "SESSION 33%" << true << false << false;
        // Exactly one half would end the arc on the six o'clock point itself, where the outcome
        // depends on the end of the line; one sixtieth more passes it clearly.
        QTest::newRow("half way plus a tick") << 31.0 / 60.0 << 31.0 / 60.0 << "SESSION 52%" << true << true << false;
        QTest::newRow("above one") << 1.7 << 1.0 << "SESSION 100%" << true << true << true;
    }

    void progressClampsAndFillsTheRingClockwise()
    {
        QFETCH(double, progress);
        QFETCH(double, stored);
        QFETCH(QString, session);
        QFETCH(bool, threeOClock);
        QFETCH(bool, sixOClock);
        QFETCH(bool, nineOClock);

        VornFrequencyBars panel(m_noPictures);
        freezeClock(panel);
        panel.resize(800, 800);
        panel.setScanning(true);
        // Both pictures are taken with the same clock and no tick between them, and the folder has
        // no pictures, so the progress is the only thing that can change a pixel.
        const QImage empty = panel.grab().toImage();
        panel.setProgress(progress);
        QCOMPARE(panel.progress(), stored);
        QCOMPARE(panel.sessionText(), session);
        const QImage filled = panel.grab().toImage();

        const RingGeometry ring = ringFor(panel.size());
        const QPointF c = ring.centre;
        const double r = ring.radius;
        // The points are found by the arithmetic in ringFor, for 800 x 800 near (659, 365), (400,
        // 624) and (141, 365). A changed pixel there means that the arc has covered the point.
        QCOMPARE(!samePixel(empty, filled, c + QPointF(r, 0)), threeOClock);
        QCOMPARE(!samePixel(empty, filled, c + QPointF(0, r)), sixOClock);
        QCOMPARE(!samePixel(empty, filled, c - QPointF(r, 0)), nineOClock);
    }

    void welcomeDescriptionNeedsTallCard_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("description");
        // The card is 22 px lower than the panel, so heights 246 and 247 give cards of 224 and 225
        // px, the last one without the description and the first one with it.
        QTest::newRow("card 224 px") << 246 << false;
        QTest::newRow("card 225 px") << 247 << true;
        QTest::newRow("card 400 px") << 422 << true;
    }

    void welcomeDescriptionNeedsTallCard()
    {
        QFETCH(int, height);
        QFETCH(bool, description);
        VornFrequencyBars panel(m_noPictures);
        panel.resize(700, height);
        const QImage image = panel.grab().toImage();
        // The card runs from 11 to height - 11; the description starts 7 px
        // below the 34 px title box.
        const double cardBottom = height - 11;
        const double cardHeight = height - 22;
        // The text block takes 30% of the card height, held between 108 and 136 px. For height 247
        // the card bottom is 236 and 0.3 * 225 = 67.5 is raised to 108, so the title starts at
        // 128; for 422 it is 411 - 120 = 291.
        const double titleTop = cardBottom - std::max(std::min(0.3 * cardHeight, 136.0), 108.0);
        // Starts one pixel inside the description's first line. With the title at 128 this looks
        // at rows 170 to 183.
        const QRect area(45, int(titleTop + 34 + 8), 260, 14);
        QCOMPARE(brightPixelIn(image, area), description);
        // The title is drawn in every case.
        QVERIFY(brightPixelIn(image, QRect(35, int(titleTop) + 4, 260, 24)));
    }

    // The two top captions over the brightest photograph there can be (all
    // white) keep 4.5:1, measured by the WCAG formula on the background
    // beside them.
    void welcomeCaptionsReadableOverABrightPhotograph()
    {
        QTemporaryDir folder;
        // The plain white picture is the worst case for light captions: whatever darkening the
        // panel lays over the photograph has to be enough by itself.
        QImage white(640, 480, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(folder.filePath(QStringLiteral("wellness-welcome-v1.png"))));
        VornFrequencyBars panel(folder.path() + QLatin1Char('/'));
        QVERIFY(panel.hasWelcomeImage());
        panel.resize(900, 620);
        const QImage image = panel.grab().toImage();
        // Turns an sRGB channel from 0 to 1 into linear light, which luminance then weights by the
        // eye's response to red, green and blue.
        const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        const auto luminance = [&](const QColor &c) {
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        // Between the two captions (card top 11, captions 16 px below it),
        // where no text is drawn: the brightest background pixel.
        double brightest = 0.0;
        // Rows 27 to 41 are the captions' height and columns 420 to 480 surround the middle of the
        // 900 px panel. The brightest pixel is kept because it gives the lowest contrast.
        for (int y = 27; y <= 41; ++y) {
            for (int x = 420; x <= 480; ++x)
                brightest = std::max(brightest, luminance(image.pixelColor(x, y)));
        }
        // The two captions' colours.
        for (const QRgb caption : {scanner::welcome::kCaption, scanner::welcome::kAccentCaption}) {
            const QColor colour = QColor::fromRgba(caption);
            // The caption is the lighter side, so it goes on top; a background brighter than the
            // text would give less than 1 and fail. With a background of 0.1, for example, the
            // caption needs a luminance of at least 0.625.
            const double ratio = (luminance(colour) + 0.05) / (brightest + 0.05);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(colour.name()).arg(ratio)));
        }
    }

    // The cached layers must not change the picture. This compares them at
    // full resolution; tst_scannerpanellayers compares the half-resolution
    // soft layers with these.
    void cachedLayersDrawTheSamePicture_data()
    {
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("ticks");
        QTest::newRow("welcome") << false << QSize(900, 620) << 0;
        QTest::newRow("scanning, wide") << true << QSize(1200, 700) << 37;
        QTest::newRow("scanning, square") << true << QSize(700, 700) << 90;
        QTest::newRow("scanning, small") << true << QSize(380, 240) << 11;
        // The size of a full-screen workspace, with the band well under way.
        QTest::newRow("scanning, full screen") << true << QSize(1920, 1080) << 64;
    }

    // Paints one moment of the animation twice, first from the cached layers and then directly,
    // and bounds the difference. Clock, progress and tick count are the same for both, so caching
    // is the only cause left.
    void cachedLayersDrawTheSamePicture()
    {
        QFETCH(bool, scanning);
        QFETCH(QSize, size);
        QFETCH(int, ticks);
        VornFrequencyBars panel(chartstest::installedPictureFolder());
        freezeClock(panel);
        // Must be off here, or the softer half-resolution layers would add differences of their
        // own to the comparison.
        panel.setHalfResolutionLayers(false);
        panel.resize(size);
        panel.setScanning(scanning);
        panel.setProgress(0.4);
        // Every frame is painted on the way, as on screen, so that sprites
        // kept from earlier frames take part in the last one.
        QImage frame(size, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < ticks; ++i) {
            // One tick stands for 33 ms, the pace of about 30 frames a second, so parts driven by
            // the clock and parts driven by ticks advance together.
            m_now += 33;
            if (i % 3 == 0)
                panel.triggerPulse();
            panel.tickFrequencyBars();
            panel.render(&frame);
        }
        const QImage cached = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Turned off only after the cached picture was taken; the second grab then draws the same
        // state without the layers.
        panel.setLayerCaching(false);
        const QImage direct = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(cached.size(), direct.size());

        // Turning the cached sweep resamples it: allow a few slightly
        // different pixels along its edges, nothing more.
        qint64 total = 0;
        int off = 0;
        for (int y = 0; y < cached.height(); ++y)
            for (int x = 0; x < cached.width(); ++x) {
                const QRgb a = cached.pixel(x, y);
                const QRgb b = direct.pixel(x, y);
                // The largest difference among the three channels stands for the pixel, so a shift
                // in one colour is not averaged away by the other two.
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                total += d;
                off += d > 6 ? 1 : 0;
            }
        // Two limits work together: the mean of 0.5 catches a faint change over the whole picture,
        // and the 0.2% catches a clearly wrong patch. At 1920 x 1080 the second allows about 4147
        // pixels that are off by more than 6.
        const double pixels = double(cached.width()) * cached.height();
        QVERIFY2(total / pixels < 0.5, qPrintable(QString::number(total / pixels)));
        QVERIFY2(off < pixels * 0.002, qPrintable(QString::number(off)));
    }

    void repaintsOnlyWhatChanges()
    {
        VornFrequencyBars panel(m_allPictures);
        panel.resize(900, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, vornexa::test::waitBoundMs()));
        // Attached after the window is exposed, then reset once waiting events are done, so the
        // paints of showing the window do not count.
        PaintCounter paints(&panel);
        QCoreApplication::processEvents();
        paints.reset();

        // Idle: progress and profile are not shown by the welcome card.
        panel.setProgress(0.4);
        panel.setAnatomyProfile(QStringLiteral("female"));
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);

        panel.setScanning(true);
        QCoreApplication::processEvents();
        // Switching from the welcome card to the scan changes everything, so the whole panel is
        // repainted, but in a single paint.
        QCOMPARE(paints.count, 1);
        QCOMPARE(paints.region.boundingRect(), panel.rect());
        paints.reset();

        // A packet pulse waits for the next frame.
        panel.triggerPulse();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);

        // A frame leaves the outer card and the frame's outline alone.
        panel.tickFrequencyBars();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        const QRect frame = paints.region.boundingRect();
        QVERIFY(panel.rect().contains(frame));
        // QRect's right() and bottom() are the last pixel inside, so width - 10 leaves 9 px free,
        // the same as on the left and at the top. For the 900 px width the frame has to stay
        // within columns 9 to 890.
        QVERIFY(frame.left() >= 9 && frame.top() >= 9);
        QVERIFY(frame.right() <= panel.width() - 10 && frame.bottom() <= panel.height() - 10);
        paints.reset();

        // While the animation runs, progress waits for the next frame too.
        panel.setProgress(0.6);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        panel.tickFrequencyBars();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        // The middle of the panel belongs to the animated part, so a frame that repainted only a
        // strip at the edge would fail here.
        QVERIFY(paints.region.contains(QPoint(panel.width() / 2, panel.height() / 2)));
        paints.reset();

        // The animation timer itself drives frames at about 30 a second.
        QTRY_VERIFY_WITH_TIMEOUT(paints.count >= 3, vornexa::test::waitBoundMs());
        panel.setScanning(false);
        // Reset directly after the stop and before events are processed, so the one paint counted
        // below is the still frame.
        paints.reset();
        // The still frame is painted and the animation timer, the only
        // source of further frames, has stopped.
        QTRY_VERIFY_WITH_TIMEOUT(paints.count >= 1 && !panel.isAnimating(), vornexa::test::waitBoundMs());
        QCOMPARE(paints.count, 1);
    }

    // Runs two one-minute scans after a short warm-up and checks that the bar lists, catalogue and
    // scaled icons keep their sizes.
    void sixtySecondScanKeepsMemoryFlat()
    {
        VornFrequencyBars panel(chartstest::installedPictureFolder());
        freezeClock(panel);
        panel.resize(1280, 800);
        panel.setAnatomyProfile(QStringLiteral("male"));
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);

        // One scan from start to stop, with pulses, progress and painting mixed as in use. Only
        // every sixth frame is painted, which keeps two simulated minutes short while still using
        // the caches.
        const auto runScan = [&](int seconds) {
            panel.setScanning(true);
            panel.setProgress(0);
            const int ticks = seconds * 1000 / 33;
            for (int i = 0; i < ticks; ++i) {
                m_now += 33;
                if (i % 3 == 0)
                    panel.triggerPulse();
                // Progress moves about once a second and is measured against a full minute: tick
                // 1800 gives 59400 / 60000 = 0.99. The five-second run therefore stays below a
                // tenth until it is set to 1 at the end.
                if (i % 30 == 0)
                    panel.setProgress(i * 33 / 60000.0);
                panel.tickFrequencyBars();
                if (i % 6 == 0)
                    panel.render(&frame);
                QCOMPARE(panel.levels().size(), 72);
                QCOMPARE(panel.targets().size(), 72);
            }
            panel.setProgress(1);
            panel.render(&frame);
            panel.setScanning(false);
            panel.render(&frame);
        };

        runScan(5); // warm caches and the painter
        const qint64 before = chartstest::residentBytes();
        QVERIFY(before > 0);
        // Taken after the warm-up because the tick count carries on from one scan to the next.
        const int ticksBefore = panel.tickCount();
        runScan(60);
        runScan(60);
        const qint64 after = chartstest::residentBytes();

        // Integer division gives 1818 ticks for each minute, 3636 in all. A stray tick from the
        // panel's timer would break the equality, so nothing here may process events.
        QCOMPARE(panel.tickCount() - ticksBefore, 2 * (60000 / 33));
        QCOMPARE(panel.catalogueSize(), 15);
        // One scaled icon for each entry: two more scans at the same size must not add copies.
        QCOMPARE(panel.scaledIconCount(), 15);
        QCOMPARE(panel.levels(), QVector<double>(72, 0.05));
        // Two minutes of scanning keep no more than they started with: the
        // caches stay at their sizes above. The resident figure is printed,
        // not bounded: the allocator and a busy machine move it.
        qInfo("resident memory grew by %lld KiB", (after - before) / 1024);
    }
};

// The class is declared in this source file, so its moc output has to be included below, after the
// class definition.
VORNEXA_TEST_MAIN_WIDGETS(TestVornFrequencyBars)
#include "tst_vornfrequencybars.moc"
