/*
 * Summarises per-system attention levels by theme for navigating the consultation. A fixed table
 * decides which body-system ids belong together; the builder looks them up in an index of the
 * assessments and gathers sum, count, peak and focus names in one pass. Domains come out in table
 * order even when none of their members was assessed, and a system whose id is not in the table
 * has no influence on the result.
 */
#include "sections/ConsultationDomains.h"

#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <cmath>

namespace {

// Member ids are matched exactly against the assessments, and one without a match is dropped
// silently, so renaming a body system means changing this table too.
struct DomainDefinition
{
    const char *id;
    const char *label;
    const char *members; // body-system ids, "|" separated, in listed order
};

// Row order fixes the order of the domains, and the order inside members fixes that of
// focus_systems. No id occurs twice, so a system weighs on one domain only.
constexpr DomainDefinition kDomains[] = {
    {"cardiometabolic", "Circulation & metabolism",
     "heart-circulation|blood-nutrient-transport|metabolism-blood-sugar|liver-gallbladder|kidney-urinary"},
    {"food-digestion", "Food & digestive comfort", "digestive|oral-dental|skin-hair-nails"},
    {"recovery-resilience", "Recovery & resilience",
     "brain-nervous|sleep-recovery|immune-resilience|hormonal-reproductive"},
    {"movement-senses", "Movement, breathing & senses", "muscle-bone-joint|respiratory|eyes-vision|ears-balance"},
};

// A whole number clamped to 1..4; anything else counts as 1.
int memberLevel(const QJsonValue &value)
{
    // A number stored as text, such as "3", is not converted and counts as 1.
    if (!value.isDouble())
        return 1;
    const double level = value.toDouble();
    if (!std::isfinite(level) || std::floor(level) != level)
        return 1;
    // Clamping while still a double keeps the cast in range: 0 becomes 1, and 1e12 becomes 4
    // instead of overflowing an int.
    return int(qBound(1.0, level, 4.0));
}

} // namespace

QJsonObject buildConsultationDomains(const QJsonArray &bodySystems)
{
    using namespace SectionsConstants;
    const QMap<QString, QJsonObject> systemsById = indexObjectsById(bodySystems);

    QJsonArray domains;
    for (const DomainDefinition &domain : kDomains) {
        int sum = 0;
        int count = 0;
        int highest = 1;
        QJsonArray focus;
        for (const QString &memberId : splitPipeList(QString::fromUtf8(domain.members))) {
            const auto found = systemsById.constFind(memberId);
            // An absent member is left out of the count too, so the mean covers only systems that
            // were assessed.
            if (found == systemsById.constEnd())
                continue;
            const int level = memberLevel(found->value(QStringLiteral("wellness_attention_level")));
            sum += level;
            ++count;
            highest = qMax(highest, level);
            if (level >= 3)
                focus.append(found->value(QStringLiteral("name")).toString());
        }
        double mean = 0.0;
        int conversationLevel = 0;
        if (count > 0) {
            // Rounds halves up, first to one decimal and then to a whole level. Levels 1, 2 and 4
            // give 7 / 3, stored as 2.3 and shown as level 2; levels 2 and 3 give 2.5 and level 3.
            // The enclosing count test prevents a division by zero and leaves both values at 0 for
            // a domain without members.
            mean = std::floor(double(sum) * 10.0 / double(count) + 0.5) / 10.0;
            conversationLevel = qBound(1, int(std::floor(mean + 0.5)), 4);
        }
        QJsonObject object;
        object.insert(QStringLiteral("id"), QString::fromUtf8(domain.id));
        object.insert(QStringLiteral("label"), QString::fromUtf8(domain.label));
        object.insert(QStringLiteral("conversation_attention_level"), conversationLevel);
        object.insert(QStringLiteral("mean_attention_level"), mean);
        object.insert(QStringLiteral("highest_attention_level"), highest);
        object.insert(QStringLiteral("system_count"), count);
        object.insert(QStringLiteral("focus_systems"), focus);
        object.insert(QStringLiteral("basis"), QString::fromUtf8(kDomainBasis));
        domains.append(object);
    }

    QJsonObject section;
    section.insert(QStringLiteral("domains"), domains);
    section.insert(QStringLiteral("scale"), QString::fromUtf8(kDomainScale));
    section.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "Grouped consultation navigation only. The compass is not a body measurement, health score, diagnosis, or "
            "disease-severity chart."));
    return section;
}
