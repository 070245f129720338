/*
 * Maps status strings to category numbers, and those numbers to translated names and colours, for
 * findings and for routines. Callers take a number from an index function and pass it to the name
 * and colour functions of the same family, so the case orders must agree.
 */
#include "charts/CaseCategories.h"

#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"

#include <QCoreApplication>

namespace vornexa::charts {

QString findingCategoryName(int category)
{
    switch (category) {
    // Free functions have no tr(), so the context is spelled out; translations are looked up under
    // this exact string.
    case 0: return QCoreApplication::translate("ConsultationCaseVisuals", "Discuss first");
    case 1: return QCoreApplication::translate("ConsultationCaseVisuals", "Wellness support");
    case 2: return QCoreApplication::translate("ConsultationCaseVisuals", "Context available");
    default: return QCoreApplication::translate("ConsultationCaseVisuals", "Clarify intake");
    }
}

QColor findingCategoryColor(int category)
{
    switch (category) {
    case 0: return QColor(colors::findings::kDiscuss);
    case 1: return QColor(colors::findings::kSupport);
    case 2: return QColor(colors::findings::kContext);
    default: return QColor(colors::findings::kClarify);
    }
}

// Matching is exact and case-sensitive, and an empty status gives 3. The order runs opposite to
// the profile chart's levels: discussion priority is 0 here but level 4 there.
int findingCategoryIndex(const QString &status)
{
    if (status == QLatin1String(kStatusDiscussionPriority))
        return 0;
    if (status == QLatin1String(kStatusWellnessSupport))
        return 1;
    if (status == QLatin1String(kStatusContextAvailable))
        return 2;
    return 3;
}

// The two families are not interchangeable: "Discuss first" is 3 here but 0 among the findings.
QString routineCategoryName(int category)
{
    switch (category) {
    case 0: return QCoreApplication::translate("ConsultationCaseVisuals", "Supportive routine");
    case 1: return QCoreApplication::translate("ConsultationCaseVisuals", "Observe together");
    case 2: return QCoreApplication::translate("ConsultationCaseVisuals", "Build support");
    case 3: return QCoreApplication::translate("ConsultationCaseVisuals", "Discuss first");
    default: return QCoreApplication::translate("ConsultationCaseVisuals", "Not recorded / review");
    }
}

QColor routineCategoryColor(int category)
{
    switch (category) {
    case 0: return QColor(colors::routines::kSupportive);
    case 1: return QColor(colors::routines::kObserve);
    case 2: return QColor(colors::routines::kBuild);
    case 3: return QColor(colors::routines::kDiscuss);
    // Takes 4 and any number out of range, so an unexpected category still gets a colour.
    default: return QColor(colors::routines::kNotRecorded);
    }
}

int routineCategoryIndex(const QString &status)
{
    if (status == QLatin1String(kRoutineSupportiveRoutine))
        return 0;
    if (status == QLatin1String(kRoutineObserveStatus))
        return 1;
    if (status == QLatin1String(kRoutineSupportOpportunity))
        return 2;
    if (status == QLatin1String(kRoutineDiscussFirst))
        return 3;
    return 4;
}

} // namespace vornexa::charts
