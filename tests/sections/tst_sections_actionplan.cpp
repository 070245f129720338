// The action matrix and the ninety-day program, alone and after the
// consultation area's lifestyle pass that the engine runs over them.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "consultation/core/LifestyleProgram.h"
#include "sections/ConsultationActionMatrix.h"
#include "sections/WellnessProgram90Days.h"

using vornexa::test::jsonArray;
using vornexa::test::jsonObject;

namespace {

// Wraps a percentage in the shape the matrix builder takes as its plan coherence argument.
QJsonObject coherence(int percent)
{
    return QJsonObject{{QStringLiteral("plan_coherence_percent"), percent}};
}

// Two systems that must be skipped stand first, followed by four that qualify, so a row list that
// simply took the first entries, or had no limit of three, would fail. The odd spacing and the
// escaped line break, which JSON parsing turns into a real one, are there to be collapsed.
QJsonArray matrixSystems()
{
    return jsonArray(R"([
      {"id": "b1", "status": "baseline"}, {"id": "b2", "status": "context_available"},
      {"id": "one", "name": "One", "status": "discussion_priority", "basis": "Recorded", "signal_count": 2,
       "wellness_attention_level": 3, "wellness_attention_label": "Discuss", "explanation_confidence_percent": 80,
       "naturopathic_guidance": [{"type": "food_foundation", "guidance": "Ignored"},
                                 {"type": "daily_routine", "guidance": "  Walk   after\nlunch "},
                                 {"type": "daily_routine", "guidance": "Second routine"},
                                 {"type": "simple_tracking", "guidance": "Count steps"}]},
      {"id": "two", "name": "Two", "status": "wellness_support",
       "naturopathic_guidance": [{"type": "food_foundation", "guidance": "Ignored"}],
       "discussion_points": ["  First   point ", "Second"]},
      {"id": "three", "name": "Three", "status": "discussion_priority"},
      {"id": "four", "name": "Four", "status": "discussion_priority"}
    ])");
}

// Collects the objective of each phase in order. A missing or empty phases array gives an empty
// list, which fails a comparison against five expected actions.
QStringList phaseActions(const QJsonObject &program)
{
    QStringList actions;
    for (const QJsonValue &phase : program.value(QStringLiteral("phases")).toArray())
        actions.append(phase.toObject().value(QStringLiteral("objective")).toString());
    return actions;
}

// Passes each value on unchanged, so a test can also place a blank text or a number where the
// builder expects an action text.
QJsonObject planWithStarter(const QJsonArray &actions)
{
    QJsonArray starter;
    for (const QJsonValue &action : actions)
        starter.append(QJsonObject{{QStringLiteral("action"), action}});
    return QJsonObject{{QStringLiteral("seven_day_starter"), starter}};
}

} // namespace

// The tests share no state: each builds its JSON input, calls the builder directly or sends its
// output through buildLifestyleProgram() as well, and reads the resulting object.
class ActionPlanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matrixRowsTakeTheFirstThreeFocusSystems();
    // Qt Test pairs this function with the test of the same name without _data and runs that test
    // once per row.
    void matrixReadinessFollowsCoherence_data();
    void matrixReadinessFollowsCoherence();
    void storedMatrixCarriesTheLifestylePassScope();
    void programPhasesRotateOverNonBlankStarterActions();
    void programWithoutStarterUsesTheFallbackAction();
    void programPhasesSurviveTheLifestylePass();
};

void ActionPlanTest::matrixRowsTakeTheFirstThreeFocusSystems()
{
    // The goal comes back with outer spaces removed and inner runs reduced to one, so "  Sleep
    // better " is recorded as "Sleep better".
    const QJsonObject intake = jsonObject(R"({"wellness_goals": "  Sleep   better "})");
    const QJsonObject pc = jsonObject(R"({"personalization_source": "validated_client_intake_v9"})");
    const QJsonObject matrix = buildConsultationActionMatrix(intake, matrixSystems(), pc, coherence(90));
    const QJsonArray rows = matrix.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(matrix.value(QStringLiteral("focus_count")).toInt(), 3);
    QCOMPARE(matrix.value(QStringLiteral("recorded_goal")).toString(), QStringLiteral("Sleep better"));
    QCOMPARE(matrix.value(QStringLiteral("source")).toString(), QStringLiteral("validated_client_intake_v9"));

    const QJsonObject one = rows.at(0).toObject();
    // Ranks count from 1 over the rows taken, not over the input: system one is the third entry in
    // the fixture but gets rank 1.
    QCOMPARE(one.value(QStringLiteral("rank")).toInt(), 1);
    QCOMPARE(one.value(QStringLiteral("system_id")).toString(), QStringLiteral("one"));
    // The first daily_routine entry wins, over both the food_foundation entry before it and the
    // second routine after it. Its line break is collapsed like a space.
    QCOMPARE(one.value(QStringLiteral("start_action")).toString(), QStringLiteral("Walk after lunch"));
    QCOMPARE(one.value(QStringLiteral("track_next")).toString(), QStringLiteral("Count steps"));
    QCOMPARE(one.value(QStringLiteral("evidence_count")).toInt(), 2);
    const QJsonObject two = rows.at(1).toObject();
    // System two has no daily_routine, so the action falls back to its first discussion point, not
    // to its food_foundation text. Without a simple_tracking entry, track_next becomes the
    // standard sentence.
    QCOMPARE(two.value(QStringLiteral("start_action")).toString(), QStringLiteral("First point"));
    QCOMPARE(two.value(QStringLiteral("track_next")).toString(),
             QStringLiteral("Record completion and the client's own observation for seven days."));
    const QJsonObject three = rows.at(2).toObject();
    QCOMPARE(three.value(QStringLiteral("rank")).toInt(), 3);
    // With neither guidance nor discussion points, the last fallback is a fixed sentence, so a row
    // still has an action to show.
    QCOMPARE(three.value(QStringLiteral("start_action")).toString(),
             QStringLiteral("Choose one realistic routine connected to this focus area."));
}

void ActionPlanTest::matrixReadinessFollowsCoherence_data()
{
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<int>("coherence");
    QTest::addColumn<QString>("readiness");
    // 85 is the lowest coherence that counts as ready, and 84 just misses it.
    QTest::newRow("85") << true << 85 << "ready_to_discuss";
    QTest::newRow("84") << true << 84 << "review_open_questions";
    QTest::newRow("100") << true << 100 << "ready_to_discuss";
    // Missing rows outrank coherence: even 100 percent cannot make an empty matrix ready.
    QTest::newRow("no rows at 100") << false << 100 << "complete_intake_first";
}

void ActionPlanTest::matrixReadinessFollowsCoherence()
{
    QFETCH(bool, withRows);
    QFETCH(int, coherence);
    QFETCH(QString, readiness);
    // The local int named coherence hides the helper function, so the call needs the leading :: to
    // reach it. The goal of three spaces counts as no goal and gives the placeholder text checked
    // below.
    const QJsonObject matrix =
        buildConsultationActionMatrix(jsonObject(R"({"wellness_goals": "   "})"),
                                      withRows ? matrixSystems() : QJsonArray(), QJsonObject(), ::coherence(coherence));
    QCOMPARE(matrix.value(QStringLiteral("readiness")).toString(), readiness);
    QCOMPARE(matrix.value(QStringLiteral("plan_coherence_percent")).toInt(), coherence);
    QCOMPARE(matrix.value(QStringLiteral("recorded_goal")).toString(), QStringLiteral("Clarify one wellness goal"));
}

void ActionPlanTest::storedMatrixCarriesTheLifestylePassScope()
{
    // The matrix has to be stored under this key, because the lifestyle pass takes the whole
    // document and the result is read back under the same name.
    QJsonObject document;
    document.insert(QStringLiteral("consultation_action_matrix"),
                    buildConsultationActionMatrix(QJsonObject(), matrixSystems(), QJsonObject(), coherence(90)));
    const QJsonObject matrix =
        buildLifestyleProgram(document).value(QStringLiteral("consultation_action_matrix")).toObject();
    QCOMPARE(matrix.value(QStringLiteral("scope")).toString(),
             QStringLiteral("Recorded intake, practical lifestyle actions and follow-up; not a diagnosis."));
    QCOMPARE(matrix.value(QStringLiteral("consultation_sequence")).toArray(),
             (QJsonArray{QStringLiteral("Explain the recorded focus"),
                         QStringLiteral("Choose one realistic lifestyle action"),
                         QStringLiteral("Agree on a follow-up observation")}));
    // The pass must not lose rows: the three that the builder made are still there afterwards.
    QCOMPARE(matrix.value(QStringLiteral("rows")).toArray().size(), 3);
    QCOMPARE(matrix.value(QStringLiteral("engine_version")).toString(),
             QStringLiteral("consultation-action-matrix-v1"));
}

void ActionPlanTest::programPhasesRotateOverNonBlankStarterActions()
{
    // Of the six starter entries, the blank text and the number 5 are dropped, which leaves four
    // actions. Five phases then take them in turn, so the fifth phase has index 4, and 4 modulo 4
    // leads back to "A1".
    const QJsonObject program =
        buildWellnessProgram90Days(jsonObject(R"({"wellness_goals": ["Sleep", "Walk"]})"),
                                   planWithStarter(jsonArray(R"(["A1", "  ", "A2\n  with  break", 5, "A3", "A4"])")));
    QCOMPARE(phaseActions(program), (QStringList{"A1", "A2 with break", "A3", "A4", "A1"}));
    // A goal given as a list stays a list here, with both entries.
    QCOMPARE(program.value(QStringLiteral("recorded_goal")).toArray().size(), 2);
    const QJsonArray phases = program.value(QStringLiteral("phases")).toArray();
    QStringList labels;
    QList<int> starts;
    for (const QJsonValue &phase : phases) {
        labels.append(phase.toObject().value(QStringLiteral("period_label")).toString());
        starts.append(phase.toObject().value(QStringLiteral("start_day")).toInt());
    }
    // The labels contain an en dash, which is not ASCII, so they are decoded explicitly as UTF-8.
    QCOMPARE(labels, (QStringList{QString::fromUtf8("Days 1–7"), QString::fromUtf8("Days 8–15"),
                                  QString::fromUtf8("Days 16–30"), QString::fromUtf8("Days 31–60"),
                                  QString::fromUtf8("Days 61–90")}));
    // Starts and checkpoints must fit together without gaps: each phase after the first begins the
    // day after the previous checkpoint, such as 7 + 1 = 8 and 30 + 1 = 31.
    QCOMPARE(starts, (QList<int>{1, 8, 16, 31, 61}));
    QCOMPARE(program.value(QStringLiteral("checkpoints")).toArray(), (QJsonArray{7, 15, 30, 60, 90}));
    QCOMPARE(program.value(QStringLiteral("program_version")).toString(),
             QStringLiteral("consultation-lifestyle-program-v2"));
}

void ActionPlanTest::programWithoutStarterUsesTheFallbackAction()
{
    const QJsonObject program = buildWellnessProgram90Days(QJsonObject(), QJsonObject());
    const QString fallback = QStringLiteral("Choose one realistic routine and track your own experience.");
    QCOMPARE(phaseActions(program), (QStringList{fallback, fallback, fallback, fallback, fallback}));
    // Without a goal in the intake the key is left out altogether, not stored as an empty value.
    QVERIFY(!program.contains(QStringLiteral("recorded_goal")));
    // A starter holding nothing but blank texts must act like a missing one. Once the blanks are
    // dropped no actions remain to rotate over, so the fallback fills all five phases.
    QCOMPARE(phaseActions(buildWellnessProgram90Days(QJsonObject(), planWithStarter(jsonArray(R"(["", " "])")))),
             (QStringList{fallback, fallback, fallback, fallback, fallback}));
}

void ActionPlanTest::programPhasesSurviveTheLifestylePass()
{
    QJsonObject document;
    // Three actions over five phases make the rotation visible: phases four and five start again
    // with A1 and A2, and that order has to come through the pass unchanged.
    document.insert(QStringLiteral("wellness_program_90_days"),
                    buildWellnessProgram90Days(QJsonObject(), planWithStarter(jsonArray(R"(["A1", "A2", "A3"])"))));
    const QJsonObject program =
        buildLifestyleProgram(document).value(QStringLiteral("wellness_program_90_days")).toObject();
    QCOMPARE(phaseActions(program), (QStringList{"A1", "A2", "A3", "A1", "A2"}));
    QCOMPARE(program.value(QStringLiteral("activation_rule")).toString(),
             QStringLiteral("Choose practical lifestyle actions together and review the client's own observations."));
    // The first phase is checked in detail because the pass has to leave its period label in place
    // next to the review prompt and title.
    const QJsonObject first = program.value(QStringLiteral("phases")).toArray().first().toObject();
    QCOMPARE(first.value(QStringLiteral("review_prompt")).toString(),
             QStringLiteral("Discuss what was manageable and what to adapt next."));
    QCOMPARE(first.value(QStringLiteral("period_label")).toString(), QString::fromUtf8("Days 1–7"));
    QCOMPARE(first.value(QStringLiteral("title")).toString(), QStringLiteral("Choose a starting habit"));
}

// The .moc include below is needed because a class with Q_OBJECT is declared in this .cpp file and
// not in a header.
VORNEXA_TEST_MAIN_CORE(ActionPlanTest)
#include "tst_sections_actionplan.moc"
