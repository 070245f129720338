/*
 * Submits a PDF to a print queue, puts a refusal into words and remembers which job each
 * submission made. Questions to the print system go through waitForPrintRequest, with answers held
 * in shared pointers so that a request ending after its bound still has somewhere to write. A
 * submission that yields a job number stores its identity under a lock; submittedPrintJob reads it
 * back and notePrintJobRecord can replace it. The stored identity must exist before the job is
 * followed, so it is written before the result is returned.
 */
#include "report/PrintJobs.h"

#include "platform/UnfinishedWriteSweep.h"
#include "report/PrintRequest.h"
#include "report/ReportConstants.h"

#include "report/ReportLogging.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <memory>

using namespace ReportConstants;

namespace {

// A submission sends the file and takes down the job's record: a few waits.
constexpr int kSubmitBoundMs = 3 * kPrintRequestMs + 1000;

// The jobs this process submitted, by queue and number.
QMutex g_submittedLock;
// Guarded by g_submittedLock. Entries stay until the process ends; a number the queue hands out
// again overwrites the older one.
QHash<QString, PrintJobIdentity> g_submitted;

// The line break keeps keys apart: queue "a1" with job 2 and queue "a" with job 12 would both be
// "a12" without it.
QString submittedKey(const QString &queue, int jobId)
{
    // Both values go in through one arg call, so a "%2" inside a queue name is left as it is.
    return QStringLiteral("%1\n%2").arg(queue, QString::number(jobId));
}

ReceiptJobResult failure(const char *message, const QString &detail)
{
    return ReceiptJobResult{false, QString::fromUtf8(message), detail};
}

} // namespace

QString printQueueRefusal(const PrintQueueStatus &status)
{
    // Callers read an empty text as "can take a job", so a status that is not reached or not known
    // must carry an error text.
    if (!status.reached || !status.known)
        return status.error;
    if (status.accepting && !status.stopped)
        return QString();
    if (!status.reason.isEmpty())
        return status.reason;
    // Accepting here implies stopped, as the working queue returned above; a queue that is both
    // stopped and not accepting gets the second text.
    return QString::fromUtf8(status.accepting ? kQueueStopped : "The printer is not accepting jobs.");
}

PrintQueueStatus askQueueStatus(const QString &queue)
{
    const std::shared_ptr<PrintSystem> system = PrintSystem::current();
    auto status = std::make_shared<PrintQueueStatus>();
    if (waitForPrintRequest(kPrintRequestMs + 1000, [system, status, queue] { *status = system->queueStatus(queue); }))
        return *status;
    // A fresh status, because the late request may still be writing to the shared one.
    PrintQueueStatus silent;
    silent.error = QString::fromUtf8(kPrintSystemNoAnswer);
    return silent;
}

bool printSystemAnswers(QString *error)
{
    const std::shared_ptr<PrintSystem> system = PrintSystem::current();
    auto answer = std::make_shared<std::pair<bool, QString>>(false, QString());
    if (!waitForPrintRequest(kPrintRequestMs + 1000,
                             [system, answer] { answer->first = system->answers(&answer->second); })) {
        answer->first = false;
        answer->second = QString::fromUtf8(kPrintSystemNoAnswer);
    }
    // error may be null, and is left untouched when the print system answers.
    if (!answer->first && error)
        *error = answer->second;
    return answer->first;
}

ReceiptJobResult checkPrintQueue(const QString &queue)
{
    const QString refusal = printQueueRefusal(askQueueStatus(queue));
    if (refusal.isEmpty())
        return ReceiptJobResult{true, QString(), QString()};
    return failure(kReceiptPrinterUnavailable, refusal);
}

ReceiptJobResult submitPrintJob(const QString &queue, const QByteArray &pdf, const QString &title,
                                const PrintJobOptions &options, const QString &sentMessage, const QString &sentDetail)
{
    const std::shared_ptr<PrintSystem> system = PrintSystem::current();
    auto submission = std::make_shared<PrintSubmission>();
    const bool inTime = waitForPrintRequest(kSubmitBoundMs, [system, submission, queue, pdf, title, options] {
        *submission = system->submitDocument(queue, pdf, title, options);
    });
    // inTime is tested first: after a timeout the submission still belongs to the request's thread
    // and is not read.
    if (!inTime || !submission->answered) {
        // The request may sit with a print system that reads it later.
        ReceiptJobResult unknown{false,
                                 QString::fromUtf8("The print system did not answer when the job was sent: "
                                                   "it may still print."),
                                 QString::fromUtf8("Check the printer and its print queue before printing again.")};
        unknown.fate = PrintJobFate::Unknown;
        return unknown;
    }
    if (submission->jobId > 0) {
        {
            QMutexLocker locker(&g_submittedLock);
            g_submitted.insert(submittedKey(queue, submission->jobId), submission->identity);
        }
        // ok is false although the job was taken; a job number above 0 is what tells a pending job
        // from a failure.
        return ReceiptJobResult{false, sentMessage, sentDetail, submission->jobId, queue};
    }
    // No job was made, so no printer driver had a say: the print system's
    // answer about the queue says what went wrong (the library's error after
    // a failed submission may be a socket's errno).
    const QString refusal = printQueueRefusal(askQueueStatus(queue));
    // This second question can bring the whole wait to 4 * kPrintRequestMs + 2000 ms.
    if (!refusal.isEmpty())
        return failure(kReceiptPrinterUnavailable, refusal);
    return failure("The print system did not take the job.", submission->error);
}

PrintJobIdentity submittedPrintJob(const QString &queue, int jobId)
{
    QMutexLocker locker(&g_submittedLock);
    // An unknown job gives a default identity, which still leaves here with its number and queue
    // filled in.
    PrintJobIdentity identity = g_submitted.value(submittedKey(queue, jobId));
    identity.jobId = jobId;
    if (identity.queue.isEmpty())
        identity.queue = queue;
    return identity;
}

void notePrintJobRecord(const PrintJobIdentity &identity)
{
    if (identity.jobId <= 0 || identity.queue.isEmpty())
        return;
    QMutexLocker locker(&g_submittedLock);
    const QString key = submittedKey(identity.queue, identity.jobId);
    // Only replaces: a job this process did not submit is not added.
    if (g_submitted.contains(key))
        g_submitted.insert(key, identity);
}

QStringList removeLeftPrintJobFiles(const QString &folder)
{
    // The earlier version's own names are the whole of what it wrote here:
    // each is a job's pages, and each may go.
    using Sweep = UnfinishedWriteSweep;
    static const QRegularExpression ours(QString::fromUtf8(kLeftJobFilePattern));
    Sweep sweep;
    // match() also finds a pattern inside a longer name, so the pattern itself must be anchored to
    // cover whole names only.
    sweep.writtenFor = [](const QString &name) { return ours.match(name).hasMatch() ? name : QString(); };
    sweep.fileOf = [](const QString &written) { return written; };
    sweep.mayGo = [](const Sweep::Leftover &, QString *) { return true; };
    QStringList removed;
    sweep.told = [&removed](const Sweep::Leftover &leftover, Sweep::Outcome outcome, const QString &) {
        if (outcome == Sweep::Outcome::Removed)
            removed << leftover.name;
    };
    sweep.clear(folder);
    if (!removed.isEmpty())
        qCInfo(lcReceipt).noquote()
            << QStringLiteral("Removed %1 print file(s) an earlier run left behind.").arg(removed.size());
    return removed;
}

QString printQueueName(const QString &printerName)
{
    // "office/duplex" gives "office"; a name without a slash comes back whole, trimmed.
    return printerName.section(QLatin1Char('/'), 0, 0).trimmed();
}

QString printJobName(const QString &queue, int jobId)
{
    return QStringLiteral("%1-%2").arg(queue, QString::number(jobId));
}
