#include "report/PrintJobs.h"

#include "report/ReportConstants.h"

using namespace ReportConstants;

namespace {

// IPP job states.
constexpr int kJobHeldState = 4;
constexpr int kJobStoppedState = 6;
constexpr int kJobCanceledState = 7;
constexpr int kJobAbortedState = 8;

ReceiptJobResult failure(const char *message, const QString &detail)
{
    return ReceiptJobResult{false, QString::fromUtf8(message), detail};
}

} // namespace

QString printQueueRefusal(const PrintQueueStatus &status)
{
    if (!status.reached || !status.known)
        return status.error;
    if (status.accepting && !status.stopped)
        return QString();
    if (!status.reason.isEmpty())
        return status.reason;
    return QString::fromUtf8(status.accepting ? kQueueStopped : kQueueNotAccepting);
}

ReceiptJobResult checkPrintQueue(const QString &queue)
{
    const QString refusal = printQueueRefusal(PrintSystem::current().queueStatus(queue));
    if (refusal.isEmpty())
        return ReceiptJobResult{true, QString(), QString()};
    return failure(kReceiptPrinterUnavailable, refusal);
}

ReceiptJobResult submitPrintJob(const QString &queue, const QString &pdfPath, const QString &title,
                                const PrintJobOptions &options, const QString &sentMessage, const QString &sentDetail)
{
    PrintSystem &system = PrintSystem::current();
    QString error;
    const int job = system.submitFile(queue, pdfPath, title, options, &error);
    if (job == 0)
        return failure(kReceiptJobFailed, error);

    // The job exists: it is the print system's word on it and on its queue
    // that decides, and a job that cannot print now is cancelled rather than
    // left to come out later, unattended.
    QString reason;
    const int state = system.jobState(job, &error);
    if (state == kJobHeldState)
        reason = QString::fromUtf8(kJobHeld);
    else if (state == kJobStoppedState || state == kJobCanceledState || state == kJobAbortedState)
        reason = QString::fromUtf8(kJobNotPrinted);
    else if (state == 0)
        reason = error;
    if (reason.isEmpty())
        reason = printQueueRefusal(system.queueStatus(queue));
    if (reason.isEmpty())
        return ReceiptJobResult{true, sentMessage, sentDetail};
    system.cancelJob(queue, job, nullptr);
    return failure(kReceiptJobFailed, reason);
}

QString printQueueName(const QString &printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).trimmed();
}
