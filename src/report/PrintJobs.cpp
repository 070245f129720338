#include "report/PrintJobs.h"

#include "report/ReportConstants.h"

using namespace ReportConstants;

namespace {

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
    return QString::fromUtf8(status.accepting ? kQueueStopped : "The printer is not accepting jobs.");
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
    if (job > 0)
        return ReceiptJobResult{false, sentMessage, sentDetail, job, queue};
    // The library's error after a failed submission may be a socket's errno;
    // the print system's answer about the queue says what went wrong.
    const QString refusal = printQueueRefusal(system.queueStatus(queue));
    return failure(kReceiptJobFailed, refusal.isEmpty() ? error : refusal);
}

QString printQueueName(const QString &printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).trimmed();
}

QString printJobName(const QString &queue, int jobId)
{
    return QStringLiteral("%1-%2").arg(queue).arg(jobId);
}
