/*
 * Plays no media: it keeps the source, volume, rate and progress it is given as plain values, and
 * changes state only through setState, which tells the base class when the state differs. The test
 * then acts as the media backend through finish, invalidMedia, fail and setProgress. The first
 * three go to Stopped before they report the end or error, so that report finds the player already
 * stopped.
 */
#pragma once

#include "narration/NarrationPlayer.h"

#include <QStringList>

// A player the test drives: it records what the guide asks of it, and the
// test reports the clip's end, invalid media or errors through the same
// callbacks as the real player.
class FakeNarrationPlayer : public NarrationPlayer
{
public:
    using NarrationPlayer::NarrationPlayer;

    void setSource(const QString &absolutePath) override
    {
        sources << absolutePath;
        // Only the position goes back to zero; state, duration and error text stay as the previous
        // clip left them.
        m_position = 0;
        reportMediaStatus(MediaStatus::Other); // loading
    }
    void play() override
    {
        setState(State::Playing);
        ++playCalls;
    }
    void pause() override { setState(State::Paused); }
    void stop() override
    {
        // Counted even when already stopped, a case in which setState reports nothing.
        ++stopCalls;
        setState(State::Stopped);
    }
    State state() const override { return m_state; }
    void setVolume(int volume) override { m_volume = volume; }
    int volume() const override { return m_volume; }
    void setPlaybackRate(double rate) override { m_rate = rate; }
    double playbackRate() const override { return m_rate; }
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    QString errorString() const override { return m_error; }

    // Test drivers.
    void finish()
    {
        setState(State::Stopped);
        reportMediaStatus(MediaStatus::EndOfMedia);
    }
    void invalidMedia()
    {
        setState(State::Stopped);
        reportMediaStatus(MediaStatus::InvalidMedia);
    }
    void fail(const QString &text)
    {
        // Stored first, so errorString() is already right when the two reports below go out.
        m_error = text;
        setState(State::Stopped);
        reportError(text);
    }
    void setProgress(qint64 position, qint64 duration)
    {
        // Nothing is reported here: new progress shows only when position() or duration() is read.
        m_position = position;
        m_duration = duration;
    }

    QStringList sources;
    int playCalls = 0;
    int stopCalls = 0;

private:
    void setState(State state)
    {
        if (state == m_state)
            return;
        m_state = state;
        reportState(state);
    }

    State m_state = State::Stopped;
    int m_volume = 100;
    double m_rate = 1.0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    QString m_error;
};
