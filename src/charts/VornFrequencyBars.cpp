#include "charts/VornFrequencyBars.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"
#include "charts/PanelSprite.h"
#include "charts/ScanBackdrop.h"
#include "charts/ScannerSoftLayers.h"
#include "charts/ScannerWelcomeCard.h"
#include "charts/SmoothCurve.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

using namespace vornexa::charts;
namespace scanner = vornexa::charts::colors::scanner;

namespace {

// The bytes of a picture file that decodes (its header is read, not its
// pixels); empty when it is missing or not a picture. The decoded picture
// is many times the file's size and is only needed to scale it.
QByteArray pictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() && reader.size().isValid() ? bytes : QByteArray();
}

QPixmap decodedPicture(const QByteArray &bytes)
{
    QPixmap picture;
    picture.loadFromData(bytes);
    return picture;
}

struct CatalogueRow
{
    const char *name;
    const char *file;
};

// Shown for every profile, in this order.
const CatalogueRow kBaseRows[] = {
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Cardiovascular system"), "heart.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Respiratory system"), "lungs.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Brain and cognition"), "brain.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Liver support"), "liver.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Kidney system"), "kidneys.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Digestive system"), "digestive-system.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Circulatory activity"), "bloodstream.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Pancreatic system"), "pancreas.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Thyroid system"), "thyroid.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Skin structure"), "skin-structure.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Cellular energy"), "cellular-energy.png"},
};

const CatalogueRow kMaleRows[] = {
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Immune and lymphatic system"), "immune-system.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Skeletal structure"), "skeleton.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Muscular system"), "muscular-system.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Nervous system"), "nervous-system.png"},
};

const CatalogueRow kFemaleRows[] = {
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Female skeletal structure"), "gender/female-skeleton-v2.png"},
    {QT_TRANSLATE_NOOP("VornFrequencyBars", "Female nervous system"), "gender/female-nervous-system-v2.png"},
};

int randomBelow(int n)
{
    return n > 0 ? int(QRandomGenerator::global()->bounded(n)) : 0;
}

qint64 steadyMilliseconds()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

double basePointSize(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
}

// The activity band's caption font.
QFont bandFontFor(const QFont &base)
{
    QFont font = sizedFont(base, std::max(basePointSize(base) - 1.5, 7.0), true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}

// The live scene's header and footer font, derived from the band's.
QFont headerFontFor(const QFont &base)
{
    const QFont band = bandFontFor(base);
    QFont font = sizedFont(band, std::max(band.pointSizeF() - 0.5, 8.0), true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    return font;
}

// The smallest rectangle holding every pixel of the picture that is not
// fully transparent; empty for an empty picture.
QRect visibleBounds(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Tile sizes of the sprites' runs: larger tiles mean fewer runs to draw,
// smaller ones fewer empty pixels.
constexpr int kRingTile = 32;
constexpr int kLineTile = 4;

constexpr int kOrbitCount = 3;
// The orb's radius without a pulse, in units.
constexpr double kOrbBaseRadius = ScannerSoftLayers::kOrbBaseRadius;
// Angular pieces each orbit ring's dashes are filled in (see ensureOrbitPieces).
constexpr int kOrbitPieceCount = 16;

qint64 pixmapBytes(const QPixmap &pixmap)
{
    return qint64(pixmap.width()) * pixmap.height() * std::max(pixmap.depth(), 8) / 8;
}

QColor ink(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}

// The dashed pen of orbit ring i (0-based) and its radius at unit size u.
QPen orbitPen(int i)
{
    QPen pen(ink(scanner::orbit::kRings[i]), i < 2 ? 2.0 : 1.25, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({double(i + 5), 3.5});
    return pen;
}

double orbitRadius(int i, double unit)
{
    return (1.18 + 0.38 * i) * unit;
}

QPen plainPen(const QColor &colour, double width = 1.0)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The band curve's points: one per level, spread over the band's width.
CurvePoints bandCurvePoints(const QVector<double> &levels, const QRectF &band)
{
    CurvePoints points;
    const int n = levels.size();
    if (n < 2)
        return points;
    for (int i = 0; i < n; ++i) {
        const double x = band.left() + band.width() * i / (n - 1);
        const double y = std::clamp(band.center().y() - band.height() * (levels.at(i) - 0.46) * 0.88, band.top() + 2.0,
                                    std::max(band.top() + 2.0, band.bottom() - 2.0));
        points.append(QPointF(x, y));
    }
    return points;
}

} // namespace

// The panel's geometry for its current size.
struct VornFrequencyBars::Layout
{
    QRectF outer;
    QRectF inner;
    QRectF stage;
    QPointF centre;
    double unit = 28.0;
    double figureSide = 90.0;
    QRectF figure;
    QRectF band;
    QRectF card;
    // Where the soft layers lie.
    ScannerSoftLayers::Geometry soft;
};

VornFrequencyBars::VornFrequencyBars(QWidget *parent)
    : QWidget(parent)
{
    initialise(QCoreApplication::applicationDirPath() + QLatin1String(kScanAnatomyFolder));
}

VornFrequencyBars::VornFrequencyBars(const QString &imageFolder, QWidget *parent)
    : QWidget(parent)
{
    QString folder = imageFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    initialise(folder);
}

VornFrequencyBars::~VornFrequencyBars()
{
    m_timer.stop();
}

void VornFrequencyBars::initialise(const QString &imageFolder)
{
    m_levels = QVector<double>(kPanelLevelCount, kPanelRestLevel);
    m_targets = m_levels;
    m_clock = steadyMilliseconds;
    m_anatomyProfile = QLatin1String(kProfileNeutral);
    m_imageFolder = imageFolder;
    m_dwellLength = kPanelInitialDwellTicks;

    m_timer.setInterval(kPanelFrameIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VornFrequencyBars::tickFrequencyBars);

    setObjectName(QStringLiteral("vornFrequencyBars"));
    setAccessibleName(tr("Scanner panel"));
    setAccessibleDescription(tr("Animated visual feedback while the device link is active. "
                                "It is decoration, not a health measurement or a diagnosis."));
    setMinimumHeight(kPanelMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every pixel is painted, so nothing below needs to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);

    // The welcome card is the first thing painted; the body-system pictures
    // wait until they are needed (see ensureCatalogue).
    m_welcomeCard.setPicture(pictureFile(m_imageFolder + QLatin1String(kWelcomeImageFile)));
}

void VornFrequencyBars::ensureCatalogue() const
{
    // Loading fills only the catalogue and its derived state; callers that
    // merely ask about it see the same answers as after an eager load.
    if (!m_catalogueLoaded)
        const_cast<VornFrequencyBars *>(this)->loadBodySystemCatalogue(m_anatomyProfile);
}

QString VornFrequencyBars::profileForGender(const QString &gender)
{
    const QString text = gender.trimmed().toLower();
    if (text.startsWith(QLatin1Char('f')))
        return QLatin1String(kProfileFemale);
    if (text.startsWith(QLatin1Char('m')))
        return QLatin1String(kProfileMale);
    return QLatin1String(kProfileNeutral);
}

void VornFrequencyBars::setAnatomyProfile(const QString &gender)
{
    const QString profile = profileForGender(gender);
    if (profile == m_anatomyProfile)
        return;
    if (!m_catalogueLoaded) {
        // Loaded for this profile when first needed.
        m_anatomyProfile = profile;
        return;
    }
    loadBodySystemCatalogue(profile);
    // Only the live scene shows the profile and its pictures.
    if (m_scanning)
        update(movingRect());
}

void VornFrequencyBars::loadBodySystemCatalogue(const QString &profile)
{
    m_catalogue.clear();
    m_scaledIcons.clear();
    m_iconCacheSize = QSize();
    m_anatomyProfile = profile;
    m_catalogueLoaded = true;

    const auto addRows = [this](const CatalogueRow *rows, int count) {
        for (int i = 0; i < count; ++i) {
            const QByteArray picture = pictureFile(m_imageFolder + QLatin1String(rows[i].file));
            if (picture.isEmpty())
                continue;
            m_catalogue.append({QCoreApplication::translate("VornFrequencyBars", rows[i].name), picture});
        }
    };
    addRows(kBaseRows, int(std::size(kBaseRows)));
    if (profile == QLatin1String(kProfileMale))
        addRows(kMaleRows, int(std::size(kMaleRows)));
    else if (profile == QLatin1String(kProfileFemale))
        addRows(kFemaleRows, int(std::size(kFemaleRows)));

    m_currentSystem = m_catalogue.isEmpty() ? -1 : 0;
    m_nextSystem = m_currentSystem;
    m_transitioning = false;
    m_transition = 0.0;
    m_dwellTicks = 0;
}

void VornFrequencyBars::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    if (scanning) {
        ensureCatalogue();
        // Decoded and scaled before the scene's layers are made, unless the
        // idle moment after the first paint did it already.
        ensureIconCache(layout().figure.size().toSize());
        m_scanStartMs = m_clock();
        if (!m_catalogue.isEmpty())
            m_currentSystem = randomBelow(m_catalogue.size());
        m_nextSystem = m_currentSystem;
        m_transitioning = false;
        m_transition = 0.0;
        m_dwellTicks = 0;
        m_dwellLength = kPanelDwellBaseTicks + randomBelow(kPanelDwellSpreadTicks);
        m_timer.start();
    } else {
        m_timer.stop();
        m_levels.fill(kPanelRestLevel);
        m_targets.fill(kPanelRestLevel);
        // The welcome card needs none of the scene's layers and sprites.
        releaseScanLayers();
    }
    update();
}

void VornFrequencyBars::setProgress(double progress)
{
    const double clamped = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    // The welcome card does not show the progress. While the animation
    // runs, its next frame (at most 33 ms away) repaints the ring and the
    // band with everything else: a repaint of its own would cost nearly a
    // whole frame.
    if (m_scanning && !m_timer.isActive()) {
        update(progressRect());
        update(layout().band.toAlignedRect().adjusted(-4, -4, 4, 4));
    }
}

void VornFrequencyBars::triggerPulse()
{
    if (m_scanning)
        m_pulse = 1.0;
}

void VornFrequencyBars::setTimeSource(std::function<qint64()> monotonicMs)
{
    m_clock = monotonicMs ? std::move(monotonicMs) : std::function<qint64()>(steadyMilliseconds);
    if (m_scanStartMs >= 0)
        m_scanStartMs = m_clock();
}

double VornFrequencyBars::scanSeconds() const
{
    if (m_scanStartMs < 0)
        return 0.0;
    return double(m_clock() - m_scanStartMs) / 1000.0;
}

QString VornFrequencyBars::systemName(int index) const
{
    ensureCatalogue();
    return index >= 0 && index < m_catalogue.size() ? m_catalogue.at(index).name : QString();
}

QStringList VornFrequencyBars::systemNames() const
{
    ensureCatalogue();
    QStringList names;
    for (const BodySystemVisual &visual : m_catalogue)
        names << visual.name;
    return names;
}

int VornFrequencyBars::shownSystem() const
{
    ensureCatalogue();
    if (m_catalogue.isEmpty())
        return -1;
    const int shown = (m_transitioning && m_transition >= 0.5) ? m_nextSystem : m_currentSystem;
    return shown >= 0 && shown < m_catalogue.size() ? shown : -1;
}

QString VornFrequencyBars::headerProfileText() const
{
    QString profile = QStringLiteral("NEUTRAL VISUALS");
    if (m_anatomyProfile == QLatin1String(kProfileFemale))
        profile = QStringLiteral("FEMALE PROFILE");
    else if (m_anatomyProfile == QLatin1String(kProfileMale))
        profile = QStringLiteral("MALE PROFILE");
    return QStringLiteral("ACTIVE SCAN \u00B7 %1").arg(profile);
}

QString VornFrequencyBars::headerSystemText() const
{
    const int shown = shownSystem();
    return shown >= 0 ? m_catalogue.at(shown).name.toUpper() : QString();
}

QString VornFrequencyBars::sessionText() const
{
    return QStringLiteral("SESSION %1%").arg(std::lround(100.0 * m_progress));
}

void VornFrequencyBars::tickFrequencyBars()
{
    ensureCatalogue();
    m_phase += kPanelPhaseStep;
    m_pulse *= kPanelPulseDecay;

    const int count = m_catalogue.size();
    if (count > 1) {
        if (m_transitioning) {
            m_transition += kPanelTransitionStep;
            if (m_transition >= 1.0) {
                m_currentSystem = m_nextSystem;
                m_transition = 0.0;
                m_transitioning = false;
                m_dwellTicks = 0;
                m_dwellLength = kPanelDwellBaseTicks + randomBelow(kPanelDwellSpreadTicks);
            }
        } else if (++m_dwellTicks >= m_dwellLength) {
            do {
                m_nextSystem = randomBelow(count);
            } while (m_nextSystem == m_currentSystem);
            m_transitioning = true;
            m_transition = 0.0;
        }
    }

    ++m_tickCount;
    if (m_tickCount % kPanelTargetEveryTicks == 0) {
        for (int i = 0; i < m_targets.size(); ++i) {
            const int k = randomBelow(1000);
            const double a = std::sin(0.15 * i + 3.6 * m_phase);
            const double b = std::sin(2.2 * m_phase + 0.34 * i);
            double v =
                ((a * 0.5 + 0.5) * 0.29 + (b * 0.5 + 0.5) * 0.48 + (k / 1000.0) * 0.23) * (0.72 + 0.28 * m_pulse);
            v = std::clamp(v, 0.0, 1.0);
            m_targets[i] = 0.08 + 0.92 * v;
        }
    }
    for (int i = 0; i < m_levels.size(); ++i)
        m_levels[i] += (m_targets.at(i) - m_levels.at(i)) * kPanelLevelEase;

    update(movingRect());
}

QRectF VornFrequencyBars::welcomeHeadlineBox() const
{
    return ScannerWelcomeCard::headlineBox(layout().card);
}

VornFrequencyBars::Layout VornFrequencyBars::layout() const
{
    Layout g;
    g.outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    g.inner = g.outer.adjusted(8, 8, -8, -8);
    g.stage = g.inner.adjusted(16, 31, -16, -44);
    g.centre = QPointF(g.stage.center().x(), g.stage.top() + 0.46 * g.stage.height());
    g.unit = std::max(0.2 * std::min(g.stage.width(), g.stage.height()), 28.0);
    g.figureSide = std::max(std::min(0.64 * g.stage.width(), 0.9 * g.stage.height()), 90.0);
    g.figure = QRectF(g.centre.x() - g.figureSide / 2.0, g.centre.y() - g.figureSide / 2.0 - 0.04 * g.unit,
                      g.figureSide, g.figureSide);
    const double bandHeight = std::min(62.0, 0.25 * g.stage.height());
    g.band = QRectF(g.stage.left(), g.stage.bottom() - bandHeight, g.stage.width(), bandHeight);
    g.card = g.inner.adjusted(2, 2, -2, -2);
    g.soft.backdrop = g.inner.adjusted(2, 2, -2, -2);
    g.soft.centre = g.centre;
    g.soft.unit = g.unit;
    g.soft.figure = g.figure;
    return g;
}

QRect VornFrequencyBars::movingRect() const
{
    // The backdrop moves everywhere inside the inner frame; the frame's
    // outline and the outer card stay as they are.
    return layout().inner.toAlignedRect().adjusted(1, 1, -1, -1);
}

QRect VornFrequencyBars::progressRect() const
{
    const Layout g = layout();
    const double core = kOrbBaseRadius * g.unit * (1.0 + 0.08 * m_pulse);
    const double radius = std::max(0.54 * g.figureSide, 1.18 * core) + 4.0;
    return QRectF(g.centre.x() - radius, g.centre.y() - radius, 2 * radius, 2 * radius).toAlignedRect();
}

void VornFrequencyBars::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidateLayers();
}

void VornFrequencyBars::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal)
        invalidateLayers();
}

void VornFrequencyBars::invalidateLayers()
{
    m_welcomeLayer = QPixmap();
    releaseScanLayers();
}

// Everything the live scene keeps between frames, except the scaled icons
// (rescaled only when the figure's size or the catalogue changes).
void VornFrequencyBars::releaseScanLayers()
{
    m_sceneBaseLayer = QPixmap();
    m_sceneOverlayLayer = QPixmap();
    m_softLayers.release();
    m_orbitPieces = QVector<QVector<QPainterPath>>();
    m_orbitDashes = QVector<QVector<OrbitDash>>();
    m_orbitUnit = -1.0;
    m_ringSprite = PanelSprite();
    m_ringSpan = 0;
    m_gridSprite = PanelSprite();
    for (TextSprite &entry : m_textSprites)
        entry = TextSprite();
}

qint64 VornFrequencyBars::scanLayerBytes() const
{
    qint64 bytes = pixmapBytes(m_sceneBaseLayer) + pixmapBytes(m_sceneOverlayLayer) + m_softLayers.bytes()
                   + pixmapBytes(m_ringSprite.pixmap) + pixmapBytes(m_gridSprite.pixmap);
    for (const TextSprite &entry : m_textSprites)
        bytes += pixmapBytes(entry.sprite.pixmap);
    return bytes;
}

QPixmap VornFrequencyBars::makeLayer(bool opaque) const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap layer(size() * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(opaque ? ink(scanner::panel::kSurface) : QColor(Qt::transparent));
    return layer;
}

void VornFrequencyBars::ensureLayers(const Layout &geometry)
{
    if (m_scanning) {
        if (m_sceneBaseLayer.isNull()) {
            m_sceneBaseLayer = makeLayer(true);
            QPainter painter(&m_sceneBaseLayer);
            painter.setFont(font());
            painter.setRenderHint(QPainter::Antialiasing, true);
            paintSceneBase(painter, geometry);
            // The vignette goes under the moving marks, which are drawn in
            // the colours it would give them (see MotionInk).
            paintScanBackdropVignette(painter, geometry.inner.adjusted(2, 2, -2, -2), geometry.centre);
        }
        if (m_sceneOverlayLayer.isNull()) {
            m_sceneOverlayLayer = makeLayer(false);
            QPainter painter(&m_sceneOverlayLayer);
            painter.setFont(font());
            painter.setRenderHint(QPainter::Antialiasing, true);
            paintSceneOverlay(painter, geometry, false);
            // The moving backdrop is clipped to its plain rectangle; the
            // overlay puts the untouched background back in the four
            // corners outside its rounded rectangle.
            const QRectF backdrop = geometry.inner.adjusted(2, 2, -2, -2);
            QPainterPath corners;
            corners.addRect(backdrop);
            QPainterPath rounded;
            rounded.addRoundedRect(backdrop, 12, 12);
            painter.setClipPath(corners.subtracted(rounded));
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawPixmap(QPointF(0, 0), m_sceneBaseLayer);
        }
        m_softLayers.prepare(geometry.soft, size(), devicePixelRatioF(), [&](QPainter &painter) {
            painter.setFont(font());
            paintSceneBase(painter, geometry);
        });
    } else if (m_welcomeLayer.isNull()) {
        m_welcomeLayer = makeLayer(true);
        QPainter painter(&m_welcomeLayer);
        painter.setFont(font());
        painter.setRenderHint(QPainter::Antialiasing, true);
        paintWelcome(painter, geometry);
    }
}

void VornFrequencyBars::setHalfResolutionLayers(bool enabled)
{
    if (enabled == m_softLayers.halfResolution())
        return;
    m_softLayers.setHalfResolution(enabled);
    invalidateLayers();
    update();
}

void VornFrequencyBars::setLayerCaching(bool enabled)
{
    if (enabled == m_layerCaching)
        return;
    m_layerCaching = enabled;
    invalidateLayers();
    update();
}

void VornFrequencyBars::paintEvent(QPaintEvent *event)
{
    if (width() < 1 || height() < 1)
        return;
    // Once the window is on screen, load the pictures in the next idle
    // moment, so the first scan start does not wait for them either.
    if (!m_catalogueLoaded && !m_preloadQueued) {
        m_preloadQueued = true;
        // The pictures are scaled for the figure right away: the panel keeps
        // them at the size it draws them, not as decoded files.
        QTimer::singleShot(0, this, [this] {
            ensureCatalogue();
            ensureIconCache(layout().figure.size().toSize());
        });
    }
    const Layout geometry = layout();
    if (!m_layerCaching) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (!m_scanning) {
            paintWelcome(painter, geometry);
            return;
        }
        paintSceneBase(painter, geometry);
        paintScanBackdropMotion(painter, geometry.inner.adjusted(2, 2, -2, -2), geometry.centre, scanSeconds());
        painter.setFont(font());
        paintSceneOverlay(painter, geometry, true);
        paintLiveScene(painter, geometry);
        return;
    }
    ensureLayers(geometry);

    QPainter painter(this);
    const QRect dirty = event->rect();
    if (!m_scanning) {
        painter.drawPixmap(dirty, m_welcomeLayer,
                           QRectF(QPointF(dirty.topLeft()) * m_welcomeLayer.devicePixelRatio(),
                                  QSizeF(dirty.size()) * m_welcomeLayer.devicePixelRatio())
                               .toAlignedRect());
        return;
    }
    const qreal ratio = m_sceneBaseLayer.devicePixelRatio();
    const auto baseSource = [ratio](const QRect &area) {
        return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
    };
    if (m_softLayers.halfResolution()) {
        // The backdrop with its soft moving layers comes from the soft
        // frame; only the thin margin around it from the full-size base.
        m_softLayers.paintFrame(geometry.soft, scanSeconds(), -105.0 * m_phase, m_pulse,
                                (std::sin(0.62 * m_phase) + 1.0) / 2.0, [&](QPainter &frame) {
                                    paintOrbitRings(frame, geometry);
                                    paintBandGlow(frame, geometry);
                                });
        const QRect backdrop = geometry.inner.adjusted(2, 2, -2, -2).toAlignedRect();
        for (const QRect &part : QRegion(dirty).subtracted(QRegion(backdrop)))
            painter.drawPixmap(part, m_sceneBaseLayer, baseSource(part));
        m_softLayers.drawFrame(painter, geometry.soft, dirty);
    } else {
        painter.drawPixmap(dirty, m_sceneBaseLayer, baseSource(dirty));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    m_softLayers.paintMotionOverFrame(painter, geometry.soft, scanSeconds());
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The overlay is transparent but for its few still marks: only their
    // pieces are laid over the frame.
    for (const QRect &piece : overlayPieces(geometry)) {
        const QRect target = piece.intersected(dirty);
        if (target.isEmpty())
            continue;
        painter.drawPixmap(target, m_sceneOverlayLayer,
                           QRectF(QPointF(target.topLeft()) * ratio, QSizeF(target.size()) * ratio).toAlignedRect());
    }
    paintLiveScene(painter, geometry);
}

// Fill, outer card, inner frame and the still part of the backdrop.
void VornFrequencyBars::paintSceneBase(QPainter &painter, const Layout &g) const
{
    painter.fillRect(QRectF(rect()), ink(scanner::panel::kSurface));

    QLinearGradient cardFill(g.outer.topLeft(), g.outer.bottomRight());
    cardFill.setColorAt(0.0, ink(scanner::panel::kCardSurfaceStart));
    cardFill.setColorAt(0.48, ink(scanner::panel::kCardSurfaceMiddle));
    cardFill.setColorAt(1.0, ink(scanner::panel::kCardSurfaceEnd));
    painter.setPen(plainPen(ink(scanner::panel::kCardOutline)));
    painter.setBrush(cardFill);
    painter.drawRoundedRect(g.outer, 18, 18);

    painter.setPen(plainPen(ink(m_scanning ? scanner::panel::kFrameOutline : scanner::panel::kFrameOutlineIdle)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(g.inner, 14, 14);

    if (m_scanning)
        paintScanBackdropBase(painter, g.inner.adjusted(2, 2, -2, -2), g.centre);
}

// Where the overlay's still marks lie: the stage's two edges with their
// brackets and ticks, the footer's strip along the inner frame's bottom,
// and the four corners outside the backdrop's rounded rectangle.
QVector<QRect> VornFrequencyBars::overlayPieces(const Layout &g) const
{
    const QRectF &s = g.stage;
    const double reach = std::max(std::clamp(0.045 * s.width(), 13.0, 25.0), 10.0) + 3.0;
    const QRectF backdrop = g.inner.adjusted(2, 2, -2, -2);
    const double footerHeight = QFontMetricsF(headerFontFor(font())).height() + 4.0;
    const double corner = 14.0;
    const QVector<QRectF> pieces = {
        QRectF(s.left() - 3.0, s.top() - 3.0, reach, s.height() + 6.0),
        QRectF(s.right() + 3.0 - reach, s.top() - 3.0, reach, s.height() + 6.0),
        QRectF(g.inner.left(), g.inner.bottom() - 9.0 - footerHeight, g.inner.width(), footerHeight + 2.0),
        QRectF(backdrop.topLeft(), QSizeF(corner, corner)),
        QRectF(backdrop.right() - corner, backdrop.top(), corner, corner),
        QRectF(backdrop.left(), backdrop.bottom() - corner, corner, corner),
        QRectF(backdrop.right() - corner, backdrop.bottom() - corner, corner, corner),
    };
    QVector<QRect> aligned;
    aligned.reserve(pieces.size());
    for (const QRectF &piece : pieces)
        aligned.append(piece.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect()));
    return aligned;
}

// The still marks drawn over the moving backdrop: the vignette (unless the
// caller has put it under the moving marks), corner brackets, edge ticks and
// the footer (nothing else ever reaches the footer's strip).
void VornFrequencyBars::paintSceneOverlay(QPainter &painter, const Layout &g, bool withVignette) const
{
    if (withVignette)
        paintScanBackdropVignette(painter, g.inner.adjusted(2, 2, -2, -2), g.centre);

    const QRectF &s = g.stage;
    const double bracket = std::clamp(0.045 * s.width(), 13.0, 25.0);
    painter.setPen(plainPen(ink(scanner::stage::kOutline), 1.4));
    painter.drawLine(QLineF(s.left(), s.top(), s.left() + bracket, s.top()));
    painter.drawLine(QLineF(s.left(), s.top(), s.left(), s.top() + bracket));
    painter.drawLine(QLineF(s.right(), s.top(), s.right() - bracket, s.top()));
    painter.drawLine(QLineF(s.right(), s.top(), s.right(), s.top() + bracket));
    painter.drawLine(QLineF(s.left(), s.bottom(), s.left() + bracket, s.bottom()));
    painter.drawLine(QLineF(s.left(), s.bottom(), s.left(), s.bottom() - bracket));
    painter.drawLine(QLineF(s.right(), s.bottom(), s.right() - bracket, s.bottom()));
    painter.drawLine(QLineF(s.right(), s.bottom(), s.right(), s.bottom() - bracket));

    painter.setPen(plainPen(ink(scanner::stage::kRule)));
    for (int i = 1; i <= 9; ++i) {
        const double y = s.top() + s.height() * i / 10.0;
        const double tick = i == 5 ? 10.0 : (i % 2 == 1 ? 4.0 : 7.0);
        painter.drawLine(QLineF(s.left(), y, s.left() + tick, y));
        painter.drawLine(QLineF(s.right(), y, s.right() - tick, y));
    }

    painter.setFont(headerFontFor(font()));
    painter.setPen(ink(scanner::stage::kCaption));
    const QRectF footer = g.inner.adjusted(14, 0, -14, -9);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                     fittedText(painter.font(), QStringLiteral("LIVE DEVICE ACTIVITY \u00B7 VISUAL FEEDBACK ONLY"),
                                Qt::ElideRight, footer.width()));
}

void VornFrequencyBars::paintWelcome(QPainter &painter, const Layout &g)
{
    paintSceneBase(painter, g);
    m_welcomeCard.paint(painter, g.card, width(), font());
}

void VornFrequencyBars::paintLiveScene(QPainter &painter, const Layout &g)
{
    const QRectF &s = g.stage;
    const QPointF c = g.centre;
    const double u = g.unit;
    // The soft layers (sweep, core glow, shadow and aura) lie in the
    // half-resolution frame already when it is used.
    const bool soft = m_layerCaching && m_softLayers.halfResolution();
    const double breath = (std::sin(0.62 * m_phase) + 1.0) / 2.0;

    if (!m_layerCaching)
        ScannerSoftLayers::paintSweep(painter, g.soft, -105.0 * m_phase);
    else if (!soft)
        m_softLayers.drawSweep(painter, -105.0 * m_phase);
    // Travelling scan line.
    const double lineY = s.top() + 12.0 + (std::sin(1.7 * m_phase) + 1.0) * 0.5 * (s.height() - 24.0);
    QLinearGradient glowBand(QPointF(0, lineY - 13), QPointF(0, lineY + 13));
    glowBand.setColorAt(0.0, ink(scanner::scanLine::kGlowClear));
    glowBand.setColorAt(0.5, ink(scanner::scanLine::kGlow));
    glowBand.setColorAt(1.0, ink(scanner::scanLine::kGlowClear));
    painter.fillRect(QRectF(s.left(), lineY - 13, s.width(), 26), glowBand);
    QLinearGradient lineBrush(QPointF(s.left(), 0), QPointF(s.right(), 0));
    lineBrush.setColorAt(0.0, ink(scanner::scanLine::kAccentClear));
    lineBrush.setColorAt(0.5, ink(scanner::scanLine::kAccent));
    lineBrush.setColorAt(1.0, ink(scanner::scanLine::kAccentClear));
    painter.setPen(QPen(QBrush(lineBrush), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(QLineF(s.left(), lineY, s.right(), lineY));

    // Orbit rings (in the half-resolution frame already when it is used).
    if (!soft)
        paintOrbitRings(painter, g);

    // Core glow, pulse ring and orb, then the figure's shadow: drawn from
    // scratch, or as sprites rendered once per pulse strength and size.
    const double core = kOrbBaseRadius * u * (1.0 + 0.08 * m_pulse);
    if (soft) {
        m_softLayers.coreSprite(g.soft, m_pulse).draw(painter);
        // The aura lies over the orb, which covers the frame's aura.
        m_softLayers.tintOrbWithAura(painter, g.soft, m_pulse, breath);
    } else if (m_layerCaching) {
        m_softLayers.coreSprite(g.soft, m_pulse).draw(painter);
        m_softLayers.shadowSprite(g.soft).draw(painter);
    } else {
        ScannerSoftLayers::paintCore(painter, c, u, m_pulse);
        ScannerSoftLayers::paintShadow(painter, g.soft);
    }

    // Figure: breathing aura and the body-system illustration.
    const double side = g.figureSide;
    const QPointF figureCentre = g.figure.center();
    if (!m_layerCaching)
        ScannerSoftLayers::paintAura(painter, g.soft, breath, true);
    else if (!soft)
        m_softLayers.auraSprite(g.soft, breath).draw(painter);

    ensureIconCache(g.figure.size().toSize());
    if (!m_catalogue.isEmpty()) {
        const double t = std::clamp(m_transition, 0.0, 1.0);
        const double e = t * t * (3.0 - 2.0 * t);
        drawSystemIcon(painter, m_currentSystem, m_transitioning ? 1.0 - e : 1.0, figureCentre, breath);
        if (m_transitioning)
            drawSystemIcon(painter, m_nextSystem, e, figureCentre, breath);
    }

    // Progress ring, clockwise from 12 o'clock.
    const double ringRadius = std::max(0.54 * side, 1.18 * core);
    const QRectF ringBox(c.x() - ringRadius, c.y() - ringRadius, 2 * ringRadius, 2 * ringRadius);
    painter.setBrush(Qt::NoBrush);
    if (m_layerCaching) {
        paintProgressRing(painter, ringBox);
    } else {
        painter.setPen(plainPen(ink(scanner::progress::kTrack), 3.0));
        painter.drawEllipse(ringBox);
    }
    const int spanAngle = int(-m_progress * 360.0 * 16.0);
    if (spanAngle != 0 && !m_layerCaching) {
        painter.setPen(QPen(ink(scanner::progress::kAccent), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawArc(ringBox, 90 * 16, spanAngle);
    }

    paintActivityBand(painter, g);
    paintHeader(painter, g);
}

// The three dashed orbit rings, each turned and squashed about the centre.
// In the half-resolution frame each dash is drawn as the straight line
// between its ends: squashed and then turned, a ring is a dashed ellipse
// turned as a whole, so its dashes keep their places on it, and a dash is
// short enough that it departs from its arc by a fraction of a pixel. The
// painter draws such lines straight into its scan lines, far cheaper than
// filling the dashes' outlines; the squash thins each dash by how far its
// ring is flattened across it.
void VornFrequencyBars::paintOrbitRings(QPainter &painter, const Layout &g)
{
    if (m_layerCaching)
        ensureOrbitPieces(g.unit);
    if (m_layerCaching && m_softLayers.halfResolution()) {
        constexpr int kWidthSteps = 8;
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < kOrbitCount; ++i) {
            const double direction = i % 2 == 0 ? 1.0 : -1.0;
            const double turn = (direction * m_phase * (9 * i + 34) + 57 * i) * pi / 180.0;
            const double squash = 0.43 + 0.08 * i;
            const double radius = orbitRadius(i, g.unit);
            const QPen pen = orbitPen(i);
            const double width = pen.widthF();
            const double cosTurn = std::cos(turn);
            const double sinTurn = std::sin(turn);
            const auto place = [&](double angle) {
                const double x = radius * std::cos(angle);
                const double y = squash * radius * std::sin(angle);
                return QPointF(g.centre.x() + cosTurn * x - sinTurn * y, g.centre.y() + sinTurn * x + cosTurn * y);
            };
            QVarLengthArray<QLineF, 128> lines[kWidthSteps];
            for (const OrbitDash &dash : m_orbitDashes.at(i)) {
                const double middle = (dash.from + dash.to) / 2.0;
                const double s = std::sin(middle);
                const double c = std::cos(middle);
                // 1 where the ring is not flattened across the dash, squash
                // where it is flattened most.
                const double thinning = squash / std::sqrt(s * s + squash * squash * c * c);
                const int step =
                    std::clamp(int((thinning - squash) / (1.0 - squash) * kWidthSteps), 0, kWidthSteps - 1);
                lines[step].append(QLineF(place(dash.from), place(dash.to)));
            }
            QPen stepPen(pen.brush(), width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
            for (int step = 0; step < kWidthSteps; ++step) {
                if (lines[step].isEmpty())
                    continue;
                stepPen.setWidthF(width * (squash + (1.0 - squash) * (step + 0.5) / kWidthSteps));
                painter.setPen(stepPen);
                painter.drawLines(lines[step].constData(), lines[step].size());
            }
        }
        return;
    }
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < kOrbitCount; ++i) {
        painter.save();
        painter.translate(g.centre);
        const double direction = i % 2 == 0 ? 1.0 : -1.0;
        painter.rotate(direction * m_phase * (9 * i + 34) + 57 * i);
        painter.scale(1.0, 0.43 + 0.08 * i);
        const QPen pen = orbitPen(i);
        if (m_layerCaching) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(pen.brush());
            for (const QPainterPath &piece : m_orbitPieces.at(i))
                painter.drawPath(piece);
        } else {
            painter.setPen(pen);
            const double radius = orbitRadius(i, g.unit);
            painter.drawEllipse(QPointF(0, 0), radius, radius);
        }
        painter.restore();
    }
}

// The band curve's wide faint glow alone, for the half-resolution frame.
void VornFrequencyBars::paintBandGlow(QPainter &painter, const Layout &g) const
{
    const CurvePoints points = bandCurvePoints(m_levels, g.band);
    if (points.size() < 2)
        return;
    strokeCurveInSteps(painter, points,
                       QPen(ink(scanner::band::kSeriesGlow), 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void VornFrequencyBars::paintActivityBand(QPainter &painter, const Layout &g)
{
    const QRectF &band = g.band;
    const QFont caption = bandFontFor(font());
    painter.setFont(caption);
    const QRectF captionBox = band.adjusted(4, 2, -4, 0);
    const QString session = sessionText();
    // The caption gives way to the session figure; both are drawn as
    // sprites that change only when their text does.
    if (m_sessionWidthText != session || m_sessionWidthFont != caption) {
        m_sessionWidth = QFontMetricsF(caption).horizontalAdvance(session);
        m_sessionWidthText = session;
        m_sessionWidthFont = caption;
    }
    drawText(painter, TextSlot::BandCaption, captionBox, Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("LIVE LINK ACTIVITY"), ink(scanner::band::kCaption), Qt::ElideRight,
             captionBox.width() - m_sessionWidth - 12);
    drawText(painter, TextSlot::Session, captionBox, Qt::AlignRight | Qt::AlignTop, session,
             ink(scanner::band::kValueText));

    // The guide lines never change with the band's rectangle: drawn once
    // into a sprite, they are laid over the scene in three thin strips.
    const auto paintGrid = [&band](QPainter &target) {
        target.setPen(plainPen(ink(scanner::band::kRule)));
        for (int i = 1; i <= 3; ++i) {
            const double y = band.top() + band.height() * i / 4.0;
            target.drawLine(QLineF(band.left(), y, band.right(), y));
        }
    };
    if (!m_layerCaching) {
        paintGrid(painter);
    } else {
        if (m_gridSprite.pixmap.isNull() || m_gridBand != band) {
            m_gridSprite = PanelSprite::render(band, devicePixelRatioF(), std::move(m_gridSprite.pixmap), paintGrid);
            m_gridSprite.runs = PanelSprite::tileRuns(m_gridSprite.pixmap, kLineTile);
            m_gridBand = band;
        }
        m_gridSprite.draw(painter);
    }

    const CurvePoints points = bandCurvePoints(m_levels, band);
    if (points.size() < 2)
        return;
    const QPen glowPen(ink(scanner::band::kSeriesGlow), 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen linePen(ink(scanner::band::kSeries), 2.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Drawn from scratch: the whole curve at once, as the faster way must
    // look. The faster way leaves the glow out when it lies in the
    // half-resolution frame already.
    const bool whole = !m_layerCaching;
    drawCurveArea(painter, points, band,
                  verticalGradient(band, ink(scanner::band::kSeriesFillTop), ink(scanner::band::kSeriesFillBottom)),
                  whole || !m_softLayers.halfResolution() ? glowPen : QPen(Qt::NoPen), linePen, whole);

    painter.setPen(plainPen(ink(scanner::band::kHighlightOutline)));
    painter.setBrush(ink(scanner::band::kHighlight));
    painter.drawEllipse(points.last(), 3.5, 3.5);
}

void VornFrequencyBars::paintHeader(QPainter &painter, const Layout &g)
{
    const QFont header = headerFontFor(font());
    painter.setFont(header);
    const QRectF box = g.inner.adjusted(14, 8, -14, 0);
    const QRectF left(box.left(), box.top(), 0.52 * box.width(), box.height());
    const QRectF right(box.left() + 0.54 * box.width(), box.top(), 0.46 * box.width(), box.height());

    drawText(painter, TextSlot::HeaderProfile, left, Qt::AlignLeft | Qt::AlignTop, headerProfileText(),
             ink(scanner::header::kCaption), Qt::ElideRight, std::lround(left.width()));
    const QString system = headerSystemText();
    if (!system.isEmpty()) {
        drawText(painter, TextSlot::HeaderSystem, right, Qt::AlignRight | Qt::AlignTop, system,
                 ink(scanner::header::kTitle), Qt::ElideLeft, std::lround(right.width()));
    }
}

// Draws text in the painter's font, shortened to fit width when an elide
// mode is given. While layers are cached, each slot keeps its text as a
// sprite that is laid out and rendered again only when what it shows
// changes: shaping text is a large part of a frame otherwise.
void VornFrequencyBars::drawText(QPainter &painter, TextSlot slot, const QRectF &box, int flags, const QString &text,
                                 const QColor &colour, std::optional<Qt::TextElideMode> elide, double width)
{
    const QFont &font = painter.font();
    const auto shown = [&] {
        if (!elide)
            return text;
        return QFontMetricsF(font).elidedText(text, *elide, std::max(0.0, width));
    };
    if (!m_layerCaching) {
        painter.setPen(colour);
        painter.drawText(box, flags, shown());
        return;
    }
    TextSprite &entry = m_textSprites[int(slot)];
    if (entry.text != text || entry.box != box || entry.flags != flags || entry.colour != colour || entry.font != font
        || entry.elide != elide || (elide && entry.width != width)) {
        const QString fittedText = shown();
        const QRectF area = QFontMetricsF(font).boundingRect(box, flags, fittedText).adjusted(-2, -2, 2, 2);
        entry.sprite =
            PanelSprite::render(area, devicePixelRatioF(), std::move(entry.sprite.pixmap), [&](QPainter &sprite) {
                sprite.setFont(font);
                sprite.setPen(colour);
                sprite.drawText(box, flags, fittedText);
            });
        entry.text = text;
        entry.box = box;
        entry.flags = flags;
        entry.colour = colour;
        entry.font = font;
        entry.elide = elide;
        entry.width = width;
    }
    entry.sprite.draw(painter);
}

// The area each orbit ring's dashed pen covers, in the ring's own turned
// and squashed coordinates, depends only on the unit size; it is outlined
// once and filled each frame. It is kept in angular pieces: the
// rasteriser's cost grows much faster than the extent of one outline, and
// the dashes never overlap, so the pieces give the same picture.
void VornFrequencyBars::ensureOrbitPieces(double unit)
{
    if (unit == m_orbitUnit && m_orbitPieces.size() == kOrbitCount)
        return;
    m_orbitPieces.clear();
    m_orbitDashes.clear();
    for (int i = 0; i < kOrbitCount; ++i) {
        const double radius = orbitRadius(i, unit);
        QPainterPath circle;
        circle.addEllipse(QPointF(0, 0), radius, radius);
        const QPainterPath outline = QPainterPathStroker(orbitPen(i)).createStroke(circle);
        QVector<QPainterPath> pieces(kOrbitPieceCount);
        QVector<OrbitDash> dashes;
        const double pi = 3.14159265358979323846;
        for (const QPolygonF &dash : outline.toSubpathPolygons()) {
            if (dash.isEmpty())
                continue;
            // The dash's angular extent, its ends included; a dash across
            // the negative x axis is measured on one side of it.
            double from = 10.0, to = -10.0;
            const double reference = std::atan2(dash.first().y(), dash.first().x());
            for (const QPointF &point : dash) {
                double angle = std::atan2(point.y(), point.x());
                if (angle - reference > pi)
                    angle -= 2.0 * pi;
                else if (reference - angle > pi)
                    angle += 2.0 * pi;
                from = std::min(from, angle);
                to = std::max(to, angle);
            }
            dashes.append({from, to});
            const QPointF first = dash.first();
            const double angle = std::atan2(first.y(), first.x()) + pi;
            const int piece = std::clamp(int(angle / (2.0 * pi) * kOrbitPieceCount), 0, kOrbitPieceCount - 1);
            pieces[piece].addPolygon(dash);
        }
        for (QPainterPath &piece : pieces)
            piece.setFillRule(Qt::WindingFill);
        m_orbitPieces.append(pieces);
        m_orbitDashes.append(dashes);
    }
    m_orbitUnit = unit;
}

// The progress ring through one sprite kept between frames: the track with
// the arc over it, rendered again only when the ring's size or the arc
// changes (once a second). A thin ring is mostly empty inside its box, so
// the sprite is laid over the scene in the runs of tiles the ring passes
// through, in one pass for track and arc.
void VornFrequencyBars::paintProgressRing(QPainter &painter, const QRectF &ringBox)
{
    const int spanAngle = int(-m_progress * 360.0 * 16.0);
    if (m_ringSprite.pixmap.isNull() || m_ringBox != ringBox || m_ringSpan != spanAngle) {
        m_ringSprite = PanelSprite::render(
            ringBox.adjusted(-3, -3, 3, 3), devicePixelRatioF(), std::move(m_ringSprite.pixmap), [&](QPainter &sprite) {
                sprite.setBrush(Qt::NoBrush);
                sprite.setPen(plainPen(ink(scanner::progress::kTrack), 3.0));
                sprite.drawEllipse(ringBox);
                if (spanAngle == 0)
                    return;
                sprite.setPen(QPen(ink(scanner::progress::kAccent), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
                sprite.drawArc(ringBox, 90 * 16, spanAngle);
            });
        m_ringSprite.runs = PanelSprite::tileRuns(m_ringSprite.pixmap, kRingTile);
        m_ringBox = ringBox;
        m_ringSpan = spanAngle;
    }
    m_ringSprite.draw(painter);
}

void VornFrequencyBars::ensureIconCache(const QSize &size)
{
    if (size == m_iconCacheSize && m_scaledIcons.size() == m_catalogue.size())
        return;
    m_scaledIcons.clear();
    m_iconBounds.clear();
    m_scaledIcons.reserve(m_catalogue.size());
    m_iconBounds.reserve(m_catalogue.size());
    for (const BodySystemVisual &visual : m_catalogue) {
        const QPixmap scaled =
            size.isEmpty() ? QPixmap()
                           : decodedPicture(visual.picture).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_scaledIcons.append(scaled);
        m_iconBounds.append(scaled.isNull() ? QRect() : visibleBounds(scaled));
    }
    m_iconCacheSize = size;
}

void VornFrequencyBars::drawSystemIcon(QPainter &painter, int index, double weight, const QPointF &centre,
                                       double breath) const
{
    if (index < 0 || index >= m_scaledIcons.size() || weight <= 0.0)
        return;
    const QPixmap &icon = m_scaledIcons.at(index);
    const QRect visible = m_iconBounds.value(index);
    if (icon.isNull() || visible.isEmpty())
        return;
    // Breathe about the lifted centre: the picture rises and grows a little.
    const QPointF lifted(centre.x(), centre.y() - 2.5 * breath);
    const double scale = 0.985 + 0.035 * breath;
    painter.save();
    painter.translate(lifted);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity((0.94 + 0.06 * breath) * weight);
    // Transparent margins are left out of the (resampled) drawing.
    const qreal ratio = icon.devicePixelRatio();
    const QSizeF iconSize = QSizeF(icon.size()) / ratio;
    const QPointF topLeft(centre.x() - iconSize.width() / 2.0, centre.y() - iconSize.height() / 2.0);
    painter.drawPixmap(QRectF(topLeft + QPointF(visible.topLeft()) / ratio, QSizeF(visible.size()) / ratio), icon,
                       QRectF(visible));
    painter.restore();
}
