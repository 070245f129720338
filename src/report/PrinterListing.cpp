#include "report/PrinterListing.h"

bool PrinterListing::findPrinter(const QString &name, PrinterDetails *found) const
{
    if (name.isEmpty())
        return false;
    for (const PrinterDetails &printer : details) {
        if (printer.name == name) {
            if (found)
                *found = printer;
            return true;
        }
    }
    return false;
}
