#include "results/BodyTopicsSection.h"

#include "report/VornBodyReportWidget.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QLabel>
#include <QVBoxLayout>

namespace W = vornexa::results::browser;
using B = ResultCardBuilders;

VornBodyReportWidget *BodyTopicsSection::build(const WorkspaceBuild &build, WorkstationContext &context)
{
    // The record as the viewer holds it: the widget builds its own model.
    auto *topics = new VornBodyReportWidget(build.values.record, context);
    topics->setMinimumHeight(W::kBodyTopicsMinimumHeight);
    QLabel *scope = B::label(B::tr(W::kResultScope), QStringLiteral("vornResultScope"));
    if (build.page) {
        build.page->addWidget(topics);
        build.page->addWidget(scope);
    } else {
        scope->setParent(topics);
    }
    return topics;
}
