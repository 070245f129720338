/*
 * Puts control-character marks into the lines of a text summary, recognises them again and takes
 * them out. The heading and blank marks stand in front of their text; the rule, language, word-cut
 * and wrap marks are looked for as the last character of a line. The functions that mark a text
 * strip it of older marks first, so the result holds exactly one. Nothing here keeps state: the
 * marks in the text carry the whole structure from writer to reader.
 */
#include "knowledge/SummaryHeading.h"

#include "knowledge/KnowledgeConstants.h"

#include <QStringList>

#include <algorithm>

namespace {

QChar marker()
{
    return QChar(KnowledgeConstants::kSummaryHeadingMarker);
}

// A mark missing from this list would survive withoutSummaryMarks, so a new one has to be added
// here as well.
bool isMarker(QChar c)
{
    const char16_t u = c.unicode();
    return u == KnowledgeConstants::kSummaryHeadingMarker || u == KnowledgeConstants::kSummaryWordCutMarker
           || u == KnowledgeConstants::kSummaryWrapMarker || u == KnowledgeConstants::kSummaryRuleMarker
           || u == KnowledgeConstants::kSummaryLanguageMarker || u == KnowledgeConstants::kSummaryBlankMarker;
}

bool endsInMark(const QString &line, char16_t mark)
{
    const QString core = line.trimmed();
    // The emptiness test comes first because back() must not be called on an empty string.
    return !core.isEmpty() && core.back().unicode() == mark;
}

} // namespace

QString markSummaryHeading(const QString &heading)
{
    return marker() + withoutSummaryMarks(heading);
}

bool isSummaryHeading(const QString &line)
{
    return line.trimmed().startsWith(marker());
}

QString summaryHeadingText(const QString &line)
{
    // Trimmed after the mark is gone, since a blank may have stood between the mark and the
    // heading.
    return withoutSummaryMarks(line).trimmed();
}

QString withoutSummaryMarks(const QString &text)
{
    // Text without marks is the common case and goes back as it is, without building a second
    // string.
    if (std::none_of(text.begin(), text.end(), isMarker))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (!isMarker(c))
            plain += c;
    }
    return plain;
}

QChar summaryWordCutMark()
{
    return QChar(KnowledgeConstants::kSummaryWordCutMarker);
}

bool endsInsideCutWord(const QString &line)
{
    return endsInMark(line, KnowledgeConstants::kSummaryWordCutMarker);
}

QChar summaryWrapMark()
{
    return QChar(KnowledgeConstants::kSummaryWrapMarker);
}

bool endsInsideEntry(const QString &line)
{
    return endsInMark(line, KnowledgeConstants::kSummaryWrapMarker);
}

QString markSummaryRule(const QString &rule)
{
    return withoutSummaryMarks(rule) + QChar(KnowledgeConstants::kSummaryRuleMarker);
}

bool isSummaryRule(const QString &line)
{
    return endsInMark(line, KnowledgeConstants::kSummaryRuleMarker);
}

QString summaryLanguageTag(const QString &code)
{
    return QString::fromUtf8(KnowledgeConstants::kSummaryLanguageTagPrefix) + code
           + QString::fromUtf8(KnowledgeConstants::kSummaryLanguageTagEnd);
}

QString markSummaryLanguageTag(const QString &tag)
{
    return withoutSummaryMarks(tag) + QChar(KnowledgeConstants::kSummaryLanguageMarker);
}

QString summaryLanguageTagCode(const QString &line)
{
    // The mark decides before the wording does, so a typed line that merely looks like a tag gives
    // an empty code.
    if (!isSummaryLanguageTag(line))
        return QString();
    const QString tag = withoutSummaryMarks(line).trimmed();
    const QString prefix = QString::fromUtf8(KnowledgeConstants::kSummaryLanguageTagPrefix);
    const QString end = QString::fromUtf8(KnowledgeConstants::kSummaryLanguageTagEnd);
    if (!tag.startsWith(prefix) || !tag.endsWith(end))
        return QString();
    // Cuts out what lies between prefix and end: "[report-language:tl]" has 20 characters, less 17
    // in front and 1 behind, which leaves "tl".
    return tag.mid(prefix.size(), tag.size() - prefix.size() - end.size()).trimmed().toLower();
}

bool isSummaryLanguageTag(const QString &line)
{
    return endsInMark(line, KnowledgeConstants::kSummaryLanguageMarker);
}

QString markSummaryBlank(const QString &blank)
{
    return summaryBlankMark() + withoutSummaryMarks(blank);
}

QChar summaryBlankMark()
{
    return QChar(KnowledgeConstants::kSummaryBlankMarker);
}

QString plainSummaryText(const QString &summary)
{
    // The tag tells the receipt its language; a reader reads the language.
    QStringList lines = summary.split(QLatin1Char('\n'));
    // Tag lines have to go before the control characters do, because only their mark identifies
    // them.
    lines.erase(std::remove_if(lines.begin(), lines.end(), isSummaryLanguageTag), lines.end());
    const QString kept = lines.join(QLatin1Char('\n'));
    QString plain;
    plain.reserve(kept.size());
    for (const QChar c : kept) {
        // Line break and tab are control characters too, so they are handled before the category
        // test, which would drop them.
        if (c == QLatin1Char('\n'))
            plain += c;
        else if (c == QLatin1Char('\t'))
            plain += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control)
            plain += c;
    }
    return plain;
}
