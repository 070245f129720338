#include "report/SystemPrinterDirectory.h"

#include "report/PrintJobs.h"
#include "report/PrintSystem.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

PrinterState stateOf(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle: return PrinterState::Idle;
    case QPrinter::Active: return PrinterState::Active;
    case QPrinter::Aborted: return PrinterState::Aborted;
    case QPrinter::Error: return PrinterState::Error;
    }
    return PrinterState::Unknown;
}

} // namespace

bool SystemPrinterDirectory::answers() const
{
    m_unreachable.clear();
    return printSystemAnswers(&m_unreachable);
}

QStringList SystemPrinterDirectory::printerNames() const
{
    return answers() ? QPrinterInfo::availablePrinterNames() : QStringList();
}

QString SystemPrinterDirectory::defaultPrinterName() const
{
    return answers() ? QPrinterInfo::defaultPrinterName() : QString();
}

bool SystemPrinterDirectory::findPrinter(const QString &name, PrinterDetails *details) const
{
    if (name.isEmpty() || !answers())
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return false;
    if (details) {
        details->name = info.printerName();
        details->makeAndModel = info.makeAndModel();
        details->description = info.description();
        details->location = info.location();
        details->state = stateOf(info.state());
        details->isDefault = info.isDefault();
        // The toolkit reports a stopped queue as an error and cannot see one
        // that refuses jobs; the print system says both, with its reason.
        const PrintQueueStatus status = askQueueStatus(info.printerName());
        if (status.known) {
            if (status.stopped)
                details->state = PrinterState::Stopped;
            details->accepting = status.accepting;
            details->reason = status.reason;
        }
    }
    return true;
}

const PrinterDirectory &systemPrinterDirectory()
{
    static const SystemPrinterDirectory directory;
    return directory;
}
