#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the print system said of its installed printers at one reading, a
// plain value answered from memory: a window reads the print system once,
// off its thread (PrinterDirectory, readPrinterListing), and then fills its
// lists and details from this.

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

class PrinterListing
{
public:
    // Installed printers in the order the print system lists them.
    QStringList names;
    // The details of the names the print system could describe.
    QList<PrinterDetails> details;
    // The system default printer, or empty.
    QString systemDefault;
    // Why the printers could not be read (the print system cannot be
    // reached, or does not answer), or empty.
    QString unreachable;

    // Exact (case-sensitive) look-up; false for an unknown name.
    bool findPrinter(const QString &name, PrinterDetails *found) const;
};

// The installed printers' names, trimmed, without empty names and duplicates
// (compared without case, the first kept), sorted without case.
QStringList availablePrinterNames(const PrinterListing &listing);

// The trimmed name is among availablePrinterNames, compared without case.
bool isAvailablePrinter(const PrinterListing &listing, const QString &name);

// One of the receipt-printer keywords occurs in the lower-cased name,
// description and make and model of that printer (an unknown printer adds
// empty texts).
bool looksLikeReceiptPrinter(const PrinterListing &listing, const QString &name);

// "Ready / idle", "Active", "Job aborted", "Printer error", "Stopped" or
// "Unknown".
QString printerStateText(PrinterState state);

// What the setup dialog's state column shows: "Not accepting jobs" for a
// queue that refuses jobs, else the state's text, each followed by " · " and
// the print system's reason when it gives one.
QString printerStateText(const PrinterDetails &details);

// The queue cannot take a job now: it refuses jobs or is stopped.
bool printerRefusesJobs(const PrinterDetails &details);
