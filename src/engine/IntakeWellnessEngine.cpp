/*
 * Builds one consultation document from a client's intake in two stages. The entry function makes
 * the typed answers readable, opens the knowledge base and hands both to the database stage, which
 * validates the intake, runs the rules and fills a RuleStageOutput. After the database is closed,
 * the remaining sections are built from that output and from each other, so their order follows
 * what each one takes as input. Failures of the database stage travel as one error text; if it is
 * not empty, the build ends with a message and an empty document. The last sections read the
 * assembled document itself and are therefore added at the end.
 */
#include "engine/IntakeWellnessEngine.h"

#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/LifestyleProgram.h"
#include "engine/EngineInputs.h"
#include "knowledge/BmiSection.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/IntakeValidation.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/RuleEvaluation.h"
#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "platform/StoredTimeText.h"
#include "platform/TextCharacters.h"
#include "sections/BodySystemAssessments.h"
#include "sections/ClientDiscussionGuide.h"
#include "sections/ConsultationActionMatrix.h"
#include "sections/ConsultationDomains.h"
#include "sections/ContextIntegrity.h"
#include "sections/DecisionSupport.h"
#include "sections/IntakeConsultationSummary.h"
#include "sections/LifestyleContinuationScenarios.h"
#include "sections/PersonalizedConsultation.h"
#include "sections/PhilippineLifestylePlan.h"
#include "sections/PotentialHealthConsiderations.h"
#include "sections/PreventionReview.h"
#include "sections/RoutineDriverProfile.h"
#include "sections/SymptomConversationReview.h"
#include "sections/WellnessConnections.h"
#include "sections/WellnessProgram90Days.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/PrivateFiles.h"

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

// Both the shown topic text and the key in evaluateRules, so a rule topic of the same name is
// replaced by the background entry.
constexpr char kBackgroundTopic[] = "Reported background";

using namespace KnowledgeConstants;

// The row order matters: among rules of equal level for one topic, evaluateRules keeps the one
// that comes first here.
const char kRulesQuery[] = "SELECT * FROM rules WHERE enabled=1 ORDER BY display_order,id";
// This query and the next are read by column position in citedSources and populationStatistics, so
// their column lists and those functions must change together.
const char kSourceQuery[] = "SELECT id,organization,title,publication_year,url,context FROM sources WHERE id=?";
const char kStatisticsQuery[] =
    "SELECT id,label,value,unit,population,period,source_id,interpretation FROM population_statistics ORDER BY id";

// Everything the database part of one call produces.
struct RuleStageOutput
{
    // The intake after validation. The later sections read this one, not the answers as they were
    // given.
    QJsonObject cleanedIntake;
    // Starts as the validation result; runDatabaseStage adds language_interpretation to it once
    // all evidence has been filed.
    QJsonObject analysisQuality;
    QJsonArray priorities;
    QJsonArray bodySystems;
    QJsonArray wellnessConnections;
    QJsonObject routineDriverProfile;
    QJsonObject consultationDomains;
    QJsonObject continuationScenarios;
    QJsonObject symptomReview;
    QJsonArray sources;
    QJsonArray populationStatistics;
    bool bmiAvailable = false;
    // Chooses the BMI section: a text here leads to the section that states the reason, an empty
    // one to the ordinary section.
    QString bmiUnavailableReason;
    double bmi = 0.0;
};

QJsonArray toArray(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// Turns a matched rule row into a topic. The match_trace part keeps the field, the matched term
// and the recorded excerpt, so a topic can be followed back to the client's own wording. Actions
// and source ids are one text each in the row and become arrays here.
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

// Has the same keys as a rule topic except match_trace, because no rule matched anything. Code
// that walks the priorities must allow for that missing key.
QJsonObject reportedBackgroundTopic(const QStringList &conditions)
{
    QJsonObject topic;
    topic.insert(QStringLiteral("code"), QLatin1String(kBackgroundCode));
    topic.insert(QStringLiteral("topic"), QLatin1String(kBackgroundTopic));
    topic.insert(QStringLiteral("level"), QLatin1String(kBackgroundLevel));
    topic.insert(QStringLiteral("title"), QLatin1String("Keep reported conditions visible during the consultation"));
    topic.insert(QStringLiteral("summary"), QString::fromUtf8("Client reported: %1. These entries are history supplied "
                                                              "by the client, not findings produced by the software.")
                                                .arg(ClientValue::quotedList(conditions, QStringLiteral(", "))));
    topic.insert(QStringLiteral("actions"),
                 QJsonArray{QLatin1String("Confirm that the list is current"),
                            QLatin1String("Record current medicines and allergies"),
                            QString::fromUtf8(u8"Confirm the client\u2019s current concerns and goals")});
    topic.insert(QStringLiteral("source_ids"), QJsonArray{QLatin1String(kBackgroundSource)});
    return topic;
}

// Sorts the evidence records into three lists by their decision. A record with any other decision
// goes into none of them, so the three counts can add up to less than the size of the map.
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
    summary.insert(
        QStringLiteral("scope"),
        QLatin1String(
            "Negated and family-history wording is kept visible but cannot become a positive personal wellness signal "
            "without a dedicated reviewed rule."));
    return summary;
}

// Evaluates every enabled rule; returns the topics in priority order.
QJsonArray evaluateRules(QSqlDatabase &database, const QJsonObject &cleaned, const FieldTexts &fieldTexts,
                         const FieldNumbers &fieldNumbers, EvidenceMap *evidenceMap, QString *error)
{
    // Holds one topic per name, with the display order of the winning rule under the same key in
    // the second map. The sort below reads both, so an entry must be written to both together.
    QMap<QString, QJsonObject> topics;
    QMap<QString, int> displayOrders;
    {
        QSqlQuery query(database);
        // A failing query sets the error but does not return: the background topic may still be
        // added, and the caller refuses the build because of the error text.
        if (!query.exec(QLatin1String(kRulesQuery))) {
            *error = query.lastError().text();
        } else {
            while (query.next()) {
                const QSqlRecord row = query.record();
                // A fresh record per row: nothing of an earlier rule is filed
                // under a later rule's field.
                RuleEvidence evidence;
                const bool matched = evaluateIntakeRule(row, fieldTexts, fieldNumbers, &evidence);
                // Filed before the match is tested, so that wording which was examined but did not
                // satisfy the rule can still reach language_interpretation.
                appendEvidenceRecord(row.value(QStringLiteral("field_name")).toString(), evidence, evidenceMap);
                if (!matched)
                    continue;
                const QString topicName = row.value(QStringLiteral("topic")).toString();
                const QString level = row.value(QStringLiteral("level")).toString();
                const auto stored = topics.constFind(topicName);
                // Only a strictly higher rank replaces a stored topic. If three matching rows of
                // one topic rank 1, 2 and 2, the second replaces the first and the third is
                // dropped.
                if (stored == topics.constEnd()
                    || priorityLevelRank(stored->value(QStringLiteral("level")).toString())
                           < priorityLevelRank(level)) {
                    topics.insert(topicName, topicFromRule(row, evidence));
                    // Overwritten along with the topic; otherwise the sort would place the winning
                    // rule by the display order of the one it replaced.
                    displayOrders.insert(topicName, row.value(QStringLiteral("display_order")).toInt());
                }
            }
        }
    }

    const QStringList conditions = jsonValueToStringList(cleaned.value(QStringLiteral("conditions")));
    // The background topic depends on the reported conditions alone and is added after the loop,
    // so no rule can displace it.
    if (!conditions.isEmpty()) {
        const QString name = QLatin1String(kBackgroundTopic);
        topics.insert(name, reportedBackgroundTopic(conditions));
        displayOrders.insert(name, kBackgroundDisplayOrder);
    }

    // Topic names come in text order from the map; a stable sort keeps that
    // order for topics of equal rank and display order, so documents repeat.
    QStringList names = topics.keys();
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return compareByLevel(a, b, topics, displayOrders); });
    QJsonArray priorities;
    for (const QString &name : names)
        priorities.append(topics.value(name));
    return priorities;
}

// Looks up each source the document relies on. The ids are gathered in a set, so a source cited by
// several topics is listed once, and then sorted, because a set has no dependable order and the
// list should come out alike each time.
QJsonArray citedSources(QSqlDatabase &database, const QJsonArray &priorities, bool bmiAvailable)
{
    QSet<QString> ids;
    for (const QJsonValue &topic : priorities)
        for (const QJsonValue &id : topic.toObject().value(QStringLiteral("source_ids")).toArray())
            ids.insert(id.toString());
    // The BMI sources are cited only when the document gives a BMI; a withheld one brings no
    // citation.
    if (bmiAvailable) {
        ids.insert(QLatin1String(kBmiSourceWho));
        ids.insert(QLatin1String(kBmiSourceCdc));
    }
    // Added whatever the rules found, so a report without a single topic still looks up these
    // sources.
    for (const char *id : kAlwaysCitedSources)
        ids.insert(QLatin1String(id));
    QStringList sorted = ids.values();
    std::sort(sorted.begin(), sorted.end());

    QJsonArray sources;
    QSqlQuery query(database);
    // A statement that cannot be prepared gives an empty list and sets no error, so the build goes
    // on without sources.
    if (!query.prepare(QLatin1String(kSourceQuery)))
        return sources;
    for (const QString &id : sorted) {
        query.bindValue(0, id);
        // An id that is not in the table is left out of the list; it does not stop the others or
        // fail the build.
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
        // Ends the active result once the row is copied, so the last lookup does not leave a read
        // open on the database.
        query.finish();
    }
    return sources;
}

// The same rows for every client, in id order. A failing query gives an empty list and sets no
// error.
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
    // Must come first, since validation and the queries below work on this database. This is the
    // only early return; later failures just set the error while the remaining steps run.
    if (!ensureKnowledgeBaseSchema(database, error))
        return false;

    // An error left by the validation does not stop the stage here. It stays in the error text and
    // makes the final check fail.
    const IntakeValidation validation = validateIntake(database, intake, error);
    out->cleanedIntake = validation.cleanedIntake;
    out->analysisQuality = validation.result;

    // Built once from the cleaned intake and given to both the rules and the body-system
    // assessments, so the two judge the same wording.
    const FieldTexts fieldTexts = buildFieldTexts(out->cleanedIntake);
    computeBmi(out->cleanedIntake, &out->bmiAvailable, &out->bmi, &out->bmiUnavailableReason);
    // A height or weight the validation refused (250.1 cm, ".5") is still
    // the client's answer: the document gives the reason every other output
    // gives for it, not a request for what was given.
    if (!out->bmiAvailable && out->bmiUnavailableReason.isEmpty())
        out->bmiUnavailableReason = adultBmiWithheldReason(intake);
    // Only the rules see the rounded BMI; out->bmi keeps the full value for the later sections. A
    // BMI of 24.96 therefore reaches the rules as 25.0.
    const FieldNumbers fieldNumbers = buildFieldNumbers(out->cleanedIntake, out->bmiAvailable, out->bmi);

    // Filled by two writers, first the rules and then the body-system assessments, and read by
    // languageInterpretation after both.
    EvidenceMap evidenceMap;
    out->priorities = evaluateRules(database, out->cleanedIntake, fieldTexts, fieldNumbers, &evidenceMap, error);

    // Sections that read the open knowledge base, then those that follow
    // from them. A failing query of the first two fails the build.
    QString sectionError;
    out->bodySystems = buildBodySystemAssessments(database, out->cleanedIntake, fieldTexts, fieldNumbers,
                                                  out->analysisQuality, &evidenceMap, &sectionError);
    // The first error wins: one already set by the validation or the rules is kept, and the
    // section's own text is used only when there is none.
    if (error->isEmpty() && !sectionError.isEmpty())
        *error = sectionError;
    // Emptied before it is used again, so the next check sees only what the wellness connections
    // report.
    sectionError.clear();
    out->wellnessConnections = buildWellnessConnections(database, out->bodySystems, &sectionError);
    if (error->isEmpty() && !sectionError.isEmpty())
        *error = sectionError;
    // The order of these four matters where one feeds another: the continuation scenarios read the
    // routine driver profile, while the domains and the symptom review read the body systems built
    // above.
    out->routineDriverProfile = buildRoutineDriverProfile(out->cleanedIntake);
    out->consultationDomains = buildConsultationDomains(out->bodySystems);
    out->continuationScenarios = buildLifestyleContinuationScenarios(out->routineDriverProfile);
    out->symptomReview = buildSymptomConversationReview(out->cleanedIntake, out->bodySystems);

    // After the body-system assessments, which file their own records.
    out->analysisQuality.insert(QStringLiteral("language_interpretation"), languageInterpretation(evidenceMap));
    // Needs the finished priorities, because their source_ids name the rows to look up.
    out->sources = citedSources(database, out->priorities, out->bmiAvailable);
    out->populationStatistics = populationStatistics(database);
    // The output may be partly filled when this is false, so it is usable only when no step has
    // set an error.
    return error->isEmpty();
}

// The intake as the rules read it: an answer that shows nothing is no
// answer, and half a surrogate pair reads as U+FFFD. The stored intake
// stays as typed.
QJsonValue readableAnswers(const QJsonValue &value)
{
    // An answer that shows nothing becomes an empty text and is not removed, so its key or its
    // place in a list remains.
    if (value.isString())
        return clientValueShowsNothing(value.toString()) ? QString() : wholeCharacterText(value.toString());
    // Works element by element and keeps the length: a list of "a" and a single blank comes back
    // as "a" and an empty text.
    if (value.isArray()) {
        QJsonArray read;
        for (const QJsonValue &element : value.toArray())
            read.append(readableAnswers(element));
        return read;
    }
    if (value.isObject()) {
        QJsonObject read = value.toObject();
        // Rewrites the values inside the copy. The keys stay as they are, and the caller's object
        // is not changed.
        for (auto it = read.begin(); it != read.end(); ++it)
            it.value() = readableAnswers(it.value());
        return read;
    }
    // Numbers, true/false and null pass through unchanged.
    return value;
}

} // namespace

// Each early return leaves ok false and the document empty, with the reason in message. The typed
// intake is only read; all changes are made on copies.
IntakeEngineResult buildIntakeWellnessReport(const QJsonObject &typedIntake, const QString &knowledgeBaseFile)
{
    IntakeEngineResult result;
    // An imported number or true/false in an answer field is read as the
    // text every printed output shows for it, so the rules read what the
    // pages print.
    const QJsonObject answers = readClientAnswers(typedIntake);
    // A name of only blanks or invisible characters is no name.
    if (clientValueShowsNothing(answers.value(QStringLiteral("name")).toString())) {
        result.message = QLatin1String("A client intake record is required.");
        return result;
    }
    // readableAnswers gives an object for an object, so toObject loses nothing here.
    const QJsonObject intake = readableAnswers(answers).toObject();

    // Set before the folder and the database are touched, so a failure in either still reports
    // which file was meant.
    result.databasePath = knowledgeBaseFile.isEmpty() ? knowledgeBasePath() : knowledgeBaseFile;
    // The knowledge base holds intake answers while a report is built: its
    // folder under the data root is owner-only, and so is any folder made
    // for a file given by the caller.
    const QString folder = QFileInfo(result.databasePath).absolutePath();
    if (!(knowledgeBaseFile.isEmpty() ? makePrivateFolder(folder) : makeMissingFoldersPrivate(folder))) {
        result.message = QLatin1String("The local wellness knowledge folder could not be created.");
        return result;
    }

    QString error;
    RuleStageOutput stage;
    {
        // The block ends the database work before the other sections are built. The return value
        // of runDatabaseStage is not used: the error text alone decides below, so a step that must
        // stop the build has to set it.
        KnowledgeBase knowledgeBase;
        if (knowledgeBase.open(result.databasePath, &error))
            runDatabaseStage(knowledgeBase.database(), intake, &stage, &error);
        // Placed before the error check, so that the failing and the successful path both close
        // the connection.
        knowledgeBase.close();
    }
    // Catches a failed open and the errors of the database stage alike, all under the same opening
    // words. What the stage has filled so far is dropped.
    if (!error.isEmpty()) {
        result.message = QString::fromUtf8("The offline wellness knowledge base could not be opened: %1").arg(error);
        return result;
    }

    // The sections that need no database, each from the cleaned intake and
    // the sections before it.
    const QJsonObject consultationSummary = buildIntakeConsultationSummary(stage.bodySystems, stage.analysisQuality);
    // A reason takes precedence. Without one, buildBmiSection receives the flag as well as the
    // value, so a missing measurement arrives as false with 0.0 and must not be read as a BMI of
    // zero.
    const QJsonObject bmiProfile = stage.bmiUnavailableReason.isEmpty()
                                       ? buildBmiSection(stage.bmiAvailable, stage.bmi)
                                       : buildIneligibleBmiSection(stage.bmiUnavailableReason);
    // Takes the unrounded BMI, as the personalized consultation does; rounding is left to the
    // place that prints it.
    const QJsonArray considerations =
        buildPotentialHealthConsiderations(stage.cleanedIntake, stage.priorities, stage.bmiAvailable, stage.bmi);
    // Built ahead of the decision support, the discussion guide and the lifestyle plan, which all
    // take it as input. The action matrix further down reads it too.
    const QJsonObject personalized =
        buildPersonalizedConsultation(stage.cleanedIntake, stage.bodySystems, consultationSummary,
                                      stage.analysisQuality, stage.bmiAvailable, stage.bmi);
    // Must precede the decision support, which weighs this result together with the analysis
    // quality.
    const QJsonObject contextIntegrity =
        buildContextIntegrity(stage.cleanedIntake, stage.analysisQuality, stage.bmiAvailable);
    const QJsonObject decisionSupport =
        buildDecisionSupport(stage.analysisQuality, contextIntegrity, stage.bodySystems, personalized);
    const QJsonObject discussionGuide = buildClientDiscussionGuide(
        stage.cleanedIntake, stage.bodySystems, stage.symptomReview, stage.continuationScenarios, personalized);
    const QJsonObject lifestylePlan =
        buildPhilippineLifestylePlan(stage.cleanedIntake, stage.bodySystems, personalized);

    QJsonObject document;
    document.insert(QStringLiteral("schema"), QLatin1String(kDocumentSchema));
    // The version and the four rule counts come from constants, not from counting rows in the
    // opened file, so they have to be kept in step with the rules.
    document.insert(QStringLiteral("knowledge_base_schema_version"), kSchemaVersionNumber);
    document.insert(QStringLiteral("body_system_rule_count"), kBodySystemRuleCount);
    document.insert(QStringLiteral("body_system_guidance_count"), kBodySystemGuidanceCount);
    document.insert(QStringLiteral("intake_field_rule_count"), kIntakeFieldRuleCount);
    document.insert(QStringLiteral("wellness_connection_rule_count"), kWellnessConnectionRuleCount);
    // The clock is read in UTC because the format ends in a literal Z. Two builds of the same
    // intake can differ in this value.
    document.insert(QStringLiteral("generated_at"),
                    storedTimeText(QDateTime::currentDateTimeUtc(), QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    document.insert(QStringLiteral("basis"), QLatin1String(kBasis));
    document.insert(QStringLiteral("country_context"), QLatin1String(kCountryContext));
    document.insert(QStringLiteral("scope"), QLatin1String("Educational wellness screening from client-supplied intake "
                                                           "data; not a diagnosis or personal disease probability."));
    document.insert(
        QStringLiteral("methodology"),
        QLatin1String(
            "SQLite-defined validation excludes implausible values before deterministic whole-term rules rank body "
            "systems. Bounded negation and family-history scope prevent denied or third-person conditions from "
            "becoming "
            "positive personal signals. Context-integrity review separates confirmation prompts from invalid data. A "
            "priority requires direct affirmative client wording, a validated recorded-measure signal, or multiple "
            "distinct intake signals; quality gates preserve plan traceability without inventing disease or device "
            "measurements."));
    // Repeats one figure of analysis_quality at the top level. If the validation result lacks it,
    // the value is undefined and QJsonObject leaves the key out.
    document.insert(QStringLiteral("input_completeness"),
                    stage.analysisQuality.value(QStringLiteral("completeness_percent")));
    // By now this also holds language_interpretation, added at the end of the database stage.
    document.insert(QStringLiteral("analysis_quality"), stage.analysisQuality);
    document.insert(QStringLiteral("context_integrity"), contextIntegrity);
    document.insert(QStringLiteral("decision_support"), decisionSupport);
    // Belongs with the next entry: when this is false, bmi is written as null, so the 0.0 held in
    // the stage output does not appear as a measurement.
    document.insert(QStringLiteral("bmi_available"), stage.bmiAvailable);
    // The same rounding as every section that prints the BMI, so the figure
    // reads alike wherever it appears.
    document.insert(QStringLiteral("bmi"),
                    stage.bmiAvailable ? QJsonValue(roundBmiToTenth(stage.bmi)) : QJsonValue(QJsonValue::Null));
    document.insert(QStringLiteral("bmi_profile"), bmiProfile);
    document.insert(QStringLiteral("potential_health_considerations"), considerations);
    document.insert(QStringLiteral("routine_driver_profile"), stage.routineDriverProfile);
    document.insert(QStringLiteral("consultation_domains"), stage.consultationDomains);
    document.insert(QStringLiteral("lifestyle_continuation_scenarios"), stage.continuationScenarios);
    document.insert(QStringLiteral("symptom_conversation_review"), stage.symptomReview);
    document.insert(QStringLiteral("client_discussion_guide"), discussionGuide);
    document.insert(QStringLiteral("philippine_lifestyle_plan"), lifestylePlan);
    // Already sorted by evaluateRules, and a JSON array keeps that order for its readers.
    document.insert(QStringLiteral("priorities"), stage.priorities);
    document.insert(QStringLiteral("body_systems"), stage.bodySystems);
    document.insert(QStringLiteral("wellness_connections"), stage.wellnessConnections);
    document.insert(QStringLiteral("consultation_summary"), consultationSummary);
    document.insert(QStringLiteral("personalized_consultation"), personalized);
    document.insert(QStringLiteral("population_statistics"), stage.populationStatistics);
    document.insert(QStringLiteral("sources"), stage.sources);

    // This program and the action matrix go in before buildLifestyleProgram, because that pass
    // finishes texts in both; if added afterwards they would miss it.
    document.insert(QStringLiteral("wellness_program_90_days"),
                    buildWellnessProgram90Days(stage.cleanedIntake, lifestylePlan));
    document.insert(
        QStringLiteral("consultation_action_matrix"),
        buildConsultationActionMatrix(stage.cleanedIntake, stage.bodySystems, personalized, decisionSupport));
    // The lifestyle-only pass owns the program's and the matrix's closing
    // texts; the prevention review and the brief read the finished document.
    document = buildLifestyleProgram(document);
    // Reads the document after the lifestyle pass, when it holds every section but this one and
    // the brief.
    document.insert(QStringLiteral("prevention_review"), buildPreventionReview(stage.cleanedIntake, document));
    // Added last, so the brief can also draw on the prevention review inserted just before.
    document.insert(QStringLiteral("consultation_brief"), buildConsultationBrief(stage.cleanedIntake, document));
    result.document = document;

    result.ok = true;
    // Counts the priorities, including the background topic: two rule topics plus reported
    // conditions give "3 applicable topic(s)".
    result.message = QString::fromUtf8("Offline intake wellness summary created from %1 applicable topic(s).")
                         .arg(stage.priorities.size());
    // Asks for owner read and write only, for the default file and a caller's file alike. The
    // outcome is not used, so a refusal does not undo the finished report.
    QFile::setPermissions(result.databasePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return result;
}

// Accepts readings but forwards only the intake, so the readings have no influence on the
// document.
IntakeEngineResult buildIntakeWellnessReport(const QJsonObject &intake, const QJsonArray &readings,
                                             const QString &knowledgeBaseFile)
{
    Q_UNUSED(readings)
    return buildIntakeWellnessReport(intake, knowledgeBaseFile);
}
