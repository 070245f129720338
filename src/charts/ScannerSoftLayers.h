#pragma once

// The soft layers of the scanner panel's live scene: the radar sweep, the
// core glow, the breathing aura and the figure's shadow, and, at half
// resolution, the backdrop's soft moving marks and the panel's own moving
// marks that a half-resolution picture shows as well (the orbit rings and
// the band curve's glow) with them.
//
// At full resolution the sweep is drawn through its per-size tables, and
// the glow (with the orb), the shadow and the aura are sprites laid over the
// scene pixel for pixel. At half resolution they are
// drawn, with the backdrop, into a frame of half the device pixels, which
// the panel scales up once per frame; only the orb and its pulse ring stay
// a full-resolution sprite. Everything here is rebuilt on demand after
// release().

#include "charts/PanelSprite.h"
#include "charts/RadarSweep.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector>

#include <functional>

class QPainter;

class ScannerSoftLayers
{
public:
    // The orb's radius without a pulse, in units.
    static constexpr double kOrbBaseRadius = 0.83;

    // Where the soft layers lie, in widget pixels.
    struct Geometry
    {
        // The backdrop's plain rectangle.
        QRectF backdrop;
        // The orb's centre and the scene's unit size.
        QPointF centre;
        double unit = 28.0;
        // The figure's square.
        QRectF figure;
    };

    enum class CorePart { All, GlowOnly, WithoutGlow };
    // Core glow, pulse ring and orb about centre for a pulse strength.
    static void paintCore(QPainter &painter, const QPointF &centre, double unit, double pulse,
                          CorePart part = CorePart::All);
    // The soft shadow under the figure.
    static void paintShadow(QPainter &painter, const Geometry &geometry);
    // The breathing aura about the lifted figure centre.
    static void paintAura(QPainter &painter, const Geometry &geometry, double breath, bool smoothEdge);
    // The radar sweep: a conical gradient at angle degrees about the centre.
    static void paintSweep(QPainter &painter, const Geometry &geometry, double angle);

    // On by default; changing it releases everything.
    void setHalfResolution(bool enabled);
    bool halfResolution() const { return m_halfResolution; }

    // Readies the layers for a widget of widgetSize at the device pixel
    // ratio ratio. At half resolution this builds the frame's still base
    // (paintSceneBase draws the scene's still background in widget
    // coordinates; the vignette and the shadow go over it) unless it has
    // one of this size; the radar sweep's tables, for the frame's pixels or
    // the widget's.
    void prepare(const Geometry &geometry, const QSize &widgetSize, qreal ratio,
                 const std::function<void(QPainter &)> &paintSceneBase);

    // Half resolution: draws the frame for this moment (seconds of the
    // backdrop's clock, the sweep's angle in degrees, pulse and breath in
    // 0..1), lays it over the backdrop's part of dirty, and lays the
    // frame's aura again over the orb, which covers it. paintMoving, when
    // given, draws the caller's own moving marks into the frame after the
    // sweep (in widget coordinates; the painter is scaled to the frame).
    void paintFrame(const Geometry &geometry, double seconds, double sweepAngle, double pulse, double breath,
                    const std::function<void(QPainter &)> &paintMoving = {});
    void drawFrame(QPainter &painter, const Geometry &geometry, const QRect &dirty) const;
    void tintOrbWithAura(QPainter &painter, const Geometry &geometry, double pulse, double breath);

    // The backdrop's moving marks the frame does not hold, at full
    // resolution (all of them without the frame).
    void paintMotionOverFrame(QPainter &painter, const Geometry &geometry, double seconds) const;

    // Full resolution: the sweep at angle degrees through its tables, and
    // the sprites of the core for a pulse strength (without its glow at
    // half resolution), of the shadow, and of the aura for a breath.
    void drawSweep(QPainter &painter, double angle);
    const PanelSprite &coreSprite(const Geometry &geometry, double pulse);
    const PanelSprite &shadowSprite(const Geometry &geometry);
    const PanelSprite &auraSprite(const Geometry &geometry, double breath);

    // Frees every picture; bytes() is 0 after it.
    void release();
    qint64 bytes() const;

private:
    // A half-resolution picture in the frame's pixels.
    struct SoftSprite
    {
        QImage image;
        QPoint at;
        double key = -1.0;
    };
    // Frame pixels per widget pixel.
    double scale() const { return m_ratio / 2.0; }
    void ensureBase(const Geometry &geometry, const QSize &widgetSize,
                    const std::function<void(QPainter &)> &paintSceneBase);
    static SoftSprite renderSoftSprite(const QRectF &area, double scale, const std::function<void(QPainter &)> &paint);
    const SoftSprite &softGlowSprite(const Geometry &geometry, double pulse);
    const SoftSprite &softAuraSprite(const Geometry &geometry, double breath);

    bool m_halfResolution = true;
    qreal m_ratio = 1.0;
    // Core glow, pulse ring and orb for recent pulse strengths, most recent
    // first, and the figure's shadow.
    QVector<PanelSprite> m_coreSprites;
    PanelSprite m_shadowSprite;
    // The breathing aura for a recent breath (its key).
    PanelSprite m_auraSprite;
    // The half-resolution frame: the still backdrop with the figure's
    // shadow, and the frame with the moving soft layers drawn over it.
    QImage m_base;
    QImage m_frame;
    RadarSweep m_softSweep;
    // The sweep's tables at full resolution.
    RadarSweep m_sweep;
    // Core glows for recent pulse strengths (most recent first), and one
    // aura per breath step, in the frame's pixels.
    QVector<SoftSprite> m_softGlows;
    QVector<SoftSprite> m_softAuras;
};
