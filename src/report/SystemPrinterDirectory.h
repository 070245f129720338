#pragma once

#include "report/PrinterDirectory.h"

// The installed printers as the toolkit's print support reports them (on
// Linux its plugin asks the CUPS scheduler named by CUPS_SERVER, or the
// system one). The toolkit's requests wait on the print system without a
// time bound, so every call first asks the print system, with one, whether
// it answers (see PrintJobs.h): a print system that is down or silent lists
// no printers, and unreachableReason says why.
class SystemPrinterDirectory : public PrinterDirectory
{
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    bool findPrinter(const QString &name, PrinterDetails *details) const override;
    QString unreachableReason() const override { return m_unreachable; }

private:
    bool answers() const;

    mutable QString m_unreachable;
};

// The process-wide system directory.
const PrinterDirectory &systemPrinterDirectory();
