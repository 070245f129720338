#include "consultation/core/ReportTranslation.h"

#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ReportTextTable.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <vector>

namespace C = ConsultationCoreConstants;

namespace {

// A table row whose English text has placeholders, as an anchored pattern.
struct ReportTemplatePattern
{
    int row = -1;
    QRegularExpression expression;
    QVector<int> placeholders; // one per capture group, in order
    QStringList literals;      // the English text between the placeholders
};

// Up to kGlossaryChunkSize phrases in one expression; capture group k stands
// for rows[k - 1].
struct ReportGlossaryChunk
{
    QRegularExpression expression;
    QVector<int> rows;
};

struct TranslationTables
{
    QHash<QString, int> index;
    QVector<ReportTemplatePattern> templates;
    QVector<ReportGlossaryChunk> glossary;
    QRegularExpression placeholder{QString::fromUtf8(C::kPlaceholderExpression)};
    QRegularExpression separator{QString::fromUtf8(C::kSentenceSeparatorExpression)};
    QRegularExpression identifier{QString::fromUtf8(C::kIdentifierExpression)};
    QRegularExpression number{QString::fromUtf8(C::kNumberExpression)};
    QRegularExpression code{QString::fromUtf8(C::kCodeExpression)};
};

QHash<QString, int> buildReportTextIndex()
{
    const ReportTextTable &table = reportTextTable();
    QHash<QString, int> index;
    index.reserve(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row)
        index.insert(table.english(row).toCaseFolded(), row);
    return index;
}

QVector<ReportTemplatePattern> buildReportTemplatePatterns(const QRegularExpression &placeholder)
{
    const ReportTextTable &table = reportTextTable();
    QVector<ReportTemplatePattern> patterns;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString english = table.english(row);
        QRegularExpressionMatchIterator it = placeholder.globalMatch(english);
        if (!it.hasNext())
            continue;
        ReportTemplatePattern pattern;
        pattern.row = row;
        QString expression = QStringLiteral("\\A");
        int last = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const QString literal = english.mid(last, match.capturedStart() - last);
            pattern.literals.append(literal);
            expression += QRegularExpression::escape(literal) + QLatin1String(C::kTemplateCapture);
            pattern.placeholders.append(match.captured(1).toInt());
            last = match.capturedEnd();
        }
        const QString tail = english.mid(last);
        pattern.literals.append(tail);
        expression += QRegularExpression::escape(tail) + QStringLiteral("\\z");
        pattern.expression = QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
        pattern.expression.optimize();
        patterns.append(pattern);
    }
    return patterns;
}

QVector<ReportGlossaryChunk> buildReportGlossary()
{
    const ReportTextTable &table = reportTextTable();
    std::vector<int> order(size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row)
        order[size_t(row)] = row;
    QVector<int> lengths(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row)
        lengths[row] = table.english(row).size();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] > lengths[b]; });

    QVector<ReportGlossaryChunk> chunks;
    for (size_t start = 0; start < order.size(); start += size_t(C::kGlossaryChunkSize)) {
        ReportGlossaryChunk chunk;
        QStringList alternatives;
        const size_t end = std::min(order.size(), start + size_t(C::kGlossaryChunkSize));
        for (size_t i = start; i < end; ++i) {
            chunk.rows.append(order[i]);
            alternatives.append(QLatin1Char('(') + QRegularExpression::escape(table.english(order[i]))
                                + QLatin1Char(')'));
        }
        chunk.expression = QRegularExpression(
            QLatin1String(C::kGlossaryOpen) + alternatives.join(QLatin1Char('|')) + QLatin1String(C::kGlossaryClose),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        chunk.expression.optimize();
        chunks.append(chunk);
    }
    return chunks;
}

TranslationTables buildTranslationTables()
{
    TranslationTables tables;
    tables.index = buildReportTextIndex();
    tables.templates = buildReportTemplatePatterns(tables.placeholder);
    tables.glossary = buildReportGlossary();
    tables.separator.optimize();
    return tables;
}

const TranslationTables &translationTables()
{
    static const TranslationTables tables = buildTranslationTables();
    return tables;
}

// Which positions of text lie inside an occurrence of one of the terms, as a
// running count: covered(a, b) tells whether [a, b) touches any occurrence.
// Every occurrence counts, also overlapping ones.
class TermCoverage
{
public:
    template<typename Accept> TermCoverage(const QString &text, const QStringList &terms, Accept accept)
    {
        std::vector<int> delta;
        for (const QString &term : terms) {
            // Most terms do not occur in a given text: look first, and test
            // only the ones found (the test runs an expression).
            const int first = term.isEmpty() ? -1 : text.indexOf(term);
            if (first < 0 || !accept(term))
                continue;
            for (int at = first; at >= 0; at = text.indexOf(term, at + 1)) {
                if (delta.empty())
                    delta.assign(size_t(text.size()) + 1, 0);
                ++delta[size_t(at)];
                --delta[size_t(at + term.size())];
            }
        }
        if (delta.empty())
            return;
        // m_prefix[i] = number of covered positions before i.
        m_prefix.assign(size_t(text.size()) + 1, 0);
        int depth = 0;
        for (int i = 0; i < text.size(); ++i) {
            depth += delta[size_t(i)];
            m_prefix[size_t(i) + 1] = m_prefix[size_t(i)] + (depth > 0 ? 1 : 0);
        }
    }

    bool covered(int start, int end) const
    {
        if (m_prefix.empty() || end <= start)
            return false;
        return m_prefix[size_t(end)] - m_prefix[size_t(start)] > 0;
    }

private:
    std::vector<int> m_prefix;
};

bool isBlank(const QString &term)
{
    return term.trimmed().isEmpty();
}

// The client's own words, recognised with the blanks around them ignored on
// either side: a page puts a blank before every value, and an answer may be
// stored with a blank of its own.
bool isProtectedText(const QString &text, const QStringList &terms)
{
    if (terms.contains(text))
        return true;
    const QStringRef core = QStringRef(&text).trimmed();
    if (core.isEmpty())
        return false;
    for (const QString &term : terms) {
        if (term.size() >= core.size() && QStringRef(&term).trimmed() == core)
            return true;
    }
    return false;
}

// Blanks, punctuation, symbols and figures: nothing a reader would take for
// a word of either language.
bool holdsNoWord(const QStringRef &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QString translateNormalized(const QString &text, const QString &code, const QStringList &terms, int depth);

// Fills a target template in one left-to-right scan, so a "%2" inside an
// inserted capture is never replaced again.
QString fillTemplate(const TranslationTables &tables, const QString &target, const QHash<int, QString> &values)
{
    QString out;
    out.reserve(target.size() + 64);
    int last = 0;
    QRegularExpressionMatchIterator it = tables.placeholder.globalMatch(target);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += target.midRef(last, match.capturedStart() - last);
        out += values.value(match.captured(1).toInt());
        last = match.capturedEnd();
    }
    out += target.midRef(last);
    return out;
}

bool startsWithAny(const QString &text, const char *const *prefixes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (text.startsWith(QString::fromUtf8(prefixes[i])))
            return true;
    }
    return false;
}

// Cheap necessary condition for an anchored template match: the literals
// appear in order, the first at the start and the last at the end. It keeps
// huge texts that merely begin like a template away from the backtracking
// matcher.
bool literalsFit(const ReportTemplatePattern &pattern, const QString &core)
{
    if (!core.startsWith(pattern.literals.first()) || !core.endsWith(pattern.literals.last()))
        return false;
    int from = pattern.literals.first().size();
    const int limit = core.size() - pattern.literals.last().size();
    for (int i = 1; i + 1 < pattern.literals.size(); ++i) {
        const int at = core.indexOf(pattern.literals.at(i), from + 1);
        if (at < 0 || at + pattern.literals.at(i).size() >= limit + 1)
            return false;
        from = at + pattern.literals.at(i).size();
    }
    return from < limit;
}

bool tryTemplates(const TranslationTables &tables, const QString &text, const QString &core, const QString &code,
                  const QStringList &terms, int depth, QString *result)
{
    const ReportTextTable &table = reportTextTable();
    for (const ReportTemplatePattern &pattern : tables.templates) {
        if (!literalsFit(pattern, core))
            continue;
        // A matcher that gives up (its match limit) reports no match.
        const QRegularExpressionMatch match = pattern.expression.match(core);
        if (!match.hasMatch())
            continue;
        QHash<int, QString> captures;
        bool consistent = true;
        for (int i = 0; i < pattern.placeholders.size() && consistent; ++i) {
            const int number = pattern.placeholders.at(i);
            const QString captured = match.captured(i + 1);
            const auto existing = captures.constFind(number);
            if (existing != captures.constEnd())
                consistent = *existing == captured;
            else
                captures.insert(number, captured);
        }
        if (!consistent)
            continue;

        const QString english = table.english(pattern.row);
        const bool allVerbatim =
            startsWithAny(english, C::kVerbatimCapturePrefixes, std::size(C::kVerbatimCapturePrefixes));
        const bool firstVerbatim =
            startsWithAny(english, C::kVerbatimFirstCapturePrefixes, std::size(C::kVerbatimFirstCapturePrefixes))
            || english == QString::fromUtf8("Wellness results for %1");
        QHash<int, QString> values;
        for (auto it = captures.constBegin(); it != captures.constEnd(); ++it) {
            const bool verbatim = allVerbatim || (firstVerbatim && it.key() == 1);
            values.insert(it.key(), verbatim ? it.value() : translateNormalized(it.value(), code, terms, depth + 1));
        }
        const QString filled = fillTemplate(tables, table.translation(pattern.row, code), values);
        const int at = text.indexOf(core);
        *result = text.left(at) + filled + text.mid(at + core.size());
        return true;
    }
    return false;
}

bool trySentenceSplit(const TranslationTables &tables, const QString &text, const QString &code,
                      const QStringList &terms, int depth, QString *result)
{
    struct Span
    {
        int start;
        int end;
    };
    std::vector<Span> separators;
    QRegularExpressionMatchIterator it = tables.separator.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        separators.push_back({match.capturedStart(), match.capturedEnd()});
    }
    if (separators.empty())
        return false;
    // A blank term would overlap every blank and switch splitting off for
    // the whole text, so only terms with visible characters protect.
    const TermCoverage coverage(text, terms, [](const QString &term) { return !isBlank(term); });
    std::vector<Span> usable;
    for (const Span &span : separators) {
        if (!coverage.covered(span.start, span.end))
            usable.push_back(span);
    }
    if (usable.empty())
        return false;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int last = 0;
    for (const Span &span : usable) {
        out += translateNormalized(text.mid(last, span.start - last), code, terms, depth + 1);
        out += text.midRef(span.start, span.end - span.start);
        last = span.end;
    }
    out += translateNormalized(text.mid(last), code, terms, depth + 1);
    *result = out;
    return true;
}

QString applyGlossary(const TranslationTables &tables, const QString &text, const QString &code,
                      const QStringList &terms)
{
    const ReportTextTable &table = reportTextTable();
    const TermCoverage coverage(text, terms, [&](const QString &term) {
        return !isBlank(term) && term != QLatin1String(C::kUnprotectedNo) && term != QLatin1String(C::kUnprotectedYes)
               && !tables.number.match(term).hasMatch();
    });

    struct Candidate
    {
        int start;
        int end;
        int row;
    };
    std::vector<Candidate> candidates;
    for (const ReportGlossaryChunk &chunk : tables.glossary) {
        QRegularExpressionMatchIterator it = chunk.expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            int row = -1;
            for (int group = 1; group <= chunk.rows.size(); ++group) {
                if (match.capturedStart(group) >= 0) {
                    row = chunk.rows.at(group - 1);
                    break;
                }
            }
            if (row >= 0)
                candidates.push_back({match.capturedStart(), match.capturedEnd(), row});
        }
    }
    if (candidates.empty())
        return text;
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });

    // Only a phrase that is the whole text, apart from blanks, punctuation
    // and figures around it, is replaced: a known word inside an English
    // sentence would leave a sentence in two languages.
    const bool shortText = text.size() <= C::kShortTextLimit;
    for (const Candidate &candidate : candidates) {
        if (coverage.covered(candidate.start, candidate.end))
            continue;
        if (!shortText && candidate.end - candidate.start < C::kLongTextMinimumPhrase)
            continue;
        if (!holdsNoWord(text.leftRef(candidate.start)) || !holdsNoWord(text.midRef(candidate.end)))
            continue;
        const QString matched = text.mid(candidate.start, candidate.end - candidate.start);
        QString translation = table.translation(candidate.row, code);
        if (matched == matched.toUpper())
            translation = translation.toUpper();
        return text.left(candidate.start) + translation + text.mid(candidate.end);
    }
    return text;
}

QString translateNormalized(const QString &text, const QString &code, const QStringList &terms, int depth)
{
    // Also keeps a core that is one of the client's own words from being
    // looked up below.
    if (text.isEmpty() || isProtectedText(text, terms))
        return text;
    const TranslationTables &tables = translationTables();

    const QString core = text.trimmed();
    const auto found = tables.index.constFind(core.toCaseFolded());
    if (found != tables.index.constEnd()) {
        QString translation = reportTextTable().translation(*found, code);
        if (core == core.toUpper())
            translation = translation.toUpper();
        const int at = text.indexOf(core);
        return text.left(at) + translation + text.mid(at + core.size());
    }

    if (depth < C::kMaxTranslationDepth) {
        QString result;
        if (!core.isEmpty() && tryTemplates(tables, text, core, code, terms, depth, &result))
            return result;
        if (trySentenceSplit(tables, text, code, terms, depth, &result))
            return result;
    }
    return applyGlossary(tables, text, code, terms);
}

bool keepsValue(const QString &key)
{
    for (const char *fixed : C::kUntranslatedKeys) {
        if (key == QLatin1String(fixed))
            return true;
    }
    if (key.endsWith(QLatin1String(C::kIdKeySuffix)) || key.endsWith(QLatin1String(C::kIdsKeySuffix))
        || key.contains(QLatin1String(C::kVersionKeyPart)))
        return true;
    return key.startsWith(QLatin1String(C::kRecordedKeyPrefix)) && key != QLatin1String(C::kRecordedMeasuresKey);
}

QJsonValue translateJsonNormalized(const QJsonValue &value, const QString &code, const QStringList &terms)
{
    if (value.isString()) {
        const QString text = value.toString();
        const TranslationTables &tables = translationTables();
        if (tables.identifier.match(text).hasMatch() || tables.code.match(text).hasMatch()
            || text.startsWith(QLatin1String(C::kHttpsPrefix)) || text.startsWith(QLatin1String(C::kHttpPrefix)))
            return value;
        return translateNormalized(text, code, terms, 0);
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(translateJsonNormalized(element, code, terms));
        return out;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            out.insert(it.key(), keepsValue(it.key()) ? it.value() : translateJsonNormalized(it.value(), code, terms));
        return out;
    }
    return value;
}

} // namespace

QString translateText(const QString &text, const QString &languageCode, const QStringList &protectedTerms, int depth)
{
    const QString code = normalizeReportLanguage(languageCode);
    if (code == QLatin1String(C::kLanguageEnglish))
        return text;
    return translateNormalized(text, code, protectedTerms, depth);
}

QJsonValue translateJsonValue(const QJsonValue &value, const QString &languageCode, const QStringList &protectedTerms)
{
    const QString code = normalizeReportLanguage(languageCode);
    if (code == QLatin1String(C::kLanguageEnglish))
        return value;
    return translateJsonNormalized(value, code, protectedTerms);
}

QString translateHtmlTextRun(const QString &run, const QString &languageCode, const QStringList &protectedTerms)
{
    // Only the entities our own pages write are decoded; the ampersand goes
    // last so "&amp;lt;" stays the text "&lt;".
    QString decoded = run;
    decoded.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QString(QChar(0x00A0)))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return translateText(decoded, languageCode, protectedTerms, 0).toHtmlEscaped();
}

QString translateHtmlText(const QString &html, const QString &languageCode, const QStringList &protectedTerms)
{
    if (normalizeReportLanguage(languageCode) == QLatin1String(C::kLanguageEnglish))
        return html;
    static const QRegularExpression markup(QString::fromUtf8(C::kHtmlMarkupExpression),
                                           QRegularExpression::CaseInsensitiveOption);
    QString output;
    output.reserve(html.size() + html.size() / 4);
    int last = 0;
    QRegularExpressionMatchIterator it = markup.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        output += translateHtmlTextRun(html.mid(last, match.capturedStart() - last), languageCode, protectedTerms);
        output += match.captured(0);
        last = match.capturedEnd();
    }
    output += translateHtmlTextRun(html.mid(last), languageCode, protectedTerms);
    return output;
}
