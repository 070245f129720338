/*
 * Turns one query of the current print system into a printer listing: names and details in the
 * same order when it succeeds, and the reason alone when it fails.
 */
#include "report/SystemPrinterDirectory.h"

#include "report/PrintSystem.h"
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
        // An empty error still gets a text here, because readers take an empty unreachable as a
        // successful reading.
        listing.unreachable = error.isEmpty() ? QString::fromUtf8(ReportConstants::kPrintSystemNoAnswer) : error;
    }
    return listing;
}

const PrinterDirectory &systemPrinterDirectory()
{
    static const SystemPrinterDirectory directory;
    return directory;
}
