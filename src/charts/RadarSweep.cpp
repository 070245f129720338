#include "charts/RadarSweep.h"

#include "charts/ChartColors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Entries of the colour table, as the painter's own gradients have.
constexpr int kTableSize = 1024;
// Table positions are kept in 16.16 fixed point.
constexpr double kFixedOne = 65536.0;
// Where the gradient is lit (its colours are transparent elsewhere), as a
// fraction of the turn, with a little to spare.
constexpr double kLitEnd = 0.35;
constexpr int kLitSamples = 48;

namespace scanner = vornexa::charts::colors::scanner;

struct Stop
{
    double at;
    QRgb colour;
};

// A bright edge at the angle that fades out over a third of the turn; every
// stop has the same colour, only its alpha changes.
constexpr Stop kStops[] = {{0.0, scanner::sweep::kAccentClear},
                           {0.07, scanner::sweep::kAccent},
                           {0.18, scanner::sweep::kAccentTail},
                           {0.34, scanner::sweep::kAccentClear},
                           {1.0, scanner::sweep::kAccentClear}};

// c times a / 255 per channel, rounded as the painter does.
QRgb byteMul(QRgb c, uint a)
{
    uint t = (c & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    uint x = ((c >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

} // namespace

QConicalGradient RadarSweep::gradient(const QPointF &centre, double angle)
{
    QConicalGradient sweep(centre, angle);
    for (const Stop &stop : kStops)
        sweep.setColorAt(stop.at, QColor::fromRgba(stop.colour));
    return sweep;
}

void RadarSweep::clear()
{
    // Assigned empty, so that the tables' memory is given back too.
    m_area = QRect();
    m_positions = QVector<quint32>();
    m_coverage = QVector<quint8>();
    m_frame = QImage();
}

qint64 RadarSweep::bytes() const
{
    return qint64(m_positions.capacity()) * qint64(sizeof(quint32)) + m_coverage.capacity() + m_frame.sizeInBytes();
}

void RadarSweep::prepare(const QPointF &centre, double radius, qreal ratio)
{
    if (isPrepared() && centre == m_centre && radius == m_radius && ratio == m_ratio)
        return;
    clear();
    m_centre = centre;
    m_radius = radius;
    m_ratio = ratio;
    if (!(radius > 0.0) || !(ratio > 0.0))
        return;
    const QRect area =
        QRectF((centre.x() - radius) * ratio, (centre.y() - radius) * ratio, 2 * radius * ratio, 2 * radius * ratio)
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);

    // The disc's smoothed edge, rasterised as the scene's own ellipse is.
    QImage disc(area.size(), QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-area.topLeft());
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, radius, radius);
    }

    // The table position of a pixel's centre at angle 0, as the painter's
    // conical gradient works it out: 1 - atan2(dy, dx) / 2 pi of the turn,
    // rounded to the nearest of the table's 1024 entries.
    const int count = area.width() * area.height();
    m_positions.resize(count);
    m_coverage.resize(count);
    for (int y = 0; y < area.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(disc.constScanLine(y));
        const double dy = (area.top() + y + 0.5) / ratio - centre.y();
        for (int x = 0; x < area.width(); ++x) {
            const int i = y * area.width() + x;
            m_coverage[i] = quint8(qAlpha(line[x]));
            const double dx = (area.left() + x + 0.5) / ratio - centre.x();
            double position = (1.0 - std::atan2(dy, dx) / (2.0 * kPi)) * (kTableSize - 1) + 0.5;
            position = std::fmod(position, double(kTableSize));
            if (position < 0)
                position += kTableSize;
            m_positions[i] = quint32(std::llround(position * kFixedOne)) & ((quint32(kTableSize) << 16) - 1);
        }
    }

    // The colour table: entry i holds the colour at (i + 0.5) / 1024,
    // interpolated between premultiplied stops.
    m_colours.resize(kTableSize);
    for (int i = 0; i < kTableSize; ++i) {
        const double at = std::min((i + 0.5) / kTableSize, 1.0);
        int k = 0;
        while (k + 2 < int(std::size(kStops)) && at > kStops[k + 1].at)
            ++k;
        const Stop &from = kStops[k];
        const Stop &to = kStops[k + 1];
        const double f = std::clamp((at - from.at) / (to.at - from.at), 0.0, 1.0);
        const double alpha = qAlpha(from.colour) + f * (qAlpha(to.colour) - qAlpha(from.colour));
        const auto channel = [alpha](int c) { return int(std::lround(c * alpha / 255.0)); };
        m_colours[i] = qRgba(channel(qRed(from.colour)), channel(qGreen(from.colour)), channel(qBlue(from.colour)),
                             int(std::lround(alpha)));
    }
    m_area = area;
    m_frame = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
}

// The device pixels of the disc where the gradient at angle is lit.
QRect RadarSweep::litBounds(double angle) const
{
    // Position p lies at the angle 2 pi (1 - p) - angle (radians, y down).
    const double turn = angle * kPi / 180.0;
    double left = m_centre.x(), right = left, top = m_centre.y(), bottom = top;
    for (int k = 0; k <= kLitSamples; ++k) {
        const double position = kLitEnd * k / kLitSamples;
        const double theta = 2.0 * kPi * (1.0 - position) - turn;
        // The arc between two samples bulges out by at most r (1 - cos(step / 2)).
        const double x = m_centre.x() + m_radius * std::cos(theta);
        const double y = m_centre.y() + m_radius * std::sin(theta);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const double bulge = m_radius * (1.0 - std::cos(kPi * kLitEnd / kLitSamples)) + 2.0;
    return QRectF(left * m_ratio, top * m_ratio, (right - left) * m_ratio, (bottom - top) * m_ratio)
        .adjusted(-bulge * m_ratio, -bulge * m_ratio, bulge * m_ratio, bulge * m_ratio)
        .toAlignedRect()
        .intersected(m_area);
}

void RadarSweep::draw(QPainter &painter, double angle)
{
    if (!isPrepared())
        return;
    const QRect lit = litBounds(angle);
    if (lit.isEmpty())
        return;
    // Turning the gradient by angle moves every pixel's table position by
    // -angle / 360 of the table's 1023 steps, taken modulo its 1024 entries
    // (the fixed-point sum wraps at a multiple of them).
    double shift = std::fmod(-angle / 360.0 * (kTableSize - 1), double(kTableSize));
    if (shift < 0)
        shift += kTableSize;
    const quint32 offset = quint32(std::llround(shift * kFixedOne));
    const QRgb *colours = m_colours.constData();
    const int stride = m_area.width();
    const int x0 = lit.left() - m_area.left();
    const int y0 = lit.top() - m_area.top();
    for (int y = 0; y < lit.height(); ++y) {
        const quint32 *positions = m_positions.constData() + (y0 + y) * stride + x0;
        const quint8 *coverage = m_coverage.constData() + (y0 + y) * stride + x0;
        QRgb *out = reinterpret_cast<QRgb *>(m_frame.scanLine(y));
        for (int x = 0; x < lit.width(); ++x) {
            const uint c = coverage[x];
            if (c == 0) {
                out[x] = 0;
                continue;
            }
            const QRgb colour = colours[((positions[x] + offset) >> 16) & (kTableSize - 1)];
            out[x] = c == 255 ? colour : byteMul(colour, c);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(QPointF(lit.topLeft()) / m_ratio, QSizeF(lit.size()) / m_ratio), m_frame,
                      QRectF(0, 0, lit.width(), lit.height()));
    painter.restore();
}
