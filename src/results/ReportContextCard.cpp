/*
 * Builds the card that shows how well a report is supported by recorded information. The single
 * method reads the analysis values of the build it is given, makes a header with a percentage
 * badge, then two framed chart panels in one row and a closing note on how to read them. The row
 * is handed to the presentation object, when there is one, so that it can change direction on a
 * narrow workspace.
 */
#include "results/ReportContextCard.h"

#include "charts/IntakeCoverageRadar.h"
#include "charts/ReportPresentation.h"
#include "charts/ResultTraceabilityChart.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

QFrame *ReportContextCard::build(const WorkspaceBuild &build)
{
    // A reference, not a copy: the values belong to the build and are only read here.
    const WorkspaceValues &v = build.values;
    QFrame *card = B::frame(QStringLiteral("vornPrecisionCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    // The badge falls back to 0 when quality_percent is absent or not a whole number; a value of
    // 72 reads "72% INFORMATION QUALITY".
    B::addCardHeader(column, QStringLiteral("vornPrecision"), B::tr("REPORT CONTEXT  \u00b7  INFORMATION AVAILABLE"),
                     B::tr("What information supports your results?"),
                     B::tr("The radar shows which intake sections were completed. The bars show how traceable each "
                           "highlighted explanation is to recorded information."),
                     B::tr("%1% INFORMATION QUALITY")
                         .arg(v.section("analysis_quality").value(QLatin1String("quality_percent")).toInt()),
                     QStringLiteral("Subtitle"));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // Both charts go through this helper, so they share the same frame, margins and label order. A
    // centred chart keeps its preferred size in the middle of the panel; with the empty alignment
    // the chart fills the whole cell. The stretch of 1 gives the chart the height the two labels
    // leave over.
    const auto panel = [](const QString &key, const QString &title, const QString &help, QWidget *chart, bool centred) {
        QFrame *frame = B::frame();
        frame->setProperty("precisionPanel", key);
        QVBoxLayout *panelColumn = B::vbox(frame, 13, 11, 13, 12, 5);
        panelColumn->addWidget(B::propertyLabel(title, "precisionPanelTitle", true));
        panelColumn->addWidget(B::propertyLabel(help, "precisionPanelHelp", true));
        panelColumn->addWidget(chart, 1, centred ? Qt::AlignCenter : Qt::Alignment());
        return frame;
    };
    // A missing or non-array value becomes an empty array, so the radar is still created, with no
    // sections.
    const QJsonArray completeness =
        v.section("personalized_consultation").value(QLatin1String("consultation_completeness")).toArray();
    // Stretch 0 here against 1 for the other panel: the extra width of the row goes to the
    // traceability chart.
    row->addWidget(panel(QStringLiteral("coverage"), B::tr("INTAKE COMPLETENESS BY SECTION"),
                         B::tr("A wider shape means more information was recorded in that section."),
                         new IntakeCoverageRadar(completeness), true),
                   0);
    row->addWidget(
        panel(QStringLiteral("traceability"), B::tr("HOW RESULTS LINK TO YOUR ANSWERS"),
              B::tr("Select a row to open the system. Traceability shows how well the explanation maps to supplied "
                    "answers; coverage shows how much related context is available."),
              new ResultTraceabilityChart(v.bodySystems), false),
        1);
    // The row was made without a parent; adding it to the column gives it an owner and puts its
    // panels inside the card.
    column->addLayout(row);
    // Side by side the radar and the traceability chart need more than a
    // windowed workspace on a small screen gives the card: there the chart
    // goes below the radar rather than the page growing wider than its
    // window.
    if (build.presentation)
        build.presentation->adaptBoxLayout(row, K::kContextChartsStackWidth);
    column->addWidget(
        B::label(B::tr("HOW TO READ THIS  \u00b7  Higher percentages mean the explanation is more traceable to "
                       "completed intake fields. They are not diagnostic confidence, test accuracy, or proof of a "
                       "condition. Limited coverage should lead to clarification\u2014not stronger claims."),
                 QStringLiteral("vornPrecisionBoundary")));
    return card;
}
