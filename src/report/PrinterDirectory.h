#pragma once

#include "report/PrinterListing.h"

// The print system's view of its installed printers, as a seam: the
// workstation reads the real print system (SystemPrinterDirectory); dialog
// tests hand in a list of their own.
class PrinterDirectory
{
public:
    virtual ~PrinterDirectory() = default;

    // The printers with their details, the default and, when the print
    // system could not be asked, why, at one reading. May be called from
    // any thread.
    virtual PrinterListing listing() const = 0;
    // Reading this directory asks the print system, which may take seconds
    // to answer or not answer at all: a window reads it off its own thread
    // (readPrinterListing). A list held in memory answers at once.
    virtual bool readsPrintSystem() const { return false; }
};
