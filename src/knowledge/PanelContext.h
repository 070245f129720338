#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The 47 body-system context panels of the intake assessment: each pack
// panel with what this client's intake says about it (applicability to the
// client's age and sex, recorded and missing fields, the client's
// calculations and the matching population statistics).

// One panel per panel of the compiled-in pack, in pack order. age is the
// `age` text as a C-locale number (-1 when missing or unusable), gender the
// lower-cased gender text; assessment holds the metric records bmi, waist,
// diabetes and activity.
QJsonArray buildAssessmentPanels(const QJsonObject &intake, double age, const QString &gender,
                                 const QJsonObject &assessment);

// The same from a given pack.
QJsonArray buildAssessmentPanels(const QJsonObject &pack, const QJsonObject &intake, double age, const QString &gender,
                                 const QJsonObject &assessment);

// The label shown for an intake key in a panel's context and missing lists,
// with every underscore written as a blank ("pregnancy_status" gives
// "pregnancy status").
QString recordedFieldLabel(const QString &key);

// A field's value for a panel: the text of the intake value, or the texts of
// an array's elements joined with ", ".
QString panelFieldValue(const QJsonObject &intake, const QString &key);
