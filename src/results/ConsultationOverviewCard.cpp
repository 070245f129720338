/*
 * Builds the overview card from top to bottom in one column: headline and text, wellness score,
 * priority line, three conversation cards and the report sources. The texts come from two sections
 * of the stored values, the consultation summary and the personalized consultation, while the
 * score comes from a body report model computed here from the record. The priority list feeds both
 * the priority line and the second card, so the two agree on what comes first. Clicks on the
 * score's link are handled after the build has returned, through the workstation context.
 */
#include "results/ConsultationOverviewCard.h"

#include "knowledge/AssessmentRenderers.h"
#include "platform/ClientValue.h"
#include "report/BodyReportModel.h"
#include "results/ReportSourcesCard.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"
#include "storage/WorkstationContext.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

using B = ResultCardBuilders;

QFrame *ConsultationOverviewCard::build(const WorkspaceBuild &build, QFrame **transparencyCard)
{
    const WorkspaceValues &v = build.values;
    const QJsonObject summary = v.section("consultation_summary");
    const QJsonObject plan = v.section("personalized_consultation");
    QFrame *card = B::frame(QStringLiteral("vornResultOverview"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 17, 9);
    column->addWidget(B::label(B::tr("CONSULTATION OVERVIEW  \u00b7  INTAKE-BASED WELLNESS REVIEW"),
                               QStringLiteral("vornOverviewEyebrow")));
    // A missing or non-string headline also reads as empty, so it gets the general title too.
    const QString headline = summary.value(QLatin1String("headline")).toString();
    column->addWidget(B::label(headline.isEmpty() ? B::tr("Whole-person wellness overview") : headline,
                               QStringLiteral("vornOverviewTitle")));
    column->addWidget(
        B::label(summary.value(QLatin1String("overview")).toString(), QStringLiteral("vornOverviewText")));

    // The only rich-text label of the workspace: the score HTML comes from
    // our own renderer, and the model's message is escaped.
    const QJsonObject model = buildBodyReportModel(v.record);
    auto *score = new QLabel;
    score->setObjectName(QStringLiteral("scanWellnessScore"));
    score->setTextFormat(Qt::RichText);
    score->setWordWrap(true);
    // Makes links in the label clickable. QLabel does not open them itself by default but emits
    // linkActivated, which the handler below needs.
    score->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The score's reference link goes to the desktop through the workstation,
    // which tells the operator when no program opens it.
    WorkstationContext *context = build.context;
    // With the label as the receiver, the connection ends when the label is deleted, so the
    // captured label pointer is not used after that.
    QObject::connect(score, &QLabel::linkActivated, score, [context, score](const QString &link) {
        const QUrl url(link);
        // A link of another scheme, or a build without a context, makes the click do nothing.
        if (context && url.scheme() == QLatin1String("https"))
            context->openExternally(url, B::tr("Link not opened"),
                                    B::tr("No application on this workstation opened %1."), score);
    });
    // The score is read only from a model that says it is ready; otherwise the model's message
    // takes its place, so the label is filled either way.
    if (model.value(QLatin1String("ready")).toBool()) {
        score->setText(buildWellnessScoreHtml(model.value(QLatin1String("intake_assessment"))
                                                  .toObject()
                                                  .value(QLatin1String("wellness_score"))
                                                  .toObject()));
    } else {
        score->setText(B::tr("Wellness score unavailable: %1")
                           .arg(model.value(QLatin1String("message")).toString().toHtmlEscaped()));
    }
    column->addWidget(score);

    // The stored order is kept, since the first entry becomes the area reviewed first in the
    // second card. Entries that are not strings are skipped instead of leaving empty places
    // between the bullets.
    QStringList priorities;
    for (const QJsonValue &entry : summary.value(QLatin1String("priority_systems")).toArray()) {
        if (entry.isString())
            priorities << entry.toString();
    }
    column->addWidget(
        B::label(priorities.isEmpty()
                     ? B::tr("PRIORITY MAP  \u00b7  Complete more intake fields to identify focused discussion areas")
                     : B::tr("PRIORITY MAP  \u00b7  %1").arg(priorities.join(QStringLiteral("  \u2022  "))),
                 QStringLiteral("vornPriorityLine")));

    const QJsonObject voice = plan.value(QLatin1String("client_voice")).toObject();
    const QJsonArray today = plan.value(QLatin1String("today_actions")).toArray();
    QString firstAction;
    // An action may be stored as an object or as a bare string: an entry {"action": "Walk"} and an
    // entry "Walk" both give "Walk". The array is tested first because first() must not be called
    // on an empty one.
    if (!today.isEmpty()) {
        const QJsonValue first = today.first();
        firstAction = first.isObject() ? first.toObject().value(QLatin1String("action")).toString() : first.toString();
    }
    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    QFrame *told = B::makeExplanationCard(
        QStringLiteral("1"), B::tr("WHAT YOU TOLD US"),
        // The client's words set apart, so that a card they fill reads from
        // left to right like the page around it.
        ClientValue(stringMember(voice, "primary_concern")).quotedLinesOr(B::tr("Main concern not yet recorded")),
        ClientValue(stringMember(voice, "wellness_goal"))
            .quotedLinesOr(B::tr("Confirm what a useful wellness outcome would look like.")),
        QStringLiteral("listen"));
    // The client's words as answered; a fallback above is the program's.
    QStringList answers;
    for (const char *key : {"primary_concern", "wellness_goal"}) {
        const QString answer = stringMember(voice, key);
        // The "not recorded" value is the program's wording and not an answer, so it is kept out
        // of the client's words handed to the card.
        if (answer != QLatin1String(vornexa::results::kNotRecordedValue))
            answers << ClientValue(answer).quotedLines();
    }
    B::keepClientWords(told, answers);
    cards->addWidget(told, 1);
    cards->addWidget(
        B::makeExplanationCard(
            QStringLiteral("2"), B::tr("WHAT WE REVIEW FIRST"),
            priorities.isEmpty() ? B::tr("Complete the open intake context") : priorities.first(),
            B::tr("This area connects most clearly with the information shared in the intake, so it is the easiest "
                  "place to begin the conversation."),
            QStringLiteral("explain")),
        1);
    cards->addWidget(
        B::makeExplanationCard(QStringLiteral("3"), B::tr("WHAT HAPPENS NEXT"),
                               today.isEmpty() ? B::tr("Choose one practical starting action") : firstAction,
                               B::tr("Agree together, track one simple observation, and review what was practical."),
                               QStringLiteral("act")),
        1);
    // The cards get their parent here, when their row joins the column of the overview card.
    column->addLayout(cards);
    // Called after the three cards are in, because the sources go into the same column and belong
    // below them.
    QFrame *sources = ReportSourcesCard::build(build, column);
    if (transparencyCard)
        *transparencyCard = sources;
    return card;
}
