/*
 * Builds two result cards as Qt widget trees, one with the daily routine charts and one with the
 * lifestyle continuation scenarios. Each builder takes its section of the build's values as JSON,
 * makes the card frame and its column first, and then fills the column from top to bottom, so the
 * order of the calls is the order on screen. Small helpers make the repeated pieces and mark them
 * with dynamic properties instead of separate classes. The cards copy what they display, but the
 * mind map button keeps pointers into the build's values and follows them on a click, so those
 * values have to outlive the button.
 */
#include "results/DriverCards.h"

#include "charts/ConsultationDomainCompass.h"
#include "charts/ReportPresentation.h"
#include "charts/WellnessDriverChart.h"
#include "consultation/HealthMindMapDialog.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WaitCursor.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

// A string, or the strings of an array joined.
QString joined(const QJsonValue &value, const QString &separator)
{
    // A value that is neither a string nor an array comes out as empty text, because toArray then
    // gives an empty array.
    if (value.isString())
        return value.toString();
    QStringList parts;
    for (const QJsonValue &entry : value.toArray()) {
        // Entries that are not strings are skipped, not turned into empty parts, so they leave no
        // doubled separator: ["a", 5, "b"] joined with ", " gives "a, b".
        if (entry.isString())
            parts << entry.toString();
    }
    return parts.join(separator);
}

// The key does two jobs: it is stored as a property that tells the panels apart, and it picks the
// alignment of the chart. The chart gets its parent when it is added to the column.
QFrame *chartPanel(const QString &key, const QString &title, const QString &help, QWidget *chart)
{
    QFrame *panel = B::frame();
    panel->setProperty("driverChartPanel", key);
    QVBoxLayout *column = B::vbox(panel, 13, 11, 13, 12, 5);
    column->addWidget(B::propertyLabel(title, "driverPanelTitle", true));
    column->addWidget(B::propertyLabel(help, "driverPanelHelp", true));
    // Only the compass is centred at its own width. The empty alignment for other keys lets the
    // layout stretch the chart across the panel.
    column->addWidget(chart, 0, key == QLatin1String("compass") ? Qt::AlignHCenter : Qt::Alignment());
    // The panels of a row share its height: what the shorter one has to
    // spare goes below its chart, so caption and chart stay together.
    column->addStretch(1);
    return panel;
}

} // namespace

// The key tells the tiles apart by a property value, while caption and value carry the same
// property names on every tile.
QFrame *DriverCards::makeDriverSummary(const QString &caption, const QString &value, const QString &key)
{
    QFrame *frame = B::frame();
    frame->setProperty("driverSummary", key);
    QVBoxLayout *column = B::vbox(frame, 11, 8, 11, 9, 2);
    column->addWidget(B::propertyLabel(caption, "driverSummaryCaption", true));
    column->addWidget(B::propertyLabel(value, "driverSummaryValue", true));
    return frame;
}

// Appends the label as the last item of the layout. buildPreventionCard relies on that when it
// fetches the last item to give it a tooltip.
void DriverCards::addFlagLabel(QLayout *layout, const QString &text, const char *property)
{
    QLabel *label = B::propertyLabel(text, property, true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label);
}

QFrame *DriverCards::buildDriversCard(const WorkspaceBuild &build)
{
    const QJsonObject profile = build.values.section("routine_driver_profile");
    QFrame *card = B::frame(QStringLiteral("vornDriverChartsCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    // A count missing from the profile reads as 0, so the badge then says "0 OF 8 ROUTINES
    // RECORDED". The 8 is part of the text and does not come from the profile.
    B::addCardHeader(column, QStringLiteral("vornDriver"),
                     B::tr("DAILY WELLNESS DRIVERS  \u00b7  CLIENT-REPORTED ROUTINES"),
                     B::tr("Connect everyday patterns to the wellness conversation"),
                     B::tr("The left chart shows which routines are supportive, worth observing, or useful to discuss "
                           "first. The compass groups the body-system discussion into four simple themes."),
                     B::tr("%1 OF 8 ROUTINES RECORDED").arg(profile.value(QLatin1String("recorded_count")).toInt()),
                     QStringLiteral("Subtitle"));
    // The routine panel has stretch 1 and the compass none, so extra width goes to the routine
    // chart while the compass stays between its limits.
    auto *charts = new QHBoxLayout;
    charts->setSpacing(12);
    charts->addWidget(
        chartPanel(QStringLiteral("routines"), B::tr("EIGHT DAILY ROUTINE DRIVERS"),
                   B::tr("Read each row from the saved answer on the right to its suggested conversation level."),
                   new WellnessDriverChart(profile)),
        1);
    QFrame *compass =
        chartPanel(QStringLiteral("compass"), B::tr("CONSULTATION COMPASS"),
                   B::tr("A wider direction means more recorded information points to conversation attention in that "
                         "theme."),
                   new ConsultationDomainCompass(build.values.section("consultation_domains")));
    compass->setMinimumWidth(365);
    compass->setMaximumWidth(455);
    compass->setProperty("reportFillWhenStacked", true);
    charts->addWidget(compass);
    column->addLayout(charts);
    // Side by side the two charts need more than a windowed workspace on a
    // small screen gives the card: there the compass goes below the routine
    // chart rather than the page growing wider than its window.
    if (build.presentation)
        build.presentation->adaptBoxLayout(charts, K::kDriverChartsStackWidth);

    // Stretches of 1, 1 and 2 give the last tile about half of the row, as it can hold several
    // joined topics and the other two hold a short count.
    auto *summary = new QHBoxLayout;
    summary->setSpacing(8);
    summary->addWidget(
        makeDriverSummary(
            B::tr("SUPPORTIVE ROUTINES"),
            B::tr("%1 recorded area(s) to maintain").arg(profile.value(QLatin1String("supportive_count")).toInt()),
            QStringLiteral("supportive")),
        1);
    summary->addWidget(
        makeDriverSummary(
            B::tr("SUPPORT OPPORTUNITIES"),
            B::tr("%1 recorded area(s) to review").arg(profile.value(QLatin1String("focus_count")).toInt()),
            QStringLiteral("focus")),
        1);
    // The topics become one line: ["Sleep", "Stress"] reads as the two words with a bullet between
    // them. With no topic the line is empty, and the tile falls back to the client's stated goal.
    const QString start = joined(profile.value(QLatin1String("discuss_first")).toArray(), QStringLiteral("  \u2022  "));
    summary->addWidget(
        makeDriverSummary(B::tr("SUGGESTED START"),
                          start.isEmpty() ? B::tr("Continue the client\u2019s stated wellness goal") : start,
                          QStringLiteral("start")),
        2);
    column->addLayout(summary);
    column->addWidget(B::label(
        B::tr("HOW TO EXPLAIN THIS  \u00b7  These charts organize discussion from saved intake answers. They "
              "do not show organ performance, disease severity, diagnostic certainty, or measurements from the "
              "USB device."),
        QStringLiteral("vornDriverBoundary")));
    return card;
}

// Adds the header, the mind map button, a two-column grid of scenario frames and the closing
// boundary text. Everything except the button's click handler is worked out once, here.
QFrame *DriverCards::buildPreventionCard(const WorkspaceBuild &build)
{
    const WorkspaceValues &v = build.values;
    QFrame *card = B::frame(QStringLiteral("vornContinuationCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    B::addCardHeader(
        column, QStringLiteral("vornContinuation"),
        B::tr("IF CURRENT LIFESTYLE PATTERNS CONTINUE  \u00b7  PREVENTION VIEW"),
        B::tr("Potential health concerns to discuss before they become harder to change"),
        B::tr("Each card connects one recorded exposure to documented population-level concerns and a "
              "practical protective direction. The software does not calculate whether or when a problem will "
              "occur for this client."),
        B::tr("NO PERSONAL FORECAST"));
    auto *mindMap = new QPushButton(B::tr("Open health mind map"));
    mindMap->setObjectName(QStringLiteral("vornHealthMindMapButton"));
    mindMap->setProperty("variant", QStringLiteral("success"));
    // A QPointer turns null when the viewer is destroyed, and the click then uses the dialog as
    // parent. The dialog is held as a plain pointer, so it has to live as long as the button does.
    const QPointer<QWidget> viewer = build.viewer;
    QWidget *dialog = build.dialog;
    // The address is kept, not a copy, so a click reads the client and the language as they are at
    // that moment.
    const WorkspaceValues *values = &v;
    // Which report the map shows is settled here: the one the build names, or the values' own when
    // it names none. The pointer is followed only on the click.
    const QJsonObject *shownReport = build.shownReport ? build.shownReport : &v.report;
    WorkstationContext *context = build.context;
    // The button is also the context object, so the connection ends with it. The pointers are
    // captured by value because the locals of this method are gone by the time of a click.
    QObject::connect(mindMap, &QPushButton::clicked, mindMap, [viewer, dialog, values, shownReport, context] {
        if (!context)
            return;
        // The map lays out its scene before it shows; the cursor goes once
        // it is up and waits for the operator. The workspace may have
        // changed its language since it was built: the map reads it now.
        auto wait = std::make_shared<WaitCursor>();
        // A zero timer fires only when an event loop runs again, so the wait cursor stays through
        // work that blocks the loop. Handler and timer share ownership, so the cursor object
        // exists until both are done with it.
        QTimer::singleShot(0, [wait] { wait->release(); });
        showHealthMindMapDialog(*context, viewer ? viewer.data() : dialog, values->client, *shownReport,
                                values->language);
    });
    column->addWidget(mindMap, 0, Qt::AlignLeft);

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("vornContinuationGrid"));
    grid->setSpacing(10);
    const QJsonArray scenarios =
        v.section("lifestyle_continuation_scenarios").value(QLatin1String("scenarios")).toArray();
    for (int i = 0; i < scenarios.size(); ++i) {
        const QJsonObject scenario = scenarios.at(i).toObject();
        QFrame *frame = B::frame(QStringLiteral("vornContinuationScenario"));
        frame->setProperty("scenarioId", stringMember(scenario, "id"));
        frame->setProperty("continuationScenario", true);
        QVBoxLayout *body = B::vbox(frame, 14, 12, 14, 12, 7);
        addFlagLabel(body, stringMember(scenario, "title"), "scenarioTitle");
        addFlagLabel(body, B::tr("Recorded pattern"), "scenarioCaption");
        addFlagLabel(body, stringMember(scenario, "recorded_pattern"), "scenarioBody");
        // A pattern that is the client's answer as typed stays so.
        if (v.clientStrings.contains(stringMember(scenario, "recorded_pattern")))
            B::keepClientWords(frame, {stringMember(scenario, "recorded_pattern")});
        addFlagLabel(body, B::tr("Associated topics \u00b7 not predicted outcomes"), "scenarioCaption");
        // The value is passed on unconverted, so joined accepts either a single string or an array
        // of topics.
        addFlagLabel(body, joined(scenario.value(QLatin1String("potential_topics")), QStringLiteral(" \u00b7 ")),
                     "scenarioBody");
        addFlagLabel(body, B::tr("A practical direction"), "scenarioCaption");
        addFlagLabel(body, stringMember(scenario, "protective_direction"), "scenarioBody");
        addFlagLabel(body,
                     B::tr("Population evidence \u00b7 %1")
                         .arg(joined(scenario.value(QLatin1String("source_ids")), QStringLiteral(", "))),
                     "scenarioCaption");
        // This has to follow the evidence label directly. After the stretch below, the last item
        // would be a spacer, whose widget() is null.
        body->itemAt(body->count() - 1)->widget()->setToolTip(stringMember(scenario, "population_association"));
        body->addStretch(1);
        // Fills the grid row by row, two to a row: scenarios 0, 1 and 2 go to cells (0,0), (0,1)
        // and (1,0).
        grid->addWidget(frame, i / 2, i % 2);
    }
    // The loop above has then placed nothing, so cell (0,0) is free for the message.
    if (scenarios.isEmpty()) {
        grid->addWidget(
            B::label(
                B::tr(
                    "No reviewed continuation scenario was triggered by the recorded lifestyle categories. This does "
                    "not prove an absence of health risk; review the client\u2019s concerns and missing information."),
                QStringLiteral("vornContinuationEmpty")),
            0, 0);
    }
    // Equal stretches share the width between both columns even when an odd number of scenarios
    // leaves the last right-hand cell empty.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addWidget(B::label(
        B::tr("IMPORTANT  \u00b7  Personal probability: not calculated  \u00b7  Time to outcome: not estimated "
              " \u00b7  VORN/USB measurement: not used. Explain these as prevention opportunities, never as "
              "inevitable future conditions."),
        QStringLiteral("vornContinuationBoundary")));
    return card;
}
