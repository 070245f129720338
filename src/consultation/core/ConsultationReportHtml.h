#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// How much room the pages give their texts, tried in this order until the
// pages fit: the normal budgets, the compact ones, and the compact ones with
// the allergies line shortened between entries. The allergies are printed
// whole in the first two.
enum class ReportPageLayout {
    Normal,
    Compact,
    CompactShortAllergies,
};

// The four-page consultation report as four self-contained HTML documents,
// one per A4 sheet: 1 client summary, 2 body-system table, 3 lifestyle
// starting plan, 4 actions and follow-up. Free text is cut to fixed
// character budgets (smaller ones in the compact layouts) so each page fits
// a sheet; the safety lists of page 1 lose whole entries only, and fixed
// confirmation texts are never cut. For Tagalog and Cebuano the document is
// translated first and each finished page once more, with the clinic header
// block and every client text printed left untouched. sessionRecord's
// created_at is already formatted for display. Never fails.
QStringList buildConsultationReportHtml(const QJsonObject &sessionRecord, const QJsonObject &consultation,
                                        const QString &headerHtml, const QString &fontFamily, ReportPageLayout layout,
                                        const QString &language);

// The client's own words as they may appear on the pages: every string of
// the client record, its shortened forms at every page budget, every list
// answer (conditions, medicines, supplements, allergies) whole and shortened
// between entries at every budget, and each of those with the typographic
// dashes the page turns into "-".
QStringList reportProtectedTerms(const QJsonObject &client);

// A client's list answer on at most max characters, white space simplified:
// the whole answer when it fits, else the first entries that fit, whole, and
// " [...]". The entries of an array are its non-blank elements (printed
// joined with "; "); those of a text are separated by commas or semicolons
// outside brackets. Only a first entry longer than max on its own is cut
// inside, at a word, as clampReportText does. Blank gives "Not recorded -
// clarify with the client.".
QString clampClientList(const QJsonValue &value, int max);

// U+2011, U+2013, U+2014 to "-", HTML-escaped, line breaks to <br>.
QString htmlText(const QString &text);

// White space simplified; blank gives "Not recorded - clarify with the
// client."; longer than max is cut at a word (or hard at max - 6 when the
// last word break is in the first half) and marked " [...]". Lengths and
// cuts count characters as a reader sees them (platform/TextCharacters.h).
QString clampReportText(const QString &text, int max);

// A string as shown (shownClientLine: one line, no control character), a
// boolean as Yes/No, a number with 8 significant digits, anything else
// empty.
QString jsonScalarText(const QJsonValue &value);

// jsonScalarText (an array's elements joined with "; ") clamped to max.
QString jsonClampedText(const QJsonValue &value, int max);

QString paragraphHtml(const QString &text);
QString noteParagraph(const QString &text);
QString labelledValue(const QString &label, const QString &value, int max);
QString statTile(const QString &value, const QString &label);
QString reportCard(const QString &title, const QString &body, const QString &accent, int cellPadding);
QString optionListHtml(const QJsonArray &items, int itemLimit, int max);

// The reader's label of an intake or document key ("sleep_hours" gives
// "Sleep hours").
QString reportFieldLabel(const QString &key);
