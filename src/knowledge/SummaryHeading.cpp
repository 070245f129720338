#include "knowledge/SummaryHeading.h"

#include "knowledge/KnowledgeConstants.h"

namespace {

QChar marker()
{
    return QChar(KnowledgeConstants::kSummaryHeadingMarker);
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
    return withoutSummaryMarks(line).trimmed();
}

QString withoutSummaryMarks(const QString &text)
{
    if (!text.contains(marker()) && !text.contains(summaryWordCutMark()))
        return text;
    return QString(text).remove(marker()).remove(summaryWordCutMark());
}

QChar summaryWordCutMark()
{
    return QChar(KnowledgeConstants::kSummaryWordCutMarker);
}

bool endsInsideCutWord(const QString &line)
{
    return line.trimmed().endsWith(summaryWordCutMark());
}

QString plainSummaryText(const QString &summary)
{
    QString plain;
    plain.reserve(summary.size());
    for (const QChar c : summary) {
        if (c == QLatin1Char('\n'))
            plain += c;
        else if (c == QLatin1Char('\t'))
            plain += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control)
            plain += c;
    }
    return plain;
}
