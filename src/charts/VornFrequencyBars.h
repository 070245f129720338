#pragma once

// The large centre panel of the scanner workspace. While no scan runs it
// shows a welcome card; while a scan runs it shows an animated scanner scene
// with a rotating body-system illustration, a progress ring and a live link
// activity curve. Everything that moves is decoration driven by the panel's
// own clock; the only device-driven input is the per-packet pulse.

#include "charts/BodySystemVisual.h"
#include "charts/PanelSprite.h"
#include "charts/ScannerSoftLayers.h"
#include "charts/ScannerWelcomeCard.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

class VornFrequencyBars : public QWidget
{
    Q_OBJECT

public:
    // Loads its pictures from the application folder's scan-anatomy images.
    explicit VornFrequencyBars(QWidget *parent = nullptr);
    // Loads its pictures from imageFolder (ending with a slash or not).
    explicit VornFrequencyBars(const QString &imageFolder, QWidget *parent = nullptr);
    ~VornFrequencyBars() override;

    // Selects the anatomy profile from a client's gender text: "female" for
    // a text starting with f, "male" for one starting with m, else "neutral".
    void setAnatomyProfile(const QString &gender);
    QString anatomyProfile() const { return m_anatomyProfile; }
    static QString profileForGender(const QString &gender);

    void setScanning(bool scanning);
    bool isScanning() const { return m_scanning; }

    // Stores the scan progress clamped to 0..1.
    void setProgress(double progress);
    double progress() const { return m_progress; }

    // One device packet arrived; only has an effect while scanning.
    void triggerPulse();
    double pulse() const { return m_pulse; }

    // Rebuilds the body-system catalogue for a profile from the pictures found.
    // The panel loads it by itself when first needed: at the first scan start,
    // at any question about it, or in an idle moment after its first paint,
    // so constructing the panel reads no body-system picture.
    void loadBodySystemCatalogue(const QString &profile);
    bool catalogueLoaded() const { return m_catalogueLoaded; }

    // Monotonic time source in milliseconds for the backdrop clock; the
    // default is a steady clock of the process.
    void setTimeSource(std::function<qint64()> monotonicMs);

    // Still layers (welcome card, scene background and overlay, radar
    // sweep) are cached in pixmaps by default; without caching every frame
    // is drawn from scratch, which gives the same picture more slowly.
    void setLayerCaching(bool enabled);
    bool layerCaching() const { return m_layerCaching; }

    // While layers are cached, the soft moving layers of the live scene
    // (backdrop streaks and rings, radar sweep, core glow, breathing aura,
    // orbit rings, the band curve's glow) are drawn at half resolution and
    // scaled up once per frame by default; the crisp layers (progress ring,
    // orb, figure, band line, texts) are always drawn at full resolution.
    // Off, every layer is drawn at full resolution: the same picture to the
    // eye, at a higher cost.
    void setHalfResolutionLayers(bool enabled);
    bool halfResolutionLayers() const { return m_softLayers.halfResolution(); }

    // Bytes held by the live scene's cached layers and sprites; they are
    // freed when the scan stops, so an idle panel holds none of them.
    qint64 scanLayerBytes() const;

    // State, for the main window and for checks.
    QString imageFolder() const { return m_imageFolder; }
    bool hasWelcomeImage() const { return m_welcomeCard.hasPicture(); }
    // Where the welcome card's headline is drawn at the present size.
    QRectF welcomeHeadlineBox() const;
    bool isAnimating() const { return m_timer.isActive(); }
    int catalogueSize() const
    {
        ensureCatalogue();
        return m_catalogue.size();
    }
    QString systemName(int index) const;
    QStringList systemNames() const;
    int currentSystem() const
    {
        ensureCatalogue();
        return m_currentSystem;
    }
    int nextSystem() const
    {
        ensureCatalogue();
        return m_nextSystem;
    }
    // The system whose name the header shows, -1 for none.
    int shownSystem() const;
    bool isTransitioning() const { return m_transitioning; }
    double transition() const { return m_transition; }
    int dwellTicks() const { return m_dwellTicks; }
    int dwellLength() const { return m_dwellLength; }
    double phase() const { return m_phase; }
    int tickCount() const { return m_tickCount; }
    const QVector<double> &levels() const { return m_levels; }
    const QVector<double> &targets() const { return m_targets; }
    int scaledIconCount() const
    {
        ensureCatalogue();
        return m_scaledIcons.size();
    }
    // Seconds since the scan clock was restarted, 0 while it never ran.
    double scanSeconds() const;
    // The texts the header shows while scanning.
    QString headerProfileText() const;
    QString headerSystemText() const;
    QString sessionText() const;

public Q_SLOTS:
    // One animation step (the 33 ms timer runs it while scanning).
    void tickFrequencyBars();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout;
    Layout layout() const;

    void initialise(const QString &imageFolder);
    // Loads the catalogue for the current profile unless it is loaded.
    void ensureCatalogue() const;
    void invalidateLayers();
    void releaseScanLayers();
    void ensureLayers(const Layout &geometry);
    void paintWelcome(QPainter &painter, const Layout &geometry);
    void paintSceneBase(QPainter &painter, const Layout &geometry) const;
    void paintSceneOverlay(QPainter &painter, const Layout &geometry, bool withVignette) const;
    QVector<QRect> overlayPieces(const Layout &geometry) const;
    void paintLiveScene(QPainter &painter, const Layout &geometry);
    void paintActivityBand(QPainter &painter, const Layout &geometry);
    void paintHeader(QPainter &painter, const Layout &geometry);
    void ensureIconCache(const QSize &size);
    void ensureOrbitPieces(double unit);
    void paintOrbitRings(QPainter &painter, const Layout &geometry);
    void paintBandGlow(QPainter &painter, const Layout &geometry) const;
    void paintProgressRing(QPainter &painter, const QRectF &ringBox);
    void drawSystemIcon(QPainter &painter, int index, double weight, const QPointF &centre, double breath) const;
    enum class TextSlot { BandCaption, Session, HeaderProfile, HeaderSystem, Count };
    struct TextSprite
    {
        QString text;
        QRectF box;
        int flags = 0;
        QColor colour;
        QFont font;
        std::optional<Qt::TextElideMode> elide;
        double width = 0.0;
        PanelSprite sprite;
    };
    void drawText(QPainter &painter, TextSlot slot, const QRectF &box, int flags, const QString &text,
                  const QColor &colour, std::optional<Qt::TextElideMode> elide = std::nullopt, double width = 0.0);
    QRect movingRect() const;
    QRect progressRect() const;
    QPixmap makeLayer(bool opaque) const;

    QTimer m_timer;
    QVector<double> m_levels;
    QVector<double> m_targets;
    std::function<qint64()> m_clock;
    qint64 m_scanStartMs = -1;
    QVector<BodySystemVisual> m_catalogue;
    QVector<QPixmap> m_scaledIcons;
    ScannerWelcomeCard m_welcomeCard;
    QString m_imageFolder;
    QString m_anatomyProfile;
    QSize m_iconCacheSize;
    double m_phase = 0.0;
    double m_pulse = 0.0;
    double m_progress = 0.0;
    double m_transition = 0.0;
    int m_tickCount = 0;
    int m_currentSystem = -1;
    int m_nextSystem = -1;
    int m_dwellTicks = 0;
    int m_dwellLength = 75;
    bool m_transitioning = false;
    bool m_scanning = false;
    bool m_layerCaching = true;
    bool m_catalogueLoaded = false;
    bool m_preloadQueued = false;

    // Still layers, rebuilt on resize and font change: the whole welcome
    // card, and the scene's background and overlay.
    QPixmap m_welcomeLayer;
    QPixmap m_sceneBaseLayer;
    QPixmap m_sceneOverlayLayer;
    // The outline of each orbit ring's dashes in angular pieces, for the
    // unit size m_orbitUnit.
    QVector<QVector<QPainterPath>> m_orbitPieces;
    double m_orbitUnit = -1.0;
    // Each orbit ring's dashes as the angles (radians, about the ring's
    // unsquashed circle) where each begins and ends, for the same unit size.
    struct OrbitDash
    {
        double from = 0.0;
        double to = 0.0;
    };
    QVector<QVector<OrbitDash>> m_orbitDashes;
    // The progress ring: its track with the progress arc over it, for the
    // ring's box and the arc's span.
    PanelSprite m_ringSprite;
    QRectF m_ringBox;
    int m_ringSpan = 0;
    // The activity band's three guide lines, for the band's rectangle.
    PanelSprite m_gridSprite;
    QRectF m_gridBand;
    // The visible part of each scaled icon (device pixels).
    QVector<QRect> m_iconBounds;
    // Radar sweep, core glow, orb, shadow and aura, and the half-resolution
    // frame.
    ScannerSoftLayers m_softLayers;
    // The live scene's captions as sprites, and the session figure's width.
    TextSprite m_textSprites[int(TextSlot::Count)];
    QString m_sessionWidthText;
    QFont m_sessionWidthFont;
    double m_sessionWidth = 0.0;
};
