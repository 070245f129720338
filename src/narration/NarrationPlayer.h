#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What the voice guide needs of a media player: one local clip at a time,
// with its progress reported back through callbacks. MediaNarrationPlayer
// plays through Qt Multimedia; tests drive a scripted player through the
// same callbacks.
class NarrationPlayer : public QObject
{
    Q_OBJECT

public:
    enum class State { Stopped, Playing, Paused };
    // Only the statuses the guide acts on are told apart.
    enum class MediaStatus { Other, EndOfMedia, InvalidMedia };

    struct Callbacks
    {
        std::function<void(MediaStatus)> mediaStatusChanged;
        std::function<void(State)> stateChanged;
        // Called with the player's error text for every reported error.
        std::function<void(const QString &)> errorOccurred;
    };

    using QObject::QObject;
    ~NarrationPlayer() override;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    // Loads the clip at an absolute local path; play() starts it.
    virtual void setSource(const QString &absolutePath) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    virtual State state() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;
    virtual void setPlaybackRate(double rate) = 0;
    virtual double playbackRate() const = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual QString errorString() const = 0;

protected:
    void reportMediaStatus(MediaStatus status) const;
    void reportState(State state) const;
    void reportError(const QString &text) const;

private:
    Callbacks m_callbacks;
};
