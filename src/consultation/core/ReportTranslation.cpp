#include "consultation/core/ReportTranslation.h"

#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ReportTextTable.h"
#include "platform/TextCharacters.h"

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

// A sentence the program composes around one answer of the client.
struct ClientAnswerTemplate
{
    QString english;
    QRegularExpression expression;
};

struct TranslationTables
{
    QHash<QString, int> index;
    QVector<ReportTemplatePattern> templates;
    QVector<ClientAnswerTemplate> answerTemplates;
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

QVector<ClientAnswerTemplate> buildClientAnswerTemplates()
{
    QVector<ClientAnswerTemplate> templates;
    for (const char *text : C::kClientAnswerTemplates) {
        ClientAnswerTemplate entry;
        entry.english = QString::fromUtf8(text);
        const int at = entry.english.indexOf(QLatin1String("%1"));
        entry.expression = QRegularExpression(
            QStringLiteral("\\A") + QRegularExpression::escape(entry.english.left(at))
                + QLatin1String(C::kTemplateCapture) + QRegularExpression::escape(entry.english.mid(at + 2))
                + QStringLiteral("\\z"),
            QRegularExpression::DotMatchesEverythingOption);
        entry.expression.optimize();
        templates.append(entry);
    }
    return templates;
}

TranslationTables buildTranslationTables()
{
    TranslationTables tables;
    tables.index = buildReportTextIndex();
    tables.templates = buildReportTemplatePatterns(tables.placeholder);
    tables.answerTemplates = buildClientAnswerTemplates();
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
        // A marked client value covers itself and its marks.
        for (int open = text.indexOf(QChar(C::kClientMarkOpen)); open >= 0;
             open = text.indexOf(QChar(C::kClientMarkOpen), open + 1)) {
            int close = text.indexOf(QChar(C::kClientMarkClose), open + 1);
            close = close < 0 ? text.size() : close + 1;
            if (delta.empty())
                delta.assign(size_t(text.size()) + 1, 0);
            ++delta[size_t(open)];
            --delta[size_t(close)];
        }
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

    bool any() const { return !m_prefix.empty(); }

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

bool holdsClientMark(const QString &text)
{
    return text.contains(QChar(C::kClientMarkOpen)) || text.contains(QChar(C::kClientMarkClose));
}

// The terms that protect a span inside a longer text: a blank, a bare yes
// or no and a bare figure are too common to be the client's wording there.
bool protectsSpan(const TranslationTables &tables, const QString &term)
{
    return !isBlank(term) && term != QLatin1String(C::kUnprotectedNo) && term != QLatin1String(C::kUnprotectedYes)
           && !tables.number.match(term).hasMatch();
}

bool holdsNoWord(const QStringRef &text);

// The client's own words, recognised with the blanks around them ignored on
// either side: a page puts a blank before every value, and an answer may be
// stored with a blank of its own. A text of marked values alone is the
// client's too.
bool isProtectedText(const QString &text, const QStringList &terms)
{
    if (terms.contains(text))
        return true;
    if (holdsClientMark(text)) {
        // Marked values and nothing a reader would take for a word.
        QString outside;
        bool inside = false;
        for (const QChar c : text) {
            if (c.unicode() == C::kClientMarkOpen)
                inside = true;
            else if (c.unicode() == C::kClientMarkClose)
                inside = false;
            else if (!inside)
                outside += c;
        }
        if (holdsNoWord(QStringRef(&outside)))
            return true;
    }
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
    // A run of letters and digits is a word only when it holds no digit: a
    // session reference such as 3f9c2a7b81d4 is a code, like a figure.
    bool letter = false;
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter()) {
            letter = true;
        } else if (c.isDigit()) {
            digit = true;
        } else {
            if (letter && !digit)
                return false;
            letter = digit = false;
        }
    }
    return !(letter && !digit);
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

// A capture that is one of the client's answers: marked by the code that
// inserted it, or equal to an answer, blanks and a closing stop around either
// ignored (a sentence drops the answer's own stop before adding its own).
bool isClientCapture(const QString &capture, const QStringList &terms)
{
    if (holdsClientMark(capture) || isProtectedText(capture, terms))
        return true;
    const QStringRef core = QStringRef(&capture).trimmed();
    if (core.isEmpty())
        return false;
    static const QString closing = QStringLiteral(".,;:");
    for (const QString &term : terms) {
        QStringRef answer = QStringRef(&term).trimmed();
        while (!answer.isEmpty() && closing.contains(answer.back()))
            answer.chop(1);
        if (answer.trimmed() == core)
            return true;
    }
    return false;
}

// A sentence the program composed around one answer of the client: the
// sentence is translated without the answer (as the table gives it, else
// part by part), and the answer is inserted afterwards as typed.
bool tryClientAnswerTemplates(const TranslationTables &tables, const QString &text, const QString &core,
                              const QString &code, const QStringList &terms, int depth, QString *result)
{
    for (const ClientAnswerTemplate &entry : tables.answerTemplates) {
        const QRegularExpressionMatch match = entry.expression.match(core);
        if (!match.hasMatch())
            continue;
        const QString capture = match.captured(1);
        if (capture == QLatin1String("%1"))
            continue; // the sentence itself, translated below
        const QString value =
            isClientCapture(capture, terms) ? capture : translateNormalized(capture, code, terms, depth + 1);
        QString sentence = translateNormalized(entry.english, code, {}, depth + 1);
        if (sentence.count(QLatin1String("%1")) != 1)
            sentence = entry.english;
        const int at = text.indexOf(core);
        *result = text.left(at) + fillTemplate(tables, sentence, {{1, value}}) + text.mid(at + core.size());
        return true;
    }
    return false;
}

// A caption before a colon: a few words, nothing but letters, blanks and
// the joints of a heading ("Next step", "result focus", "LIMIT / AVOID"). A
// longer lead-in is part of a sentence, which is translated whole or not at
// all.
bool isCaption(const QString &label)
{
    if (label.isEmpty() || label.size() > C::kCaptionLimit || label.count(QLatin1Char(' ')) >= C::kCaptionWordLimit)
        return false;
    return std::all_of(label.begin(), label.end(), [](QChar c) {
        return c.isLetter() || c == QLatin1Char(' ') || QStringLiteral("/&'-").contains(c);
    });
}

// "<label>: <table row>" (a card's "Next step: <action>", a tag's "result
// focus: <body system>"): the row is translated, and the label where the
// table has it. After another caption a value equal to one of the client's
// answers is the client's and stays for the value split.
bool tryLabelledRow(const TranslationTables &tables, const QString &text, const QString &core, const QString &code,
                    const QStringList &terms, int depth, QString *result)
{
    const int colon = core.indexOf(QLatin1String(": "));
    if (colon <= 0)
        return false;
    const QString label = core.left(colon);
    const QString value = core.mid(colon + 2);
    const QString row = value.trimmed();
    if (row.isEmpty() || holdsClientMark(core) || !isCaption(label) || !tables.index.contains(row.toCaseFolded()))
        return false;
    const bool programRow = std::any_of(std::begin(C::kProgramRowCaptions), std::end(C::kProgramRowCaptions),
                                        [&label](const char *caption) { return label == QLatin1String(caption); });
    if (!programRow && isClientCapture(value, terms))
        return false;
    const int at = text.indexOf(core);
    *result = text.left(at) + translateNormalized(label, code, terms, depth + 1) + QStringLiteral(": ")
              + translateNormalized(value, code, terms, depth + 1) + text.mid(at + core.size());
    return true;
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

// Parts joined by a middle dot or a bullet ("Overview · Report language",
// "WHY SHOWN · <a sentence>"), each translated on its own; a joint inside a
// protected value stays inside it.
bool trySegmentSplit(const QString &text, const QString &code, const QStringList &terms, int depth, QString *result)
{
    static const QRegularExpression joint(QString::fromUtf8(C::kSegmentSeparatorExpression));
    QRegularExpressionMatchIterator it = joint.globalMatch(text);
    if (!it.hasNext())
        return false;
    const TermCoverage coverage(text, terms, [](const QString &term) { return !isBlank(term); });
    QString out;
    int last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (coverage.covered(match.capturedStart(), match.capturedEnd()))
            continue;
        out += translateNormalized(text.mid(last, match.capturedStart() - last), code, terms, depth + 1);
        out += match.capturedRef();
        last = match.capturedEnd();
    }
    if (last == 0)
        return false;
    out += translateNormalized(text.mid(last), code, terms, depth + 1);
    *result = out;
    return true;
}

// A text that holds the client's values: the program's parts between them
// are translated on their own and the values are copied as they stand, as
// if inserted after translation. A value the program marked splits the text
// at either side; a value recognised by its wording only after a caption
// ("Concerns & goals: <answer>"), since a known word next to it may belong
// to a sentence of the client's.
bool tryValueSplit(const TranslationTables &tables, const QString &text, const QString &code, const QStringList &terms,
                   int depth, QString *result)
{
    const TermCoverage coverage(text, terms, [&](const QString &term) { return protectsSpan(tables, term); });
    if (!coverage.any())
        return false;
    // "<caption>: <value>": the caption is the program's even when a client
    // also typed its words ("Sleep: Poor" for a client whose focus is
    // "Sleep"), as long as all that follows it is the client's.
    const int colon = text.indexOf(QLatin1String(": "));
    if (colon > 0) {
        const QString caption = text.left(colon + 1);
        bool valueOnly = !text.midRef(colon + 2).trimmed().isEmpty() && !holdsClientMark(caption)
                         && !holdsNoWord(QStringRef(&caption));
        for (int i = colon + 2; i < text.size() && valueOnly; ++i)
            valueOnly = !text.at(i).isLetterOrNumber() || coverage.covered(i, i + 1);
        if (valueOnly) {
            *result = translateNormalized(caption, code, terms, depth + 1) + text.mid(colon + 1);
            return true;
        }
    }
    struct Part
    {
        int start;
        int end;
        bool value;
    };
    std::vector<Part> parts;
    for (int i = 0; i < text.size(); ++i) {
        const bool value = coverage.covered(i, i + 1);
        if (parts.empty() || parts.back().value != value)
            parts.push_back({i, i + 1, value});
        else
            parts.back().end = i + 1;
    }
    const auto marked = [&](size_t index) {
        return index < parts.size() && parts[index].value
               && holdsClientMark(text.mid(parts[index].start, parts[index].end - parts[index].start));
    };
    // A caption stands before a value that ends the text, nothing but
    // punctuation after it.
    const auto endsTheText = [&](size_t index) {
        return index < parts.size() && parts[index].value
               && (index + 1 == parts.size()
                   || (index + 2 == parts.size() && holdsNoWord(text.midRef(parts[index + 1].start))));
    };
    bool split = false;
    QString out;
    for (size_t i = 0; i < parts.size(); ++i) {
        const QString part = text.mid(parts[i].start, parts[i].end - parts[i].start);
        const bool caption = i == 0 && part.trimmed().endsWith(QLatin1Char(':')) && endsTheText(i + 1);
        if (!parts[i].value && !holdsNoWord(QStringRef(&part))
            && (caption || marked(i + 1) || (i > 0 && marked(i - 1)))) {
            out += translateNormalized(part, code, terms, depth + 1);
            split = true;
        } else {
            out += part;
        }
    }
    if (!split)
        return false;
    *result = out;
    return true;
}

QString applyGlossary(const TranslationTables &tables, const QString &text, const QString &code)
{
    const ReportTextTable &table = reportTextTable();
    // Only a phrase that is the whole text (below) is replaced, and a whole
    // text that is a known phrase is the program's wording: only a value
    // the program marked as the client's is kept here.
    const TermCoverage coverage(text, {}, [](const QString &) { return false; });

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

// One run of text between tags, decoded. Only the entities our own pages
// write are decoded; the ampersand goes last so "&amp;lt;" stays the text
// "&lt;".
QString htmlRunText(const QString &run)
{
    QString decoded = run;
    decoded.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QString(QChar(0x00A0)))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return decoded;
}

QString translateNormalized(const QString &text, const QString &code, const QStringList &terms, int depth)
{
    if (text.isEmpty())
        return text;
    const TranslationTables &tables = translationTables();

    // A table row is the program's wording wherever it stands, whatever a
    // client typed: the client's values are protected by where they come
    // from (marked by the code that inserts them, or kept whole in the
    // document by their member), not by how they are spelled.
    const QString core = text.trimmed();
    const auto found = holdsClientMark(core) ? tables.index.constEnd() : tables.index.constFind(core.toCaseFolded());
    if (found != tables.index.constEnd()) {
        QString translation = reportTextTable().translation(*found, code);
        if (core == core.toUpper())
            translation = translation.toUpper();
        const int at = text.indexOf(core);
        return text.left(at) + translation + text.mid(at + core.size());
    }
    // Also keeps a core that is one of the client's own words from being
    // looked up below.
    if (isProtectedText(text, terms))
        return text;

    if (depth < C::kMaxTranslationDepth) {
        QString result;
        if (!core.isEmpty() && tryTemplates(tables, text, core, code, terms, depth, &result))
            return result;
        if (!core.isEmpty() && tryClientAnswerTemplates(tables, text, core, code, terms, depth, &result))
            return result;
        if (trySegmentSplit(text, code, terms, depth, &result))
            return result;
        if (trySentenceSplit(tables, text, code, terms, depth, &result))
            return result;
        if (!core.isEmpty() && tryLabelledRow(tables, text, core, code, terms, depth, &result))
            return result;
        if (tryValueSplit(tables, text, code, terms, depth, &result))
            return result;
    }
    return applyGlossary(tables, text, code);
}

bool keepsValue(const QString &key)
{
    for (const char *fixed : C::kUntranslatedKeys) {
        if (key == QLatin1String(fixed))
            return true;
    }
    for (const char *client : C::kClientValueKeys) {
        if (key == QLatin1String(client))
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

// The text without the program's marks, where the client's own strings that
// hold a typed mark keep it: such a string may also reach a text unmarked,
// and a typed pair of marks is then the client's, not the program's.
QString withoutMarksOutsideTerms(const QString &text, const QStringList &terms)
{
    if (!holdsClientMark(text))
        return text;
    QVector<bool> typed;
    for (const QString &term : terms) {
        if (!holdsClientMark(term))
            continue;
        for (int at = text.indexOf(term); at >= 0; at = text.indexOf(term, at + 1)) {
            if (typed.isEmpty())
                typed.fill(false, text.size());
            std::fill(typed.begin() + at, typed.begin() + at + term.size(), true);
        }
    }
    if (typed.isEmpty())
        return withoutClientMarks(text);
    // Strip the stretches between the client's strings on their own.
    QString out;
    int from = 0;
    while (from < text.size()) {
        int to = from;
        while (to < text.size() && typed.at(to) == typed.at(from))
            ++to;
        out += typed.at(from) ? text.mid(from, to - from) : withoutClientMarks(text.mid(from, to - from));
        from = to;
    }
    return out;
}

} // namespace

QString translateText(const QString &typed, const QString &languageCode, const QStringList &protectedTerms, int depth)
{
    const QString text = wholeCharacterText(typed);
    const QString code = normalizeReportLanguage(languageCode);
    if (code == QLatin1String(C::kLanguageEnglish))
        return withoutMarksOutsideTerms(text, protectedTerms);
    return withoutMarksOutsideTerms(translateNormalized(text, code, protectedTerms, depth), protectedTerms);
}

QString markClientText(const QString &value)
{
    if (value.isEmpty())
        return value;
    QStringList lines = value.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.isEmpty())
            continue;
        QString marked;
        marked.reserve(line.size() + 2);
        marked += QChar(C::kClientMarkOpen);
        for (const QChar c : qAsConst(line)) {
            if (c.unicode() >= C::kClientMarkOpen && c.unicode() <= C::kClientMarkEscape) {
                marked += QChar(C::kClientMarkEscape);
                marked += QChar(char16_t(c.unicode() + C::kClientMarkShift));
            } else {
                marked += c;
            }
        }
        marked += QChar(C::kClientMarkClose);
        line = marked;
    }
    return lines.join(QLatin1Char('\n'));
}

QString withoutClientMarks(const QString &text)
{
    if (!holdsClientMark(text))
        return text;
    // Only a pair of marks with no other mark between them is the program's:
    // a mark the client typed outside a marked value stays where it is.
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        int close = -1;
        if (text.at(i).unicode() == C::kClientMarkOpen) {
            for (int j = i + 1; j < text.size() && close < 0; ++j) {
                const char16_t c = text.at(j).unicode();
                if (c == C::kClientMarkClose)
                    close = j;
                else if (c == C::kClientMarkOpen)
                    break;
            }
        }
        if (close < 0) {
            out += text.at(i);
            continue;
        }
        for (int j = i + 1; j < close; ++j) {
            const char16_t c = text.at(j).unicode();
            const char16_t next = j + 1 < close ? text.at(j + 1).unicode() : 0;
            if (c == C::kClientMarkEscape && next >= C::kClientMarkOpen + C::kClientMarkShift
                && next <= C::kClientMarkEscape + C::kClientMarkShift) {
                out += QChar(char16_t(next - C::kClientMarkShift));
                ++j;
            } else {
                out += text.at(j);
            }
        }
        i = close;
    }
    return out;
}

bool isMarkedClientLine(const QString &line)
{
    const QString core = line.trimmed();
    return core.size() >= 2 && core.front().unicode() == C::kClientMarkOpen
           && core.back().unicode() == C::kClientMarkClose && core.count(QChar(C::kClientMarkOpen)) == 1;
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
    return translateText(htmlRunText(run), languageCode, protectedTerms, 0).toHtmlEscaped();
}

QString translateHtmlText(const QString &page, const QString &languageCode, const QStringList &protectedTerms)
{
    if (normalizeReportLanguage(languageCode) == QLatin1String(C::kLanguageEnglish))
        return page;
    // The pattern search finds nothing in a text that holds half a
    // surrogate pair: such a page would be translated as one run of text and
    // print as its own markup.
    const QString html = wholeCharacterText(page);
    static const QRegularExpression markup(QString::fromUtf8(C::kHtmlMarkupExpression),
                                           QRegularExpression::CaseInsensitiveOption);
    QString output;
    output.reserve(html.size() + html.size() / 4);
    // "<b>Your stated goal:</b> <answer>": a run that is one of the client's
    // answers after a caption is the answer, copied as it stands even when
    // it reads like a text of the table.
    QString caption;
    const auto run = [&](const QString &text) {
        const bool answer = caption.endsWith(QLatin1Char(':')) && !text.trimmed().isEmpty()
                            && isProtectedText(htmlRunText(text), protectedTerms);
        if (!text.trimmed().isEmpty())
            caption = text.trimmed();
        return answer ? withoutMarksOutsideTerms(htmlRunText(text), protectedTerms).toHtmlEscaped()
                      : translateHtmlTextRun(text, languageCode, protectedTerms);
    };
    int last = 0;
    QRegularExpressionMatchIterator it = markup.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        output += run(html.mid(last, match.capturedStart() - last));
        output += match.captured(0);
        last = match.capturedEnd();
    }
    output += run(html.mid(last));
    return output;
}
