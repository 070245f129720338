#include "charts/ScannerSoftLayers.h"

#include "charts/ChartColors.h"
#include "charts/ScanBackdrop.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vornexa::charts;
namespace scanner = vornexa::charts::colors::scanner;

namespace {

constexpr double kOrbBaseRadius = ScannerSoftLayers::kOrbBaseRadius;
// Core sprites kept for recent pulse strengths (see coreSprite): enough for
// the strengths between two packets down to about 6 packets a second.
constexpr int kCoreSpriteCount = 12;
// How far the breath (0..1) may move before the aura sprite is renewed.
constexpr double kAuraBreathStep = 0.06;
// Breath steps of the half-resolution aura: one sprite is kept for each of
// the kAuraSteps + 1 breaths k / kAuraSteps, so after one breath no aura is
// rendered again. Half a step moves the aura's middle by under one step of
// 255 and its edge by under one pixel.
constexpr int kAuraSteps = 16;
// Pulse strengths of the half-resolution core glow are matched to 1/64: the
// glow's radius then moves by well under a pixel between two of them.
constexpr double kGlowPulseSteps = 64.0;

qint64 pixmapBytes(const QPixmap &pixmap)
{
    return qint64(pixmap.width()) * pixmap.height() * std::max(pixmap.depth(), 8) / 8;
}

QColor ink(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

QColor withAlpha(QRgb rgb, int alpha)
{
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlpha(std::clamp(alpha, 0, 255));
    return colour;
}

QPen plainPen(const QColor &colour, double width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The area the aura may cover at any breath, in widget pixels.
QRectF auraArea(const ScannerSoftLayers::Geometry &g)
{
    const double radius = 0.58 * g.figure.width() + 2.0;
    const QPointF centre = g.figure.center();
    return QRectF(centre.x() - radius, centre.y() - 2.5 - radius, 2 * radius, 2 * radius + 2.5);
}

} // namespace

void ScannerSoftLayers::setHalfResolution(bool enabled)
{
    if (enabled == m_halfResolution)
        return;
    m_halfResolution = enabled;
    release();
}

void ScannerSoftLayers::prepare(const Geometry &geometry, const QSize &widgetSize, qreal ratio,
                                const std::function<void(QPainter &)> &paintSceneBase)
{
    m_ratio = ratio;
    if (!m_halfResolution) {
        m_sweep.prepare(geometry.centre, 2.05 * geometry.unit, ratio);
        return;
    }
    ensureBase(geometry, widgetSize, paintSceneBase);
    // The frame's sweep works in the frame's own pixels.
    m_softSweep.prepare(geometry.centre * scale(), 2.05 * geometry.unit * scale(), 1.0);
}

// The orb is opaque, with a radius of at least kOrbBaseRadius units (a pulse
// only widens it), and covers whatever lies inside it. The streaks' bright
// lines are too thin to be drawn at half resolution.
void ScannerSoftLayers::paintMotionOverFrame(QPainter &painter, const Geometry &g, double seconds) const
{
    if (m_halfResolution)
        paintScanBackdropMotion(painter, g.backdrop, g.centre, seconds, BackdropClip::Rectangle,
                                kOrbBaseRadius * g.unit, StreakEnds::Square, MotionInk::UnderVignette,
                                BackdropMarks::Lines);
    else
        paintScanBackdropMotion(painter, g.backdrop, g.centre, seconds, BackdropClip::Rectangle,
                                kOrbBaseRadius * g.unit, StreakEnds::Square, MotionInk::UnderVignette);
}

void ScannerSoftLayers::paintSweep(QPainter &painter, const Geometry &g, double angle)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(RadarSweep::gradient(g.centre, angle));
    painter.drawEllipse(g.centre, 2.05 * g.unit, 2.05 * g.unit);
}

void ScannerSoftLayers::drawSweep(QPainter &painter, double angle)
{
    m_sweep.draw(painter, angle);
}

void ScannerSoftLayers::release()
{
    m_coreSprites = QVector<PanelSprite>();
    m_shadowSprite = PanelSprite();
    m_auraSprite = PanelSprite();
    m_base = QImage();
    m_frame = QImage();
    m_sweep.clear();
    m_softSweep.clear();
    m_softGlows = QVector<SoftSprite>();
    m_softAuras = QVector<SoftSprite>();
}

qint64 ScannerSoftLayers::bytes() const
{
    qint64 total = m_sweep.bytes() + m_softSweep.bytes() + m_base.sizeInBytes() + m_frame.sizeInBytes()
                   + pixmapBytes(m_shadowSprite.pixmap) + pixmapBytes(m_auraSprite.pixmap);
    for (const PanelSprite &sprite : m_coreSprites)
        total += pixmapBytes(sprite.pixmap);
    for (const SoftSprite &sprite : m_softGlows)
        total += sprite.image.sizeInBytes();
    for (const SoftSprite &sprite : m_softAuras)
        total += sprite.image.sizeInBytes();
    return total;
}

void ScannerSoftLayers::paintCore(QPainter &painter, const QPointF &c, double unit, double pulse, CorePart part)
{
    const double core = kOrbBaseRadius * unit * (1.0 + 0.08 * pulse);
    if (part != CorePart::WithoutGlow) {
        QRadialGradient glow(c, 1.75 * core);
        glow.setColorAt(0.0, ink(scanner::core::kGlowCentre));
        glow.setColorAt(0.55, ink(scanner::core::kGlowMiddle));
        glow.setColorAt(1.0, ink(scanner::core::kGlowEdge));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(c, 1.75 * core, 1.75 * core);
    }
    if (part == CorePart::GlowOnly)
        return;

    if (pulse > 0.02) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(plainPen(withAlpha(scanner::core::kRing, int(std::lround(scanner::core::kRingPeakAlpha * pulse))),
                                1.5 + 1.4 * pulse));
        const double radius = (1.08 + 0.78 * (1.0 - pulse)) * core;
        painter.drawEllipse(c, radius, radius);
    }

    QRadialGradient orb(QPointF(c.x() - 0.3 * core, c.y() - 0.34 * core), 1.34 * core);
    orb.setColorAt(0.0, ink(scanner::core::kOrbHighlight));
    orb.setColorAt(0.18, ink(scanner::core::kOrbLight));
    orb.setColorAt(0.58, ink(scanner::core::kOrbMiddle));
    orb.setColorAt(1.0, ink(scanner::core::kOrbRim));
    painter.setPen(plainPen(ink(scanner::core::kOutline), 1.5));
    painter.setBrush(orb);
    painter.drawEllipse(c, core, core);
}

// The breathing aura about the lifted figure centre.
void ScannerSoftLayers::paintAura(QPainter &painter, const Geometry &g, double breath, bool smoothEdge)
{
    const double side = g.figure.width();
    const QPointF centre = g.figure.center();
    const QPointF lifted(centre.x(), centre.y() - 2.5 * breath);
    QRadialGradient aura(lifted, (0.54 + 0.06 * breath) * side);
    aura.setColorAt(0.0, withAlpha(scanner::figure::kAuraCentre, int(std::lround(scanner::figure::kAuraCentreAlphaRest
                                                                         + scanner::figure::kAuraCentreAlphaBreath * breath))));
    aura.setColorAt(0.6, withAlpha(scanner::figure::kAuraMiddle, int(std::lround(scanner::figure::kAuraMiddleAlphaRest
                                                                         + scanner::figure::kAuraMiddleAlphaBreath * breath))));
    aura.setColorAt(1.0, ink(scanner::figure::kAuraEdge));
    painter.setPen(Qt::NoPen);
    painter.setBrush(aura);
    // Beyond its radius the gradient is transparent, so the disc needs to
    // reach no further than that when the gradient is the smaller one. It
    // fades to nothing (at most 2 of 255) at the disc's edge, so smoothing
    // that edge cannot show.
    const double auraRadius = std::min(0.58, 0.54 + 0.06 * breath) * side;
    painter.setRenderHint(QPainter::Antialiasing, smoothEdge);
    painter.drawEllipse(lifted, auraRadius, auraRadius);
    painter.setRenderHint(QPainter::Antialiasing, true);
}

// The aura as a sprite. It breathes slowly: from one frame to the next its
// middle changes by half a step of 255 at most, and it is faint, so the
// sprite is rendered again only when the breath has moved by kAuraBreathStep
// (its middle's alpha by less than two steps of 255, which moves no colour
// by more than two steps, its edge, where it has faded out, by a few
// pixels), which spares most frames the gradient over a large disc.
const PanelSprite &ScannerSoftLayers::auraSprite(const Geometry &g, double breath)
{
    if (!m_auraSprite.pixmap.isNull() && std::abs(m_auraSprite.key - breath) < kAuraBreathStep)
        return m_auraSprite;
    m_auraSprite = PanelSprite::render(auraArea(g), m_ratio, std::move(m_auraSprite.pixmap),
                                       [&](QPainter &painter) { paintAura(painter, g, breath, false); });
    m_auraSprite.key = breath;
    return m_auraSprite;
}

// The soft shadow under the figure.
void ScannerSoftLayers::paintShadow(QPainter &painter, const Geometry &g)
{
    const double side = g.figure.width();
    painter.save();
    painter.translate(g.figure.center().x(), g.figure.bottom() - 0.03 * side);
    painter.scale(1.0, 0.22);
    QRadialGradient shadow(QPointF(0, 0), 0.46 * side);
    shadow.setColorAt(0.0, ink(scanner::figure::kGlowCentre));
    shadow.setColorAt(0.55, ink(scanner::figure::kGlowMiddle));
    shadow.setColorAt(1.0, ink(scanner::figure::kGlowEdge));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(0, 0), 0.46 * side, 0.46 * side);
    painter.restore();
}

// The core for this pulse strength. Each packet sets the pulse to 1 and
// every frame fades it by a fixed factor, so under a steady packet rate the
// same few strengths recur frame after frame: a few recent sprites are kept.
// A pulse ring's edge moves visibly with the smallest change of strength, so
// strengths are matched exactly; only a faint pulse, which draws no ring and
// hardly widens the orb, is taken to 1/4096, so that a pulse fading without
// packets comes to rest on one sprite.
const PanelSprite &ScannerSoftLayers::coreSprite(const Geometry &g, double pulse)
{
    const double clamped = std::clamp(pulse, 0.0, 1.0);
    const double key = clamped > 1.0 / 64.0 ? clamped : std::round(clamped * 4096.0) / 4096.0;
    for (int i = 0; i < m_coreSprites.size(); ++i) {
        if (m_coreSprites.at(i).key == key) {
            if (i > 0)
                m_coreSprites.move(i, 0);
            return m_coreSprites.first();
        }
    }
    QPixmap reuse;
    if (m_coreSprites.size() >= kCoreSpriteCount) {
        reuse = m_coreSprites.last().pixmap;
        m_coreSprites.removeLast();
    }
    // With the glow in the half-resolution frame, the sprite holds the
    // pulse ring and the orb only.
    const CorePart part = m_halfResolution ? CorePart::WithoutGlow : CorePart::All;
    const double core = kOrbBaseRadius * g.unit * (1.0 + 0.08 * key);
    double outer = 1.75 * core + 2.0;
    if (part == CorePart::WithoutGlow)
        outer = std::max(core + 2.0, (1.08 + 0.78 * (1.0 - key)) * core + (1.5 + 1.4 * key) / 2.0 + 2.0);
    const QPointF c = g.centre;
    PanelSprite sprite =
        PanelSprite::render(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), m_ratio, std::move(reuse),
                            [&](QPainter &painter) { paintCore(painter, c, g.unit, key, part); });
    sprite.key = key;
    m_coreSprites.prepend(std::move(sprite));
    return m_coreSprites.first();
}

const PanelSprite &ScannerSoftLayers::shadowSprite(const Geometry &g)
{
    if (m_shadowSprite.pixmap.isNull()) {
        const double rx = 0.46 * g.figure.width() + 1.0;
        const double ry = 0.22 * 0.46 * g.figure.width() + 1.0;
        const QPointF centre(g.figure.center().x(), g.figure.bottom() - 0.03 * g.figure.width());
        m_shadowSprite = PanelSprite::render(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry), m_ratio,
                                             QPixmap(), [&](QPainter &painter) { paintShadow(painter, g); });
    }
    return m_shadowSprite;
}

// The backdrop's still part at half resolution, with the figure's shadow,
// which is as soft; the frame is drawn over a copy of it every frame.
void ScannerSoftLayers::ensureBase(const Geometry &g, const QSize &widgetSize,
                                   const std::function<void(QPainter &)> &paintSceneBase)
{
    const QSize size(int(std::ceil(widgetSize.width() * m_ratio / 2.0)),
                     int(std::ceil(widgetSize.height() * m_ratio / 2.0)));
    if (!m_base.isNull() && m_base.size() == size)
        return;
    m_base = QImage(size, QImage::Format_RGB32);
    m_base.fill(ink(scanner::panel::kSurface));
    {
        QPainter painter(&m_base);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale(), scale());
        paintSceneBase(painter);
        paintScanBackdropVignette(painter, g.backdrop, g.centre);
        paintShadow(painter, g);
    }
    m_frame = QImage(size, QImage::Format_RGB32);
    m_softGlows = QVector<SoftSprite>();
    m_softAuras = QVector<SoftSprite>();
}

// The soft moving layers over the still backdrop: streaks and rings, the
// radar sweep, the core glow and the breathing aura.
void ScannerSoftLayers::paintFrame(const Geometry &g, double seconds, double sweepAngle, double pulse, double breath,
                                   const std::function<void(QPainter &)> &paintMoving)
{
    if (m_base.isNull() || m_frame.size() != m_base.size())
        return;
    std::memcpy(m_frame.bits(), m_base.constBits(), size_t(m_base.sizeInBytes()));
    QPainter painter(&m_frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale(), scale());
    paintScanBackdropMotion(painter, g.backdrop, g.centre, seconds, BackdropClip::Rectangle, kOrbBaseRadius * g.unit,
                            StreakEnds::Square, MotionInk::UnderVignette, BackdropMarks::Soft);
    painter.resetTransform();
    m_softSweep.draw(painter, sweepAngle);
    if (paintMoving) {
        painter.save();
        painter.scale(scale(), scale());
        paintMoving(painter);
        painter.restore();
    }
    const SoftSprite &glow = softGlowSprite(g, pulse);
    painter.drawImage(glow.at, glow.image);
    const SoftSprite &aura = softAuraSprite(g, breath);
    painter.drawImage(aura.at, aura.image);
}

// Lays the soft frame, scaled up smoothly, over the backdrop's rectangle
// (the overlay puts the rounded corners back). The painter's smooth
// transformation interpolates on this thread; the image's own smooth
// scaling would spread the same work over several threads at a higher
// total cost.
void ScannerSoftLayers::drawFrame(QPainter &painter, const Geometry &g, const QRect &dirty) const
{
    const QRectF &backdrop = g.backdrop;
    if (m_frame.isNull() || !backdrop.intersects(QRectF(dirty)))
        return;
    const double frameScale = scale();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(backdrop, m_frame, QRectF(backdrop.topLeft() * frameScale, backdrop.size() * frameScale));
    painter.restore();
}

ScannerSoftLayers::SoftSprite ScannerSoftLayers::renderSoftSprite(const QRectF &area, double pixelScale,
                                                                  const std::function<void(QPainter &)> &paint)
{
    const QRect device =
        QRectF(area.topLeft() * pixelScale, area.size() * pixelScale).toAlignedRect().adjusted(-1, -1, 1, 1);
    SoftSprite sprite;
    sprite.at = device.topLeft();
    sprite.image = QImage(device.size(), QImage::Format_ARGB32_Premultiplied);
    sprite.image.fill(Qt::transparent);
    QPainter painter(&sprite.image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(-QPointF(device.topLeft()));
    painter.scale(pixelScale, pixelScale);
    paint(painter);
    return sprite;
}

// The core glow for this pulse strength, in the soft frame's pixels; a few
// recent strengths are kept, as for the crisp core.
const ScannerSoftLayers::SoftSprite &ScannerSoftLayers::softGlowSprite(const Geometry &g, double pulse)
{
    const double key = std::round(std::clamp(pulse, 0.0, 1.0) * kGlowPulseSteps) / kGlowPulseSteps;
    for (int i = 0; i < m_softGlows.size(); ++i) {
        if (m_softGlows.at(i).key == key) {
            if (i > 0)
                m_softGlows.move(i, 0);
            return m_softGlows.first();
        }
    }
    if (m_softGlows.size() >= kCoreSpriteCount)
        m_softGlows.removeLast();
    const double outer = 1.75 * kOrbBaseRadius * g.unit * (1.0 + 0.08 * key) + 2.0;
    const QPointF c = g.centre;
    SoftSprite sprite =
        renderSoftSprite(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), scale(),
                         [&](QPainter &painter) { paintCore(painter, c, g.unit, key, CorePart::GlowOnly); });
    sprite.key = key;
    m_softGlows.prepend(std::move(sprite));
    return m_softGlows.first();
}

// The aura for the breath step nearest to breath, rendered once per step.
const ScannerSoftLayers::SoftSprite &ScannerSoftLayers::softAuraSprite(const Geometry &g, double breath)
{
    const int step = int(std::lround(std::clamp(breath, 0.0, 1.0) * kAuraSteps));
    if (m_softAuras.size() != kAuraSteps + 1)
        m_softAuras = QVector<SoftSprite>(kAuraSteps + 1);
    SoftSprite &entry = m_softAuras[step];
    if (entry.image.isNull()) {
        const double stepBreath = double(step) / kAuraSteps;
        entry = renderSoftSprite(auraArea(g), scale(),
                                 [&](QPainter &painter) { paintAura(painter, g, stepBreath, false); });
        entry.key = stepBreath;
    }
    return entry;
}

// The opaque orb covers the aura the soft frame holds under it: the same
// aura, scaled up, is laid over the orb's disc again.
void ScannerSoftLayers::tintOrbWithAura(QPainter &painter, const Geometry &g, double pulse, double breath)
{
    const SoftSprite &aura = softAuraSprite(g, breath);
    const double radius = kOrbBaseRadius * g.unit * (1.0 + 0.08 * pulse) + 0.75;
    const QRectF disc(g.centre.x() - radius, g.centre.y() - radius, 2 * radius, 2 * radius);
    const double frameScale = scale();
    QPainterPath clip;
    clip.addEllipse(disc);
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(disc, aura.image,
                      QRectF(disc.topLeft() * frameScale - QPointF(aura.at), disc.size() * frameScale));
    painter.restore();
}
