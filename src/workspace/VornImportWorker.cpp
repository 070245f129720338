#include "workspace/VornImportWorker.h"

#include "consultation/ConsultationReportPdf.h"
#include "storage/VornSessionStore.h"
#include "workspace/VornImportConstants.h"
#include "workspace/VornReportImport.h"

#include <QDeadlineTimer>
#include <QMetaObject>

namespace C = VornImportConstants;

VornImportWorker::VornImportWorker(QObject *parent)
    : QObject(parent)
    , m_context(new QObject)
{
    m_thread.setObjectName(QStringLiteral("VornImportWorker"));
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

VornImportWorker::~VornImportWorker()
{
    waitUntilIdle(-1);
    m_thread.quit();
    m_thread.wait();
}

void VornImportWorker::enqueue(const VornImportRequest &request)
{
    {
        QMutexLocker lock(&m_mutex);
        ++m_pending;
    }
    // Queued calls on one thread run in the order they were posted, which
    // serialises the imports.
    QMetaObject::invokeMethod(
        m_context, [this, request] { prepareOne(request); }, Qt::QueuedConnection);
}

int VornImportWorker::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

bool VornImportWorker::waitUntilIdle(int timeoutMs)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_pending > 0) {
        if (!m_idle.wait(&m_mutex, deadline))
            return m_pending == 0;
    }
    return true;
}

void VornImportWorker::prepareOne(const VornImportRequest &request)
{
    const VornImportOutcome outcome = prepare(request);
    // Posted before the count drops, so a waiter that wakes finds the
    // outcome already queued for its event loop.
    QMetaObject::invokeMethod(
        this, [this, outcome] { Q_EMIT prepared(outcome); }, Qt::QueuedConnection);

    QMutexLocker lock(&m_mutex);
    --m_pending;
    m_idle.wakeAll();
}

VornImportOutcome VornImportWorker::prepare(const VornImportRequest &request)
{
    VornImportOutcome outcome;
    outcome.path = request.path;
    const auto refuse = [&outcome](const QString &title, const QString &message) {
        outcome.warningTitle = title;
        outcome.warningText = message;
        return outcome;
    };

    const VornReportImport::Check check = VornReportImport::checkReportFile(request.path, &outcome.bytes);
    if (!check.title.isEmpty())
        return refuse(check.title, check.text);

    const VornSessionImport session =
        VornSessionStore::importVornSession(outcome.bytes, request.path, request.client, request.device);
    if (!session.ok)
        return refuse(QString::fromUtf8(C::kTitleNotAccepted), session.message);
    QString saveError;
    if (!VornSessionStore::saveVornSession(session.record, &saveError))
        return refuse(QString::fromUtf8(C::kTitleNotSaved), saveError);
    outcome.record = session.record;

    // The session stays stored when the PDF fails: the operator can build
    // the report again from the saved record.
    const ConsultationReportResult report =
        createConsultationPdf(session.record, QString(), QString::fromUtf8(C::kReportLanguage));
    if (!report.ok)
        return refuse(QString::fromUtf8(C::kTitleReportFailed), report.statusMessage);
    outcome.pdfPath = report.pdfPath;
    outcome.reviewText = QString::fromUtf8(outcome.bytes).trimmed();
    return outcome;
}
