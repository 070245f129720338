#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>

// The camera capture job that runs on the main window's camera thread. The
// window starts its capture loop when the thread starts and ends it through
// the stop flag: stopCapture() may be called from any thread, and the loop
// returns soon after it sees the flag.
class CameraCaptureWorker : public QObject
{
    Q_OBJECT

public:
    explicit CameraCaptureWorker(QObject *parent = nullptr);
    ~CameraCaptureWorker() override;

    // Raises the stop flag (an atomic store).
    void stopCapture();
    bool isStopRequested() const;

public Q_SLOTS:
    // Runs on the camera thread until the stop flag is raised.
    virtual void captureLoop() = 0;

Q_SIGNALS:
    void cameraReady(const QSize &size, double framesPerSecond);
    void cameraError(const QString &message);

private:
    std::atomic_bool m_stopRequested{false};
};
