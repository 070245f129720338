/*
 * Condenses an intake and a consultation document into one JSON brief. The intake feeds the
 * coverage figures and the list of open keys, while the document's body_systems feed the ranked
 * topics and its today_actions the first step. Topics are built in document order, sorted once
 * with the shared comparison, and the priorities are then picked from the sorted list, so they
 * keep the order of discussion_topics. consultationCoveragePercent sits on top of this: it reads
 * the figure from a stored brief and builds a new one only when the document has none.
 */
#include "consultation/core/ConsultationBrief.h"

#include "consultation/core/ConsultationCoreConstants.h"
#include "knowledge/SectionRecords.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace K = ConsultationCoreConstants;

namespace {

struct CoverageGroup
{
    const char *label;
    // One blank between keys and none at the ends: the split keeps empty parts, so a doubled blank
    // would become an empty key that counts as missing and raises the total.
    const char *keys; // blank-separated intake keys
};
// Two, four and four keys make the total of ten. Adding or removing a key changes the overall
// percentage, and the order here is the order of coverage_groups and missing_fields.
constexpr CoverageGroup kCoverageGroups[] = {
    {"Client priorities", "concerns wellness_goals"},
    {"Daily routines", "diet sleep stress activity"},
    {"Consultation safety context", "medications supplements allergies pregnancy_status"}};

int percentHalfUp(int part, int whole)
{
    // The 100.0 keeps the division in floating point: 2 of 3 gives 66.67, plus 0.5 is 67.17,
    // floored to 67. An empty group yields 0 instead of a division by zero.
    return whole > 0 ? int(std::floor(part * 100.0 / whole + 0.5)) : 0;
}

// Running totals over the groups handled so far. The size of missing equals total minus recorded,
// because a key either raises recorded or is appended to missing.
struct Coverage
{
    QJsonArray groups;
    QJsonArray missing;
    int recorded = 0;
    int total = 0;
};

void coverageGroupRecord(const QJsonObject &intake, const CoverageGroup &group, Coverage &coverage)
{
    const QStringList keys = QString::fromUtf8(group.keys).split(QLatin1Char(' '));
    int recorded = 0;
    for (const QString &key : keys) {
        // A key absent from the intake reads as an undefined value and is judged by the same test
        // as a placeholder answer.
        if (isRecordedAnswer(intake.value(key)))
            ++recorded;
        else
            coverage.missing.append(key);
    }
    QJsonObject record;
    record.insert(QStringLiteral("label"), QString::fromUtf8(group.label));
    record.insert(QStringLiteral("recorded"), recorded);
    record.insert(QStringLiteral("total"), keys.size());
    record.insert(QStringLiteral("percent"), percentHalfUp(recorded, keys.size()));
    coverage.groups.append(record);
    coverage.recorded += recorded;
    coverage.total += keys.size();
}

QString firstNonEmptyReason(const QJsonObject &system)
{
    // Tried in this order. A member that is absent, blank or not a text reads as empty here, so
    // the next one gets its turn.
    for (const char *key : {"plain_language_summary", "basis", "explanation"}) {
        const QString text = system.value(QLatin1String(key)).toString().trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// Smaller sorts earlier. The value 2 is also the limit below which buildConsultationBrief accepts
// a topic as a priority, so a new category placed here needs that test looked at as well.
int discussionOrder(const QString &status)
{
    if (status == QLatin1String("discussion_priority"))
        return 0;
    if (status == QLatin1String("wellness_support"))
        return 1;
    return 2;
}

// The body system's priority_rank; a system without one (null, missing, not
// a whole number) ranks after every ranked one.
int priorityRankOf(const QJsonObject &system)
{
    const QJsonValue rank = system.value(QStringLiteral("priority_rank"));
    // A rank of 2.5 or the text "2" counts as no rank. INT_MAX puts such a system behind the
    // ranked ones of its category without a separate flag.
    if (!rank.isDouble() || rank.toDouble() != std::floor(rank.toDouble()))
        return std::numeric_limits<int>::max();
    return rank.toInt(std::numeric_limits<int>::max());
}

QString firstAction(const QJsonObject &document)
{
    const QJsonArray actions = document.value(QStringLiteral("personalized_consultation"))
                                   .toObject()
                                   .value(QStringLiteral("today_actions"))
                                   .toArray();
    for (const QJsonValue &action : actions) {
        // An entry may be a plain text or an object with an "action" member. Other types read as
        // an empty object, give an empty text and are passed over.
        const QString text = action.isString() ? action.toString().trimmed()
                                               : action.toObject().value(QStringLiteral("action")).toString().trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8("Confirm the client's main concern and agree on one realistic starting step.");
}

} // namespace

bool isMissingAnswer(const QJsonValue &value)
{
    return !isRecordedAnswer(value);
}

bool discussionOrderLess(const QJsonObject &first, const QJsonObject &second, int firstRank, int secondRank)
{
    // The category outweighs the rank: order 0 with rank 5 comes before order 1 with rank 1. Two
    // topics equal in the four keys compare as equivalent, which leaves their order to the
    // caller's stable sort.
    const int firstOrder = first.value(QStringLiteral("discussion_order")).toInt();
    const int secondOrder = second.value(QStringLiteral("discussion_order")).toInt();
    if (firstOrder != secondOrder)
        return firstOrder < secondOrder;
    // The engine's own rank comes before the evidence count, so the handouts
    // name the focus areas the screen names, in its order.
    if (firstRank != secondRank)
        return firstRank < secondRank;
    const int firstCount = first.value(QStringLiteral("evidence_count")).toInt();
    const int secondCount = second.value(QStringLiteral("evidence_count")).toInt();
    if (firstCount != secondCount)
        return firstCount > secondCount;
    // QString's operator< compares UTF-16 code units, with no locale.
    return first.value(QStringLiteral("name")).toString() < second.value(QStringLiteral("name")).toString();
}

QJsonObject buildConsultationBrief(const QJsonObject &intake, const QJsonObject &document)
{
    Coverage coverage;
    for (const CoverageGroup &group : kCoverageGroups)
        coverageGroupRecord(intake, group, coverage);

    // Topics keep their document order until the stable sort.
    struct RankedTopic
    {
        QJsonObject topic;
        // Held beside the topic and not inside it, so the rank steers the sort without appearing
        // in the brief.
        int priorityRank;
    };
    QVector<RankedTopic> topics;
    int withEvidence = 0;
    int withoutEvidence = 0;
    for (const QJsonValue &value : document.value(QStringLiteral("body_systems")).toArray()) {
        const QJsonObject system = value.toObject();
        QJsonArray kept;
        QSet<QString> seen;
        for (const QJsonValue &item : system.value(QStringLiteral("evidence")).toArray()) {
            const QString field = item.toObject().value(QStringLiteral("field")).toString().trimmed();
            // Evidence counts distinct fields, and the first item for a field wins: "sleep", "
            // sleep " and "" leave one item. The item is kept as it stands; only the comparison
            // uses the trimmed name.
            if (field.isEmpty() || seen.contains(field))
                continue;
            seen.insert(field);
            kept.append(item);
        }
        // Such a system is counted but never becomes a topic, so withEvidence equals the number of
        // discussion topics.
        if (kept.isEmpty()) {
            ++withoutEvidence;
            continue;
        }
        ++withEvidence;
        const QJsonValue status = system.value(QStringLiteral("status"));
        QJsonObject topic;
        topic.insert(QStringLiteral("id"), system.value(QStringLiteral("id")));
        topic.insert(QStringLiteral("name"), system.value(QStringLiteral("name")));
        topic.insert(QStringLiteral("reason"), firstNonEmptyReason(system));
        topic.insert(QStringLiteral("status"), status.toString());
        topic.insert(QStringLiteral("evidence"), kept);
        topic.insert(QStringLiteral("evidence_count"), kept.size());
        topic.insert(QStringLiteral("discussion_order"), discussionOrder(status.toString()));
        topics.append({topic, priorityRankOf(system)});
    }
    std::stable_sort(topics.begin(), topics.end(), [](const RankedTopic &first, const RankedTopic &second) {
        return discussionOrderLess(first.topic, second.topic, first.priorityRank, second.priorityRank);
    });

    QJsonArray ranked;
    QJsonArray priorities;
    for (const RankedTopic &entry : topics) {
        const QJsonObject &topic = entry.topic;
        ranked.append(topic);
        // The list is already sorted, so this takes the leading topics up to the limit: orders 0,
        // 0, 1, 1, 2 give three priorities, while 1, 2, 2 give one.
        if (priorities.size() < K::kPriorityLimit && topic.value(QStringLiteral("discussion_order")).toInt() < 2)
            priorities.append(topic);
    }

    const char *headline = coverage.recorded == 0               ? "Start by listening to the client"
                           : coverage.recorded < coverage.total ? "Review recorded priorities and clarify the gaps"
                                                                : "Review the intake and choose a practical next step";
    QJsonObject brief;
    brief.insert(QStringLiteral("schema"), QString::fromUtf8(K::kBriefSchema));
    // Computed from the summed counts, not as a mean of the group percentages: 2 of 2, 1 of 4 and
    // 0 of 4 give 3 of 10, so 30, where the mean would be about 42.
    brief.insert(QStringLiteral("coverage_percent"), percentHalfUp(coverage.recorded, coverage.total));
    brief.insert(QStringLiteral("recorded_fields"), coverage.recorded);
    brief.insert(QStringLiteral("total_fields"), coverage.total);
    brief.insert(QStringLiteral("coverage_groups"), coverage.groups);
    brief.insert(QStringLiteral("missing_fields"), coverage.missing);
    brief.insert(QStringLiteral("systems_with_evidence"), withEvidence);
    brief.insert(QStringLiteral("systems_without_evidence"), withoutEvidence);
    brief.insert(QStringLiteral("priorities"), priorities);
    brief.insert(QStringLiteral("discussion_topics"), ranked);
    brief.insert(QStringLiteral("first_action"), firstAction(document));
    brief.insert(
        QStringLiteral("ranking_scope"),
        QString::fromUtf8("Discussion order uses the existing attention category and the consultation's focus order, "
                          "then distinct recorded field links. It is not disease severity or clinical certainty."));
    brief.insert(QStringLiteral("headline"), QString::fromUtf8(headline));
    brief.insert(QStringLiteral("scope"),
                 QString::fromUtf8("Bars show recorded intake coverage, not health, diagnosis, device measurements or "
                                   "disease probability. Missing information is not a normal result."));
    return brief;
}

int consultationCoveragePercent(const QJsonObject &intake, const QJsonObject &document)
{
    // A stored brief wins even if the intake now differs from it. The choice depends on the member
    // being present, not on its content.
    const QJsonObject brief = document.contains(QStringLiteral("consultation_brief"))
                                  ? document.value(QStringLiteral("consultation_brief")).toObject()
                                  : buildConsultationBrief(intake, document);
    // The bounds matter for stored figures, which may hold any number; a fraction is dropped, so
    // 79.9 reads as 79.
    return qBound(0, int(brief.value(QStringLiteral("coverage_percent")).toDouble()), 100);
}
