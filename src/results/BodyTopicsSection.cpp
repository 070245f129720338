/*
 * Makes the body report widget of a scan record and sets it, with its reading note, at the end of
 * a page layout. The work runs in one call, or in two steps counted by m_part: the first makes the
 * widget, the second places and shows it. Both ways go through makeTopics and place, so the
 * content and its order are the same.
 */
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

namespace {

VornBodyReportWidget *makeTopics(const WorkspaceBuild &build, WorkstationContext &context)
{
    // The record as the viewer holds it: the widget builds its own model.
    auto *topics = new VornBodyReportWidget(build.values.record, context);
    topics->setMinimumHeight(W::kBodyTopicsMinimumHeight);
    return topics;
}

void place(VornBodyReportWidget *topics, const WorkspaceBuild &build)
{
    QLabel *scope =
        B::label(B::tr("READING YOUR REPORT  \u00b7  These highlights summarize your recorded information. Read "
                       "the explanation beside each value. Missing information is not a normal result; report "
                       "highlights are not diagnoses or direct measurements of organ function."),
                 QStringLiteral("vornResultScope"));
    // Without a page layout the note becomes a child of the widget, so that it has an owner and is
    // deleted with it.
    if (build.page) {
        build.page->addWidget(topics);
        build.page->addWidget(scope);
    } else {
        scope->setParent(topics);
    }
}

} // namespace

VornBodyReportWidget *BodyTopicsSection::build(const WorkspaceBuild &build, WorkstationContext &context)
{
    VornBodyReportWidget *topics = makeTopics(build, context);
    place(topics, build);
    return topics;
}

bool BodyTopicsSection::buildNextPart(const WorkspaceBuild &build, WorkstationContext &context)
{
    QWidget *section = build.page ? build.page->parentWidget() : nullptr;
    switch (m_part++) {
    case 0: {
        // Made under the section, hidden, so that it is styled as it will
        // be shown.
        VornBodyReportWidget *topics = makeTopics(build, context);
        if (section) {
            // An explicit hide() lasts until show(), so neither the section nor its layout brings
            // the widget up before the second part has placed it.
            topics->hide();
            topics->setParent(section);
        }
        m_topics = topics;
        return false;
    }
    default:
        // The pointer is null if the widget was deleted between the two calls; nothing is placed
        // then, and the build still ends.
        if (m_topics) {
            place(widget(), build);
            m_topics->show();
        }
        return true;
    }
}

VornBodyReportWidget *BodyTopicsSection::widget() const
{
    return static_cast<VornBodyReportWidget *>(m_topics.data());
}
