#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace cv {
class Mat;
}

class CameraCaptureWorker;
class FrameSource;
class MessagePresenter;
class QThread;
class QWidget;
class WorkstationContext;

// The main window's camera: the camera thread, its one worker, the stop
// sequence, the frame slot and the newest frame. Lives on the GUI thread.
// Only a retry starts a capture; closing the window and switching to the
// device workspace run the stop sequence.
class CameraController : public QObject
{
    Q_OBJECT

public:
    using SourceFactory = std::function<std::unique_ptr<FrameSource>()>;

    explicit CameraController(QObject *parent = nullptr);
    ~CameraController() override;

    // The camera each new worker reads (tests); unset, the real one.
    void setSourceFactory(SourceFactory factory) { m_sourceFactory = std::move(factory); }
    // Milliseconds of a clock that never steps back; replaces the process's
    // monotonic clock of the frame slot (tests).
    void setMonotonicClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Where the retry's notices go, over parent; may stay null (no boxes).
    void setWorkstation(WorkstationContext *workstation, QWidget *parent)
    {
        m_workstation = workstation;
        m_dialogParent = parent;
    }

    // Stops the worker and the thread, waiting up to 3.5 s. False with the
    // text to show when they did not stop; worker and thread are then kept.
    bool stopCamera(QString *message = nullptr);
    // Creates, wires and starts a worker. Runs only after a stop sequence
    // that succeeded; refused (false) otherwise.
    bool startCameraCaptureThread(int cameraIndex, const QSize &resolution);
    // Stop, then start a worker for the configured camera with the notices
    // "Camera connected" and "Camera connection failed". False when the
    // stop timed out ("Camera unavailable" shown, nothing started).
    bool retryCameraConnection(int cameraIndex, const QSize &resolution);
    // For the window's close: false (after telling the operator) when the
    // camera did not stop, so the close is refused.
    bool stopForClose();
    // For the switch to the device workspace: a time-out is only logged.
    void stopForDeviceMode();

    // Receiver of the worker's frames (GUI thread).
    void onCameraFrame(const QImage &frame);

    // A deep copy of the newest taken frame (8-bit RGB); empty before the
    // first one.
    cv::Mat latestFrame() const;
    bool hasLatestFrame() const;
    // A client reset: the newest frame goes and the welcome picture shows
    // until a frame of the new session arrives.
    void clearLatestFrame();

    CameraCaptureWorker *captureWorker() const { return m_worker; }
    QThread *cameraThread() const { return m_thread; }

Q_SIGNALS:
    // Queued after a frame was taken: paint it into the live view.
    void liveFrameReady(const QImage &frame);
    // A null or zero-sized frame: show the welcome picture instead.
    void placeholderRequested();

private:
    // startCameraCaptureThread's work; with notices, the retry's notices are
    // wired before the thread starts, so a camera that fails at once is
    // still reported.
    bool startCapture(int cameraIndex, const QSize &resolution, bool withNotices);
    // The retry's notices, one at a time: a failure closes a ready notice
    // that is still open and is shown once it has gone.
    void showReadyNotice(const QString &text);
    void showFailureNotice(const QString &text);

    QThread *m_thread = nullptr;
    CameraCaptureWorker *m_worker = nullptr;
    SourceFactory m_sourceFactory;
    WorkstationContext *m_workstation = nullptr;
    QWidget *m_dialogParent = nullptr;
    // Held apart so that the header needs no OpenCV (the window includes it).
    // Written and read on the GUI thread only: the worker's frames arrive
    // queued.
    const std::unique_ptr<cv::Mat> m_latestFrame;
    // Frames are taken at most every 16 ms; the first one only starts the
    // clock (-1: not started).
    std::function<qint64()> m_clock;
    qint64 m_lastTakenMs = -1;
    // Bumped by clearLatestFrame; a queued paint of an older frame is dropped.
    quint64 m_frameGeneration = 0;
    // The presenter showing the ready notice while it is open; it is the
    // one that closes it.
    MessagePresenter *m_readyNoticePresenter = nullptr;
    QString m_pendingFailure;
};
