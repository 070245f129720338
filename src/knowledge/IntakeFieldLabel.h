#pragma once

#include <QString>

// The label a reader sees for a field of the intake or one the engine
// derives from it (bp_diastolic, client_narrative): the label the printed
// pages use where they name the field, else the intake field's label in the
// knowledge base ("Usual sleep hours"). A key is never shown as words; only a
// key no table knows is, with its underscores as blanks and the first letter
// in upper case.
QString intakeFieldLabel(const QString &fieldKey);
