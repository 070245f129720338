/*
 * Connects the scanner pane's voice, sound and language controls to the guidance, the sound bank
 * and the scan session, and shows the resulting state back on the pane. User actions arrive as
 * signals, change the guidance or sound state first and then refresh the display, which reads that
 * state back. Speech and scan sounds are coordinated here too: the guidance's speaking signal
 * decides when the running scan's sounds pause and resume.
 */
#include "workspace/NarrationControls.h"

#include "narration/GuidanceController.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "storage/ClientIntakeRecord.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/ScanSoundBank.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScanSessionController.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

namespace C = MainWindowConstants;

// The window becomes the QObject parent and so deletes this object. The other pointers are kept as
// given and used by later signal handlers, so they must stay valid as long as this object lives.
NarrationControls::NarrationControls(GuidanceController *guidance, ScanSoundBank *sounds,
                                     ScanSessionController *session, const ActiveClient *client,
                                     ScannerWorkspace *scanner, QWidget *window)
    : QObject(window)
    , m_guidance(guidance)
    , m_sounds(sounds)
    , m_session(session)
    , m_client(client)
    , m_scanner(scanner)
    , m_window(window)
{
    connect(scanner->narrationButton(), &QToolButton::clicked, this, [this] { narrateCurrentResult(); });
    connect(scanner->playGuideAction(), &QAction::triggered, this, [this] { narrateCurrentResult(); });
    connect(scanner->stopNarrationAction(), &QAction::triggered, guidance, &GuidanceController::stop);
    connect(guidance, &GuidanceController::guideReady, this, [this] { updateVoiceState(false); });
    // The pack is checked off the window's thread; the card follows its end.
    connect(guidance, &GuidanceController::packChecked, this, [this] { updateVoiceState(false); });
    connect(guidance, &GuidanceController::speakingChanged, this,
            [this](bool speaking) { onSpeakingChanged(speaking); });
    connect(scanner->enableVoiceAction(), &QAction::toggled, this, [this](bool on) { onVoiceToggled(on); });
    connect(scanner->automaticGuidanceAction(), &QAction::toggled, this,
            [](bool on) { QSettings().setValue(QLatin1String(C::kKeyAutomaticGuidance), on); });
    connect(scanner->voiceSettingsAction(), &QAction::triggered, this, [this] { openVoiceGuideSettings(); });
    connect(scanner->soundButton(), &QPushButton::toggled, this, [this](bool on) { setScanSoundEnabled(on); });
    connect(scanner->languageCombo(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { onLanguageChosen(index); });
}

void NarrationControls::updateVoiceState(bool speaking)
{
    // Before the guide is made the card shows the stored switch and language
    // and the pack's check, never start-up defaults.
    const VoiceCardState voice = m_guidance->voiceCardState();
    // The automatic guidance switch is read from the settings on each refresh and counts as on
    // when nothing has been stored yet.
    m_scanner->showNarrationState(true, voice.packValid, voice.enabled, speaking, voice.language,
                                  QSettings().value(QLatin1String(C::kKeyAutomaticGuidance), true).toBool());
}

void NarrationControls::setAutomaticGuidance(bool on)
{
    // Stored directly, because the blocked action below will not run the toggled handler that
    // otherwise stores it. This also keeps the setting right when there is no action.
    QSettings().setValue(QLatin1String(C::kKeyAutomaticGuidance), on);
    if (QAction *action = m_scanner->automaticGuidanceAction()) {
        const QSignalBlocker blocker(action);
        action->setChecked(on);
    }
}

void NarrationControls::narrateCurrentResult()
{
    // The guidance gets a snapshot of the scan and client state, taken at the moment of the
    // request.
    const ScanSession *session = m_session->session();
    GuidanceSituation situation;
    situation.scanPending = session->scanPending();
    situation.scanActive = session->scanActive();
    situation.scanCompleted = session->scanCompleted();
    situation.remainingSeconds = session->remainingSeconds();
    situation.result = session->currentResult();
    situation.hasClient = m_client->hasClient();
    situation.deviceConnected = session->deviceConnected();
    situation.programmedState = session->programmedState();
    m_guidance->narrate(situation);
}

void NarrationControls::openVoiceGuideSettings()
{
    // The dialog writes every change through the guide at once.
    OfflineVoiceGuideDialog::run(m_guidance->ensureGuide(), m_window);
    updateVoiceState(false);
}

void NarrationControls::setScanSoundEnabled(bool on)
{
    // The bank has to change before updateSoundButton(), which shows the bank's state and not this
    // argument.
    m_sounds->setEnabled(on);
    m_session->session()->setScanSoundEnabled(on);
    updateSoundButton();
    // Switching the sound on in the middle of a scan brings the active sound back at once; with no
    // scan running there is nothing to resume.
    if (on && m_session->session()->scanActive())
        m_sounds->restartActive();
}

void NarrationControls::updateSoundButton()
{
    m_scanner->showScanSoundEnabled(m_sounds->isEnabled());
}

void NarrationControls::onLanguageChosen(int index)
{
    // A combo box reports -1 when it has no current item, as after being cleared.
    if (index < 0)
        return;
    // The language comes from the item's data, not from its visible text.
    m_guidance->chooseLanguage(m_scanner->languageCombo()->itemData(index).toString());
    updateVoiceState(false);
    m_guidance->playReadyCue();
}

void NarrationControls::onSpeakingChanged(bool speaking)
{
    updateVoiceState(speaking);
    if (speaking) {
        // Scan sounds give way to speech. When it ends, only the active sound is restarted here,
        // and only if the scan still runs and sound is on.
        m_sounds->stop(ScanSession::Sound::Active);
        m_sounds->stop(ScanSession::Sound::Packet);
    } else if (m_session->session()->scanActive() && m_sounds->isEnabled()) {
        m_sounds->restartActive();
    }
}

void NarrationControls::onVoiceToggled(bool on)
{
    // Set before the refresh, which takes the enabled state from the guidance.
    m_guidance->setVoiceEnabled(on);
    updateVoiceState(false);
    if (on)
        narrateCurrentResult();
}
