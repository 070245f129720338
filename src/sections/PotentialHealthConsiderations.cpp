/*
 * Builds a short list of educational health topics from a BMI and from priorities the caller has
 * already worked out. The BMI is judged first and leads to at most one item; the priorities are
 * then scanned in their given order for a recorded blood pressure and for tobacco exposure. The
 * results gather in one array, whose size both stops the scan at the cap and decides whether the
 * fallback item is needed.
 */
#include "sections/PotentialHealthConsiderations.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionsConstants.h"

namespace {

// Topic lists are kept as one string with "|" between entries, so a topic must not contain that
// character itself.
constexpr char kBmiLowTopics[] = "Nutrition adequacy|Unintended weight change";

constexpr char kBmiHighTitle[] = "Weight-related health-risk context";
constexpr char kBmiObeseTitle[] = "Higher-BMI health-risk context";

// The two printed ranges leave no gap between 29.9 and 30, because the BMI is rounded to one
// decimal before its range is chosen.
constexpr char kBmiHighRange[] = "25.0-29.9";
constexpr char kBmiObeseRange[] = "30 or higher";
constexpr char kBmiHighTopics[] =
    "Blood-pressure and cholesterol risk factors|Blood-sugar regulation|Cardiovascular and joint load";

constexpr char kBloodPressureTopics[] = "Persistently elevated blood pressure";

constexpr char kTobaccoTopics[] = "Cardiovascular risk|Respiratory health risk";

using namespace SectionsConstants;

// Turns a "|" separated constant into a list: kTobaccoTopics becomes two entries, "Cardiovascular
// risk" and "Respiratory health risk".
QStringList textList(const char *utf8)
{
    return splitPipeList(QString::fromUtf8(utf8));
}

// The rounded BMI in general format: 25 rather than 25.0, 17.3 as it is.
QString bmiText(double bmi)
{
    // The 'g' format drops trailing zeros, and six significant digits are enough to keep the one
    // decimal of a BMI.
    return QString::number(roundBmiToTenth(bmi), 'g', 6);
}

// Stands in when no rule applied, which includes an intake without an available BMI. Its topics
// and sources are inserted as empty arrays, so both keys still exist for a reader of the item.
QJsonObject fallbackItem()
{
    QJsonObject item;
    item.insert(QStringLiteral("id"), QString::fromUtf8(kFallbackId));
    item.insert(QStringLiteral("title"), QStringLiteral("No specific potential problem highlighted"));
    item.insert(QStringLiteral("level"), QString::fromUtf8(kFallbackLevel));
    item.insert(QStringLiteral("level_label"), QStringLiteral("General review"));
    item.insert(QStringLiteral("evidence_basis_type"), QString::fromUtf8(kFallbackEvidenceBasis));
    item.insert(QStringLiteral("prediction_status"), QString::fromUtf8(kProbabilityNotCalculated));
    item.insert(
        QStringLiteral("basis"),
        QStringLiteral(
            "The validated intake did not trigger a BMI, blood-pressure, or tobacco-related health association."));
    item.insert(QStringLiteral("possible_topics"), QJsonArray());
    item.insert(
        QStringLiteral("explanation"),
        QStringLiteral(
            "This does not prove that no health problem exists. The software only evaluates the limited intake fields "
            "defined in its offline rules."));
    item.insert(
        QStringLiteral("conversation_prompt"),
        QStringLiteral("Continue with the client's stated concern, wellness goal, and body-system discussion areas."));
    item.insert(QStringLiteral("source_ids"), QJsonArray());
    item.insert(
        QStringLiteral("scope"),
        QStringLiteral("Educational screening context only; not a diagnosis or comprehensive health assessment."));
    return item;
}

} // namespace

// The order of the result is the BMI item, then blood pressure and tobacco in whichever order the
// priorities list them. No decision reads the intake, so a caller must pass anything that matters
// through the other arguments.
QJsonArray buildPotentialHealthConsiderations([[maybe_unused]] const QJsonObject &intake, const QJsonArray &priorities,
                                              bool bmiAvailable, double unroundedBmi)
{
    QJsonArray items;
    // The thresholds read the value the basis prints: 29.96 is printed 30 and
    // counts as 30.
    const double bmi = roundBmiToTenth(unroundedBmi);
    if (bmiAvailable) {
        // With the 18.5 limit named in the text, 18.44 rounds to 18.4 and gets the item, while
        // 18.46 rounds to 18.5 and does not. A BMI between the low and high limits adds nothing.
        if (bmi < kBmiLowBelow) {
            makeConsiderationRecord(
                items, QString::fromUtf8(kBmiLowId), QStringLiteral("Low-BMI nutrition context"),
                QString::fromUtf8(kLevelAssociation),
                QStringLiteral("Validated adult BMI %1 kg/m\u00b2 is below 18.5.").arg(bmiText(bmi)),
                textList(kBmiLowTopics),
                QStringLiteral("A low adult BMI can accompany undernutrition or other health circumstances, but BMI "
                               "alone cannot identify "
                               "the cause."),
                QStringLiteral(
                    "Has the client had an unintended change in weight, appetite, meal access, or daily energy?"),
                textList(kBmiSources));
        } else if (bmi >= kBmiHighFrom) {
            // Both upper ranges share one id, topic list and explanation; only the title and the
            // printed range change. A BMI of 27.4 is described as 25.0-29.9, and 31 as 30 or
            // higher.
            const bool obese = bmi >= kBmiObeseFrom;
            makeConsiderationRecord(
                items, QString::fromUtf8(kBmiHighId), QString::fromUtf8(obese ? kBmiObeseTitle : kBmiHighTitle),
                QString::fromUtf8(kLevelAssociation),
                QStringLiteral("Validated adult BMI %1 kg/m\u00b2 is in the WHO %2 range.")
                    .arg(bmiText(bmi), QString::fromUtf8(obese ? kBmiObeseRange : kBmiHighRange)),
                textList(kBmiHighTopics),
                QStringLiteral("At population level, higher BMI is associated with greater risk of cardiovascular "
                               "disease, type 2 diabetes, "
                               "and musculoskeletal problems. It does not show that this client has those conditions."),
                QStringLiteral("Which sustainable food, movement, sleep, or weight-trend habit would be most practical "
                               "to review first?"),
                textList(kBmiSources));
        }
    }

    // These flags let the first priority of each kind win; a later one with the same topic is
    // passed over, so neither kind can appear twice.
    bool bloodPressureDone = false;
    bool tobaccoDone = false;
    for (const QJsonValue &value : priorities) {
        // Tested before each priority is read, so the BMI item counts towards the cap as well.
        if (items.size() >= kConsiderationCap)
            break;
        // An entry that is not an object reads as an empty one; its topic is then empty and
        // matches neither branch.
        const QJsonObject priority = value.toObject();
        const QString topic = priority.value(QStringLiteral("topic")).toString();
        const QString summary = priority.value(QStringLiteral("summary")).toString();
        // The topic is compared exactly, case included. Rewording it where the priorities are made
        // would silently drop this item unless the text here changes too.
        if (!bloodPressureDone && topic == QStringLiteral("Recorded blood pressure")) {
            bloodPressureDone = true;
            // The priority's own summary is passed where the BMI items pass their basis sentence,
            // so the recorded value is not worded a second time here.
            makeConsiderationRecord(
                items, QString::fromUtf8(kBloodPressureId), QStringLiteral("Blood-pressure value to confirm"),
                QString::fromUtf8(kLevelConfirm), summary, textList(kBloodPressureTopics),
                QStringLiteral("A single entered value can be affected by technique, cuff fit, activity, stress, or "
                               "timing. Repeated "
                               "properly obtained readings are needed before drawing a conclusion."),
                QStringLiteral("Was the client rested, seated, and measured with a suitable cuff, and is a repeat "
                               "value available?"),
                textList(kBloodPressureSources));
        } else if (!tobaccoDone && topic == QStringLiteral("Tobacco-free routine")) {
            tobaccoDone = true;
            makeConsiderationRecord(
                items, QString::fromUtf8(kTobaccoId), QStringLiteral("Tobacco-related heart and lung risk"),
                QString::fromUtf8(kLevelAssociation), summary, textList(kTobaccoTopics),
                QStringLiteral("Tobacco exposure is an established modifiable risk factor for heart, blood-vessel, and "
                               "respiratory disease."),
                QStringLiteral("What tobacco-free support or exposure-reduction step feels realistic for the client?"),
                textList(kTobaccoSources));
        }
    }

    // The fallback never stands beside a real item, because its text says that nothing was
    // triggered.
    if (items.isEmpty())
        items.append(fallbackItem());
    return items;
}
