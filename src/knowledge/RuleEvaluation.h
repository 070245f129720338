#pragma once

#include <QJsonObject>
#include <QMap>
#include <QSqlRecord>
#include <QString>

// The out-record of one rule evaluation.
struct RuleEvidence
{
    QString term;                 // matched term, category or number
    QString recordedExcerpt;      // the field's text, shortened; the term when that is empty
    QString method;               // how the match was made
    QString decision;             // "accepted", "suppressed_negated" or "context_only_family_history"
    bool negationChecked = false; // true only for free-text (contains_any) results
};

// The interpretation register: key "decision\x1Ffield\x1Fterm", value
// {field, term, recorded_excerpt, decision, method}. A repeated key keeps the
// last record; keys sort by decision, then field, then term.
using EvidenceMap = QMap<QString, QJsonObject>;

using FieldTexts = QMap<QString, QString>;
using FieldNumbers = QMap<QString, double>;

// Decides whether one row of `rules` or `body_system_rules` (read by the
// column names field_name, match_kind, match_value, minimum, maximum) matches
// the validated intake. The evidence record, when given, is reset first and
// then filled for a match, or for a free-text mention that was negated or
// only family-history context (the rule then does not match).
bool evaluateIntakeRule(const QSqlRecord &rule, const FieldTexts &fieldTexts, const FieldNumbers &fieldNumbers,
                        RuleEvidence *evidence = nullptr);

// The accept step of a match: fills the evidence as "accepted" with the given
// term and method and the field's excerpt. Always returns true.
bool acceptRuleMatch(const QString &fieldName, const QString &term, const QString &method, bool negationChecked,
                     const FieldTexts &fieldTexts, RuleEvidence *evidence);

// Files a free-text evidence record under its key when the map is given, the
// decision and term are not empty and the negation scope was checked.
void appendEvidenceRecord(const QString &fieldName, const RuleEvidence &evidence, EvidenceMap *evidenceMap);
