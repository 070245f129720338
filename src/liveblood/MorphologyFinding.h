#pragma once

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

// One cell-morphology finding marked for the current client, named by a
// display name of the findings catalogue.
struct MorphologyFinding
{
    // (-1, -1): no position in the field picture, not drawn on the overlay.
    QPoint position{-1, -1};
    QString name;
    int severity = 3;
    QDateTime markedAt;
    QString source = QStringLiteral("manual");
    double confidence = 0.0;
    QString note;
};

using MorphologyFindings = QVector<MorphologyFinding>;

// One AI-review candidate that passed the evidence rules.
struct MorphologyCandidate
{
    QString name;
    int confidence = 0;
    QString visualBasis;
};

using MorphologyCandidates = QVector<MorphologyCandidate>;

// Shows the reviewed candidates to the operator (the review dialog; tests
// record the call instead).
using MorphologyReviewRunner = std::function<void(const MorphologyCandidates &, const QString &statusLine)>;

// What the review dialog needs of the window that keeps the findings.
class MorphologyFindingsSink
{
public:
    virtual ~MorphologyFindingsSink();
    virtual MorphologyFindings &markedFindings() = 0;
    // Both run after at least one finding was appended, in this order.
    virtual void updateMorphologyNote() = 0;
    virtual void updateWorkflowStatus() = 0;
};
