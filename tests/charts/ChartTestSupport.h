#pragma once

// Small helpers shared by the chart tests.

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QString>
#include <QStringList>

namespace chartstest {

// Every picture file name the scanner panel knows, relative to its folder.
QStringList allPanelPictures();

// Writes a small opaque PNG for each name (sub-folders are created).
bool writePictures(const QString &folder, const QStringList &names);

// The installed picture folder of this build tree.
QString installedPictureFolder();

// Resident memory of this process in bytes (Linux), or -1.
qint64 residentBytes();

// How far two pictures of the same size differ: the mean over every pixel
// of the largest colour channel difference, and how many pixels differ by
// more than `threshold` in some channel.
struct PictureDifference
{
    double mean = 0.0;
    int pixelsOff = 0;
    int pixels = 0;
    QString describe() const;
};
PictureDifference comparePictures(const QImage &a, const QImage &b, int threshold = 6);

// Counts the paint events a widget receives and the region they covered.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *watched);
    int count = 0;
    QRegion region;
    void reset()
    {
        count = 0;
        region = QRegion();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace chartstest
