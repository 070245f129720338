#pragma once

#include "report/PrinterDirectory.h"

// The installed printers as the toolkit's print support reports them (on
// Linux its plugin asks the CUPS scheduler named by CUPS_SERVER, or the
// system one). A print system that is down lists no printers.
class SystemPrinterDirectory : public PrinterDirectory
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    bool findPrinter(const QString &name, PrinterDetails *details) const override;
};

// The process-wide system directory.
const PrinterDirectory &systemPrinterDirectory();
