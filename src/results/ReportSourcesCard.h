#pragma once

class QFrame;
class QVBoxLayout;
struct WorkspaceBuild;

// Where the results come from and what needs checking: five quality
// metrics, the quality gates, the language interpretation check,
// clarifications, measurements to confirm and the boundaries, hidden until
// asked for; then up to three connected wellness patterns and the intake
// review notice. Everything is appended to the overview card's layout.
class ReportSourcesCard
{
public:
    static QFrame *build(const WorkspaceBuild &build, QVBoxLayout *overview);
};
