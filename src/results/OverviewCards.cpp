/*
 * Builds three cards of the result workspace: the at-a-glance card, the decision board and the
 * body-system profile. A four-row table, ordered from most to least attention, gives the first and
 * last of them a common scale, since its index picks the name, glyph, guide text and style key and
 * orders the counts and name lists. The at-a-glance card is queued as parts that run in order and
 * share the explorer created by one of them; the other two cards are built in one call. The
 * functions read the workspace values and write nothing back to them.
 */
#include "results/OverviewCards.h"

#include "charts/BodySystemProfileChart.h"
#include "charts/ReportPresentation.h"
#include "charts/WellnessOverviewGauge.h"
#include "consultation/ConsultationExplorer.h"
#include "platform/PlatformConstants.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultCardParts.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <memory>

#include <QDialog>
#include <QPointer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

// The 4-level conversation scale, Priority to Baseline (guide rows 1 to 4).
struct ConversationLevel
{
    // Style key: it goes into the widgets' dynamic properties and is what makeStatusLegend matches
    // to find the glyph, so it has to stay unique in the table.
    const char *key;
    const char *status; // null: any other status
    const char *name;
    const char *description;
    const char *guide;
    const char *glyph;
};

// The order is a contract. levelOf returns an index into this table, the counts of the scale and
// the name lists of the profile card are arrays in the same order, and the guide rows number it
// from 1. A row moved or inserted has to be matched there and in the loops that run over 3 or 4.
constexpr ConversationLevel kConversationLevels[] = {
    {"priority", K::kStatusPriority, "Priority", "Discuss first", "DISCUSS FIRST", "!"},
    {"support", K::kStatusSupport, "Support", "Build daily support", "BUILD DAILY SUPPORT", "+"},
    {"monitor", K::kStatusMonitor, "Monitor", "Keep an eye on", "OBSERVE TOGETHER", "\u25c9"},
    {"baseline", nullptr, "Baseline", "General review", "GENERAL REVIEW", "\u2713"},
};

// The first heading stands over the rank and focus, the other three over why_now, start_action and
// track_next, in that order.
constexpr const char *kDecisionBoardColumns[] = {"FOCUS AREA", "WHY IT APPEARS", "START NOW", "TRACK NEXT"};

using Level = ConversationLevel;
constexpr const Level *kLevels = kConversationLevels;

// Baseline is the fallback and not a match: an unknown status gives 3, so the result can index a
// four-element array without a check. The loop stops before the last row because its status is
// null. The comparison is exact, case included.
int levelOf(const QString &status)
{
    for (int i = 0; i < 3; ++i) {
        if (status == QLatin1String(kLevels[i].status))
            return i;
    }
    return 3;
}

// Installs the vertical layout on the card, and callers fetch it again with card->layout(). Their
// static_cast to QVBoxLayout holds as long as the layout is made here by B::vbox.
QFrame *cardFrame(const QString &name, int spacing)
{
    QFrame *card = B::frame(name);
    B::vbox(card, 20, 16, 20, 18, spacing);
    return card;
}

} // namespace

// Three cases, tested from the strongest down. One priority and two support areas give "1 priority
// area" and "2 support areas" in one sentence; no priority and one support area give the sentence
// that begins with the support area; none of either gives the general one. With a priority area
// the support count is named even when it is 0, and then takes the plural word.
QString OverviewCards::summaryText(int priority, int support)
{
    const QString supportWord = support == 1 ? B::tr("support area") : B::tr("support areas");
    if (priority >= 1) {
        const QString priorityWord = priority == 1 ? B::tr("priority area") : B::tr("priority areas");
        return B::tr("The intake highlights %1 %2 to discuss first and %3 %4 to strengthen with practical wellness "
                     "steps.")
            .arg(QString::number(priority), priorityWord, QString::number(support), supportWord);
    }
    if (support >= 1) {
        return B::tr("No priority area was highlighted. Begin with the %1 %2, then review the remaining systems "
                     "together.")
            .arg(QString::number(support), supportWord);
    }
    return B::tr("No focused area was highlighted from the saved intake. Review the client\u2019s goals and the "
                 "available body-system context together.");
}

// Keeps the first three names in the order given and counts the rest: five names A to E read "A,
// B, C +2 more", and exactly three get no suffix. An empty list gets words of its own so that the
// guide row is not blank.
QString OverviewCards::summarizeSystemNames(const QStringList &names)
{
    if (names.isEmpty())
        return B::tr("None highlighted");
    QString text = names.mid(0, 3).join(QStringLiteral(", "));
    if (names.size() > 3)
        text += B::tr(" +%1 more").arg(names.size() - 3);
    return text;
}

QFrame *OverviewCards::makeHighlightCard(const QString &caption, const QString &value, const QString &key)
{
    QFrame *card = B::frame();
    card->setProperty("wellnessHighlight", key);
    QVBoxLayout *column = B::vbox(card, 11, 7, 11, 8, 1);
    column->addWidget(B::label(caption, QStringLiteral("wellnessHighlightCaption")));
    column->addWidget(B::label(value, QStringLiteral("wellnessHighlightValue")));
    return card;
}

void OverviewCards::makeStatusSegment(QBoxLayout *layout, int count, const char *label, const QString &key)
{
    // A segment for zero would still take room for its label, so it is left out; the legend
    // beneath shows the zero instead.
    if (count <= 0)
        return;
    const QString name = B::tr(label);
    QLabel *segment = B::propertyLabel(QString::number(count), "statusSegment", key, false);
    segment->setAlignment(Qt::AlignCenter);
    // trSentence gets the finished English sentence, so the raw label goes in here. The accessible
    // name is filled after translation and uses the translated label.
    segment->setToolTip(B::trSentence(
        QStringLiteral("%1: %2 body-system area(s)").arg(QString::fromUtf8(label), QString::number(count))));
    segment->setAccessibleName(B::tr("%1, %2 areas").arg(name, QString::number(count)));
    // The count is also the stretch factor, so the segments share the bar in proportion: counts of
    // 2 and 6 claim a quarter and three quarters of it, as far as the labels' minimum sizes allow.
    layout->addWidget(segment, count);
}

QFrame *OverviewCards::makeStatusLegend(const QString &name, const QString &description, int count, const QString &key)
{
    QFrame *legend = B::frame();
    legend->setProperty("statusLegend", key);
    QHBoxLayout *row = B::hbox(legend, 9, 7, 9, 7, 8);
    // Starts at the baseline row, so a key that is not in the table shows the baseline check mark.
    int glyphIndex = 3;
    for (int i = 0; i < 4; ++i) {
        if (key == QLatin1String(kLevels[i].key))
            glyphIndex = i;
    }
    QLabel *countLabel = B::propertyLabel(
        QStringLiteral("%1  %2").arg(QString::fromUtf8(kLevels[glyphIndex].glyph), QString::number(count)),
        "statusLegendCount", key, false);
    countLabel->setAlignment(Qt::AlignCenter);
    countLabel->setFixedSize(46, 30);
    row->addWidget(countLabel);
    auto *column = new QVBoxLayout;
    column->addWidget(B::label(name, QStringLiteral("statusLegendName")));
    column->addWidget(B::label(description, QStringLiteral("statusLegendDescription")));
    row->addLayout(column, 1);
    return legend;
}

// number is the level's place in the table counted from 1, not a number of systems; systems is
// text already shortened by summarizeSystemNames.
void OverviewCards::makeProfileGuideRow(QBoxLayout *layout, int number, const QString &title, const QString &systems,
                                        const QString &key)
{
    QFrame *row = B::frame();
    row->setProperty("profileGuideRow", key);
    QHBoxLayout *line = B::hbox(row, 9, 8, 9, 8, 8);
    QLabel *numberLabel = B::propertyLabel(QString::number(number), "profileGuideNumber", key, false);
    numberLabel->setAlignment(Qt::AlignCenter);
    numberLabel->setFixedSize(27, 27);
    line->addWidget(numberLabel, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(B::label(title, QStringLiteral("profileGuideCaption")));
    column->addWidget(B::label(systems, QStringLiteral("profileGuideSystems")));
    line->addLayout(column, 1);
    layout->addWidget(row);
}

QFrame *OverviewCards::buildAtGlanceCard(const WorkspaceBuild &build, ConsultationExplorer **explorerOut)
{
    return atGlanceParts(build, explorerOut).buildAll();
}

// Queues the parts and returns with the card still empty. explorerOut is captured as a pointer and
// written when the explorer's part runs, so the variable behind it has to live until then and
// holds nothing new before. The dialog, presentation and narration pointers are taken out of build
// so that the lambdas keep no reference to it.
ResultCardParts OverviewCards::atGlanceParts(const WorkspaceBuild &build, ConsultationExplorer **explorerOut)
{
    // The values live as long as the workspace; the parts may run after the
    // build that began them is gone.
    const WorkspaceValues &v = build.values;
    QFrame *card = B::frame(QStringLiteral("vornAtGlanceCard"));
    QVBoxLayout *column = B::vbox(card, 14, 14, 14, 14, 14);
    ResultCardParts parts(card);
    // The focus and the reading key, then the explorer, then the coverage,
    // then the scale: each the text of about a screen's width.
    parts.add([&v, column](QList<QWidget *> &placed) {
        QFrame *focus = B::frame(QStringLiteral("vornPrimaryFocusCard"));
        focus->setAccessibleName(B::tr("Primary consultation focus"));
        focus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        QVBoxLayout *focusColumn = B::vbox(focus, 18, 16, 18, 16, 8);
        focusColumn->setAlignment(Qt::AlignTop);
        // Caption and title test the same name, so they switch together: without a focus name both
        // speak of the report as a whole, with one the name stands under the highlight caption.
        focusColumn->addWidget(B::label(v.focusName.isEmpty() ? B::tr("YOUR REPORT OVERVIEW")
                                                              : B::tr("HIGHLIGHTED IN YOUR INFORMATION"),
                                        QStringLiteral("vornPrimaryFocusCaption")));
        focusColumn->addWidget(B::label(v.focusName.isEmpty() ? B::tr("Review the intake together") : v.focusName,
                                        QStringLiteral("vornAtGlanceTitle")));
        focusColumn->addWidget(
            B::label(summaryText(v.priorityCount, v.supportCount), QStringLiteral("vornAtGlanceSummary")));
        focusColumn->addWidget(
            B::label(B::tr("BASED ON YOUR RECORDED INFORMATION  \u00b7  %1 TOPICS").arg(v.bodySystems.size()),
                     QStringLiteral("vornAtGlanceEyebrow")));
        column->addWidget(focus);

        QLabel *key = B::label(
            B::tr("HOW TO READ THIS REPORT  \u00b7  Your recorded answers explain the highlights below. Blue shows "
                  "context, teal marks report sections, and amber asks for attention or clarification. A missing "
                  "answer is not a normal result."),
            QStringLiteral("vornReportReadingKey"));
        key->setProperty(platform::kPreserveLocalThemeProperty, true);
        key->setStyleSheet(QStringLiteral("color:#20364D;background:#E8F1FC;border:1px solid #C9D8E4;"
                                          "border-radius:8px;padding:12px;font-size:10.5pt;"));
        column->addWidget(key);
        placed << focus << key;
    });
    QWidget *dialog = build.dialog;
    ReportPresentation *presentation = build.presentation;
    // The explorer is the largest part: its own parts follow one a slice.
    auto explorer = std::make_shared<QPointer<ConsultationExplorer>>();
    // The first explorer part is built before the widget goes on the card, and its address is
    // handed out in the same step. The shared QPointer is how the later steps reach it; it turns
    // null by itself if the explorer is destroyed in between.
    parts.add([&v, column, dialog, presentation, explorerOut, explorer](QList<QWidget *> &placed) {
        *explorer = new ConsultationExplorer(v.client, v.report, dialog, ConsultationExplorer::Build::InParts);
        (*explorer)->buildNextPart();
        (*explorer)->setPresentation(presentation);
        column->addWidget(*explorer);
        if (explorerOut)
            *explorerOut = *explorer;
        placed << *explorer;
    });
    // Starts at 1 because the step above has built the first part; with a kPartCount of 4 this
    // loop would queue three more steps. The number is not passed on, as buildNextPart takes no
    // index.
    for (int part = 1; part < ConsultationExplorer::kPartCount; ++part) {
        parts.add([explorer](QList<QWidget *> &placed) {
            // The explorer may have been deleted between two slices. The step then does nothing
            // and reports nothing, where a plain pointer would dangle.
            if (!*explorer)
                return;
            (*explorer)->buildNextPart();
            placed << (*explorer)->lastPartWidgets();
        });
    }
    ResultNarrationButtons *narration = build.narration;
    parts.add([&v, column, narration](QList<QWidget *> &placed) {
        QFrame *coverage = B::frame(QStringLiteral("vornTotalWellnessCard"));
        coverage->setAccessibleName(B::tr("Recorded intake coverage and consultation context"));
        QHBoxLayout *coverageRow = B::hbox(coverage, 18, 14, 20, 14, 22);
        // The first two values add up to 100: a coverage of 70 passes 70 and 30. This relies on
        // coverage being a percentage from 0 to 100, as it is not bounded here.
        auto *gauge = new WellnessOverviewGauge(v.coverage, 100 - v.coverage, v.coverage, 0, 0);
        coverageRow->addWidget(gauge, 0, Qt::AlignCenter);
        auto *text = new QVBoxLayout;
        text->setSpacing(6);
        auto *eyebrowRow = new QHBoxLayout;
        eyebrowRow->addWidget(
            B::label(B::tr("CONSULTATION OVERVIEW  \u00b7  RECORDED CONTEXT"), QStringLiteral("vornTotalWellnessEyebrow")),
            1);
        auto *playOverview = new QPushButton(B::tr("Play Overview"));
        if (narration) {
            narration->setupNarrationButton(playOverview, {QString::fromUtf8(K::kCueOverviewIntro)},
                                                  B::tr("Play the offline introduction to this intake-based consultation"));
        }
        eyebrowRow->addWidget(playOverview, 0, Qt::AlignTop);
        text->addLayout(eyebrowRow);
        text->addWidget(
            B::label(QStringLiteral("%1 \u00b7 %2%").arg(B::tr("Recorded intake coverage"), QString::number(v.coverage)),
                     QStringLiteral("vornTotalWellnessTitle")));
        // The numbers are taken from the brief and not recomputed. toInt gives 0 for a key that is
        // absent or holds no whole number, so an incomplete brief shows zeros and the sentence
        // still reads.
        text->addWidget(B::label(
            B::tr("%1 of %2 key intake fields are recorded. %3 body-system topics have a recorded link; %4 have no "
                  "reviewed evidence link. Missing information is not a normal result. These charts describe the "
                  "consultation context, not the client's health score.")
                .arg(QString::number(v.brief.value(QLatin1String("recorded_fields")).toInt()),
                     QString::number(v.brief.value(QLatin1String("total_fields")).toInt()),
                     QString::number(v.brief.value(QLatin1String("systems_with_evidence")).toInt()),
                     QString::number(v.brief.value(QLatin1String("systems_without_evidence")).toInt())),
            QStringLiteral("vornTotalWellnessText")));
        const QJsonArray groups = v.brief.value(QLatin1String("coverage_groups")).toArray();
        for (const QJsonValue &entry : groups) {
            const QJsonObject group = entry.toObject();
            QLabel *groupLabel = B::label(B::tr("%1 \u00b7 %2 of %3 recorded")
                                              .arg(stringMember(group, "label"),
                                                   QString::number(group.value(QLatin1String("recorded")).toInt()),
                                                   QString::number(group.value(QLatin1String("total")).toInt())));
            text->addWidget(groupLabel);
            auto *bar = new QProgressBar;
            bar->setRange(0, 100);
            // The percent is read from the group, not worked out from recorded and total. It is
            // held to 0..100 because QProgressBar ignores a value outside its range: 104 would
            // leave the bar unset, and here it becomes 100.
            bar->setValue(qBound(0, group.value(QLatin1String("percent")).toInt(), 100));
            // %p is the bar's own placeholder for the percentage; QProgressBar fills it in, so it
            // takes no arg call. With a range of 0 to 100 it equals the value.
            bar->setFormat(B::tr("%p% recorded"));
            bar->setMinimumHeight(24);
            // The bar's own text names no group, so assistive tools get the full label above it,
            // for example "Sleep · 3 of 4 recorded".
            bar->setAccessibleName(groupLabel->text());
            bar->setStyleSheet(QStringLiteral(
                "QProgressBar {border:1px solid #b5cbbd;border-radius:6px;background:#edf3ef;color:#163f2b;"
                "text-align:center;font-size:10pt;} QProgressBar::chunk {background:#91c5a7;border-radius:5px;}"));
            text->addWidget(bar);
        }
        auto *highlights = new QHBoxLayout;
        highlights->setSpacing(8);
        // Counts the two lower levels together: with 2 priority, 3 support, 4 monitor and 6
        // baseline areas among 15 systems it reads "10 of 15 systems".
        highlights->addWidget(makeHighlightCard(
            B::tr("CONTEXT / INTAKE REVIEW AREAS"),
            B::tr("%1 of %2 systems")
                .arg(QString::number(v.monitorCount + v.baselineCount), QString::number(v.bodySystems.size())),
            QStringLiteral("balanced")));
        highlights->addWidget(makeHighlightCard(B::tr("START THE CONVERSATION"),
                                                v.focusName.isEmpty() ? B::tr("Review wellness goals") : v.focusName,
                                                QStringLiteral("focus")));
        text->addLayout(highlights);
        text->addWidget(B::label(
            B::tr("Consultation guide only \u00b7 calculated from intake-based attention levels, not a vital sign, "
                  "laboratory value, or diagnosis."),
            QStringLiteral("vornTotalWellnessBoundary")));
        coverageRow->addLayout(text, 1);
        column->addWidget(coverage);
        placed << coverage;
    });
    parts.add([&v, column](QList<QWidget *> &placed) {
        QFrame *distribution = B::frame(QStringLiteral("vornStatusDistribution"));
        distribution->setAccessibleName(B::tr("Body-system wellness status distribution"));
        QHBoxLayout *bar = B::hbox(distribution, 0, 0, 0, 0, 3);
        const int counts[] = {v.priorityCount, v.supportCount, v.monitorCount, v.baselineCount};
        // The list decides, not the counts: with no systems a single label fills the bar in place
        // of the segments. The legends below are drawn in either case.
        if (v.bodySystems.isEmpty()) {
            QLabel *empty = B::propertyLabel(B::tr("Complete the intake to build the body-system map"), "statusSegment",
                                             QStringLiteral("empty"));
            empty->setAlignment(Qt::AlignCenter);
            bar->addWidget(empty);
        } else {
            // Runs backwards so that baseline comes first and priority last, which puts the
            // strongest level at the far right in a left-to-right layout. The legends use the same
            // direction and so stand in the order of the segments.
            for (int i = 3; i >= 0; --i)
                makeStatusSegment(bar, counts[i], kLevels[i].name, QString::fromUtf8(kLevels[i].key));
        }
        column->addWidget(distribution);

        auto *legends = new QHBoxLayout;
        legends->setSpacing(7);
        for (int i = 3; i >= 0; --i) {
            legends->addWidget(makeStatusLegend(B::tr(kLevels[i].name), B::tr(kLevels[i].description), counts[i],
                                                QString::fromUtf8(kLevels[i].key)),
                               1);
        }
        column->addLayout(legends);
        QLabel *help =
            B::label(B::tr("How to read this: the scale organizes the conversation from general review to first priority. "
                           "It does not represent organ damage or disease severity."),
                     QStringLiteral("vornStatusDistributionHelp"));
        column->addWidget(help);
        placed << distribution;
        // The legends were given straight to the layout, so they are collected from it again. It
        // holds widgets alone here, which is why widget() is used without a null check.
        for (int i = 0; i < legends->count(); ++i)
            placed << legends->itemAt(i)->widget();
        placed << help;
    });
    return parts;
}

QFrame *OverviewCards::buildDecisionBoard(const WorkspaceBuild &build)
{
    const QJsonObject matrix = build.values.section("consultation_action_matrix");
    QFrame *card = cardFrame(QStringLiteral("vornDecisionBoard"), 9);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    B::addCardHeader(
        column, QStringLiteral("vornDecisionBoard"), B::tr("CONSULTATION DECISION BOARD  \u00b7  INTAKE TO ACTION"),
        B::tr("Explain the result, choose one action, then track progress"),
        B::tr("The three strongest intake-linked areas are connected below to a practical starting action, and "
              "a follow-up observation."),
        B::tr("%1% PLAN COHERENCE").arg(matrix.value(QLatin1String("plan_coherence_percent")).toInt()));
    auto *heads = new QGridLayout;
    heads->setHorizontalSpacing(8);
    const auto &headTexts = kDecisionBoardColumns;
    for (int i = 0; i < 4; ++i) {
        heads->addWidget(B::propertyLabel(B::tr(headTexts[i]), "decisionBoardColumn", true), 0, i);
        // Equal stretch in all four columns, repeated in each row's own grid: headings and rows
        // are separate layouts, and the same proportions keep the values under their headings.
        heads->setColumnStretch(i, 1);
    }
    column->addLayout(heads);
    const QJsonArray rows = matrix.value(QLatin1String("rows")).toArray();
    // The rows are drawn in stored order and without a limit. The rank shown is read from the row,
    // so it can differ from its place in the list.
    for (const QJsonValue &entry : rows) {
        const QJsonObject row = entry.toObject();
        const QString status = stringMember(row, "status");
        QFrame *frame = B::frame();
        frame->setProperty("decisionBoardRow", status);
        auto *grid = new QGridLayout(frame);
        grid->setContentsMargins(10, 9, 10, 10);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(3);
        auto *focusRow = new QHBoxLayout;
        QLabel *rank = B::propertyLabel(QString::number(row.value(QLatin1String("rank")).toInt()), "decisionBoardRank",
                                        status, false);
        rank->setAlignment(Qt::AlignCenter);
        rank->setFixedSize(29, 29);
        focusRow->addWidget(rank, 0, Qt::AlignTop);
        auto *focusColumn = new QVBoxLayout;
        focusColumn->addWidget(B::propertyLabel(stringMember(row, "focus"), "decisionBoardFocus", true));
        focusColumn->addWidget(
            B::propertyLabel(B::tr("%1 \u00b7 %2 EVIDENCE")
                                 .arg(stringMember(row, "attention_label").toUpper(),
                                      QString::number(row.value(QLatin1String("evidence_count")).toInt())),
                             "decisionBoardMeta", true));
        focusRow->addLayout(focusColumn, 1);
        grid->addLayout(focusRow, 0, 0);
        // The order has to match the headings from the second on: why_now lands in column 1,
        // start_action in 2 and track_next in 3, as column 0 holds the rank and focus.
        const char *valueKeys[] = {"why_now", "start_action", "track_next"};
        for (int i = 0; i < 3; ++i) {
            QLabel *value =
                B::propertyLabel(stringMember(row, valueKeys[i]), "decisionBoardValue", QStringLiteral("standard"));
            value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(value, 0, i + 1);
        }
        for (int i = 0; i < 4; ++i)
            grid->setColumnStretch(i, 1);
        column->addWidget(frame);
    }
    if (rows.isEmpty()) {
        column->addWidget(B::label(
            B::tr("Complete the intake and record one clear wellness goal before building the consultation action "
                  "board."),
            QStringLiteral("vornDecisionBoardEmpty")));
    }
    // A scope text in the data takes precedence; the built-in sentence steps in when it is empty,
    // so the card does not go without a statement of its limits.
    const QString scope = stringMember(matrix, "scope");
    column->addWidget(B::label(
        scope.isEmpty()
            ? B::tr("This board organizes recorded intake into a consultation flow; it does not add a diagnosis or "
                    "forecast of health improvement.")
            : scope,
        QStringLiteral("vornDecisionBoardScope")));
    return card;
}

QFrame *OverviewCards::buildProfileCard(const WorkspaceBuild &build)
{
    const WorkspaceValues &v = build.values;
    QFrame *card = cardFrame(QStringLiteral("vornSystemProfileCard"), 10);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    B::addCardHeader(
        column, QStringLiteral("vornSystemProfile"),
        B::tr("ALL-BODY WELLNESS PROFILE  \u00b7  %1 INTAKE-MAPPED AREAS").arg(v.bodySystems.size()),
        B::tr("See the complete result on one chart"),
        B::tr("Each row shows how much consultation attention the saved intake suggests. Start at the right, "
              "then select any row to open its full client-friendly explanation."),
        B::tr("4-LEVEL CONVERSATION SCALE"), QStringLiteral("Subtitle"));
    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    auto *chart = new BodySystemProfileChart(v.bodySystems);
    chart->setObjectName(QStringLiteral("vornSystemProfileChart"));
    // The chart has a fixed height; beside a taller guide it starts at the top
    // rather than floating in the middle of the card.
    body->addWidget(chart, 1, Qt::AlignTop);
    QFrame *guide = B::frame(QStringLiteral("vornSystemProfileGuide"));
    // The guide is held between 230 and 330 wide, while the chart has the stretch and takes the
    // rest of the row.
    guide->setMinimumWidth(230);
    guide->setMaximumWidth(330);
    guide->setProperty("reportFillWhenStacked", true);
    QVBoxLayout *guideColumn = B::vbox(guide, 14, 12, 14, 13, 8);
    guideColumn->addWidget(B::label(B::tr("HOW TO EXPLAIN THE RESULT"), QStringLiteral("vornSystemProfileGuideTitle")));
    // Names are sorted into one list per level and keep their stored order within it, which
    // decides the three that summarizeSystemNames spells out. levelOf returns 0 to 3, so the index
    // fits, and a system with an unknown status is listed under baseline.
    QStringList names[4];
    for (const QJsonValue &entry : v.bodySystems) {
        const QJsonObject system = entry.toObject();
        names[levelOf(stringMember(system, K::kKeyStatus))] << stringMember(system, K::kKeyName);
    }
    // A level without systems keeps its row and reads "None highlighted", so the guide shows the
    // same four numbered rows for any intake.
    for (int i = 0; i < 4; ++i) {
        makeProfileGuideRow(guideColumn, i + 1, B::tr(kLevels[i].guide), summarizeSystemNames(names[i]),
                            QString::fromUtf8(kLevels[i].key));
    }
    guideColumn->addWidget(
        B::label(B::tr("Open Body Systems below for the recorded reason, everyday explanation, questions to ask, and "
                       "practical support for each area."),
                 QStringLiteral("vornSystemProfileGuideHelp")));
    guideColumn->addWidget(
        B::label(B::tr("READING NOTE  \u00b7  Moving right means more conversation attention based on recorded intake. "
                       "It does not mean worsening disease, organ damage, or a measured body condition."),
                 QStringLiteral("vornSystemProfileBoundary")));
    body->addWidget(guide);
    column->addLayout(body);
    return card;
}
