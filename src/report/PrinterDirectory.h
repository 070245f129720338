#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The print system's view of its installed printers, as a seam: the
// workstation reads the real print system (SystemPrinterDirectory); dialog
// tests hand in a list of their own.

enum class PrinterState { Idle, Active, Aborted, Error, Stopped, Unknown };

struct PrinterDetails
{
    QString name;
    QString makeAndModel;
    QString description;
    QString location;
    PrinterState state = PrinterState::Unknown;
    bool isDefault = false;
    // The print system takes jobs for the queue (printer-is-accepting-jobs).
    bool accepting = true;
    // The print system's reason for the state (printer-state-message).
    QString reason;
    // The sides the queue prints (sides-supported: "one-sided",
    // "two-sided-long-edge", "two-sided-short-edge"), in the print system's
    // order; empty when it lists none.
    QStringList sides;
};

class PrinterListing;

// Every call may come from any thread.
class PrinterDirectory
{
public:
    virtual ~PrinterDirectory() = default;

    // Installed printers in the order the print system lists them.
    virtual QStringList printerNames() const = 0;
    // The system default printer, or empty.
    virtual QString defaultPrinterName() const = 0;
    // Exact (case-sensitive) look-up; false for an unknown name.
    virtual bool findPrinter(const QString &name, PrinterDetails *details) const = 0;
    // Why the print system could not be asked for its printers the last
    // time (it cannot be reached, or does not answer), or empty.
    virtual QString unreachableReason() const { return QString(); }

    // Everything above at one reading: the printers with their details, the
    // default and, when the print system could not be asked, why. The
    // default asks the calls above in turn.
    virtual PrinterListing listing() const;
    // Reading this directory asks the print system, which may take seconds
    // to answer or not answer at all: a window reads it off its own thread
    // (readPrinterListing). A list held in memory answers at once.
    virtual bool readsPrintSystem() const { return false; }
};

// The installed printers' names, trimmed, without empty names and duplicates
// (compared without case, the first kept), sorted without case.
QStringList availablePrinterNames(const PrinterDirectory &directory);

// The trimmed name is among availablePrinterNames, compared without case.
bool isAvailablePrinter(const PrinterDirectory &directory, const QString &name);

// One of the receipt-printer keywords occurs in the lower-cased name,
// description and make and model of that printer (an unknown printer adds
// empty texts).
bool looksLikeReceiptPrinter(const PrinterDirectory &directory, const QString &name);

// "Ready / idle", "Active", "Job aborted", "Printer error", "Stopped" or
// "Unknown".
QString printerStateText(PrinterState state);

// What the setup dialog's state column shows: "Not accepting jobs" for a
// queue that refuses jobs, else the state's text, each followed by " · " and
// the print system's reason when it gives one.
QString printerStateText(const PrinterDetails &details);

// The queue cannot take a job now: it refuses jobs or is stopped.
bool printerRefusesJobs(const PrinterDetails &details);
