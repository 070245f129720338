#pragma once

class QFrame;
struct WorkspaceBuild;

// Up to three potential health considerations as four-stage pathways:
// recorded signal, possible associated topic, action conversation and
// follow-up observation. Population associations, never predictions.
class ActionPathCard
{
public:
    static QFrame *build(const WorkspaceBuild &build);
};
