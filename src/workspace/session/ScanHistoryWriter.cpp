#include "workspace/session/ScanHistoryWriter.h"

#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanResultRecord.h"

#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"

#include <QJsonArray>

#include <QMetaObject>
#include <QMutexLocker>

#include <atomic>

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
    , m_thread(QStringLiteral("ScanHistoryWriter"))
    , m_save(
          [](const QJsonObject &record, QString *error) { return ScanResultRecord::prependToHistory(record, error); })
    , m_prepare([] { ScanResultRecord::learnHistory(); })
{
    keepLargeBuffersMapped();
}

ScanHistoryWriter::~ScanHistoryWriter()
{
    // Before the members go: a running save still posts to this object.
    m_thread.waitUntilIdle(-1);
}

void ScanHistoryWriter::setSaveFunction(SaveFunction save)
{
    QMutexLocker lock(&m_mutex);
    if (m_thread.pendingCount() == 0 && save)
        m_save = std::move(save);
}

void ScanHistoryWriter::setPrepareFunction(PrepareFunction prepare)
{
    QMutexLocker lock(&m_mutex);
    if (prepare)
        m_prepare = std::move(prepare);
}

int ScanHistoryWriter::pendingCount() const
{
    return m_thread.pendingCount();
}

void ScanHistoryWriter::enqueue(const QJsonObject &record)
{
    m_thread.post([this, record] { saveOne(record); });
}

void ScanHistoryWriter::prepare()
{
    m_thread.postInBackground([this] {
        PrepareFunction prepare;
        {
            QMutexLocker lock(&m_mutex);
            prepare = m_prepare;
        }
        prepare();
    });
}

void ScanHistoryWriter::prepareRecordBuild(const QJsonObject &intake)
{
    // Once per process: what is loaded on first use stays loaded.
    static std::atomic<bool> started{false};
    if (started.exchange(true))
        return;
    m_thread.postInBackground([intake] {
        buildIntakeWellnessReport(intake, QJsonArray(), QString());
        buildIntakeAssessment(intake);
    });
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
    // Posted before the thread counts the save done, so a waiter that wakes
    // finds the outcome already queued for its event loop.
    QMetaObject::invokeMethod(
        this, [this, sessionId, ok, error] { Q_EMIT saveFinished(sessionId, ok, error); }, Qt::QueuedConnection);
}

bool ScanHistoryWriter::waitUntilIdle(int timeoutMs)
{
    return m_thread.waitUntilIdle(timeoutMs);
}
