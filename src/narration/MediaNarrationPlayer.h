#pragma once

#include "narration/NarrationPlayer.h"

class QMediaPlayer;

// NarrationPlayer on QMediaPlayer (GStreamer on Linux). Without a sound
// device GStreamer plays into a silent sink in real time, so clips still
// run to their end.
class MediaNarrationPlayer : public NarrationPlayer
{
    Q_OBJECT

public:
    explicit MediaNarrationPlayer(QObject *parent = nullptr);
    ~MediaNarrationPlayer() override;

    // False when no media service could be loaded (missing plugins).
    bool isAvailable() const;

    void setSource(const QString &absolutePath) override;
    void play() override;
    void pause() override;
    void stop() override;

    State state() const override;
    void setVolume(int volume) override;
    int volume() const override;
    void setPlaybackRate(double rate) override;
    double playbackRate() const override;
    qint64 position() const override;
    qint64 duration() const override;
    QString errorString() const override;

private:
    QMediaPlayer *m_player = nullptr;
};
