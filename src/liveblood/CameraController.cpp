/*
 * Runs one capture worker at a time on a reusable thread and keeps the newest frame. startCapture
 * creates and wires the worker, then starts the thread; stopCamera has to succeed before another
 * start. Worker frames reach onCameraFrame, which thins them out, stores an RGB copy and queues
 * liveFrameReady. The two notice methods share m_readyNoticePresenter and m_pendingFailure, so
 * that a failure replaces an open ready notice.
 */
#include "liveblood/CameraController.h"

#include "liveblood/CameraCaptureWorker.h"
#include "liveblood/FrameConversion.h"
#include "liveblood/FrameSource.h"
#include "liveblood/LiveBloodConstants.h"
#include "liveblood/LiveBloodLogging.h"
#include "storage/WorkstationContext.h"

#include <opencv2/core.hpp>

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace C = LiveBloodConstants;

namespace {

constexpr char kCameraFailedTitle[] = "Camera connection failed";

// One monotonic clock for the whole process.
qint64 monotonicMs()
{
    static QElapsedTimer clock;
    // The initialiser of this static starts the clock on the first call only; later calls just
    // read it.
    static const bool started = (clock.start(), true);
    Q_UNUSED(started)
    return clock.elapsed();
}

} // namespace

// The thread gets no parent, because a parent would delete it along with itself even while it
// still runs.
CameraController::CameraController(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_latestFrame(std::make_unique<cv::Mat>())
{
    m_thread->setObjectName(QStringLiteral("cameraCaptureThread"));
}

CameraController::~CameraController()
{
    // Normally the window's close stopped the camera already. A thread that
    // still runs is left to finish and delete itself with its worker:
    // destroying a running thread ends the process.
    QString message;
    if (!stopCamera(&message)) {
        qCWarning(lcCamera).noquote() << message;
        QThread *thread = m_thread;
        if (m_worker)
            connect(thread, &QThread::finished, m_worker, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        m_worker = nullptr;
        m_thread = nullptr;
        return;
    }
    delete m_thread;
}

bool CameraController::stopCamera(QString *message)
{
    if (m_worker) {
        m_worker->stopCapture();
        // The loop also checks the interruption request, so a worker whose
        // loop has not begun yet still ends at its first pass.
        m_thread->requestInterruption();
        // quit ends the thread's event loop but not captureLoop, which is why the stop flag and
        // the interruption request come first.
        m_thread->quit();
        if (!m_thread->wait(C::kStopWaitMs)) {
            if (message)
                *message = QStringLiteral(
                    "The camera did not stop within 3.5 seconds. Disconnect and reconnect the device, then try "
                    "again.");
            // m_worker stays set, so a later call repeats the whole sequence on the same worker.
            return false;
        }
        // The thread has finished here, so the worker can be deleted from this thread without its
        // loop still using it.
        delete m_worker;
        m_worker = nullptr;
        return true;
    }
    if (m_thread->isRunning()) {
        m_thread->quit();
        if (!m_thread->wait(C::kStopWaitMs)) {
            if (message)
                *message = QStringLiteral("The camera service did not stop within 3.5 seconds.");
            return false;
        }
    }
    return true;
}

bool CameraController::startCameraCaptureThread(int cameraIndex, const QSize &resolution)
{
    return startCapture(cameraIndex, resolution, false);
}

bool CameraController::startCapture(int cameraIndex, const QSize &resolution, bool withNotices)
{
    // A worker whose loop ended by itself, for example because the camera did not open, is still
    // held in m_worker. A new start therefore needs stopCamera first even when the thread is idle.
    if (m_worker || m_thread->isRunning())
        return false;
    auto *worker = new CameraCaptureWorker(cameraIndex, resolution, m_sourceFactory ? m_sourceFactory() : nullptr);
    m_worker = worker;
    // moveToThread requires an object without a parent, so the worker is owned by hand and deleted
    // after the thread ends.
    worker->moveToThread(m_thread);

    // Deleting the worker removes this connection, so when the thread is started again only the
    // new worker's loop runs.
    connect(m_thread, &QThread::started, worker, &CameraCaptureWorker::captureLoop);
    const QPointer<CameraCaptureWorker> guarded(worker);
    // With this as context the lambda runs on the controller's thread, possibly after the worker
    // is gone, hence the guard. The frame is reported as delivered even if onCameraFrame then
    // drops it; otherwise the worker would stop emitting once its limit was reached.
    connect(worker, &CameraCaptureWorker::frameCaptured, this, [this, guarded](const QImage &frame) {
        if (guarded)
            guarded->frameDelivered();
        onCameraFrame(frame);
    });
    // The QThread object belongs to the thread that created it, so this quit is queued there.
    // While stopCamera blocks in wait it cannot arrive, and stopCamera's own quit does the work.
    connect(worker, &CameraCaptureWorker::captureStopped, m_thread, &QThread::quit);
    connect(worker, &CameraCaptureWorker::cameraError, this,
            [](const QString &text) { qCWarning(lcCamera).noquote() << text; });
    if (withNotices) {
        // Notices of a worker that a later retry replaced or deleted are
        // dropped.
        connect(worker, &CameraCaptureWorker::cameraReady, this,
                [this, guarded](const QSize &size, double framesPerSecond) {
                    if (!guarded || guarded.data() != m_worker || !m_workstation)
                        return;
                    // The rate is shown without decimals: 29.97 reads as 30 fps.
                    showReadyNotice(QStringLiteral("The microscope is ready at %1 × %2 (%3 fps).")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(framesPerSecond, 0, 'f', 0));
                });
        connect(worker, &CameraCaptureWorker::cameraError, this, [this, guarded](const QString &text) {
            if (!guarded || guarded.data() != m_worker || !m_workstation)
                return;
            showFailureNotice(text);
        });
    }
    m_thread->start(QThread::InheritPriority);
    return true;
}

bool CameraController::retryCameraConnection(int cameraIndex, const QSize &resolution)
{
    QString message;
    if (!stopCamera(&message)) {
        if (m_workstation)
            m_workstation->showMessage(MessagePresenter::Kind::Warning, QStringLiteral("Camera unavailable"), message,
                                       m_dialogParent);
        return false;
    }
    return startCapture(cameraIndex, resolution, true);
}

void CameraController::showReadyNotice(const QString &text)
{
    // Set only while the ready notice is open. showFailureNotice, called on the same thread in
    // that time, sees it and defers its text.
    m_readyNoticePresenter = &m_workstation->messages();
    m_readyNoticePresenter->showMessage(MessagePresenter::Kind::Information, QStringLiteral("Camera connected"), text,
                                        m_dialogParent);
    m_readyNoticePresenter = nullptr;
    if (!m_pendingFailure.isNull()) {
        // Copied and cleared before the box opens, so a failure that arrives meanwhile is not
        // wiped afterwards.
        const QString failure = m_pendingFailure;
        m_pendingFailure.clear();
        m_workstation->showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8(kCameraFailedTitle), failure,
                                   m_dialogParent);
    }
}

void CameraController::showFailureNotice(const QString &text)
{
    if (!m_readyNoticePresenter) {
        m_workstation->showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8(kCameraFailedTitle), text,
                                   m_dialogParent);
        return;
    }
    // The camera failed while its ready notice is still open: that notice
    // no longer holds, so it closes and the failure takes its place instead
    // of opening on top of it.
    m_pendingFailure = text;
    // Once the notice closes, showReadyNotice continues and shows the pending text. If several
    // failures arrive before that, the last one is shown.
    m_readyNoticePresenter->closeShownMessage();
}

bool CameraController::stopForClose()
{
    QString message;
    if (stopCamera(&message))
        return true;
    qCWarning(lcCamera).noquote() << message;
    if (m_workstation)
        m_workstation->showMessage(
            MessagePresenter::Kind::Warning, QStringLiteral("Camera is still stopping"),
            message + QStringLiteral("\n\nPlease wait a moment and close the application again."), m_dialogParent);
    return false;
}

void CameraController::stopForDeviceMode()
{
    QString message;
    if (!stopCamera(&message))
        qCWarning(lcDeviceMode).noquote() << message;
}

void CameraController::onCameraFrame(const QImage &frame)
{
    // An unusable frame changes neither the frame clock nor the stored frame.
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0) {
        Q_EMIT placeholderRequested();
        return;
    }
    const qint64 now = m_clock ? m_clock() : monotonicMs();
    // With the 16 ms interval, frames at 0, 10, 16, 30 and 33 ms go like this: 0 starts the clock,
    // 10 is dropped, 16 is taken, 30 is dropped (14 ms since the last) and 33 is taken.
    if (m_lastTakenMs < 0) {
        m_lastTakenMs = now;
        return;
    }
    if (now - m_lastTakenMs < C::kFrameIntervalMs)
        return;
    m_lastTakenMs = now;

    const QImage taken = frame.format() == QImage::Format_RGB888 ? frame : frame.convertToFormat(QImage::Format_RGB888);
    cv::Mat copy = imageToRgbMat(taken);
    *m_latestFrame = std::move(copy);
    // The image owns its pixels (shared, never written again), so it stays
    // valid until the queued paint runs. A paint queued before a client
    // reset is dropped: the previous client's field never comes back.
    const quint64 generation = m_frameGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, taken, generation] {
            if (generation == m_frameGeneration)
                Q_EMIT liveFrameReady(taken);
        },
        Qt::QueuedConnection);
}

void CameraController::clearLatestFrame()
{
    *m_latestFrame = cv::Mat();
    // m_lastTakenMs is left alone, so the next frame can be taken without another one being spent
    // on starting the clock.
    ++m_frameGeneration;
    Q_EMIT placeholderRequested();
}

cv::Mat CameraController::latestFrame() const
{
    // Copying a cv::Mat shares its pixels; the clone lets the caller change the result without
    // touching the stored frame.
    return m_latestFrame->clone();
}

bool CameraController::hasLatestFrame() const
{
    return !m_latestFrame->empty();
}
