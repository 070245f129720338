#include "sections/PotentialHealthConsiderations.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

namespace {

using namespace SectionsConstants;

QStringList textList(const char *utf8)
{
    return splitPipeList(sectionText(utf8));
}

// The rounded BMI in general format: 25 rather than 25.0, 17.3 as it is.
QString bmiText(double bmi)
{
    return QString::number(roundBmiToTenth(bmi), 'g', 6);
}

QJsonObject fallbackItem()
{
    QJsonObject item;
    item.insert(QStringLiteral("id"), sectionText(kFallbackId));
    item.insert(QStringLiteral("title"), sectionText(kFallbackTitle));
    item.insert(QStringLiteral("level"), sectionText(kFallbackLevel));
    item.insert(QStringLiteral("level_label"), sectionText(kFallbackLevelLabel));
    item.insert(QStringLiteral("evidence_basis_type"), sectionText(kFallbackEvidenceBasis));
    item.insert(QStringLiteral("prediction_status"), sectionText(kProbabilityNotCalculated));
    item.insert(QStringLiteral("basis"), sectionText(kFallbackBasis));
    item.insert(QStringLiteral("possible_topics"), QJsonArray());
    item.insert(QStringLiteral("explanation"), sectionText(kFallbackExplanation));
    item.insert(QStringLiteral("conversation_prompt"), sectionText(kFallbackPrompt));
    item.insert(QStringLiteral("source_ids"), QJsonArray());
    item.insert(QStringLiteral("scope"), sectionText(kFallbackScope));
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
            makeConsiderationRecord(items, sectionText(kBmiLowId), sectionText(kBmiLowTitle),
                                    sectionText(kLevelAssociation), sectionText(kBmiLowBasis).arg(bmiText(bmi)),
                                    textList(kBmiLowTopics), sectionText(kBmiLowExplanation),
                                    sectionText(kBmiLowPrompt), textList(kBmiSources));
        } else if (bmi >= kBmiHighFrom) {
            const bool obese = bmi >= kBmiObeseFrom;
            makeConsiderationRecord(
                items, sectionText(kBmiHighId), sectionText(obese ? kBmiObeseTitle : kBmiHighTitle),
                sectionText(kLevelAssociation),
                sectionText(kBmiHighBasis).arg(bmiText(bmi), sectionText(obese ? kBmiObeseRange : kBmiHighRange)),
                textList(kBmiHighTopics), sectionText(kBmiHighExplanation), sectionText(kBmiHighPrompt),
                textList(kBmiSources));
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
        if (!bloodPressureDone && topic == sectionText(kBloodPressureTopic)) {
            bloodPressureDone = true;
            makeConsiderationRecord(items, sectionText(kBloodPressureId), sectionText(kBloodPressureTitle),
                                    sectionText(kLevelConfirm), summary, textList(kBloodPressureTopics),
                                    sectionText(kBloodPressureExplanation), sectionText(kBloodPressurePrompt),
                                    textList(kBloodPressureSources));
        } else if (!tobaccoDone && topic == sectionText(kTobaccoTopic)) {
            tobaccoDone = true;
            makeConsiderationRecord(items, sectionText(kTobaccoId), sectionText(kTobaccoTitle),
                                    sectionText(kLevelAssociation), summary, textList(kTobaccoTopics),
                                    sectionText(kTobaccoExplanation), sectionText(kTobaccoPrompt),
                                    textList(kTobaccoSources));
        }
    }

    if (items.isEmpty())
        items.append(fallbackItem());
    return items;
}
