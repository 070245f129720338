#pragma once

#include <QString>
#include <QStringList>

// The print system's view of its installed printers, as a seam: the
// workstation reads the real print system (SystemPrinterDirectory); dialog
// tests hand in a list of their own.

enum class PrinterState { Idle, Active, Aborted, Error, Unknown };

struct PrinterDetails
{
    QString name;
    QString makeAndModel;
    QString description;
    QString location;
    PrinterState state = PrinterState::Unknown;
    bool isDefault = false;
};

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

// "Ready / idle", "Active", "Job aborted", "Printer error" or "Unknown".
QString printerStateText(PrinterState state);
