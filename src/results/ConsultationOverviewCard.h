#pragma once

class QFrame;
struct WorkspaceBuild;

// The consultation headline and overview, the wellness habits score of the
// completed scan, the priority map and three cards that start the
// conversation; the report sources and limits follow inside it.
class ConsultationOverviewCard
{
public:
    // transparencyCard receives the sources and limits card.
    static QFrame *build(const WorkspaceBuild &build, QFrame **transparencyCard = nullptr);
};
