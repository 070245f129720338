#include "results/ReportSourcesCard.h"

#include "charts/ReportPresentation.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultFields.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;
namespace T = vornexa::results::text::sources;

namespace {

using ResultFields::arr;
using ResultFields::num;
using ResultFields::str;

} // namespace

QFrame *ReportSourcesCard::build(const WorkspaceBuild &build, QVBoxLayout *overview)
{
    const WorkspaceValues &v = build.values;
    const QJsonObject integrity = v.section("context_integrity");
    const QJsonObject decision = v.section("decision_support");
    const QJsonObject quality = v.section("analysis_quality");
    const QJsonObject language = quality.value(QLatin1String("language_interpretation")).toObject();

    QFrame *card = B::frame(QStringLiteral("vornTransparencyCard"));
    QVBoxLayout *column = B::vbox(card, 15, 12, 15, 13, 8);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(B::label(B::tr(T::kReportSourcesAndLimits), QStringLiteral("vornTransparencyEyebrow")));
    titles->addWidget(B::label(B::tr(T::kWhereTheResultsComeFromAnd), QStringLiteral("vornTransparencyTitle")));
    header->addLayout(titles, 1);
    auto *toggle = new QPushButton(B::tr(T::kShowChecksAndBoundaries));
    toggle->setObjectName(QStringLiteral("vornTransparencyToggle"));
    toggle->setCheckable(true);
    header->addWidget(toggle, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *metrics = new QWidget;
    metrics->setObjectName(QStringLiteral("vornTransparencyMetricsPanel"));
    QHBoxLayout *metricRow = B::hbox(metrics, 0, 0, 0, 0, 7);
    const int integrityScore = num(integrity, "integrity_score");
    const int coherence = num(decision, "plan_coherence_percent");
    const int open = num(decision, "open_question_count");
    const int denied = num(language, "suppressed_negated_signal_count");
    const int family = num(language, "context_only_mention_count");
    int focus = 0;
    for (const QJsonValue &entry : v.bodySystems) {
        const QString status = entry.toObject().value(QLatin1String(K::kKeyStatus)).toString();
        if (status == QLatin1String(K::kStatusPriority) || status == QLatin1String(K::kStatusSupport))
            ++focus;
    }
    metricRow->addWidget(B::makeTransparencyMetric(B::tr(T::kContextIntegrity),
                                                   QStringLiteral("%1%").arg(integrityScore), str(integrity, "label"),
                                                   B::metricLevel(integrityScore)),
                         1);
    metricRow->addWidget(B::makeTransparencyMetric(B::tr(T::kPlanCoherence), QStringLiteral("%1%").arg(coherence),
                                                   B::tr(T::kGoalActionEvidenceFollowUpAnd), B::metricLevel(coherence)),
                         1);
    metricRow->addWidget(B::makeTransparencyMetric(B::tr(T::kTraceableFocus), B::tr(T::kTraceableAreas).arg(focus),
                                                   B::tr(T::kRankedFromValidatedIntakeSignals), QStringLiteral("info")),
                         1);
    metricRow->addWidget(B::makeTransparencyMetric(B::tr(T::kOpenQuestions), QString::number(open),
                                                   open != 0 ? B::tr(T::kConfirmBeforeFinalDiscussion)
                                                             : B::tr(T::kNoClarificationCurrentlyQueued),
                                                   open != 0 ? QStringLiteral("partial") : QStringLiteral("strong")),
                         1);
    metricRow->addWidget(
        B::makeTransparencyMetric(B::tr(T::kLanguageSafety),
                                  B::tr(T::kAcceptedSignals).arg(num(language, "accepted_text_signal_count")),
                                  B::tr(T::kLanguageSafetyDetail).arg(QString::number(denied), QString::number(family)),
                                  denied + family < 1 ? QStringLiteral("info") : QStringLiteral("strong")),
        1);
    column->addWidget(metrics);
    metrics->hide();

    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("vornTransparencyDetails"));
    QVBoxLayout *detailColumn = B::vbox(details, 12, 9, 12, 10, 7);
    const auto caption = [detailColumn](const QString &text) {
        detailColumn->addWidget(B::propertyLabel(text, "transparencySectionCaption", true));
    };
    const auto line = [detailColumn](const QString &text) {
        detailColumn->addWidget(B::propertyLabel(text, "transparencyText", true));
    };
    caption(B::tr(T::kDecisionQualityGates));
    auto *gates = new QGridLayout;
    gates->setHorizontalSpacing(7);
    gates->setVerticalSpacing(6);
    const QJsonArray gateList = arr(decision, "quality_gates");
    for (int i = 0; i < gateList.size(); ++i) {
        const QJsonObject gate = gateList.at(i).toObject();
        const bool passed = gate.value(QLatin1String("passed")).toBool();
        gates->addWidget(
            B::propertyLabel(QStringLiteral("%1  %2").arg(passed ? QStringLiteral("\u2713") : QStringLiteral("\u25cb"),
                                                          str(gate, "label")),
                             "qualityGate", passed ? QStringLiteral("passed") : QStringLiteral("pending")),
            i / 3, i % 3);
    }
    detailColumn->addLayout(gates);
    const QJsonArray suppressed = arr(language, "suppressed_negated_signals");
    const QJsonArray contextOnly = arr(language, "context_only_mentions");
    if (!suppressed.isEmpty() || !contextOnly.isEmpty()) {
        caption(B::tr(T::kLanguageInterpretationCheck));
        for (const QJsonValue &entry : suppressed)
            B::addLanguageCheckLine(detailColumn, entry.toObject(), B::tr(T::kDeniedStatementExcluded));
        for (const QJsonValue &entry : contextOnly)
            B::addLanguageCheckLine(detailColumn, entry.toObject(), B::tr(T::kFamilyContextKeptSeparate));
    }
    const QJsonArray prompts = arr(integrity, "clarification_prompts");
    if (!prompts.isEmpty()) {
        caption(B::tr(T::kClarificationsToConfirm));
        for (const QJsonValue &entry : prompts) {
            const QJsonObject prompt = entry.toObject();
            line(QStringLiteral("\u2022 %1 \u2014 %2").arg(str(prompt, "title"), str(prompt, "detail")));
        }
    }
    const QJsonArray measurements = arr(integrity, "measurement_context");
    if (!measurements.isEmpty()) {
        caption(B::tr(T::kRecordedMeasurementContextToConfirm));
        for (const QJsonValue &entry : measurements) {
            const QJsonObject measurement = entry.toObject();
            QStringList confirm;
            for (const QJsonValue &item : arr(measurement, "context_to_confirm"))
                confirm << item.toString();
            line(B::tr(T::kMeasurementLine)
                     .arg(str(measurement, "label"), str(measurement, "recorded_value"),
                          confirm.join(QStringLiteral(", "))));
        }
    }
    const QJsonObject boundary = decision.value(QLatin1String("wellness_safety_boundary")).toObject();
    detailColumn->addWidget(
        B::label(B::tr(T::kWellnessSafetyBoundary1N2).arg(str(boundary, "label"), str(boundary, "operator_action")),
                 QStringLiteral("vornSafetyBoundary")));
    caption(B::tr(T::kAnalysisBoundaries));
    QStringList bullets;
    for (const QJsonValue &entry : arr(integrity, "boundaries"))
        bullets << QStringLiteral("\u2022 %1").arg(entry.toString());
    for (const QJsonValue &entry : arr(decision, "non_claims"))
        bullets << QStringLiteral("\u2022 %1").arg(entry.toString());
    line(bullets.join(QLatin1Char('\n')));
    column->addWidget(details);
    details->hide();

    QObject::connect(toggle, &QPushButton::toggled, card, [toggle, metrics, details](bool checked) {
        metrics->setVisible(checked);
        details->setVisible(checked);
        toggle->setText(checked ? B::tr(T::kHideChecksAndBoundaries) : B::tr(T::kShowChecksAndBoundaries));
    });
    overview->addWidget(card);

    const QJsonArray connections = v.sectionArray("wellness_connections");
    if (!connections.isEmpty()) {
        overview->addWidget(B::label(B::tr(T::kConnectedWellnessPatterns), QStringLiteral("vornConnectionsCaption")));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        for (int i = 0; i < connections.size() && i < 3; ++i) {
            const QJsonObject connection = connections.at(i).toObject();
            QFrame *frame = B::frame();
            frame->setProperty("wellnessConnection", true);
            QVBoxLayout *connectionColumn = B::vbox(frame, 12, 9, 12, 10, 3);
            connectionColumn->addWidget(B::propertyLabel(str(connection, "title"), "connectionTitle", true));
            connectionColumn->addWidget(B::propertyLabel(str(connection, "explanation"), "connectionText", true), 1);
            row->addWidget(frame);
        }
        overview->addLayout(row);
        if (build.presentation)
            build.presentation->adaptBoxLayout(row, 1050);
    }
    if (arr(quality, "invalid_fields").size() + arr(quality, "missing_required").size() > 0) {
        overview->addWidget(
            B::label(B::tr(T::kIntakeReview1).arg(str(quality, "summary")), QStringLiteral("vornQualityNotice")));
    }
    return card;
}
