#pragma once

#include "results/ResultCardParts.h"

class QFrame;
class QWidget;
struct WorkspaceBuild;

// The food-first lifestyle plan card and the staged 90-day program card.
class LifestyleCards
{
public:
    static QFrame *buildLifestylePlanCard(const WorkspaceBuild &build);
    // The plan card in parts, for a build in slices; running them all makes
    // the card buildLifestylePlanCard makes.
    static ResultCardParts lifestylePlanParts(const WorkspaceBuild &build);
    // phaseHost receives the widget that holds the phase flow.
    static QFrame *buildProgramCard(const WorkspaceBuild &build, QWidget **phaseHost = nullptr);
};
