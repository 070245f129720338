#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PrinterDirectory;
class QObject;

// The installed printers as one answer: read on a thread of its own, so the
// window that asks never waits on the print system.
struct PrinterList
{
    // The print system answered within the bound.
    bool answered = false;
    // availablePrinterNames, and the system default printer (or empty).
    QStringList names;
    QString defaultName;
    // Why no printer could be read: the print system cannot be reached, or
    // does not answer; empty when it answered.
    QString reason;
};

// Reads the list through the directory on a thread of its own and returns
// at once; done runs on the receiver's thread with the list, or with "The
// print system does not answer." when kPrinterListMs passed first (what the
// thread reads later is dropped). Nothing runs when the receiver goes
// first. The directory must outlive the request (the system one does).
void startPrinterListRequest(QObject *receiver, const PrinterDirectory &directory,
                             std::function<void(const PrinterList &list)> done);
