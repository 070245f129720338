/*
 * Turns the intake answers into the stored JSON record, the plain-text summary and the in-memory
 * active client, and reads the record back. Saving and applying are separate calls and neither
 * checks the required fields; missingRequiredIntakeFields only reports them. Loading passes the
 * stored object through readClientAnswers, so numbers and booleans in answer fields come back as
 * text. Concern, goal and summary live in function-local statics that applyActiveClient fills and
 * that loading a record does not touch.
 */
#include "storage/ClientIntakeRecord.h"

#include "platform/ShownClientText.h"
#include "storage/ClientIntakeConstants.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageLogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

// ---- Answers and active client ----------------------------------------------------

QString ClientIntakeAnswers::value(const char *name) const
{
    // A key that was never set gives an empty string, so the builders below can ask for any key
    // without testing for it first.
    return values.value(QString::fromUtf8(name));
}

void ClientIntakeAnswers::setValue(const char *name, const QString &text)
{
    values.insert(QString::fromUtf8(name), text);
}

void ActiveClient::clear()
{
    name.clear();
    age.clear();
    sex.clear();
    height.clear();
    weight.clear();
}

bool ActiveClient::hasClient() const
{
    return !clientValueShowsNothing(name);
}

QString &activeClientConcern()
{
    // Created on the first call and kept until the program ends; callers assign through the
    // returned reference.
    static QString value;
    return value;
}

QString &activeClientGoal()
{
    static QString value;
    return value;
}

QString &activeClientIntakeSummary()
{
    static QString value;
    return value;
}

// ---- Record -----------------------------------------------------------------------------

QStringList missingRequiredIntakeFields(const ClientIntakeAnswers &answers)
{
    QStringList missing;
    for (const char *required : intake::kRequiredKeys) {
        // The same test that hasClient applies to the name, so a text that shows nothing counts as
        // missing even if it is not empty.
        if (clientValueShowsNothing(answers.value(required)))
            missing.append(QString::fromUtf8(required));
    }
    return missing;
}

QJsonObject buildClientIntakeRecord(const ClientIntakeAnswers &answers)
{
    QJsonObject record;
    for (const char *screening : intake::kScreeningKeys)
        record.insert(QString::fromUtf8(screening), answers.value(screening).trimmed());
    // This loop also writes name and gender in their raw form; the two inserts after it replace
    // those values, so they must stay below it.
    for (const char *answer : intake::kAnswerKeys)
        record.insert(QString::fromUtf8(answer), answers.value(answer).trimmed());
    record.insert(QString::fromUtf8(intake::kKeyName), answers.value(intake::kKeyName).trimmed().toUpper());
    record.insert(QString::fromUtf8(intake::kKeyGender),
                  QString::fromLatin1(answers.male ? intake::kSexMale : intake::kSexFemale));

    // Stored under two keys, so a reader of either complaints or concerns finds the same text.
    const QString concerns = answers.concerns.trimmed();
    record.insert(QString::fromUtf8(intake::kKeyComplaints), concerns);
    record.insert(QString::fromUtf8(intake::kKeyConcerns), concerns);
    record.insert(QString::fromUtf8(intake::kKeyGoals), answers.goal.trimmed());
    record.insert(QString::fromUtf8(intake::kKeyConditions), QJsonArray::fromStringList(answers.conditions));
    return record;
}

QString buildClientIntakeSummary(const ClientIntakeAnswers &answers)
{
    QString summary;
    for (const intake::SummaryLine &line : intake::kSummaryLines) {
        const QString text = answers.value(line.key).trimmed();
        // A blank measure leaves no line at all, not a label without a value.
        if (!text.isEmpty())
            summary += QString::fromUtf8(line.label) + QStringLiteral(": ") + text + QLatin1Char('\n');
    }
    if (!answers.conditions.isEmpty()) {
        // The last measure line already ends in a newline, so the two here leave two blank lines
        // before the heading. With no measures answered, the summary starts with those two
        // newlines.
        summary +=
            QString::fromUtf8("\n\nReported Known Conditions:\n") + answers.conditions.join(QString::fromUtf8(", "));
    }
    return summary;
}

namespace {

// One answer as text: a number in its shortest decimal form, a boolean as
// the words the four-page report prints; a text or anything else as it is.
QJsonValue answerAsText(const QJsonValue &value)
{
    switch (value.type()) {
    // The shortest form that reads back as the same number: 72.0 becomes "72" and 36.6 becomes
    // "36.6".
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return QString::fromLatin1(value.toBool() ? "Yes" : "No");
    default: return value;
    }
}

} // namespace

QJsonObject readClientAnswers(const QJsonObject &client)
{
    // Works on a copy, so the caller's object stays as it was and members outside the answer keys
    // pass through unchanged.
    QJsonObject read = client;
    const auto readKey = [&read](const char *key) {
        const QString name = QString::fromUtf8(key);
        const auto it = read.find(name);
        // An absent key stays absent; nothing is added to the record here.
        if (it == read.end())
            return;
        // Elements are converted one by one and the list stays a list: ["Asthma", true] becomes
        // ["Asthma", "Yes"]. The changed copy then has to be written back through the iterator.
        if (it.value().isArray()) {
            QJsonArray elements = it.value().toArray();
            for (auto element = elements.begin(); element != elements.end(); ++element)
                *element = answerAsText(*element);
            it.value() = elements;
        } else {
            it.value() = answerAsText(it.value());
        }
    };
    for (const char *key : intake::kScreeningKeys)
        readKey(key);
    for (const char *key : intake::kAnswerKeys)
        readKey(key);
    // These four are in neither key table, so they are named here; conditions is the one that
    // buildClientIntakeRecord writes as an array.
    for (const char *key : {intake::kKeyComplaints, intake::kKeyConcerns, intake::kKeyGoals, intake::kKeyConditions})
        readKey(key);
    return read;
}

// ---- Store ------------------------------------------------------------------------------

bool saveClientIntakeRecord(const QJsonObject &record, QString *error)
{
    // A local string, so the reason reaches the log even when the caller passes no error pointer.
    QString saveError;
    if (!saveProtectedJson(QString::fromUtf8(intake::kLastPatientFile), QJsonDocument(record), &saveError, true)) {
        qCWarning(lcClientSession, "%s", qUtf8Printable(saveError));
        if (error)
            *error = saveError;
        return false;
    }
    return true;
}

QJsonObject loadClientIntakeRecord()
{
    const QJsonDocument document = loadProtectedJson(QString::fromUtf8(intake::kLastPatientFile));
    return document.isObject() ? readClientAnswers(document.object()) : QJsonObject();
}

QJsonObject loadClientIntakeRecordFor(const QString &activeClientName)
{
    const QString active = activeClientName.trimmed();
    // Needed before the comparison: a record without a name reads as an empty string, which would
    // equal a blank active name and be returned as that client's.
    if (active.isEmpty())
        return QJsonObject();
    const QJsonObject record = loadClientIntakeRecord();
    // The load has already turned a numeric name into text, so toString() does not come back empty
    // for it.
    const QString stored = record.value(QString::fromUtf8(intake::kKeyName)).toString().trimmed();
    if (stored.compare(active, Qt::CaseInsensitive) != 0)
        return QJsonObject();
    return record;
}

// ---- Active client ------------------------------------------------------------------------

void applyActiveClient(const ClientIntakeAnswers &answers, ActiveClient *active)
{
    // Without an active client object the process-wide summary, concern and goal below are still
    // set. The name gets the same trimming and upper-casing as in the stored record.
    if (active) {
        active->name = answers.value(intake::kKeyName).trimmed().toUpper();
        active->age = answers.value(intake::kKeyAge).trimmed();
        active->height = answers.value(intake::kKeyHeight).trimmed();
        active->weight = answers.value(intake::kKeyWeight).trimmed();
        active->sex = QString::fromLatin1(answers.male ? intake::kSexMale : intake::kSexFemale);
    }
    activeClientIntakeSummary() = buildClientIntakeSummary(answers);
    activeClientConcern() = answers.concerns.trimmed();
    activeClientGoal() = answers.goal.trimmed();
}

void clearActiveClient(ActiveClient *active)
{
    if (active)
        active->clear();
    activeClientConcern().clear();
    activeClientGoal().clear();
}
