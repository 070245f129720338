/*
 * Assembles one JSON section from two sources: the intake supplies age, blood pressure and routine
 * answers, and the finished document supplies its lifestyle scenarios. Blood pressure can lead to
 * a confirmation, scenarios become opportunities, and gaps found at several steps collect in one
 * clarify list. The counts are taken after all three arrays are complete. The document must
 * therefore hold its scenarios before this runs, or the section simply has no opportunities.
 */
#include "sections/PreventionReview.h"

#include "sections/SectionsConstants.h"

#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermText.h"

#include <QJsonArray>

namespace P = SectionsConstants::Prevention;

namespace {

// Title and action for a reading that needs confirming but is not very high; the very high wording
// comes from KnowledgeConstants instead.
constexpr char kTitleConfirm[] = "Confirm the entered blood pressure";

constexpr char kActionConfirm[] =
    "Repeat with correct technique and arrange clinical confirmation. Lifestyle support complements care; it does "
    "not replace assessment or prescribed medicines.";

// Pairs a scenario's driver id with the advice on what the client could record.
struct Track
{
    const char *driverId;
    const char *text;
};

// The ids must equal the scenarios' "driver_id" values exactly. They are distinct, so the order of
// the entries does not affect the lookup.
constexpr Track kTracks[] = {
    {"tobacco", "Track tobacco use and exposure triggers; choose a quit-support step together."},
    {"activity", "Track comfortable movement and sitting breaks; review barriers before increasing activity."},
    {"food", "Record typical meals and one affordable food swap that the client can sustain."},
    {"alcohol", "Record amount, frequency and context before agreeing on support. Do not assume the category "
                "describes the dose."}};

// Searches the table from the top. An id without an entry gives an empty text, so the opportunity
// is still listed, with an empty "track".
QString trackFor(const QString &driverId)
{
    for (const Track &track : kTracks)
        if (driverId == QLatin1String(track.driverId))
            return QString::fromUtf8(track.text);
    return QString();
}

} // namespace

QJsonObject buildPreventionReview(const QJsonObject &intake, const QJsonObject &document)
{
    // Notes appear in the order they are found: blood pressure, age, routine fields, then food
    // category.
    QJsonArray clarify;
    bool ageRead = false;
    // The whole trimmed text must be a number: "45" is read, while "45 years" or an empty value
    // leaves ageRead false and the client is treated as having no recorded adult age.
    const double age = jsonValueToText(intake.value(QStringLiteral("age"))).trimmed().toDouble(&ageRead);
    const bool adult = ageRead && age >= P::kAdultAge;

    const QJsonValue recorded = intake.value(QStringLiteral("blood_pressure"));
    // These hold a meaningful reading only when parseBloodPressure returns true, so each
    // comparison below is guarded by that result.
    double systolic = 0;
    double diastolic = 0;
    const bool reading = parseBloodPressure(recorded.toString(), &systolic, &diastolic);
    if (!reading)
        clarify.append(QStringLiteral("Blood pressure: no usable reading is recorded. Arrange a proper blood-pressure "
                                      "check; symptoms alone cannot "
                                      "rule out hypertension."));

    // Below the adult age (or without one) a reading is not interpreted, and
    // the age note says why; a very high reading is still named for prompt
    // review, whatever the age, beside that note.
    QJsonArray confirmations;
    const bool veryHigh = reading && isVeryHighBloodPressure(systolic, diastolic);
    // This note depends on age alone, so it can stand beside the note about a missing reading.
    if (!adult)
        clarify.append(QStringLiteral("Adult blood-pressure interpretation is not applied without a recorded age of at "
                                      "least 20; use age-appropriate "
                                      "clinical review."));
    // Either number is enough for an adult: with the 140/90 limits, 138/92 is listed because of
    // the 92. At age 17, 150/95 gives only the age note, while 190/125 gives both that note and a
    // prompt-review item.
    if (veryHigh || (adult && reading && (systolic >= P::kConfirmSystolic || diastolic >= P::kConfirmDiastolic))) {
        QJsonObject item;
        item.insert(QStringLiteral("id"), QString::fromUtf8(P::kItemId));
        item.insert(QStringLiteral("field"), QStringLiteral("blood_pressure"));
        item.insert(QStringLiteral("title"),
                    QString::fromUtf8(veryHigh ? KnowledgeConstants::kVeryHighBloodPressureTitle : kTitleConfirm));
        // Keeps the intake's own value instead of rebuilding it from the two parsed numbers, so it
        // can be compared with what was entered.
        item.insert(QStringLiteral("recorded"), recorded);
        item.insert(QStringLiteral("priority"), QString::fromUtf8(veryHigh ? P::kPriorityPrompt : P::kPriorityConfirm));
        item.insert(
            QStringLiteral("why"),
            QStringLiteral(
                "Persistent high blood pressure can harm the heart, brain and kidneys. One intake entry cannot confirm "
                "hypertension."));
        item.insert(QStringLiteral("action"),
                    QString::fromUtf8(veryHigh ? KnowledgeConstants::kVeryHighBloodPressureAction : kActionConfirm));
        item.insert(QStringLiteral("source_ids"), QJsonArray{QStringLiteral("WHO-HYPERTENSION-2025")});
        item.insert(QStringLiteral("diagnosis_status"), QStringLiteral("not_diagnosed"));
        confirmations.append(item);
    }

    QJsonArray opportunities;
    // A missing section or a value of the wrong type turns into an empty object or array at each
    // step, so the loop below then runs zero times.
    const QJsonArray scenarios = document.value(QStringLiteral("lifestyle_continuation_scenarios"))
                                     .toObject()
                                     .value(QStringLiteral("scenarios"))
                                     .toArray();
    // Every scenario gives one opportunity, without filtering or reordering. Most values are
    // copied under new key names; a key absent from the scenario stays absent here, because
    // inserting an undefined JSON value does not create it.
    for (const QJsonValue &value : scenarios) {
        const QJsonObject scenario = value.toObject();
        QJsonObject item;
        item.insert(QStringLiteral("id"), scenario.value(QStringLiteral("id")));
        item.insert(QStringLiteral("title"), scenario.value(QStringLiteral("title")));
        item.insert(QStringLiteral("recorded"), scenario.value(QStringLiteral("recorded_pattern")));
        item.insert(QStringLiteral("if_continued"), scenario.value(QStringLiteral("population_association")));
        item.insert(QStringLiteral("topics"), scenario.value(QStringLiteral("potential_topics")));
        item.insert(QStringLiteral("action"), scenario.value(QStringLiteral("protective_direction")));
        // The driver id serves only for this lookup and is not copied into the opportunity.
        item.insert(QStringLiteral("track"), trackFor(scenario.value(QStringLiteral("driver_id")).toString()));
        item.insert(QStringLiteral("source_ids"), scenario.value(QStringLiteral("source_ids")));
        item.insert(QStringLiteral("prediction_status"), QStringLiteral("not_predicted"));
        opportunities.append(item);
    }

    // A missing field, blank text and a value that is not a string all read as empty and get the
    // same note. The note prints the intake key itself, so renaming a key also changes the text
    // shown.
    for (const char *field : P::kRoutineFields)
        if (intake.value(QLatin1String(field)).toString().trimmed().isEmpty())
            clarify.append(QStringLiteral("%1: not recorded; clarify before selecting prevention topics.")
                               .arg(QLatin1String(field)));
    // Compared in normalised form, and only for these two broad labels. An empty diet matches
    // neither, so it gets no food-category note here.
    const QString diet = normalizeTermText(intake.value(QStringLiteral("diet")).toString());
    if (diet == QLatin1String("high carb") || diet == QLatin1String("high fat"))
        clarify.append(QStringLiteral(
            "Food category needs detail: clarify portions, food quality and preparation. This label alone does not "
            "establish an unhealthy diet."));

    // Inserting an array stores its present content. A clarify note added after this point would
    // not reach the section and would disagree with its count.
    QJsonObject section;
    section.insert(QStringLiteral("schema"), QString::fromUtf8(P::kSchema));
    section.insert(QStringLiteral("basis"), QString::fromUtf8(P::kBasis));
    section.insert(QStringLiteral("confirmations"), confirmations);
    section.insert(QStringLiteral("opportunities"), opportunities);
    section.insert(QStringLiteral("clarify"), clarify);
    section.insert(QStringLiteral("confirmation_count"), confirmations.size());
    section.insert(QStringLiteral("opportunity_count"), opportunities.size());
    section.insert(QStringLiteral("clarification_count"), clarify.size());
    // The notes from here on are fixed and do not depend on the findings, so a section without
    // confirmations or opportunities still states its limits.
    section.insert(QStringLiteral("screening_note"),
                   QStringLiteral("Early detection requires appropriate clinical screening, not USB connection status. "
                                  "Discuss suitable checks "
                                  "with a health professional, including when the client feels well."));
    section.insert(
        QStringLiteral("review_note"),
        QStringLiteral(
            "Agree on a review date and compare actual observations. Do not wait for day 90 if a concern persists or "
            "worsens."));
    section.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "These are prevention discussion priorities, not detected illnesses, a personal disease forecast or a "
            "guarantee of prevention. No highlighted topic does not mean no health risk."));
    section.insert(QStringLiteral("urgent_note"),
                   QStringLiteral("Current severe, sudden or rapidly worsening symptoms need urgent care, not a "
                                  "wellness session. This report "
                                  "does not assess or rule out emergencies."));
    // Set for the section as a whole, whatever it contains, so a program reading it need not
    // interpret the scope text.
    section.insert(QStringLiteral("prediction_status"), QStringLiteral("not_predicted"));
    section.insert(QStringLiteral("detection_status"), QStringLiteral("not_a_detection_test"));
    section.insert(QStringLiteral("source_ids"),
                   QJsonArray{QStringLiteral("WHO-NCD-2025"), QStringLiteral("WHO-HYPERTENSION-2025")});
    return section;
}
