#include "workspace/session/ScanHistoryWriter.h"

#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanResultRecord.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A save holds the history's text, its new form and their encryption: tens
// of megabytes in a few buffers. glibc raises its mmap threshold to the size
// of each large block freed, so after the first save such buffers come from
// the heap and their pages stay with the process, once or twice over, at
// whichever completion the raise happens. A fixed threshold keeps every
// buffer of that size mapped on its own and handed back when freed (setting
// it also stops the raising). Window-sized pictures stay below it.
void keepLargeBuffersMapped()
{
#ifdef __GLIBC__
    static const bool done = mallopt(M_MMAP_THRESHOLD, ScanConstants::kLargeBufferMapThreshold) == 1;
    Q_UNUSED(done)
#endif
}

} // namespace

ScanHistoryWriter::ScanHistoryWriter(QObject *parent)
    : QObject(parent)
    , m_worker(new QObject)
    , m_save(
          [](const QJsonObject &record, QString *error) { return ScanResultRecord::prependToHistory(record, error); })
{
    keepLargeBuffersMapped();
    m_thread.setObjectName(QStringLiteral("ScanHistoryWriter"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

ScanHistoryWriter::~ScanHistoryWriter()
{
    waitUntilIdle(-1);
    m_thread.quit();
    m_thread.wait();
}

void ScanHistoryWriter::setSaveFunction(SaveFunction save)
{
    QMutexLocker lock(&m_mutex);
    if (m_pending == 0 && save)
        m_save = std::move(save);
}

int ScanHistoryWriter::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

void ScanHistoryWriter::enqueue(const QJsonObject &record)
{
    {
        QMutexLocker lock(&m_mutex);
        ++m_pending;
    }
    // Queued calls on one thread run in the order they were posted, which
    // serialises the saves.
    QMetaObject::invokeMethod(
        m_worker, [this, record] { saveOne(record); }, Qt::QueuedConnection);
}

void ScanHistoryWriter::saveOne(const QJsonObject &record)
{
    SaveFunction save;
    {
        QMutexLocker lock(&m_mutex);
        save = m_save;
    }
    QString error;
    const bool ok = save(record, &error);
    if (ok)
        error.clear();

    const QString sessionId = record.value(QLatin1String(ScanConstants::kKeySessionId)).toString();
    // Posted before the count drops, so a waiter that wakes finds the
    // outcome already queued for its event loop.
    QMetaObject::invokeMethod(
        this, [this, sessionId, ok, error] { Q_EMIT saveFinished(sessionId, ok, error); }, Qt::QueuedConnection);

    QMutexLocker lock(&m_mutex);
    --m_pending;
    m_idle.wakeAll();
}

bool ScanHistoryWriter::waitUntilIdle(int timeoutMs)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_pending > 0) {
        if (!m_idle.wait(&m_mutex, deadline))
            return m_pending == 0;
    }
    return true;
}
