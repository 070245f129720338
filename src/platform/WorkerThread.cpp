/*
 * Runs jobs as queued calls on m_context, whose thread's event loop takes them one by one. The
 * count under m_mutex rises before a job is queued and falls after it has run, waking the waiters.
 * The destructor waits for that count to reach zero before it ends the loop.
 */
#include "platform/WorkerThread.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>

WorkerThread::WorkerThread(const QString &name)
    : m_context(new QObject)
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

WorkerThread::~WorkerThread()
{
    // Must precede quit(), which could end the loop with counted jobs still queued.
    waitUntilIdle(-1);
    m_thread.quit();
    m_thread.wait();
}

void WorkerThread::post(std::function<void()> job)
{
    {
        QMutexLocker lock(&m_mutex);
        ++m_pending;
    }
    // Queued calls on one thread run in the order they were posted, which
    // serialises the jobs.
    QMetaObject::invokeMethod(
        m_context,
        [this, job = std::move(job)] {
            job();
            QMutexLocker lock(&m_mutex);
            --m_pending;
            m_idle.wakeAll();
        },
        Qt::QueuedConnection);
}

void WorkerThread::postInBackground(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}

int WorkerThread::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

bool WorkerThread::waitUntilIdle(int timeoutMs)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_pending > 0) {
        // A wake-up only means that one job ended, so the loop tests the count again against the
        // same deadline.
        if (!m_idle.wait(&m_mutex, deadline))
            return m_pending == 0;
    }
    return true;
}
