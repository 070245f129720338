/*
 * Passes a player's reports on to the callbacks set for it; an empty callback is skipped, so an
 * owner may listen to just some of them.
 */
#include "narration/NarrationPlayer.h"

NarrationPlayer::~NarrationPlayer() = default;

void NarrationPlayer::reportMediaStatus(MediaStatus status) const
{
    if (m_callbacks.mediaStatusChanged)
        m_callbacks.mediaStatusChanged(status);
}

void NarrationPlayer::reportState(State state) const
{
    if (m_callbacks.stateChanged)
        m_callbacks.stateChanged(state);
}

void NarrationPlayer::reportError(const QString &text) const
{
    if (m_callbacks.errorOccurred)
        m_callbacks.errorOccurred(text);
}
