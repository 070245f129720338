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

    QStringList printerNames() const override
    {
        QStringList names;
        for (const PrinterDetails &printer : printers)
            names << printer.name;
        return names;
    }
    QString defaultPrinterName() const override { return systemDefault; }
    bool findPrinter(const QString &name, PrinterDetails *details) const override
    {
        for (const PrinterDetails &printer : printers) {
            if (printer.name == name) {
                if (details) {
                    *details = printer;
                    details->isDefault = printer.name == systemDefault;
                }
                return true;
            }
        }
        return false;
    }
};
