/*
 * Builds the report model from a scan record: a JSON object that either says it is not ready, with
 * a message, or holds the assessment's panels with the source readings sorted into them.
 * buildBodyReportModel first checks the scan, then the saved calculation, then the reference pack,
 * and maps readings only after that. A reading finds its topic through a number, a topic text or
 * its own name, in that order, and 0 stands for no topic. The lookups are built from constant
 * tables on first use and only read afterwards.
 */
#include "report/BodyReportModel.h"

#include "knowledge/IntakeAssessment.h"
#include "report/CompletedUsbScan.h"
#include "report/ReportConstants.h"
#include "report/ReportText.h"

#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using namespace ReportConstants;

namespace {

// The position is the topic's identity: the first entry is topic 1, the last topic 47. The number
// of entries has to equal kTopicCount, because categoryNameByNumber indexes up to it. Moving a
// name renumbers topics, and rewording one changes which topic texts match it.
constexpr const char *kTopicNames[] = {"Cardiovascular and cerebrovascular",
                                       "Gastrointestinal function",
                                       "Liver function",
                                       "Gallbladder function",
                                       "Pancreatic function",
                                       "Kidney function",
                                       "Lung function",
                                       "Brain nerve",
                                       "Bone disease",
                                       "Bone mineral density",
                                       "Rheumatoid bone disease",
                                       "Bone growth index",
                                       "Blood sugar",
                                       "Trace elements",
                                       "Vitamins",
                                       "Amino acids",
                                       "Coenzymes",
                                       "Endocrine system",
                                       "Immune system",
                                       "Human toxins",
                                       "Heavy metals",
                                       "Basic physical quality",
                                       "Allergy",
                                       "Skin",
                                       "Eye",
                                       "Collagen",
                                       "Large-intestine function",
                                       "Thyroid",
                                       "Obesity",
                                       "Channels and collaterals",
                                       "Heart and brain pulse",
                                       "Blood lipids",
                                       "Prostate (male)",
                                       "Male sexual function",
                                       "Sperm and semen",
                                       "Element of human",
                                       "Gynecology",
                                       "Menstrual cycle",
                                       "Breast",
                                       "ADHD (children)",
                                       "Trace elements (children)",
                                       "Vitamins (children)",
                                       "Amino acids (children)",
                                       "Coenzymes (children)",
                                       "Comprehensive report",
                                       "Blood lipids (additional report)",
                                       "Fatty acids"};

const QStringList &topicNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const char *name : kTopicNames)
            list << QString::fromUtf8(name);
        return list;
    }();
    return names;
}

// Keeps the order of topicNames(), so an index found here is the topic number less one.
const QStringList &topicNameKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const QString &name : topicNames())
            list << normalizedReportKey(name);
        return list;
    }();
    return keys;
}

// The alias keys are taken as written, so the table must hold them in the form normalizedReportKey
// produces or they will not be found. If a key occurs twice, the later entry wins.
const QMap<QString, int> &topicAliases()
{
    static const QMap<QString, int> aliases = [] {
        QMap<QString, int> map;
        for (const TopicAlias &alias : kTopicAliases)
            map.insert(QString::fromLatin1(alias.key), alias.topic);
        return map;
    }();
    return aliases;
}

// As with the aliases, these keys must already be in normalized form, since the reading's name is
// normalized before the lookup.
const QSet<QString> &cardiovascularReadingKeys()
{
    static const QSet<QString> keys = [] {
        QSet<QString> set;
        for (const char *key : kCardiovascularReadingKeys)
            set.insert(QString::fromLatin1(key));
        return set;
    }();
    return keys;
}

// Turns any number that is not a topic into "no topic": 47 stays 47, while 48 and -3 become 0.
int topicOrZero(int number)
{
    return number >= 1 && number <= kTopicCount ? number : 0;
}

// If the text matches the number expression, that number decides alone: one out of range gives 0,
// and the names are not tried.
int topicFromText(const QString &text)
{
    static const QRegularExpression numberExpression(QString::fromUtf8(kTopicNumberExpression));
    const QRegularExpressionMatch match = numberExpression.match(text);
    if (match.hasMatch())
        return topicOrZero(match.captured(1).toInt());

    // Names come before aliases. "Blood sugar" is found at index 12 and gives topic 13; a text
    // known to neither gives 0.
    const QString key = normalizedReportKey(text);
    const int index = topicNameKeys().indexOf(key);
    if (index >= 0)
        return index + 1;
    return topicAliases().value(key, 0);
}

// Carries nothing but the flag and the message, so readers have to test "ready" before they use
// other members.
QJsonObject notReady(const char *message)
{
    return QJsonObject{{QStringLiteral("ready"), false}, {QStringLiteral("message"), QString::fromUtf8(message)}};
}

} // namespace

// Topic names and incoming texts both pass through here, so they stay comparable when the rule
// changes. The alias and cardiovascular keys are written out by hand and would have to be changed
// along with it.
QString normalizedReportKey(const QString &text)
{
    static const QRegularExpression nonKey(QString::fromUtf8(kNonKeyCharacters));
    return text.toLower().trimmed().remove(nonKey);
}

QJsonArray bodySystemCatalog()
{
    QJsonArray catalog;
    const QStringList &names = topicNames();
    for (int index = 0; index < names.size(); ++index) {
        const int number = index + 1;
        catalog.append(QJsonObject{
            {QStringLiteral("number"), number},
            {QStringLiteral("name"), names.at(index)},
            {QStringLiteral("kind"), QString::fromLatin1(number == kSummaryTopic ? kKindSummary : kKindSourcePanel)}});
    }
    return catalog;
}

// Tries number keys, then topic keys, then the reading's name. A result of 0 puts the reading
// among the unassigned ones.
int bodySystemNumberForReading(const QJsonObject &reading)
{
    // The first number key that holds text decides alone, even when its text
    // is not a topic number.
    for (const char *key : kReadingNumberKeys) {
        const QString name = QString::fromLatin1(key);
        if (!reading.contains(name))
            continue;
        const QString text = reportValueText(reading.value(name));
        // A key that is present but blank does not decide; the next one gets its turn.
        if (text.isEmpty())
            continue;
        bool ok = false;
        // The whole text must be a decimal integer: "13" gives 13, whereas "13.5" fails and gives
        // 0.
        const int number = text.toInt(&ok, 10);
        return ok ? topicOrZero(number) : 0;
    }

    // Here too the first key with text decides, even if topicFromText finds nothing for it; the
    // name below is then not tried.
    for (const char *key : kReadingTopicKeys) {
        const QString text = reportValueText(reading.value(QString::fromLatin1(key)));
        if (!text.isEmpty())
            return topicFromText(text);
    }

    // The last resort knows one topic: a name among the cardiovascular keys gives 1.
    const QString nameKey = normalizedReportKey(reportValueText(reading.value(QStringLiteral("name"))));
    return cardiovascularReadingKeys().contains(nameKey) ? 1 : 0;
}

// Numbers outside the topics, 0 and -1 included, get the overview title, so the table is not read
// out of bounds.
QString categoryNameByNumber(int number)
{
    if (number >= 1 && number <= kTopicCount)
        return topicNames().at(number - 1);
    return QString::fromUtf8(kOverviewTitle);
}

// Topics get a two-digit number and two spaces: 5 becomes "05  Pancreatic function". The name is
// filled in last, so nothing in it can be mistaken for a place marker.
QString formatCategoryTitle(int number)
{
    if (number <= 0)
        return categoryNameByNumber(number);
    return QStringLiteral("%1  %2").arg(number, 2, 10, QLatin1Char('0')).arg(categoryNameByNumber(number));
}

// The index counts from 0, so topic callers pass the topic less one. Out of range gives an empty
// object, whose members read as empty.
QJsonObject reportCategoryAt(const QJsonObject &model, int index)
{
    const QJsonArray categories = model.value(QStringLiteral("categories")).toArray();
    if (index < 0 || index >= categories.size())
        return QJsonObject();
    return categories.at(index).toObject();
}

QJsonObject buildBodyReportModel(const QJsonObject &scanRecord)
{
    if (!isCompletedUsbScanResult(scanRecord))
        return notReady("Complete a live 60-second USB scan with recorded packet activity before generating this "
                        "report. Demo scans "
                        "and intake-only previews do not unlock patient reports.");

    const QJsonObject client = scanRecord.value(QStringLiteral("client")).toObject();
    QJsonObject assessment = scanRecord.value(QStringLiteral("intake_assessment_47")).toObject();
    // A saved calculation is reused only if it has the current model version and the full number
    // of panels. The result is applied further down, after the fingerprint check, so an outdated
    // calculation is still compared with the intake first.
    const bool usable =
        assessment.value(QStringLiteral("model_version")).toString() == QLatin1String(kAssessmentModelVersion)
        && assessment.value(QStringLiteral("panels")).toArray().size() == kTopicCount;

    // A saved calculation that no longer matches the intake is reported, not
    // silently replaced, even when it is of an older model.
    if (!assessment.isEmpty()
        && assessmentInputFingerprint(client) != assessment.value(QStringLiteral("input_fingerprint")).toString())
        return notReady(
            "The saved calculation does not match this patient intake. Review the original record before generating a "
            "patient report.");

    // Reached when nothing was saved, or when the saved calculation fits the intake but is of
    // another version or incomplete. The new one goes into the model; the scan record is not
    // changed.
    if (!usable)
        assessment = buildIntakeAssessment(client);

    // Tested after the step above, so it holds for saved and recalculated assessments alike.
    if (!assessment.value(QStringLiteral("evidence_available")).toBool(false))
        return notReady(
            "The offline report reference pack is unavailable. Repair the installation before generating reports.");

    const QJsonArray readings = scanRecord.value(QStringLiteral("readings")).toArray();
    // Worked out once per reading and kept parallel to the readings by index, as both loops below
    // use it.
    QVector<int> readingTopics;
    readingTopics.reserve(readings.size());
    for (const QJsonValue &reading : readings)
        readingTopics.append(bodySystemNumberForReading(reading.toObject()));

    QJsonArray categories;
    int mapped = 0;
    int populated = 0;
    for (const QJsonValue &panelValue : assessment.value(QStringLiteral("panels")).toArray()) {
        QJsonObject panel = panelValue.toObject();
        const int number = panel.value(QStringLiteral("number")).toInt(0);
        QJsonArray assigned;
        for (int index = 0; index < readings.size(); ++index) {
            // Number 0 is excluded because it also marks readings without a topic; a panel lacking
            // a number would otherwise collect them.
            if (number != 0 && readingTopics.at(index) == number)
                assigned.append(readings.at(index));
        }
        mapped += assigned.size();
        if (!assigned.isEmpty())
            ++populated;
        // Added to a copy of the panel, replacing any "readings" it already had. The panels inside
        // the assessment stay as they were.
        panel.insert(QStringLiteral("readings"), assigned);
        categories.append(panel);
    }

    QJsonArray unassigned;
    // Together with the loop above, this places each reading exactly once, provided the panels
    // carry the numbers 1 to 47 once each.
    for (int index = 0; index < readings.size(); ++index) {
        if (readingTopics.at(index) == 0)
            unassigned.append(readings.at(index));
    }

    return QJsonObject{
        {QStringLiteral("schema"), QString::fromUtf8(kModelSchema)},
        {QStringLiteral("ready"), true},
        {QStringLiteral("categories"), categories},
        {QStringLiteral("intake_assessment"), assessment},
        {QStringLiteral("assessment_origin"),
         QString::fromUtf8(usable ? "Saved at scan completion"
                                  : "Recalculated from the saved intake using the current model")},
        {QStringLiteral("unassigned"), unassigned},
        {QStringLiteral("mapped_readings"), mapped},
        {QStringLiteral("populated_categories"), populated},
    };
}
