#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class OfflineNarrationGuide;

// The spoken result of a scan result record as a list of cue keys:
// "results_overview_intro", then "results_no_focus" when the record's
// consultation names no body system, else "results_all_systems_intro" and,
// per body system in order, "system_<id>" and its status cue; then
// "results_lifestyle" and "results_closing".
//
// With a guide, a body system whose "system_<id>" cue the guide cannot play
// (missing from the pack, or its clip fails its check) is left out together
// with its status cue, so the rest of the result is still read.
QStringList buildResultNarrationCues(const QJsonObject &record, const OfflineNarrationGuide *guide = nullptr);

// "status_priority", "status_support", "status_monitor" or "status_baseline"
// for a body system's status.
QString bodySystemStatusCue(const QString &status);

// Plays an automatic cue: only when automatic guidance is on, the guide
// exists with a valid pack and is enabled, and nothing is playing. The cue's
// minimum repeat interval applies. An automatic cue never interrupts and is
// never queued.
bool playAutomaticGuidanceCue(OfflineNarrationGuide *guide, const QString &key);
