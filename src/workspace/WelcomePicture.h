#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The welcome picture of the camera view: a placeholder photograph of a
// practitioner on a soft green ground, a shaded bottom with the welcome
// title (and a subtitle when there is room) and a "WELLNESS GUIDE READY"
// badge. Painted without a photograph when none is found.
class WelcomePicture
{
public:
    struct Layout
    {
        QSize size;
        // The photograph fills the right 57 % with a fade over the left.
        bool rightPart = false;
        QRect photoTarget;
        bool subtitleShown = false;
        int margin = 0;
        int baseline = 0;
        QRect titleBox;
        int titlePointSize = 0;
        QRect subtitleBox;
        int subtitlePointSize = 0;
        // The badge as measured; paint() widens it when its text needs more room.
        QRect badge;
        int badgePointSize = 0;
    };

    // The label's contents size, or 800 x 520 when either side is below 50.
    static QSize pictureSize(const QSize &contentsSize);
    static Layout layoutFor(const QSize &size);
    // The region of a photograph of photoSize that covers target: the
    // largest one with the target's aspect ratio, centred horizontally, its
    // vertical centre at 0.38 of the height, kept inside the photograph.
    static QRect photoSourceRect(const QSize &photoSize, const QSize &target);
    // Files named "<sex>-*.png" in folder, sorted by name, where sex is
    // "male" for the gender word "male" (any letter case) and "female"
    // otherwise; without any, the "female-*.png" and "male-*.png" files.
    static QStringList candidatePhotographs(const QString &folder, const QString &genderWord);
    // One of the candidates picked at random, or empty.
    static QString choosePhotograph(const QString &folder, const QString &genderWord);
    static QImage paint(const QSize &size, const QString &photoPath, const QFont &baseFont);
};
