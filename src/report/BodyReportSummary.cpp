/*
 * Turns one scan record into the receipt text in a single pass: the report model is rebuilt from
 * the record, a model that is not ready ends the work with an empty string, and otherwise the
 * parts are appended in the order they print. Name, age, gender, date and session come from the
 * record itself, while the score, the four checks and the plan come from the model's
 * intake_assessment. No state is kept between calls.
 */
#include "report/BodyReportSummary.h"

#include "knowledge/AssessmentRenderers.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/SummaryHeading.h"
#include "platform/ClientValue.h"
#include "report/BodyReportModel.h"
#include "report/ReportConstants.h"
#include "report/ReportText.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/JsonValues.h"

using namespace ReportConstants;

namespace {

// A recorded value as shown, on one line and without a control character a
// client may have typed (a summary mark among them): only this writer marks
// the summary's structure, and a typed break reads as a blank.
QString valueOrNotRecorded(const QJsonValue &value)
{
    return ClientValue(reportValueText(value)).quotedOr(QString::fromUtf8(kNotRecorded));
}

// The rule between the summary's parts, marked as this writer's.
QString rule()
{
    // The line break stays outside the mark, so the mark covers the dashes alone and the next part
    // starts on its own line.
    return markSummaryRule(QStringLiteral("---")) + QLatin1Char('\n');
}

} // namespace

QString buildConsultationSummaryText(const QJsonObject &scanRecord)
{
    const QJsonObject model = buildBodyReportModel(scanRecord);
    // A missing or non-boolean flag counts as not ready, so none of the lookups below run on such
    // a model.
    if (!model.value(QStringLiteral("ready")).toBool(false))
        return QString();

    const QJsonObject client = readClientAnswers(scanRecord.value(QStringLiteral("client")).toObject());
    const QJsonObject assessment = model.value(QStringLiteral("intake_assessment")).toObject();

    QString text =
        QStringLiteral("VORNEXA\n") + QString::fromUtf8(KnowledgeConstants::kSummaryTitle)
        + QStringLiteral("\nClient: ") + valueOrNotRecorded(client.value(QStringLiteral("name")))
        + QStringLiteral("\nAge / sex: ") + valueOrNotRecorded(client.value(QStringLiteral("age")))
        + QStringLiteral(" / ") + valueOrNotRecorded(client.value(QStringLiteral("gender")))
        + QStringLiteral("\nReview date: ") + valueOrNotRecorded(scanRecord.value(QStringLiteral("created_at")))
        + QStringLiteral("\nSession ref: ") + valueOrNotRecorded(scanRecord.value(QStringLiteral("session_id")))
        + QStringLiteral("\nUSB session completed. Results below are intake-based, not USB organ "
                         "measurements.\n\n")
        + rule() + markSummaryHeading(QStringLiteral("RECORDED AND CALCULATED VALUES")) + QLatin1Char('\n');
    text += buildWellnessScoreText(assessment.value(QStringLiteral("wellness_score")).toObject());
    for (const char *key : {"bmi", "waist", "diabetes", "activity"}) {
        const QJsonObject metric = assessment.value(QString::fromLatin1(key)).toObject();
        text += QStringLiteral("- ") + stringMember(metric, "name") + QStringLiteral(": ")
                + stringMember(metric, "value") + QLatin1Char('\n') + stringMember(metric, "interpretation")
                + QStringLiteral("\n\n");
    }
    // The last metric ends with an empty line, so this rule starts at the beginning of a line.
    text += rule() + buildConsultationPlanText(assessment.value(QStringLiteral("consultation")).toObject());
    text += QString::fromUtf8(
        "\nFull report contains sources and 47 topic details. Global statistics are not individual risk.\nModel: "
        "intake-47-v4 / offline-consultation-v1\n");
    text += QStringLiteral("Assessment: ") + model.value(QStringLiteral("assessment_origin")).toString()
            + QStringLiteral(".\n");
    return text;
}
