/*
 * Raises and reads the atomic stop flag; nothing here lowers it, so a stopped worker stays
 * stopped.
 */
#include "workspace/CameraCaptureWorker.h"

CameraCaptureWorker::CameraCaptureWorker(QObject *parent) : QObject(parent) {}

CameraCaptureWorker::~CameraCaptureWorker() = default;

void CameraCaptureWorker::stopCapture()
{
    m_stopRequested.store(true);
}

bool CameraCaptureWorker::isStopRequested() const
{
    return m_stopRequested.load();
}
