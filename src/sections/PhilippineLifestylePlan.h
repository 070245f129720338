#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The philippine_lifestyle_plan section: a client-choice, food-first plan of
// local foods, a water routine after the Pinggang Pinoy adult guide and a
// seven-day starter linked to the first action of the personalized
// consultation. Medicines, supplements, an allergy, pregnancy or
// breastfeeding, fluid-balance context or an incomplete safety record hold
// the plan at food level. Context terms count only when the client's text
// affirms them (denied and family-history wording does not). Never fails.
QJsonObject buildPhilippineLifestylePlan(const QJsonObject &intake, const QJsonArray &bodySystems,
                                         const QJsonObject &personalizedConsultation);
