// vornexa-body-report: the body report of one scan result record, as the
// workstation makes it, and the installed printers as it sees them. What
// each command does, its arguments and the exit statuses are in the help
// text below (vornexa-body-report --help).

#include "knowledge/SummaryHeading.h"
#include "platform/CoreDumps.h"
#include "platform/PrivateFolders.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/PrintJobCanceller.h"
#include "report/PrintJobFollower.h"
#include "report/PrintJobs.h"
#include "report/PrintRun.h"
#include "report/PrinterListing.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportConstants.h"
#include "report/ReportPrinting.h"
#include "report/SystemPrinterDirectory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] = "Usage: vornexa-body-report summary <scan.json>\n"
                          "       vornexa-body-report pdf <scan.json> <section> <out.pdf>\n"
                          "       vornexa-body-report receipt <scan.json> <58|80> <out.pdf>\n"
                          "       vornexa-body-report print-receipt <scan.json> <58|80> <printer>\n"
                          "       vornexa-body-report print-a4 <scan.json> <section> <printer>\n"
                          "       vornexa-body-report printers\n"
                          "       vornexa-body-report -h | --help | help";

constexpr char kHelp[] = "\n\n"
                         "The body report of one scan result record (a JSON object), as the\n"
                         "workstation makes it: the receipt summary text as a reader reads it, a\n"
                         "section's A4 PDF (<section>: -1 the overview, 0 everything, 1..47 one\n"
                         "topic), a receipt PDF 58 or 80 mm wide, a printed receipt or A4 section,\n"
                         "and the installed printers (name, TAB, the print system's state, TAB,\n"
                         "\"receipt\" or \"system\"; a print system that cannot be asked is a\n"
                         "failure that says why).\n"
                         "\n"
                         "A print waits for the print system's last word on the job: a look at the\n"
                         "job that fails or is cut is made again, and never cancels the job. Results\n"
                         "are a message on line 1 and a detail on line 2: on standard output when\n"
                         "done, on standard error otherwise, with a third line when a cancel the\n"
                         "job needed (the printer started it again after taking part of it) was\n"
                         "not taken by the print system at once.\n"
                         "\n"
                         "Exit status:\n"
                         "  0  done: saved, listed, or printed to the end\n"
                         "  1  refused or failed: nothing (more) of the job will print\n"
                         "  2  bad arguments, or an unreadable or non-object JSON file\n"
                         "  3  outcome unknown: the print system went away after it took the job and\n"
                         "     did not answer again within 30 s (the job may still print when it is\n"
                         "     back), no longer knows the job (it may have printed), or answers for\n"
                         "     its number with another job; do not print again before checking the\n"
                         "     printer. Also when a cancel the job needed was not taken within 15 s.\n"
                         "  4  waiting at the printer: the job is left to the printer and may still\n"
                         "     print; do not print again before checking the printer\n"
                         "\n"
                         "Each request to the print system is given up after 4 s without an answer,\n"
                         "so a print system that cannot be reached or does not answer is said as\n"
                         "such, and a print ends within 90 s whatever the print system does.\n";

// Exit statuses.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitOutcomeUnknown = 3;
constexpr int kExitWaiting = 4;

// How long the tool stays for a cancel the job needed that the print
// system did not take at once: a restarted scheduler starts the jobs it
// kept at once.
constexpr int kOwedCancelWaitMs = 15000;
// How long the tool still looks at a job the print system stopped answering
// about, for its real end; the whole print stays within the bound the help
// states.
constexpr int kToolFollowUpMs = 30000;

// What the print system says (a queue's name, its state message, an error
// text) on one line of the tool's output, whatever it holds: a line break
// or a tab would forge a line or a column of the listing, and an escape
// would reach the terminal. A run of line breaks and a tab are one blank;
// any other control character is the replacement character.
QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    bool afterBreak = false;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool lineBreak = code == u'\n' || code == u'\r' || code == 0x000B || code == 0x000C || code == 0x0085
                               || code == 0x2028 || code == 0x2029;
        if (lineBreak || code == u'\t') {
            if (!afterBreak)
                line += QLatin1Char(' ');
            afterBreak = lineBreak;
            continue;
        }
        afterBreak = false;
        line += c.category() == QChar::Other_Control ? QChar(QChar::ReplacementCharacter) : c;
    }
    return line;
}

void writeLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

int badArguments(const QString &message)
{
    writeLine(stderr, message);
    return kExitBadArguments;
}

// A result: a message on line 1 and a detail on line 2, each one line
// whatever the print system put in it.
int refused(const QString &message, const QString &detail = QString())
{
    writeLine(stderr, oneLine(message));
    if (!detail.isEmpty())
        writeLine(stderr, oneLine(detail));
    return kExitFailed;
}

int done(const QString &message, const QString &detail)
{
    writeLine(stdout, oneLine(message));
    writeLine(stdout, oneLine(detail));
    return kExitDone;
}

bool readRecord(const QString &path, QJsonObject *record, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1 is not valid JSON: %2").arg(path, parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("%1 does not hold a JSON object.").arg(path);
        return false;
    }
    *record = document.object();
    return true;
}

bool parseInteger(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

int reportJob(const ReceiptJobResult &job);

int listPrinters()
{
    // One reading of the print system, each request within its bound; one
    // that does not answer is said as such, not as no printers.
    const PrinterListing printers = systemPrinterDirectory().listing();
    if (!printers.unreachable.isEmpty())
        return refused(QString::fromUtf8("The printers could not be listed."), printers.unreachable);
    // One printer a line, whatever its name or state message holds.
    for (const QString &name : availablePrinterNames(printers)) {
        PrinterDetails details;
        printers.findPrinter(name, &details);
        writeLine(stdout, oneLine(name) + QLatin1Char('\t') + oneLine(printerStateText(details)) + QLatin1Char('\t')
                              + (looksLikeReceiptPrinter(printers, name)
                                     ? QString::fromUtf8(ReportConstants::kToolKindReceipt)
                                     : QString::fromUtf8(ReportConstants::kToolKindSystem)));
    }
    return kExitDone;
}

// Waits for the print's last word on its job, as a window would, while the
// event loop runs.
// A job the print system stopped answering about is told as one that may
// still print and is still followed: the tool waits kToolFollowUpMs more for
// its real end before it says the outcome is unknown.
ReceiptJobResult printOutcome(PrintRun *run)
{
    ReceiptJobResult outcome;
    QEventLoop loop;
    QPointer<PrintRun> running = run;
    QObject::connect(run, &PrintRun::finished, &loop, [&outcome, &loop, running](const ReceiptJobResult &finished) {
        outcome = finished;
        if (running && running->phase() == PrintRun::Phase::Unsettled)
            QTimer::singleShot(kToolFollowUpMs, &loop, &QEventLoop::quit);
        else
            loop.quit();
    });
    loop.exec();
    return outcome;
}

int printA4(const QJsonObject &record, int section, const QString &printerName)
{
    // The printer is one the print system lists, as the print dialog offers
    // them; the print itself then checks its queue once, as every print
    // does.
    const QString name = printerName.trimmed();
    const PrinterListing printers = systemPrinterDirectory().listing();
    if (!printers.unreachable.isEmpty())
        return refused(QString::fromUtf8(ReportConstants::kReceiptPrinterUnavailable), printers.unreachable);
    if (!isAvailablePrinter(printers, name))
        return refused(QString::fromUtf8(ReportConstants::kSelectAvailablePrinter), printerName);

    PrintChoice choice;
    choice.printer = name;
    const ReceiptJobResult job = printOutcome(startReportDocumentPrint(record, choice, section));
    // A job printed before the device failed says so in place of the name.
    if (job.ok)
        return done(QString::fromUtf8("Report sent to the printer driver."),
                    job.detail == QString::fromUtf8(ReportConstants::kReceiptConfirmOutput) ? name : job.detail);
    return reportJob(job);
}

// A job whose needed cancel the print system did not take: the tool stays a
// while for the print system to take it, then says what became of the
// cancel. True when nothing (more) of the job will print for it.
bool settleOwedCancel(const ReceiptJobResult &job)
{
    if (!PrintJobCanceller::owes(job.queue, job.jobId))
        return true;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&loop, &waited, &job] {
        if (!PrintJobCanceller::owes(job.queue, job.jobId) || waited.elapsed() >= kOwedCancelWaitMs)
            loop.quit();
    });
    check.start(ReportConstants::kPrintJobPollMs);
    loop.exec();
    const QString name = printJobName(job.queue, job.jobId);
    const PrintJobCanceller::Settlement settlement = PrintJobCanceller::settlement(job.queue, job.jobId);
    switch (settlement.settled) {
    case PrintJobCanceller::Settled::Cancelled:
        // A device the print system had started on the job may finish it
        // whatever the print system did with the job since.
        writeLine(stderr,
                  settlement.startedPrinting
                      ? QStringLiteral("Print job %1 was cancelled when the print system came back, but the "
                                       "printer had started it: it may still print.")
                            .arg(name)
                      : QStringLiteral("Print job %1 was cancelled when the print system came back.").arg(name));
        return !settlement.startedPrinting;
    case PrintJobCanceller::Settled::Ended:
        // Not said to be cancelled: it may have printed, or a cancel whose
        // answer was lost may have ended it.
        writeLine(stderr, QStringLiteral("Print job %1 had already ended when the print system came back: it may have "
                                         "printed.")
                              .arg(name));
        return true;
    case PrintJobCanceller::Settled::Gone:
        // Nothing was cancelled: the print system came back without the job
        // (an emptied spool), and what the printer made of it is unknown.
        writeLine(stderr, QStringLiteral("Print job %1 was not cancelled: the print system came back without it, so it "
                                         "may have printed.")
                              .arg(name));
        return false;
    case PrintJobCanceller::Settled::NotOurs:
        writeLine(stderr, QStringLiteral("Print job %1 was not cancelled: the print system answers for its number "
                                         "with another job.")
                              .arg(name));
        return false;
    case PrintJobCanceller::Settled::None:
    case PrintJobCanceller::Settled::Owed:
    case PrintJobCanceller::Settled::GaveUp: break;
    }
    writeLine(stderr, QStringLiteral("Print job %1 could not be cancelled: cancel it when the print system is "
                                     "back, or it may print.")
                          .arg(name));
    return false;
}

int reportJob(const ReceiptJobResult &job)
{
    if (job.ok)
        return done(job.message, job.detail);
    writeLine(stderr, oneLine(job.message));
    if (!job.detail.isEmpty())
        writeLine(stderr, oneLine(job.detail));
    if (printJobOutcomeUnknown(job))
        return kExitOutcomeUnknown;
    if (printJobStillWaiting(job))
        return kExitWaiting;
    return settleOwedCancel(job) ? kExitFailed : kExitOutcomeUnknown;
}

// Standard error carries the tool's own plain lines only; the libraries'
// diagnostics (tagged and quoted) would read as part of the message.
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &)
{ }

} // namespace

int main(int argc, char **argv)
{
    // The help only prints.
    if (argc == 2
        && (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        writeLine(stdout, QString::fromUtf8(kUsage) + QString::fromUtf8(kHelp));
        return kExitDone;
    }
    // Before any client data is read: a crash leaves no core file.
    keepOutOfCoreDumps();
    // What the tool writes (reports, the knowledge base, their folders) is
    // owner-only whatever the umask it was started with.
    keepNewFilesPrivate();
    qInstallMessageHandler(quietMessages);
    // Printing and PDF layout need fonts and a paint device, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));

    // What a print killed in an earlier version left of a client's pages in
    // the shared temporary folder goes; prints hand their pages over from
    // memory now.
    removeLeftPrintJobFiles(QDir::tempPath());

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    const QString usage = QString::fromUtf8(kUsage);

    if (command == QLatin1String("printers"))
        return arguments.size() == 1 ? listPrinters() : badArguments(usage);

    const QHash<QString, int> argumentCounts{{QStringLiteral("summary"), 2},
                                             {QStringLiteral("pdf"), 4},
                                             {QStringLiteral("receipt"), 4},
                                             {QStringLiteral("print-receipt"), 4},
                                             {QStringLiteral("print-a4"), 4}};
    if (!argumentCounts.contains(command) || arguments.size() != argumentCounts.value(command))
        return badArguments(usage);

    QJsonObject record;
    QString error;
    if (!readRecord(arguments.at(1), &record, &error))
        return badArguments(error);

    if (command == QLatin1String("summary")) {
        const QString summary = buildConsultationSummaryText(record);
        if (summary.isEmpty())
            return refused(buildBodyReportModel(record).value(QStringLiteral("message")).toString());
        // The summary's marks are for the receipt; the reader gets the text.
        const QByteArray bytes = plainSummaryText(summary).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return kExitDone;
    }

    int number = 0;
    if (!parseInteger(arguments.at(2), &number))
        return badArguments(usage);

    if (command == QLatin1String("pdf")) {
        if (!exportReportPdf(record, arguments.at(3), &error, number))
            return refused(error);
        return done(QString::fromUtf8(ReportConstants::kToolPdfSaved), arguments.at(3));
    }
    if (command == QLatin1String("print-a4"))
        return printA4(record, number, arguments.at(3));

    if (number != 58 && number != 80)
        return badArguments(usage);
    const QString summary = buildConsultationSummaryText(record);
    if (command == QLatin1String("receipt"))
        return reportJob(number == 58 ? saveReceiptPdf58(summary, arguments.at(3))
                                      : saveReceiptPdf80(summary, arguments.at(3)));
    return reportJob(printOutcome(startReceiptPrint(
        arguments.at(3), summary, number == 58 ? ReportConstants::kNarrowPaperMm : ReportConstants::kWidePaperMm,
        systemPrinterDirectory())));
}
