#include "report/PrintSystem.h"

#include "report/ReportConstants.h"

#include <QFile>
#include <QVector>

#include <cups/cups.h>

#include <memory>

namespace {

PrintSystem *g_current = nullptr;

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using IppPointer = std::unique_ptr<ipp_t, IppDeleter>;

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

QByteArray printerUri(const QString &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return QByteArray(uri);
}

} // namespace

PrintQueueStatus PrintSystem::queueStatus(const QString &queue) const
{
    PrintQueueStatus status;
    static const char *const requested[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, requested);
    const IppPointer response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    const ipp_status_t code = cupsLastError();
    if (!response || code > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // An answer that names the queue as unknown is still an answer, and
        // its text is the scheduler's. Without an answer the library's text
        // is the socket's errno ("No such file or directory"), which tells
        // the operator nothing.
        status.reached = code == IPP_STATUS_ERROR_NOT_FOUND;
        status.error = response || status.reached ? lastError() : QStringLiteral("The print system cannot be reached.");
        return status;
    }
    status.reached = true;
    status.known = true;
    if (ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        status.stopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
        status.processing = ippGetInteger(state, 0) == IPP_PSTATE_PROCESSING;
    }
    if (ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        status.accepting = ippGetBoolean(accepting, 0);
    if (ipp_attribute_t *message = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        status.reason = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
    return status;
}

int PrintSystem::submitFile(const QString &queue, const QString &path, const QString &title,
                            const PrintJobOptions &options, QString *error)
{
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const auto &option : options)
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &cupsOptions);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), QFile::encodeName(path).constData(),
                                   title.toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job <= 0 && error)
        *error = lastError();
    return job > 0 ? job : 0;
}

PrintJobStatus PrintSystem::jobStatus(int jobId, QString *error) const
{
    static const char *const requested[] = {"job-state", "job-printer-state-message", "time-at-processing"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, requested);
    const IppPointer response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    ipp_attribute_t *state = response && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE
                                 ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM)
                                 : nullptr;
    PrintJobStatus status;
    if (!state) {
        if (error)
            *error = lastError();
        return status;
    }
    status.state = ippGetInteger(state, 0);
    if (ipp_attribute_t *said = ippFindAttribute(response.get(), "job-printer-state-message", IPP_TAG_TEXT))
        status.message = QString::fromUtf8(ippGetString(said, 0, nullptr)).trimmed();
    // A job that never started has no value here.
    if (ipp_attribute_t *started = ippFindAttribute(response.get(), "time-at-processing", IPP_TAG_INTEGER))
        status.processingSince = ippGetInteger(started, 0);
    return status;
}

bool PrintSystem::cancelJob(const QString &queue, int jobId, QString *error)
{
    const ipp_status_t status = cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), jobId, 0);
    // "Not possible" is the scheduler's answer for a job that already
    // completed, was cancelled or aborted; "not found" for one it no longer
    // has (or a queue removed with its jobs).
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_POSSIBLE
        || status == IPP_STATUS_ERROR_NOT_FOUND)
        return true;
    if (error) {
        // Without an answer the library's text is a socket's errno; the
        // queue's status says whether the print system can be reached.
        const QString said = lastError();
        const PrintQueueStatus queueNow = queueStatus(queue);
        *error = queueNow.reached ? said : queueNow.error;
    }
    return false;
}

int PrintSystem::jobWaitMs() const
{
    return ReportConstants::kPrintJobWaitMs;
}

PrintSystem &PrintSystem::current()
{
    static PrintSystem system;
    return g_current ? *g_current : system;
}

void PrintSystem::setCurrent(PrintSystem *system)
{
    g_current = system;
}
