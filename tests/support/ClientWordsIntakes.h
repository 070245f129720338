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
        // The row's name is made before the row: an optimising build takes
        // a name printed from a list given in by the caller for one that may
        // be null (-Wformat-overflow).
        for (const ClientWordsIntake &intake : clientWordsIntakes())
            QTest::newRow((QByteArray(language) + ' ' + intake.name).constData())
                << QString::fromLatin1(language) << intake.client;
    }
}

// The rows of a table over each report language, concise and extended, and
// each intake given. Columns "language", "extended" and "client".
inline void addLanguageRows(const QVector<ClientWordsIntake> &intakes)
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QJsonObject>("client");
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true}) {
            for (const ClientWordsIntake &intake : intakes)
                QTest::addRow("%s %s %s", language, extended ? "extended" : "concise", intake.name)
                    << QString::fromLatin1(language) << extended << intake.client;
        }
    }
}

// The table the 58 mm summary and its receipt are checked over: the intakes
// above in each language and form.
inline void addSummaryLanguageRows()
{
    addLanguageRows(clientWordsIntakes());
}

// Client strings every cut, wrap and receipt must keep whole, character by
// character as a reader sees them: an emoji run, a family joined by
// zero-width joiners, a flag, a skin tone, letters written with combining
// accents, a 54-letter hyphenated name and an e-mail address too long for a
// 58 mm line. Each is the whole of one answer (or the name), so an output
// either shows it as typed or cuts it between characters.
inline QVector<ClientWordsIntake> clientCharacterIntakes()
{
    const QString droplets = QString::fromUtf8("\U0001F4A7").repeated(40);
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString flag = QString::fromUtf8("\U0001F1F5\U0001F1ED");
    const QString thumb = QString::fromUtf8("\U0001F44D\U0001F3FD");
    const QString hoa = QString::fromUtf8("Nguye\u0302\u0303n Thi\u0323 Hoa \U0001F60A");
    const QString rosario = QStringLiteral("Rosario Dimaculangan-Pangilinanvillanueva-Buenaventura");
    const QString address = QStringLiteral("rosario.dimaculangan.pangilinan@bayanihan-wellness.example.ph");
    const auto intake = [](const QString &name, const QString &concern, const QString &goal) {
        return withAnswers(clientWordsBase(name),
                           {{QStringLiteral("concerns"), concern},
                            {QStringLiteral("wellness_goals"), goal},
                            {QStringLiteral("pregnancy_status"), QStringLiteral("Not pregnant")}});
    };
    return {
        {"an emoji run",
         intake(hoa, QStringLiteral("Thirsty all day ") + droplets, QStringLiteral("Drink water ") + droplets)},
        {"a ZWJ family and a flag",
         intake(QStringLiteral("Ana ") + family, QStringLiteral("Worried for the family ") + family.repeated(12),
                QStringLiteral("Home ") + flag.repeated(20))},
        // 160 cm and 70 kg: the BMI band line reads "OVERWEIGHT RANGE".
        {"a skin tone", withAnswers(intake(QStringLiteral("Lito Bautista ") + thumb, thumb.repeated(40),
                                           QStringLiteral("Walk daily ") + thumb),
                                    {{QStringLiteral("weight"), QStringLiteral("70")}})},
        {"decomposed accents", intake(hoa, QString::fromUtf8("Me\u0301ndez Pen\u0303a: cansancio"),
                                      QString::fromUtf8("Dormir mejor, sin cafe\u0301 \U0001F60A"))},
        {"a 54-letter name and an e-mail address",
         intake(rosario, QStringLiteral("Please send the plan to ") + address,
                QStringLiteral("Write to ") + address + QStringLiteral(" weekly"))},
    };
}

// The table the client's characters are checked over: the intakes above in
// each language and form.
inline void addCharacterLanguageRows()
{
    addLanguageRows(clientCharacterIntakes());
}

// A character a client typed (pasted) into the name, the concern and the
// goal, with the same answers as every output must show them: a control
// character (U+0019-U+001F, BEL, ESC) drawn nowhere with the letters around
// it as typed, a typed line or paragraph break (CR, NEL, VT, FF, U+2028,
// U+2029) one blank between the words, the layout's frame characters
// U+FDD0/U+FDD1 (alone and in pairs), the other noncharacters (U+FFFE,
// U+FFFF, U+1FFFE) and the word joiner drawn nowhere, half a surrogate pair
// the replacement character U+FFFD, ten marks stacked on a letter three,
// answers of only invisible or blank-looking characters no answers, and
// lines that held only a control character no lines at all. "typed" is the
// intake as stored; "shown" the intake of a client who typed what the
// outputs show.
struct TypedCharacterIntake
{
    QString name;
    QJsonObject typed;
    QJsonObject shown;
};

inline QVector<TypedCharacterIntake> typedCharacterIntakes()
{
    constexpr int kShownMarks = 3; // marks the outputs keep on one letter
    struct Answers
    {
        QString name;
        QString concern;
        QString goal;
    };
    const auto intake = [](const Answers &answers) {
        return withAnswers(clientWordsBase(answers.name), {{QStringLiteral("concerns"), answers.concern},
                                                           {QStringLiteral("wellness_goals"), answers.goal}});
    };
    // '#' stands where the character is typed.
    const auto row = [&intake](const QString &label, const QString &typed, const QString &shown, const Answers &at) {
        const auto put = [&at](const QString &with) {
            return Answers{QString(at.name).replace(QLatin1Char('#'), with),
                           QString(at.concern).replace(QLatin1Char('#'), with),
                           QString(at.goal).replace(QLatin1Char('#'), with)};
        };
        return TypedCharacterIntake{label, intake(put(typed)), intake(put(shown))};
    };
    // Inside the name's words; after the answers' words, so that the rules
    // read the same words in both intakes.
    const Answers insideWords{QStringLiteral("Lu#cia Ber#nal Ro#sas"), QStringLiteral("Tired# after lunch#"),
                              QStringLiteral("Walk# daily and sleep# early")};
    const Answers betweenWords{QStringLiteral("Ana#Cruz"), QStringLiteral("Tired after lunch#Stiff knees"),
                               QStringLiteral("Walk 20 min#Drink water")};
    const Answers beforeWords{QStringLiteral("#Lea Cruz Ramos"), QStringLiteral("#Sleep badly"),
                              QStringLiteral("#Sleep better")};
    QVector<TypedCharacterIntake> rows;
    for (char16_t control : {u'\u0019', u'\u001A', u'\u001B', u'\u001C', u'\u001D', u'\u001E', u'\u001F', u'\u0007'})
        rows << row(QStringLiteral("U+%1 inside words")
                        .arg(QString::number(unsigned(control), 16).toUpper().rightJustified(4, QLatin1Char('0'))),
                    QString(QChar(control)), QString(), insideWords);
    for (char16_t brk : {u'\r', u'\u0085', u'\u000B', u'\u000C', u'\u2028', u'\u2029'})
        rows << row(QStringLiteral("U+%1 between words")
                        .arg(QString::number(unsigned(brk), 16).toUpper().rightJustified(4, QLatin1Char('0'))),
                    QString(QChar(brk)), QStringLiteral(" "), betweenWords);
    const QChar open(0xFDD0);
    const QChar close(0xFDD1);
    rows << row(QStringLiteral("U+FDD0 before words"), QString(open), QString(), beforeWords)
         << row(QStringLiteral("U+FDD1 before words"), QString(close), QString(), beforeWords)
         << row(QStringLiteral("U+FDD0 U+FDD1 before words"), QString(open) + close, QString(), beforeWords)
         << row(QStringLiteral("U+FDD1 U+FDD0 before words"), QString(close) + open, QString(), beforeWords)
         << row(QStringLiteral("U+FFFE U+FFFF U+1FFFE inside words"), QString::fromUtf8("\uFFFE\uFFFF\U0001FFFE"),
                QString(), insideWords)
         << row(QStringLiteral("U+2060 inside words"), QString::fromUtf8("\u2060"), QString(), insideWords)
         << row(QStringLiteral("half a surrogate pair inside words"), QString(QChar(0xD800)),
                QString::fromUtf8("\uFFFD"), insideWords)
         << row(QStringLiteral("ten stacked marks inside words"), QString(QChar(0x0301)).repeated(10),
                QString(QChar(0x0301)).repeated(kShownMarks), insideWords);
    // Answers that show nothing print as answers left blank.
    rows << TypedCharacterIntake{
        QStringLiteral("answers of only invisible characters"),
        intake({QStringLiteral("Lucia Bernal"), QString::fromUtf8("\u2800\u3164"), QString::fromUtf8("\u200B\u115F")}),
        intake({QStringLiteral("Lucia Bernal"), QString(), QString()})};
    // Six lines of one control character each between two answer lines.
    const QString sixLines = QStringLiteral("\n\u0007\n\u001B\n\u0019\n\u001C\n\u001E\n\u001F\n");
    rows << TypedCharacterIntake{
        QStringLiteral("lines holding only a control character"),
        intake({QStringLiteral("Lucia Bernal"),
                QStringLiteral("Tired after lunch") + sixLines + QStringLiteral("Stiff knees"),
                QStringLiteral("Walk daily") + sixLines + QStringLiteral("Drink water")}),
        intake({QStringLiteral("Lucia Bernal"), QStringLiteral("Tired after lunch\nStiff knees"),
                QStringLiteral("Walk daily\nDrink water")})};
    return rows;
}

// Clients whose words carry a direction of their own: a name that starts
// with a right-to-left override (U+202E) or embedding (U+202B) or ends
// with a right-to-left mark (U+200F), an override inside one answer of a
// list, Arabic and Hebrew answers and a Hebrew name. Each value keeps its
// own direction; the program's words around it (the labels, the
// separators, the age and sex, the session reference) read in their own
// order on every output. Age, sex and session are the same for every row.
struct DirectionIntake
{
    const char *name;
    QJsonObject client;
};

constexpr char kDirectionSessionId[] = "55a9c0e44d18b7a2c9f3";

inline QVector<DirectionIntake> directionIntakes()
{
    const auto intake = [](const QString &name, const QJsonObject &answers) {
        return withAnswers(clientWordsBase(name), answers);
    };
    const QString santos = QStringLiteral("Maria Lourdes Santos");
    const QJsonObject lists{
        {QStringLiteral("medications"), QStringLiteral("Amlodipine 5 mg")},
        {QStringLiteral("supplements"), QStringLiteral("None")},
        {QStringLiteral("conditions"),
         QJsonArray{QStringLiteral("Hypertension"), QStringLiteral("Gout"), QStringLiteral("Asthma")}},
        {QStringLiteral("concerns"), QStringLiteral("Sleep badly")},
        {QStringLiteral("wellness_goals"), QStringLiteral("Walk daily")}};
    return {
        {"a name starting with U+202E", intake(QString::fromUtf8("\u202E") + santos, lists)},
        {"a name starting with U+202B", intake(QString::fromUtf8("\u202B") + santos, lists)},
        {"a name ending in U+200F", intake(santos + QString::fromUtf8("\u200F"), lists)},
        {"an override in one answer of each list",
         intake(santos, {{QStringLiteral("medications"), QString::fromUtf8("Amlodipine 5 mg\u202E twice daily")},
                         {QStringLiteral("supplements"), QStringLiteral("None")},
                         {QStringLiteral("conditions"), QJsonArray{QString::fromUtf8("\u202EHypertension"),
                                                                   QStringLiteral("Gout"), QStringLiteral("Asthma")}},
                         {QStringLiteral("concerns"), QString::fromUtf8("\u202ESleep badly")},
                         {QStringLiteral("wellness_goals"), QStringLiteral("Walk daily")}})},
        {"Arabic and Hebrew answers",
         intake(santos, {{QStringLiteral("medications"), QString::fromUtf8("أملوديبين 5 mg")},
                         {QStringLiteral("supplements"), QStringLiteral("None")},
                         {QStringLiteral("conditions"),
                          QJsonArray{QString::fromUtf8("ضغط الدم 150/95"), QString::fromUtf8("סוכרת type 2")}},
                         {QStringLiteral("concerns"), QString::fromUtf8("ضغط الدم")},
                         {QStringLiteral("wellness_goals"), QString::fromUtf8("ללכת כל יום")}})},
        {"a Hebrew name", intake(QString::fromUtf8("מריה סנטוס"), lists)},
    };
}

} // namespace vornexa::test
