#include "sections/PreventionReviewText.h"

#include "sections/SectionsConstants.h"

#include <QJsonArray>
#include <QStringList>

namespace S = SectionsConstants::PreventionText;

namespace {

// Lenient read: anything but a JSON string is empty text.
QString textOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

QString formatPreventionReview(const QJsonObject &review)
{
    if (review.isEmpty())
        return QString();
    QStringList lines;
    for (const QJsonValue &entry : review.value(QLatin1String(S::kPreventionConfirmations)).toArray()) {
        const QJsonObject confirmation = entry.toObject();
        lines.append(textOf(confirmation, S::kPreventionTitle) + QStringLiteral(": ")
                     + textOf(confirmation, S::kPreventionRecorded));
        lines.append(textOf(confirmation, S::kPreventionWhy));
        lines.append(textOf(confirmation, S::kPreventionAction));
    }
    lines.append(textOf(review, S::kPreventionScreeningNote));
    lines.append(textOf(review, S::kPreventionReviewNote));
    lines.append(textOf(review, S::kPreventionUrgentNote));
    lines.append(textOf(review, S::kPreventionScope));
    return lines.join(QLatin1Char('\n'));
}
