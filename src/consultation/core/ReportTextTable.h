#pragma once

#include <QString>

// One row of the built-in report text table: the English text (the row's
// key) and its Tagalog and Cebuano wording, as UTF-8.
struct ReportTextRow
{
    const char *english;
    const char *tagalog;
    const char *cebuano;
};

// The built-in table of English, Tagalog and Cebuano wording. Rows are
// identified by position; the order matters to the translation glossary.
class ReportTextTable
{
public:
    int rowCount() const;
    // Out-of-range rows give a null string.
    QString english(int row) const;
    QString tagalog(int row) const;
    QString cebuano(int row) const;
    // The Tagalog text for "tl", the Cebuano text for any other code. Callers
    // never ask for English through here: English is the source text.
    QString translation(int row, const QString &languageCode) const;

private:
    friend const ReportTextTable &reportTextTable();
    ReportTextTable() = default;
};

// "en", "tl" or "cb" from any stored or chosen language name. Only whole
// names count ("fil-PH" is English).
QString normalizeReportLanguage(const QString &name);

// The process-wide table, built on first use.
const ReportTextTable &reportTextTable();
