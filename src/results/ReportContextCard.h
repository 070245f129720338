#pragma once

class QFrame;
struct WorkspaceBuild;

// "What information supports your results?": the intake coverage radar and
// the traceability chart side by side, with the information-quality badge.
class ReportContextCard
{
public:
    static QFrame *build(const WorkspaceBuild &build);
};
