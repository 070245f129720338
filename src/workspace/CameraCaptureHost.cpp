#include "workspace/CameraCaptureHost.h"

#include "workspace/CameraCaptureWorker.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceLogging.h"

#include <QPointer>
#include <QThread>

namespace C = MainWindowConstants;

CameraCaptureHost::CameraCaptureHost(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("cameraCaptureThread"));
}

CameraCaptureHost::~CameraCaptureHost()
{
    release();
}

void CameraCaptureHost::release()
{
    if (!m_thread)
        return;
    // Closing has normally stopped the camera already. A thread that still
    // runs (the window destroyed without a close, or a worker that hangs)
    // is asked to stop once more; if it does not, the thread and its worker
    // are left to finish and delete themselves, because destroying a
    // running thread ends the process.
    QString message;
    if (!stop(&message)) {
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
    m_thread = nullptr;
}

bool CameraCaptureHost::stop(QString *message)
{
    if (!m_thread)
        return true;
    if (m_worker) {
        m_worker->stopCapture();
        m_thread->quit();
        if (!m_thread->wait(C::CameraStopWaitMs)) {
            if (message)
                *message = QStringLiteral("The camera did not stop within 3.5 seconds. Disconnect and reconnect the "
                                          "device, then try again.");
            return false;
        }
        delete m_worker;
        m_worker = nullptr;
        return true;
    }
    if (m_thread->isRunning()) {
        m_thread->quit();
        if (!m_thread->wait(C::CameraStopWaitMs)) {
            if (message)
                *message = QStringLiteral("The camera service did not stop within 3.5 seconds.");
            return false;
        }
    }
    return true;
}

bool CameraCaptureHost::start(CameraCaptureWorker *worker)
{
    if (!worker || !m_thread || m_worker || m_thread->isRunning())
        return false;
    worker->setParent(nullptr);
    worker->moveToThread(m_thread);
    m_worker = worker;
    connect(m_thread, &QThread::started, worker, &CameraCaptureWorker::captureLoop);
    connect(worker, &CameraCaptureWorker::cameraError, this,
            [](const QString &text) { qCWarning(lcCamera).noquote() << text; });
    const QPointer<CameraCaptureWorker> guarded(worker);
    connect(worker, &CameraCaptureWorker::cameraReady, this, [this, guarded](const QSize &size, double rate) {
        // A notice from a worker that a restart has replaced, or that is
        // gone, is dropped.
        if (guarded && guarded.data() == m_worker)
            Q_EMIT cameraReady(size, rate);
    });
    m_thread->start();
    return true;
}
