// Builds the complete consultation document and the intake assessment for
// 200 varied intakes, warm (knowledge base present) and cold (each build
// creates and seeds a new knowledge base), and sets apart the time that
// opening and seeding the database, the body-system assessments and the
// second half of the document (the sections after the database is closed,
// the lifestyle-only pass, the prevention review and the brief) take. A
// second case builds document and assessment for an intake whose free-text
// answers all hold the 4,000 characters the intake dialog allows, beside the
// same intake with short answers (aim: under 200 ms). The aim of a warm
// document with its assessment is under 10 ms at the median. The baseline
// opens the same SQLite file and runs one SELECT; it takes turns with the
// engine. Prints min, median and max of each and the ratios of medians. Run
// by hand:
// bench/bench_intake_engine [intakes].

#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/WellnessDocumentKeys.h"
#include "engine/EngineInputs.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "knowledge/IntakeValidation.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"
#include "sections/BodySystemAssessments.h"
#include "sections/ClientDiscussionGuide.h"
#include "sections/ConsultationActionMatrix.h"
#include "sections/ContextIntegrity.h"
#include "sections/DecisionSupport.h"
#include "sections/PersonalizedConsultation.h"
#include "sections/PhilippineLifestylePlan.h"
#include "sections/PreventionReview.h"
#include "sections/WellnessProgram90Days.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

QJsonObject intakeNumber(int i)
{
    static const char *const smoking[] = {"No", "Occasionally", "Yes"};
    static const char *const alcohol[] = {"No", "Rarely", "Occasionally", "Frequently"};
    static const char *const activity[] = {"Sedentary", "Light", "Active", "Very Active"};
    static const char *const diet[] = {"Balanced", "High-Fat", "High-Carb", "Vegetarian", "Fast Food", "Keto"};
    static const char *const sleep[] = {"Poor", "Average", "Good", "Excellent"};
    static const char *const stress[] = {"Low", "Moderate", "High"};
    static const char *const concerns[] = {"Tired most afternoons and some bloating after meals.",
                                           "No chest pain. My mother has diabetes.",
                                           "Headache at work; I never have insomnia but sleep is short.",
                                           "Knee pain when climbing stairs",
                                           "Wants to manage stress and stay hydrated",
                                           ""};
    static const char *const goals[] = {"Better sleep",      "More energy",      "Feel calm",
                                        "Improve digestion", "Drink more water", "Lose some weight"};
    QJsonObject intake;
    intake.insert(QStringLiteral("name"), QStringLiteral("Client %1").arg(i));
    intake.insert(QStringLiteral("age"), 15 + (i * 7) % 70);
    intake.insert(QStringLiteral("gender"), i % 2 ? QStringLiteral("Female") : QStringLiteral("Male"));
    intake.insert(QStringLiteral("height"), 145 + (i * 3) % 45);
    intake.insert(QStringLiteral("weight"), 42 + (i * 5) % 60);
    if (i % 3 != 0) {
        intake.insert(QStringLiteral("blood_pressure"),
                      QStringLiteral("%1/%2").arg(105 + (i * 9) % 60).arg(65 + (i * 4) % 35));
        intake.insert(QStringLiteral("smoking"), QLatin1String(smoking[i % 3]));
        intake.insert(QStringLiteral("alcohol"), QLatin1String(alcohol[i % 4]));
        intake.insert(QStringLiteral("activity"), QLatin1String(activity[i % 4]));
        intake.insert(QStringLiteral("diet"), QLatin1String(diet[i % 6]));
        intake.insert(QStringLiteral("sleep"), QLatin1String(sleep[i % 4]));
        intake.insert(QStringLiteral("stress"), QLatin1String(stress[i % 3]));
        intake.insert(QStringLiteral("sleep_hours"), 4 + i % 6);
    }
    if (i % 4 != 0) {
        intake.insert(QStringLiteral("concerns"), QLatin1String(concerns[i % 6]));
        intake.insert(QStringLiteral("wellness_goals"), QLatin1String(goals[i % 6]));
        intake.insert(QStringLiteral("conditions"), i % 5 ? QJsonArray{QStringLiteral("Asthma")} : QJsonArray());
        intake.insert(QStringLiteral("hydration"),
                      i % 2 ? QStringLiteral("Under 4 glasses") : QStringLiteral("6-8 glasses"));
        intake.insert(QStringLiteral("meals"), i % 3 ? QStringLiteral("Regular") : QStringLiteral("Irregular"));
        intake.insert(QStringLiteral("caffeine"), i % 2 ? QStringLiteral("3+ daily") : QStringLiteral("1-2 daily"));
        intake.insert(QStringLiteral("work_pattern"),
                      i % 3 ? QStringLiteral("Day shift") : QStringLiteral("Night shift"));
        intake.insert(QStringLiteral("waist_cm"), 70 + i % 40);
    }
    if (i % 7 == 0)
        intake.insert(QStringLiteral("age"), 0); // invalid, excluded by validation
    return intake;
}

// A full intake whose free-text answers are client-like sentences of
// `length` characters each (the dialog's limit is 4,000).
QJsonObject longTextIntake(int length)
{
    const QString sentence = QStringLiteral(
        "Tired after lunch and my knees ache on the stairs; I sleep badly when work runs late, and I drink "
        "little water. ");
    const auto text = [&sentence, length](const QString &lead) {
        return (lead + QStringLiteral(": ") + sentence.repeated(length / sentence.size() + 1)).left(length);
    };
    QJsonObject intake = intakeNumber(5);
    intake.insert(QStringLiteral("name"), QStringLiteral("Long Text Client"));
    intake.insert(QStringLiteral("age"), 44);
    intake.insert(QStringLiteral("pregnancy_status"), QStringLiteral("Not pregnant"));
    for (const char *key : {"concerns", "wellness_goals", "consultation_notes", "food_preferences", "movement_context",
                            "daily_barriers", "medications", "supplements", "allergies"})
        intake.insert(QLatin1String(key), text(QLatin1String(key)));
    return intake;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct Spread
{
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(QVector<qint64> samples)
{
    Spread spread;
    if (samples.isEmpty())
        return spread;
    std::sort(samples.begin(), samples.end());
    spread.min = ms(samples.first());
    spread.max = ms(samples.last());
    const int n = samples.size();
    spread.median = n % 2 ? ms(samples.at(n / 2)) : (ms(samples.at(n / 2 - 1)) + ms(samples.at(n / 2))) / 2.0;
    return spread;
}

void printSpread(const char *label, const Spread &spread)
{
    std::printf("  %-52s min %8.3f  median %8.3f  max %8.3f ms\n", label, spread.min, spread.median, spread.max);
}

// Opens the file under a fresh connection and applies schema and seed, as
// each engine call does.
qint64 timeOpenAndSeed(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    KnowledgeBase kb;
    if (kb.open(file))
        ensureKnowledgeBaseSchema(kb.database());
    kb.close();
    return timer.nsecsElapsed();
}

// The body-system stage alone, as the engine runs it: on the open knowledge
// base, from the validated intake's lookup maps, filing evidence records.
qint64 timeBodySystems(const QString &file, const QJsonObject &intake)
{
    KnowledgeBase kb;
    if (!kb.open(file))
        return 0;
    qint64 elapsed = 0;
    {
        const IntakeValidation validation = validateIntake(kb.database(), intake);
        bool bmiAvailable = false;
        double bmi = 0;
        computeBmi(validation.cleanedIntake, &bmiAvailable, &bmi);
        const FieldTexts texts = buildFieldTexts(validation.cleanedIntake);
        const FieldNumbers numbers = buildFieldNumbers(validation.cleanedIntake, bmiAvailable, bmi);
        EvidenceMap evidence;
        QElapsedTimer timer;
        timer.start();
        buildBodySystemAssessments(kb.database(), validation.cleanedIntake, texts, numbers, validation.result,
                                   &evidence);
        elapsed = timer.nsecsElapsed();
    }
    kb.close();
    return elapsed;
}

// The second half of the document as the engine builds it, from the first
// half of a document the engine built: personalized consultation, context
// integrity, decision support, discussion guide, lifestyle plan, 90-day
// program, action matrix, the lifestyle-only pass, prevention review and
// brief. The cleaned intake comes from validation, outside the timing.
qint64 timePartTwo(const QString &file, const QJsonObject &intake, const QJsonObject &built)
{
    QJsonObject cleaned;
    {
        KnowledgeBase kb;
        if (!kb.open(file))
            return 0;
        cleaned = validateIntake(kb.database(), intake).cleanedIntake;
        kb.close();
    }
    const QJsonArray bodySystems = built.value(QStringLiteral("body_systems")).toArray();
    const QJsonObject quality = built.value(QStringLiteral("analysis_quality")).toObject();
    const QJsonObject summary = built.value(QStringLiteral("consultation_summary")).toObject();
    const QJsonObject scenarios = built.value(QStringLiteral("lifestyle_continuation_scenarios")).toObject();
    const QJsonObject symptoms = built.value(QStringLiteral("symptom_conversation_review")).toObject();
    const bool bmiAvailable = built.value(QStringLiteral("bmi_available")).toBool();
    const double bmi = built.value(QStringLiteral("bmi")).toDouble();
    QJsonObject document = built;

    QElapsedTimer timer;
    timer.start();
    const QJsonObject pc = buildPersonalizedConsultation(cleaned, bodySystems, summary, quality, bmiAvailable, bmi);
    const QJsonObject integrity = buildContextIntegrity(cleaned, quality, bmiAvailable);
    const QJsonObject decision = buildDecisionSupport(quality, integrity, bodySystems, pc);
    const QJsonObject guide = buildClientDiscussionGuide(cleaned, bodySystems, symptoms, scenarios, pc);
    const QJsonObject plan = buildPhilippineLifestylePlan(cleaned, bodySystems, pc);
    document.insert(QStringLiteral("personalized_consultation"), pc);
    document.insert(QStringLiteral("context_integrity"), integrity);
    document.insert(QStringLiteral("decision_support"), decision);
    document.insert(QStringLiteral("client_discussion_guide"), guide);
    document.insert(QStringLiteral("philippine_lifestyle_plan"), plan);
    document.insert(QStringLiteral("wellness_program_90_days"), buildWellnessProgram90Days(cleaned, plan));
    document.insert(QStringLiteral("consultation_action_matrix"),
                    buildConsultationActionMatrix(cleaned, bodySystems, pc, decision));
    document = buildLifestyleProgram(document);
    document.insert(QStringLiteral("prevention_review"), buildPreventionReview(cleaned, document));
    document.insert(QStringLiteral("consultation_brief"), buildConsultationBrief(cleaned, document));
    return timer.nsecsElapsed();
}

// Plain baseline: open the SQLite file, run one SELECT, close.
qint64 timeBaseline(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT COUNT(*) FROM rules WHERE enabled=1"));
            query.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 200;

    QTemporaryDir root;
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(root.path()));
    const QString file = knowledgeBasePath();
    QList<QJsonObject> intakes;
    for (int i = 0; i < count; ++i)
        intakes << intakeNumber(i);

    // Cold: every build starts without a knowledge base.
    QElapsedTimer timer;
    QVector<qint64> cold;
    int failures = 0;
    for (const QJsonObject &intake : intakes) {
        QDir(root.path() + QStringLiteral("/knowledge")).removeRecursively();
        timer.start();
        failures += buildIntakeWellnessReport(intake).ok ? 0 : 1;
        cold << timer.nsecsElapsed();
    }

    // Warm, the sides taking turns per intake: the whole document, the
    // baseline, the body-system stage on its own, opening and seeding, and
    // the intake assessment.
    QVector<qint64> warm, baseline, bodySystems, partTwo, openAndSeed, assessment, warmWithAssessment;
    int incomplete = 0;
    for (const QJsonObject &intake : intakes) {
        timer.start();
        const IntakeEngineResult built = buildIntakeWellnessReport(intake);
        warm << timer.nsecsElapsed();
        failures += built.ok ? 0 : 1;
        incomplete += isCompleteWellnessDocument(built.document) ? 0 : 1;
        baseline << timeBaseline(file);
        bodySystems << timeBodySystems(file, intake);
        partTwo << timePartTwo(file, intake, built.document);
        openAndSeed << timeOpenAndSeed(file);
        timer.start();
        buildIntakeAssessment(intake);
        assessment << timer.nsecsElapsed();
        warmWithAssessment << warm.last() + assessment.last();
    }

    const Spread warmSpread = spreadOf(warm);
    const Spread baseSpread = spreadOf(baseline);
    const Spread bodySpread = spreadOf(bodySystems);
    const Spread partTwoSpread = spreadOf(partTwo);
    const Spread openSpread = spreadOf(openAndSeed);
    const Spread assessSpread = spreadOf(assessment);
    const Spread aimSpread = spreadOf(warmWithAssessment);
    std::printf("intakes: %d (engine failures: %d, incomplete documents: %d)\n", count, failures, incomplete);
    std::printf("time per document:\n");
    printSpread("warm document (knowledge base present)", warmSpread);
    printSpread("baseline (open SQLite, one SELECT, close)", baseSpread);
    printSpread("cold document (creates and seeds the file)", spreadOf(cold));
    std::printf("parts of a warm document:\n");
    printSpread("open + schema + seed", openSpread);
    printSpread("body-system assessments", bodySpread);
    printSpread("second half (sections after the database, brief)", partTwoSpread);
    printSpread("intake assessment (beside the document)", assessSpread);
    std::printf("warm document + assessment of one intake (aim: under 10 ms at the median):\n");
    printSpread("document + assessment", aimSpread);
    printSpread("baseline (open SQLite, one SELECT, close)", baseSpread);
    std::printf("ratio of medians, warm document / baseline: %.1fx\n",
                baseSpread.median > 0 ? warmSpread.median / baseSpread.median : 0.0);
    const double bodyShare = warmSpread.median > 0 ? bodySpread.median / warmSpread.median : 0.0;
    std::printf("body-system stage share of a warm document (medians): %.0f%%\n", 100.0 * bodyShare);
    const double partTwoShare = warmSpread.median > 0 ? partTwoSpread.median / warmSpread.median : 0.0;
    std::printf("second-half share of a warm document (medians): %.0f%%\n", 100.0 * partTwoShare);
    std::printf("ratio of medians, document + assessment / baseline: %.1fx\n",
                baseSpread.median > 0 ? aimSpread.median / baseSpread.median : 0.0);
    std::printf("aim 10 ms (document + assessment, median %.3f ms): %s\n", aimSpread.median,
                aimSpread.median < 10.0 ? "met" : "not met");
    std::printf("body-system stage under a third of a warm document: %s\n", bodyShare < 1.0 / 3.0 ? "met" : "not met");

    // Free text at the dialog's limit: document and assessment together, the
    // long intake, the same intake with short answers and the baseline
    // taking turns.
    const QJsonObject longIntake = longTextIntake(4000);
    const QJsonObject shortIntake = longTextIntake(60);
    QVector<qint64> longTimes, shortTimes, longBaseline;
    for (int turn = 0; turn < 21; ++turn) {
        timer.start();
        failures += buildIntakeWellnessReport(longIntake).ok ? 0 : 1;
        buildIntakeAssessment(longIntake);
        longTimes << timer.nsecsElapsed();
        timer.start();
        failures += buildIntakeWellnessReport(shortIntake).ok ? 0 : 1;
        buildIntakeAssessment(shortIntake);
        shortTimes << timer.nsecsElapsed();
        longBaseline << timeBaseline(file);
    }
    const Spread longSpread = spreadOf(longTimes);
    const Spread shortSpread = spreadOf(shortTimes);
    const Spread longBaseSpread = spreadOf(longBaseline);
    std::printf("every free-text answer at 4,000 characters (document + assessment):\n");
    printSpread("4,000-character answers", longSpread);
    printSpread("same intake, 60-character answers", shortSpread);
    printSpread("baseline (open SQLite, one SELECT, close)", longBaseSpread);
    std::printf("ratio of medians, long / short answers: %.1fx; long / baseline: %.1fx\n",
                shortSpread.median > 0 ? longSpread.median / shortSpread.median : 0.0,
                longBaseSpread.median > 0 ? longSpread.median / longBaseSpread.median : 0.0);
    std::printf("aim 200 ms (4,000-character answers, max %.3f ms): %s\n", longSpread.max,
                longSpread.max < 200.0 ? "met" : "not met");
    return failures == 0 && incomplete == 0 ? 0 : 1;
}
