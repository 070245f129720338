/*
 * Turns one reading of the printer directory, made on a thread of its own, into a PrinterList and
 * hands it to the caller's callback.
 */
#include "report/PrinterListRequest.h"

#include "report/PrintRequest.h"
#include "report/PrinterDirectory.h"
#include "report/ReportConstants.h"

#include <memory>

using namespace ReportConstants;

namespace {

constexpr char kNoAnswer[] = "The print system does not answer.";

PrinterList readList(const PrinterDirectory &directory)
{
    // One reading: the names, the default and the reason belong together.
    const PrinterListing listing = directory.listing();
    PrinterList list;
    list.names = availablePrinterNames(listing);
    list.reason = listing.unreachableReason();
    // The default is taken only from a reading without a reason; otherwise defaultName stays empty
    // and answered is false.
    if (list.reason.isEmpty())
        list.defaultName = listing.defaultPrinterName().trimmed();
    list.answered = list.reason.isEmpty();
    return list;
}

} // namespace

void startPrinterListRequest(QObject *receiver, const PrinterDirectory &directory,
                             std::function<void(const PrinterList &list)> done)
{
    auto list = std::make_shared<PrinterList>();
    const PrinterDirectory *source = &directory;
    startPrintRequest(
        receiver, kPrinterListMs, [list, source] { *list = readList(*source); },
        [list, done](bool answered) {
            if (answered) {
                done(*list);
                return;
            }
            // A fresh list is handed over, since the reading may still be running and writing to
            // the shared one.
            PrinterList silent;
            silent.reason = QString::fromUtf8(kNoAnswer);
            done(silent);
        });
}
