#include "TestSupport.h"

#include "charts/ScanBackdrop.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

using namespace vornexa::charts;

namespace {

QImage blank()
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(QStringLiteral("#08271d")));
    return image;
}

QImage drawn(const QRectF &rect, double seconds)
{
    QImage image = blank();
    QPainter painter(&image);
    paintScanBackdrop(painter, rect, rect.center(), seconds);
    return image;
}

// The largest difference of any channel between two images.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    return worst;
}

} // namespace

class TestScanBackdrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsNothingOnTooSmallRectOrOddTime_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("draws");
        QTest::newRow("normal") << QRectF(10, 10, 300, 200) << 1.5 << true;
        QTest::newRow("two px wide") << QRectF(10, 10, 2, 200) << 0.0 << true;
        QTest::newRow("narrower than 2 px") << QRectF(10, 10, 1.9, 200) << 0.0 << false;
        QTest::newRow("lower than 2 px") << QRectF(10, 10, 300, 1) << 0.0 << false;
        QTest::newRow("empty") << QRectF() << 0.0 << false;
        QTest::newRow("infinite time") << QRectF(10, 10, 300, 200) << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("not a number") << QRectF(10, 10, 300, 200) << std::nan("") << false;
        QTest::newRow("negative time counts as zero") << QRectF(10, 10, 300, 200) << -4.0 << true;
    }

    void drawsNothingOnTooSmallRectOrOddTime()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, seconds);
        QFETCH(bool, draws);
        QCOMPARE(drawn(rect, seconds) != blank(), draws);
        if (seconds < 0)
            QCOMPARE(drawn(rect, seconds), drawn(rect, 0.0));
    }

    void staysInsideItsRoundedRect()
    {
        const QRectF rect(50, 40, 300, 200);
        const QImage image = drawn(rect, 2.0);
        const QRgb ground = blank().pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                    QCOMPARE(image.pixel(x, y), ground);
        // The rounded corners stay clear as well.
        QCOMPARE(image.pixel(50, 40), ground);
        QCOMPARE(image.pixel(349, 239), ground);
    }

    void movesWithTime()
    {
        const QRectF rect(0, 0, 400, 300);
        QVERIFY(drawn(rect, 0.0) != drawn(rect, 0.5));
        // Rings repeat every 10/3 s, streaks have their own speeds.
        QVERIFY(drawn(rect, 1.0) != drawn(rect, 1.0 + 10.0 / 3.0));
    }

    void layersMakeTheSamePicture_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("start") << 0.0;
        QTest::newRow("a few seconds") << 3.7;
        QTest::newRow("end of a scan") << 60.0;
    }

    // The panel caches the still layers and draws only the motion per frame.
    void layersMakeTheSamePicture()
    {
        QFETCH(double, seconds);
        const QRectF rect(12, 9, 370, 280);
        const QPointF centre(190, 140);

        QImage whole = blank();
        {
            QPainter painter(&whole);
            paintScanBackdrop(painter, rect, centre, seconds);
        }

        QImage base = blank();
        {
            QPainter painter(&base);
            paintScanBackdropBase(painter, rect, centre);
        }
        QImage overlay(base.size(), QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        {
            QPainter painter(&overlay);
            paintScanBackdropVignette(painter, rect, centre);
        }
        QImage layered = base;
        {
            QPainter painter(&layered);
            paintScanBackdropMotion(painter, rect, centre, seconds);
            painter.drawImage(0, 0, overlay);
        }
        QVERIFY2(largestDifference(whole, layered) <= 2,
                 qPrintable(QString::number(largestDifference(whole, layered))));
    }

    // A caller that covers the corners itself may clip to the plain rectangle:
    // the pictures differ only in the four rounded corners.
    void rectangleClipDiffersOnlyInCorners()
    {
        const QRectF rect(30, 20, 340, 260);
        QImage rounded = blank();
        QImage plain = blank();
        {
            QPainter painter(&rounded);
            paintScanBackdropMotion(painter, rect, rect.center(), 2.4, BackdropClip::Rounded);
        }
        {
            QPainter painter(&plain);
            paintScanBackdropMotion(painter, rect, rect.center(), 2.4, BackdropClip::Rectangle);
        }
        QVERIFY(plain != blank());
        const QRgb ground = blank().pixel(0, 0);
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const QPointF p(x + 0.5, y + 0.5);
                if (!rect.contains(p)) {
                    QCOMPARE(plain.pixel(x, y), ground);
                    continue;
                }
                const bool nearCorner = (p.x() < rect.left() + 12 || p.x() > rect.right() - 12)
                                        && (p.y() < rect.top() + 12 || p.y() > rect.bottom() - 12);
                if (!nearCorner)
                    QCOMPARE(plain.pixel(x, y), rounded.pixel(x, y));
            }
        }
    }

    // A caller that covers a disc about the centre with an opaque picture
    // afterwards may let the streaks inside it be skipped: the finished
    // picture must not change, at any moment of the streaks' travel.
    void streaksUnderACoveredDiscMayBeSkipped_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("start") << 0.0;
        QTest::newRow("under way") << 1.37;
        QTest::newRow("later") << 4.9;
    }

    void streaksUnderACoveredDiscMayBeSkipped()
    {
        QFETCH(double, seconds);
        const QRectF rect(10, 10, 380, 280);
        const QPointF centre(200, 140);
        const double radius = 40.0;
        const auto finished = [&](double covered) {
            QImage image = blank();
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            paintScanBackdropMotion(painter, rect, centre, seconds, BackdropClip::Rounded, covered);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(QStringLiteral("#12a85a")));
            painter.drawEllipse(centre, radius, radius);
            return image;
        };
        const QImage all = finished(0.0);
        QCOMPARE(largestDifference(all, finished(radius)), 0);
        // The streaks do reach into the disc, so skipping them with a disc
        // drawn smaller than the one passed would show.
        QImage uncovered = blank();
        {
            QPainter painter(&uncovered);
            paintScanBackdropMotion(painter, rect, centre, seconds);
        }
        QImage skipped = blank();
        {
            QPainter painter(&skipped);
            paintScanBackdropMotion(painter, rect, centre, seconds, BackdropClip::Rounded, radius);
        }
        QVERIFY(largestDifference(uncovered, skipped) > 0);
    }

    // The panel lays the vignette under the moving marks and draws them in
    // the colours it would have given them: the picture must be the one the
    // vignette laid over them gives, at every stage of the streaks' travel
    // and on backdrops of different shapes.
    void marksUnderTheVignetteLookAsUnderItsVeil_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("allowed");
        QTest::newRow("wide, start") << QRectF(12, 9, 376, 280) << 0.0 << 5;
        QTest::newRow("wide, under way") << QRectF(12, 9, 376, 280) << 3.7 << 5;
        QTest::newRow("tall, late") << QRectF(60, 4, 220, 292) << 41.3 << 5;
        QTest::newRow("small") << QRectF(100, 100, 120, 80) << 7.9 << 5;
        // Streaks shorter than they are wide. Such a backdrop is all glow
        // and line ends, each in one veiled colour: a few more steps.
        QTest::newRow("tiny") << QRectF(180, 130, 16, 12) << 2.2 << 10;
    }

    void marksUnderTheVignetteLookAsUnderItsVeil()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, seconds);
        QFETCH(int, allowed);
        const QPointF centre = rect.center() + QPointF(7, -5);

        QImage overlaid = blank();
        {
            QPainter painter(&overlaid);
            painter.setRenderHint(QPainter::Antialiasing, true);
            paintScanBackdropBase(painter, rect, centre);
            paintScanBackdropMotion(painter, rect, centre, seconds, BackdropClip::Rounded, 0.0, StreakEnds::Square);
            paintScanBackdropVignette(painter, rect, centre);
        }
        QImage beneath = blank();
        {
            QPainter painter(&beneath);
            painter.setRenderHint(QPainter::Antialiasing, true);
            paintScanBackdropBase(painter, rect, centre);
            paintScanBackdropVignette(painter, rect, centre);
            paintScanBackdropMotion(painter, rect, centre, seconds, BackdropClip::Rounded, 0.0, StreakEnds::Square,
                                    MotionInk::UnderVignette);
        }
        QVERIFY(overlaid != blank());
        const int worst = largestDifference(overlaid, beneath);
        QVERIFY2(worst <= allowed, qPrintable(QString::number(worst)));
    }

    void streakHash_data()
    {
        QTest::addColumn<uint>("j");
        QTest::addColumn<uint>("hash");
        QTest::newRow("0") << 0u << 12511804u;
        QTest::newRow("1") << 1u << 8309896u;
        QTest::newRow("95") << 95u << 12972237u;
    }

    void streakHash()
    {
        QFETCH(uint, j);
        QFETCH(uint, hash);
        QCOMPARE(scanStreakHash(j), quint32(hash));
    }
};

VORNEXA_TEST_MAIN_GUI(TestScanBackdrop)
#include "tst_scanbackdrop.moc"
