/*
 * Builds the JSON records for the sections of a client's results and holds the small intake
 * readers they rely on. The record makers append to arrays owned by the caller, so the order of
 * calls is the order of entries. Routine drivers come first: their attention level and recorded
 * flag later decide whether a continuation scenario is added, once the caller has mapped the
 * drivers by id. Symptom entries share a set of body systems already reported, which limits each
 * system to one entry. The readers differ in what they accept as an answer, so the choice between
 * them changes the results.
 */
#include "knowledge/SectionRecords.h"

#include "knowledge/IntakeValidation.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"

#include <QJsonValue>

namespace {

// A short name for the conversion, used wherever a record stores a list of texts.
QJsonArray toArray(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// Level 0 and any other level outside 1 to 4 give "not_recorded". The cases must stay in step with
// routineStatusLabel, as a driver record carries both texts for the same level.
QString routineStatus(int level)
{
    switch (level) {
    case 1: return QStringLiteral("supportive_routine");
    case 2: return QStringLiteral("observe");
    case 3: return QStringLiteral("support_opportunity");
    case 4: return QStringLiteral("discuss_first");
    default: return QStringLiteral("not_recorded");
    }
}

QString routineStatusLabel(int level)
{
    switch (level) {
    case 1: return QStringLiteral("Supportive routine");
    case 2: return QStringLiteral("Observe together");
    case 3: return QStringLiteral("Build support");
    case 4: return QStringLiteral("Discuss first");
    default: return QStringLiteral("Not recorded");
    }
}

} // namespace

// Appends a driver even when the field is blank, so the section still shows what is left to ask.
// makeContinuationScenario reads the label, recorded_value, recorded and attention_level keys of
// this record, so renaming one here breaks it there.
void makeRoutineDriverRecord(const QJsonObject &intake, QJsonArray &drivers, const QString &id, const QString &label,
                             const QString &field, int level, const QString &explanation, const QStringList &sourceIds)
{
    // Only a JSON string is read here; a number or a list gives an empty text and counts as not
    // recorded.
    const QString recordedValue = intake.value(field).toString().trimmed();
    const bool recorded = !recordedValue.isEmpty();
    // Zero is kept for unanswered fields. An answered one is held within 1 to 4, so a level of 0
    // becomes 1 and 7 becomes 4, and a recorded driver can never show the "Not recorded" status.
    const int attention = recorded ? qBound(1, level, 4) : 0;
    QJsonObject record;
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("label"), label);
    record.insert(QStringLiteral("field"), field);
    record.insert(QStringLiteral("recorded_value"), recordedValue);
    record.insert(QStringLiteral("recorded"), recorded);
    record.insert(QStringLiteral("attention_level"), attention);
    record.insert(QStringLiteral("status"), routineStatus(attention));
    record.insert(QStringLiteral("status_label"), routineStatusLabel(attention));
    // The caller's explanation speaks about an answer, so it is replaced when there is none.
    record.insert(QStringLiteral("explanation"),
                  recorded ? explanation : QStringLiteral("Complete this intake field before discussing the routine."));
    record.insert(QStringLiteral("source_ids"), toArray(sourceIds));
    record.insert(QStringLiteral("basis"), QStringLiteral("validated_structured_client_intake"));
    drivers.append(record);
}

void makeConsiderationRecord(QJsonArray &considerations, const QString &id, const QString &title, const QString &level,
                             const QString &basis, const QStringList &possibleTopics, const QString &explanation,
                             const QString &conversationPrompt, const QStringList &sourceIds)
{
    // Only the exact text "confirm" selects the confirmation wording; any other level is labelled
    // as a possible association. The level itself is stored as given.
    const bool confirm = level == QLatin1String("confirm");
    QJsonObject record;
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("title"), title);
    record.insert(QStringLiteral("level"), level);
    record.insert(QStringLiteral("level_label"),
                  confirm ? QStringLiteral("Needs confirmation") : QStringLiteral("Possible association"));
    record.insert(QStringLiteral("evidence_basis_type"), confirm
                                                             ? QStringLiteral("client_entered_value_needs_confirmation")
                                                             : QStringLiteral("documented_population_association"));
    // Fixed for both kinds of record: the item carries no computed likelihood, in line with the
    // scope text below.
    record.insert(QStringLiteral("prediction_status"), QStringLiteral("not_calculated"));
    record.insert(QStringLiteral("basis"), basis);
    record.insert(QStringLiteral("possible_topics"), toArray(possibleTopics));
    record.insert(QStringLiteral("explanation"), explanation);
    record.insert(QStringLiteral("conversation_prompt"), conversationPrompt);
    record.insert(QStringLiteral("source_ids"), toArray(sourceIds));
    record.insert(QStringLiteral("scope"),
                  QStringLiteral("Educational screening context only; this item does not confirm that the client "
                                 "has any listed condition or predict a future health outcome."));
    considerations.append(record);
}

// Adds the prompt without any check of its own; the caller decides when the listed fields need
// clearing up with the client.
void makeClarificationRecord(QJsonArray &prompts, const QString &id, const QString &title, const QString &detail,
                             const QStringList &fields)
{
    QJsonObject record;
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("title"), title);
    record.insert(QStringLiteral("detail"), detail);
    record.insert(QStringLiteral("fields"), toArray(fields));
    record.insert(QStringLiteral("resolution"),
                  QStringLiteral("Confirm with the client; do not guess or overwrite the recorded answers."));
    prompts.append(record);
}

void makeContextToConfirmRecord(const QJsonObject &intake, QJsonArray &items, const QString &field,
                                const QString &label, const QStringList &contextToConfirm)
{
    // A field without a value adds nothing, unlike a routine driver, because there is no recorded
    // context to confirm.
    if (!hasIntakeValue(intake, field))
        return;
    const QJsonValue value = intake.value(field);
    // A list shows its entries, so the record never holds a blank value.
    const QString recordedValue =
        value.isArray() ? jsonValueToStringList(value).join(QStringLiteral(", ")) : jsonValueToText(value);
    QJsonObject record;
    record.insert(QStringLiteral("field"), field);
    record.insert(QStringLiteral("label"), label);
    record.insert(QStringLiteral("status"), QStringLiteral("recorded_context_to_confirm"));
    record.insert(QStringLiteral("recorded_value"), recordedValue);
    record.insert(QStringLiteral("context_to_confirm"), toArray(contextToConfirm));
    record.insert(QStringLiteral("interpretation_boundary"),
                  QStringLiteral("Retain the value as supplied; this engine does not diagnose from a single "
                                 "intake entry."));
    items.append(record);
}

// Adds a scenario only for a driver that was answered and stands at level 3 or 4. The map must
// already hold the finished driver records, keyed by the id used here.
void makeContinuationScenario(const QMap<QString, QJsonObject> &driversById, QJsonArray &scenarios,
                              const QString &scenarioId, const QString &driverId, const QString &title,
                              const QStringList &potentialTopics, const QString &populationAssociation,
                              const QString &protectiveDirection, const QStringList &sourceIds)
{
    // An unknown id gives an empty object, which reads as not recorded and level 0, so the check
    // below ends the call without adding anything.
    const QJsonObject driver = driversById.value(driverId);
    const int level = driver.value(QStringLiteral("attention_level")).toInt();
    // Level 2, "Observe together", adds no scenario, while 3, "Build support", and 4, "Discuss
    // first", do. The recorded flag is tested as well because the text speaks of a recorded
    // pattern.
    if (!driver.value(QStringLiteral("recorded")).toBool() || level < 3)
        return;
    QJsonObject record;
    record.insert(QStringLiteral("id"), scenarioId);
    record.insert(QStringLiteral("driver_id"), driverId);
    // The driver's own values, whatever their type; a key the driver lacks
    // stays absent rather than becoming an invented empty text.
    const auto copyIfPresent = [&](const char *from, const char *to) {
        if (driver.contains(QLatin1String(from)))
            record.insert(QLatin1String(to), driver.value(QLatin1String(from)));
    };
    copyIfPresent("label", "driver_label");
    copyIfPresent("recorded_value", "recorded_pattern");
    copyIfPresent("attention_level", "conversation_attention_level");
    record.insert(QStringLiteral("title"), title);
    record.insert(QStringLiteral("potential_topics"), toArray(potentialTopics));
    record.insert(QStringLiteral("continued_pattern_statement"),
                  QStringLiteral("If this recorded pattern continues, population evidence supports discussing the "
                                 "associated topics below. It does not show that this client will develop them."));
    record.insert(QStringLiteral("population_association"), populationAssociation);
    record.insert(QStringLiteral("protective_direction"), protectiveDirection);
    // The three status fields state outright that no probability, time span or prediction was
    // worked out, so a reader of the record need not infer it from absent numbers.
    record.insert(QStringLiteral("probability_status"), QStringLiteral("not_calculated"));
    record.insert(QStringLiteral("time_horizon_status"), QStringLiteral("not_estimated"));
    record.insert(QStringLiteral("prediction_status"), QStringLiteral("not_predicted"));
    record.insert(QStringLiteral("evidence_basis_type"),
                  QStringLiteral("documented_population_association_plus_client_reported_exposure"));
    record.insert(QStringLiteral("source_ids"), toArray(sourceIds));
    record.insert(QStringLiteral("scope"),
                  QStringLiteral("Prevention discussion only; not a diagnosis, personal probability, prognosis, or "
                                 "statement that an outcome will occur."));
    scenarios.append(record);
}

// Reports a body system when a structured question has the expected answer. Several questions may
// point to the same system, and the first that matches supplies the entry. The expected answer
// must hold text, because a blank one would match an unanswered question.
void buildReportedSymptomEntries(const QJsonObject &intake, QSet<QString> &seen, QJsonArray &entries,
                                 const QString &bodySystemId, const QString &label, const QString &sourceField,
                                 const QString &expectedAnswer)
{
    if (seen.contains(bodySystemId))
        return;
    const QString answer = intake.value(sourceField).toString().trimmed();
    // Both sides are normalised, so differences that normalisation removes do not count. The
    // record keeps the client's own trimmed wording.
    if (normalizeTermText(answer) != normalizeTermText(expectedAnswer))
        return;
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), QStringLiteral("reported-") + bodySystemId);
    entry.insert(QStringLiteral("label"), label);
    entry.insert(QStringLiteral("body_system_id"), bodySystemId);
    entry.insert(QStringLiteral("recorded_term"), answer);
    entry.insert(QStringLiteral("recorded_excerpt"), answer);
    entry.insert(QStringLiteral("source_field"), sourceField);
    entry.insert(QStringLiteral("status"), QStringLiteral("client_reported_structured_answer"));
    entry.insert(QStringLiteral("confirmation_status"), QStringLiteral("reported_not_clinically_verified"));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{QStringLiteral("NLM-MEDLINEPLUS-SYMPTOMS-2026")});
    entry.insert(QStringLiteral("scope"),
                 QStringLiteral("A saved client answer is shown as a current experience without assigning a "
                                "cause, severity, or diagnosis."));
    entries.append(entry);
    // Marked only after an entry was added. A question with another answer leaves the system open,
    // so a later question about it can still report it.
    seen.insert(bodySystemId);
}

// Returns a record even for a blank field. Code should test the recorded flag, not the value,
// because "Not recorded" is ordinary text that an answer could also contain.
QJsonObject intakeFieldValue(const QJsonObject &intake, const QString &id, const QString &label, const QString &key)
{
    const QString text = jsonValueToText(intake.value(key)).trimmed();
    QJsonObject record;
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("label"), label);
    record.insert(QStringLiteral("value"), text.isEmpty() ? QStringLiteral("Not recorded") : text);
    record.insert(QStringLiteral("recorded"), !text.isEmpty());
    return record;
}

namespace {

// Shared ending of both completeness counts, so their records have the same shape. The total is
// the number of keys, and a key listed twice counts twice in the total and, when answered, in the
// completed count.
QJsonObject completenessRecord(const QString &id, const QString &label, int completed, const QStringList &keys)
{
    QJsonObject item;
    item.insert(QStringLiteral("id"), id);
    item.insert(QStringLiteral("label"), label);
    item.insert(QStringLiteral("completed"), completed);
    item.insert(QStringLiteral("total"), keys.size());
    item.insert(QStringLiteral("percent"), roundedPercent(completed, keys.size()));
    return item;
}

bool isPlaceholderAnswer(const QString &text)
{
    // Outer blanks are dropped, inner runs shrink to one blank and case is ignored, so " Not
    // Sure " is compared as "not sure". The placeholder list must therefore be written in lower
    // case with single blanks. The whole answer has to match; one that merely contains a
    // placeholder still counts.
    const QString normalized = text.simplified().toLower();
    for (const char *placeholder : KnowledgeConstants::kPlaceholderAnswers)
        if (normalized == QLatin1String(placeholder))
            return true;
    return false;
}

} // namespace

// Counts keys that hold any value at all, without checking for placeholder wording. Use
// computeRecordedAnswerCompleteness where such filler answers should not count.
QJsonObject computeInputCompleteness(const QJsonObject &intake, const QString &id, const QString &label,
                                     const QStringList &keys)
{
    int completed = 0;
    for (const QString &key : keys)
        if (hasIntakeValue(intake, key))
            ++completed;
    return completenessRecord(id, label, completed, keys);
}

// The stricter count: an answer must be a string that is not a placeholder, or a list with at
// least one such entry. Numbers and booleans do not count here, so the keys should be ones stored
// as text or lists.
QJsonObject computeRecordedAnswerCompleteness(const QJsonObject &intake, const QString &id, const QString &label,
                                              const QStringList &keys)
{
    int completed = 0;
    for (const QString &key : keys)
        if (isRecordedAnswer(intake.value(key)))
            ++completed;
    return completenessRecord(id, label, completed, keys);
}

bool isRecordedAnswer(const QJsonValue &value)
{
    if (value.isString())
        return !isPlaceholderAnswer(value.toString());
    // Entries are tested by the same rule, nested lists included, and one real answer is enough: a
    // list with a placeholder and "Walking" is recorded. An empty list, or one of placeholders
    // alone, is not.
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            if (isRecordedAnswer(element))
                return true;
    }
    return false;
}

bool hasIntakeValue(const QJsonObject &intake, const QString &key)
{
    const QJsonValue value = intake.value(key);
    // A list counts by its size, not its content, so one holding a single blank entry is still a
    // value. Other values need text that is not just blanks.
    if (value.isArray())
        return !value.toArray().isEmpty();
    return !jsonValueToText(value).trimmed().isEmpty();
}

// The fallback also replaces a value made only of blanks, and is returned exactly as given.
QString intakeText(const QJsonObject &intake, const QString &key, const QString &fallback)
{
    const QString text = jsonValueToText(intake.value(key)).trimmed();
    return text.isEmpty() ? fallback : text;
}

QString joinedIntakeList(const QJsonObject &intake, const QString &key)
{
    const QJsonValue value = intake.value(key);
    // Accepts a field stored either as a list or as a single text, so callers need not know which
    // form the intake uses.
    if (value.isArray())
        return jsonValueToStringList(value).join(QStringLiteral(", "));
    return jsonValueToText(value).trimmed();
}

// A blank answer counts as none, and so does "unknown"; a true result therefore means nothing
// usable was reported, not that the client ruled something out. The whole normalised text must
// match, so "no" counts but "no dairy" does not.
bool isNoneAnswer(const QString &text)
{
    const QString normalized = normalizeTermText(text);
    return normalized.isEmpty() || normalized == QLatin1String("none") || normalized == QLatin1String("no")
           || normalized == QLatin1String("not applicable") || normalized == QLatin1String("none reported")
           || normalized == QLatin1String("unknown");
}

bool containsAnyTerm(const QString &text, const QStringList &terms)
{
    // Marking is idempotent, so raw and already normalised texts both work.
    const QString marked = markSentenceBoundaries(text);
    // A term that is negated or belongs to family history does not count, but the search goes on,
    // since a later term may still be accepted. An empty term list gives false.
    for (const QString &term : terms)
        if (matchTermWithNegationScope(marked, term).kind == TermMatchVerdict::Accepted)
            return true;
    return false;
}

// Adds the text only while the field has no value, up to seven entries. The seventh is added when
// six are present, and later calls do nothing, so callers should ask about the most important
// fields first. Entries already in the array use up the same limit.
void appendLimitedEntry(const QJsonObject &intake, QJsonArray &entries, const QString &key, const QString &text)
{
    if (hasIntakeValue(intake, key) || entries.size() >= 7)
        return;
    entries.append(text);
}

// Ordering test for sorting topic ids: higher level rank first, then the smaller display order.
// With equal ranks, order 4 comes before order 9, while a higher rank wins whatever its order.
bool compareByLevel(const QString &first, const QString &second, const QMap<QString, QJsonObject> &topics,
                    const QMap<QString, int> &displayOrders)
{
    const int firstRank = priorityLevelRank(topics.value(first).value(QStringLiteral("level")).toString());
    const int secondRank = priorityLevelRank(topics.value(second).value(QStringLiteral("level")).toString());
    if (firstRank != secondRank)
        return firstRank > secondRank;
    // An id without a display order counts as 0 and so precedes positive ones. When both rank and
    // order are equal the result is false either way, as a sort requires, and only a stable sort
    // keeps the ids in their earlier sequence.
    return displayOrders.value(first, 0) < displayOrders.value(second, 0);
}
