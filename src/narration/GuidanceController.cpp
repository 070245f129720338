/*
 * Checks the narration pack on a worker thread and brings the outcome back to the controller's own
 * thread, where it is kept and handed to the guide if there is one. The guide is either made by
 * ensureGuide or taken in by adoptGuide, and both paths end in wireGuide, which forwards its
 * playback reports and announces it. Playback and setting calls go through ensureGuide, so the
 * first of them makes the guide, while voiceCardState and isIdle work without making one.
 */
#include "narration/GuidanceController.h"

#include "narration/NarrationConstants.h"
#include "narration/NarrationLogging.h"
#include "narration/NarrationPackManifest.h"
#include "narration/NarrationSettings.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/ResultNarration.h"
#include "platform/WorkerThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

GuidanceController::GuidanceController(const QString &defaultLanguageWord, QObject *parent, const QString &packFolder)
    : QObject(parent)
    , m_defaultLanguageWord(defaultLanguageWord)
    , m_packFolder(QDir::cleanPath(packFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                              + narration::packFolder
                                                        : packFolder))
    , m_cancelCheck(std::make_shared<std::atomic<bool>>(false))
    , m_checker(std::make_unique<WorkerThread>(QStringLiteral("Narration pack check")))
{
    // packChecked carries this type, and a queued connection can copy it only once it is
    // registered.
    qRegisterMetaType<NarrationPackManifest>();
    // The job works on its own copies of the folder and the flag; it uses the controller only as
    // the target of the queued call.
    const QString folder = m_packFolder;
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelCheck;
    // The destructor stops the check and waits for it, so the controller
    // outlives the job; the outcome is queued to the controller's thread
    // and dropped when the controller is gone by then.
    m_checker->post([folder, cancelled, this] {
        if (cancelled->load())
            return;
        const NarrationPackCheck check = checkNarrationPack(folder, cancelled.get());
        // Looked at again because a check stopped halfway returns a result that is not valid,
        // which must not be reported as a damaged pack.
        if (cancelled->load())
            return;
        QMetaObject::invokeMethod(
            this, [this, check] { onPackChecked(check); }, Qt::QueuedConnection);
    });
}

GuidanceController::~GuidanceController()
{
    // The flag goes up before the wait: the other way round, closing would last until every
    // remaining clip had been hashed.
    m_cancelCheck->store(true);
    m_checker.reset();
}

void GuidanceController::onPackChecked(const NarrationPackCheck &check)
{
    // Kept even when the guide was adopted, so isPackChecked and packStatus still answer for the
    // controller's own folder; only the hand-over and the signal are skipped then.
    m_pack = check;
    m_packChecked = true;
    // A guide adopted from elsewhere plays its own pack: this check is not
    // its.
    if (m_guideAdopted)
        return;
    if (!check.status.valid)
        qCWarning(lcNarrator).noquote() << "Offline narration pack unavailable:" << check.status.error;
    // A guide made before this point got only a placeholder outcome and needs the real one now;
    // one made later gets m_pack in ensureGuide. It is applied before the signal, so a listener
    // that asks the guide finds the check already handed over.
    if (m_guide)
        m_guide->applyPackCheck(check);
    Q_EMIT packChecked(check.status);
}

QString GuidanceController::languageForWord(const QString &word)
{
    // The match is exact and case-sensitive: "tagalog" gives "tl", but "Tagalog", an empty word or
    // an unknown one gives "en".
    return word == QLatin1String("tagalog")   ? QStringLiteral("tl")
           : word == QLatin1String("cebuano") ? QStringLiteral("cb")
                                              : QStringLiteral("en");
}

OfflineNarrationGuide *GuidanceController::ensureGuide()
{
    if (m_guide)
        return m_guide;
    // Asked before the guide is made, so nothing the guide does while starting can change the
    // answer.
    const bool languageStored = QSettings().contains(narration::languageSetting);
    // The controller's check of the pack is the guide's: the pack is hashed
    // once, never on this thread. Until it ends the guide has a stand-in
    // that plays nothing.
    NarrationPackCheck pack = m_pack;
    // Only the local copy gets this text; m_pack keeps its empty error until the check ends.
    if (!m_packChecked)
        pack.status.error = QStringLiteral("The offline narration pack is still being checked.");
    m_guide = new OfflineNarrationGuide(this, m_packFolder, nullptr, &pack);
    if (!languageStored)
        m_guide->setLanguage(languageForWord(m_defaultLanguageWord));
    wireGuide();
    return m_guide;
}

VoiceCardState GuidanceController::voiceCardState()
{
    VoiceCardState state;
    if (m_guide) {
        state.packValid = m_guide->isPackValid();
        state.enabled = m_guide->isEnabled();
        state.language = m_guide->language();
        return state;
    }
    const QSettings settings;
    state.packValid = m_pack.status.valid;
    state.enabled = settings.value(narration::enabledSetting, true).toBool();
    // The saved value is a language code and the default is a word, so each goes through its own
    // conversion.
    state.language = settings.contains(narration::languageSetting)
                         ? normalizeNarrationLanguage(settings.value(narration::languageSetting).toString())
                         : languageForWord(m_defaultLanguageWord);
    return state;
}

bool GuidanceController::adoptGuide(OfflineNarrationGuide *guide)
{
    // On refusal the guide's parent is left as it was, so it still belongs to the caller.
    if (!guide || m_guide)
        return false;
    guide->setParent(this);
    // Both members are set before wireGuide, because slots on guideReady can run at once and ask
    // for the guide.
    m_guide = guide;
    m_guideAdopted = true;
    wireGuide();
    return true;
}

void GuidanceController::wireGuide()
{
    // The guide reports every start and end of playback once (a clip that
    // fails twice ends once), so the owner reacts to each report as it comes.
    m_guide->setStateCallback([this](bool speaking, const QString &) { Q_EMIT speakingChanged(speaking); });
    Q_EMIT guideReady();
}

bool GuidanceController::isIdle() const
{
    return !m_guide || m_guide->currentCue().isEmpty();
}

void GuidanceController::playCue(const QString &cue)
{
    playAutomaticGuidanceCue(ensureGuide(), cue);
}

void GuidanceController::chooseLanguage(const QString &code)
{
    if (!ensureGuide())
        return;
    m_guide->setLanguage(code);
}

void GuidanceController::playReadyCue()
{
    // The order of the condition matters: ensureGuide sets m_guide, which the second half then
    // uses.
    if (ensureGuide() && m_guide->isEnabled())
        m_guide->playCue(narration::appReadyCue, true);
}

void GuidanceController::setVoiceEnabled(bool on)
{
    if (ensureGuide())
        m_guide->setEnabled(on);
}

void GuidanceController::stop()
{
    if (OfflineNarrationGuide *guide = ensureGuide())
        guide->stop();
}

QString GuidanceController::stateCue(const GuidanceSituation &situation)
{
    // The first match wins, so the order is the priority: a scan both pending and active gives
    // "scan_preparing", and a running scan is told even when no client is set.
    if (situation.scanPending)
        return QStringLiteral("scan_preparing");
    // The switch is at 30 seconds left: 31 still gives "scan_started", 30 gives "scan_halfway".
    if (situation.scanActive)
        return situation.remainingSeconds > 30 ? QStringLiteral("scan_started") : QStringLiteral("scan_halfway");
    if (!situation.hasClient)
        return QStringLiteral("app_ready");
    if (!situation.deviceConnected)
        return QStringLiteral("device_disconnected");
    // "off", "unknown" and an empty state all fall through to "device_connected".
    if (situation.programmedState == QLatin1String("on"))
        return QStringLiteral("scan_ready");
    return QStringLiteral("device_connected");
}

void GuidanceController::narrate(const GuidanceSituation &situation)
{
    OfflineNarrationGuide *guide = ensureGuide();
    // With an unusable pack or the voice switched off, the request ends here, before the part that
    // stops playback.
    if (!guide || !guide->isPackValid() || !guide->isEnabled())
        return;
    if (!guide->currentCue().isEmpty()) {
        guide->stop();
        return;
    }
    // A completed result takes precedence over the state cues; a completed scan with an empty
    // record falls through to them.
    if (situation.scanCompleted && !situation.result.isEmpty()) {
        guide->playSequence(buildResultNarrationCues(situation.result, guide));
        return;
    }
    guide->playCue(stateCue(situation), true);
}
