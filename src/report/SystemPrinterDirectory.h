#pragma once

#include "report/PrinterDirectory.h"

// The installed printers as the print system itself lists them (see
// PrintSystem.h: on Linux the CUPS scheduler named by CUPS_SERVER, or the
// system one), read with the program's own request, on a connection of its
// own whose every wait is given up after kPrintRequestMs. The toolkit's
// printer information is never asked: it waits on the print system without
// a bound. Each call reads the print system anew and may run on any thread;
// a window reads it off its own (readPrinterListing). A print system that
// is down or silent lists no printers, and says why.
class SystemPrinterDirectory : public PrinterDirectory
{
public:
    PrinterListing listing() const override;
    bool readsPrintSystem() const override { return true; }
};

// The process-wide system directory.
const PrinterDirectory &systemPrinterDirectory();
