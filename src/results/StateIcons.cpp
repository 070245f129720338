/*
 * Measures colour contrast and builds icons with a recoloured checked state. contrastRatio()
 * linearises each channel, weights the three into a luminance and compares the two results.
 */
#include "results/StateIcons.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace StateIcons {

namespace {

double linearChannel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    // Colours stored as HSV or another model are converted first, so the channels read below are
    // RGB.
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF())
           + 0.0722 * linearChannel(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QIcon withCheckedColour(const QIcon &source, const QColor &checkedColour, int side)
{
    const QPixmap plain = source.pixmap(side, side);
    if (plain.isNull())
        return source;
    QPixmap checked = plain;
    QPainter painter(&checked);
    // SourceIn keeps the icon's own transparency and replaces just its colour, so the fill takes
    // the icon's shape. Painting detaches the copy, leaving plain unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(checked.rect(), checkedColour);
    painter.end();

    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        icon.addPixmap(plain, mode, QIcon::Off);
        icon.addPixmap(checked, mode, QIcon::On);
    }
    // Disabled stays the style's greyed form of the plain icon.
    return icon;
}

} // namespace StateIcons
