/*
 * Plays the scanner sounds on request and keeps the on/off setting in QSettings. The play method
 * builds a sound's effect at its first request and stores it under the enum's integer; later
 * calls, stop and stopAll find it there. Stopping a sound that was not yet played therefore does
 * nothing. The muted flag blocks only play, so setEnabled has to stop what is already running,
 * above all the endless active loop.
 */
#include "workspace/ScanSoundBank.h"

#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QFileInfo>
#include <QSettings>
#include <QSoundEffect>
#include <QUrl>

namespace C = MainWindowConstants;

ScanSoundBank::ScanSoundBank(QObject *parent)
    : QObject(parent)
    , m_enabled(QSettings().value(QLatin1String(C::kKeyScanSoundEnabled), true).toBool())
{ }

void ScanSoundBank::setEnabled(bool on)
{
    m_enabled = on;
    QSettings().setValue(QLatin1String(C::kKeyScanSoundEnabled), on);
    if (!on)
        stopAll();
}

void ScanSoundBank::play(ScanSession::Sound sound)
{
    if (!m_enabled)
        return;
    QSoundEffect *effect = m_sounds.value(int(sound));
    if (!effect) {
        struct EffectSetting
        {
            const char *file;
            qreal volume;
            int loops;
        };
        // The enum's integer value picks the row, so the rows must stay in the order of
        // ScanSession::Sound.
        static const EffectSetting Effects[] = {{"scan-ready-v3.wav", 0.82, 1},
                                                {"scan-active-v3.wav", 0.4, QSoundEffect::Infinite},
                                                {"scan-packet-v3.wav", 0.17, 1},
                                                {"scan-complete-v3.wav", 0.86, 1}};
        const EffectSetting &setting = Effects[int(sound)];
        const QString path =
            WorkspaceWidgets::applicationFolder() + QLatin1String(C::kScannerSoundFolder) + QLatin1String(setting.file);
        effect = new QSoundEffect(this);
        // A missing file leaves the source empty, and the silent effect is stored all the same, so
        // the disk is not asked again.
        if (QFileInfo::exists(path))
            effect->setSource(QUrl::fromLocalFile(path));
        effect->setVolume(setting.volume);
        effect->setLoopCount(setting.loops);
        m_sounds.insert(int(sound), effect);
    }
    effect->stop();
    if (!effect->source().isEmpty())
        effect->play();
}

void ScanSoundBank::stop(ScanSession::Sound sound)
{
    if (QSoundEffect *effect = m_sounds.value(int(sound)))
        effect->stop();
}

void ScanSoundBank::stopAll()
{
    for (QSoundEffect *effect : qAsConst(m_sounds))
        effect->stop();
}

void ScanSoundBank::restartActive()
{
    stop(ScanSession::Sound::Active);
    play(ScanSession::Sound::Active);
}
