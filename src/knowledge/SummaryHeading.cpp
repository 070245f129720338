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
    if (!text.contains(marker()))
        return text;
    return QString(text).remove(marker());
}
