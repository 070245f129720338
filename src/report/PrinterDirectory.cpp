#include "report/PrinterDirectory.h"

#include "report/ReportConstants.h"

#include <QSet>

#include <algorithm>

QStringList availablePrinterNames(const PrinterDirectory &directory)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &raw : directory.printerNames()) {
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
    for (const char *keyword : ReportConstants::kReceiptPrinterKeywords) {
        if (haystack.contains(QLatin1String(keyword)))
            return true;
    }
    return false;
}

QString printerStateText(PrinterState state)
{
    switch (state) {
    case PrinterState::Idle:
        return QStringLiteral("Ready / idle");
    case PrinterState::Active:
        return QStringLiteral("Active");
    case PrinterState::Aborted:
        return QStringLiteral("Job aborted");
    case PrinterState::Error:
        return QStringLiteral("Printer error");
    case PrinterState::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}
