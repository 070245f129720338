/*
 * Drives a packet activity strip through windows of 160 ms and checks its numbers, texts and
 * pixels. Packets are noted as pending, and closing a window turns them into a smoothed level that
 * is appended to a strip of 72 samples. Most tests switch the chart's own sampling off and read
 * time from a clock held by the test object, so that windows close exactly when asked; one test
 * leaves the real timer running. Link, scan and progress state are set from outside and decide the
 * badge, the line colour and the bar.
 */
#include "ChartTestSupport.h"
#include "TestSupport.h"

#include "charts/VornActivityChart.h"

#include <QApplication>
#include <QImage>

#include <cmath>

using chartstest::PaintCounter;

class TestVornActivityChart : public QObject
{
    Q_OBJECT

private:
    // In milliseconds. The test object outlives each test, so the clock runs on from one test to
    // the next.
    qint64 m_now = 1'700'000'000'000;

    // A chart whose windows close only when the test says so.
    void takeControl(VornActivityChart &chart)
    {
        // Without this the chart's own timer could close a window in the middle of a test and
        // split its packets over two samples.
        chart.setSamplingEnabled(false);
        // The function reads the member at each call, so moving m_now later is seen by a chart
        // that already exists.
        chart.setTimeSource([this] { return m_now; });
    }

    // One 160 ms window with the given packets.
    void window(VornActivityChart &chart, int packets)
    {
        // The packets are noted before the clock moves, so they carry the time at which the window
        // opens and are 160 ms old when it closes.
        for (int i = 0; i < packets; ++i)
            chart.notePacket();
        m_now += 160;
        chart.sampleActivity();
    }

private Q_SLOTS:
    void constructsAsTheWorkspaceExpects()
    {
        VornActivityChart chart;
        QCOMPARE(chart.objectName(), QStringLiteral("vornActivityChart"));
        QVERIFY(!chart.accessibleName().isEmpty());
        QVERIFY(chart.accessibleDescription().contains(QStringLiteral("not a health measurement")));
        QCOMPARE(chart.minimumHeight(), 80);
        QCOMPARE(chart.maximumHeight(), 96);
        QCOMPARE(chart.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(chart.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QVERIFY(chart.isSampling());
        // The strip starts full of zeros, not empty, so its length is 72 from the first picture
        // on.
        QCOMPARE(chart.samples(), QVector<double>(72, 0.0));
        QCOMPARE(chart.badgeText(), QStringLiteral("OFFLINE"));
    }

    // A window's load is packets / 24, capped at 1, and the new level is old level * 0.28 + load *
    // 0.72. Twelve packets from rest give 0.5 * 0.72 = 0.36; 500 packets give the same 0.72 as 24.
    void windowsTurnPacketsIntoLevels_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QVector<int>>("packets");
        QTest::addColumn<QVector<double>>("levels");
        QTest::newRow("12 packets from rest") << true << QVector<int>{12} << QVector<double>{0.36};
        QTest::newRow("full load at 24") << true << QVector<int>{24} << QVector<double>{0.72};
        QTest::newRow("more than full load") << true << QVector<int>{500} << QVector<double>{0.72};
        // Traced: 0.72, then 0.2016 + 0.72 = 0.9216, then 0.9216 * 0.28 = 0.258 for the empty
        // window, then 0.0723 + 0.18 = 0.2523 for six packets.
        QTest::newRow("smoothing over windows")
            << true << QVector<int>{24, 24, 0, 6}
            << QVector<double>{0.72, 0.72 * 0.28 + 0.72, (0.72 * 0.28 + 0.72) * 0.28,
                               (0.72 * 0.28 + 0.72) * 0.28 * 0.28 + 0.72 * 0.25};
        QTest::newRow("not linked counts nothing") << false << QVector<int>{12, 24} << QVector<double>{0.0, 0.0};
    }

    void windowsTurnPacketsIntoLevels()
    {
        QFETCH(bool, linked);
        QFETCH(QVector<int>, packets);
        QFETCH(QVector<double>, levels);
        VornActivityChart chart;
        takeControl(chart);
        chart.setLinked(linked);
        qint64 total = 0;
        for (int i = 0; i < packets.size(); ++i) {
            window(chart, packets.at(i));
            // Added whether linked or not: the total goes on counting packets that an unlinked
            // chart keeps out of its level.
            total += packets.at(i);
            QVERIFY2(std::abs(chart.level() - levels.at(i)) < 1e-12, qPrintable(QString::number(chart.level())));
            QCOMPARE(chart.samples().size(), 72);
            QCOMPARE(chart.samples().last(), chart.level());
            QCOMPARE(chart.pendingPackets(), 0);
        }
        QCOMPARE(chart.totalPackets(), total);
        QCOMPARE(chart.footerText(), QStringLiteral("USB PACKET ACTIVITY  \u2022  %1 RECEIVED").arg(total));
    }

    void seventyTwoWindowsOldestFirst()
    {
        VornActivityChart chart;
        takeControl(chart);
        chart.setLinked(true);
        // A ramp of windows; the strip keeps the newest 72, oldest first.
        QVector<double> expected;
        for (int i = 0; i < 200; ++i) {
            // Loads from 0 to 24 stay below the cap, so neighbouring samples differ and a strip in
            // the wrong order or shifted by one window would not match.
            window(chart, i % 25);
            expected.append(chart.level());
        }
        QCOMPARE(chart.samples(), expected.mid(200 - 72));
    }

    void unlinkDropsPendingPackets()
    {
        VornActivityChart chart;
        takeControl(chart);
        chart.setLinked(true);
        for (int i = 0; i < 12; ++i)
            chart.notePacket();
        chart.setLinked(false);
        QCOMPARE(chart.pendingPackets(), 0);
        chart.setLinked(true);
        // An empty window after linking again: had the 12 packets survived the unlink, the level
        // would be 0.36 here. The total still keeps them.
        window(chart, 0);
        QCOMPARE(chart.level(), 0.0);
        QCOMPARE(chart.totalPackets(), qint64(12));
    }

    void flashFadesPerWindow()
    {
        VornActivityChart chart;
        takeControl(chart);
        chart.notePacket();
        QCOMPARE(chart.flash(), 1.0);
        QCOMPARE(chart.lastPacketTime(), m_now);
        for (int i = 1; i <= 4; ++i) {
            // Each closed window multiplies the flash by 0.7, so four of them leave 0.2401. The
            // chart is not linked here, so the flash does not depend on the link.
            window(chart, 0);
            QVERIFY(std::abs(chart.flash() - std::pow(0.7, i)) < 1e-12);
        }
    }

    // The states are ranked: a missing link wins over a scan, a scan wins over packet age, and a
    // linked chart at rest is live while its last packet is less than 1800 ms old. The 1799 and
    // 1800 rows pin that limit.
    void badge_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<int>("packetAgeMs"); // -1: never a packet
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("offline") << false << false << 0 << "OFFLINE"
                                 << "#e9a2aa";
        QTest::newRow("scan without link is offline") << false << true << 0 << "OFFLINE"
                                                      << "#e9a2aa";
        QTest::newRow("scanning") << true << true << -1 << "ACTIVE SCAN"
                                  << "#8cffad";
        QTest::newRow("fresh packet") << true << false << 0 << "LIVE INPUT"
                                      << "#72e996";
        QTest::newRow("packet 1799 ms ago") << true << false << 1799 << "LIVE INPUT"
                                            << "#72e996";
        QTest::newRow("packet 1800 ms ago") << true << false << 1800 << "LINK IDLE"
                                            << "#91af99";
        QTest::newRow("never a packet") << true << false << -1 << "LINK IDLE"
                                        << "#91af99";
    }

    void badge()
    {
        QFETCH(bool, linked);
        QFETCH(bool, scanning);
        QFETCH(int, packetAgeMs);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        VornActivityChart chart;
        // A clock close to the epoch: "never" must not read as a fresh packet.
        m_now = 500;
        takeControl(chart);
        chart.setLinked(linked);
        chart.setScanning(scanning);
        // With -1 no packet is noted at all, which leaves the chart in its "never" state instead
        // of giving it a very old packet.
        if (packetAgeMs >= 0) {
            chart.notePacket();
            m_now += packetAgeMs;
        }
        QCOMPARE(chart.badgeText(), text);
        QCOMPARE(chart.badgeColour().name(), colour);
        // The clock is shared with the other tests, so it goes back to its usual start.
        m_now = 1'700'000'000'000;
    }

    void progressClampsAndFillsTheBar_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("startColour");
        QTest::addColumn<QString>("endColour");
        QTest::newRow("none: only the track") << 0.0 << 0.0 << "#163b27"
                                              << "#163b27";
        QTest::newRow("below zero") << -3.0 << 0.0 << "#163b27"
                                    << "#163b27";
        QTest::newRow("half") << 0.5 << 0.5 << "#62df87"
                              << "#163b27";
        QTest::newRow("above one") << 2.0 << 1.0 << "#62df87"
                                   << "#62df87";
    }

    void progressClampsAndFillsTheBar()
    {
        QFETCH(double, progress);
        QFETCH(double, stored);
        QFETCH(QString, startColour);
        QFETCH(QString, endColour);
        VornActivityChart chart;
        takeControl(chart);
        chart.resize(600, 90);
        chart.setProgress(progress);
        QCOMPARE(chart.progress(), stored);
        const QImage image = chart.grab().toImage();
        // Row 80 of 90 crosses the progress bar. The two columns lie near its ends, so at 0.5 the
        // left one shows the fill and the right one the bare track.
        const int y = chart.height() - 10;
        QCOMPARE(image.pixelColor(40, y).name(), startColour);
        QCOMPARE(image.pixelColor(560, y).name(), endColour);
    }

    void lineColourFollowsTheLink()
    {
        VornActivityChart chart;
        takeControl(chart);
        chart.resize(600, 90);
        // Half load settles the curve flat at 0.5: with the plot from 23 to
        // 70 the line runs along y = 70 - 2 - 43 * 0.5 = 46.5, the middle of
        // pixel row 46.
        chart.setLinked(true);
        // Half load settles where level = level * 0.28 + 0.36, which is 0.5. Eighty windows push
        // the first eight, still climbing, off the 72-sample strip; the oldest one left is within
        // 0.00001 of 0.5.
        for (int i = 0; i < 80; ++i)
            window(chart, 12);
        QVERIFY(std::abs(chart.level() - 0.5) < 1e-12);
        QCOMPARE(chart.grab().toImage().pixelColor(300, 46).name(), QStringLiteral("#9cffb8"));
        // The samples are left alone, so the same pixel still lies on the line and shows the
        // colour change by itself.
        chart.setLinked(false);
        QCOMPARE(chart.grab().toImage().pixelColor(300, 46).name(), QStringLiteral("#557060"));
    }

    void repaintsOnlyWhatChanges()
    {
        VornActivityChart chart;
        takeControl(chart);
        chart.resize(700, 90);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart, vornexa::test::waitBoundMs()));
        PaintCounter paints(&chart);
        // Lets the paints caused by showing the window happen before the counter is cleared, so
        // that they are not charged to the steps below.
        QCoreApplication::processEvents();
        paints.reset();

        // Nothing linked, nothing arriving: a window changes no pixel.
        window(chart, 0);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);

        // A packet waits for its window.
        chart.setLinked(true);
        QCoreApplication::processEvents();
        paints.reset();
        chart.notePacket();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);

        window(chart, 5);
        QCoreApplication::processEvents();
        // However many updates the window asks for, they must merge into one paint, and that paint
        // must cover less than the whole widget.
        QCOMPARE(paints.count, 1);
        QVERIFY(paints.region.boundingRect() != chart.rect());

        paints.reset();
        chart.setProgress(0.25);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        // Progress touches the bar alone, so the repainted area is a low strip and the curve above
        // is not drawn again.
        QVERIFY(paints.region.boundingRect().height() <= 14);
    }

    // The cached background and the curve stroked in pieces must not change
    // the picture.
    void cachedDrawingGivesTheSamePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("windows");
        QTest::newRow("full-screen strip") << QSize(1920, 96) << true << 90;
        QTest::newRow("laptop strip") << QSize(1366, 88) << true << 40;
        QTest::newRow("narrow strip, link lost") << QSize(420, 80) << false << 20;
    }

    void cachedDrawingGivesTheSamePicture()
    {
        QFETCH(QSize, size);
        QFETCH(bool, linked);
        QFETCH(int, windows);
        VornActivityChart chart;
        takeControl(chart);
        chart.resize(size);
        // Linked first even for the row that ends unlinked: an unlinked chart counts no packets,
        // so its curve would be flat. The link is dropped after the traffic, just before the
        // pictures are taken.
        chart.setLinked(true);
        chart.setScanning(true);
        // Traffic that swings between idle and full load, so the curve has
        // steep and flat stretches; the last window leaves the head dot lit.
        for (int i = 0; i < windows; ++i)
            window(chart, int(12 + 12 * std::sin(i * 0.45)));
        chart.notePacket();
        chart.setLinked(linked);
        chart.setProgress(0.63);

        QVERIFY(chart.layerCaching());
        const QImage cached = chart.grab().toImage();
        chart.setLayerCaching(false);
        const QImage direct = chart.grab().toImage();
        chart.setLayerCaching(true);
        // Layers built anew must match the first cached picture exactly. The tolerance further
        // down is for cached against direct drawing, where up to two pixels in a thousand may be
        // off.
        QCOMPARE(chart.grab().toImage(), cached);

        const chartstest::PictureDifference difference = chartstest::comparePictures(cached, direct);
        QVERIFY2(difference.mean < 0.5, qPrintable(difference.describe()));
        QVERIFY2(difference.pixelsOff < difference.pixels * 0.002, qPrintable(difference.describe()));
    }

    void sampleTimerClosesWindowsOnItsOwn()
    {
        VornActivityChart chart;
        chart.setLinked(true);
        // The loop does not return to the event loop, so the timer cannot fire within it and all
        // 24 packets fall into one window: 0.72, above 0.7. The next, empty window brings 0.2016,
        // below 0.3.
        for (int i = 0; i < 24; ++i)
            chart.notePacket();
        QTRY_VERIFY_WITH_TIMEOUT(chart.level() > 0.7, vornexa::test::waitBoundMs());
        QCOMPARE(chart.pendingPackets(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(chart.level() < 0.3, vornexa::test::waitBoundMs());
    }

    void sixtySecondsOfTrafficKeepBuffersBounded()
    {
        VornActivityChart chart;
        takeControl(chart);
        chart.resize(1280, 90);
        chart.setLinked(true);
        chart.setScanning(true);
        QImage frame(chart.size(), QImage::Format_ARGB32_Premultiplied);
        // 60 s at 150 packets a second, in 160 ms windows.
        const int windows = 60000 / 160;
        // 375 windows of 24 packets make 9000 in total. Rendering in each round takes the drawing
        // code through the whole run too, while the strip must stay at 72 samples.
        for (int i = 0; i < windows; ++i) {
            window(chart, 24);
            chart.setProgress(double(i) / windows);
            chart.render(&frame);
            QCOMPARE(chart.samples().size(), 72);
        }
        QCOMPARE(chart.totalPackets(), qint64(windows) * 24);
        // Full load settles at a level of 1.
        QVERIFY(std::abs(chart.level() - 1.0) < 1e-9);
    }
};

VORNEXA_TEST_MAIN_WIDGETS(TestVornActivityChart)
#include "tst_vornactivitychart.moc"
