#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class CameraCaptureWorker;
class QThread;

// The main window's camera thread and its worker: made with the window (the
// thread without a parent, not started), started on demand and stopped with
// a 3500 ms wait. A thread that does not stop is never destroyed while it
// runs.
class CameraCaptureHost : public QObject
{
    Q_OBJECT

public:
    explicit CameraCaptureHost(QObject *parent = nullptr);
    ~CameraCaptureHost() override;

    QThread *thread() const { return m_thread; }
    CameraCaptureWorker *worker() const { return m_worker; }

    // Moves the worker to the camera thread and starts its capture loop
    // there. Refused while a worker is in place.
    bool start(CameraCaptureWorker *worker);
    // Stops the worker and the thread, waiting up to 3500 ms each. False
    // with the text to show when they did not stop in time.
    bool stop(QString *message);
    // At the window's end: stops once more, or leaves a thread that still
    // runs to finish and delete itself and its worker.
    void release();

Q_SIGNALS:
    // The current worker's camera is ready (a replaced worker's notice is
    // dropped).
    void cameraReady(const QSize &size, double framesPerSecond);

private:
    QThread *m_thread = nullptr;
    CameraCaptureWorker *m_worker = nullptr;
};
