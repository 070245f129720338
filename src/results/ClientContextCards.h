#pragma once

class QFrame;
class QWidget;
struct WorkspaceBuild;

// The client context (identity, concern, goal, background, height-and-weight
// context, daily pattern) beside the acquisition record of the sensor.
class ClientContextCards
{
public:
    // Returns the row widget holding both cards; acquisitionCard receives
    // the acquisition record card (Client View hides it).
    static QWidget *build(const WorkspaceBuild &build, QFrame **acquisitionCard = nullptr);
};
