#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The client intake record (one JSON object of text answers plus the
// conditions array), the active client held in memory while the program
// runs, and the intake summary the record dialog refills its measures from.

// What the client record dialog collected, as the operator left it: texts
// are untrimmed, choices hold their shown text, screening choices their
// stored value ("" when not answered).
struct ClientIntakeAnswers
{
    QHash<QString, QString> values; // record key -> answer; a missing key is blank
    bool male = true;
    QStringList conditions; // labels of the checked condition boxes, dialog order
    QString concerns;       // plain text of the concerns area
    QString goal;           // plain text of the goal area

    QString value(const char *key) const;
    void setValue(const char *key, const QString &text);
};

// The active client's identity; the main window owns one.
struct ActiveClient
{
    QString name;   // trimmed, upper case
    QString age;    // trimmed text
    QString sex;    // "Male" or "Female"
    QString height; // trimmed text
    QString weight; // trimmed text

    void clear();
    // True when the name shows anything: a name of only invisible
    // characters is no name.
    bool hasClient() const;
};

// Process-wide values of the active client (GUI thread only). Set only by
// the intake save; the summary lives in memory and is empty after a restart.
QString &activeClientConcern();
QString &activeClientGoal();
QString &activeClientIntakeSummary();

// The required keys (name, age, height, weight, in that order) whose trimmed
// answer is empty.
QStringList missingRequiredIntakeFields(const ClientIntakeAnswers &answers);

// The full record: every key present, texts trimmed, the name upper-cased,
// complaints equal to concerns, conditions as an array of strings.
QJsonObject buildClientIntakeRecord(const ClientIntakeAnswers &answers);

// One "<Label>: <value>\n" line per answered measure and lifestyle item in
// fixed order, then the reported-conditions block when any box is checked.
QString buildClientIntakeSummary(const ClientIntakeAnswers &answers);

// The answers as the program writes them, whatever wrote the file: an
// answer field (the screening keys, name to followup_preference, the
// concerns, goal and conditions) holding a JSON number reads as its
// shortest decimal text, and one holding true or false as "Yes" or "No", so
// every output reads an imported answer alike. Other members are kept.
QJsonObject readClientAnswers(const QJsonObject &client);

// Writes the record as last_patient_info.json (replacing the whole
// document, with a backup first). On failure logs "[Client session] <error>".
bool saveClientIntakeRecord(const QJsonObject &record, QString *error = nullptr);

// The stored record, or an empty object when the file is missing, unreadable
// or not an object.
QJsonObject loadClientIntakeRecord();

// The stored record only when it belongs to the given active client (names
// compared trimmed and ignoring case); otherwise an empty object, so one
// client's answers never show up under another.
QJsonObject loadClientIntakeRecordFor(const QString &activeClientName);

// Makes the answers the active client: identity into active (when given),
// and the process-wide concern, goal and rebuilt summary.
void applyActiveClient(const ClientIntakeAnswers &answers, ActiveClient *active);

// Empties the active client and the process-wide concern and goal.
void clearActiveClient(ActiveClient *active);
