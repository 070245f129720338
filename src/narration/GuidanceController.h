#pragma once

#include "narration/NarrationPackManifest.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class OfflineNarrationGuide;
class WorkerThread;

// What the spoken guidance of the main window depends on at the moment the
// operator asks for it.
struct GuidanceSituation
{
    bool scanPending = false;
    bool scanActive = false;
    bool scanCompleted = false;
    int remainingSeconds = 60;
    // The current result record (empty without one).
    QJsonObject result;
    bool hasClient = false;
    bool deviceConnected = false;
    // "on", "off" or "unknown".
    QString programmedState;
};

// What the voice card shows: the pack's check, the voice switch and the
// guide language ("en", "tl", "cb").
struct VoiceCardState
{
    bool packValid = false;
    bool enabled = true;
    QString language;
};

// The main window's spoken guidance: it checks the narration pack on a
// thread of its own from the start (the check reads every clip, and a
// damaged pack must not hold the window), makes the offline guide when first
// needed, plays the automatic cues, the language choice and the narration of
// the current state or result, and reports every start and end of playback
// once. Until the check has ended the guide plays nothing.
class GuidanceController : public QObject
{
    Q_OBJECT

public:
    // defaultLanguageWord ("english", "tagalog", "cebuano") sets the guide's
    // language when no language was saved yet.
    // packFolder: the narration pack; empty selects the installed one
    // (assets/audio/guidance in the application folder).
    explicit GuidanceController(const QString &defaultLanguageWord, QObject *parent = nullptr,
                                const QString &packFolder = QString());
    // Stops a check still running before the next clip and waits for it.
    ~GuidanceController() override;

    // The pack's check has ended (packChecked was sent).
    bool isPackChecked() const { return m_packChecked; }
    // The check's outcome; not valid, with an empty error, until it ends.
    NarrationPackManifest packStatus() const { return m_pack.status; }

    // The guide, or nullptr before it is made.
    OfflineNarrationGuide *guide() const { return m_guide; }
    OfflineNarrationGuide *ensureGuide();
    // Uses this guide (made by the caller) instead of making one; taken
    // over. Only before a guide is made.
    bool adoptGuide(OfflineNarrationGuide *guide);
    // The guide's state, or before the guide is made the stored switch and
    // language and the pack's check (not valid while it runs), so the card
    // is right from the first paint while the player starts later. That
    // check is the one the guide is then made with: the pack is read and
    // hashed once.
    VoiceCardState voiceCardState();
    // Nothing is playing (true without a guide).
    bool isIdle() const;

    // An automatic cue: only with automatic guidance on and nothing else
    // playing; dropped without a guide.
    void playCue(const QString &cue);
    // The chosen language ("en", "tl", "cb").
    void chooseLanguage(const QString &code);
    // The ready cue, when the guide is on (after a language choice).
    void playReadyCue();
    void setVoiceEnabled(bool on);
    // Stops what is playing, or else tells the completed result or the cue
    // for the current state.
    void narrate(const GuidanceSituation &situation);
    void stop();

    // The cue for the current state when no completed result is told.
    static QString stateCue(const GuidanceSituation &situation);
    // The guide language code for a default language word.
    static QString languageForWord(const QString &word);

Q_SIGNALS:
    // The guide was made or adopted and is wired.
    void guideReady();
    // The pack's check ended; status says whether the pack can be played or
    // which file failed and why.
    void packChecked(const NarrationPackManifest &status);
    void speakingChanged(bool speaking);

private:
    void wireGuide();
    void onPackChecked(const NarrationPackCheck &check);

    QString m_defaultLanguageWord;
    QString m_packFolder; // cleaned
    OfflineNarrationGuide *m_guide = nullptr;
    // The pack's check, made off the window's thread and handed to the
    // guide (at its making, or when it ends after that).
    bool m_packChecked = false;
    NarrationPackCheck m_pack;
    bool m_guideAdopted = false;
    std::shared_ptr<std::atomic<bool>> m_cancelCheck;
    std::unique_ptr<WorkerThread> m_checker;
};
