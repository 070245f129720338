#pragma once

#include <QPointer>

class QWidget;
class VornBodyReportWidget;
class WorkstationContext;
struct WorkspaceBuild;

// The "47 Body Topics" section that closes the report page: the body report
// widget of the scan record, then the reading note under it.
class BodyTopicsSection
{
public:
    // Appends the widget (at least 760 px high) and the word-wrapped
    // "vornResultScope" note to build.page; returns the widget, which the
    // section navigation treats as the eighth section. context carries the
    // widget's messages, file choices and opened links.
    static VornBodyReportWidget *build(const WorkspaceBuild &build, WorkstationContext &context);

    // The same in parts, for a window that stays responsive while it is
    // built: the widget is made hidden under the page's section, then placed
    // with its note. Each call runs the next part; true once the section is
    // placed.
    bool buildNextPart(const WorkspaceBuild &build, WorkstationContext &context);
    VornBodyReportWidget *widget() const;

private:
    QPointer<QWidget> m_topics;
    int m_part = 0;
};
