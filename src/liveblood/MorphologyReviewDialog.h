#pragma once

#include "liveblood/MorphologyFinding.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QDialogButtonBox;
class QPushButton;
class QTableWidget;

// The operator's confirmation of AI-review candidates. Building is apart
// from running: tests build it, tick rows and accept it without a nested
// event loop. Nothing is recorded unless the dialog is accepted.
class MorphologyReviewDialog : public QDialog
{
    Q_OBJECT

public:
    MorphologyReviewDialog(const MorphologyCandidates &candidates, const QString &statusLine,
                           QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_addButton; }
    QDialogButtonBox *buttons() const { return m_buttons; }

    // Appends every ticked candidate whose name (trimmed, any letter case)
    // is not yet marked; returns how many were appended.
    int recordAcceptedFindings(MorphologyFindings *findings) const;

    // The prominence choices "1 · Subtle" .. "5 · Extensive".
    static QStringList prominenceChoices();

private:
    MorphologyCandidates m_candidates;
    QTableWidget *m_table = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_addButton = nullptr;
};

// Runs the dialog modally; on acceptance records the findings in the sink
// and, when any was appended, refreshes its note and workflow status.
void showMorphologyReview(MorphologyFindingsSink *sink, QWidget *parent, const MorphologyCandidates &candidates,
                          const QString &statusLine);
// The runner the AI image review hands its candidates to: the dialog above,
// parented to `parent`, recording into `sink`.
MorphologyReviewRunner morphologyReviewRunner(MorphologyFindingsSink *sink, QWidget *parent);
// What acceptance records (the part of the above after the dialog closed).
void recordReviewedFindings(MorphologyFindingsSink *sink, const MorphologyReviewDialog &dialog);
