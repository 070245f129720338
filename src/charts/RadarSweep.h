#pragma once

// The scanner panel's radar sweep: a disc filled with a conical gradient (a
// bright edge that fades out over a third of the turn) that turns a little
// every frame.
//
// A conical gradient costs an arc tangent per pixel, and turning a
// pre-rendered picture costs a resampled read per pixel of its bounding
// box. Instead, each pixel's angle about the centre and the disc's smoothed
// edge are worked out once per size; a frame then looks every pixel of the
// lit wedge up in the gradient's colour table, shifted by the turn, and lays
// the result over the scene unscaled. The picture is the one the gradient
// gives, to within a step of the colour table.

#include <QConicalGradient>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QVector>

class QPainter;

class RadarSweep
{
public:
    // The gradient drawn from scratch: centre and angle as QConicalGradient
    // takes them (degrees, counter-clockwise).
    static QConicalGradient gradient(const QPointF &centre, double angle);

    // Works out the disc of radius (logical pixels) about centre for a
    // device pixel ratio. Cheap to call again with the same values.
    void prepare(const QPointF &centre, double radius, qreal ratio);
    void clear();
    bool isPrepared() const { return !m_area.isEmpty(); }
    // Bytes held by the per-size tables and the frame.
    qint64 bytes() const;

    // Draws the disc filled with gradient(centre, angle) with smoothed edges,
    // as drawEllipse(centre, radius, radius) with that brush would.
    void draw(QPainter &painter, double angle);

private:
    QRect litBounds(double angle) const;

    QPointF m_centre;
    double m_radius = 0.0;
    qreal m_ratio = 1.0;
    // The disc's bounding box in device pixels, and for each of its pixels
    // the gradient table position at angle 0 (16.16 fixed point) and the
    // disc's coverage (0..255).
    QRect m_area;
    QVector<quint32> m_positions;
    QVector<quint8> m_coverage;
    // The gradient's colour table, premultiplied.
    QVector<QRgb> m_colours;
    // The frame's lit wedge, reused between frames.
    QImage m_frame;
};
