#pragma once

#include "narration/NarrationConstants.h"

#include <QString>

class OfflineNarrationGuide;

// What the result workspace's voice dock shows for the guide's playback.
struct VoiceDockStatus
{
    bool active = false;  // a cue is current: pause, next and stop are enabled
    bool paused = false;  // the pause button reads "Resume" with the play icon
    QString pauseText;    // "Resume" or "Pause"
    int progress = 0;     // 0..1000
    QString stateText;    // "Audio error", "Unavailable", "Guide off", "Paused", "Playing", "Ready"
    QString stateToolTip; // the error text, else the plain status tooltip
    QString positionText; // "Clip 2/4 · 1:05 / 2:05" or "0:00 / 0:00"
    QString caption;      // the current cue's caption, else the idle caption
};

VoiceDockStatus voiceDockStatus(const OfflineNarrationGuide *guide,
                                const QString &idleCaption = narration::dockIdleCaption);
