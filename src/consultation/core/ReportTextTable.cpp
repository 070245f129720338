/*
 * Serves the built-in wording table and maps language names to codes. The rows are compiled in as
 * constant data, and the accessors check the row number before converting a cell from UTF-8.
 */
#include "consultation/core/ReportTextTable.h"

#include "consultation/core/ConsultationCoreConstants.h"

namespace {

// The table file is compiled in by the build, which refuses a file without
// exactly the expected rows of three non-empty cells.
constexpr ReportTextRow kRows[] = {
#include "ReportTextTableData.inc"
};
// The range check and rowCount rely on the constant, not on the array, so a mismatch must stop the
// build; otherwise a row could be read past the end.
static_assert(sizeof kRows / sizeof kRows[0] == ConsultationCoreConstants::kReportTextRowCount,
              "the report text table has a fixed row count");

bool inRange(int row)
{
    return row >= 0 && row < ConsultationCoreConstants::kReportTextRowCount;
}

} // namespace

int ReportTextTable::rowCount() const
{
    return ConsultationCoreConstants::kReportTextRowCount;
}

QString ReportTextTable::english(int row) const
{
    return inRange(row) ? QString::fromUtf8(kRows[row].english) : QString();
}

QString ReportTextTable::tagalog(int row) const
{
    return inRange(row) ? QString::fromUtf8(kRows[row].tagalog) : QString();
}

QString ReportTextTable::cebuano(int row) const
{
    return inRange(row) ? QString::fromUtf8(kRows[row].cebuano) : QString();
}

QString ReportTextTable::translation(int row, const QString &languageCode) const
{
    return languageCode == QLatin1String(ConsultationCoreConstants::kLanguageTagalog) ? tagalog(row) : cebuano(row);
}

QString normalizeReportLanguage(const QString &name)
{
    // Trimming and lower-casing let " TL " match the alias "tl". An alias listed with capitals
    // would never match.
    const QString key = name.trimmed().toLower();
    for (const char *alias : ConsultationCoreConstants::kTagalogNames) {
        if (key == QLatin1String(alias))
            return QString::fromUtf8(ConsultationCoreConstants::kLanguageTagalog);
    }
    for (const char *alias : ConsultationCoreConstants::kCebuanoNames) {
        if (key == QLatin1String(alias))
            return QString::fromUtf8(ConsultationCoreConstants::kLanguageCebuano);
    }
    return QString::fromUtf8(ConsultationCoreConstants::kLanguageEnglish);
}

const ReportTextTable &reportTextTable()
{
    // The constructor is private, so this friend function is the one place that creates the table;
    // initialization of a local static is thread-safe.
    static const ReportTextTable table;
    return table;
}
