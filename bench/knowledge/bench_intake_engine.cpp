// The warm consultation build (rule-engine document and intake assessment,
// knowledge base present) against a plain SQLite baseline (open the same
// file, run one SELECT, close), the two sides taking turns within one run.
// Every stage is timed directly inside the same loop, round by round over
// 200 varied intakes: open + schema + seed on their own, the whole document,
// the assessment, and a cold document that creates and seeds a new file.
// Prints min, median and max of each and the ratio of the medians.
// Run by hand: bench/bench_intake_engine [rounds].

#include "knowledge/IntakeAssessment.h"
#include "knowledge/IntakeWellnessEngine.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Feeds numbered, repeatable intakes to the engine and prints how long each stage took. Each field
// follows from i alone, so two runs with the same round count measure the same inputs, and main
// makes them all before a clock starts. The untimed first build has to come before the loop,
// because the baseline's SELECT needs a file that already holds the rules table. Each round adds
// one sample to every Series, and the series are read only after the loop. Failed builds are
// summed on the way and decide the exit code.
QJsonObject intakeNumber(int i)
{
    static const char *const smoking[] = {"No", "Occasionally", "Yes"};
    static const char *const alcohol[] = {"No", "Rarely", "Occasionally", "Frequently"};
    static const char *const activity[] = {"Sedentary", "Light", "Active", "Very Active"};
    static const char *const diet[] = {"Balanced", "High-Fat", "High-Carb", "Vegetarian", "Fast Food", "Keto"};
    static const char *const sleep[] = {"Poor", "Average", "Good", "Excellent"};
    static const char *const stress[] = {"Low", "Moderate", "High"};
    // Some of these name a complaint only to deny it ("No chest pain") or to give it to a
    // relative, so the free text is not just a list of the client's own symptoms.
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
    // The step of 7 within 70 gives ten ages, 15 to 78, repeating every ten intakes: i = 1 gives
    // 22, i = 9 gives 78 and i = 10 is back at 15.
    intake.insert(QStringLiteral("age"), 15 + (i * 7) % 70);
    intake.insert(QStringLiteral("gender"), i % 2 ? QStringLiteral("Female") : QStringLiteral("Male"));
    intake.insert(QStringLiteral("height"), 145 + (i * 3) % 45);
    intake.insert(QStringLiteral("weight"), 42 + (i * 5) % 60);
    // Every third intake leaves these keys out altogether, and every fourth leaves out the next
    // group. A multiple of 12 therefore has only name, age, gender, height and weight, while i = 1
    // has both groups, with a blood pressure of 114/69.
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
        // An empty array here (i = 5) is a different input from the missing key of every fourth
        // intake (i = 4).
        intake.insert(QStringLiteral("conditions"), i % 5 ? QJsonArray{QStringLiteral("Asthma")} : QJsonArray());
        intake.insert(QStringLiteral("hydration"), i % 2 ? QStringLiteral("Under 4 glasses") : QStringLiteral("6-8 glasses"));
        intake.insert(QStringLiteral("meals"), i % 3 ? QStringLiteral("Regular") : QStringLiteral("Irregular"));
        intake.insert(QStringLiteral("caffeine"), i % 2 ? QStringLiteral("3+ daily") : QStringLiteral("1-2 daily"));
        intake.insert(QStringLiteral("work_pattern"), i % 3 ? QStringLiteral("Day shift") : QStringLiteral("Night shift"));
        intake.insert(QStringLiteral("waist_cm"), 70 + i % 40);
    }
    // Has to follow the first insert of "age", since a second insert under the same key replaces
    // the value: i = 7 would be 64 and becomes 0.
    if (i % 7 == 0)
        intake.insert(QStringLiteral("age"), 0); // invalid, excluded by validation
    return intake;
}

// Times of one stage in milliseconds, one per round.
class Series
{
public:
    explicit Series(const char *label)
        : m_label(label)
    {
    }
    void add(qint64 nanoseconds) { m_values.push_back(double(nanoseconds) / 1e6); }
    // Needs at least one sample, as do max() and median(): on an empty vector min_element returns
    // end(), which must not be dereferenced. main runs at least one round, so each series is
    // filled before it is printed.
    double min() const { return *std::min_element(m_values.begin(), m_values.end()); }
    double max() const { return *std::max_element(m_values.begin(), m_values.end()); }
    double median() const
    {
        // Sorts a copy, so the method can be const and m_values stays in round order.
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        // An even count has no middle sample, so the two around the middle are averaged: 200
        // rounds use sorted[99] and sorted[100], 5 rounds use sorted[2].
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
    void print() const
    {
        std::printf("  %-52s %9.3f %9.3f %9.3f\n", m_label, min(), median(), max());
    }

private:
    // Only the pointer is kept, so the text must outlive the series; main passes string literals.
    const char *m_label;
    std::vector<double> m_values;
};

// Opens the file under a fresh connection and applies schema and seed, as
// each engine call does, then closes it.
qint64 timeOpenAndSeed(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    KnowledgeBase kb;
    if (kb.open(file))
        ensureKnowledgeBaseSchema(kb.database());
    // Closed explicitly before the clock is read, because the destructor would run only after the
    // return value was taken and its work would go unmeasured.
    kb.close();
    return timer.nsecsElapsed();
}

// Plain baseline: open the SQLite file, run one SELECT, close.
qint64 timeBaseline(const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    // A connection name must be unique within the process, as addDatabase replaces an existing
    // connection of the same name.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner block destroys the query and the database handle before removeDatabase() runs;
        // Qt warns that the connection is still in use if either one is alive then.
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
    // atoi gives 0 for text that is not a number, which qMax raises to 1. The lower bound also
    // keeps intakes.first() and the medians valid.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    const double warmAimMs = 10.0;

    QTemporaryDir root;
    // Set before knowledgeBasePath() is called and before the first build. The folder is deleted
    // with everything in it when root goes out of scope.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(root.path()));
    const QString warmFile = knowledgeBasePath();
    const QString coldFolder = root.path() + QStringLiteral("/cold");
    const QString coldFile = coldFolder + QStringLiteral("/knowledge.sqlite");
    QList<QJsonObject> intakes;
    for (int i = 0; i < rounds; ++i)
        intakes << intakeNumber(i);

    // One untimed build creates the warm file.
    int failures = buildIntakeWellnessReport(intakes.first()).ok ? 0 : 1;

    Series warm("warm build: document + assessment");
    Series document("  document (one whole engine call)");
    Series assessment("  assessment");
    Series openAndSeed("  open + schema + seed on their own (one commit)");
    Series cold("cold document (creates and seeds a new file)");
    Series baseline("baseline: open SQLite, one SELECT, close");

    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        const QJsonObject &intake = intakes.at(round);
        // The one timer is restarted for each stage, so documentTime must be read before the
        // second start(). The samples are stored after both readings, which keeps vector growth
        // out of the times. warm is the sum of the two: 6 ms and 1 ms add 7 ms. The open and seed
        // timing comes last and is not part of that sum.
        const auto ours = [&] {
            timer.start();
            failures += buildIntakeWellnessReport(intake).ok ? 0 : 1;
            const qint64 documentTime = timer.nsecsElapsed();
            timer.start();
            buildIntakeAssessment(intake);
            const qint64 assessmentTime = timer.nsecsElapsed();
            document.add(documentTime);
            assessment.add(assessmentTime);
            warm.add(documentTime + assessmentTime);
            openAndSeed.add(timeOpenAndSeed(warmFile));
        };
        // The sides take turns at going first.
        if (round % 2 == 0) {
            ours();
            baseline.add(timeBaseline(warmFile));
        } else {
            baseline.add(timeBaseline(warmFile));
            ours();
        }
        // Deleted before the clock starts, so the removal is not measured and each cold build
        // begins with neither the folder nor the file.
        QDir(coldFolder).removeRecursively();
        timer.start();
        failures += buildIntakeWellnessReport(intake, coldFile).ok ? 0 : 1;
        cold.add(timer.nsecsElapsed());
    }

    std::printf("intake engine: %d rounds over %d varied intakes (engine failures: %d)\n", rounds, rounds, failures);
    std::printf("  %-52s %9s %9s %9s\n", "stage (ms)", "min", "median", "max");
    warm.print();
    document.print();
    assessment.print();
    openAndSeed.print();
    cold.print();
    baseline.print();
    // warm.median() is the median of the per-round sums, so it can differ from the sum of the
    // document and assessment medians printed above.
    std::printf("ratio of medians, warm build / baseline: %.1fx\n", warm.median() / baseline.median());
    std::printf("ratio of medians, open + schema + seed / baseline: %.1fx\n",
                openAndSeed.median() / baseline.median());
    std::printf("warm build median under %.0f ms: %s\n", warmAimMs, warm.median() < warmAimMs ? "met" : "NOT met");
    // Only failed builds make the exit code 1; a missed time aim is just printed.
    return failures == 0 ? 0 : 1;
}
