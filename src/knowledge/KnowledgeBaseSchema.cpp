/*
 * Brings an already opened knowledge base to the shipped state: connection settings, tables, index
 * and seed rows. ensureKnowledgeBaseSchema runs the settings and table statements one by one, then
 * calls writeSeed inside a single transaction, so the seed rows change together or not at all.
 * writeSeed walks the seed arrays with one query object, preparing a statement per table and
 * running it for the rows of that table. Tables that others refer to are filled first, because
 * foreign keys are enforced. Rows whose key is not in the seed are left untouched.
 */
#include "knowledge/KnowledgeBaseSchema.h"

#include "knowledge/KnowledgeBaseSeed.h"
#include "knowledge/KnowledgeConstants.h"
#include "storage/ProtectedDataStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Run in this order, outside a transaction: SQLite ignores a change of foreign_keys inside one and
// cannot switch to WAL there. IF NOT EXISTS leaves a present table exactly as it is, so a column
// added to the text here does not appear in a file that already has the table.
const char *const kSettingsAndTables[] = {
    "PRAGMA journal_mode=WAL",
    // The seed is rewritten on every open, inside every consultation build.
    // In WAL mode NORMAL commits without waiting for the disk; a power cut
    // can lose the last commit (the next open writes the seed again) but
    // never corrupts the file. Never OFF: a corrupt knowledge base would
    // stop every consultation.
    "PRAGMA synchronous=NORMAL",
    "PRAGMA foreign_keys=ON",
    "CREATE TABLE IF NOT EXISTS metadata(key TEXT PRIMARY KEY,value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sources(id TEXT PRIMARY KEY,organization TEXT NOT NULL,title TEXT NOT NULL,"
    "publication_year INTEGER,url TEXT NOT NULL,context TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS population_statistics(id TEXT PRIMARY KEY,label TEXT NOT NULL,value REAL NOT NULL,"
    "unit TEXT NOT NULL,population TEXT NOT NULL,period TEXT NOT NULL,source_id TEXT NOT NULL,"
    "interpretation TEXT NOT NULL,FOREIGN KEY(source_id) REFERENCES sources(id))",
    "CREATE TABLE IF NOT EXISTS rules(id TEXT PRIMARY KEY,topic TEXT NOT NULL,level TEXT NOT NULL,"
    "field_name TEXT NOT NULL,match_kind TEXT NOT NULL,match_value TEXT,minimum REAL,maximum REAL,"
    "title TEXT NOT NULL,summary TEXT NOT NULL,actions TEXT NOT NULL,product_keywords TEXT,"
    "source_ids TEXT NOT NULL,display_order INTEGER NOT NULL,enabled INTEGER NOT NULL DEFAULT 1)",
    "CREATE TABLE IF NOT EXISTS body_systems(id TEXT PRIMARY KEY,name TEXT NOT NULL,plain_explanation TEXT NOT NULL,"
    "context_fields TEXT NOT NULL,discussion_points TEXT NOT NULL,display_order INTEGER NOT NULL,"
    "enabled INTEGER NOT NULL DEFAULT 1)",
    "CREATE TABLE IF NOT EXISTS body_system_rules(id TEXT PRIMARY KEY,system_id TEXT NOT NULL,"
    "field_name TEXT NOT NULL,match_kind TEXT NOT NULL,match_value TEXT,minimum REAL,maximum REAL,"
    "weight INTEGER NOT NULL,reason TEXT NOT NULL,enabled INTEGER NOT NULL DEFAULT 1,"
    "FOREIGN KEY(system_id) REFERENCES body_systems(id))",
    "CREATE TABLE IF NOT EXISTS body_system_guidance(system_id TEXT PRIMARY KEY,food_guidance TEXT NOT NULL,"
    "routine_guidance TEXT NOT NULL,tracking_guidance TEXT NOT NULL,future_product_tags TEXT NOT NULL,"
    "enabled INTEGER NOT NULL DEFAULT 1,FOREIGN KEY(system_id) REFERENCES body_systems(id))",
    "CREATE TABLE IF NOT EXISTS intake_field_rules(field_name TEXT PRIMARY KEY,label TEXT NOT NULL,"
    "data_type TEXT NOT NULL,minimum REAL,maximum REAL,required INTEGER NOT NULL DEFAULT 0,"
    "display_order INTEGER NOT NULL,enabled INTEGER NOT NULL DEFAULT 1)",
    "CREATE TABLE IF NOT EXISTS wellness_connections(id TEXT PRIMARY KEY,title TEXT NOT NULL,"
    "system_ids TEXT NOT NULL,minimum_active INTEGER NOT NULL,explanation TEXT NOT NULL,"
    "conversation_flow TEXT NOT NULL,display_order INTEGER NOT NULL,enabled INTEGER NOT NULL DEFAULT 1)",
    "CREATE INDEX IF NOT EXISTS idx_body_system_rules_system ON body_system_rules(system_id,enabled)",
};

// Every seed row is an upsert that sets all its columns: the stored row ends
// exactly as a replaced one would, but a row that already holds the shipped
// values is left as it is on disk, so an open of an up-to-date file writes
// no page and its commit and close wait on the disk not at all. (A replace
// deletes and re-inserts every row, and each open then rewrote and synced
// the whole seed.)
const char kInsertMetadata[] = "INSERT INTO metadata(key,value) VALUES('schema_version', ?) "
                               "ON CONFLICT(key) DO UPDATE SET value=excluded.value";
// In these upserts, excluded stands for the row the INSERT tried to add, so a shipped value
// overwrites whatever the file holds under the same key.
const char kUpsertSource[] =
    "INSERT INTO sources(id,organization,title,publication_year,url,context) VALUES(?,?,?,?,?,?) "
    "ON CONFLICT(id) DO UPDATE SET organization=excluded.organization,title=excluded.title,"
    "publication_year=excluded.publication_year,url=excluded.url,context=excluded.context";
// source_id has to name a row already in sources, or the foreign key makes the statement fail.
const char kUpsertStatistic[] =
    "INSERT INTO population_statistics(id,label,value,unit,population,period,source_id,interpretation) "
    "VALUES(?,?,?,?,?,?,?,?) ON CONFLICT(id) DO UPDATE SET label=excluded.label,value=excluded.value,"
    "unit=excluded.unit,population=excluded.population,period=excluded.period,source_id=excluded.source_id,"
    "interpretation=excluded.interpretation";
// The fourteen placeholders are bound by position in writeSeed, so a new column must be added in
// the same place in both. enabled is the fixed 1 in both branches: a shipped rule switched off in
// the file is on again after the next open, while a rule with an id of its own keeps its setting.
const char kUpsertRule[] =
    "INSERT INTO rules(id,topic,level,field_name,match_kind,match_value,minimum,maximum,title,summary,"
    "actions,product_keywords,source_ids,display_order,enabled) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,1) "
    "ON CONFLICT(id) DO UPDATE SET topic=excluded.topic,level=excluded.level,field_name=excluded.field_name,"
    "match_kind=excluded.match_kind,match_value=excluded.match_value,minimum=excluded.minimum,"
    "maximum=excluded.maximum,title=excluded.title,summary=excluded.summary,actions=excluded.actions,"
    "product_keywords=excluded.product_keywords,source_ids=excluded.source_ids,"
    "display_order=excluded.display_order,enabled=1";
// Updating the row in place keeps its id present throughout, which the rules and guidance that
// refer to it depend on.
const char kUpsertBodySystem[] =
    "INSERT INTO body_systems(id,name,plain_explanation,context_fields,discussion_points,display_order,enabled) "
    "VALUES(?,?,?,?,?,?,1) ON CONFLICT(id) DO UPDATE SET name=excluded.name,"
    "plain_explanation=excluded.plain_explanation,context_fields=excluded.context_fields,"
    "discussion_points=excluded.discussion_points,display_order=excluded.display_order,enabled=1";
// This table's index covers system_id and enabled, and an update that sets
// indexed columns rewrites the index entry even when nothing changes; the
// WHERE leaves an up-to-date row alone.
const char kUpsertBodySystemRule[] =
    "INSERT INTO body_system_rules(id,system_id,field_name,match_kind,match_value,minimum,maximum,"
    "weight,reason,enabled) VALUES(?,?,?,?,?,?,?,?,?,1) ON CONFLICT(id) DO UPDATE SET "
    "system_id=excluded.system_id,field_name=excluded.field_name,match_kind=excluded.match_kind,"
    "match_value=excluded.match_value,minimum=excluded.minimum,maximum=excluded.maximum,weight=excluded.weight,"
    "reason=excluded.reason,enabled=1 WHERE system_id IS NOT excluded.system_id OR "
    "field_name IS NOT excluded.field_name OR match_kind IS NOT excluded.match_kind OR "
    "match_value IS NOT excluded.match_value OR minimum IS NOT excluded.minimum OR "
    "maximum IS NOT excluded.maximum OR weight IS NOT excluded.weight OR reason IS NOT excluded.reason OR "
    "enabled IS NOT 1";
// Keyed by system_id, so a body system has at most one guidance row, and a second seed row for the
// same system would overwrite the first.
const char kUpsertGuidance[] =
    "INSERT INTO body_system_guidance(system_id,food_guidance,routine_guidance,tracking_guidance,"
    "future_product_tags,enabled) VALUES(?,?,?,?,?,1) ON CONFLICT(system_id) DO UPDATE SET "
    "food_guidance=excluded.food_guidance,routine_guidance=excluded.routine_guidance,"
    "tracking_guidance=excluded.tracking_guidance,future_product_tags=excluded.future_product_tags,enabled=1";
// Fills the table that validateIntake reads. The field name is the key, so a field has a single
// rule.
const char kUpsertFieldRule[] =
    "INSERT INTO intake_field_rules(field_name,label,data_type,minimum,maximum,required,display_order,enabled) "
    "VALUES(?,?,?,?,?,?,?,1) ON CONFLICT(field_name) DO UPDATE SET label=excluded.label,"
    "data_type=excluded.data_type,minimum=excluded.minimum,maximum=excluded.maximum,required=excluded.required,"
    "display_order=excluded.display_order,enabled=1";
// system_ids is plain text without a foreign key, so SQLite does not check that the systems it
// names exist.
const char kUpsertConnection[] =
    "INSERT INTO wellness_connections(id,title,system_ids,minimum_active,explanation,conversation_flow,"
    "display_order,enabled) VALUES(?,?,?,?,?,?,?,1) ON CONFLICT(id) DO UPDATE SET title=excluded.title,"
    "system_ids=excluded.system_ids,minimum_active=excluded.minimum_active,explanation=excluded.explanation,"
    "conversation_flow=excluded.conversation_flow,display_order=excluded.display_order,enabled=1";

// An empty seed text must stay an empty text, never NULL, in the file.
QString text(const char *utf8)
{
    // fromUtf8 gives a null string for a null pointer, and Qt binds a null string as SQL NULL,
    // which the NOT NULL columns would refuse. The literal "" is empty but not null.
    const QString value = QString::fromUtf8(utf8);
    return value.isNull() ? QStringLiteral("") : value;
}

// Binds the values in order and runs the prepared statement.
bool runPrepared(QSqlQuery &query, std::initializer_list<QVariant> values, QString *error)
{
    // Positions start at 0 and follow the list, so the order of values at a call must be the order
    // of the question marks in the statement.
    int index = 0;
    for (const QVariant &value : values)
        query.bindValue(index++, value);
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Replaces the statement the query held before, so the rows of one table must all be written
// before the next table's statement is prepared.
bool prepare(QSqlQuery &query, const char *statement, QString *error)
{
    if (query.prepare(QLatin1String(statement)))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Stops at the first statement that fails and returns its text in error. Rows written up to then
// are not undone here: the caller owns the transaction and rolls it back.
bool writeSeed(QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // The version is written without reading the stored one first, so a file from a different
    // version simply takes on the current number.
    if (!prepare(query, kInsertMetadata, error)
        || !runPrepared(query, {QString::fromUtf8(KnowledgeConstants::kSchemaVersion)}, error))
        return false;

    // Sources come before the statistics, whose source_id refers to them.
    if (!prepare(query, kUpsertSource, error))
        return false;
    for (const SourceSeed &row : kSeedSources)
        if (!runPrepared(query,
                         {text(row.id), text(row.organization), text(row.title), row.publicationYear, text(row.url),
                          text(row.context)},
                         error))
            return false;

    if (!prepare(query, kUpsertStatistic, error))
        return false;
    for (const PopulationStatisticSeed &row : kSeedPopulationStatistics)
        if (!runPrepared(query,
                         {text(row.id), text(row.label), row.value, text(row.unit), text(row.population),
                          text(row.period), text(row.sourceId), text(row.interpretation)},
                         error))
            return false;

    // A rule names its sources in one text column that no foreign key covers. A mistyped id is
    // therefore accepted here and shows up only as a source that cannot be found when a report is
    // built.
    if (!prepare(query, kUpsertRule, error))
        return false;
    for (const RuleSeed &row : kSeedRules)
        if (!runPrepared(query,
                         {text(row.id), text(row.topic), text(row.level), text(row.fieldName), text(row.matchKind),
                          text(row.matchValue), row.minimum, row.maximum, text(row.title), text(row.summary),
                          text(row.actions), text(row.productKeywords), text(row.sourceIds), row.displayOrder},
                         error))
            return false;

    // Must precede the body system rules and the guidance, since both refer to body_systems by id.
    if (!prepare(query, kUpsertBodySystem, error))
        return false;
    for (const BodySystemSeed &row : kSeedBodySystems)
        if (!runPrepared(query,
                         {text(row.id), text(row.name), text(row.plainExplanation), text(row.contextFields),
                          text(row.discussionPoints), row.displayOrder},
                         error))
            return false;

    if (!prepare(query, kUpsertBodySystemRule, error))
        return false;
    // For a row that already holds these values the statement's WHERE is false: it still succeeds,
    // but nothing is updated.
    for (const BodySystemRuleSeed &row : kSeedBodySystemRules)
        if (!runPrepared(query,
                         {text(row.id), text(row.systemId), text(row.fieldName), text(row.matchKind),
                          text(row.matchValue), row.minimum, row.maximum, row.weight, text(row.reason)},
                         error))
            return false;

    if (!prepare(query, kUpsertGuidance, error))
        return false;
    for (const BodySystemGuidanceSeed &row : kSeedBodySystemGuidance)
        if (!runPrepared(query,
                         {text(row.systemId), text(row.foodGuidance), text(row.routineGuidance),
                          text(row.trackingGuidance), text(row.futureProductTags)},
                         error))
            return false;

    if (!prepare(query, kUpsertFieldRule, error))
        return false;
    for (const IntakeFieldRuleSeed &row : kSeedIntakeFieldRules)
        if (!runPrepared(query,
                         {text(row.fieldName), text(row.label), text(row.dataType), row.minimum, row.maximum,
                          row.required, row.displayOrder},
                         error))
            return false;

    // No foreign key ties this table to the others, so its place at the end is not a requirement.
    if (!prepare(query, kUpsertConnection, error))
        return false;
    for (const WellnessConnectionSeed &row : kSeedWellnessConnections)
        if (!runPrepared(query,
                         {text(row.id), text(row.title), text(row.systemIds), row.minimumActive, text(row.explanation),
                          text(row.conversationFlow), row.displayOrder},
                         error))
            return false;
    return true;
}

} // namespace

// The two parts are joined as they are, so the separator between them has to come from one of the
// parts.
QString knowledgeBasePath()
{
    return dataRootPath() + QLatin1String(KnowledgeConstants::kDatabaseRelativePath);
}

// Can be run on a new file and on a filled one alike, and is meant to run before anything reads
// the tables. error may be null; the return value then carries the outcome alone.
bool ensureKnowledgeBaseSchema(QSqlDatabase database, QString *error)
{
    {
        // The block ends this query's life before the transaction below begins.
        QSqlQuery query(database);
        for (const char *statement : kSettingsAndTables) {
            // A failure here leaves the tables made by earlier statements in place. That does no
            // harm to a later attempt, because IF NOT EXISTS passes over them.
            if (!query.exec(QLatin1String(statement))) {
                if (error)
                    *error = query.lastError().text();
                return false;
            }
        }
    }

    // One transaction around the whole seed means one commit instead of one per row, and other
    // connections never see a half-written seed.
    if (!database.transaction()) {
        if (error)
            *error = database.lastError().text();
        return false;
    }
    // Collected separately so that the failed statement's message is taken before the rollback,
    // and so that writeSeed has somewhere to write it even when the caller passed no error.
    QString seedError;
    if (!writeSeed(database, &seedError)) {
        database.rollback();
        if (error)
            *error = seedError;
        return false;
    }
    // The seed counts as written only once the commit succeeds; until then the changes can still
    // be lost.
    if (!database.commit()) {
        if (error)
            *error = database.lastError().text();
        return false;
    }
    return true;
}
