#pragma once

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

// The outcome of checking one intake against the knowledge base's field
// rules: the cleaned intake (every configured field that was blank or failed
// a check removed; other keys kept) and the grading (IntakeValidationResult:
// percentages, quality level, missing, invalid and excluded fields, summary).
struct IntakeValidation
{
    QJsonObject cleanedIntake;
    QJsonObject result;
};

// Reads the enabled rows of intake_field_rules and checks the intake. When
// the rules cannot be read, error is set, the cleaned intake is an unchanged
// copy and the result is an empty object.
IntakeValidation validateIntake(QSqlDatabase database, const QJsonObject &intake, QString *error = nullptr);

// part x 100 / whole, rounded to the nearest integer with halves up, in
// integer arithmetic (0 when whole is 0).
int roundedPercent(int part, int whole);
