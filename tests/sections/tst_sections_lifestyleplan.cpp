// The Philippine lifestyle plan: its context signals, the safety hold, the
// hydration plan and the switches the signals make in its lists.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "sections/PhilippineLifestylePlan.h"

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;
using vornexa::test::strings;

namespace {

// All four safety keys present and answered no.
QByteArray safeIntake(const QByteArray &extra = QByteArray())
{
    // The closing brace is left off so that further pairs can be appended before it. The extra
    // text is bare JSON pairs without braces or a leading comma: passing "blood_sugar": 5.6 gives
    // the four safety answers, a comma, that pair and then the brace.
    QByteArray json =
        R"({"medications": "None", "supplements": "no", "allergies": "None", "pregnancy_status": "Not pregnant")";
    // The comma is added only when something follows it, since JSON does not allow one before the
    // closing brace.
    if (!extra.isEmpty())
        json += ", " + extra;
    return json + "}";
}

// Parses the intake text and runs the builder. The defaults stand for a client without assessed
// systems or a consultation, so a test passes only the input it varies.
QJsonObject plan(const QByteArray &intake, const QJsonArray &systems = QJsonArray(),
                 const QJsonObject &consultation = QJsonObject())
{
    return buildPhilippineLifestylePlan(jsonObject(intake), systems, consultation);
}

// Returns the titles of one named list in their order. It takes any object that holds such a list,
// so the tests use it on the whole section and also on the nested beverage plan. An absent list
// gives an empty result.
QStringList titles(const QJsonObject &section, const char *list)
{
    QStringList result;
    for (const QJsonValue &item : section.value(QLatin1String(list)).toArray())
        result.append(item.toObject().value(QStringLiteral("title")).toString());
    return result;
}

QJsonObject hydration(const QJsonObject &section)
{
    return section.value(QStringLiteral("hydration_plan")).toObject();
}

} // namespace

// The tests are independent: each builds its own section from intake text and shares no state with
// the others. Slots ending in _data supply the rows for the slot of the same name.
class LifestylePlanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void safetyHoldFollowsTheSafetyAnswersWherePlaceholdersRecordNothing_data();
    void safetyHoldFollowsTheSafetyAnswersWherePlaceholdersRecordNothing();
    void contextSignalsGiveTheirTags_data();
    void contextSignalsGiveTheirTags();
    void noSignalGivesTheFixedDefaults();
    void glucoseContextSwitchesFourPlacesTogether();
    void bloodPressureContextSwitchesSaltAndSoup();
    void allergyListComesFirstJoined();
    void hydrationGuideAndStartingStep_data();
    void hydrationGuideAndStartingStep();
    void fluidCautionSetsNoTarget();
    void focusAreasStopAtThreeDistinctNames();
    void starterLinksTheFirstTodayAction();
    void literalsKeepTheirNonAsciiCharacters();
};

// In these rows the hold is set whenever the answers are incomplete, whenever one of the three
// context flags is true, and also for the swelling row. The flags get their own columns so that a
// hold raised for the wrong reason still fails.
void LifestylePlanTest::safetyHoldFollowsTheSafetyAnswersWherePlaceholdersRecordNothing_data()
{
    QTest::addColumn<QByteArray>("intake");
    QTest::addColumn<bool>("hold");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("medicines");
    QTest::addColumn<bool>("allergy");
    QTest::addColumn<bool>("pregnancy");
    QTest::newRow("all none") << safeIntake() << false << true << false << false << false;
    // A missing key differs from an answer of no: nothing is flagged as recorded, yet the review
    // is incomplete and that alone sets the hold.
    QTest::newRow("no supplements key") << QByteArray(
        R"({"medications": "None", "allergies": "none", "pregnancy_status": "no"})")
                                        << true << false << false << false << false;
    // "Unknown" leaves the review incomplete, and because it is no denial either, the pregnancy
    // context is set as well. For medicines and allergies a placeholder leaves the flag false, so
    // the fields are not treated alike.
    QTest::newRow("pregnancy unknown is no answer") << QByteArray(R"({"medications": "None", "supplements": "no",
        "allergies": "None", "pregnancy_status": "Unknown"})")
                                                    << true << false << false << false << true;
    // "none" counts as an answer, so the review is complete, but it is not taken as a denial of
    // pregnancy. The context flag is set and keeps the hold.
    QTest::newRow("pregnancy none") << QByteArray(R"({"medications": "None", "supplements": "no", "allergies": "None",
        "pregnancy_status": "none"})")
                                    << true << true << false << false << true;
    // A denial that names only breastfeeding is enough: the context flag stays false and the plan
    // is released.
    QTest::newRow("not breastfeeding") << QByteArray(R"({"medications": "None", "supplements": "no",
        "allergies": "None", "pregnancy_status": "Not breastfeeding"})")
                                       << false << true << false << false << false;
    // The answers are complete, but a named medicine is recorded, so the hold stays for that
    // reason.
    QTest::newRow("a medicine") << QByteArray(R"({"medications": "Metformin", "supplements": "no", "allergies": "None",
        "pregnancy_status": "no"})")
                                << true << true << true << false << false;
    // "None reported" reads as a denial in the medicines field, not as the name of a medicine.
    QTest::newRow("none reported") << QByteArray(R"({"medications": "None reported", "supplements": "no",
        "allergies": "No", "pregnancy_status": "no"})")
                                   << false << true << false << false << false;
    // "not applicable" counts here as an answered denial of pregnancy, so the hold comes from the
    // recorded shrimp allergy alone.
    QTest::newRow("an allergy") << QByteArray(R"({"medications": "No", "supplements": "No", "allergies": "Shrimp",
        "pregnancy_status": "not applicable"})")
                                << true << true << false << true << false;
    // Every safety answer is clean and all three flags are false, but the swelling raises the hold
    // by itself. None of the review flags reports it.
    QTest::newRow("swelling") << safeIntake(R"("concerns": "Swelling in the ankles")") << true << true << false << false
                              << false;
    // Placeholders record nothing: no allergy and no medicine is cleared by
    // them, so the record stays incomplete and the hold stays.
    QTest::newRow("allergy unknown keeps the hold") << QByteArray(R"({"medications": "None", "supplements": "None",
        "allergies": "Unknown", "pregnancy_status": "Not pregnant"})")
                                                    << true << false << false << false << false;
    QTest::newRow("medicines not sure keeps the hold") << QByteArray(R"({"medications": "Not sure",
        "supplements": "None", "allergies": "None", "pregnancy_status": "Not pregnant"})")
                                                       << true << false << false << false << false;
    QTest::newRow("blank allergy keeps the hold") << QByteArray(R"({"medications": "None", "supplements": "None",
        "allergies": "  ", "pregnancy_status": "Not pregnant"})")
                                                  << true << false << false << false << false;
    // The mixed capitals show that placeholders are matched without regard to case. Only the
    // pregnancy field turns its placeholder into a context flag.
    QTest::newRow("all four unknown keep the hold") << QByteArray(R"({"medications": "Unknown",
        "supplements": "unknown", "allergies": "UNKNOWN", "pregnancy_status": "Unknown"})")
                                                    << true << false << false << false << true;
    QTest::newRow("allergy prefer not to say keeps the hold") << QByteArray(R"({"medications": "None",
        "supplements": "None", "allergies": "Prefer not to say", "pregnancy_status": "Not pregnant"})")
                                                              << true << false << false << false << false;
    // Blanks around the answer and capitals make no difference: the padded, upper-case allergy
    // text is still a declined answer and not an allergy by that name.
    QTest::newRow("all four prefer not to say keep the hold") << QByteArray(R"({"medications": "Prefer not to say",
        "supplements": "prefer not to say", "allergies": " PREFER NOT TO SAY ", "pregnancy_status": "Prefer not to say"})")
                                                              << true << false << false << false << true;
    // A list counts as an answer only if some entry says something. Here "n/a" and the empty
    // string are both discarded, so the allergy question remains open.
    QTest::newRow("an allergy list holding only placeholders") << QByteArray(R"({"medications": "None",
        "supplements": "None", "allergies": ["n/a", ""], "pregnancy_status": "Not pregnant"})")
                                                               << true << false << false << false << false;
}

void LifestylePlanTest::safetyHoldFollowsTheSafetyAnswersWherePlaceholdersRecordNothing()
{
    QFETCH(QByteArray, intake);
    QFETCH(bool, hold);
    QFETCH(bool, complete);
    QFETCH(bool, medicines);
    QFETCH(bool, allergy);
    QFETCH(bool, pregnancy);
    const QJsonObject section = plan(intake);
    QCOMPARE(section.value(QStringLiteral("status")).toString(),
             hold ? QStringLiteral("food_first_with_safety_hold") : QStringLiteral("ready_for_client_choice"));
    const QJsonObject review = section.value(QStringLiteral("safety_review")).toObject();
    QCOMPARE(review.value(QStringLiteral("complete")).toBool(), complete);
    QCOMPARE(review.value(QStringLiteral("medicines_or_supplements_recorded")).toBool(), medicines);
    QCOMPARE(review.value(QStringLiteral("allergy_or_sensitivity_recorded")).toBool(), allergy);
    QCOMPARE(review.value(QStringLiteral("pregnancy_or_breastfeeding_context")).toBool(), pregnancy);
    // A declined or unknown answer is never called a recorded allergy.
    QCOMPARE(titles(section, "foods_to_limit").contains(QStringLiteral("Avoid the recorded allergy or sensitivity")),
             allergy);
    // The last home support is the visible effect of the hold: under a hold the herbal note stands
    // there, otherwise the optional drink. last() needs a non-empty list.
    QCOMPARE(titles(section, "natural_home_supports").last(),
             hold ? QStringLiteral("Herbal preparations are not auto-selected")
                  : QStringLiteral("Optional unsweetened salabat-style drink"));
}

// The expected lists hold the complete tags, so a row also fails when an additional signal is
// picked up. "balanced affordable local meals" is the tag that stands when no signal is found.
void LifestylePlanTest::contextSignalsGiveTheirTags_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QStringList>("tags");
    // The reading in its own field sets the context without any word such as hypertension in the
    // text.
    QTest::newRow("recorded reading") << QByteArray(R"("blood_pressure": "130/85")")
                                      << QStringList{"lower-sodium food pattern"};
    // The words "high blood pressure" are present but denied. A plain search for the phrase would
    // wrongly give the lower-sodium tag.
    QTest::newRow("denied high blood pressure")
        << QByteArray(R"("concerns": "No high blood pressure")") << QStringList{"balanced affordable local meals"};
    QTest::newRow("affirmed hypertension")
        << QByteArray(R"("conditions": ["Hypertension"])") << QStringList{"lower-sodium food pattern"};
    // The blood sugar may arrive as a JSON number or as text, as in the next row, and both must
    // set the same context.
    QTest::newRow("blood sugar number") << QByteArray(R"("blood_sugar": 5.6)")
                                        << QStringList{"unsweetened drinks and balanced portions"};
    QTest::newRow("blood sugar text") << QByteArray(R"("blood_sugar": "5.6")")
                                      << QStringList{"unsweetened drinks and balanced portions"};
    // The condition belongs to a relative, so it must not set the client's own glucose context.
    QTest::newRow("mother has diabetes") << QByteArray(R"("conditions": ["Mother has diabetes"])")
                                         << QStringList{"balanced affordable local meals"};
    // The ". " joint closes the denial, so the goal still counts.
    QTest::newRow("denial closed by sentence")
        << QByteArray(R"("concerns": "No stomach pain", "wellness_goals": "Better digestion")")
        << QStringList{"gradual fiber and regular meals"};
    QTest::newRow("swelling") << QByteArray(R"("concerns": "Swelling")") << QStringList{"existing fluid instructions"};
    // The tags come out in a fixed order: blood pressure, glucose, digestion, fluids. The last two
    // signals are both found in one consultation note, on either side of a semicolon.
    QTest::newRow("all four") << QByteArray(R"("blood_pressure": "140/90", "blood_sugar": "7",
        "consultation_notes": "Constipation; on dialysis")")
                              << QStringList{"lower-sodium food pattern", "unsweetened drinks and balanced portions",
                                             "gradual fiber and regular meals", "existing fluid instructions"};
}

void LifestylePlanTest::contextSignalsGiveTheirTags()
{
    QFETCH(QByteArray, extra);
    QFETCH(QStringList, tags);
    QCOMPARE(strings(plan(safeIntake(extra)).value(QStringLiteral("focus_tags")).toArray()), tags);
}

// This is the baseline for the glucose and blood-pressure tests below, which check the same places
// after a signal has switched them.
void LifestylePlanTest::noSignalGivesTheFixedDefaults()
{
    const QJsonObject section = plan(safeIntake());
    QCOMPARE(titles(section, "foods_to_prioritize"),
             (QStringList{"Make vegetables the largest part of Glow foods", "Choose a practical Grow food each meal",
                          "Keep Go foods proportional to the plate", "Prefer whole local fruit"}));
    // The priorities are gathered into one list, so the comparison also proves that exactly three
    // limits exist when no allergy is recorded.
    QStringList priorities;
    for (const QJsonValue &item : section.value(QStringLiteral("foods_to_limit")).toArray())
        priorities.append(item.toObject().value(QStringLiteral("priority")).toString());
    QCOMPARE(priorities, (QStringList{"limit", "limit", "limit"}));
    const QJsonObject beverages = section.value(QStringLiteral("juice_and_beverage_plan")).toObject();
    QCOMPARE(titles(beverages, "options"),
             (QStringList{"Daily default: plain water", "Optional small unsweetened fresh blend",
                          "Vegetable soup counts as food, not a cleanse"}));
    // "moderate seasoning" is the unswitched soup text; with a recorded blood pressure the same
    // recipe says "light seasoning" instead.
    QVERIFY(beverages.value(QStringLiteral("options"))
                .toArray()
                .at(2)
                .toObject()
                .value(QStringLiteral("recipe"))
                .toString()
                .contains(QLatin1String("moderate seasoning")));
    QCOMPARE(section.value(QStringLiteral("result_focus_areas")).toArray(), QJsonArray());
}

// One recorded glucose value has to change the Go-food advice, the sweet-food limit, the second
// beverage and the beverage strategy together. If one stayed on its default, the plan would
// contradict itself, for instance by offering a fruit blend beside a strategy that prefers whole
// fruit.
void LifestylePlanTest::glucoseContextSwitchesFourPlacesTogether()
{
    const QJsonObject section = plan(safeIntake(R"("blood_sugar": "6.1")"));
    QCOMPARE(titles(section, "foods_to_prioritize").at(2),
             QStringLiteral("Pair a measured Go-food portion with vegetables and protein"));
    // The sweet entry is first only because this intake records no allergy; a recorded one would
    // be placed ahead of it.
    const QJsonObject sweet = section.value(QStringLiteral("foods_to_limit")).toArray().first().toObject();
    QCOMPARE(sweet.value(QStringLiteral("priority")).toString(), QStringLiteral("discuss_first"));
    QCOMPARE(sweet.value(QStringLiteral("intake_basis")).toString(),
             QStringLiteral("Recorded glucose or blood-sugar context"));
    const QJsonObject beverages = section.value(QStringLiteral("juice_and_beverage_plan")).toObject();
    QCOMPARE(titles(beverages, "options").at(1), QStringLiteral("Whole fruit instead of fruit juice"));
    QCOMPARE(beverages.value(QStringLiteral("strategy")).toString(),
             QStringLiteral("Water first; whole fruit is preferred over juice because glucose context was recorded."));
}

// The blanks around the slash must not hide the reading, and 120/80 is enough: the switch follows
// from the context being recorded and does not wait for a higher value.
void LifestylePlanTest::bloodPressureContextSwitchesSaltAndSoup()
{
    const QJsonObject section = plan(safeIntake(R"("blood_pressure": "120 / 80")"));
    // The salty entry is the second limit, after the sweet one, as long as no allergy entry is put
    // in front.
    const QJsonObject salty = section.value(QStringLiteral("foods_to_limit")).toArray().at(1).toObject();
    QCOMPARE(salty.value(QStringLiteral("priority")).toString(), QStringLiteral("discuss_first"));
    QCOMPARE(salty.value(QStringLiteral("intake_basis")).toString(), QStringLiteral("Recorded blood-pressure context"));
    QVERIFY(section.value(QStringLiteral("juice_and_beverage_plan"))
                .toObject()
                .value(QStringLiteral("options"))
                .toArray()
                .at(2)
                .toObject()
                .value(QStringLiteral("recipe"))
                .toString()
                .contains(QLatin1String("light seasoning")));
}

void LifestylePlanTest::allergyListComesFirstJoined()
{
    // The "%1" belongs to the client's text and has to survive. If the detail were built by
    // chained arg() calls, a later call could fill it in. The entries are trimmed and joined with
    // a comma, so " Peanuts %1 " loses its outer blanks only.
    const QJsonObject section = plan(R"({"medications": "", "supplements": "", "pregnancy_status": "",
                                         "allergies": ["Shrimp", " Peanuts %1 "]})");
    const QJsonArray limit = section.value(QStringLiteral("foods_to_limit")).toArray();
    // Three standing limits plus the allergy entry make four, so the allergy is added and does not
    // replace one of them.
    QCOMPARE(limit.size(), 4);
    QCOMPARE(
        limit.first().toObject().value(QStringLiteral("detail")).toString(),
        QStringLiteral(
            "Recorded: Shrimp, Peanuts %1. Check ingredient labels and preparation cross-contact before serving."));
    QCOMPARE(limit.first().toObject().value(QStringLiteral("priority")).toString(), QStringLiteral("avoid"));
}

// The daily guide depends on the gender answer and the starting step on the hydration answer. The
// recorded pattern must repeat the client's wording.
void LifestylePlanTest::hydrationGuideAndStartingStep_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("glasses");
    QTest::addColumn<QString>("stepStart");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("Male, under 4") << QByteArray(R"("gender": "Male", "hydration": "Under 4 glasses")")
                                   << "about 10 glasses"
                                   << "Start gently"
                                   << "Under 4 glasses";
    // The gender is trimmed and compared without case. The hydration answer is judged by its
    // wording and not by its number: "under 45" also begins with "under 4", so it gets the gentle
    // start.
    QTest::newRow("MALE blanks, under 45")
        << QByteArray(R"("gender": "  MALE ", "hydration": "under 45")") << "about 10 glasses"
        << "Start gently"
        << "under 45";
    QTest::newRow("female, 4-6") << QByteArray(R"("gender": "Female", "hydration": "4-6 glasses")") << "about 8 glasses"
                                 << "Add one scheduled glass"
                                 << "4-6 glasses";
    // The three bytes are the UTF-8 form of an en dash. The literal is split after them because a
    // hex escape takes in every hex digit that follows, so an adjoining 6 would become part of the
    // last byte. The dash must be understood like the hyphen in "4-6", and the lone "m" does not
    // count as male.
    QTest::newRow("m, en dash") << QByteArray("\"gender\": \"m\", \"hydration\": \"4\xe2\x80\x93"
                                              "6 glasses\"")
                                << "about 8 glasses"
                                << "Add one scheduled glass" << QString::fromUtf8("4–6 glasses");
    // The whole gender answer has to be "male". A test for the word inside the text would raise
    // this guide to 10 glasses.
    QTest::newRow("male nurse, 7-8") << QByteArray(R"("gender": "male nurse", "hydration": "7-8 glasses")")
                                     << "about 8 glasses"
                                     << "Keep water visible"
                                     << "7-8 glasses";
    // An empty gender and an absent hydration answer give the lower guide, the default step and
    // "Not recorded".
    QTest::newRow("nothing") << QByteArray(R"("gender": "")") << "about 8 glasses"
                             << "Keep water visible"
                             << "Not recorded";
    // A list answer is joined with commas for display. It matches none of the hydration ranges, so
    // the default step is used.
    QTest::newRow("array answer") << QByteArray(R"("hydration": ["Water", "Tea"])") << "about 8 glasses"
                                  << "Keep water visible"
                                  << "Water, Tea";
}

void LifestylePlanTest::hydrationGuideAndStartingStep()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, glasses);
    QFETCH(QString, stepStart);
    QFETCH(QString, recorded);
    // The local variable hides the helper function of the same name, so the call needs the leading
    // colons.
    const QJsonObject plan = hydration(::plan(safeIntake(extra)));
    // The longer phrase ties the number to the daily amount, so a mention of glasses elsewhere in
    // the guide would not satisfy the check.
    QVERIFY(plan.value(QStringLiteral("daily_guide")).toString().contains(glasses + QLatin1String(" across the day")));
    QVERIFY2(plan.value(QStringLiteral("starting_step")).toString().startsWith(stepStart),
             qPrintable(plan.value(QStringLiteral("starting_step")).toString()));
    QCOMPARE(plan.value(QStringLiteral("recorded_pattern")).toString(), recorded);
    QCOMPARE(plan.value(QStringLiteral("status")).toString(), QStringLiteral("general_guide"));
}

// Male and "Under 4 glasses" would normally give about 10 glasses and a gentle increase. The
// kidney condition has to override both, so this intake would expose a target that slips through.
void LifestylePlanTest::fluidCautionSetsNoTarget()
{
    const QJsonObject plan = hydration(::plan(safeIntake(R"("gender": "male", "conditions": ["Kidney disease"],
                                                            "hydration": "Under 4 glasses")")));
    QCOMPARE(plan.value(QStringLiteral("status")).toString(), QStringLiteral("individual_limit_required"));
    QVERIFY(!plan.value(QStringLiteral("daily_guide")).toString().contains(QLatin1String("glasses")));
    QCOMPARE(plan.value(QStringLiteral("starting_step")).toString(),
             QStringLiteral("Record usual drinks and timing for discussion; do not automatically increase fluids."));
    // Three of the four schedule entries refer to the client's existing instructions. The second
    // may stay a plain suggestion because it swaps one drink for another and adds no fluid.
    const QJsonArray schedule = plan.value(QStringLiteral("schedule")).toArray();
    QCOMPARE(schedule.size(), 4);
    for (int i : {0, 2, 3})
        QVERIFY(
            schedule.at(i).toObject().value(QStringLiteral("action")).toString().contains(QLatin1String("existing")));
    QCOMPARE(schedule.at(1).toObject().value(QStringLiteral("action")).toString(),
             QStringLiteral("Choose water instead of a sweetened drink"));
}

void LifestylePlanTest::focusAreasStopAtThreeDistinctNames()
{
    // Traced in order: "Base" is skipped as baseline, " Sleep " is trimmed and taken, the second
    // "Sleep" is a duplicate, the empty name is skipped, and "Energy" and "Digestion" fill the
    // three places. "Fifth" would qualify but comes too late. The duplicate counts only if
    // trimming happens before the comparison.
    const QJsonArray systems = jsonArray(R"([
      {"name": "Base", "status": "baseline"}, {"name": " Sleep ", "status": "discussion_priority"},
      {"name": "Sleep", "status": "wellness_support"}, {"name": "", "status": "discussion_priority"},
      {"name": "Energy", "status": "discussion_priority"}, {"name": "Digestion", "status": "discussion_priority"},
      {"name": "Fifth", "status": "discussion_priority"}])");
    const QJsonObject section = plan(safeIntake(), systems);
    QCOMPARE(strings(section.value(QStringLiteral("result_focus_areas")).toArray()),
             (QStringList{"Sleep", "Energy", "Digestion"}));
    // The focus names also become tags, and with them present the default tag for an intake
    // without signals no longer appears.
    QCOMPARE(strings(section.value(QStringLiteral("focus_tags")).toArray()),
             (QStringList{"result focus: Sleep", "result focus: Energy", "result focus: Digestion"}));
}

void LifestylePlanTest::starterLinksTheFirstTodayAction()
{
    // Picks the action of the second starter period, the one place where the consultation's first
    // action is linked in.
    const auto middle = [](const QJsonObject &consultation) {
        return plan(safeIntake(), QJsonArray(), consultation)
            .value(QStringLiteral("seven_day_starter"))
            .toArray()
            .at(1)
            .toObject()
            .value(QStringLiteral("action"))
            .toString();
    };
    // Only the first action is used. It is trimmed, and its "%1" must come through unfilled.
    QCOMPARE(
        middle(jsonObject(R"({"today_actions": [" Walk %1 after lunch ", "Second"]})")),
        QStringLiteral("Combine one food or hydration choice with this result-linked action: Walk %1 after lunch"));
    const QString fallback = QStringLiteral("Choose one hydration step and one plate change from this plan; repeat "
                                            "only what feels practical and affordable.");
    // A blank first action leads straight to the fallback; the usable "Second" behind it is not
    // tried.
    QCOMPARE(middle(jsonObject(R"({"today_actions": ["  ", "Second"]})")), fallback);
    QCOMPARE(middle(jsonObject(R"({"today_actions": []})")), fallback);
    // The number 3 is not text, so it is treated like a missing action and is not printed.
    QCOMPARE(middle(jsonObject(R"({"today_actions": [3]})")), fallback);
    QCOMPARE(middle(QJsonObject()), fallback);
}

// These three texts hold an en dash, an accented letter and an em dash. If the builder's literals
// were decoded in another encoding they would arrive garbled, while checks on plain ASCII text
// would still pass.
void LifestylePlanTest::literalsKeepTheirNonAsciiCharacters()
{
    const QJsonObject section = plan(safeIntake());
    QCOMPARE(section.value(QStringLiteral("seven_day_starter"))
                 .toArray()
                 .at(1)
                 .toObject()
                 .value(QStringLiteral("period"))
                 .toString(),
             QString::fromUtf8("Days 2–6"));
    // The last limit is the fried and sautéed advice position in this intake; only the accented
    // word is looked for, so the remaining wording may change freely.
    QVERIFY(section.value(QStringLiteral("foods_to_limit"))
                .toArray()
                .last()
                .toObject()
                .value(QStringLiteral("detail"))
                .toString()
                .contains(QString::fromUtf8("sautéed")));
    QCOMPARE(section.value(QStringLiteral("juice_and_beverage_plan"))
                 .toObject()
                 .value(QStringLiteral("options"))
                 .toArray()
                 .at(1)
                 .toObject()
                 .value(QStringLiteral("frequency"))
                 .toString(),
             QString::fromUtf8("Occasional option with a meal—not a replacement for water or whole food"));
}

// As the class is defined here, the moc output has to be included after it for its meta-object
// code to be built in.
VORNEXA_TEST_MAIN_CORE(LifestylePlanTest)
#include "tst_sections_lifestyleplan.moc"
