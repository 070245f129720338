#pragma once

#include "storage/ClientIntakeRecord.h"

#include <QString>
#include <QVector>

// The checks of the three measures that the scan request applies to the
// stored intake, applied at save so that a record the scan would refuse is
// never stored: the age a whole number from 1 to 120, the height a finite
// number from 30 to 250 cm and the weight a finite number from 1 to 500 kg,
// bounds inclusive. The texts are read as the record stores them (trimmed),
// with the C locale.

// One failed check: the record key of the field ("age", "height" or
// "weight") and its message, an untranslated text that names the field and
// its range.
struct IntakeMeasureProblem
{
    QString key;
    const char *message = nullptr;
};

// The failed checks in field order (age, height, weight); empty when every
// measure is acceptable. A blank measure fails its check too.
QVector<IntakeMeasureProblem> checkIntakeMeasures(const ClientIntakeAnswers &answers);

// The single checks, on the text of one measure.
bool isAcceptableIntakeAge(const QString &text);
bool isAcceptableIntakeHeight(const QString &text);
bool isAcceptableIntakeWeight(const QString &text);

// A free-text answer longer than the limit: the record key of the field and
// its name for the message (an untranslated text).
struct IntakeTextProblem
{
    QString key;
    const char *fieldName = nullptr;
    int limit = 0;
};

// The free-text answers over intake::kMaxFreeTextLength characters after
// trimming, in field order; empty when every answer fits. Characters are
// counted as Unicode code points.
QVector<IntakeTextProblem> checkIntakeFreeTextLengths(const ClientIntakeAnswers &answers);
