#pragma once

#include "report/PrinterDirectory.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the print system said of its printers at one reading, answered from
// memory: a window reads the print system once, off its thread, and then
// fills its lists and details from this.
class PrinterListing : public PrinterDirectory
{
public:
    // In the order the print system lists them.
    QStringList names;
    // The details of the names the print system could describe.
    QList<PrinterDetails> details;
    QString systemDefault;
    // Why the printers could not be read, or empty.
    QString unreachable;

    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return systemDefault; }
    bool findPrinter(const QString &name, PrinterDetails *found) const override;
    QString unreachableReason() const override { return unreachable; }
    PrinterListing listing() const override { return *this; }
};
