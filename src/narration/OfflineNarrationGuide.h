#pragma once

#include "narration/NarrationPackManifest.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class NarrationPlayer;

// The offline voice guide: plays prerecorded, checksummed clips of the
// narration pack in the chosen guidance language, one cue at a time or as a
// queued sequence, and keeps the narration preferences in the per-user
// settings store. Playback changes reach the owner only through the state
// callback (speaking, cue key).
class OfflineNarrationGuide : public QObject
{
    Q_OBJECT

public:
    using StateCallback = std::function<void(bool speaking, const QString &cueKey)>;
    // Milliseconds of a clock that never steps back.
    using MonotonicClock = std::function<qint64()>;

    // folder: the pack folder; empty selects assets/audio/guidance in the
    // application folder. player: the media player to use (the guide takes
    // it over); null creates a MediaNarrationPlayer. checkedPack: the check
    // of that same folder with its manifest when the owner already made it
    // (a pack is read and hashed once per process, tens of megabytes, off
    // the window's thread), or a stand-in until that check ends
    // (applyPackCheck); null makes the check here.
    explicit OfflineNarrationGuide(QObject *parent = nullptr, const QString &folder = QString(),
                                   NarrationPlayer *player = nullptr, const NarrationPackCheck *checkedPack = nullptr);
    ~OfflineNarrationGuide() override;

    // Checks one clip entry ({"path", "sha256"}) of a cue against the pack
    // folder: a safe relative path, a regular file of at least 1024 bytes
    // and a matching SHA-256. On success the clip's absolute path goes to
    // absolutePath; on failure the reason goes to error.
    static bool verifyCueFile(const QString &folder, const QJsonObject &entry, QString *absolutePath = nullptr,
                              QString *error = nullptr);

    // The pack's check of the guide's folder, made elsewhere, with the
    // manifest it read: stops what plays and takes both.
    void applyPackCheck(const NarrationPackCheck &check);

    // Plays one cue now, replacing whatever plays. Without force, a cue is
    // refused until its minimum repeat interval has passed since it last
    // started.
    bool playCue(const QString &key, bool force = false);
    // Plays the keys one after another. Refused as a whole, with the current
    // playback untouched, when any key cannot be resolved.
    bool playSequence(const QStringList &keys);
    void stop();
    void skip();
    void togglePause();

    void setEnabled(bool on);
    void setLanguage(const QString &word);
    void setPlaybackRate(double rate);
    void setVolume(int volume);
    void setStateCallback(StateCallback callback);
    // Replaces the clock of the repeat limit (tests).
    void setMonotonicClock(MonotonicClock clock);

    // Caption of the cue in the current language, else in English.
    QString cueText(const QString &key) const;
    // True when the cue is in the pack and its clip for the current
    // language (or English) passes its check.
    bool canPlayCue(const QString &key) const;

    QString language() const { return m_language; }
    bool isPackValid() const { return m_packStatus.valid; }
    int volume() const;
    double playbackRate() const;
    qint64 position() const;
    qint64 duration() const;
    bool isPaused() const;

    bool isEnabled() const { return m_enabled; }
    QString currentCue() const { return m_currentCue; }
    QString lastCue() const { return m_lastCue; }
    QString lastError() const { return m_lastError; }
    int sequencePosition() const { return m_sequencePosition; }
    int sequenceLength() const { return m_sequenceLength; }
    NarrationPackManifest packStatus() const { return m_packStatus; }
    QString baseFolder() const { return m_baseFolder; }
    QStringList queuedCues() const { return m_cueQueue; }

private:
    bool resolveCue(const QString &key, QString *clipPath = nullptr, int *minimumRepeatMs = nullptr,
                    QString *error = nullptr) const;
    bool playNextQueued();
    void startClip(const QString &key, const QString &clipPath);
    void endCue(QString key);
    void onMediaStatus(int status);
    void onError(const QString &text);
    void notify(bool speaking, const QString &key) const;

    QString m_baseFolder;
    QJsonObject m_manifest;
    NarrationPackManifest m_packStatus;
    NarrationPlayer *m_player = nullptr;
    QString m_language;
    QString m_currentCue;
    QString m_lastCue;
    QStringList m_cueQueue;
    bool m_enabled = true;
    QString m_lastError;
    int m_sequencePosition = 0;
    int m_sequenceLength = 0;
    QHash<QString, qint64> m_lastPlayedAt;
    StateCallback m_stateCallback;
    MonotonicClock m_clock;
    // True from the start of a clip until its first end report (end of
    // media, invalid media, error) or a stop; later reports for the same
    // clip are ignored.
    bool m_clipActive = false;
    // The last clip ended as invalid media without a reason yet; the
    // player's error report that follows supplies it.
    bool m_awaitingFailureReason = false;
};
