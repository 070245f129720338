#pragma once

#include "liveblood/MorphologyFinding.h"

class QWidget;
class SimpleClipNarrator;
class WorkstationContext;

// The " Explain Session " button: while the clip narration runs, a press
// stops it; otherwise the marked findings become explanation tags and their
// clips play (language folder from the explainer language, cause threshold
// 3). No tag: "No active markers to explain. Add markers first.".
// narrating: the window's flag that the clip narration runs.
void explainSessionMarkers(SimpleClipNarrator *narrator, bool *narrating, const MorphologyFindings &findings,
                           WorkstationContext *workstation, QWidget *parent);
