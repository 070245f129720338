#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

// Text helpers shared by the rule engine and the section builders.

// Lower-cases and trims, turns every run of characters outside a-z and 0-9
// into one blank, and simplifies white space: "High-Fat" gives "high fat".
QString normalizeTermText(const QString &text);

// Replaces every run of . ! ? ; : and line breaks by the token
// "sentenceboundary", then normalises; the token closes every term scope.
QString markSentenceBoundaries(const QString &text);

// True for a normalised answer that means no: "no", "none", "never",
// "non smoker", "nonsmoker", "not currently", "negative".
bool isNegativeAnswer(const QString &normalizedText);

// Reads "120/80" (two or three digits each, blanks allowed around the
// numbers and the slash), optionally followed by the unit "mmHg" in any
// letter case. Writes nothing when the text does not match.
bool parseBloodPressure(const QString &text, double *systolic = nullptr, double *diastolic = nullptr);

// The one very-high blood-pressure rule of the program: 180 systolic or more,
// or 120 diastolic or more, at any age and without an age. The prevention
// review and the consultation plan both name such a reading for prompt
// review, in the same words (KnowledgeConstants::kVeryHighBloodPressure*).
bool isVeryHighBloodPressure(double systolic, double diastolic);

// The value's text (numbers and booleans included), trimmed and converted to
// a double.
bool readJsonNumber(const QJsonValue &value, double *number = nullptr);

// The elements of an array as trimmed texts, blank ones skipped; anything
// else gives an empty list.
QStringList jsonValueToStringList(const QJsonValue &value);

// "priority" 4, "attention" 3, "information" 2, anything else 1.
int priorityLevelRank(const QString &level);

// Splits on "|", trims each part and keeps the non-empty ones.
QStringList splitPipeList(const QString &text);

// True when token equals term; with allowStem also when term is one of the
// stems "digest", "hydrat", "relax" and the token starts with it.
bool matchesTermStem(const QString &token, const QString &term, bool allowStem);

// The value converted to text the general way: a string as it is, a number
// in plain decimal form, a bool as "true"/"false", anything else empty. Only
// the number form differs from memberText (storage/JsonValues.h).
QString jsonValueToText(const QJsonValue &value);
