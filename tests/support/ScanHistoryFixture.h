/*
 * Fills each record from one random generator, passed by reference from scanHistory() through
 * scanRecord() to sentence(). Every draw moves that generator on, so the number and order of draws
 * are part of the result: adding, removing or moving one changes the values drawn after it, in
 * later records too. Draws inside the braced JSON lists have a fixed order, because C++ evaluates
 * such lists from left to right. Fields computed from the index alone do not shift.
 */
#pragma once

// Scan history records with the size and shape of real ones: a client, the
// acquisition figures and a consultation document of 47 body-system topics
// with evidence, suggestions and a twelve-week program (about 60 KB of JSON
// each, so 500 of them make a history of about 30 MB). Deterministic for a
// given generator seed. Shared by the tests and the benchmarks.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>

namespace vornexa::test {

// Must stay a true array, since sentence() takes its length with sizeof. Adding or removing a word
// changes the range of the draw, and so the text that a given seed produces.
inline const char *const kWords[] = {
    "sleep",   "hydration", "activity",     "stress",    "digestion", "energy",   "posture", "breathing",
    "routine", "balance",   "circulation",  "recovery",  "nutrition", "focus",    "weekly",  "morning",
    "evening", "habit",     "conversation", "review",    "gentle",    "steady",   "walking", "vegetables",
    "water",   "rest",      "screen",       "discussed", "client",    "reported", "prefers", "support",
    "goal",    "plan",      "education",    "wellness",
};

inline QString sentence(QRandomGenerator &rng, int words)
{
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += QLatin1Char(' ');
        // bounded() excludes its upper limit, so the 36 words give indexes 0 to 35. The cast to
        // int selects one overload of bounded(), which a size_t would leave ambiguous.
        text += QLatin1String(kWords[rng.bounded(int(sizeof kWords / sizeof *kWords))]);
    }
    text += QLatin1Char('.');
    // The full stop is already in place, so text[0] exists even when words is 0; the result is
    // then just ".".
    text[0] = text[0].toUpper();
    return text;
}

inline QJsonObject scanRecord(QRandomGenerator &rng, int index)
{
    QJsonArray systems;
    // These lengths set most of the record's size. A topic holds 121 words: 3 x 14 of evidence, 3
    // of title, 40 of explanation and 3 x 12 of suggestions, which makes 5687 words over 47
    // topics.
    for (int s = 0; s < 47; ++s) {
        QJsonArray evidence;
        for (int e = 0; e < 3; ++e)
            evidence.append(QJsonObject{{QStringLiteral("source"), QStringLiteral("intake")},
                                        {QStringLiteral("field"), QStringLiteral("lifestyle_%1").arg(e)},
                                        {QStringLiteral("text"), sentence(rng, 14)}});
        // The status follows the topic number, not the generator: 0, 3, 6 and so on up to 45 are
        // "discuss", 16 of the 47, and the rest are "observe".
        systems.append(QJsonObject{
            {QStringLiteral("topic_id"), QStringLiteral("topic-%1").arg(s)},
            {QStringLiteral("title"), sentence(rng, 3)},
            {QStringLiteral("status"), s % 3 ? QStringLiteral("observe") : QStringLiteral("discuss")},
            {QStringLiteral("attention_level"), rng.bounded(5)},
            {QStringLiteral("explanation_confidence"), rng.bounded(100) / 100.0},
            {QStringLiteral("explanation"), sentence(rng, 40)},
            {QStringLiteral("evidence"), evidence},
            {QStringLiteral("suggestions"), QJsonArray{sentence(rng, 12), sentence(rng, 12), sentence(rng, 12)}},
        });
    }
    QJsonArray readings;
    // A draw of 437 becomes 43.7. Values run from 0 to 99.9, so some can fall outside the fixed
    // reference range.
    for (int r = 0; r < 20; ++r)
        readings.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Reading %1").arg(r)},
                                    {QStringLiteral("value"), rng.bounded(1000) / 10.0},
                                    {QStringLiteral("unit"), QStringLiteral("idx")},
                                    {QStringLiteral("reference"), QStringLiteral("10 - 90")}});
    QJsonArray plan;
    for (int p = 0; p < 12; ++p)
        plan.append(QJsonObject{{QStringLiteral("week"), p + 1},
                                {QStringLiteral("focus"), sentence(rng, 6)},
                                {QStringLiteral("actions"), QJsonArray{sentence(rng, 10), sentence(rng, 10)}}});
    // The remaining draws happen here, after those for topics, readings and plan. The index keeps
    // session ids distinct within a history, whatever the eight zero-padded hex digits turn out to
    // be. Index 61 gives age 21 (20 + 61 % 60) and "female", as it is odd; ages stay within 20 to
    // 79.
    return QJsonObject{
        {QStringLiteral("schema"), QStringLiteral("halcyrentix.vorn.scan-result.v1")},
        {QStringLiteral("session_id"),
         QStringLiteral("S-%1-%2").arg(index).arg(rng.generate(), 8, 16, QLatin1Char('0'))},
        {QStringLiteral("client"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("Client %1").arg(index)},
                     {QStringLiteral("age"), 20 + index % 60},
                     {QStringLiteral("sex"), index % 2 ? QStringLiteral("female") : QStringLiteral("male")},
                     {QStringLiteral("concerns"), sentence(rng, 20)},
                     {QStringLiteral("goals"), sentence(rng, 20)}}},
        {QStringLiteral("acquisition"), QJsonObject{{QStringLiteral("elapsed_seconds"), 60},
                                                    {QStringLiteral("packet_count"), rng.bounded(5000)},
                                                    {QStringLiteral("largest_gap_ms"), rng.bounded(5000)}}},
        {QStringLiteral("readings"), readings},
        {QStringLiteral("consultation"),
         QJsonObject{{QStringLiteral("schema"), QStringLiteral("halcyrentix-intake-wellness-v10")},
                     {QStringLiteral("body_systems"), systems},
                     {QStringLiteral("program"), plan},
                     {QStringLiteral("summary"), sentence(rng, 120)}}},
    };
}

// A history of count records, newest first, session ids "S-<index>-<hex>".
inline QJsonDocument scanHistory(int count, quint32 seed = 20261212)
{
    // Created once, outside the loop, so that records differ from each other. With the same seed,
    // a history of 10 equals the first 10 records of a history of 500. A count of 0 gives a
    // document holding an empty array.
    QRandomGenerator rng(seed);
    QJsonArray history;
    for (int i = 0; i < count; ++i)
        history.append(scanRecord(rng, i));
    return QJsonDocument(history);
}

} // namespace vornexa::test
