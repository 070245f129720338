/*
 * Builds the lifestyle-only form of a consultation document. The product-neutral copy is made
 * first, and the program and the matrix are then patched in that copy, so the input stays
 * untouched. Qt's JSON containers are values: each section is read out, changed and inserted back
 * under its key, since editing the extracted copy alone would not reach the result. Fixed texts
 * overwrite what was stored, which keeps repeated passes stable.
 */
#include "consultation/core/LifestyleProgram.h"

#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ProductNeutral.h"

#include <QJsonArray>

namespace K = ConsultationCoreConstants;

namespace {

constexpr const char *kMatrixSequence[] = {"Explain the recorded focus", "Choose one realistic lifestyle action",
                                           "Agree on a follow-up observation"};

constexpr char kLegacyAction[] = "Review the agreed lifestyle action and the client's own observations.";

QJsonObject lifestyleOnlyProgram(QJsonObject program)
{
    program.insert(QStringLiteral("status"), QString::fromUtf8(K::kProgramStatus));
    program.insert(
        QStringLiteral("activation_rule"),
        QString::fromUtf8("Choose practical lifestyle actions together and review the client's own observations."));
    program.insert(QStringLiteral("estimate_scope"),
                   QString::fromUtf8("Review checkpoints are flexible; they do not predict health improvement."));
    program.insert(QStringLiteral("success_measure"),
                   QString::fromUtf8("Track routine consistency and the client's own observations."));
    // Anything but an exact match counts as legacy. The version member is not updated here, so a
    // legacy program is rebuilt into the same phases on each pass.
    const bool legacy =
        program.value(QStringLiteral("program_version")).toString() != QLatin1String(K::kProgramVersion);
    const int checkpointCount = int(sizeof(K::kLegacyEndDays) / sizeof(K::kLegacyEndDays[0]));

    // A phases member that is not an array reads as no phases.
    const QJsonArray phases = program.value(QStringLiteral("phases")).toArray();
    QJsonArray rebuilt;
    for (int i = 0; i < phases.size(); ++i) {
        // An element that is not an object reads as an empty one, so the number of phases is kept.
        QJsonObject phase = phases.at(i).toObject();
        if (legacy) {
            // With end days 7, 15, 30, 60 and 90, phase index 2 ends on day 30 and is labelled
            // "Day 30"; index 5 is past the list and takes the later end day.
            const int endDay = i < checkpointCount ? K::kLegacyEndDays[i] : K::kLegacyLaterEndDay;
            // Starting from an empty object discards the old members, so no earlier wording
            // survives beside the neutral texts.
            phase = QJsonObject();
            phase.insert(QStringLiteral("end_day"), endDay);
            phase.insert(QStringLiteral("period_label"), QString::fromUtf8("Day %1").arg(endDay));
            phase.insert(QStringLiteral("title"), QString::fromUtf8("Lifestyle follow-up"));
            phase.insert(QStringLiteral("objective"), QString::fromUtf8(kLegacyAction));
            phase.insert(QStringLiteral("lifestyle_action"), QString::fromUtf8(kLegacyAction));
        }
        phase.insert(QStringLiteral("review_prompt"),
                     QString::fromUtf8("Discuss what was manageable and what to adapt next."));
        rebuilt.append(phase);
    }
    program.insert(QStringLiteral("phases"), rebuilt);
    return program;
}

} // namespace

QJsonObject buildLifestyleProgram(const QJsonObject &document)
{
    QJsonObject result = makeProductNeutral(document).toObject();

    const QJsonValue program = result.value(QLatin1String(K::kProgramKey));
    // Without the emptiness test, a document with no program would gain one.
    if (program.isObject() && !program.toObject().isEmpty())
        result.insert(QLatin1String(K::kProgramKey), lifestyleOnlyProgram(program.toObject()));

    const QJsonValue matrixValue = result.value(QLatin1String(K::kMatrixKey));
    if (matrixValue.isObject() && !matrixValue.toObject().isEmpty()) {
        QJsonObject matrix = matrixValue.toObject();
        // The sequence is built afresh and replaces the stored one, so steps do not pile up.
        QJsonArray sequence;
        for (const char *step : kMatrixSequence)
            sequence.append(QString::fromUtf8(step));
        matrix.insert(QStringLiteral("consultation_sequence"), sequence);
        matrix.insert(
            QStringLiteral("scope"),
            QString::fromUtf8("Recorded intake, practical lifestyle actions and follow-up; not a diagnosis."));
        result.insert(QLatin1String(K::kMatrixKey), matrix);
    }
    return result;
}
