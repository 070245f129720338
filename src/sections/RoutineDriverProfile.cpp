#include "sections/RoutineDriverProfile.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"
#include "sections/SectionsConstants.h"

#include <QJsonArray>

namespace {

using namespace SectionsConstants;

const DriverAnswerLine &chooseLine(const DriverDefinition &driver, const QString &answer)
{
    for (const DriverAnswerLine &line : driver.lines) {
        if (line.negativeAnswer) {
            if (isNegativeAnswer(answer))
                return line;
            continue;
        }
        const QStringList answers = splitPipeList(QString::fromUtf8(line.answers));
        if (answers.isEmpty() || answers.contains(answer))
            return line;
    }
    return driver.lines[2];
}

} // namespace

QJsonObject buildRoutineDriverProfile(const QJsonObject &intake)
{
    QJsonArray drivers;
    for (const DriverDefinition &driver : kDrivers) {
        const QString field = QString::fromUtf8(driver.field);
        const QString answer = normalizeTermText(intake.value(field).toString());
        const DriverAnswerLine &line = chooseLine(driver, answer);
        makeRoutineDriverRecord(intake, drivers, QString::fromUtf8(driver.id), QString::fromUtf8(driver.label), field,
                                line.level, QString::fromUtf8(line.explanation),
                                splitPipeList(QString::fromUtf8(driver.sources)));
    }

    int recorded = 0;
    int focus = 0;
    int supportive = 0;
    QJsonArray discussFirst;
    for (const QJsonValue &value : drivers) {
        const QJsonObject driver = value.toObject();
        if (driver.value(QStringLiteral("recorded")).toBool())
            ++recorded;
        const int level = driver.value(QStringLiteral("attention_level")).toInt();
        if (level >= 3) {
            ++focus;
            if (discussFirst.size() < kDiscussFirstCap)
                discussFirst.append(driver.value(QStringLiteral("label")).toString());
        } else if (level == 1) {
            ++supportive;
        }
    }

    QJsonObject profile;
    profile.insert(QStringLiteral("drivers"), drivers);
    profile.insert(QStringLiteral("recorded_count"), recorded);
    profile.insert(QStringLiteral("focus_count"), focus);
    profile.insert(QStringLiteral("supportive_count"), supportive);
    profile.insert(QStringLiteral("discuss_first"), discussFirst);
    profile.insert(QStringLiteral("scale"), QString::fromUtf8(kRoutineScale));
    profile.insert(QStringLiteral("scope"), QString::fromUtf8(kRoutineScope));
    return profile;
}
