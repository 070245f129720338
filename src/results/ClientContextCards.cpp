/*
 * Builds a row of two equally stretched cards, the client's context and the sensor's acquisition
 * record, from the values of the build. Client answers pass through ClientValue before they join
 * the program's wording, and fixed texts stand in for a number of fields left empty. The row is
 * returned without a parent, so the caller takes it over, while the optional out pointer merely
 * points at a card inside it.
 */
#include "results/ClientContextCards.h"

#include "platform/ClientValue.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

constexpr char kNotSupplied2[] = "Not supplied";

// Counts the answers shown, not the entries read: an unrecorded entry takes no place.
constexpr int kMaxDailyPattern = 5;

// Replaces an empty text only. A text of blanks would pass as it is, which is why the device
// fields are trimmed before they come here.
QString orFallback(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// A one-line answer as shown: a typed break is a blank (the answers come
// without the characters drawn nowhere already), set apart from the
// program's words around it.
QString shown(const QJsonObject &client, const char *key)
{
    return ClientValue(stringMember(client, key)).quoted();
}

// A measure as recorded: one stored as a number reads as the slips print it
// (44, 170.5), since the BMI made from it is shown beside it.
QString shownMeasure(const QJsonObject &client, const char *key)
{
    return ClientValue(memberText(client, key)).quoted();
}

// The callers fetch the column back through layout() and cast it to QVBoxLayout, so the layout set
// here must stay a vertical box.
QFrame *sectionCard()
{
    QFrame *card = B::frame(QStringLiteral("vornResultSection"));
    B::vbox(card, 18, 15, 18, 15, 7);
    return card;
}

} // namespace

QWidget *ClientContextCards::build(const WorkspaceBuild &build, QFrame **acquisitionCard)
{
    const WorkspaceValues &v = build.values;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("vornClientContextRow"));
    QHBoxLayout *rowLayout = B::hbox(row, 0, 0, 0, 0, 12);

    QFrame *client = sectionCard();
    auto *column = static_cast<QVBoxLayout *>(client->layout());
    column->addWidget(B::propertyLabel(B::tr("Client context"), "resultSectionTitle", true));
    // The values go in through one arg() call, which fills the markers in a single pass. Chained
    // calls would search the text already filled in: a name typed as "Ann %2" would then take the
    // age in place of its own characters.
    column->addWidget(B::propertyLabel(B::tr("%1  \u00b7  Age %2  \u00b7  %3  \u00b7  %4 cm / %5 kg")
                                           .arg(shown(v.client, "name"),
                                                orFallback(shownMeasure(v.client, "age"), B::tr("not supplied")),
                                                orFallback(shown(v.client, "gender"), B::tr("profile not supplied")),
                                                orFallback(shownMeasure(v.client, "height"), QStringLiteral("\u2014")),
                                                orFallback(shownMeasure(v.client, "weight"), QStringLiteral("\u2014"))),
                                       "resultPrimaryText", true));
    QStringList conditions;
    for (const QJsonValue &entry : v.client.value(QLatin1String("conditions")).toArray()) {
        // Each entry set apart on its own.
        const ClientValue condition(entry.toString().trimmed());
        // An entry that shows nothing, a non-string one included since toString() makes it empty,
        // is dropped here; otherwise the joined list would hold a bare comma, and a list of such
        // entries would hide "None recorded".
        if (!condition.showsNothing())
            conditions << condition.quoted();
    }
    column->addWidget(B::propertyLabel(
        B::tr("Concern: %1\nWellness goal: %2\nReported background: %3")
            .arg(ClientValue(stringMember(v.client, "concerns")).quotedLinesOr(B::tr(kNotSupplied2)),
                 ClientValue(stringMember(v.client, "wellness_goals")).quotedLinesOr(B::tr(kNotSupplied2)),
                 conditions.isEmpty() ? B::tr("None recorded") : conditions.join(QStringLiteral(", "))),
        "resultBodyText", true));
    const QJsonObject plan = v.section("personalized_consultation");
    QStringList pattern;
    for (const QJsonValue &entry : plan.value(QLatin1String("daily_pattern")).toArray()) {
        const QJsonObject item = entry.toObject();
        if (!item.value(QLatin1String("recorded")).toBool())
            continue;
        // Tested after the recorded flag and before adding. With eight entries of which the second
        // and fourth are unrecorded, entries 1, 3, 5, 6 and 7 are shown and the loop stops at the
        // eighth.
        if (pattern.size() >= kMaxDailyPattern)
            break;
        // The recorded answer set apart, so that it never turns the labels
        // and separators of the line around it.
        pattern << QStringLiteral("%1: %2").arg(stringMember(item, "label"),
                                                ClientValue(stringMember(item, "value")).quoted());
    }
    column->addWidget(B::propertyLabel(
        B::tr("Height-and-weight context: %1\nDaily pattern: %2")
            .arg(stringMember(plan.value(QLatin1String("profile")).toObject(), "bmi_context"),
                 pattern.isEmpty() ? B::tr(kNotSupplied2) : pattern.join(QStringLiteral("  \u00b7  "))),
        "resultBodyText", true));
    // The stretch takes the spare height, so the text stays at the top when the other card is the
    // taller one.
    column->addStretch(1);
    rowLayout->addWidget(client, 1);

    QFrame *acquisition = sectionCard();
    auto *acquisitionColumn = static_cast<QVBoxLayout *>(acquisition->layout());
    acquisitionColumn->addWidget(B::propertyLabel(B::tr("Acquisition record"), "resultSectionTitle", true));
    // The fallback sensor name is a fixed text; a configured name is shown
    // as the operator typed it.
    const bool unnamed = v.sensorName == QLatin1String(K::kDefaultSensorName);
    acquisitionColumn->addWidget(
        B::propertyLabel(unnamed ? B::tr(K::kDefaultSensorName) : v.sensorName, "resultPrimaryText", true));
    acquisitionColumn->addWidget(
        B::propertyLabel(B::tr("Model: %1\nHardware: %2\nIntegrity: Connected and ON for the full scan")
                             .arg(orFallback(stringMember(v.device, "model").trimmed(), B::tr(kNotSupplied2)),
                                  orFallback(stringMember(v.device, "hardware_id").trimmed(), B::tr(kNotSupplied2))),
                         "resultBodyText", true));
    acquisitionColumn->addStretch(1);
    rowLayout->addWidget(acquisition, 1);
    // The row owns the card through its layout; the caller gets a pointer for hiding it later and
    // must not use it once the row is deleted.
    if (acquisitionCard)
        *acquisitionCard = acquisition;
    return row;
}
