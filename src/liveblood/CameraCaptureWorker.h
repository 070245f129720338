#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class FrameSource;

// Owns the camera and runs the blocking capture loop on the camera thread;
// each frame goes to the GUI thread through a queued signal. It runs once:
// the stop flag starts false and is never cleared, so a stop sent before the
// loop begins still ends it.
class CameraCaptureWorker : public QObject
{
    Q_OBJECT

public:
    // source: the camera to read; null opens the real one (OpenCV).
    CameraCaptureWorker(int cameraIndex, const QSize &requestedResolution,
                        std::unique_ptr<FrameSource> source = nullptr);
    ~CameraCaptureWorker() override;

    int cameraIndex() const { return m_cameraIndex; }
    QSize requestedResolution() const { return m_requestedResolution; }
    bool isStopRequested() const { return m_stopRequested.load(); }
    // The receiver took one frame (any thread). While two emitted frames
    // are not yet taken the loop skips frames, so a busy GUI thread never
    // piles up full-size frames in its queue.
    void frameDelivered();
    int undeliveredFrames() const { return m_undelivered.load(); }

Q_SIGNALS:
    void frameCaptured(const QImage &frame);
    void cameraReady(const QSize &actualResolution, double framesPerSecond);
    void cameraError(const QString &message);
    void captureStopped();

public Q_SLOTS:
    // Runs on the camera thread until a stop, an interruption request, or
    // 30 failed reads in a row; always ends with captureStopped.
    void captureLoop();
    // Any thread may call it directly.
    void stopCapture();

private:
    bool shouldRun() const;

    std::unique_ptr<FrameSource> m_source;
    std::atomic_bool m_stopRequested{false};
    std::atomic_int m_undelivered{0};
    int m_cameraIndex = 0;
    QSize m_requestedResolution;
};
