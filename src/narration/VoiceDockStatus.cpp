/*
 * Computes a snapshot of what the dock displays from the guide's current state, changing nothing
 * in the guide. Whether a cue is current decides if the time, progress and caption come from the
 * guide or from idle defaults. The state text is chosen separately, by a fixed order of
 * precedence, and a null guide is accepted throughout.
 */
#include "narration/VoiceDockStatus.h"

#include "narration/OfflineNarrationGuide.h"

#include <algorithm>

namespace {

QString twoDigits(qint64 value)
{
    // Pads with a zero to two digits, so 5 becomes "05".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

VoiceDockStatus voiceDockStatus(const OfflineNarrationGuide *guide, const QString &idleCaption)
{
    VoiceDockStatus status;
    status.active = guide && !guide->currentCue().isEmpty();
    status.paused = status.active && guide->isPaused();
    status.pauseText = status.paused ? QStringLiteral("Resume") : QStringLiteral("Pause");

    const qint64 position = status.active ? std::max<qint64>(0, guide->position()) : 0;
    const qint64 length = status.active ? guide->duration() : 0;
    // A length below 1 leaves progress at 0 and avoids dividing by zero. At 65000 of 125000 ms the
    // result is 65000 * 1000 / 125000 = 520; the clamp holds a position past the end at the
    // maximum.
    if (status.active && length >= 1)
        status.progress = int(
            std::clamp<qint64>(position * narration::dockProgressMaximum / length, 0, narration::dockProgressMaximum));

    const QString error = guide ? guide->lastError() : QString();
    // The first match wins: an error hides the other states, even while a cue is playing, and a
    // guide that is switched off reads "Guide off" even if a cue is paused.
    if (!error.isEmpty())
        status.stateText = QStringLiteral("Audio error");
    else if (!guide || !guide->isPackValid())
        status.stateText = QStringLiteral("Unavailable");
    else if (!guide->isEnabled())
        status.stateText = QStringLiteral("Guide off");
    else if (status.paused)
        status.stateText = QStringLiteral("Paused");
    else if (status.active)
        status.stateText = QStringLiteral("Playing");
    else
        status.stateText = QStringLiteral("Ready");
    status.stateToolTip = error.isEmpty() ? QStringLiteral("Offline audio guide playback status") : error;

    if (status.active) {
        // Milliseconds are cut to whole seconds, then split: 65000 ms gives 65 s, shown as 1:05.
        const qint64 positionSeconds = position / 1000;
        const qint64 lengthSeconds = std::max<qint64>(0, length) / 1000;
        status.positionText = QStringLiteral("Clip %1/%2 · %3:%4 / %5:%6")
                                  .arg(guide->sequencePosition())
                                  .arg(guide->sequenceLength())
                                  .arg(positionSeconds / 60)
                                  .arg(twoDigits(positionSeconds % 60))
                                  .arg(lengthSeconds / 60)
                                  .arg(twoDigits(lengthSeconds % 60));
        status.caption = guide->cueText(guide->currentCue());
    } else {
        status.positionText = QStringLiteral("0:00 / 0:00");
        status.caption = idleCaption;
    }
    return status;
}
