#include "ChartTestSupport.h"
#include "TestSupport.h"

#include "charts/VornFrequencyBars.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

namespace {

// How far two pictures of the same size are apart: the mean difference of
// each colour channel over every pixel, and the 99.9th percentile of each
// pixel's largest channel difference (both in steps of 255).
struct LayerDifference
{
    std::array<double, 3> channelMean{};
    int percentile999 = 0;
    QString describe() const
    {
        return QStringLiteral("mean red %1, green %2, blue %3; 99.9th percentile %4")
            .arg(channelMean[0], 0, 'f', 2)
            .arg(channelMean[1], 0, 'f', 2)
            .arg(channelMean[2], 0, 'f', 2)
            .arg(percentile999);
    }
};

LayerDifference differenceOf(const QImage &a, const QImage &b, QImage *map)
{
    LayerDifference result;
    std::array<qint64, 3> totals{};
    std::array<qint64, 256> histogram{};
    if (map) {
        *map = QImage(a.size(), QImage::Format_RGB32);
        map->fill(Qt::black);
    }
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int red = std::abs(qRed(left[x]) - qRed(right[x]));
            const int green = std::abs(qGreen(left[x]) - qGreen(right[x]));
            const int blue = std::abs(qBlue(left[x]) - qBlue(right[x]));
            totals[0] += red;
            totals[1] += green;
            totals[2] += blue;
            const int largest = std::max({red, green, blue});
            ++histogram[largest];
            if (map && largest > 0)
                map->setPixel(x, y, qRgb(std::min(255, largest * 8), std::min(255, largest * 8), 0));
        }
    }
    const qint64 pixels = qint64(a.width()) * a.height();
    for (int c = 0; c < 3; ++c)
        result.channelMean[c] = double(totals[c]) / double(pixels);
    // The smallest difference that at least 99.9 % of the pixels stay within.
    qint64 seen = 0;
    for (int d = 0; d < 256; ++d) {
        seen += histogram[d];
        if (seen * 1000 >= pixels * 999) {
            result.percentile999 = d;
            break;
        }
    }
    return result;
}

} // namespace

class TestScannerPanelLayers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_pictures;
    qint64 m_now = 5000;

    // A panel in a state fixed by the test: one body-system picture (so no
    // random rotation), a stopped clock moved by the test, and the phase,
    // pulse and progress reached by a fixed number of frames.
    // Two pictures of the panel alike to the eye. With VORNEXA_PANEL_PICTURES
    // set, both and where they differ are saved there for a look.
    void lookAlike(const QImage &a, const QString &aName, const QImage &b, const QString &bName, const QString &prefix)
    {
        QImage map;
        const QString folder = qEnvironmentVariable("VORNEXA_PANEL_PICTURES");
        const LayerDifference difference = differenceOf(a, b, folder.isEmpty() ? nullptr : &map);
        if (!folder.isEmpty()) {
            const QString stem = QDir(folder).filePath(
                prefix + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), "-"));
            QVERIFY(a.save(stem + QLatin1Char('-') + aName + QStringLiteral(".png")));
            QVERIFY(b.save(stem + QLatin1Char('-') + bName + QStringLiteral(".png")));
            QVERIFY(map.save(stem + QStringLiteral("-difference.png")));
        }
        qInfo().noquote() << QTest::currentDataTag() << difference.describe();
        for (int c = 0; c < 3; ++c)
            QVERIFY2(difference.channelMean[c] <= 3.0, qPrintable(difference.describe()));
        // The orbit rings' 2 px dashes lie in the half-resolution frame too:
        // scaled up, their edges are softer by up to about 35 steps.
        QVERIFY2(difference.percentile999 <= 40, qPrintable(difference.describe()));
    }

    void runFrames(VornFrequencyBars &panel, int ticks, int pulseEvery)
    {
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < ticks; ++i) {
            m_now += 33;
            if (pulseEvery > 0 && i % pulseEvery == 0)
                panel.triggerPulse();
            panel.tickFrequencyBars();
            // Every frame is painted, as on screen, so that sprites kept
            // from earlier frames take part in the compared one.
            panel.render(&frame);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pictures.isValid());
        const QString installed = chartstest::installedPictureFolder();
        for (const char *name : {"heart.png", "wellness-welcome-v1.png"})
            QVERIFY(QFile::copy(installed + QLatin1String(name), m_pictures.filePath(QLatin1String(name))));
    }

    // The soft layers drawn at half resolution and scaled up give the
    // picture the full-resolution layers give, to the eye: at the panel's
    // size on a 1920x1080 screen, on a 1366x768 screen and full screen.
    void halfResolutionLayersLookLikeFullResolution_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("pulseEvery");
        QTest::addColumn<double>("progress");
        QTest::newRow("1040x723, packets arriving") << QSize(1040, 723) << 75 << 3 << 0.4;
        QTest::newRow("1040x723, no packets, breath at its top") << QSize(1040, 723) << 46 << 0 << 0.1;
        QTest::newRow("1366x768, packets arriving") << QSize(1366, 768) << 120 << 4 << 0.65;
        QTest::newRow("1366x768, no packets") << QSize(1366, 768) << 150 << 0 << 0.8;
        QTest::newRow("1920x1080, packets arriving") << QSize(1920, 1080) << 64 << 2 << 0.5;
        QTest::newRow("1920x1080, no packets") << QSize(1920, 1080) << 100 << 0 << 1.0;
    }

    void halfResolutionLayersLookLikeFullResolution()
    {
        QFETCH(QSize, size);
        QFETCH(int, ticks);
        QFETCH(int, pulseEvery);
        QFETCH(double, progress);
        VornFrequencyBars panel(m_pictures.path());
        panel.setTimeSource([this] { return m_now; });
        panel.resize(size);
        panel.setScanning(true);
        panel.setProgress(progress);
        QVERIFY(panel.halfResolutionLayers());
        runFrames(panel, ticks, pulseEvery);
        const QImage half = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);

        panel.setHalfResolutionLayers(false);
        const QImage full = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(half.size(), size);
        QCOMPARE(full.size(), size);

        lookAlike(half, QStringLiteral("half"), full, QStringLiteral("full"), QString());
    }

    // The live scene with every layer kept between frames (the still layers,
    // the sprites of the crisp marks, the text pictures and the
    // half-resolution frame) gives the picture the scene drawn from scratch
    // at full resolution gives, to the eye, at the panel's size on a
    // 1920x1080 screen, on a 1366x768 screen and full screen.
    void cachedLayersLookLikeTheSceneDrawnFromScratch_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("pulseEvery");
        QTest::addColumn<double>("progress");
        QTest::newRow("1040x723, packets arriving") << QSize(1040, 723) << 75 << 3 << 0.4;
        QTest::newRow("1366x768, no packets") << QSize(1366, 768) << 150 << 0 << 0.8;
        QTest::newRow("1920x1080, packets arriving") << QSize(1920, 1080) << 64 << 2 << 1.0;
    }

    void cachedLayersLookLikeTheSceneDrawnFromScratch()
    {
        QFETCH(QSize, size);
        QFETCH(int, ticks);
        QFETCH(int, pulseEvery);
        QFETCH(double, progress);
        VornFrequencyBars panel(m_pictures.path());
        panel.setTimeSource([this] { return m_now; });
        panel.resize(size);
        panel.setScanning(true);
        panel.setProgress(progress);
        QVERIFY(panel.layerCaching());
        QVERIFY(panel.halfResolutionLayers());
        runFrames(panel, ticks, pulseEvery);
        const QImage cached = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(panel.scanLayerBytes() > 0);

        panel.setLayerCaching(false);
        const QImage scratch = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(panel.scanLayerBytes(), 0);
        QCOMPARE(cached.size(), size);
        QCOMPARE(scratch.size(), size);

        lookAlike(cached, QStringLiteral("cached"), scratch, QStringLiteral("scratch"), QStringLiteral("cached-"));
    }

    // The scene's layers and sprites are large; an idle panel keeps none.
    void stoppingAScanFreesItsLayersAndSprites_data()
    {
        QTest::addColumn<bool>("halfResolution");
        QTest::newRow("half-resolution layers") << true;
        QTest::newRow("full-resolution layers") << false;
    }

    void stoppingAScanFreesItsLayersAndSprites()
    {
        QFETCH(bool, halfResolution);
        VornFrequencyBars panel(m_pictures.path());
        panel.setTimeSource([this] { return m_now; });
        panel.setHalfResolutionLayers(halfResolution);
        panel.resize(1040, 723);
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&frame);
        QCOMPARE(panel.scanLayerBytes(), 0);

        for (int scan = 0; scan < 2; ++scan) {
            panel.setScanning(true);
            panel.setProgress(0.3);
            runFrames(panel, 40, 3);
            // At least the scene's background and overlay.
            QVERIFY2(panel.scanLayerBytes() >= 2LL * 1040 * 723 * 4,
                     qPrintable(QString::number(panel.scanLayerBytes())));
            panel.setScanning(false);
            QCOMPARE(panel.scanLayerBytes(), 0);
            // The welcome card drawn again needs none of them.
            panel.render(&frame);
            QCOMPARE(panel.scanLayerBytes(), 0);
        }
    }
};

VORNEXA_TEST_MAIN_WIDGETS(TestScannerPanelLayers)
#include "tst_scannerpanellayers.moc"
