#pragma once

class QFrame;
class QWidget;
struct WorkspaceBuild;

// The food-first lifestyle plan card and the staged 90-day program card.
class LifestyleCards
{
public:
    static QFrame *buildLifestylePlanCard(const WorkspaceBuild &build);
    // phaseHost receives the widget that holds the phase flow.
    static QFrame *buildProgramCard(const WorkspaceBuild &build, QWidget **phaseHost = nullptr);
};
