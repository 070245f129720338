// What a reader of a stored consultation document pays before showing it:
// the lifestyle-only pass and the consultation brief, against a plain
// serialise-and-parse round trip of the same document (the least any reader
// of a stored document does). The two sides take turns in every round. It
// also times the section builders that produce the document's second half
// (personalized consultation to prevention review), the part they add to
// one engine build. Aims: ours under 16 ms at the median (shown within the
// frame it is read in), the builders under the 10 ms of a whole engine
// build. Run by hand: bench/bench_consultation_core [rounds].

#include "BenchSides.h"
#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/WellnessDocumentKeys.h"
#include "sections/ClientDiscussionGuide.h"
#include "sections/ConsultationActionMatrix.h"
#include "sections/ContextIntegrity.h"
#include "sections/DecisionSupport.h"
#include "sections/PersonalizedConsultation.h"
#include "sections/PhilippineLifestylePlan.h"
#include "sections/PreventionReview.h"
#include "sections/WellnessProgram90Days.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

// The answers mix JSON types: age and blood sugar are strings, while height, weight and
// sleep_hours are numbers, so a builder must read the form used here. The text is parsed at run
// time, so a syntax slip compiles and yields an empty object instead of an error.
QJsonObject benchIntake()
{
    // The raw literal ends at the first closing bracket followed by a double quote. An answer
    // whose text ends in a closing bracket would therefore cut the literal short and needs a
    // custom delimiter.
    return QJsonDocument::fromJson(R"({
      "name": "Ramon Dela Cruz", "age": "52", "gender": "Male", "height": 165, "weight": 66,
      "blood_pressure": "150/95", "blood_sugar": "118", "oxygen_saturation": 97, "diet": "High-Fat",
      "sleep": "Poor", "stress": "High", "activity": "Sedentary", "smoking": "Occasionally", "alcohol": "Frequently",
      "concerns": "Tired most afternoons; occasional heartburn.",
      "wellness_goals": "Sleep better, feel calm and stay hydrated", "conditions": ["Hypertension", "Gout"],
      "pulse": "Sometimes fast after coffee", "temperature": "Normal", "hydration": "Under 4 glasses",
      "meals": "Irregular", "sleep_hours": 5, "caffeine": "3+ Daily", "work_pattern": "Rotating night shift",
      "medications": "Amlodipine 5 mg", "supplements": "None", "allergies": "Shellfish",
      "pregnancy_status": "Not applicable", "consultation_notes": "Prefers evening sessions",
      "concern_duration": "Six months", "readiness": "Ready to begin", "preferred_focus": "Sleep",
      "food_preferences": "Likes fish and rice", "movement_context": "Knee discomfort on stairs",
      "daily_barriers": "Long commute", "followup_preference": "Two weeks"})")
        .object();
}

// Body systems shaped as the assessments store them: 41 systems, a third of
// them leading, each with evidence, guidance and discussion points.
QJsonArray benchBodySystems()
{
    // The content depends only on the index s, so each run measures the same data.
    QJsonArray systems;
    for (int s = 0; s < 41; ++s) {
        QJsonArray evidence;
        // The number of entries cycles from one to five: system 0 gets 1, system 4 gets 5, system
        // 5 gets 1 again. The field number wraps at nine, so system 7 with its three entries cites
        // field_7, field_8 and field_0. With at most five entries, no field repeats inside one
        // system.
        for (int e = 0; e < 1 + s % 5; ++e)
            evidence.append(QJsonObject{{QStringLiteral("field"), QStringLiteral("field_%1").arg((s + e) % 9)},
                                        {QStringLiteral("reason"), QStringLiteral("Recorded answer %1").arg(e)},
                                        {QStringLiteral("recorded_excerpt"), QStringLiteral("Tired most afternoons")}});
        // The remainder spreads the statuses evenly through the list: 14 systems are
        // discussion_priority, 14 wellness_support and 13 baseline.
        const QString status = s % 3 == 0   ? QStringLiteral("discussion_priority")
                               : s % 3 == 1 ? QStringLiteral("wellness_support")
                                            : QStringLiteral("baseline");
        // signal_count is taken from the evidence array itself, so the two stay in step when the
        // loop above changes. The confidence runs from 60 to 99 and then wraps: system 39 gets 99
        // and system 40 gets 60.
        systems.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("system_%1").arg(s)},
            {QStringLiteral("name"), QStringLiteral("Body system %1").arg(s)},
            {QStringLiteral("status"), status},
            {QStringLiteral("basis"), QStringLiteral("Recorded sleep, stress and food pattern")},
            {QStringLiteral("explanation"), QStringLiteral("Educational context for the conversation.")},
            {QStringLiteral("evidence_strength"), QStringLiteral("supporting")},
            {QStringLiteral("signal_count"), evidence.size()},
            {QStringLiteral("explanation_confidence_percent"), 60 + s % 40},
            {QStringLiteral("evidence"), evidence},
            {QStringLiteral("discussion_points"),
             QJsonArray{QStringLiteral("Keep one wind-down hour"), QStringLiteral("Note waking times")}},
            {QStringLiteral("naturopathic_guidance"),
             QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("daily_routine")},
                                    {QStringLiteral("guidance"), QStringLiteral("Dim screens after nine")}},
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("simple_tracking")},
                                    {QStringLiteral("guidance"), QStringLiteral("Note bedtime and waking time")}}}}});
    }
    return systems;
}

// One const instance is built in main before the timing starts, so parsing the intake and making
// the systems cost nothing in the measured rounds.
struct Inputs
{
    QJsonObject intake = benchIntake();
    QJsonArray bodySystems = benchBodySystems();
    // The names must match those made by benchBodySystems. Systems 0 and 3 carry the
    // discussion_priority status there, and system 1 carries wellness_support.
    QJsonObject summary{
        {QStringLiteral("priority_systems"),
         QJsonArray{QStringLiteral("Body system 0"), QStringLiteral("Body system 1"), QStringLiteral("Body system 3")}},
        {QStringLiteral("key_next_steps"),
         QJsonArray{QStringLiteral("Set a fixed bedtime"), QStringLiteral("Walk after lunch"),
                    QStringLiteral("Swap one fried meal")}}};
    // Both problem lists are present but empty, which describes an intake with nothing invalid or
    // missing.
    QJsonObject quality{{QStringLiteral("quality_percent"), 96},
                        {QStringLiteral("invalid_fields"), QJsonArray()},
                        {QStringLiteral("missing_required"), QJsonArray()}};
    // The outer object wraps the list under its own "scenarios" key, and this whole object is what
    // completeDocument stores as lifestyle_continuation_scenarios.
    QJsonObject scenarios{{QStringLiteral("scenarios"),
                           QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("tobacco")},
                                                  {QStringLiteral("driver_id"), QStringLiteral("tobacco")}}}}};
};

// The second half of one engine build, in the engine's order.
QJsonObject buildSecondHalf(const Inputs &in, QJsonObject document)
{
    // The personalized consultation comes first because the decision support, the discussion
    // guide, the lifestyle plan and the action matrix take it as input. The last two arguments are
    // fixed, so editing height or weight in benchIntake does not change them.
    const QJsonObject pc = buildPersonalizedConsultation(in.intake, in.bodySystems, in.summary, in.quality, true, 24.2);
    const QJsonObject integrity = buildContextIntegrity(in.intake, in.quality, true);
    // Needs the integrity result from the line above, and its own result goes into the action
    // matrix further down.
    const QJsonObject decision = buildDecisionSupport(in.quality, integrity, in.bodySystems, pc);
    const QJsonObject guide = buildClientDiscussionGuide(in.intake, in.bodySystems, QJsonObject(), in.scenarios, pc);
    const QJsonObject plan = buildPhilippineLifestylePlan(in.intake, in.bodySystems, pc);
    document.insert(QStringLiteral("personalized_consultation"), pc);
    document.insert(QStringLiteral("context_integrity"), integrity);
    document.insert(QStringLiteral("decision_support"), decision);
    document.insert(QStringLiteral("client_discussion_guide"), guide);
    document.insert(QStringLiteral("philippine_lifestyle_plan"), plan);
    // The 90-day program is derived from the plan, so the plan must exist by now.
    document.insert(QStringLiteral("wellness_program_90_days"), buildWellnessProgram90Days(in.intake, plan));
    document.insert(QStringLiteral("consultation_action_matrix"),
                    buildConsultationActionMatrix(in.intake, in.bodySystems, pc, decision));
    // This pass takes the document with the sections inserted so far, and its result replaces the
    // document. It must stay after those inserts and before the next two builders, which read the
    // updated document.
    document = buildLifestyleProgram(document);
    document.insert(QStringLiteral("prevention_review"), buildPreventionReview(in.intake, document));
    // The brief comes last so that the document it is given already holds the prevention review.
    document.insert(QStringLiteral("consultation_brief"), buildConsultationBrief(in.intake, document));
    return document;
}

// Starts with a null under each known key, then overwrites those for which there is data. A
// section that gets no value here or in buildSecondHalf keeps its null, so its key is still
// present.
QJsonObject completeDocument(const Inputs &in)
{
    QJsonObject document;
    // An explicit Null keeps the key in the object, whereas inserting an Undefined value would
    // remove it.
    for (const QString &key : wellnessDocumentKeys())
        document.insert(key, QJsonValue(QJsonValue::Null));
    // These go in before buildSecondHalf, because its later builders receive the whole document
    // and not just the separate inputs.
    document.insert(QStringLiteral("body_systems"), in.bodySystems);
    document.insert(QStringLiteral("lifestyle_continuation_scenarios"), in.scenarios);
    document.insert(QStringLiteral("consultation_summary"), in.summary);
    document.insert(QStringLiteral("analysis_quality"), in.quality);
    return buildSecondHalf(in, document);
}

using vornexa::bench::Side;

void print(const char *label, const Side &side)
{
    vornexa::bench::printSide(label, side, "ms", 1.0, 40, 3);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The count is at least 1: text that is not a number converts to 0 and is raised to 1, as is a
    // negative number.
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 300;
    const Inputs inputs;
    // A stored document: what a reader gets back from the data store.
    const QJsonObject stored =
        QJsonDocument::fromJson(QJsonDocument(completeDocument(inputs)).toJson(QJsonDocument::Compact)).object();
    // Stops before any timing, so figures are never printed for a document that the completeness
    // check turns down.
    if (!isCompleteWellnessDocument(stored)) {
        std::fprintf(stderr, "the benchmark document is not complete\n");
        return 1;
    }
    // Used only for the size in the heading; the round trip below serialises the document again
    // each time.
    const QByteArray bytes = QJsonDocument(stored).toJson(QJsonDocument::Compact);
    std::printf("stored complete document: %d bytes, %d rounds\n", int(bytes.size()), rounds);

    // sink adds up the sizes of the results, so the timed work has a visible use and main can tell
    // at the end that something was built.
    Side ours, roundTrip, builders;
    int sink = 0;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTimedTurns(
            round, roundTrip,
            [&] {
                sink += QJsonDocument::fromJson(QJsonDocument(stored).toJson(QJsonDocument::Compact)).object().size();
            },
            ours, [&] { sink += buildConsultationBrief(inputs.intake, buildLifestyleProgram(stored)).size(); });
        // Timed apart from the alternating pair. It starts from an empty object, so the document
        // holds just what buildSecondHalf inserts. That function also runs the lifestyle pass and
        // the brief, so this figure overlaps with ours and the two must not be added together.
        vornexa::bench::addMs(builders, [&] { sink += buildSecondHalf(inputs, QJsonObject()).size(); });
    }
    print("lifestyle pass + brief (ours)", ours);
    print("serialise-and-parse round trip (baseline)", roundTrip);
    vornexa::bench::printRatio(ours, roundTrip);
    // A reader shows the document in the frame it reads it in.
    vornexa::bench::printUnder("ours at the median", ours.median(), 16, "ms");
    print("second-half section builders per build", builders);
    // A part of the engine's build of one intake, which has 10 ms in all.
    vornexa::bench::printUnder("builders at the median", builders.median(), 10, "ms");
    // The exit code depends on the collected sizes and not on the measured times.
    return sink > 0 ? 0 : 1;
}
