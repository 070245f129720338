#include "storage/ClientIntakeRecord.h"

#include "storage/ClientIntakeConstants.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageLogging.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// ---- Answers and active client ----------------------------------------------------

QString ClientIntakeAnswers::value(const char *name) const
{
    return values.value(key(name));
}

void ClientIntakeAnswers::setValue(const char *name, const QString &text)
{
    values.insert(key(name), text);
}

void ActiveClient::clear()
{
    name.clear();
    age.clear();
    sex.clear();
    height.clear();
    weight.clear();
}

QString &activeClientConcern()
{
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
        if (answers.value(required).trimmed().isEmpty())
            missing.append(key(required));
    }
    return missing;
}

QJsonObject buildClientIntakeRecord(const ClientIntakeAnswers &answers)
{
    QJsonObject record;
    for (const char *screening : intake::kScreeningKeys)
        record.insert(key(screening), answers.value(screening).trimmed());
    for (const char *answer : intake::kAnswerKeys)
        record.insert(key(answer), answers.value(answer).trimmed());
    record.insert(key(intake::kKeyName), answers.value(intake::kKeyName).trimmed().toUpper());
    record.insert(key(intake::kKeyGender), QString::fromLatin1(answers.male ? intake::kSexMale : intake::kSexFemale));

    const QString concerns = answers.concerns.trimmed();
    record.insert(key(intake::kKeyComplaints), concerns);
    record.insert(key(intake::kKeyConcerns), concerns);
    record.insert(key(intake::kKeyGoals), answers.goal.trimmed());
    record.insert(key(intake::kKeyConditions), QJsonArray::fromStringList(answers.conditions));
    return record;
}

QString buildClientIntakeSummary(const ClientIntakeAnswers &answers)
{
    QString summary;
    for (const intake::SummaryLine &line : intake::kSummaryLines) {
        const QString text = answers.value(line.key).trimmed();
        if (!text.isEmpty())
            summary += QString::fromLatin1(line.label) + QStringLiteral(": ") + text + QLatin1Char('\n');
    }
    if (!answers.conditions.isEmpty()) {
        summary += QString::fromLatin1(intake::kSummaryConditionsHeading)
                   + answers.conditions.join(QString::fromLatin1(intake::kSummaryConditionsSeparator));
    }
    return summary;
}

// ---- Store ------------------------------------------------------------------------------

bool saveClientIntakeRecord(const QJsonObject &record, QString *error)
{
    QString saveError;
    if (!saveProtectedJson(key(intake::kLastPatientFile), QJsonDocument(record), &saveError, true)) {
        qCWarning(lcClientSession, "%s", qUtf8Printable(saveError));
        if (error)
            *error = saveError;
        return false;
    }
    return true;
}

QJsonObject loadClientIntakeRecord()
{
    const QJsonDocument document = loadProtectedJson(key(intake::kLastPatientFile));
    return document.isObject() ? document.object() : QJsonObject();
}

QJsonObject loadClientIntakeRecordFor(const QString &activeClientName)
{
    const QString active = activeClientName.trimmed();
    if (active.isEmpty())
        return QJsonObject();
    const QJsonObject record = loadClientIntakeRecord();
    const QString stored = record.value(key(intake::kKeyName)).toString().trimmed();
    if (stored.compare(active, Qt::CaseInsensitive) != 0)
        return QJsonObject();
    return record;
}

// ---- Active client ------------------------------------------------------------------------

void applyActiveClient(const ClientIntakeAnswers &answers, ActiveClient *active)
{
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
