#include "report/PrintSystem.h"

#include "report/ReportConstants.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <QWaitCondition>

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Tells when the last holder of a print system its caller owns let it go.
class Release
{
public:
    void letGo()
    {
        QMutexLocker locker(&m_lock);
        m_released = true;
        m_wake.wakeAll();
    }
    void waitForIt()
    {
        QMutexLocker locker(&m_lock);
        while (!m_released)
            m_wake.wait(&m_lock);
    }

private:
    QMutex m_lock;
    QWaitCondition m_wake;
    bool m_released = false;
};

// The installed print system, read from any thread. Made once and never
// destroyed: a request may still run while the program's statics go.
struct Installed
{
    QMutex lock;
    std::shared_ptr<PrintSystem> system;
    // Set while the installed one belongs to its caller.
    std::shared_ptr<Release> release;
};

Installed &installed()
{
    static Installed *const installed = new Installed;
    return *installed;
}

// Puts system in place (release: set when its caller owns it). The one
// replaced is let go outside the lock; one its caller owned is theirs again
// only once no request holds it.
void install(std::shared_ptr<PrintSystem> system, std::shared_ptr<Release> release)
{
    {
        Installed &current = installed();
        QMutexLocker locker(&current.lock);
        current.system.swap(system);
        current.release.swap(release);
    }
    system.reset();
    if (release)
        release->waitForIt();
}

constexpr char kNotReached[] = "The print system cannot be reached.";

// IPP job states.
constexpr int kJobCancelledState = 7;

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

// A wait without an answer ends the request.
int giveUp(http_t *, void *)
{
    return 0;
}

// One connection to the print system for one call: every wait on it (to
// connect, to send, for the answer) is given up after kPrintRequestMs.
class Connection
{
public:
    Connection()
        : m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              ReportConstants::kPrintRequestMs, nullptr))
    {
        if (m_http)
            httpSetTimeout(m_http, ReportConstants::kPrintRequestMs / 1000.0, giveUp, nullptr);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_http != nullptr; }

    // Sends the request (which it takes) with the document, if any, and
    // returns the print system's answer, or null with why there is none. An
    // answer may still be an error status (cupsLastError).
    IppPointer ask(ipp_t *request, const QByteArray &resource, QString *why, const QByteArray *document = nullptr)
    {
        if (!m_http) {
            ippDelete(request);
            if (why)
                *why = QString::fromUtf8(kNotReached);
            return nullptr;
        }
        IppPointer response(document ? sendDocument(request, resource, *document)
                                     : cupsDoRequest(m_http, request, resource.constData()));
        if (!response && why) {
            // Without an answer the library's text is a socket's errno or
            // "Success", which tells the operator nothing.
            *why = QString::fromUtf8(ReportConstants::kPrintSystemNoAnswer);
        }
        return response;
    }

private:
    // The request and the document straight from memory; the answer, or
    // null. Takes the request.
    ipp_t *sendDocument(ipp_t *request, const QByteArray &resource, const QByteArray &document)
    {
        // The length is the whole body: the request, then the document.
        http_status_t status =
            cupsSendRequest(m_http, request, resource.constData(), ippLength(request) + size_t(document.size()));
        qsizetype sent = 0;
        while (status == HTTP_STATUS_CONTINUE && sent < document.size()) {
            const qsizetype piece = std::min<qsizetype>(document.size() - sent, 65536);
            status = cupsWriteRequestData(m_http, document.constData() + sent, size_t(piece));
            sent += piece;
        }
        ipp_t *response = status == HTTP_STATUS_CONTINUE ? cupsGetResponse(m_http, resource.constData()) : nullptr;
        ippDelete(request);
        return response;
    }

    http_t *m_http = nullptr;
};

bool answeredOk()
{
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Get-Job-Attributes for the number: the answer, or null with why.
IppPointer askForJob(Connection &connection, int jobId, QString *why)
{
    static const char *const requested[] = {
        "job-state",       "job-printer-state-message", "time-at-processing",        "job-uuid",
        "job-printer-uri", "time-at-creation",          "job-impressions-completed", "job-name"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    return connection.ask(request, "/", why);
}

PrintJobIdentity identityIn(ipp_t *response, int jobId)
{
    PrintJobIdentity identity;
    identity.jobId = jobId;
    if (ipp_attribute_t *uuid = ippFindAttribute(response, "job-uuid", IPP_TAG_URI))
        identity.uuid = QString::fromUtf8(ippGetString(uuid, 0, nullptr));
    if (ipp_attribute_t *printer = ippFindAttribute(response, "job-printer-uri", IPP_TAG_URI))
        identity.queue = QUrl::fromPercentEncoding(QByteArray(ippGetString(printer, 0, nullptr)).split('/').last());
    if (ipp_attribute_t *created = ippFindAttribute(response, "time-at-creation", IPP_TAG_INTEGER))
        identity.createdAt = ippGetInteger(created, 0);
    if (ipp_attribute_t *name = ippFindAttribute(response, "job-name", IPP_TAG_ZERO))
        identity.title = QString::fromUtf8(ippGetString(name, 0, nullptr));
    return identity;
}

} // namespace

bool isSamePrintJob(const PrintJobIdentity &ours, const PrintJobIdentity &seen)
{
    if (ours.jobId <= 0 || ours.jobId != seen.jobId)
        return false;
    if (ours.needsRecord()) {
        // The print system's clock counts whole seconds.
        return seen.createdAt >= ours.sentAt - 1 && seen.createdAt <= ours.answeredAt + 1 && seen.title == ours.title
               && ours.queue.compare(seen.queue, Qt::CaseInsensitive) == 0;
    }
    if (!ours.isKnown())
        return false;
    if (!ours.uuid.isEmpty() && !seen.uuid.isEmpty())
        return ours.uuid == seen.uuid;
    return ours.createdAt > 0 && ours.createdAt == seen.createdAt
           && ours.queue.compare(seen.queue, Qt::CaseInsensitive) == 0;
}

bool adoptPrintJobRecord(PrintJobIdentity *ours, const PrintJobIdentity &seen)
{
    if (!ours || !ours->needsRecord() || !isSamePrintJob(*ours, seen) || !seen.isKnown())
        return false;
    ours->uuid = seen.uuid;
    ours->createdAt = seen.createdAt;
    return true;
}

PrintQueueStatus PrintSystem::queueStatus(const QString &queue) const
{
    PrintQueueStatus status;
    static const char *const requested[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                                            "sides-supported", "copies-supported"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    Connection connection;
    QString why;
    const IppPointer response = connection.ask(request, "/", &why);
    if (!response) {
        status.error = why;
        return status;
    }
    if (!answeredOk()) {
        // An answer that names the queue as unknown is still an answer, and
        // its text is the scheduler's.
        status.reached = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        status.error = lastError();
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
    if (ipp_attribute_t *sides = ippFindAttribute(response.get(), "sides-supported", IPP_TAG_KEYWORD)) {
        for (int value = 0; value < ippGetCount(sides); ++value)
            status.sides << QString::fromUtf8(ippGetString(sides, value, nullptr)).trimmed();
    }
    if (ipp_attribute_t *copies = ippFindAttribute(response.get(), "copies-supported", IPP_TAG_RANGE)) {
        int upper = 0;
        ippGetRange(copies, 0, &upper);
        status.mostCopies = upper;
    }
    return status;
}

bool PrintSystem::answers(QString *error) const
{
    // Any answer will do: "no default printer" is one.
    Connection connection;
    QString why;
    if (connection.ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/", &why))
        return true;
    if (error)
        *error = why;
    return false;
}

bool PrintSystem::listPrinters(QList<PrinterDetails> *printers, QString *error) const
{
    static const char *const requested[] = {
        "printer-name",   "printer-info",          "printer-location",          "printer-make-and-model",
        "printer-state",  "printer-state-message", "printer-is-accepting-jobs", "printer-type",
        "sides-supported"};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    Connection connection;
    QString why;
    const IppPointer response = connection.ask(request, "/", &why);
    if (!response) {
        if (error)
            *error = why;
        return false;
    }
    // "Not found" is the scheduler's answer when it has no printer at all.
    if (!answeredOk() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        if (error)
            *error = lastError();
        return false;
    }
    QList<PrinterDetails> found;
    PrinterDetails printer;
    const auto keep = [&found, &printer] {
        if (!printer.name.isEmpty())
            found.append(printer);
        printer = PrinterDetails();
    };
    // The printers follow each other as groups of attributes, each group
    // ended by a separator (an attribute without a name).
    for (ipp_attribute_t *attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
        const char *name = ippGetName(attribute);
        if (!name) {
            keep();
            continue;
        }
        if (ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
            continue;
        const QByteArray key(name);
        const QString text = QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed();
        if (key == "printer-name")
            printer.name = text;
        else if (key == "printer-info")
            printer.description = text;
        else if (key == "printer-location")
            printer.location = text;
        else if (key == "printer-make-and-model")
            printer.makeAndModel = text;
        else if (key == "printer-state-message")
            printer.reason = text;
        else if (key == "printer-is-accepting-jobs")
            printer.accepting = ippGetBoolean(attribute, 0);
        else if (key == "sides-supported") {
            for (int value = 0; value < ippGetCount(attribute); ++value)
                printer.sides << QString::fromUtf8(ippGetString(attribute, value, nullptr)).trimmed();
        } else if (key == "printer-type")
            printer.isDefault = (ippGetInteger(attribute, 0) & CUPS_PRINTER_DEFAULT) != 0;
        else if (key == "printer-state") {
            switch (ippGetInteger(attribute, 0)) {
            case IPP_PSTATE_IDLE: printer.state = PrinterState::Idle; break;
            case IPP_PSTATE_PROCESSING: printer.state = PrinterState::Active; break;
            case IPP_PSTATE_STOPPED: printer.state = PrinterState::Stopped; break;
            default: printer.state = PrinterState::Unknown; break;
            }
        }
    }
    keep();
    if (printers)
        *printers = found;
    return true;
}

PrintSubmission PrintSystem::submitDocument(const QString &queue, const QByteArray &pdf, const QString &title,
                                            const PrintJobOptions &options)
{
    PrintSubmission submission;
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cups_option_t *cupsOptions = nullptr;
    int count = 0;
    for (const auto &option : options)
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &cupsOptions);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
    cupsFreeOptions(count, cupsOptions);

    Connection connection;
    const bool connected = connection.isOpen();
    const qint64 sentAt = QDateTime::currentSecsSinceEpoch();
    const IppPointer response =
        connection.ask(request, "/printers/" + QUrl::toPercentEncoding(queue), &submission.error, &pdf);
    const qint64 answeredAt = QDateTime::currentSecsSinceEpoch();
    if (!response) {
        // Sent to a print system that took the connection: the request may
        // be read and the job created once it answers again.
        submission.answered = !connected;
        return submission;
    }
    ipp_attribute_t *id = answeredOk() ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!id || ippGetInteger(id, 0) <= 0) {
        submission.error = lastError();
        return submission;
    }
    submission.jobId = ippGetInteger(id, 0);
    // The job's record, taken down before anything else can happen to it.
    QString why;
    const IppPointer record = askForJob(connection, submission.jobId, &why);
    if (record && answeredOk())
        submission.identity = identityIn(record.get(), submission.jobId);
    if (!submission.identity.isKnown()) {
        // The record was lost on its way: what the submission knows finds
        // it again at the next look.
        submission.identity = PrintJobIdentity();
        submission.identity.jobId = submission.jobId;
        submission.identity.queue = queue;
        submission.identity.title = title;
        submission.identity.sentAt = sentAt;
        submission.identity.answeredAt = answeredAt;
    }
    if (submission.identity.queue.isEmpty())
        submission.identity.queue = queue;
    return submission;
}

PrintJobStatus PrintSystem::jobStatus(int jobId, QString *error) const
{
    PrintJobStatus status;
    Connection connection;
    QString why;
    const IppPointer response = askForJob(connection, jobId, &why);
    if (!response) {
        if (error)
            *error = why;
        return status;
    }
    ipp_attribute_t *state = answeredOk() ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    if (!state) {
        status.notFound = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        if (error)
            *error = lastError();
        return status;
    }
    status.state = ippGetInteger(state, 0);
    status.identity = identityIn(response.get(), jobId);
    if (ipp_attribute_t *said = ippFindAttribute(response.get(), "job-printer-state-message", IPP_TAG_TEXT))
        status.message = QString::fromUtf8(ippGetString(said, 0, nullptr)).trimmed();
    // A job that never started has no value here.
    if (ipp_attribute_t *started = ippFindAttribute(response.get(), "time-at-processing", IPP_TAG_INTEGER))
        status.processingSince = ippGetInteger(started, 0);
    if (ipp_attribute_t *pages = ippFindAttribute(response.get(), "job-impressions-completed", IPP_TAG_INTEGER))
        status.impressionsCompleted = ippGetInteger(pages, 0);
    return status;
}

PrintCancelResult PrintSystem::cancelJob(const PrintJobIdentity &job, QString *error)
{
    if (job.jobId <= 0)
        return PrintCancelResult::Ended;
    Connection connection;
    QString why;
    // The number is checked first: after a restart on an emptied spool it
    // may name another job, which is left alone.
    const IppPointer record = askForJob(connection, job.jobId, &why);
    if (!record) {
        if (error)
            *error = why;
        return PrintCancelResult::NoAnswer;
    }
    if (!answeredOk()) {
        // A print system started again on an emptied spool no longer knows
        // the job: nothing is cancelled, and nobody can say whether it
        // printed.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return PrintCancelResult::Gone;
        if (error)
            *error = lastError();
        return PrintCancelResult::Refused;
    }
    const PrintJobIdentity seen = identityIn(record.get(), job.jobId);
    if (!isSamePrintJob(job, seen))
        return PrintCancelResult::NotOurs;
    ipp_attribute_t *state = ippFindAttribute(record.get(), "job-state", IPP_TAG_ENUM);
    if (state && ippGetInteger(state, 0) >= kJobCancelledState)
        return PrintCancelResult::Ended;

    // On the job's own queue, by its number there.
    ipp_t *request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(seen.queue.isEmpty() ? job.queue : seen.queue).constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const IppPointer response = connection.ask(request, "/jobs/", &why);
    if (!response) {
        if (error)
            *error = why;
        return PrintCancelResult::NoAnswer;
    }
    const ipp_status_t status = cupsLastError();
    // "Not possible" is the scheduler's answer for a job that already
    // completed, was cancelled or aborted; "not found" for one it no longer
    // has.
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return PrintCancelResult::Cancelled;
    if (status == IPP_STATUS_ERROR_NOT_POSSIBLE)
        return PrintCancelResult::Ended;
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return PrintCancelResult::Gone;
    if (error)
        *error = lastError();
    return PrintCancelResult::Refused;
}

int PrintSystem::jobWaitMs() const
{
    return ReportConstants::kPrintJobWaitMs;
}

std::shared_ptr<PrintSystem> PrintSystem::current()
{
    // Never destroyed, for the same reason as the installed one.
    static const std::shared_ptr<PrintSystem> *const systemOne =
        new std::shared_ptr<PrintSystem>(std::make_shared<PrintSystem>());
    Installed &current = installed();
    QMutexLocker locker(&current.lock);
    return current.system ? current.system : *systemOne;
}

void PrintSystem::setCurrent(std::shared_ptr<PrintSystem> system)
{
    install(std::move(system), nullptr);
}

void PrintSystem::setCurrent(PrintSystem *system)
{
    if (!system) {
        install(nullptr, nullptr);
        return;
    }
    auto release = std::make_shared<Release>();
    install(std::shared_ptr<PrintSystem>(system, [release](PrintSystem *) { release->letGo(); }), release);
}
