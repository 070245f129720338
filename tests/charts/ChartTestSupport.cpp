/*
 * Gives the chart tests picture files to load, a memory reading, an image comparison and a way to
 * watch repaints. The list from allPanelPictures can go straight into writePictures, which creates
 * the folders and files that a panel would read. comparePictures reduces two images to a
 * PictureDifference, whose describe method words the figures for a failure message. PaintCounter
 * keeps adding up from its construction until reset is called.
 */
#include "ChartTestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPaintEvent>

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace chartstest {

QStringList allPanelPictures()
{
    return {QStringLiteral("heart.png"),
            QStringLiteral("lungs.png"),
            QStringLiteral("brain.png"),
            QStringLiteral("liver.png"),
            QStringLiteral("kidneys.png"),
            QStringLiteral("digestive-system.png"),
            QStringLiteral("bloodstream.png"),
            QStringLiteral("pancreas.png"),
            QStringLiteral("thyroid.png"),
            QStringLiteral("skin-structure.png"),
            QStringLiteral("cellular-energy.png"),
            QStringLiteral("immune-system.png"),
            QStringLiteral("skeleton.png"),
            QStringLiteral("muscular-system.png"),
            QStringLiteral("nervous-system.png"),
            QStringLiteral("gender/female-skeleton-v2.png"),
            QStringLiteral("gender/female-nervous-system-v2.png")};
}

bool writePictures(const QString &folder, const QStringList &names)
{
    int hue = 0;
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QImage image(48, 48, QImage::Format_ARGB32);
        // The hue advances by 37 before it is used, so the first picture gets 37 and the tenth 370
        // % 360 = 10. Neighbours in the list therefore differ in colour.
        image.fill(QColor::fromHsv((hue += 37) % 360, 160, 220));
        if (!image.save(path, "PNG"))
            return false;
    }
    return true;
}

QString installedPictureFolder()
{
    return QStringLiteral(VORNEXA_BIN_DIR "/assets/images/scan-anatomy/");
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident set in pages, hence the page size below: 2500
    // pages of 4096 bytes give 10240000.
    if (fields.size() < 2)
        return -1;
    return fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

PictureDifference comparePictures(const QImage &a, const QImage &b, int threshold)
{
    PictureDifference difference;
    // Sizes that differ end the comparison here with a mean of 255, the largest possible, while
    // both pixel counts stay 0.
    if (a.size() != b.size()) {
        difference.mean = 255.0;
        return difference;
    }
    // RGB32 guarantees four bytes per pixel, which the QRgb casts below rely on, and leaves alpha
    // out of the comparison.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qint64 total = 0;
    for (int y = 0; y < left.height(); ++y) {
        const QRgb *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const QRgb *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            // For (10, 20, 30) against (14, 20, 23) the channel differences are 4, 0 and 7, so d
            // is 7 and exceeds the default threshold of 6.
            const int d = std::max({std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                                    std::abs(qBlue(l[x]) - qBlue(r[x]))});
            total += d;
            difference.pixelsOff += d > threshold ? 1 : 0;
        }
    }
    difference.pixels = left.width() * left.height();
    difference.mean = difference.pixels > 0 ? double(total) / difference.pixels : 0.0;
    return difference;
}

QString PictureDifference::describe() const
{
    return QStringLiteral("mean difference %1, %2 of %3 pixels off").arg(mean).arg(pixelsOff).arg(pixels);
}

PaintCounter::PaintCounter(QObject *watched)
{
    watched->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        ++count;
        // The region is a union, so painting the same area twice raises count by two but leaves
        // region unchanged.
        region += static_cast<QPaintEvent *>(event)->region();
    }
    // The base class returns false, so the watched object still receives the event and paints as
    // usual.
    return QObject::eventFilter(watched, event);
}

} // namespace chartstest
