#pragma once

#include "results/ResultCardParts.h"

class QFrame;
class QWidget;
struct WorkspaceBuild;

// The five-step conversation path of the discussion guide: the client's own
// words, the strongest highlights, the conversation sequence, open questions
// and a teach-back close.
class DiscussionGuideCard
{
public:
    // flowHost receives the widget that holds the conversation flow.
    static QFrame *build(const WorkspaceBuild &build, QWidget **flowHost = nullptr);
    // The card in parts, for a build in slices; running them all makes the
    // card build makes. flowHost is set by the part that makes the flow.
    static ResultCardParts parts(const WorkspaceBuild &build, QWidget **flowHost = nullptr);
};
