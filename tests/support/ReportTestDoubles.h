#pragma once

// A printer list the test writes, so the printer dialogs' own logic runs
// unchanged on it. Messages, save dialogs and opened files go to
// RecordingContext (tests/support).

#include "report/PrinterDirectory.h"

#include <QList>

class FakePrinterDirectory : public PrinterDirectory
{
public:
    QList<PrinterDetails> printers;
    QString systemDefault;
    // Why the print system could not be asked, for a list that says so.
    QString unreachable;

    void add(const QString &name, const QString &description, PrinterState state = PrinterState::Idle,
             const QString &makeAndModel = QString(), const QString &location = QString())
    {
        PrinterDetails details;
        details.name = name;
        details.description = description;
        details.makeAndModel = makeAndModel;
        details.location = location;
        details.state = state;
        printers.append(details);
    }

    PrinterListing listing() const override
    {
        PrinterListing listing;
        for (PrinterDetails printer : printers) {
            printer.isDefault = printer.name == systemDefault;
            listing.names << printer.name;
            listing.details << printer;
        }
        listing.systemDefault = systemDefault;
        listing.unreachable = unreachable;
        return listing;
    }
};

// A reading of the print system held in memory, handed to the dialogs as
// the directory they read: they fill their lists from it at once.
class HeldPrinterListing : public PrinterDirectory
{
public:
    explicit HeldPrinterListing(const PrinterListing &held)
        : m_held(held)
    { }
    PrinterListing listing() const override { return m_held; }

private:
    PrinterListing m_held;
};
