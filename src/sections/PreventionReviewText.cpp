/*
 * Flattens a prevention review into text for reading, walking its confirmations first and closing
 * with four fixed-order notes. Opportunities, clarifications and counts are not printed.
 */
#include "sections/PreventionReviewText.h"

#include "sections/SectionsConstants.h"
#include "storage/JsonValues.h"

#include <QJsonArray>
#include <QStringList>

namespace S = SectionsConstants::PreventionText;

QString formatPreventionReview(const QJsonObject &review)
{
    // Needed for the empty result: without it, four empty notes would still be joined by three
    // line breaks and no longer test as empty.
    if (review.isEmpty())
        return QString();
    QStringList lines;
    for (const QJsonValue &entry : review.value(QLatin1String(S::kPreventionConfirmations)).toArray()) {
        const QJsonObject confirmation = entry.toObject();
        lines.append(stringMember(confirmation, S::kPreventionTitle) + QStringLiteral(": ")
                     + stringMember(confirmation, S::kPreventionRecorded));
        lines.append(stringMember(confirmation, S::kPreventionWhy));
        lines.append(stringMember(confirmation, S::kPreventionAction));
    }
    lines.append(stringMember(review, S::kPreventionScreeningNote));
    lines.append(stringMember(review, S::kPreventionReviewNote));
    lines.append(stringMember(review, S::kPreventionUrgentNote));
    lines.append(stringMember(review, S::kPreventionScope));
    return lines.join(QLatin1Char('\n'));
}
