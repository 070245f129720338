#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Record builders and intake queries shared by the consultation document's
// section builders, so recurring items keep one wording everywhere. Every
// function reads the intake it is given (the cleaned intake) and keeps no
// state. "Present" means an array with at least one element, or a value whose
// text (numbers and booleans included) is not blank.

// Appends a routine driver record. The level is limited to 1..4 when the
// field holds a text answer; an unanswered field gives level 0, "not_recorded".
void makeRoutineDriverRecord(const QJsonObject &intake, QJsonArray &drivers, const QString &id, const QString &label,
                             const QString &field, int level, const QString &explanation, const QStringList &sourceIds);

// Appends a possible-consideration record; level "confirm" marks a value that
// needs confirmation, any other level a documented population association.
void makeConsiderationRecord(QJsonArray &considerations, const QString &id, const QString &title, const QString &level,
                             const QString &basis, const QStringList &possibleTopics, const QString &explanation,
                             const QString &conversationPrompt, const QStringList &sourceIds);

// Appends a clarification prompt about the given intake keys.
void makeClarificationRecord(QJsonArray &prompts, const QString &id, const QString &title, const QString &detail,
                             const QStringList &fields);

// Appends a recorded-context record when the field is present; else nothing.
void makeContextToConfirmRecord(const QJsonObject &intake, QJsonArray &items, const QString &field,
                                const QString &label, const QStringList &contextToConfirm);

// Appends a continuation scenario when the driver is recorded at attention
// level 3 or more; an unknown driver id appends nothing. The driver's label,
// recorded value and attention level are copied as the JSON values they are.
void makeContinuationScenario(const QMap<QString, QJsonObject> &driversById, QJsonArray &scenarios,
                              const QString &scenarioId, const QString &driverId, const QString &title,
                              const QStringList &potentialTopics, const QString &populationAssociation,
                              const QString &protectiveDirection, const QStringList &sourceIds);

// Appends one reported-symptom entry for the body system when the answer at
// sourceField equals the expected answer (both normalised) and the system has
// no entry yet; the system id is then added to seen.
void buildReportedSymptomEntries(const QJsonObject &intake, QSet<QString> &seen, QJsonArray &entries,
                                 const QString &bodySystemId, const QString &label, const QString &sourceField,
                                 const QString &expectedAnswer);

// {id, label, value (trimmed text or "Not recorded"), recorded}.
QJsonObject intakeFieldValue(const QJsonObject &intake, const QString &id, const QString &label, const QString &key);

// {id, label, completed, total, percent} over the given keys.
QJsonObject computeInputCompleteness(const QJsonObject &intake, const QString &id, const QString &label,
                                     const QStringList &keys);

// The same record, counting only keys that hold a recorded answer
// (isRecordedAnswer): the safety answers, where "Unknown" is no answer.
QJsonObject computeRecordedAnswerCompleteness(const QJsonObject &intake, const QString &id, const QString &label,
                                              const QStringList &keys);

// The one test of whether an intake value is a recorded answer, used by the
// consultation brief and for every safety answer (medicines, supplements,
// allergies, pregnancy status). A text is one unless, simplified and
// lower-cased, it is a placeholder: "", "unknown", "not sure", "not
// recorded", "not supplied", "not provided", "n/a", "-", "select", "unsure",
// "prefer not to say" (a declined safety answer keeps the safety hold and its
// follow-up question). An array is one when an element is (nested arrays
// searched); any other value (absent, null, number, boolean, object) is not.
// "None", "No" and "Not pregnant" are answers.
bool isRecordedAnswer(const QJsonValue &value);

bool hasIntakeValue(const QJsonObject &intake, const QString &key);
QString intakeText(const QJsonObject &intake, const QString &key, const QString &fallback);
QString joinedIntakeList(const QJsonObject &intake, const QString &key);
bool isNoneAnswer(const QString &text);

// True when the matcher accepts one of the terms in the text; a negated or
// family-history mention does not count.
bool containsAnyTerm(const QString &text, const QStringList &terms);

// Appends text unless the field is present or the array already holds 7.
void appendLimitedEntry(const QJsonObject &intake, QJsonArray &entries, const QString &key, const QString &text);

// Priority order of two topics: higher level rank first, then the smaller
// display order (0 when none is recorded).
bool compareByLevel(const QString &first, const QString &second, const QMap<QString, QJsonObject> &topics,
                    const QMap<QString, int> &displayOrders);
