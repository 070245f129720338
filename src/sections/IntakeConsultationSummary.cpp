/*
 * Picks the leading body systems, in the order given, and turns their names and first discussion
 * points into a short summary with a headline. The personalized consultation later reads
 * priority_systems and key_next_steps from the result, so those keys and their order shape its
 * opening and its actions.
 */
#include "sections/IntakeConsultationSummary.h"

#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QStringList>

namespace {

constexpr char kSummaryHeadlineBaseline[] = "Baseline wellness review";
constexpr char kSummaryHeadlineFocused[] = "A focused, connected wellness conversation";

} // namespace

QJsonObject buildIntakeConsultationSummary(const QJsonArray &bodySystems, const QJsonObject &analysisQuality)
{
    using namespace SectionsConstants;
    // Names and steps fill separately, so entry i of one need not come from the same system as
    // entry i of the other.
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
        // Only the first point of a system is taken, and a system without points uses up no place
        // in the list.
        if (steps.size() < kSummaryCap && !points.isEmpty())
            steps.append(points.first().toString());
    }

    QJsonObject summary;
    // The headline and the overview test the same list, so they always describe the same case.
    summary.insert(QStringLiteral("headline"),
                   QString::fromUtf8(names.isEmpty() ? kSummaryHeadlineBaseline : kSummaryHeadlineFocused));
    summary.insert(
        QStringLiteral("overview"),
        names.isEmpty()
            ? QStringLiteral("The intake does not identify a leading wellness discussion area. Review the baseline "
                             "systems and complete any "
                             "missing intake fields.")
            : QStringLiteral(
                  "Start with %1. These are consultation priorities from validated client intake, not diagnoses or "
                  "device-derived organ scores.")
                  .arg(names.join(QStringLiteral(", "))));
    // An empty list is written as an empty array, so the key is present in both cases.
    summary.insert(QStringLiteral("priority_systems"), QJsonArray::fromStringList(names));
    summary.insert(QStringLiteral("key_next_steps"), steps);
    summary.insert(QStringLiteral("analysis_quality_summary"),
                   analysisQuality.value(QStringLiteral("summary")).toString());
    return summary;
}
