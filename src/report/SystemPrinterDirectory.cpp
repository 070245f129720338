#include "report/SystemPrinterDirectory.h"

#include "report/PrintSystem.h"
#include "report/PrinterListing.h"
#include "report/ReportConstants.h"

PrinterListing SystemPrinterDirectory::listing() const
{
    PrinterListing listing;
    QList<PrinterDetails> printers;
    QString error;
    if (PrintSystem::current()->listPrinters(&printers, &error)) {
        for (const PrinterDetails &printer : qAsConst(printers)) {
            listing.names << printer.name;
            listing.details << printer;
            if (printer.isDefault)
                listing.systemDefault = printer.name;
        }
    } else {
        listing.unreachable = error.isEmpty() ? QString::fromUtf8(ReportConstants::kPrintSystemNoAnswer) : error;
    }
    return listing;
}

QStringList SystemPrinterDirectory::printerNames() const
{
    return listing().names;
}

QString SystemPrinterDirectory::defaultPrinterName() const
{
    return listing().systemDefault;
}

bool SystemPrinterDirectory::findPrinter(const QString &name, PrinterDetails *details) const
{
    return !name.isEmpty() && listing().findPrinter(name, details);
}

const PrinterDirectory &systemPrinterDirectory()
{
    static const SystemPrinterDirectory directory;
    return directory;
}
