#pragma once

#include <QString>

class QLabel;

// Captions for client-facing forms. Their look comes only from the
// application style sheet through the dynamic property they carry; they
// have no local style and no parent (the caller's layout adopts them).

// A group heading of the client record dialog (dialogStep = true).
QLabel *makeDialogStepLabel(const QString &text);

// A caption of the main window's client summary card (patientFieldLabel = true).
QLabel *makePatientFieldLabel(const QString &text);
