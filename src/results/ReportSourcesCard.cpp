/*
 * Builds a collapsible card of quality metrics and checks from the report's JSON sections, then
 * appends more content below it. The section objects are read once at the top and each block takes
 * its values from them. One checkable button shows or hides two panels together, the metric row
 * and the details. Optional lists that are empty leave out their caption as well, while the
 * quality gates, the wellness boundary and the analysis boundaries keep their place in the
 * details. The connected patterns and the intake notice go into the overview layout directly, so
 * the toggle does not affect them.
 */
#include "results/ReportSourcesCard.h"

#include "charts/ReportPresentation.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

constexpr char kShowChecksAndBoundaries[] = "Show checks and boundaries";

} // namespace

// Returns the card alone; the pattern row and the intake notice added after it are reachable only
// through the overview layout.
QFrame *ReportSourcesCard::build(const WorkspaceBuild &build, QVBoxLayout *overview)
{
    const WorkspaceValues &v = build.values;
    const QJsonObject integrity = v.section("context_integrity");
    const QJsonObject decision = v.section("decision_support");
    const QJsonObject quality = v.section("analysis_quality");
    // The language checks are nested inside the analysis quality section. When they are absent
    // this is an empty object, and the lookups below fall back to their defaults.
    const QJsonObject language = quality.value(QLatin1String("language_interpretation")).toObject();

    QFrame *card = B::frame(QStringLiteral("vornTransparencyCard"));
    QVBoxLayout *column = B::vbox(card, 15, 12, 15, 13, 8);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(B::label(B::tr("REPORT SOURCES AND LIMITS"), QStringLiteral("vornTransparencyEyebrow")));
    titles->addWidget(B::label(B::tr("Where the results come from and what needs checking"),
                               QStringLiteral("vornTransparencyTitle")));
    header->addLayout(titles, 1);
    auto *toggle = new QPushButton(B::tr(kShowChecksAndBoundaries));
    toggle->setObjectName(QStringLiteral("vornTransparencyToggle"));
    // Checkable, so that the button itself holds the open or closed state and its toggled signal
    // drives both panels.
    toggle->setCheckable(true);
    header->addWidget(toggle, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *metrics = new QWidget;
    metrics->setObjectName(QStringLiteral("vornTransparencyMetricsPanel"));
    QHBoxLayout *metricRow = B::hbox(metrics, 0, 0, 0, 0, 7);
    // The fallback of 0 means that a report without these numbers still shows all five metrics, as
    // 0% or a count of 0.
    const int integrityScore = integralOr(integrity, "integrity_score", 0);
    const int coherence = integralOr(decision, "plan_coherence_percent", 0);
    const int open = integralOr(decision, "open_question_count", 0);
    const int denied = integralOr(language, "suppressed_negated_signal_count", 0);
    const int family = integralOr(language, "context_only_mention_count", 0);
    // Counts the body systems with the priority or the support status; the others do not add to
    // the focus figure. Two priority systems, one support system and five others show as "3
    // area(s)".
    int focus = 0;
    for (const QJsonValue &entry : v.bodySystems) {
        const QString status = entry.toObject().value(QLatin1String(K::kKeyStatus)).toString();
        if (status == QLatin1String(K::kStatusPriority) || status == QLatin1String(K::kStatusSupport))
            ++focus;
    }
    metricRow->addWidget(B::makeTransparencyMetric(B::tr("CONTEXT INTEGRITY"),
                                                   QStringLiteral("%1%").arg(integrityScore),
                                                   stringMember(integrity, "label"), B::metricLevel(integrityScore)),
                         1);
    metricRow->addWidget(B::makeTransparencyMetric(B::tr("PLAN COHERENCE"), QStringLiteral("%1%").arg(coherence),
                                                   B::tr("Goal, action evidence, follow-up, and safety context"),
                                                   B::metricLevel(coherence)),
                         1);
    metricRow->addWidget(B::makeTransparencyMetric(B::tr("TRACEABLE FOCUS"), B::tr("%1 area(s)").arg(focus),
                                                   B::tr("Ranked from validated intake signals"),
                                                   QStringLiteral("info")),
                         1);
    // The count sets both the hint and the level: 0 is "strong" with nothing queued, while 2 is
    // "partial" and asks for confirmation.
    metricRow->addWidget(B::makeTransparencyMetric(B::tr("OPEN QUESTIONS"), QString::number(open),
                                                   open != 0 ? B::tr("Confirm before final discussion")
                                                             : B::tr("No clarification currently queued"),
                                                   open != 0 ? QStringLiteral("partial") : QStringLiteral("strong")),
                         1);
    // The level tells whether the language check kept anything out. With 2 denied and 1 family
    // mention the sum is 3 and the level is "strong"; with none of either it is the neutral
    // "info".
    metricRow->addWidget(
        B::makeTransparencyMetric(B::tr("LANGUAGE SAFETY"),
                                  B::tr("%1 accepted").arg(integralOr(language, "accepted_text_signal_count", 0)),
                                  B::tr("%1 denied \u00b7 %2 family-context signal(s) kept out of personal matching")
                                      .arg(QString::number(denied), QString::number(family)),
                                  denied + family < 1 ? QStringLiteral("info") : QStringLiteral("strong")),
        1);
    column->addWidget(metrics);
    // Hidden explicitly, to match the unchecked toggle: otherwise the panel would appear together
    // with the card.
    metrics->hide();

    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("vornTransparencyDetails"));
    QVBoxLayout *detailColumn = B::vbox(details, 12, 9, 12, 10, 7);
    // This helper and the next one append to the same column, so the order of the calls below is
    // the order on screen.
    const auto caption = [detailColumn](const QString &text) {
        detailColumn->addWidget(B::propertyLabel(text, "transparencySectionCaption", true));
    };
    const auto line = [detailColumn](const QString &text) {
        detailColumn->addWidget(B::propertyLabel(text, "transparencyText", true));
    };
    caption(B::tr("DECISION QUALITY GATES"));
    auto *gates = new QGridLayout;
    gates->setHorizontalSpacing(7);
    gates->setVerticalSpacing(6);
    const QJsonArray gateList = arrayMember(decision, "quality_gates");
    // Fills the grid row by row with three gates in each: index 4 lands in row 1, column 1.
    for (int i = 0; i < gateList.size(); ++i) {
        const QJsonObject gate = gateList.at(i).toObject();
        // A gate whose "passed" is missing or not a boolean counts as pending, shown with the open
        // circle.
        const bool passed = gate.value(QLatin1String("passed")).toBool();
        gates->addWidget(
            B::propertyLabel(QStringLiteral("%1  %2").arg(passed ? QStringLiteral("\u2713") : QStringLiteral("\u25cb"),
                                                          stringMember(gate, "label")),
                             "qualityGate", passed ? QStringLiteral("passed") : QStringLiteral("pending")),
            i / 3, i % 3);
    }
    detailColumn->addLayout(gates);
    // Both lists share one caption, which appears when at least one of them has entries. The
    // denied statements come first, then the family context, each with its own explanation.
    const QJsonArray suppressed = arrayMember(language, "suppressed_negated_signals");
    const QJsonArray contextOnly = arrayMember(language, "context_only_mentions");
    if (!suppressed.isEmpty() || !contextOnly.isEmpty()) {
        caption(B::tr("LANGUAGE INTERPRETATION CHECK"));
        for (const QJsonValue &entry : suppressed)
            B::addLanguageCheckLine(detailColumn, entry.toObject(), B::tr("Denied statement excluded"));
        for (const QJsonValue &entry : contextOnly)
            B::addLanguageCheckLine(detailColumn, entry.toObject(), B::tr("Family context kept separate"));
    }
    const QJsonArray prompts = arrayMember(integrity, "clarification_prompts");
    if (!prompts.isEmpty()) {
        caption(B::tr("CLARIFICATIONS TO CONFIRM"));
        for (const QJsonValue &entry : prompts) {
            // Title and detail are passed to a single arg() call, which fills both places in one
            // pass. A "%1" inside the report's text is therefore not taken for a placeholder, as
            // it could be with chained calls.
            const QJsonObject prompt = entry.toObject();
            line(QStringLiteral("\u2022 %1 \u2014 %2")
                     .arg(stringMember(prompt, "title"), stringMember(prompt, "detail")));
        }
    }
    const QJsonArray measurements = arrayMember(integrity, "measurement_context");
    if (!measurements.isEmpty()) {
        caption(B::tr("RECORDED MEASUREMENT CONTEXT TO CONFIRM"));
        for (const QJsonValue &entry : measurements) {
            const QJsonObject measurement = entry.toObject();
            // Joined with commas into the end of the line, so several points for one measurement
            // stay together in a single entry.
            QStringList confirm;
            for (const QJsonValue &item : arrayMember(measurement, "context_to_confirm"))
                confirm << item.toString();
            // The recorded value goes through ClientValue and is shown quoted, which sets it apart
            // from the translated sentence around it.
            line(B::tr("\u2022 %1: %2 \u2014 confirm %3")
                     .arg(stringMember(measurement, "label"),
                          ClientValue(stringMember(measurement, "recorded_value")).quoted(),
                          confirm.join(QStringLiteral(", "))));
        }
    }
    // Added without a condition: a report that lacks this object still shows the heading, with
    // empty text after it.
    const QJsonObject boundary = decision.value(QLatin1String("wellness_safety_boundary")).toObject();
    detailColumn->addWidget(
        B::label(B::tr("WELLNESS SAFETY BOUNDARY  \u00b7  %1\n%2")
                     .arg(stringMember(boundary, "label"), stringMember(boundary, "operator_action")),
                 QStringLiteral("vornSafetyBoundary")));
    caption(B::tr("ANALYSIS BOUNDARIES"));
    // Two lists from different sections, the integrity boundaries and then the non-claims of the
    // decision support, become one label with a bullet on each line.
    QStringList bullets;
    for (const QJsonValue &entry : arrayMember(integrity, "boundaries"))
        bullets << QStringLiteral("\u2022 %1").arg(entry.toString());
    for (const QJsonValue &entry : arrayMember(decision, "non_claims"))
        bullets << QStringLiteral("\u2022 %1").arg(entry.toString());
    line(bullets.join(QLatin1Char('\n')));
    column->addWidget(details);
    details->hide();

    // The card is the context object, so the connection ends with it. Both panels are in the
    // card's layout and are therefore its children, as long-lived as the card unless they are
    // deleted separately. The button text is translated at each click, and it names what the next
    // click will do.
    QObject::connect(toggle, &QPushButton::toggled, card, [toggle, metrics, details](bool checked) {
        metrics->setVisible(checked);
        details->setVisible(checked);
        toggle->setText(checked ? B::tr("Hide checks and boundaries") : B::tr(kShowChecksAndBoundaries));
    });
    overview->addWidget(card);

    // From here on the content goes below the card and stays visible whatever the toggle says.
    const QJsonArray connections = v.sectionArray("wellness_connections");
    if (!connections.isEmpty()) {
        overview->addWidget(B::label(B::tr("CONNECTED WELLNESS PATTERNS"), QStringLiteral("vornConnectionsCaption")));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // Takes the first three patterns in report order; a fourth and later ones are not shown.
        for (int i = 0; i < connections.size() && i < 3; ++i) {
            const QJsonObject connection = connections.at(i).toObject();
            QFrame *frame = B::frame();
            frame->setProperty("wellnessConnection", true);
            QVBoxLayout *connectionColumn = B::vbox(frame, 12, 9, 12, 10, 3);
            connectionColumn->addWidget(B::propertyLabel(stringMember(connection, "title"), "connectionTitle", true));
            // The stretch of 1 lets the explanation take the spare height, which keeps the titles
            // at the top when neighbouring frames have texts of different length.
            connectionColumn->addWidget(
                B::propertyLabel(stringMember(connection, "explanation"), "connectionText", true), 1);
            row->addWidget(frame);
        }
        overview->addLayout(row);
        // Without a presentation object the patterns stay side by side at every width.
        if (build.presentation)
            build.presentation->adaptBoxLayout(row, 1050);
    }
    // One entry in either list is enough: no invalid field and two missing ones make 2, and the
    // notice appears with the summary of the quality section.
    if (arrayMember(quality, "invalid_fields").size() + arrayMember(quality, "missing_required").size() > 0) {
        overview->addWidget(B::label(B::tr("INTAKE REVIEW  \u00b7  %1").arg(stringMember(quality, "summary")),
                                     QStringLiteral("vornQualityNotice")));
    }
    return card;
}
