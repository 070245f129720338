#pragma once

#include "workspace/session/ScanSession.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

// The scanner sounds (ready, active loop, packet tick, complete), each made
// on first use so start-up does not wait for the audio system, and the
// operator's saved on/off setting.
class ScanSoundBank : public QObject
{
    Q_OBJECT

public:
    explicit ScanSoundBank(QObject *parent = nullptr);

    // The saved setting (on unless the operator muted the scanner).
    bool isEnabled() const { return m_enabled; }
    // Saves the setting; muted stops every sound.
    void setEnabled(bool on);

    // Plays from the start; nothing while muted or without a sound file.
    void play(ScanSession::Sound sound);
    void stop(ScanSession::Sound sound);
    void stopAll();
    // The active loop from its start again.
    void restartActive();

private:
    bool m_enabled = true;
    QHash<int, QSoundEffect *> m_sounds;
};
