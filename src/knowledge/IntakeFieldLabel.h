#pragma once

#include <QString>

// The label a reader sees for a field of the intake or one the engine
// derives from it (bp_diastolic, client_narrative): the label the printed
// pages use where they name the field, else the intake field's label in the
// knowledge base ("Usual sleep hours"). Empty for a key no table knows: the
// caller shows such a key as it shows unknown keys.
QString intakeFieldLabel(const QString &fieldKey);

// The label, or for a key no table knows the key with its underscores as
// blanks.
QString intakeFieldName(const QString &fieldKey);
