#pragma once

// The slim telemetry strip under the scanner: how many device packets arrived
// in each 160 ms window over the last 72 windows, with a link-state badge, the
// scan progress and a running packet total. It counts packet arrival only.

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class QPainter;

class VornActivityChart : public QWidget
{
    Q_OBJECT

public:
    explicit VornActivityChart(QWidget *parent = nullptr);
    ~VornActivityChart() override;

    // One device packet arrived.
    void notePacket();
    void setLinked(bool linked);
    void setScanning(bool scanning);
    // Stores the scan progress clamped to 0..1.
    void setProgress(double progress);

    // Wall-clock time source in milliseconds since the epoch (packet times
    // and the badge's age test); the default is the system clock.
    void setTimeSource(std::function<qint64()> epochMs);
    // Starts or stops the 160 ms sampling (it runs from construction on).
    void setSamplingEnabled(bool enabled);
    bool isSampling() const { return m_sampleTimer.isActive(); }

    // The still card, captions and grid are cached in a pixmap and the
    // curve is stroked in short pieces by default; without caching every
    // paint draws it all from scratch, which gives the same picture more
    // slowly.
    void setLayerCaching(bool enabled);
    bool layerCaching() const { return m_layerCaching; }

    bool isLinked() const { return m_linked; }
    bool isScanning() const { return m_scanning; }
    double progress() const { return m_progress; }
    double level() const { return m_level; }
    double flash() const { return m_flash; }
    int pendingPackets() const { return m_pendingPackets; }
    qint64 totalPackets() const { return m_totalPackets; }
    qint64 lastPacketTime() const { return m_lastPacketTime; }
    const QVector<double> &samples() const { return m_samples; }
    // The badge text and colour as painted now.
    QString badgeText() const;
    QColor badgeColour() const;
    QString footerText() const;

public Q_SLOTS:
    // Closes one 160 ms window (the sample timer runs it).
    void sampleActivity();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Badge { Offline, ActiveScan, LiveInput, LinkIdle };
    Badge badge() const;
    QRectF plotRect() const;
    QRect badgeRect() const;
    QRect progressRect() const;
    QRect footerRect() const;
    void ensureBackground();
    void paintBackground(QPainter &painter) const;

    QTimer m_sampleTimer;
    QVector<double> m_samples;
    std::function<qint64()> m_clock;
    qint32 m_pendingPackets = 0;
    qint64 m_totalPackets = 0;
    qint64 m_lastPacketTime = 0;
    double m_level = 0.0;
    double m_flash = 0.0;
    double m_progress = 0.0;
    bool m_linked = false;
    bool m_scanning = false;
    bool m_layerCaching = true;

    // What the last paint showed, so a sample repaints only what changed.
    Badge m_paintedBadge = Badge::Offline;
    qint64 m_paintedTotal = 0;
    // Card, captions and grid: still, rebuilt on resize and font change.
    QPixmap m_background;
};
