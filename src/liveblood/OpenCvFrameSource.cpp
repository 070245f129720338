/*
 * Wraps cv::VideoCapture as a frame source. The override source is read from the environment once,
 * at construction, so a later change of the variable has no effect on an existing object.
 */
#include "liveblood/OpenCvFrameSource.h"

#include "liveblood/LiveBloodConstants.h"

#include <QByteArray>
#include <QtGlobal>

#include <mutex>

namespace C = LiveBloodConstants;

FrameSource::~FrameSource() = default;

OpenCvFrameSource::OpenCvFrameSource()
    : m_overrideSource(qEnvironmentVariable(C::kCameraSourceVariable))
{ }

OpenCvFrameSource::~OpenCvFrameSource()
{
    if (m_capture.isOpened())
        m_capture.release();
}

void OpenCvFrameSource::limitV4lSelectTimeout()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A value set from outside is kept. The once flag covers the whole process, so further
        // sources do not repeat the check.
        if (!qEnvironmentVariableIsSet(C::kV4lTimeoutVariable))
            qputenv(C::kV4lTimeoutVariable, QByteArray(C::kV4lTimeoutSeconds));
    });
}

bool OpenCvFrameSource::open(int index, int backend)
{
    limitV4lSelectTimeout();
    // With an override set, both the index and the backend passed in are ignored.
    if (!m_overrideSource.isEmpty()) {
        // A file or pipeline is not a V4L2 device: let OpenCV choose.
        return m_capture.open(m_overrideSource.toStdString(), C::kBackendAny);
    }
    return m_capture.open(index, backend);
}

bool OpenCvFrameSource::isOpened() const
{
    return m_capture.isOpened();
}

bool OpenCvFrameSource::read(cv::Mat *frame)
{
    // The frame pointer must not be null. False means no frame was delivered, as at the end of a
    // video file.
    return m_capture.read(*frame);
}

void OpenCvFrameSource::setProperty(int property, double value)
{
    m_capture.set(property, value);
}

double OpenCvFrameSource::property(int property) const
{
    return m_capture.get(property);
}

void OpenCvFrameSource::release()
{
    m_capture.release();
}
