/*
 * Answers questions about printers from a listing held in memory, without asking the print system.
 * Names are cleaned and sorted into one list, which the availability check searches; the receipt
 * check adds a printer's details to its name, and the state texts need no listing at all.
 */
#include "report/PrinterListing.h"

#include "report/ReportConstants.h"

#include <QSet>

#include <algorithm>

bool PrinterListing::findPrinter(const QString &name, PrinterDetails *found) const
{
    if (name.isEmpty())
        return false;
    for (const PrinterDetails &printer : details) {
        if (printer.name == name) {
            // found may be null when only the presence matters; without a match it is left
            // untouched.
            if (found)
                *found = printer;
            return true;
        }
    }
    return false;
}

QStringList availablePrinterNames(const PrinterListing &listing)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &raw : listing.names) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || seen.contains(name.toCaseFolded()))
            continue;
        seen.insert(name.toCaseFolded());
        names << name;
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &left, const QString &right) {
        return QString::compare(left, right, Qt::CaseInsensitive) < 0;
    });
    return names;
}

bool isAvailablePrinter(const PrinterListing &listing, const QString &name)
{
    // Both sides are trimmed and compared without case, so " office" matches a listed "Office"; an
    // empty name never matches, as the list holds none.
    return availablePrinterNames(listing).contains(name.trimmed(), Qt::CaseInsensitive);
}

bool looksLikeReceiptPrinter(const PrinterListing &listing, const QString &name)
{
    const QString trimmed = name.trimmed();
    PrinterDetails details;
    if (!listing.findPrinter(trimmed, &details))
        details = PrinterDetails();
    // The blanks between the parts keep a one-word keyword from matching across the end of one and
    // the start of the next.
    const QString haystack =
        (name + QLatin1Char(' ') + details.description + QLatin1Char(' ') + details.makeAndModel).toLower();
    for (const char *keyword : ReportConstants::kReceiptPrinterKeywords) {
        if (haystack.contains(QLatin1String(keyword)))
            return true;
    }
    return false;
}

QString printerStateText(PrinterState state)
{
    switch (state) {
    case PrinterState::Idle: return QString::fromUtf8("Ready / idle");
    case PrinterState::Active: return QString::fromUtf8("Active");
    case PrinterState::Aborted: return QString::fromUtf8("Job aborted");
    case PrinterState::Error: return QString::fromUtf8("Printer error");
    case PrinterState::Stopped: return QString::fromUtf8("Stopped");
    case PrinterState::Unknown: break;
    }
    return QString::fromUtf8("Unknown");
}

QString printerStateText(const PrinterDetails &details)
{
    const QString state = details.accepting ? printerStateText(details.state) : QString::fromUtf8("Not accepting jobs");
    if (details.reason.trimmed().isEmpty() || !printerRefusesJobs(details))
        return state;
    // Both texts go in with one arg call, so a "%1" inside the reason is shown as it stands.
    return QString::fromUtf8("%1 \u00b7 %2").arg(state, details.reason.trimmed());
}

bool printerRefusesJobs(const PrinterDetails &details)
{
    // Aborted or Error alone does not count as refusing: such a queue passes while accepting is
    // true.
    return !details.accepting || details.state == PrinterState::Stopped;
}
