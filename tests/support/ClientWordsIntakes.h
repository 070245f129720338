#pragma once

// Intakes whose answers a translation could mistake for its own wording:
// answers over several lines, a word too long for a 58 mm line, answers that
// are body-system names or the program's button and section words, a figure
// written with a comma, answers equal to table rows (the follow-up preference
// among them) and answers holding the program's own marker character. The
// summaries, the A4 pages and the workspace in every report language must
// show each answer as typed and every program text as the text table gives
// it.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTest>
#include <QVector>

#include <initializer_list>

namespace vornexa::test {

struct ClientWordsIntake
{
    const char *name;
    QJsonObject client;
};

inline QJsonObject clientWordsBase(const QString &name)
{
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("age"), QStringLiteral("44")},
                       {QStringLiteral("gender"), QStringLiteral("Female")},
                       {QStringLiteral("height"), QStringLiteral("160")},
                       {QStringLiteral("weight"), QStringLiteral("62")},
                       {QStringLiteral("sleep"), QStringLiteral("Poor")},
                       {QStringLiteral("stress"), QStringLiteral("High")},
                       {QStringLiteral("diet"), QStringLiteral("Fast Food")},
                       {QStringLiteral("activity"), QStringLiteral("Sedentary")},
                       {QStringLiteral("hydration"), QStringLiteral("Under 4 glasses")}};
}

inline QJsonObject withAnswers(QJsonObject client, const QJsonObject &answers)
{
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it)
        client.insert(it.key(), it.value());
    return client;
}

inline QVector<ClientWordsIntake> clientWordsIntakes()
{
    return {
        {"multi-line answers",
         withAnswers(clientWordsBase(QStringLiteral("Lorna Dizon")),
                     {{QStringLiteral("concerns"), QStringLiteral("Sleep.\nBlood pressure.\nHydration.")},
                      {QStringLiteral("wellness_goals"), QStringLiteral("- Sleep\n- Diet\n- Activity")}})},
        {"a 40-character word",
         withAnswers(clientWordsBase(QStringLiteral("Mila Ocampo")),
                     {{QStringLiteral("concerns"),
                       QStringLiteral("Tiredness after Supercalifragilisticexpialidociousnesses shifts")},
                      {QStringLiteral("wellness_goals"), QStringLiteral("Sleep better")}})},
        {"body-system names",
         withAnswers(clientWordsBase(QStringLiteral("Rosa Lim")),
                     {{QStringLiteral("concerns"), QStringLiteral("Sleep & recovery")},
                      {QStringLiteral("wellness_goals"), QStringLiteral("Heart & circulation")},
                      {QStringLiteral("conditions"),
                       QJsonArray{QStringLiteral("Sleep & recovery"), QStringLiteral("Heart & circulation")}}})},
        {"the program's own words", withAnswers(clientWordsBase(QStringLiteral("Close")),
                                                {{QStringLiteral("concerns"), QStringLiteral("Next")},
                                                 {QStringLiteral("wellness_goals"), QStringLiteral("Overview")},
                                                 {QStringLiteral("diet"), QStringLiteral("Diet")},
                                                 {QStringLiteral("consultation_notes"), QStringLiteral("Session")},
                                                 {QStringLiteral("conditions"), QJsonArray{QStringLiteral("Diet")}}})},
        {"a figure with a comma",
         withAnswers(clientWordsBase(QStringLiteral("Nina Reyes")),
                     {{QStringLiteral("concerns"), QStringLiteral("Joint stiffness in the morning")},
                      {QStringLiteral("wellness_goals"), QStringLiteral("Walk daily")},
                      {QStringLiteral("supplements"), QStringLiteral("Fish oil 1,000 mg, vitamin D")},
                      {QStringLiteral("medications"), QStringLiteral("Metformin 1,000 mg")},
                      {QStringLiteral("allergies"), QStringLiteral("Amoxicillin 1,000 mg, shrimp")}})},
        {"answers equal to table rows and a typed marker",
         withAnswers(clientWordsBase(QStringLiteral("Ana Cruz")),
                     {{QStringLiteral("concerns"), QString::fromUtf8("\uFDD1Sleep")},
                      {QStringLiteral("wellness_goals"), QStringLiteral("Your goal")},
                      {QStringLiteral("followup_preference"), QStringLiteral("Review date")},
                      {QStringLiteral("blood_pressure"), QStringLiteral("150/95")},
                      {QStringLiteral("meals"), QStringLiteral("Irregular")}})},
        {"a table sentence as the follow-up",
         withAnswers(clientWordsBase(QStringLiteral("Joy Tan")),
                     {{QStringLiteral("concerns"), QStringLiteral("Overview")},
                      {QStringLiteral("wellness_goals"), QString::fromUtf8("Diet \uFDD1")},
                      {QStringLiteral("followup_preference"),
                       QStringLiteral("Choose a practical follow-up date and one daily observation to track.")},
                      {QStringLiteral("blood_pressure"), QStringLiteral("165/100")}})},
    };
}

// Columns "language" and "client": each intake above in each of the
// languages given.
inline void addClientWordsRows(std::initializer_list<const char *> languages)
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonObject>("client");
    for (const char *language : languages) {
        for (const ClientWordsIntake &intake : clientWordsIntakes())
            QTest::addRow("%s %s", language, intake.name) << QString::fromLatin1(language) << intake.client;
    }
}

// The table the 58 mm summary and its receipt are checked over: each report
// language, concise and extended, each intake above. Columns "language",
// "extended" and "client".
inline void addSummaryLanguageRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QJsonObject>("client");
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true}) {
            for (const ClientWordsIntake &intake : clientWordsIntakes())
                QTest::addRow("%s %s %s", language, extended ? "extended" : "concise", intake.name)
                    << QString::fromLatin1(language) << extended << intake.client;
        }
    }
}

} // namespace vornexa::test
