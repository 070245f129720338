/*
 * Maps eight routine answers from the intake to a level and an explanation, then summarises which
 * to discuss first. The wording and the rules live in one constant table, so the code only
 * normalises an answer, picks a line and hands both to the record maker. A second pass reads the
 * finished records back to count them, which keeps the summary in step with what the records say.
 * The order of the table carries through to the driver list and the discussion list.
 */
#include "sections/RoutineDriverProfile.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionsConstants.h"

#include <QJsonArray>

namespace {

// Explanation texts, up to three for each driver. Those ending in Other serve the catch-all line,
// so their wording must suit answers that are not known in advance.
constexpr char kSleepPoor[] =
    "The client described sleep quality as poor, so recovery routines should be discussed early.";
constexpr char kSleepAverage[] = "The client described sleep as average; clarify consistency and morning recovery.";
constexpr char kSleepOther[] = "The recorded sleep-quality category can support maintenance and follow-up tracking.";
constexpr char kStressHigh[] = "High reported stress makes a simple recovery and workload conversation useful now.";
constexpr char kStressModerate[] =
    "Moderate stress suggests a practical support opportunity and a simple pattern to track.";
constexpr char kStressOther[] = "The recorded stress category supports maintaining current coping routines.";
constexpr char kActivitySedentary[] =
    "The sedentary category makes gradual, comfortable movement an early discussion topic.";
constexpr char kActivityLight[] = "Light activity provides a starting point for a realistic and gradual routine.";
constexpr char kActivityOther[] = "The current activity category can support maintenance and comfortable progression.";
constexpr char kFoodLowQuality[] =
    "The selected food pattern suggests discussing variety and minimally processed choices.";
constexpr char kFoodBalanced[] = "The selected food pattern can support a maintenance-focused conversation.";
constexpr char kFoodOther[] = "Clarify what the selected food pattern looks like on an ordinary day.";
constexpr char kMealsIrregular[] = "Irregular meal timing suggests choosing one practical routine anchor.";
constexpr char kMealsRegular[] = "The recorded meal pattern can support consistency and maintenance.";
// The u8 prefix fixes the curly apostrophe as UTF-8 bytes, which is what QString::fromUtf8 expects
// when the text is read.
constexpr char kMealsOther[] = u8"Review timing, access, and how the current meal pattern fits the client\u2019s day.";
constexpr char kHydrationLow[] =
    "The reported routine suggests clarifying cup size, usual drinks, and practical prompts.";
constexpr char kHydrationSteady[] =
    "The recorded routine can support consistent hydration tracking without assigning a fixed target.";
constexpr char kHydrationOther[] = "Clarify the usual hydration pattern and any existing fluid instructions.";
constexpr char kTobaccoNone[] = "The client reported no current smoking; preserve this supportive routine.";
constexpr char kTobaccoOccasional[] =
    "Occasional smoking makes exposure reduction and triggers useful discussion topics.";
constexpr char kTobaccoCurrent[] = "Current smoking makes a tobacco-free support conversation a high priority.";
constexpr char kAlcoholLow[] = "The recorded alcohol category supports maintenance and routine review.";
constexpr char kAlcoholOccasional[] =
    u8"Occasional use can be reviewed alongside sleep, meals, and the client\u2019s goal.";
constexpr char kAlcoholFrequent[] =
    "Frequent use makes amount, timing, and alcohol-free days useful discussion topics.";

// One answer line of a driver: the normalised answers it takes ("|"
// separated; empty for the line that takes every other answer, the empty
// answer included), or the negative-answer word list, with the level and the
// explanation. The first matching line wins.
struct DriverAnswerLine
{
    // Entries must be written in normalised form, since a whole entry is compared with the
    // normalised answer; "light" does not match "light exercise".
    const char *answers;
    // When true, the answers text is ignored and isNegativeAnswer decides alone.
    bool negativeAnswer;
    // Runs from 1 to 4 in the table: 3 and above count as focus, 1 as supportive, and 2 as
    // neither.
    int level;
    const char *explanation;
};

// One routine driver: id, label, intake field, source ids ("|" separated)
// and its three answer lines.
struct DriverDefinition
{
    const char *id;
    const char *label;
    // The intake key can differ from the id: food reads "diet" and tobacco reads "smoking".
    const char *field;
    const char *sources;
    // Tried in order, so the catch-all line has to be last; placed earlier, it would hide the
    // lines after it.
    DriverAnswerLine lines[3];
};

// Moving a driver changes more than the display: it also decides whose label enters the capped
// discussion list first.
constexpr DriverDefinition kDrivers[] = {
    {"sleep",
     "Sleep quality",
     "sleep",
     "DOH-HEALTHY-HABITS",
     {{"poor", false, 4, kSleepPoor}, {"average", false, 2, kSleepAverage}, {"", false, 1, kSleepOther}}},
    {"stress",
     "Stress balance",
     "stress",
     "DOH-HEALTHY-HABITS",
     {{"high", false, 4, kStressHigh}, {"moderate", false, 3, kStressModerate}, {"", false, 1, kStressOther}}},
    {"activity",
     "Daily movement",
     "activity",
     "WHO-ACTIVITY-2024|DOH-HEALTHY-HABITS",
     {{"sedentary", false, 4, kActivitySedentary},
      {"light", false, 2, kActivityLight},
      {"", false, 1, kActivityOther}}},
    {"food",
     "Food pattern",
     "diet",
     "WHO-NCD-2025|DOH-HEALTHY-HABITS|FNRI-CLINICAL-2021",
     {{"high fat|high carb|fast food", false, 3, kFoodLowQuality},
      {"balanced|vegetarian", false, 1, kFoodBalanced},
      {"", false, 2, kFoodOther}}},
    {"meals",
     "Meal regularity",
     "meals",
     "DOH-HEALTHY-HABITS",
     {{"irregular", false, 3, kMealsIrregular},
      {"3 regular meals|frequent small meals", false, 1, kMealsRegular},
      {"", false, 2, kMealsOther}}},
    {"hydration",
     "Hydration routine",
     "hydration",
     "DOH-HEALTHY-HABITS",
     {{"under 4 glasses", false, 3, kHydrationLow},
      {"7 8 glasses", false, 1, kHydrationSteady},
      {"", false, 2, kHydrationOther}}},
    // Tobacco reads the shared negative-answer words; alcohol deliberately
    // does not ("never" drinking is not among its low answers).
    {"tobacco",
     "Tobacco exposure",
     "smoking",
     "WHO-NCD-2025|FNRI-CLINICAL-2021",
     {{"", true, 1, kTobaccoNone}, {"occasionally", false, 3, kTobaccoOccasional}, {"", false, 4, kTobaccoCurrent}}},
    {"alcohol",
     "Alcohol pattern",
     "alcohol",
     "WHO-NCD-2025|FNRI-CLINICAL-2021",
     {{"no|rarely", false, 1, kAlcoholLow},
      {"occasionally", false, 2, kAlcoholOccasional},
      {"", false, 4, kAlcoholFrequent}}},
};

using namespace SectionsConstants;

// Returns a reference into the driver passed in, so the driver must outlive it; the constant table
// does. For food, "fast food" takes the first line at level 3, "balanced" the second at level 1,
// and an unlisted answer the third at level 2.
const DriverAnswerLine &chooseLine(const DriverDefinition &driver, const QString &answer)
{
    for (const DriverAnswerLine &line : driver.lines) {
        // Handled before the answers are split, because such a line has an empty answers text and
        // would otherwise be taken for a catch-all. If the answer is not negative, the next line
        // is tried.
        if (line.negativeAnswer) {
            if (isNegativeAnswer(answer))
                return line;
            continue;
        }
        const QStringList answers = splitPipeList(QString::fromUtf8(line.answers));
        if (answers.isEmpty() || answers.contains(answer))
            return line;
    }
    // In the present table the third line of each driver already matches everything, so this
    // return only gives the function a result on every path.
    return driver.lines[2];
}

} // namespace

QJsonObject buildRoutineDriverProfile(const QJsonObject &intake)
{
    QJsonArray drivers;
    for (const DriverDefinition &driver : kDrivers) {
        const QString field = QString::fromUtf8(driver.field);
        // The normalised answer only selects the line. The record maker gets the intake and the
        // field name, not this text.
        const QString answer = normalizeTermText(intake.value(field).toString());
        const DriverAnswerLine &line = chooseLine(driver, answer);
        makeRoutineDriverRecord(intake, drivers, QString::fromUtf8(driver.id), QString::fromUtf8(driver.label), field,
                                line.level, QString::fromUtf8(line.explanation),
                                splitPipeList(QString::fromUtf8(driver.sources)));
    }

    int recorded = 0;
    int focus = 0;
    int supportive = 0;
    QJsonArray discussFirst;
    // Counts from the records rather than from the chosen lines, so it relies on the keys
    // "recorded", "attention_level" and "label" that each record carries.
    for (const QJsonValue &value : drivers) {
        const QJsonObject driver = value.toObject();
        if (driver.value(QStringLiteral("recorded")).toBool())
            ++recorded;
        const int level = driver.value(QStringLiteral("attention_level")).toInt();
        // Poor sleep (4), moderate stress (3) and light activity (2) add two to the focus count,
        // list "Sleep quality" and "Stress balance", and leave light activity out of both counts.
        if (level >= 3) {
            ++focus;
            // The cap shortens the list of labels but not focus_count, which may therefore be
            // larger. Labels enter in table order, not by level.
            if (discussFirst.size() < kDiscussFirstCap)
                discussFirst.append(driver.value(QStringLiteral("label")).toString());
        } else if (level == 1) {
            // Level 2 reaches neither counter, so focus and supportive need not add up to the
            // number of drivers.
            ++supportive;
        }
    }

    QJsonObject profile;
    profile.insert(QStringLiteral("drivers"), drivers);
    profile.insert(QStringLiteral("recorded_count"), recorded);
    profile.insert(QStringLiteral("focus_count"), focus);
    profile.insert(QStringLiteral("supportive_count"), supportive);
    profile.insert(QStringLiteral("discuss_first"), discussFirst);
    profile.insert(QStringLiteral("scale"), QString::fromUtf8(kRoutineScale));
    // Goes out with every profile because the levels could otherwise be mistaken for a health
    // score.
    profile.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "Client-reported routine map only. Levels organize the wellness conversation and do not measure health, "
            "disease, organ function, or future outcome."));
    return profile;
}
