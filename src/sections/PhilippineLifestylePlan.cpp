/*
 * Turns the client's intake into one JSON section of food, drink and routine suggestions whose
 * wording shifts with a handful of yes/no findings. workOutSignals reads the intake and the body
 * systems once and fills a LifestylePlanSignals; buildPhilippineLifestylePlan then uses those
 * findings to choose between prepared text rows, which small helpers turn into JSON objects. The
 * hydration part goes back to the intake for the recorded drinking pattern and gender. The
 * personalized consultation section has to be built first, because its first today_actions entry
 * is quoted in the seven-day starter. No state is kept between calls.
 */
#include "sections/PhilippineLifestylePlan.h"

#include "sections/SectionsConstants.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "platform/ClientValue.h"

#include <QStringList>

namespace C = SectionsConstants;
namespace L = SectionsConstants::Lifestyle;

namespace {

// Terms searched with negation and family-history scope ("|"-separated).
constexpr char kBloodPressureTerms[] = "high blood pressure|hypertension|blood pressure";
constexpr char kGlucoseTerms[] = "blood sugar|glucose|diabetes|prediabetes";

// One match here has two effects: hydrationPlan drops its glass guide and its steps that add
// water, and the safety hold is set, which withholds the ginger drink. A new term therefore
// changes both parts of the plan.
constexpr char kFluidTerms[] = "fluid restriction|dialysis|heart failure|kidney disease|renal disease|swelling";

// Normalised pregnancy answers that mean no pregnancy or breastfeeding context.
constexpr const char *kNoPregnancyAnswers[] = {"not pregnant", "no", "not breastfeeding", "not applicable"};

constexpr char kGlassesMale[] = "about 10 glasses across the day";
constexpr char kGlassesOther[] = "about 8 glasses across the day";

// This step and kStepFourToSix tell the client to drink more, so they may be used only where no
// fluid caution was found; hydrationPlan picks them inside that branch alone.
constexpr char kStepUnderFour[] =
    "Start gently: add one glass after waking and one in mid-afternoon for seven days, then review comfort and urine "
    "pattern.";
constexpr char kStepFourToSix[] =
    "Add one scheduled glass with the first meal and one in mid-afternoon, using a refillable bottle or marked cup.";
constexpr char kStepDefault[] =
    "Keep water visible, spread intake through the day, and record how many usual cups are actually finished.";

// One time of day with two wordings of the same action, so the schedule keeps its times and length
// whether or not fluids are limited.
struct ScheduleRow
{
    const char *time;
    const char *withCaution;
    const char *without;
};

// The withCaution texts must not ask for extra fluid. "With meals" can read the same in both
// columns because it swaps one drink for another instead of adding one.
constexpr ScheduleRow kSchedule[] = {
    {"After waking", "Follow the existing fluid instruction", "Begin with one comfortable glass of water"},
    {"With meals", "Choose water instead of a sweetened drink", "Choose water instead of a sweetened drink"},
    {"Mid-afternoon", "Record the drink within the existing limit",
     "Use a planned water reminder before the usual energy dip"},
    {"Heat or activity", "Do not exceed the existing instruction",
     "Take regular comfortable water breaks and review the routine"}};

// Foods to prioritise: title, detail, intake basis.
struct FoodRow
{
    const char *title;
    const char *detail;
    // Holds the intake basis for food rows but a status code such as "safety_hold" for the home
    // supports; the key passed to foodItem decides under which name it is written.
    const char *basis;
};

constexpr FoodRow kVegetables = {
    "Make vegetables the largest part of Glow foods",
    "Use affordable choices such as malunggay, kangkong, pechay, sitaw, kalabasa, sayote, talbos, or ampalaya; vary "
    "the colors across the week.",
    "Pinggang Pinoy food balance"};
constexpr FoodRow kGrowFood = {
    "Choose a practical Grow food each meal",
    "Rotate galunggong, bangus, monggo, tokwa, egg, skinless chicken, or another affordable protein that fits "
    "allergies and preferences.",
    "Local availability and balanced-meal structure"};
constexpr FoodRow kGoGlucose = {
    "Pair a measured Go-food portion with vegetables and protein",
    "Keep rice, pandesal, noodles, or root crops to a consistent portion; avoid eating the carbohydrate by itself "
    "when a balanced meal is available.",
    "Recorded glucose or blood-sugar context"};
constexpr FoodRow kGoDefault = {
    "Keep Go foods proportional to the plate",
    "Choose rice, corn, kamote, gabi, or another familiar staple while keeping vegetables and protein visible on the "
    "same plate.",
    "Pinggang Pinoy food balance"};
constexpr FoodRow kFiber = {
    "Increase fiber gradually and keep meals regular",
    "Add vegetables, monggo, oats, papaya, or another tolerated fiber food gradually while observing comfort.",
    "Client-reported digestive context"};
constexpr FoodRow kWholeFruit = {
    "Prefer whole local fruit",
    "Choose papaya, guava, banana, pineapple, watermelon, or seasonal fruit as food rather than turning every "
    "serving into juice.",
    "Whole-food first beverage plan"};

constexpr char kAllergyBasis[] = "Client-recorded allergy or sensitivity";

constexpr char kSweetDetailGlucose[] =
    "Prioritize water and whole fruit; limit soft drinks, sweetened juice, milk tea, powdered drinks, and heavily "
    "sweetened coffee.";
constexpr char kSweetDetail[] =
    "Keep soft drinks, sweetened juice, milk tea, powdered drinks, and heavily sweetened coffee occasional rather "
    "than daily.";
constexpr char kSweetBasisGlucose[] = "Recorded glucose or blood-sugar context";
constexpr char kSweetBasis[] = "General DOH healthy-eating guidance";

constexpr char kSaltyBasisPressure[] = "Recorded blood-pressure context";
constexpr char kSaltyBasis[] = "General Philippine healthy-eating guidance";

constexpr char kFriedBasis[] = "DOH fry-less and fresh-food guidance";

// Juice and beverage plan.
constexpr char kStrategyGlucose[] =
    "Water first; whole fruit is preferred over juice because glucose context was recorded.";
constexpr char kStrategy[] = "Water first; any fresh blend stays unsweetened, small, and food-based.";

struct BeverageRow
{
    const char *title;
    const char *recipe;
    const char *frequency;
};

constexpr BeverageRow kWater = {
    "Daily default: plain water",
    "Serve chilled or room-temperature water; cucumber or a small squeeze of calamansi may be added without sugar if "
    "tolerated.",
    "Use as the main drink across the day"};
constexpr BeverageRow kFruitInsteadOfJuice = {
    "Whole fruit instead of fruit juice",
    "Serve one available fruit such as guava, papaya, or a small banana with a meal; do not add syrup or condensed "
    "milk.",
    "Prefer this whenever juice would normally be served"};
constexpr BeverageRow kSmallBlend = {
    "Optional small unsweetened fresh blend",
    "Blend cucumber with water and a small amount of calamansi; keep the pulp and do not add sugar, syrup, or "
    "condensed milk.",
    u8"Occasional option with a meal\u2014not a replacement for water or whole food"};

constexpr char kSoupRecipePressure[] =
    "Use malunggay, sayote, squash, or leafy vegetables with light seasoning and minimal salty broth cubes.";
constexpr char kSoupRecipe[] =
    "Use malunggay, sayote, squash, or leafy vegetables in a familiar home-style soup with moderate seasoning.";

// Natural home supports: title, detail, status.
constexpr FoodRow kAromatics = {
    "Use local aromatics as food",
    "Use garlic, ginger, onion, calamansi, and herbs to build flavor so less salt, seasoning powder, and sugary sauce "
    "is needed.",
    "food_use_only"};
constexpr FoodRow kEvening = {
    "Build a calming evening routine",
    "Dim screens, prepare tomorrow's water bottle, use slow breathing, and keep a consistent sleep window that fits "
    "the client's schedule.",
    "general_wellness_support"};
constexpr FoodRow kOutdoor = {
    "Use comfortable outdoor movement",
    "Choose a shaded walk, gentle mobility, gardening, or household activity the client can repeat and track without "
    "pain.",
    "client_selected_activity"};
// The reasons named in this text match the conditions that set safetyHold in workOutSignals. If a
// condition is added or removed there, this wording has to follow.
constexpr FoodRow kHerbalHold = {
    "Herbal preparations are not auto-selected",
    "The intake includes medicines, supplements, allergy, pregnancy, fluid context, or an incomplete safety record. "
    "Keep herbs at ordinary food use and review interactions before any concentrated preparation.",
    "safety_hold"};
constexpr FoodRow kSalabat = {
    "Optional unsweetened salabat-style drink",
    "A light ginger infusion may be used as an unsweetened warm beverage if tolerated. It is not presented as "
    "treatment and no therapeutic dose is generated.",
    "optional_food_level_beverage"};

// Seven-day starter.
constexpr char kDayOne[] = "Day 1";

// The en dash is stored as three UTF-8 bytes, so the text must be decoded with QString::fromUtf8,
// as starterItem does. QLatin1String would turn it into three separate characters.
constexpr char kDaysTwoToSix[] = u8"Days 2\u20136";

constexpr char kDaySeven[] = "Day 7";

// Worked out once per call, before any list is built.
struct LifestylePlanSignals
{
    // Concerns, goals, notes and conditions only. Medicines, supplements and allergies are left
    // out, so a word found only in those answers does not set a context flag.
    QString clientContextText;
    bool bloodPressureContext = false;
    bool glucoseContext = false;
    bool digestiveContext = false;
    bool fluidCaution = false;
    // True only when an answer names something. False covers both "none" and no usable answer, so
    // it has to be read together with safetyRecordComplete.
    bool medicinesOrSupplements = false;
    bool allergyRecorded = false;
    // The joined answer as plain text, used to test for a none-answer and as the source of the
    // quoted form when the intake value is not an array.
    QString allergyText;
    // The allergies as a sentence quotes them: each entry set apart.
    QString allergyQuoted;
    bool pregnancyContext = false;
    bool safetyRecordComplete = false;
    // The cautious result: any single reason sets it, and it drives both the section status and
    // the choice of the last home support.
    bool safetyHold = false;
    // Names of the leading body systems, without repeats, in the order the caller supplied them
    // and never more than L::kFocusLimit.
    QStringList resultFocusAreas;
};

// Splits the term string at each "|" and reports whether the search accepts at least one term. A
// term can therefore not contain "|" itself, and a doubled or trailing separator would add an
// empty term to the list.
bool acceptsAnyTerm(const QString &clientText, const char *terms)
{
    return containsAnyTerm(clientText, QString::fromUtf8(terms).split(QLatin1Char('|')));
}

// Fills the flags in dependency order: the context text comes before the term searches, and
// safetyHold comes last because it combines flags set above it. A hold setting added later must be
// assigned before that line.
LifestylePlanSignals workOutSignals(const QJsonObject &intake, const QJsonArray &bodySystems)
{
    LifestylePlanSignals s;
    const QStringList parts{joinedIntakeList(intake, QStringLiteral("concerns")),
                            joinedIntakeList(intake, QStringLiteral("wellness_goals")),
                            joinedIntakeList(intake, QStringLiteral("consultation_notes")),
                            joinedIntakeList(intake, QStringLiteral("conditions"))};
    // Joining with a full stop makes each answer its own sentence, which matters because the term
    // search works with negation scope: "no diabetes" in one answer should not run on into the
    // next.
    s.clientContextText = markSentenceBoundaries(parts.join(QStringLiteral(". ")));

    // A reading that parses is enough on its own. Its level is not compared with any limit here,
    // so the flag means that blood pressure was recorded or mentioned, not that it is high.
    s.bloodPressureContext = parseBloodPressure(joinedIntakeList(intake, QStringLiteral("blood_pressure")))
                             || acceptsAnyTerm(s.clientContextText, kBloodPressureTerms);
    // Works like the blood pressure test: a readable blood_sugar number counts whatever its size,
    // and otherwise the context text has to mention one of the terms.
    s.glucoseContext = readJsonNumber(intake.value(QStringLiteral("blood_sugar")))
                       || acceptsAnyTerm(s.clientContextText, kGlucoseTerms);
    s.digestiveContext = acceptsAnyTerm(s.clientContextText, L::kDigestiveTerms);
    s.fluidCaution = acceptsAnyTerm(s.clientContextText, kFluidTerms);

    // A placeholder ("Unknown", "Not sure") records nothing: it is neither a
    // none-answer that clears the plan nor a recorded medicine or allergy; it
    // leaves the safety record incomplete, so the hold stays.
    const QString medications = joinedIntakeList(intake, QStringLiteral("medications"));
    const QString supplements = joinedIntakeList(intake, QStringLiteral("supplements"));
    s.allergyText = joinedIntakeList(intake, QStringLiteral("allergies"));
    const QJsonValue allergies = intake.value(QStringLiteral("allergies"));
    // An array is quoted entry by entry, so an entry that itself contains a comma can still be
    // told from two entries. Any other value is quoted as one piece.
    s.allergyQuoted = allergies.isArray()
                          ? ClientValue::quotedList(jsonValueToStringList(allergies), QStringLiteral(", "))
                          : ClientValue(s.allergyText).quoted();
    // Both tests are needed. The first looks at the raw intake value and rejects missing or
    // placeholder answers; the second looks at the joined text and rejects answers that say there
    // is nothing, which count as recorded but name no item.
    const auto namesSomething = [&intake](const char *key, const QString &text) {
        return isRecordedAnswer(intake.value(QLatin1String(key))) && !isNoneAnswer(text);
    };
    s.medicinesOrSupplements = namesSomething("medications", medications) || namesSomething("supplements", supplements);
    s.allergyRecorded = namesSomething("allergies", s.allergyText);
    const QString pregnancy = normalizeTermText(joinedIntakeList(intake, QStringLiteral("pregnancy_status")));
    // Starts from "context present" for any non-empty answer and clears it only on an exact match
    // with a listed phrase. A substring test would not do, since "not pregnant" contains
    // "pregnant". An unfamiliar wording therefore stays on the cautious side.
    s.pregnancyContext = !pregnancy.isEmpty();
    for (const char *answer : kNoPregnancyAnswers)
        if (pregnancy == QLatin1String(answer))
            s.pregnancyContext = false;
    // One unrecorded answer among the four makes the whole record incomplete. A none-answer can
    // still count as recorded here, which is how a client with no medicines or allergies gets a
    // complete record.
    s.safetyRecordComplete = true;
    for (const char *key : {"medications", "supplements", "allergies", "pregnancy_status"})
        s.safetyRecordComplete = s.safetyRecordComplete && isRecordedAnswer(intake.value(QLatin1String(key)));
    // The hold lifts only when all five reasons are absent. For example, a complete record with no
    // medicines, supplements, pregnancy context or fluid terms is still held if one allergy is
    // named.
    s.safetyHold = s.fluidCaution || !s.safetyRecordComplete || s.medicinesOrSupplements || s.pregnancyContext
                   || s.allergyRecorded;

    // Takes matches from the front of the array, so the caller's order decides which systems are
    // kept. Skipped entries (another status, a blank name, a repeat) do not use up a place,
    // because the limit is checked against the names collected so far.
    for (const QJsonValue &value : bodySystems) {
        if (s.resultFocusAreas.size() >= L::kFocusLimit)
            break;
        const QJsonObject system = value.toObject();
        const QString status = system.value(QStringLiteral("status")).toString();
        if (status != QLatin1String(C::kStatusDiscussionPriority) && status != QLatin1String(C::kStatusWellnessSupport))
            continue;
        const QString name = system.value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty() && !s.resultFocusAreas.contains(name))
            s.resultFocusAreas.append(name);
    }
    return s;
}

// The three keys must differ, since inserting an existing key replaces its value. QJsonObject
// keeps its keys sorted, so the order of the inserts does not affect the output.
QJsonObject threeKeys(const char *k1, const QString &v1, const char *k2, const QString &v2, const char *k3,
                      const QString &v3)
{
    QJsonObject item;
    item.insert(QLatin1String(k1), v1);
    item.insert(QLatin1String(k2), v2);
    item.insert(QLatin1String(k3), v3);
    return item;
}

// lastKey names the third entry: "intake_basis" for foods, "status" for home supports. Passing the
// wrong one still compiles but puts the text under a key meant for something else.
QJsonObject foodItem(const FoodRow &row, const char *lastKey)
{
    return threeKeys("title", QString::fromUtf8(row.title), "detail", QString::fromUtf8(row.detail), lastKey,
                     QString::fromUtf8(row.basis));
}

QJsonObject beverageItem(const BeverageRow &row)
{
    return threeKeys("title", QString::fromUtf8(row.title), "recipe", QString::fromUtf8(row.recipe), "frequency",
                     QString::fromUtf8(row.frequency));
}

// Takes title and detail as QString because the allergy item builds its detail at run time, while
// priority and basis come from constants.
QJsonObject limitItem(const QString &title, const QString &detail, const char *priority, const char *basis)
{
    QJsonObject item = threeKeys("title", title, "detail", detail, "intake_basis", QString::fromUtf8(basis));
    item.insert(QStringLiteral("priority"), QString::fromUtf8(priority));
    return item;
}

QJsonObject starterItem(const char *period, const QString &action)
{
    QJsonObject item;
    item.insert(QStringLiteral("period"), QString::fromUtf8(period));
    item.insert(QStringLiteral("action"), action);
    return item;
}

// The caution flag settles the guide, the step, the status and the schedule column together, so
// the plan cannot mix limited and general advice. The recorded pattern is copied through in either
// case.
QJsonObject hydrationPlan(const QJsonObject &intake, bool fluidCaution)
{
    const QString answer = joinedIntakeList(intake, QStringLiteral("hydration"));
    const QString hydration = normalizeTermText(answer);
    QString guide;
    QString step;
    if (fluidCaution) {
        guide = QStringLiteral("No fixed water target is generated because the intake contains fluid-balance context. "
                               "Keep any existing fluid "
                               "instruction unchanged.");
        step = QStringLiteral("Record usual drinks and timing for discussion; do not automatically increase fluids.");
    } else {
        // Compares the whole normalised answer, because "female" contains "male". Every other
        // answer, including an empty one, gets the guide of about 8 glasses; only "male" gets
        // about 10.
        const bool male =
            normalizeTermText(joinedIntakeList(intake, QStringLiteral("gender"))) == QLatin1String("male");
        guide = QStringLiteral("Use water as the main drink and work gradually toward the Pinggang Pinoy adult guide "
                               "of %1, adjusting for heat "
                               "and comfortable activity.")
                    .arg(QString::fromUtf8(male ? kGlassesMale : kGlassesOther));
        // The search phrases are in normalised form, so the range is written "4 6" without a dash.
        // "under 4 glasses" gives the gentle start, "4 6 glasses" gives two scheduled glasses, and
        // an empty or different answer falls to the default step.
        step = QString::fromUtf8(hydration.contains(QLatin1String("under 4")) ? kStepUnderFour
                                 : hydration.contains(QLatin1String("4 6"))   ? kStepFourToSix
                                                                              : kStepDefault);
    }
    QJsonArray schedule;
    for (const ScheduleRow &row : kSchedule) {
        QJsonObject entry;
        entry.insert(QStringLiteral("time"), QString::fromUtf8(row.time));
        entry.insert(QStringLiteral("action"), QString::fromUtf8(fluidCaution ? row.withCaution : row.without));
        schedule.append(entry);
    }
    QJsonObject plan;
    // Shows the client's own wording, not the normalised text used for matching, and a fixed
    // phrase when nothing was entered.
    plan.insert(QStringLiteral("recorded_pattern"), answer.isEmpty() ? QString::fromUtf8(C::kNotRecorded) : answer);
    plan.insert(QStringLiteral("status"),
                QString::fromUtf8(fluidCaution ? L::kHydrationLimited : L::kHydrationGeneral));
    plan.insert(QStringLiteral("daily_guide"), guide);
    plan.insert(QStringLiteral("starting_step"), step);
    plan.insert(QStringLiteral("schedule"), schedule);
    return plan;
}

} // namespace

// The body systems affect only the focus areas and their tags; the food, drink and safety choices
// come from the intake. Missing keys read as empty values, so a full section is still returned for
// an empty intake, with the hold set if those answers do not count as recorded.
QJsonObject buildPhilippineLifestylePlan(const QJsonObject &intake, const QJsonArray &bodySystems,
                                         const QJsonObject &personalizedConsultation)
{
    const LifestylePlanSignals s = workOutSignals(intake, bodySystems);

    // Tags are added in a fixed order, contexts first and focus areas after. With glucose context
    // and one focus area named "Sleep", the list is "unsweetened drinks and balanced portions",
    // then "result focus: Sleep".
    QJsonArray tags;
    if (s.bloodPressureContext)
        tags.append(QStringLiteral("lower-sodium food pattern"));
    if (s.glucoseContext)
        tags.append(QStringLiteral("unsweetened drinks and balanced portions"));
    if (s.digestiveContext)
        tags.append(QStringLiteral("gradual fiber and regular meals"));
    if (s.fluidCaution)
        tags.append(QStringLiteral("existing fluid instructions"));
    for (const QString &area : s.resultFocusAreas)
        tags.append(QStringLiteral("result focus: %1").arg(area));
    // Runs after all the other tags so that the general one appears only when nothing specific was
    // found; it also keeps the list from being empty.
    if (tags.isEmpty())
        tags.append(QStringLiteral("balanced affordable local meals"));

    // Four entries in every case: the contexts swap the third and fourth rows and never add or
    // drop one. With digestive context the fiber row takes the place of the whole-fruit row.
    QJsonArray prioritize;
    prioritize.append(foodItem(kVegetables, "intake_basis"));
    prioritize.append(foodItem(kGrowFood, "intake_basis"));
    prioritize.append(foodItem(s.glucoseContext ? kGoGlucose : kGoDefault, "intake_basis"));
    prioritize.append(foodItem(s.digestiveContext ? kFiber : kWholeFruit, "intake_basis"));

    QJsonArray limit;
    // Comes first in the list, ahead of the general limits, and is the only entry that may be
    // absent. The client's text goes in through the last arg() call; a further chained arg() would
    // also replace a "%1" typed by the client.
    if (s.allergyRecorded)
        limit.append(limitItem(
            QStringLiteral("Avoid the recorded allergy or sensitivity"),
            QStringLiteral("Recorded: %1. Check ingredient labels and preparation cross-contact before serving.")
                .arg(s.allergyQuoted),
            L::kPriorityAvoid, kAllergyBasis));
    // Glucose context changes the detail, the priority and the stated basis together. All three
    // test the same flag, so the reason shown fits the priority given.
    limit.append(limitItem(QStringLiteral("Sweetened drinks and concentrated sugar"),
                           QString::fromUtf8(s.glucoseContext ? kSweetDetailGlucose : kSweetDetail),
                           s.glucoseContext ? L::kPriorityDiscuss : L::kPriorityLimit,
                           s.glucoseContext ? kSweetBasisGlucose : kSweetBasis));
    // Here blood pressure context changes only the priority and the basis; the advice itself stays
    // the same.
    limit.append(limitItem(QStringLiteral("Salty packaged and processed foods"),
                           QStringLiteral("Limit instant noodles, chips, processed meats, salty canned foods, "
                                          "seasoning powders, and frequent bagoong or "
                                          "patis; compare sodium on labels when available."),
                           s.bloodPressureContext ? L::kPriorityDiscuss : L::kPriorityLimit,
                           s.bloodPressureContext ? kSaltyBasisPressure : kSaltyBasis));
    limit.append(limitItem(QStringLiteral("Frequent fried and fast-food meals"),
                           QStringLiteral("Choose grilled, steamed, boiled, or saut\u00e9ed home-style food more "
                                          "often; keep deep-fried and fast-food "
                                          "meals occasional."),
                           L::kPriorityLimit, kFriedBasis));

    QJsonArray options;
    options.append(beverageItem(kWater));
    // The juice option is replaced, not merely reworded, when glucose context exists. The strategy
    // text below tests the same flag and states the same preference, so the two must change
    // together.
    options.append(beverageItem(s.glucoseContext ? kFruitInsteadOfJuice : kSmallBlend));
    options.append(threeKeys("title", QStringLiteral("Vegetable soup counts as food, not a cleanse"), "recipe",
                             QString::fromUtf8(s.bloodPressureContext ? kSoupRecipePressure : kSoupRecipe), "frequency",
                             QStringLiteral("Include as part of a balanced meal when practical")));
    QJsonObject beverages;
    beverages.insert(QStringLiteral("strategy"), QString::fromUtf8(s.glucoseContext ? kStrategyGlucose : kStrategy));
    beverages.insert(QStringLiteral("options"), options);

    QJsonArray supports;
    supports.append(foodItem(kAromatics, "status"));
    supports.append(foodItem(kEvening, "status"));
    supports.append(foodItem(kOutdoor, "status"));
    // Tests the full hold and not just the allergy or medicine flag, so an unanswered safety
    // question is enough to withhold the ginger drink.
    supports.append(foodItem(s.safetyHold ? kHerbalHold : kSalabat, "status"));

    // Only the first action is used. A missing section, an empty list, a blank string or an entry
    // that is not a string all end as empty text, which selects the general wording for days 2 to
    // 6.
    const QJsonArray todayActions = personalizedConsultation.value(QStringLiteral("today_actions")).toArray();
    const QString firstAction = todayActions.isEmpty() ? QString() : todayActions.first().toString().trimmed();
    QJsonArray starter;
    starter.append(starterItem(kDayOne, QStringLiteral("Record usual water, sweetened drinks, vegetables, fruit, and "
                                                       "meal timing without changing everything at once.")));
    starter.append(starterItem(
        kDaysTwoToSix, firstAction.isEmpty()
                           ? QStringLiteral("Choose one hydration step and one plate change from this plan; repeat "
                                            "only what feels practical and affordable.")
                           : QStringLiteral("Combine one food or hydration choice with this result-linked action: %1")
                                 .arg(firstAction)));
    starter.append(starterItem(
        kDaySeven,
        QStringLiteral(
            "Review what was completed, what was difficult, and one observable change in energy, sleep, comfort, or "
            "routine.")));

    // Reports the separate findings behind the hold. A false medicine or allergy flag means "none"
    // only when "complete" is true; otherwise the answer may simply be missing.
    QJsonObject safety;
    safety.insert(QStringLiteral("complete"), s.safetyRecordComplete);
    safety.insert(QStringLiteral("medicines_or_supplements_recorded"), s.medicinesOrSupplements);
    safety.insert(QStringLiteral("allergy_or_sensitivity_recorded"), s.allergyRecorded);
    safety.insert(QStringLiteral("pregnancy_or_breastfeeding_context"), s.pregnancyContext);
    safety.insert(QStringLiteral("fluid_caution_recorded"), s.fluidCaution);
    safety.insert(
        QStringLiteral("message"),
        QStringLiteral("Food and drink suggestions must respect recorded allergies, medicines, pregnancy or "
                       "breastfeeding, existing "
                       "fluid limits, affordability, and tolerance. Stop any item that causes an unwanted reaction."));

    QJsonArray sources;
    for (const char *id : L::kSourceIds)
        sources.append(QString::fromUtf8(id));

    QJsonObject section;
    section.insert(QStringLiteral("title"), QStringLiteral("Philippine lifestyle support plan"));
    // Uses the same flag as the herbal choice above, so a ready status never appears beside the
    // held herbal row.
    section.insert(QStringLiteral("status"), QString::fromUtf8(s.safetyHold ? L::kStatusHold : L::kStatusReady));
    section.insert(QStringLiteral("focus_tags"), tags);
    section.insert(QStringLiteral("result_focus_areas"), QJsonArray::fromStringList(s.resultFocusAreas));
    section.insert(QStringLiteral("hydration_plan"), hydrationPlan(intake, s.fluidCaution));
    section.insert(QStringLiteral("foods_to_prioritize"), prioritize);
    section.insert(QStringLiteral("foods_to_limit"), limit);
    section.insert(QStringLiteral("juice_and_beverage_plan"), beverages);
    section.insert(QStringLiteral("natural_home_supports"), supports);
    section.insert(QStringLiteral("seven_day_starter"), starter);
    section.insert(QStringLiteral("safety_review"), safety);
    section.insert(QStringLiteral("source_ids"), sources);
    section.insert(QStringLiteral("scope"),
                   QStringLiteral("Client-choice lifestyle education assembled from validated intake and Philippine "
                                  "food availability. It does "
                                  "not prescribe a diet, fluid target, herbal treatment, medicine change, or cure."));
    return section;
}
