#include "narration/VoiceDockStatus.h"

#include "narration/OfflineNarrationGuide.h"

#include <algorithm>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

VoiceDockStatus voiceDockStatus(const OfflineNarrationGuide *guide, const QString &idleCaption)
{
    VoiceDockStatus status;
    status.active = guide && !guide->currentCue().isEmpty();
    status.paused = status.active && guide->isPaused();
    status.pauseText = status.paused ? narration::dockResumeText : narration::dockPauseText;

    const qint64 position = status.active ? std::max<qint64>(0, guide->position()) : 0;
    const qint64 length = status.active ? guide->duration() : 0;
    if (status.active && length >= 1)
        status.progress = int(
            std::clamp<qint64>(position * narration::dockProgressMaximum / length, 0, narration::dockProgressMaximum));

    const QString error = guide ? guide->lastError() : QString();
    if (!error.isEmpty())
        status.stateText = narration::dockAudioErrorText;
    else if (!guide || !guide->isPackValid())
        status.stateText = narration::dockUnavailableText;
    else if (!guide->isEnabled())
        status.stateText = narration::dockGuideOffText;
    else if (status.paused)
        status.stateText = narration::dockPausedText;
    else if (status.active)
        status.stateText = narration::dockPlayingText;
    else
        status.stateText = narration::dockReadyText;
    status.stateToolTip = error.isEmpty() ? narration::dockStateToolTip : error;

    if (status.active) {
        const qint64 positionSeconds = position / 1000;
        const qint64 lengthSeconds = std::max<qint64>(0, length) / 1000;
        status.positionText = narration::dockPositionFormat.arg(guide->sequencePosition())
                                  .arg(guide->sequenceLength())
                                  .arg(positionSeconds / 60)
                                  .arg(twoDigits(positionSeconds % 60))
                                  .arg(lengthSeconds / 60)
                                  .arg(twoDigits(lengthSeconds % 60));
        status.caption = guide->cueText(guide->currentCue());
    } else {
        status.positionText = narration::dockIdlePosition;
        status.caption = idleCaption;
    }
    return status;
}
