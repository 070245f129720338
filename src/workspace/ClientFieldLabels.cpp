/*
 * Builds each caption as a plain QLabel and marks it before it is first shown, so the style sheet
 * matches it without a repolish.
 */
#include "workspace/ClientFieldLabels.h"

#include "workspace/IntakeConstants.h"

#include <QLabel>
#include <QVariant>

QLabel *makeDialogStepLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty(IntakeConstants::kPropertyDialogStep, true);
    return label;
}

QLabel *makePatientFieldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty(IntakeConstants::kPropertyPatientFieldLabel, true);
    return label;
}
