/*
 * Puts a QMediaPlayer behind the NarrationPlayer interface. Calls pass straight down to the
 * player, and its status, state and error signals come back up through the base class's report
 * methods, translated into that class's own types. The player is a child of this object and is
 * deleted with it.
 */
#include "narration/MediaNarrationPlayer.h"

#include <QMediaPlayer>
#include <QUrl>

MediaNarrationPlayer::MediaNarrationPlayer(QObject *parent)
    : NarrationPlayer(parent)
    , m_player(new QMediaPlayer(this))
{
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // Only the end of a clip and unplayable media are told apart; loading, buffering and the
        // other statuses are all reported as Other.
        switch (status) {
        case QMediaPlayer::EndOfMedia: reportMediaStatus(MediaStatus::EndOfMedia); break;
        case QMediaPlayer::InvalidMedia: reportMediaStatus(MediaStatus::InvalidMedia); break;
        default: reportMediaStatus(MediaStatus::Other); break;
        }
    });
    // The signal's own argument is ignored: state() does the translation, so reports and direct
    // queries share one mapping.
    connect(m_player, &QMediaPlayer::stateChanged, this, [this](QMediaPlayer::State) { reportState(state()); });
    // QMediaPlayer has both a getter and a signal named error; the overload with an argument
    // selects the signal.
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error error) {
                if (error != QMediaPlayer::NoError)
                    reportError(m_player->errorString());
            });
}

MediaNarrationPlayer::~MediaNarrationPlayer() = default;

bool MediaNarrationPlayer::isAvailable() const
{
    return m_player->isAvailable();
}

void MediaNarrationPlayer::setSource(const QString &absolutePath)
{
    // This returns before the media is loaded, so a bad file shows up later through the status and
    // error reports, not here.
    m_player->setMedia(QUrl::fromLocalFile(absolutePath));
}

void MediaNarrationPlayer::play()
{
    m_player->play();
}

void MediaNarrationPlayer::pause()
{
    m_player->pause();
}

void MediaNarrationPlayer::stop()
{
    m_player->stop();
}

NarrationPlayer::State MediaNarrationPlayer::state() const
{
    switch (m_player->state()) {
    case QMediaPlayer::PlayingState: return State::Playing;
    case QMediaPlayer::PausedState: return State::Paused;
    case QMediaPlayer::StoppedState: break;
    }
    return State::Stopped;
}

void MediaNarrationPlayer::setVolume(int volume)
{
    m_player->setVolume(volume);
}

int MediaNarrationPlayer::volume() const
{
    return m_player->volume();
}

void MediaNarrationPlayer::setPlaybackRate(double rate)
{
    m_player->setPlaybackRate(rate);
}

double MediaNarrationPlayer::playbackRate() const
{
    return m_player->playbackRate();
}

qint64 MediaNarrationPlayer::position() const
{
    return m_player->position();
}

qint64 MediaNarrationPlayer::duration() const
{
    return m_player->duration();
}

QString MediaNarrationPlayer::errorString() const
{
    return m_player->errorString();
}
