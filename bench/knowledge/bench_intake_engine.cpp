// Builds the consultation document and the intake assessment for 200 varied
// intakes, warm (knowledge base present) and cold (each build creates and
// seeds a new knowledge base), and sets the time apart that opening and
// seeding the database takes. The baseline opens the same SQLite file and
// runs one SELECT. Run by hand: bench/bench_intake_engine [intakes].

#include "knowledge/IntakeAssessment.h"
#include "knowledge/engine/IntakeWellnessEngine.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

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
    static const char *const concerns[] = {
        "Tired most afternoons and some bloating after meals.",
        "No chest pain. My mother has diabetes.",
        "Headache at work; I never have insomnia but sleep is short.",
        "Knee pain when climbing stairs",
        "Wants to manage stress and stay hydrated",
        ""};
    static const char *const goals[] = {"Better sleep", "More energy", "Feel calm", "Improve digestion",
                                        "Drink more water", "Lose some weight"};
    QJsonObject intake;
    intake.insert(QStringLiteral("name"), QStringLiteral("Client %1").arg(i));
    intake.insert(QStringLiteral("age"), 15 + (i * 7) % 70);
    intake.insert(QStringLiteral("gender"), i % 2 ? QStringLiteral("Female") : QStringLiteral("Male"));
    intake.insert(QStringLiteral("height"), 145 + (i * 3) % 45);
    intake.insert(QStringLiteral("weight"), 42 + (i * 5) % 60);
    if (i % 3 != 0) {
        intake.insert(QStringLiteral("blood_pressure"), QStringLiteral("%1/%2").arg(105 + (i * 9) % 60).arg(65 + (i * 4) % 35));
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
        intake.insert(QStringLiteral("hydration"), i % 2 ? QStringLiteral("Under 4 glasses") : QStringLiteral("6-8 glasses"));
        intake.insert(QStringLiteral("meals"), i % 3 ? QStringLiteral("Regular") : QStringLiteral("Irregular"));
        intake.insert(QStringLiteral("caffeine"), i % 2 ? QStringLiteral("3+ daily") : QStringLiteral("1-2 daily"));
        intake.insert(QStringLiteral("work_pattern"), i % 3 ? QStringLiteral("Day shift") : QStringLiteral("Night shift"));
        intake.insert(QStringLiteral("waist_cm"), 70 + i % 40);
    }
    if (i % 7 == 0)
        intake.insert(QStringLiteral("age"), 0); // invalid, excluded by validation
    return intake;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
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
    qint64 coldEngine = 0;
    int failures = 0;
    for (const QJsonObject &intake : intakes) {
        QDir(root.path() + QStringLiteral("/knowledge")).removeRecursively();
        timer.start();
        failures += buildIntakeWellnessReport(intake).ok ? 0 : 1;
        coldEngine += timer.nsecsElapsed();
    }

    // Warm: the knowledge base is present.
    qint64 warmEngine = 0;
    qint64 assessment = 0;
    for (const QJsonObject &intake : intakes) {
        timer.start();
        failures += buildIntakeWellnessReport(intake).ok ? 0 : 1;
        warmEngine += timer.nsecsElapsed();
        timer.start();
        buildIntakeAssessment(intake);
        assessment += timer.nsecsElapsed();
    }
    qint64 openAndSeed = 0;
    qint64 baseline = 0;
    for (int i = 0; i < count; ++i) {
        openAndSeed += timeOpenAndSeed(file);
        baseline += timeBaseline(file);
    }

    const double n = count;
    const double warm = ms(warmEngine) / n;
    const double cold = ms(coldEngine) / n;
    const double open = ms(openAndSeed) / n;
    const double rules = qMax(0.0, warm - open);
    const double assess = ms(assessment) / n;
    const double base = ms(baseline) / n;
    std::printf("intakes: %d (engine failures: %d)\n", count, failures);
    std::printf("warm document + assessment: %.3f ms per intake (engine %.3f, assessment %.3f)\n", warm + assess,
                warm, assess);
    std::printf("cold document (creates and seeds the file): %.3f ms per intake\n", cold);
    std::printf("  open + schema + seed (one transaction): %.3f ms  = %.0f%% of a warm build\n", open,
                warm > 0 ? 100.0 * open / warm : 0.0);
    std::printf("  validation, rules and assembly:         %.3f ms  = %.0f%% of a warm build\n", rules,
                warm > 0 ? 100.0 * rules / warm : 0.0);
    std::printf("baseline (open SQLite, one SELECT, close): %.3f ms\n", base);
    std::printf("ratio warm engine / baseline: %.1fx; open+seed / baseline: %.1fx\n", base > 0 ? warm / base : 0.0,
                base > 0 ? open / base : 0.0);
    std::printf("warm build target 30 ms: %s\n", warm + assess < 30.0 ? "met" : "NOT met");
    return failures == 0 ? 0 : 1;
}
