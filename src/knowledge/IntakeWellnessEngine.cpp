/*
 * Turns one client intake into a JSON wellness document with the help of the SQLite knowledge
 * base. The database stage runs first: it brings the schema up to date, cleans the intake, spreads
 * the cleaned values into a text lookup and a number lookup, and runs the stored rules over both.
 * The rule hits become at most one topic per topic name, and these topics then decide which
 * sources are cited. Results travel in one RuleStageOutput and failures in one shared error
 * string; the document is assembled only after the connection is closed and only when that string
 * is empty.
 */
#include "knowledge/IntakeWellnessEngine.h"

#include "knowledge/BodyMassIndex.h"
#include "knowledge/BmiSection.h"
#include "knowledge/IntakeValidation.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/RuleEvaluation.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace {

using namespace KnowledgeConstants;

// The order matters beyond display: of two matching rules with the same topic and equal level
// rank, the row read first is kept.
const char kRulesQuery[] = "SELECT * FROM rules WHERE enabled=1 ORDER BY display_order,id";
// citedSources reads these columns by position, so the list and its value(0) to value(5) calls
// must change together.
const char kSourceQuery[] = "SELECT id,organization,title,publication_year,url,context FROM sources WHERE id=?";
// Also read by position, value(0) to value(7), in populationStatistics.
const char kStatisticsQuery[] =
    "SELECT id,label,value,unit,population,period,source_id,interpretation FROM population_statistics ORDER BY id";

// Intake keys passed to the rules as plain text under their own names. blood_pressure is
// additionally parsed into two numbers by buildFieldNumbers.
const char *const kTextFields[] = {"blood_pressure", "blood_sugar", "oxygen_saturation", "smoking",
                                   "activity",       "sleep",       "stress",            "alcohol",
                                   "diet",           "hydration",   "meals",             "caffeine",
                                   "work_pattern",   "pulse",       "temperature",       "allergies"};

// Everything the database part of one call produces.
struct RuleStageOutput {
    QJsonObject cleanedIntake;
    QJsonObject analysisQuality;
    QJsonArray priorities;
    QJsonArray sources;
    QJsonArray populationStatistics;
    // Decides whether bmi may be used: a value outside the accepted range stays in bmi while this
    // is false.
    bool bmiAvailable = false;
    // Kept unrounded for the rules; rounding happens when the document is written.
    double bmi = 0.0;
};

QJsonArray toArray(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// Builds the texts that rules look up by field name. A key that is missing or does not hold a JSON
// string gives an empty text, so the listed fields are present in the map even for a sparse
// intake.
FieldTexts buildFieldTexts(const QJsonObject &cleaned)
{
    FieldTexts texts;
    for (const char *field : kTextFields)
        texts.insert(QLatin1String(field), cleaned.value(QLatin1String(field)).toString());
    // The full stop between entries keeps neighbouring conditions from reading as one phrase.
    const QString conditionsText = jsonValueToStringList(cleaned.value(QStringLiteral("conditions")))
                                       .join(QStringLiteral(". "));
    const QString concernGoalText = cleaned.value(QStringLiteral("concerns")).toString() + QStringLiteral(". ")
                                    + cleaned.value(QStringLiteral("wellness_goals")).toString();
    texts.insert(QStringLiteral("conditions_text"), conditionsText);
    texts.insert(QStringLiteral("concern_goal_text"), concernGoalText);
    // With conditions "asthma" and "gout", concerns "poor sleep" and goals "more energy", this
    // gives "asthma. gout. poor sleep. more energy". Empty parts leave their separators behind, so
    // an intake with none of them gives ". . " and not an empty text.
    texts.insert(QStringLiteral("client_narrative"), conditionsText + QStringLiteral(". ") + concernGoalText);
    // The same combined text as concern_goal_text, so a rule on goal_text also sees the concerns.
    texts.insert(QStringLiteral("goal_text"), concernGoalText);
    return texts;
}

// Adult BMI (age 20 and over) with the one formula of the system; accepted
// only above 5 and below 100. bmi stays 0 when an input is missing, and for
// a pregnant client, whom the adult bands do not fit (the intake assessment
// leaves her BMI out as well).
void computeBmi(const QJsonObject &cleaned, bool *available, double *bmi)
{
    *available = false;
    *bmi = 0.0;
    // Tested before the numbers are read, ignoring case and surrounding blanks, so a pregnant
    // client leaves with bmi at 0.
    if (cleaned.value(QLatin1String(kPregnancyStatusKey)).toString().trimmed().compare(
            QLatin1String(kPregnantStatus), Qt::CaseInsensitive)
        == 0)
        return;
    double age = 0, height = 0, weight = 0;
    // The tests run left to right and stop at the first failure, so a number is compared only
    // after it was read. Writing !(height > 0) rather than height <= 0 also turns away NaN, for
    // which both comparisons are false.
    if (!readJsonNumber(cleaned.value(QStringLiteral("age")), &age) || age < kAdultBmiAge
        || !readJsonNumber(cleaned.value(QStringLiteral("height")), &height) || !(height > 0)
        || !readJsonNumber(cleaned.value(QStringLiteral("weight")), &weight) || !(weight > 0))
        return;
    *bmi = bodyMassIndex(height, weight);
    *available = *bmi > kBmiLowerExclusive && *bmi < kBmiUpperExclusive;
}

// Collects the numbers that rules can compare. A value that is unavailable is left out of the map
// instead of stored as 0, so it cannot be mistaken for a real low reading.
FieldNumbers buildFieldNumbers(const QJsonObject &cleaned, bool bmiAvailable, double bmi)
{
    FieldNumbers numbers;
    if (bmiAvailable)
        numbers.insert(QStringLiteral("bmi"), bmi);
    double systolic = 0, diastolic = 0;
    // Both pressures are entered together or not at all: a text that fails to parse adds neither
    // key.
    if (parseBloodPressure(cleaned.value(QStringLiteral("blood_pressure")).toString(), &systolic, &diastolic)) {
        numbers.insert(QStringLiteral("bp_systolic"), systolic);
        numbers.insert(QStringLiteral("bp_diastolic"), diastolic);
    }
    double sleepHours = 0;
    if (readJsonNumber(cleaned.value(QStringLiteral("sleep_hours")), &sleepHours))
        numbers.insert(QStringLiteral("sleep_hours"), sleepHours);
    return numbers;
}

// Copies a matched rule's row into the topic shown in the document, with a trace of the evidence
// that made it match. display_order is not part of the topic, which is why evaluateRules keeps it
// in a map of its own.
QJsonObject topicFromRule(const QSqlRecord &row, const RuleEvidence &evidence)
{
    QJsonObject trace;
    trace.insert(QStringLiteral("field"), row.value(QStringLiteral("field_name")).toString());
    trace.insert(QStringLiteral("matched_term"), evidence.term);
    trace.insert(QStringLiteral("recorded_excerpt"), evidence.recordedExcerpt);
    trace.insert(QStringLiteral("matching_method"), evidence.method);
    trace.insert(QStringLiteral("negation_checked"), evidence.negationChecked);

    QJsonObject topic;
    topic.insert(QStringLiteral("code"), row.value(QStringLiteral("id")).toString());
    topic.insert(QStringLiteral("topic"), row.value(QStringLiteral("topic")).toString());
    topic.insert(QStringLiteral("level"), row.value(QStringLiteral("level")).toString());
    topic.insert(QStringLiteral("title"), row.value(QStringLiteral("title")).toString());
    topic.insert(QStringLiteral("summary"), row.value(QStringLiteral("summary")).toString());
    topic.insert(QStringLiteral("actions"), toArray(splitPipeList(row.value(QStringLiteral("actions")).toString())));
    topic.insert(QStringLiteral("source_ids"),
                 toArray(splitPipeList(row.value(QStringLiteral("source_ids")).toString())));
    topic.insert(QStringLiteral("match_trace"), trace);
    return topic;
}

// Describes the client's reported conditions as a topic of their own. It comes from no rule row,
// so it has no match_trace, and readers of priorities must allow for that.
QJsonObject reportedBackgroundTopic(const QStringList &conditions)
{
    QJsonObject topic;
    topic.insert(QStringLiteral("code"), QLatin1String(kBackgroundCode));
    topic.insert(QStringLiteral("topic"), QLatin1String(kBackgroundTopic));
    topic.insert(QStringLiteral("level"), QLatin1String(kBackgroundLevel));
    topic.insert(QStringLiteral("title"), QLatin1String(kBackgroundTitle));
    topic.insert(QStringLiteral("summary"),
                 QString::fromLatin1(kBackgroundSummary).arg(conditions.join(QStringLiteral(", "))));
    topic.insert(QStringLiteral("actions"),
                 QJsonArray{QLatin1String(kBackgroundAction1), QLatin1String(kBackgroundAction2),
                            QString::fromUtf8(kBackgroundAction3)});
    topic.insert(QStringLiteral("source_ids"), QJsonArray{QLatin1String(kBackgroundSource)});
    return topic;
}

// Sorts the evidence records into three lists by their decision and reports each list with its
// size. Records with another decision appear in none of the lists, so the three counts need not
// add up to the size of the map.
QJsonObject languageInterpretation(const EvidenceMap &evidenceMap)
{
    QJsonArray accepted, negated, family;
    for (const QJsonObject &record : evidenceMap) {
        const QString decision = record.value(QStringLiteral("decision")).toString();
        if (decision == QLatin1String(kDecisionAccepted))
            accepted.append(record);
        else if (decision == QLatin1String(kDecisionNegated))
            negated.append(record);
        else if (decision == QLatin1String(kDecisionFamily))
            family.append(record);
    }
    QJsonObject summary;
    summary.insert(QStringLiteral("accepted_text_signal_count"), accepted.size());
    summary.insert(QStringLiteral("suppressed_negated_signal_count"), negated.size());
    summary.insert(QStringLiteral("context_only_mention_count"), family.size());
    summary.insert(QStringLiteral("accepted_signals"), accepted);
    summary.insert(QStringLiteral("suppressed_negated_signals"), negated);
    summary.insert(QStringLiteral("context_only_mentions"), family);
    summary.insert(QStringLiteral("matcher"), QLatin1String(kMatcherName));
    summary.insert(QStringLiteral("scope"), QLatin1String(kLanguageScope));
    return summary;
}

// Evaluates every enabled rule; returns the topics in priority order.
QJsonArray evaluateRules(QSqlDatabase &database, const QJsonObject &cleaned, const FieldTexts &fieldTexts,
                         const FieldNumbers &fieldNumbers, EvidenceMap *evidenceMap, QString *error)
{
    // Holds one topic per name; displayOrders has the same keys and must be updated with it,
    // because the sort below reads both.
    QMap<QString, QJsonObject> topics;
    QMap<QString, int> displayOrders;
    {
        QSqlQuery query(database);
        if (!query.exec(QLatin1String(kRulesQuery))) {
            *error = query.lastError().text();
        } else {
            while (query.next()) {
                const QSqlRecord row = query.record();
                // A fresh record per row: nothing of an earlier rule is filed
                // under a later rule's field.
                RuleEvidence evidence;
                const bool matched = evaluateIntakeRule(row, fieldTexts, fieldNumbers, &evidence);
                // Done before the match test, so the evidence of a rule that did not match, such
                // as a negated mention, can still reach the language summary.
                appendEvidenceRecord(row.value(QStringLiteral("field_name")).toString(), evidence, evidenceMap);
                if (!matched)
                    continue;
                const QString topicName = row.value(QStringLiteral("topic")).toString();
                const QString level = row.value(QStringLiteral("level")).toString();
                const auto stored = topics.constFind(topicName);
                // A stored topic gives way only to a strictly higher rank. If ranks 1, 2 and 2
                // arrive for one topic, the second row replaces the first and the third is
                // ignored.
                if (stored == topics.constEnd()
                    || priorityLevelRank(stored->value(QStringLiteral("level")).toString())
                           < priorityLevelRank(level)) {
                    // The iterator stored must not be used after this insert, which changes the
                    // map it points into.
                    topics.insert(topicName, topicFromRule(row, evidence));
                    displayOrders.insert(topicName, row.value(QStringLiteral("display_order")).toInt());
                }
            }
        }
    }

    const QStringList conditions = jsonValueToStringList(cleaned.value(QStringLiteral("conditions")));
    if (!conditions.isEmpty()) {
        const QString name = QLatin1String(kBackgroundTopic);
        // Inserted after the rules and without comparing levels, so it replaces a rule's topic of
        // the same name.
        topics.insert(name, reportedBackgroundTopic(conditions));
        displayOrders.insert(name, kBackgroundDisplayOrder);
    }

    // Topic names come in text order from the map; a stable sort keeps that
    // order for topics of equal rank and display order, so documents repeat.
    QStringList names = topics.keys();
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        // Orders by the level held in the topic and by display order, so both maps must be
        // complete before the sort starts.
        return compareByLevel(a, b, topics, displayOrders);
    });
    QJsonArray priorities;
    for (const QString &name : names)
        priorities.append(topics.value(name));
    return priorities;
}

// Resolves the source ids named by the topics, plus the fixed ones, into full source records. The
// set cites a shared source once, and sorting the ids makes the output order repeatable, which the
// iteration order of a QSet is not.
QJsonArray citedSources(QSqlDatabase &database, const QJsonArray &priorities, bool bmiAvailable)
{
    QSet<QString> ids;
    for (const QJsonValue &topic : priorities)
        for (const QJsonValue &id : topic.toObject().value(QStringLiteral("source_ids")).toArray())
            ids.insert(id.toString());
    // The BMI references are cited only when the document really carries a BMI.
    if (bmiAvailable) {
        ids.insert(QLatin1String(kBmiSourceWho));
        ids.insert(QLatin1String(kBmiSourceCdc));
    }
    for (const char *id : kAlwaysCitedSources)
        ids.insert(QLatin1String(id));
    QStringList sorted = ids.values();
    std::sort(sorted.begin(), sorted.end());

    QJsonArray sources;
    QSqlQuery query(database);
    // A statement that cannot be prepared gives an empty list and leaves the error string alone.
    if (!query.prepare(QLatin1String(kSourceQuery)))
        return sources;
    for (const QString &id : sorted) {
        query.bindValue(0, id);
        // An id without a row in sources is passed over, though the topic that named it still
        // lists it in source_ids.
        if (!query.exec() || !query.next())
            continue;
        QJsonObject source;
        source.insert(QStringLiteral("id"), query.value(0).toString());
        source.insert(QStringLiteral("organization"), query.value(1).toString());
        source.insert(QStringLiteral("title"), query.value(2).toString());
        source.insert(QStringLiteral("publication_year"), query.value(3).toInt());
        source.insert(QStringLiteral("url"), query.value(4).toString());
        source.insert(QStringLiteral("context"), query.value(5).toString());
        sources.append(source);
        // Only the first row is fetched, so the statement is still active here; finish() releases
        // it before the next id is bound.
        query.finish();
    }
    return sources;
}

// Takes the whole table without looking at the intake, so the same knowledge base gives the same
// statistics for any client.
QJsonArray populationStatistics(QSqlDatabase &database)
{
    QJsonArray statistics;
    QSqlQuery query(database);
    if (!query.exec(QLatin1String(kStatisticsQuery)))
        return statistics;
    while (query.next()) {
        QJsonObject row;
        row.insert(QStringLiteral("id"), query.value(0).toString());
        row.insert(QStringLiteral("label"), query.value(1).toString());
        row.insert(QStringLiteral("value"), query.value(2).toDouble());
        row.insert(QStringLiteral("unit"), query.value(3).toString());
        row.insert(QStringLiteral("population"), query.value(4).toString());
        row.insert(QStringLiteral("period"), query.value(5).toString());
        row.insert(QStringLiteral("source_id"), query.value(6).toString());
        row.insert(QStringLiteral("interpretation"), query.value(7).toString());
        statistics.append(row);
    }
    return statistics;
}

// Steps that need the database: schema and seed, validation, rules, sources
// and statistics. Returns false with error set when the build must stop.
bool runDatabaseStage(QSqlDatabase database, const QJsonObject &intake, RuleStageOutput *out, QString *error)
{
    // Must come first: it creates and fills the tables that validation, rules, sources and
    // statistics read.
    if (!ensureKnowledgeBaseSchema(database, error))
        return false;

    // If the field rules cannot be read, the steps below still run on the unchanged intake, but
    // the error set here makes the final return false.
    const IntakeValidation validation = validateIntake(database, intake, error);
    out->cleanedIntake = validation.cleanedIntake;
    out->analysisQuality = validation.result;

    const FieldTexts fieldTexts = buildFieldTexts(out->cleanedIntake);
    // Must precede buildFieldNumbers, which hands the BMI to the rules only when it is available.
    computeBmi(out->cleanedIntake, &out->bmiAvailable, &out->bmi);
    const FieldNumbers fieldNumbers = buildFieldNumbers(out->cleanedIntake, out->bmiAvailable, out->bmi);

    EvidenceMap evidenceMap;
    out->priorities = evaluateRules(database, out->cleanedIntake, fieldTexts, fieldNumbers, &evidenceMap, error);
    // Added to the validation result here because the evidence exists only once the rules have
    // run.
    out->analysisQuality.insert(QStringLiteral("language_interpretation"), languageInterpretation(evidenceMap));
    out->sources = citedSources(database, out->priorities, out->bmiAvailable);
    out->populationStatistics = populationStatistics(database);
    // Success is judged by the text alone, so error must be a valid pointer to a string that is
    // empty on entry.
    return error->isEmpty();
}

} // namespace

// Runs the whole build and returns early with ok unset and a message on failure. Paths inside the
// result are filled in as soon as they are known, so a failure after that point still reports
// databasePath.
IntakeEngineResult buildIntakeWellnessReport(const QJsonObject &intake, const QString &knowledgeBaseFile)
{
    IntakeEngineResult result;
    // A name that is missing, blank or not a string ends the build before a folder or file is
    // touched.
    if (intake.value(QStringLiteral("name")).toString().trimmed().isEmpty()) {
        result.message = QLatin1String(kMessageIntakeRequired);
        return result;
    }

    result.databasePath = knowledgeBaseFile.isEmpty() ? knowledgeBasePath() : knowledgeBaseFile;
    // SQLite creates a missing file but not its folder, so the folder has to exist before open().
    if (!QDir().mkpath(QFileInfo(result.databasePath).absolutePath())) {
        result.message = QLatin1String(kMessageFolderFailed);
        return result;
    }

    QString error;
    // Declared outside the block below because its plain JSON values outlive the connection they
    // were read through.
    RuleStageOutput stage;
    {
        KnowledgeBase knowledgeBase;
        // The returned bool is not needed, since a failure also leaves its text in error. The
        // stage's own database copy and its queries are gone when it returns, as close() requires.
        if (knowledgeBase.open(result.databasePath, &error))
            runDatabaseStage(knowledgeBase.database(), intake, &stage, &error);
        knowledgeBase.close();
    }
    if (!error.isEmpty()) {
        // Failures to open the file and failures of later database steps share this message and
        // differ only in the inserted text.
        result.message = QString::fromLatin1(kMessageOpenFailed).arg(error);
        return result;
    }

    const QJsonObject bmiProfile = buildBmiSection(stage.bmiAvailable, stage.bmi);

    QJsonObject &document = result.document;
    document.insert(QStringLiteral("schema"), QLatin1String(kDocumentSchema));
    // This number and the four counts after it are constants built into the program, not counted
    // from the opened file.
    document.insert(QStringLiteral("knowledge_base_schema_version"), kSchemaVersionNumber);
    document.insert(QStringLiteral("body_system_rule_count"), kBodySystemRuleCount);
    document.insert(QStringLiteral("body_system_guidance_count"), kBodySystemGuidanceCount);
    document.insert(QStringLiteral("intake_field_rule_count"), kIntakeFieldRuleCount);
    document.insert(QStringLiteral("wellness_connection_rule_count"), kWellnessConnectionRuleCount);
    // The time is taken in UTC, which is what makes the closing Z in the pattern true.
    document.insert(QStringLiteral("generated_at"),
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    document.insert(QStringLiteral("basis"), QLatin1String(kBasis));
    document.insert(QStringLiteral("country_context"), QLatin1String(kCountryContext));
    document.insert(QStringLiteral("scope"), QLatin1String(kDocumentScope));
    document.insert(QStringLiteral("methodology"), QLatin1String(kMethodology));
    document.insert(QStringLiteral("input_completeness"),
                    stage.analysisQuality.value(QStringLiteral("completeness_percent")));
    document.insert(QStringLiteral("analysis_quality"), stage.analysisQuality);
    document.insert(QStringLiteral("bmi_available"), stage.bmiAvailable);
    // Null, not 0, marks a missing BMI. Rounding comes this late so that rules compare the exact
    // value: 24.96 stays below a limit of 25 in the rules although the document shows 25.
    document.insert(QStringLiteral("bmi"),
                    stage.bmiAvailable ? QJsonValue(roundBmiToTenth(stage.bmi)) : QJsonValue(QJsonValue::Null));
    document.insert(QStringLiteral("bmi_profile"), bmiProfile);
    document.insert(QStringLiteral("priorities"), stage.priorities);
    document.insert(QStringLiteral("population_statistics"), stage.populationStatistics);
    document.insert(QStringLiteral("sources"), stage.sources);

    result.ok = true;
    // The count includes the reported background topic when there is one.
    result.message = QString::fromLatin1(kMessageSuccess).arg(stage.priorities.size());
    // Limits the database file to its owner. The return value is not looked at, so a refusal here
    // does not turn a finished report into a failure.
    QFile::setPermissions(result.databasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return result;
}

// Gives the same document as the overload without readings; the readings do not influence it.
IntakeEngineResult buildIntakeWellnessReport(const QJsonObject &intake, const QJsonArray &readings,
                                             const QString &knowledgeBaseFile)
{
    Q_UNUSED(readings)
    return buildIntakeWellnessReport(intake, knowledgeBaseFile);
}
