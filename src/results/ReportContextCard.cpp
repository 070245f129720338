#include "results/ReportContextCard.h"

#include "charts/IntakeCoverageRadar.h"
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

using B = ResultCardBuilders;
namespace T = vornexa::results::text::context;

QFrame *ReportContextCard::build(const WorkspaceBuild &build)
{
    const WorkspaceValues &v = build.values;
    QFrame *card = B::frame(QStringLiteral("vornPrecisionCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    B::addCardHeader(column, QStringLiteral("vornPrecision"), B::tr(T::kReportContextInformationAvailable),
                     B::tr(T::kWhatInformationSupportsYourResults), B::tr(T::kTheRadarShowsWhichIntakeSections),
                     B::tr(T::kInformationQualityBadge)
                         .arg(v.section("analysis_quality").value(QLatin1String("quality_percent")).toInt()),
                     QStringLiteral("Subtitle"));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    const auto panel = [](const QString &key, const QString &title, const QString &help, QWidget *chart, bool centred) {
        QFrame *frame = B::frame();
        frame->setProperty("precisionPanel", key);
        QVBoxLayout *panelColumn = B::vbox(frame, 13, 11, 13, 12, 5);
        panelColumn->addWidget(B::propertyLabel(title, "precisionPanelTitle", true));
        panelColumn->addWidget(B::propertyLabel(help, "precisionPanelHelp", true));
        panelColumn->addWidget(chart, 1, centred ? Qt::AlignCenter : Qt::Alignment());
        return frame;
    };
    const QJsonArray completeness =
        v.section("personalized_consultation").value(QLatin1String("consultation_completeness")).toArray();
    row->addWidget(panel(QStringLiteral("coverage"), B::tr(T::kIntakeCompletenessBySection),
                         B::tr(T::kAWiderShapeMeansMoreInformation), new IntakeCoverageRadar(completeness), true),
                   0);
    row->addWidget(panel(QStringLiteral("traceability"), B::tr(T::kHowResultsLinkToYourAnswers),
                         B::tr(T::kSelectARowToOpenThe), new ResultTraceabilityChart(v.bodySystems), false),
                   1);
    column->addLayout(row);
    column->addWidget(B::label(B::tr(T::kHowToReadThisHigherPercentages), QStringLiteral("vornPrecisionBoundary")));
    return card;
}
