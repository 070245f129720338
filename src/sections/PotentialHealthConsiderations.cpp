#include "sections/PotentialHealthConsiderations.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionsConstants.h"

namespace {

using namespace SectionsConstants;

QStringList textList(const char *utf8)
{
    return splitPipeList(QString::fromUtf8(utf8));
}

// The rounded BMI in general format: 25 rather than 25.0, 17.3 as it is.
QString bmiText(double bmi)
{
    return QString::number(roundBmiToTenth(bmi), 'g', 6);
}

QJsonObject fallbackItem()
{
    QJsonObject item;
    item.insert(QStringLiteral("id"), QString::fromUtf8(kFallbackId));
    item.insert(QStringLiteral("title"), QString::fromUtf8(kFallbackTitle));
    item.insert(QStringLiteral("level"), QString::fromUtf8(kFallbackLevel));
    item.insert(QStringLiteral("level_label"), QString::fromUtf8(kFallbackLevelLabel));
    item.insert(QStringLiteral("evidence_basis_type"), QString::fromUtf8(kFallbackEvidenceBasis));
    item.insert(QStringLiteral("prediction_status"), QString::fromUtf8(kProbabilityNotCalculated));
    item.insert(QStringLiteral("basis"), QString::fromUtf8(kFallbackBasis));
    item.insert(QStringLiteral("possible_topics"), QJsonArray());
    item.insert(QStringLiteral("explanation"), QString::fromUtf8(kFallbackExplanation));
    item.insert(QStringLiteral("conversation_prompt"), QString::fromUtf8(kFallbackPrompt));
    item.insert(QStringLiteral("source_ids"), QJsonArray());
    item.insert(QStringLiteral("scope"), QString::fromUtf8(kFallbackScope));
    return item;
}

} // namespace

QJsonArray buildPotentialHealthConsiderations([[maybe_unused]] const QJsonObject &intake, const QJsonArray &priorities,
                                              bool bmiAvailable, double unroundedBmi)
{
    QJsonArray items;
    // The thresholds read the value the basis prints: 29.96 is printed 30 and
    // counts as 30.
    const double bmi = roundBmiToTenth(unroundedBmi);
    if (bmiAvailable) {
        if (bmi < kBmiLowBelow) {
            makeConsiderationRecord(items, QString::fromUtf8(kBmiLowId), QString::fromUtf8(kBmiLowTitle),
                                    QString::fromUtf8(kLevelAssociation),
                                    QString::fromUtf8(kBmiLowBasis).arg(bmiText(bmi)), textList(kBmiLowTopics),
                                    QString::fromUtf8(kBmiLowExplanation), QString::fromUtf8(kBmiLowPrompt),
                                    textList(kBmiSources));
        } else if (bmi >= kBmiHighFrom) {
            const bool obese = bmi >= kBmiObeseFrom;
            makeConsiderationRecord(items, QString::fromUtf8(kBmiHighId),
                                    QString::fromUtf8(obese ? kBmiObeseTitle : kBmiHighTitle),
                                    QString::fromUtf8(kLevelAssociation),
                                    QString::fromUtf8(kBmiHighBasis)
                                        .arg(bmiText(bmi), QString::fromUtf8(obese ? kBmiObeseRange : kBmiHighRange)),
                                    textList(kBmiHighTopics), QString::fromUtf8(kBmiHighExplanation),
                                    QString::fromUtf8(kBmiHighPrompt), textList(kBmiSources));
        }
    }

    bool bloodPressureDone = false;
    bool tobaccoDone = false;
    for (const QJsonValue &value : priorities) {
        if (items.size() >= kConsiderationCap)
            break;
        const QJsonObject priority = value.toObject();
        const QString topic = priority.value(QStringLiteral("topic")).toString();
        const QString summary = priority.value(QStringLiteral("summary")).toString();
        if (!bloodPressureDone && topic == QString::fromUtf8(kBloodPressureTopic)) {
            bloodPressureDone = true;
            makeConsiderationRecord(items, QString::fromUtf8(kBloodPressureId), QString::fromUtf8(kBloodPressureTitle),
                                    QString::fromUtf8(kLevelConfirm), summary, textList(kBloodPressureTopics),
                                    QString::fromUtf8(kBloodPressureExplanation),
                                    QString::fromUtf8(kBloodPressurePrompt), textList(kBloodPressureSources));
        } else if (!tobaccoDone && topic == QString::fromUtf8(kTobaccoTopic)) {
            tobaccoDone = true;
            makeConsiderationRecord(items, QString::fromUtf8(kTobaccoId), QString::fromUtf8(kTobaccoTitle),
                                    QString::fromUtf8(kLevelAssociation), summary, textList(kTobaccoTopics),
                                    QString::fromUtf8(kTobaccoExplanation), QString::fromUtf8(kTobaccoPrompt),
                                    textList(kTobaccoSources));
        }
    }

    if (items.isEmpty())
        items.append(fallbackItem());
    return items;
}
