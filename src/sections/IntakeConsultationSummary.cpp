#include "sections/IntakeConsultationSummary.h"

#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QStringList>

QJsonObject buildIntakeConsultationSummary(const QJsonArray &bodySystems, const QJsonObject &analysisQuality)
{
    using namespace SectionsConstants;
    QStringList names;
    QJsonArray steps;
    for (const QJsonValue &value : bodySystems) {
        const QJsonObject system = value.toObject();
        if (!isFocusStatus(system.value(QStringLiteral("status")).toString()))
            continue;
        // The two caps are independent: a system whose name no longer fits
        // can still give the next step.
        if (names.size() < kSummaryCap)
            names.append(system.value(QStringLiteral("name")).toString());
        const QJsonArray points = system.value(QStringLiteral("discussion_points")).toArray();
        if (steps.size() < kSummaryCap && !points.isEmpty())
            steps.append(points.first().toString());
    }

    QJsonObject summary;
    summary.insert(QStringLiteral("headline"),
                   QString::fromUtf8(names.isEmpty() ? kSummaryHeadlineBaseline : kSummaryHeadlineFocused));
    summary.insert(QStringLiteral("overview"),
                   names.isEmpty() ? QString::fromUtf8(kSummaryOverviewBaseline)
                                   : QString::fromUtf8(kSummaryOverviewFocused).arg(names.join(QStringLiteral(", "))));
    summary.insert(QStringLiteral("priority_systems"), QJsonArray::fromStringList(names));
    summary.insert(QStringLiteral("key_next_steps"), steps);
    summary.insert(QStringLiteral("analysis_quality_summary"),
                   analysisQuality.value(QStringLiteral("summary")).toString());
    return summary;
}
