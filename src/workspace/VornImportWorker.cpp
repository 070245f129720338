/*
 * Runs device report imports away from the caller: enqueue posts a request to m_thread, prepare
 * checks, parses and saves it and builds the PDF, and the outcome comes back through the prepared
 * signal in this object's own thread. The first step to fail ends the import with a warning title
 * and text. Failures to record a finished report are only collected in the outcome.
 */
#include "workspace/VornImportWorker.h"

#include "consultation/ConsultationReportPdf.h"
#include "storage/ClientList.h"
#include "storage/VornSessionStore.h"
#include "workspace/VornImportConstants.h"
#include "workspace/VornReportImport.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace C = VornImportConstants;

VornImportWorker::VornImportWorker(QObject *parent)
    : QObject(parent)
    , m_thread(QStringLiteral("VornImportWorker"))
    , m_save(&VornSessionStore::saveVornSession)
{ }

// Qt drops calls still queued for a destroyed object, so an import finished during this wait can
// be stored without prepared being emitted.
VornImportWorker::~VornImportWorker()
{
    // Before the members go: a running import still posts to this object.
    m_thread.waitUntilIdle(-1);
}

void VornImportWorker::setSaveFunction(SaveFunction save)
{
    QMutexLocker lock(&m_mutex);
    // The change is silently ignored while requests are pending or when the function is empty.
    if (m_thread.pendingCount() == 0 && save)
        m_save = std::move(save);
}

void VornImportWorker::enqueue(const VornImportRequest &request)
{
    // The request is captured by value, so the caller's object need not outlive the call.
    m_thread.post([this, request] { prepareOne(request); });
}

int VornImportWorker::pendingCount() const
{
    return m_thread.pendingCount();
}

bool VornImportWorker::waitUntilIdle(int timeoutMs)
{
    return m_thread.waitUntilIdle(timeoutMs);
}

void VornImportWorker::prepareOne(const VornImportRequest &request)
{
    SaveFunction save;
    {
        // Only the copy is made under the lock; the import itself runs without holding it.
        QMutexLocker lock(&m_mutex);
        save = m_save;
    }
    const VornImportOutcome outcome = prepare(request, save);
    // Posted before the thread counts the request done, so a waiter that
    // wakes finds the outcome already queued for its event loop.
    QMetaObject::invokeMethod(
        this, [this, outcome] { Q_EMIT prepared(outcome); }, Qt::QueuedConnection);
}

VornImportOutcome VornImportWorker::prepare(const VornImportRequest &request, const SaveFunction &save)
{
    VornImportOutcome outcome;
    outcome.path = request.path;
    // Keeps whatever the outcome holds so far. After a failed save the record is empty; after a
    // failed PDF it is filled but pdfPath is not.
    const auto refuse = [&outcome](const QString &title, const QString &message) {
        outcome.warningTitle = title;
        outcome.warningText = message;
        return outcome;
    };

    // An empty title means the file was accepted. The parse and the review text below both work on
    // the bytes collected here.
    const VornReportImport::Check check = VornReportImport::checkReportFile(request.path, &outcome.bytes);
    if (!check.title.isEmpty())
        return refuse(check.title, check.text);

    const VornSessionImport session =
        VornSessionStore::importVornSession(outcome.bytes, request.path, request.client, request.device);
    if (!session.ok)
        return refuse(QString::fromUtf8(C::kTitleNotAccepted), session.message);
    QString saveError;
    if (!save(session.record, &saveError))
        return refuse(QString::fromUtf8("Session not saved"), saveError);
    outcome.record = session.record;

    // The session stays stored when the PDF fails: the operator can build
    // the report again from the saved record.
    const ConsultationReportResult report =
        createConsultationPdf(session.record, QString(), QString::fromUtf8(C::kReportLanguage));
    if (!report.ok)
        return refuse(QString::fromUtf8("Report generation failed"), report.statusMessage);
    outcome.pdfPath = report.pdfPath;
    // The whole text is passed on; the review size limits are not applied here.
    outcome.reviewText = QString::fromUtf8(outcome.bytes).trimmed();
    recordReport(&outcome);
    return outcome;
}

void VornImportWorker::recordReport(VornImportOutcome *outcome)
{
    // A missing client or session id reads as an empty object or string and does not stop the
    // recording.
    const QJsonObject client = outcome->record.value(QString::fromUtf8(C::kKeyClient)).toObject();
    const QString sessionId = outcome->record.value(QString::fromUtf8(C::kKeySessionId)).toString();
    QString error;
    if (!appendReportLog(client.value(QString::fromUtf8(C::kKeyName)).toString(), sessionId, outcome->pdfPath, &error))
        outcome->recordFailures << error;
    // The second record is attempted even if the first failed, so the earlier message must not
    // carry over into it.
    error.clear();
    if (!storeClientReportRecord(client, sessionId, outcome->pdfPath,
                                 QString::fromUtf8(clientlist::kRecordTypeDeviceImport), &outcome->savedClients,
                                 &error))
        outcome->recordFailures << error;
}
