/*
 * Reads frames from one camera in a blocking loop and hands them on as images through signals.
 * captureLoop opens the source, requests a format, then reads until shouldRun turns false or too
 * many reads fail in a row. Two atomics link the loop to other threads: the stop flag, and the
 * count of undelivered frames, which the loop raises and frameDelivered lowers.
 */
#include "liveblood/CameraCaptureWorker.h"

#include "liveblood/FrameConversion.h"
#include "liveblood/LiveBloodConstants.h"
#include "liveblood/OpenCvFrameSource.h"

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <QThread>

namespace C = LiveBloodConstants;

CameraCaptureWorker::CameraCaptureWorker(int cameraIndex, const QSize &requestedResolution,
                                         std::unique_ptr<FrameSource> source)
    : QObject(nullptr)
    , m_source(std::move(source))
    , m_cameraIndex(cameraIndex)
    , m_requestedResolution(requestedResolution)
{ }

CameraCaptureWorker::~CameraCaptureWorker()
{
    m_stopRequested.store(true);
    if (m_source && m_source->isOpened())
        m_source->release();
}

void CameraCaptureWorker::stopCapture()
{
    m_stopRequested.store(true, std::memory_order_seq_cst);
}

void CameraCaptureWorker::frameDelivered()
{
    int pending = m_undelivered.load();
    // A failed exchange reloads pending, so the test sees the fresh count and the value never
    // drops below 0.
    while (pending > 0 && !m_undelivered.compare_exchange_weak(pending, pending - 1)) { }
}

bool CameraCaptureWorker::shouldRun() const
{
    return !m_stopRequested.load() && !QThread::currentThread()->isInterruptionRequested();
}

void CameraCaptureWorker::captureLoop()
{
    if (!m_source)
        m_source = std::make_unique<OpenCvFrameSource>();

    // The flag is not cleared here: a stop sent between the thread's start
    // and this line must still end the run.
    const bool opened = m_source->open(m_cameraIndex, C::kBackendV4l2) || m_source->open(m_cameraIndex, C::kBackendAny);
    if (!opened) {
        Q_EMIT cameraError(
            QStringLiteral("Camera %1 could not be opened. It may be disconnected or in use by another application.")
                .arg(m_cameraIndex));
        Q_EMIT captureStopped();
        return;
    }

    // These are requests whose results are not checked; cameraReady reports the size of the first
    // converted image instead.
    m_source->setProperty(cv::CAP_PROP_FRAME_WIDTH, m_requestedResolution.width());
    m_source->setProperty(cv::CAP_PROP_FRAME_HEIGHT, m_requestedResolution.height());
    m_source->setProperty(cv::CAP_PROP_BUFFERSIZE, C::kBufferFrames);
    m_source->setProperty(cv::CAP_PROP_FPS, C::kRequestedFps);
    m_source->setProperty(cv::CAP_PROP_READ_TIMEOUT_MSEC, C::kReadTimeoutMs);

    int failures = 0;
    bool readySent = false;
    while (shouldRun()) {
        cv::Mat frame;
        // A read that succeeds but yields an empty frame counts as a failure too.
        const bool ok = m_source->read(&frame) && !frame.empty();
        if (ok) {
            failures = 0;
            const QImage image = matToImage(frame);
            // A frame that cannot be converted is skipped, yet it still resets the failure count.
            if (!image.isNull()) {
                if (!readySent) {
                    readySent = true;
                    const double rate = m_source->property(cv::CAP_PROP_FPS);
                    Q_EMIT cameraReady(image.size(), rate > 0.0 ? rate : C::kFallbackFps);
                }
                if (m_undelivered.load() < C::kMaxUndeliveredFrames) {
                    // The count rises before the signal goes out, so the receiver's frameDelivered
                    // cannot run ahead of it.
                    m_undelivered.fetch_add(1);
                    Q_EMIT frameCaptured(image);
                }
            }
        } else if (++failures >= C::kMaxConsecutiveFailures) {
            Q_EMIT cameraError(QStringLiteral("Camera %1 stopped delivering frames.").arg(m_cameraIndex));
            break;
        }
        QThread::msleep(C::kLoopPauseMs);
    }

    if (m_source->isOpened())
        m_source->release();
    Q_EMIT captureStopped();
}
