/*
 * Reads a printer directory into a plain listing and answers questions about its printers: which
 * names to offer, whether a name is among them, whether a printer looks like a receipt printer,
 * and how its state reads. The name checks ask the directory again at each call, while the state
 * texts work only from the value passed in.
 */
#include "report/PrinterDirectory.h"

#include "report/PrinterListing.h"
#include "report/ReportConstants.h"

#include <QSet>

#include <algorithm>

PrinterListing PrinterDirectory::listing() const
{
    PrinterListing listing;
    listing.names = printerNames();
    for (const QString &name : qAsConst(listing.names)) {
        PrinterDetails details;
        // A name the directory cannot describe stays in names without an entry in details, so the
        // two lists may differ in length and must not be matched by index.
        if (findPrinter(name, &details))
            listing.details.append(details);
    }
    listing.systemDefault = defaultPrinterName();
    listing.unreachable = unreachableReason();
    return listing;
}

QStringList availablePrinterNames(const PrinterDirectory &directory)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &raw : directory.printerNames()) {
        const QString name = raw.trimmed();
        // The case-folded form is only the key: "Office " followed by "OFFICE" leaves the single
        // entry "Office", spelled as first met.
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

bool isAvailablePrinter(const PrinterDirectory &directory, const QString &name)
{
    return availablePrinterNames(directory).contains(name.trimmed(), Qt::CaseInsensitive);
}

bool looksLikeReceiptPrinter(const PrinterDirectory &directory, const QString &name)
{
    const QString trimmed = name.trimmed();
    PrinterDetails details;
    if (!directory.findPrinter(trimmed, &details))
        details = PrinterDetails();
    const QString haystack =
        (name + QLatin1Char(' ') + details.description + QLatin1Char(' ') + details.makeAndModel).toLower();
    // The text searched is in lower case, so a keyword with a capital letter would never match.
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
    // The reason is added only for a queue that refuses jobs: an idle one that accepts them reads
    // "Ready / idle" even when it has a reason.
    if (details.reason.trimmed().isEmpty() || !printerRefusesJobs(details))
        return state;
    return QString::fromUtf8("%1 \u00b7 %2").arg(state, details.reason.trimmed());
}

bool printerRefusesJobs(const PrinterDetails &details)
{
    return !details.accepting || details.state == PrinterState::Stopped;
}
