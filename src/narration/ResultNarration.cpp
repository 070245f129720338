/*
 * Turns a result record into an ordered list of cue keys, and separately decides whether a single
 * automatic cue may play now. The list builder plays nothing: it reads the record, asks the guide,
 * if there is one, about each system's cue, and pairs that cue with one for the system's status.
 */
#include "narration/ResultNarration.h"

#include "narration/NarrationConstants.h"
#include "narration/NarrationSettings.h"
#include "narration/OfflineNarrationGuide.h"

#include <QJsonArray>

QString bodySystemStatusCue(const QString &status)
{
    if (status == narration::discussionPriorityStatus)
        return narration::statusPriorityCue;
    if (status == narration::wellnessSupportStatus)
        return narration::statusSupportCue;
    if (status == narration::contextAvailableStatus)
        return narration::statusMonitorCue;
    // A status that matches none of the three, an empty one included, falls back to the baseline
    // cue.
    return narration::statusBaselineCue;
}

QStringList buildResultNarrationCues(const QJsonObject &record, const OfflineNarrationGuide *guide)
{
    QStringList cues{narration::resultsOverviewIntroCue};
    // A missing or wrongly typed key converts to an empty object or array, so such a record takes
    // the no-focus branch.
    const QJsonArray systems =
        record.value(narration::wellnessConsultationKey).toObject().value(narration::bodySystemsKey).toArray();
    if (systems.isEmpty()) {
        cues << narration::resultsNoFocusCue;
    } else {
        cues << narration::resultsAllSystemsIntroCue;
        for (const QJsonValue &value : systems) {
            const QJsonObject system = value.toObject();
            const QString systemCue = narration::systemCuePrefix + system.value(narration::bodySystemIdKey).toString();
            if (guide && !guide->canPlayCue(systemCue))
                continue;
            cues << systemCue << bodySystemStatusCue(system.value(narration::bodySystemStatusKey).toString());
        }
    }
    cues << narration::resultsLifestyleCue << narration::resultsClosingCue;
    return cues;
}

bool playAutomaticGuidanceCue(OfflineNarrationGuide *guide, const QString &key)
{
    if (!automaticGuidanceEnabled() || !guide || !guide->isPackValid() || !guide->isEnabled()
        || !guide->currentCue().isEmpty())
        return false;
    return guide->playCue(key, false);
}
