/*
 * Runs a scan as a small state machine, from the request through a start delay and a countdown to
 * the opened result. requestScan() marks the scan pending, startAcquisition() makes it active,
 * onScanTick() counts down and ends in complete() or stopScan(), and onHistorySaved() starts the
 * gate that opens the result. Packets and link reports arrive between ticks and update the
 * counters, gaps and ON/OFF state that the ticks check. A demo takes the same path with counted
 * ticks, but reads no packets and saves nothing. What the window shows, plays or logs leaves as
 * signals.
 */
#include "workspace/session/ScanSession.h"

#include "device/core/DeviceConstants.h"
#include "device/core/PacketClassification.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "platform/HexId.h"
#include "storage/ClientIntakeConstants.h"
#include "storage/JsonValues.h"
#include "storage/ProtectedDataStore.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanHistoryWriter.h"
#include "workspace/session/ScanResultRecord.h"
#include "workspace/session/SessionLogging.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>

#include <cmath>

using namespace ScanConstants;

namespace {

// The countdown of a whole scan: as one starts, after a stop and for a new
// session.
constexpr char kCountdownFull[] = "01:00";

constexpr char kButtonStart[] = "Start 60-sec Scan";

bool realWithin(const QJsonValue &value, double low, double high)
{
    bool ok = false;
    const double number = memberText(value).toDouble(&ok);
    return ok && std::isfinite(number) && number >= low && number <= high;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

ScanSession::ScanSession(QObject *parent)
    : QObject(parent)
    , m_clock(systemClock())
    , m_tracker(DeviceConstants::kOnOffRequiredCount, DeviceConstants::kOnOffLongestIntervalMs)
    , m_programmedState(QString::fromUtf8(DeviceConstants::kStateUnknown))
{
    m_tickTimer = new QTimer(this);
    m_tickTimer->setInterval(kTickIntervalMs);
    connect(m_tickTimer, &QTimer::timeout, this, &ScanSession::onScanTick);

    // Single shot, like the result gate: each use starts it anew, while the tick timer repeats
    // until complete() or stopScan() stops it.
    m_startDelayTimer = new QTimer(this);
    m_startDelayTimer->setSingleShot(true);
    m_startDelayTimer->setInterval(kStartDelayMs);
    connect(m_startDelayTimer, &QTimer::timeout, this, &ScanSession::startAcquisition);

    m_resultGateTimer = new QTimer(this);
    m_resultGateTimer->setSingleShot(true);
    m_resultGateTimer->setInterval(kResultGateMs);
    connect(m_resultGateTimer, &QTimer::timeout, this, &ScanSession::onResultGate);
}

ScanSession::~ScanSession() = default;

ScanSession::Clock ScanSession::systemClock()
{
    Clock clock;
    clock.monotonicMs = [] {
        // One timer for the process, started by the first reading, so a value has meaning only as
        // a difference from another. Clocks made by separate calls of systemClock() share it and
        // agree.
        static QElapsedTimer timer;
        if (!timer.isValid())
            timer.start();
        return timer.elapsed();
    };
    clock.now = [] { return QDateTime::currentDateTime(); };
    clock.wallMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return clock;
}

void ScanSession::setClock(const Clock &clock)
{
    const Clock fallback = systemClock();
    m_clock.monotonicMs = clock.monotonicMs ? clock.monotonicMs : fallback.monotonicMs;
    m_clock.now = clock.now ? clock.now : fallback.now;
    // A replaced now() also drives the wall milliseconds unless those are given too, so the sound
    // and log throttles follow the same time as the session's timestamps.
    if (clock.wallMs)
        m_clock.wallMs = clock.wallMs;
    else if (clock.now)
        m_clock.wallMs = [now = clock.now] { return now().toMSecsSinceEpoch(); };
    else
        m_clock.wallMs = fallback.wallMs;
}

void ScanSession::setSignatures(const QString &onPacketHex, const QString &offPacketHex)
{
    // The normalized form is what packets are compared with; it is made again only when the text
    // changes. The null test lets a first call through even when its text equals the member's
    // initial empty value.
    if (onPacketHex != m_onPacketHex || m_onCompact.isNull()) {
        m_onPacketHex = onPacketHex;
        m_onCompact = normalizeHexId(onPacketHex);
    }
    if (offPacketHex != m_offPacketHex || m_offCompact.isNull()) {
        m_offPacketHex = offPacketHex;
        m_offCompact = normalizeHexId(offPacketHex);
    }
}

void ScanSession::setDeviceIdentity(const QString &name, const QString &model, const QString &endpoint)
{
    m_deviceName = name;
    m_deviceModel = model;
    m_deviceEndpoint = endpoint;
}

void ScanSession::resetProgrammedState()
{
    // Tracker and state go back together: a live scan is then refused until the tracker has
    // settled on ON again.
    m_tracker.reset();
    m_programmedState = QString::fromUtf8(DeviceConstants::kStateUnknown);
}

void ScanSession::adoptImportedResult(const QJsonObject &record)
{
    // Only the shown result is replaced; the scan's own flags and the stored history are not
    // touched.
    m_currentResult = record;
    m_resultSaveFailed = false;
    Q_EMIT currentResultChanged(m_currentResult);
}

void ScanSession::clearCompletedResult()
{
    // With this flag down, a result gate already running ends without opening anything, and a save
    // still under way no longer starts one.
    m_scanCompleted = false;
    m_currentResult = QJsonObject();
    m_lastStopReason.clear();
    Q_EMIT currentResultChanged(m_currentResult);
}

void ScanSession::clearStopReason()
{
    m_lastStopReason.clear();
}

void ScanSession::setHistoryWriter(ScanHistoryWriter *writer)
{
    // Cuts the old connection first, so setting the same writer again does not make each save
    // report twice.
    if (m_historyWriter)
        disconnect(m_historyWriter, nullptr, this, nullptr);
    m_historyWriter = writer;
    if (writer)
        connect(writer, &ScanHistoryWriter::saveFinished, this,
                [this](const QString &, bool ok, const QString &error) { onHistorySaved(ok, error); });
}

qint64 ScanSession::monotonicMs() const
{
    return m_clock.monotonicMs();
}

QDateTime ScanSession::now() const
{
    return m_clock.now();
}

qint64 ScanSession::wallMs() const
{
    return m_clock.wallMs();
}

bool ScanSession::linkConnected() const
{
    return m_linkProbe && m_linkProbe();
}

bool ScanSession::narrationIdle() const
{
    // The default is the opposite of linkConnected(): with no callback narration counts as idle
    // and holds no sound back, while a missing link probe counts as no link.
    return !m_narrationIdle || m_narrationIdle();
}

qint64 ScanSession::sessionClockMs() const
{
    // -1 means that no session clock runs; startAcquisition() sets its zero point and stopScan()
    // ends it.
    return m_sessionClockValid ? monotonicMs() - m_sessionClockStart : -1;
}

bool ScanSession::startDelayRunning() const
{
    return m_startDelayTimer->isActive();
}

bool ScanSession::tickRunning() const
{
    return m_tickTimer->isActive();
}

bool ScanSession::resultGateRunning() const
{
    return m_resultGateTimer->isActive();
}

// Asked at the request, when the start delay ends and on each tick, so losing one of these
// conditions during a scan stops it at the next tick. A demo needs only a client name; a live scan
// also needs the link, both packet signatures and a settled ON state.
bool ScanSession::isReadyToScan() const
{
    if (m_activeClientName.trimmed().isEmpty())
        return false;
    if (m_demoMode)
        return true;
    return m_deviceConnected && linkConnected() && !m_onPacketHex.isEmpty() && !m_offPacketHex.isEmpty()
           && m_programmedState == QLatin1String(DeviceConstants::kStateOn);
}

bool ScanSession::intakeAcceptable(const QJsonObject &intake, const QString &activeClientName)
{
    const QString name = memberText(intake.value(QString::fromUtf8(kIntakeName)));
    if (name.compare(activeClientName, Qt::CaseInsensitive) != 0)
        return false;

    bool ageOk = false;
    // The age must be a whole decimal number: "42" goes on to the range check, while "42.5" fails
    // here. Height and weight may have fractions.
    const int age = memberText(intake.value(QString::fromUtf8(kIntakeAge))).toInt(&ageOk, 10);
    if (!ageOk || age < intake::kMinAge || age > intake::kMaxAge)
        return false;

    return realWithin(intake.value(QString::fromUtf8(kIntakeHeight)), intake::kMinHeightCm, intake::kMaxHeightCm)
           && realWithin(intake.value(QString::fromUtf8(kIntakeWeight)), intake::kMinWeightKg, intake::kMaxWeightKg);
}

// Holds back the start of a sound only; requests to stop sounds are sent even when scan sounds are
// off.
void ScanSession::play(Sound sound)
{
    if (m_scanSoundEnabled)
        Q_EMIT soundPlayRequested(sound);
}

void ScanSession::requestScan()
{
    // A request during a pending or running scan leaves that scan alone and merely refreshes the
    // client view.
    if (m_scanPending || m_scanActive || !isReadyToScan()) {
        Q_EMIT clientContextRefreshRequested();
        return;
    }

    // Refusals come before the first change of state, so a refused request leaves the previous
    // result and banner as they were. A demo skips the check, as it uses no stored intake.
    if (!m_demoMode) {
        QString error;
        const QJsonDocument stored = loadProtectedJson(QString::fromUtf8(kIntakeFile), &error);
        if (!error.isEmpty() || !stored.isObject() || !intakeAcceptable(stored.object(), m_activeClientName)) {
            Q_EMIT informationRequested(
                QString::fromUtf8(kIntakeRequiredTitle),
                QString::fromUtf8(
                    "Save the active patient's name, age, height and weight before starting the USB scan."));
            return;
        }
        // complete() builds the report, the assessment and the record from this copy, so an intake
        // edited while the scan runs does not change them.
        m_clientSnapshot = stored.object();
        // The history's places are learned while the scan starts and runs,
        // so the completion's save splices even as the first of the day.
        if (m_historyWriter) {
            m_historyWriter->prepare();
            m_historyWriter->prepareRecordBuild(m_clientSnapshot);
        }
    }

    Q_EMIT activityLogged(QString::fromUtf8(kTagSession),
                          m_demoMode ? QString::fromUtf8("DEMO requested; simulated timer, no hardware acquisition")
                                     : QString::fromUtf8("Scan requested; validating client, USB link and ON state"));

    m_scanPending = true;
    // Also disarms the previous scan's result gate, so an old result does not open over the new
    // scan.
    m_scanCompleted = false;
    m_remainingSeconds = kScanSeconds;
    m_packetCount = 0;
    // A fresh id for each request; stopScan() leaves it in place and the next request replaces it.
    m_sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_sessionStartedAt = QDateTime();
    m_sessionCompletedAt = QDateTime();
    m_currentResult = QJsonObject();
    m_lastStopReason.clear();
    Q_EMIT currentResultChanged(m_currentResult);
    Q_EMIT resultBannerChanged(QString(), false);

    Q_EMIT scanProgressChanged(0, false);
    Q_EMIT progressTextChanged(QString::fromUtf8("0%  \u00b7  Initializing scanner\u2026"));
    Q_EMIT countdownTextChanged(QString::fromUtf8("READY"));
    Q_EMIT scannerPanelProgressChanged(0.0);
    Q_EMIT startButtonTextChanged(QString::fromUtf8("Initializing Scanner\u2026"));

    Q_EMIT allSoundsStopRequested();
    play(Sound::Ready);
    Q_EMIT guidanceCueRequested(QString::fromUtf8(kCuePreparing));

    m_startDelayTimer->start();
    Q_EMIT clientContextRefreshRequested();
    Q_EMIT workflowStatusRefreshRequested();
}

void ScanSession::startAcquisition()
{
    // A listener that stops the scan during the signals of requestScan() does so before the delay
    // timer is started; its timeout then ends here.
    if (!m_scanPending)
        return;
    // The name, the link or the ON state may have changed during the delay, so the check made at
    // the request is repeated.
    if (!isReadyToScan()) {
        stopScan(QString::fromUtf8(kStopNotReady));
        return;
    }

    m_startDelayTimer->stop();
    m_scanPending = false;
    m_scanActive = true;
    m_sessionStartedAt = now();
    m_sessionClockStart = monotonicMs();
    m_sessionClockValid = true;
    // The start of the acquisition stands in for a first packet: the first gap runs from zero, and
    // a device that sends nothing is caught by the same limit as one that falls silent later.
    m_lastPacketMs = 0;
    m_maxPacketGapMs = 0;
    m_otherSenderDatagrams = 0;
    m_otherSenders.clear();
    // Emptied so that a sender already named before the scan is named again if it is still heard
    // afterwards.
    m_idleOtherSenders.clear();
    m_deviceAddress.clear();
    // The throttles compare with wall milliseconds counted from 1970, so zero lets the first
    // packet of a scan through at once.
    m_lastLinkLogMs = 0;
    m_lastTickSoundMs = 0;
    // One above the full count, so that even a mark at the very start would count as newly
    // reached.
    m_lowestAnnouncedSecond = kScanSeconds + 1;

    Q_EMIT activityLogged(QString::fromUtf8(kTagScan),
                          m_demoMode
                              ? QString::fromUtf8("DEMO started; no USB measurement")
                              : QString::fromUtf8("60-second acquisition started; connection safeguards active"));

    Q_EMIT progressTextChanged(QString::fromUtf8("0%  \u00b7  01:00 remaining"));
    Q_EMIT countdownTextChanged(QString::fromUtf8(kCountdownFull));
    Q_EMIT startButtonTextChanged(QString::fromUtf8("Scan in Progress\u2026"));

    m_tickTimer->start();
    play(Sound::Active);
    Q_EMIT guidanceCueRequested(QString::fromUtf8(kCueStarted));
    Q_EMIT clientContextRefreshRequested();
    Q_EMIT workflowStatusRefreshRequested();
}

// With a 60-second scan and 45 seconds left, elapsed is 15, the percentage 25, the text "00:45"
// and the panel's share 0.25. Clamping the remaining seconds at zero keeps the texts free of a
// minus sign.
void ScanSession::postTickProgress()
{
    const int remaining = qMax(0, m_remainingSeconds);
    const int elapsed = kScanSeconds - remaining;
    const int percent = qRound(elapsed * 100.0 / kScanSeconds);
    const QString minutes = twoDigits(remaining / 60);
    const QString seconds = twoDigits(remaining % 60);

    Q_EMIT scanProgressChanged(elapsed, true);
    Q_EMIT progressTextChanged(QString::fromUtf8("%1%  \u00b7  %2:%3 remaining").arg(percent).arg(minutes, seconds));
    Q_EMIT countdownTextChanged(QString::fromUtf8("%1:%2").arg(minutes, seconds));
    Q_EMIT scannerPanelProgressChanged(double(elapsed) / kScanSeconds);
}

void ScanSession::onScanTick()
{
    if (!m_scanActive)
        return;
    if (!isReadyToScan()) {
        stopScan(QString::fromUtf8(kStopNotReady));
        return;
    }

    if (m_demoMode) {
        // A demo counts its ticks, so late ticks make it longer. A live scan reads the clock
        // below, so late ticks do not stretch the acquisition.
        --m_remainingSeconds;
    } else {
        const qint64 reading = sessionClockMs();
        // Time since the last packet, on the session clock; a silence of exactly the limit still
        // passes.
        if (!m_sessionClockValid || reading - m_lastPacketMs > kMaxPacketGapMs) {
            stopScan(QString::fromUtf8(kStopNoPackets));
            return;
        }
        // Whole seconds are cut, not rounded: of 60 seconds, a reading of 14999 ms leaves 46 and
        // 15000 ms leaves 45. Zero is therefore not reached before the full time has passed, and a
        // late last tick is held at zero.
        m_remainingSeconds = int(qMax<qint64>(0, kScanSeconds - reading / 1000));
    }

    postTickProgress();

    // A live tick reads the remaining second from the clock, so two ticks can
    // land on the same second and one can skip a second: a mark is given when
    // the countdown first reaches or passes it, and never again in this scan.
    const int previouslyAnnounced = m_lowestAnnouncedSecond;
    m_lowestAnnouncedSecond = qMin(m_lowestAnnouncedSecond, m_remainingSeconds);
    // For a mark at 45, a jump from 46 to 44 gives 44 <= 45 and 45 < 46, so it is announced
    // although 45 was never shown. On the next tick the earlier low is 44, and 45 < 44 fails.
    const auto reachedFirstTime = [&](int mark) { return m_remainingSeconds <= mark && mark < previouslyAnnounced; };
    for (const int mark : kStatusLineSeconds) {
        if (reachedFirstTime(mark)) {
            const QString elapsed = QString::number(kScanSeconds - mark);
            Q_EMIT activityLogged(
                QString::fromUtf8(kTagScan),
                (m_demoMode ? QString::fromUtf8("%1 seconds elapsed \u00b7 DEMO simulation")
                            : QString::fromUtf8("%1 seconds elapsed \u00b7 USB link connected \u00b7 device state ON"))
                    .arg(elapsed));
        }
    }
    if (reachedFirstTime(kHalfwaySeconds))
        Q_EMIT guidanceCueRequested(QString::fromUtf8(kCueHalfway));

    if (m_remainingSeconds > 0)
        return;

    if (!m_demoMode) {
        const qint64 reading = m_sessionClockValid ? sessionClockMs() : 0;
        // The tick check sees only the silence since the last packet, so a long gap that a packet
        // closed between two ticks gets past it. The largest gap of the whole scan is tested here,
        // with the stretch from the last packet to now counted as one more gap.
        const qint64 finalGap = qMax(m_maxPacketGapMs, reading - m_lastPacketMs);
        if (finalGap > kMaxPacketGapMs) {
            stopScan(QString::fromUtf8(kStopContinuityLost));
            return;
        }
        m_maxPacketGapMs = finalGap;
    }
    complete();
}

void ScanSession::complete()
{
    m_tickTimer->stop();
    // Lowered before the signals below, so packets that arrive from here on no longer count
    // towards this scan.
    m_scanActive = false;
    m_scanCompleted = true;
    m_sessionCompletedAt = now();

    if (m_demoMode) {
        // Carries the demo mark but no session id and no client, and the branch returns before the
        // code that saves.
        m_currentResult = QJsonObject{{QString::fromUtf8(kKeyDemo), true},
                                      {QString::fromUtf8(kKeyReadings), QJsonArray()},
                                      {QString::fromUtf8(kKeyAcquisition),
                                       QJsonObject{{QString::fromUtf8(kKeyMode), QString::fromUtf8(kDemoMode)},
                                                   {QString::fromUtf8(kKeyDurationSeconds), kScanSeconds},
                                                   {QString::fromUtf8(kKeyPacketCount), 0}}}};
        Q_EMIT currentResultChanged(m_currentResult);
        Q_EMIT allSoundsStopRequested();
        Q_EMIT scanProgressChanged(kScanSeconds, false);
        Q_EMIT progressTextChanged(QString::fromUtf8("100% \u00b7 DEMO complete"));
        Q_EMIT countdownTextChanged(QString::fromUtf8("DEMO COMPLETE"));
        Q_EMIT startButtonTextChanged(QString::fromUtf8("Run Demo Again"));
        Q_EMIT resultBannerChanged(
            QString::fromUtf8("DEMO COMPLETE \u00b7 Timer and animation tested. No measurements were acquired and no "
                              "clinical history was saved."),
            true);
        Q_EMIT activityLogged(QString::fromUtf8(kTagDemo),
                              QString::fromUtf8("Simulation complete; no hardware data or clinical result created"));
        Q_EMIT clientContextRefreshRequested();
        Q_EMIT workflowStatusRefreshRequested();
        return;
    }

    // Read before the signals and the report, so the time these take is not counted as acquisition
    // time.
    const qint64 elapsedMs = sessionClockMs();

    Q_EMIT activityLogged(QString::fromUtf8(kTagComplete), QString::fromUtf8(kLogLiveComplete));
    if (m_otherSenderDatagrams > 0)
        Q_EMIT activityLogged(QString::fromUtf8(kTagComplete),
                              QString::fromUtf8(kLogOtherSendersSummary)
                                  .arg(QString::number(m_otherSenderDatagrams),
                                       m_otherSenders.join(QStringLiteral(", ")), m_deviceAddress));
    Q_EMIT soundStopRequested(Sound::Active);
    play(Sound::Complete);
    Q_EMIT guidanceCueRequested(QString::fromUtf8(kCueComplete));

    Q_EMIT startButtonTextChanged(QString::fromUtf8("Start Another Scan"));
    Q_EMIT scanProgressChanged(kScanSeconds, false);
    Q_EMIT progressTextChanged(QString::fromUtf8("100%  \u00b7  Scan complete \u00b7 01:00"));
    Q_EMIT countdownTextChanged(QString::fromUtf8("COMPLETE"));
    Q_EMIT scannerPanelProgressChanged(1.0);
    // "ready for review" only once the record is saved and the result can
    // open (onResultGate); the first save of a process may take seconds.
    Q_EMIT resultBannerChanged(QString::fromUtf8(kBannerSaving).arg(m_activeClientName.toHtmlEscaped()), true);
    m_resultSaveFailed = false;

    // The record is kept whatever the engine reports; an incomplete document
    // is said out loud instead of passing silently.
    const IntakeEngineResult engine = buildIntakeWellnessReport(m_clientSnapshot, QJsonArray(), QString());
    if (!engine.ok) {
        Q_EMIT activityLogged(QString::fromUtf8(kTagComplete),
                              QString::fromUtf8("Consultation document incomplete: %1").arg(engine.message));
        qCWarning(lcIntakeWellness).noquote() << "Consultation document incomplete:" << engine.message;
    }

    ScanResultRecord record;
    record.sessionId = m_sessionId;
    record.startedAt = m_sessionStartedAt;
    record.completedAt = m_sessionCompletedAt;
    record.client = m_clientSnapshot;
    record.deviceName = m_deviceName;
    record.deviceModel = m_deviceModel;
    record.hardwareId = m_deviceEndpoint;
    record.packetCount = m_packetCount;
    record.elapsedMs = elapsedMs;
    record.maxPacketGapMs = m_maxPacketGapMs;
    record.otherSenderDatagrams = m_otherSenderDatagrams;
    record.otherSenders = m_otherSenders;
    record.deviceAddress = m_deviceAddress;
    record.consultation = engine.document;
    record.assessment = buildIntakeAssessment(m_clientSnapshot);
    // The same object is shown and handed to the history, so both hold identical content.
    m_currentResult = record.toJson();
    Q_EMIT currentResultChanged(m_currentResult);

    // The record is stored first; the gate's 850 ms start once its save
    // has ended (stored, or its failure reported).
    m_resultGateTimer->stop();
    // The flag and the count must be set before the save begins: without a writer,
    // onHistorySaved() runs inside this call, and with a count of zero it would ignore the outcome
    // and the result would never open.
    m_resultGateAwaitsSave = true;
    ++m_historySavesPending;
    if (m_historyWriter) {
        m_historyWriter->enqueue(m_currentResult);
    } else {
        // Without a writer the save runs right here and holds this thread until it has ended.
        QString error;
        const bool ok = ScanResultRecord::prependToHistory(m_currentResult, &error);
        onHistorySaved(ok, error);
    }

    Q_EMIT clientContextRefreshRequested();
    Q_EMIT workflowStatusRefreshRequested();
}

void ScanSession::onHistorySaved(bool ok, const QString &error)
{
    // An outcome this session is not waiting for, such as a record someone else queued on the same
    // writer, changes nothing.
    if (m_historySavesPending <= 0)
        return;
    --m_historySavesPending;
    m_resultSaveFailed = !ok;
    if (ok) {
        Q_EMIT activityLogged(QString::fromUtf8(kTagStore), QString::fromUtf8(kLogStored));
    } else {
        Q_EMIT activityLogged(QString::fromUtf8(kTagStore), QString::fromUtf8(kLogStoreFailed).arg(error));
        Q_EMIT historySaveFailed(error);
    }
    Q_EMIT historySaveFinished(ok);
    // If a second scan completes while the first is still being saved, the count is 2: the first
    // outcome lowers it to 1 and only the second starts the gate. The banner then follows the last
    // outcome. A scan requested in the meantime has cleared m_scanCompleted, so the gate stays
    // shut.
    if (m_historySavesPending == 0 && m_resultGateAwaitsSave) {
        m_resultGateAwaitsSave = false;
        if (m_scanCompleted)
            m_resultGateTimer->start();
    }
}

void ScanSession::onResultGate()
{
    // requestScan() and clearCompletedResult() do not stop the gate's timer; they clear this flag,
    // and the timeout ends here.
    if (!m_scanCompleted)
        return;
    // The result opens whether or not it was stored; only the banner tells the two apart. The name
    // is escaped so that characters such as "<" in it are not read as markup.
    Q_EMIT resultBannerChanged(QString::fromUtf8(m_resultSaveFailed ? kBannerNotSaved : kBannerLive)
                                   .arg(m_activeClientName.toHtmlEscaped()),
                               true);
    Q_EMIT openResultRequested();
}

void ScanSession::stopScan(const QString &reason)
{
    // Returning silently when no scan is pending or active lets callers such as the disconnect
    // handler call this without checking first.
    if (!m_scanPending && !m_scanActive)
        return;

    Q_EMIT activityLogged(QString::fromUtf8(kTagStop), reason);
    // Timers and flags go down before the signals that follow, so a listener that asks for the
    // state, or calls stopScan() again, finds no scan running.
    m_tickTimer->stop();
    m_startDelayTimer->stop();
    m_scanPending = false;
    m_scanActive = false;
    m_scanCompleted = false;
    Q_EMIT allSoundsStopRequested();
    Q_EMIT guidanceCueRequested(QString::fromUtf8(kCueInterrupted));

    m_remainingSeconds = kScanSeconds;
    m_packetCount = 0;
    m_sessionStartedAt = QDateTime();
    m_sessionCompletedAt = QDateTime();
    m_sessionClockValid = false;
    // Outlives the stop so it can be shown; the next accepted request or one of the clearing
    // methods empties it.
    m_lastStopReason = reason;

    Q_EMIT scanProgressChanged(0, false);
    Q_EMIT progressTextChanged(QString::fromUtf8("0%  \u00b7  Scan stopped"));
    Q_EMIT countdownTextChanged(QString::fromUtf8(kCountdownFull));
    Q_EMIT scannerPanelProgressChanged(0.0);
    Q_EMIT startButtonTextChanged(QString::fromUtf8(kButtonStart));
    Q_EMIT resultBannerChanged(QString(), false);
    Q_EMIT clientContextRefreshRequested();
    Q_EMIT workflowStatusRefreshRequested();
}

void ScanSession::resetScanForNewSession()
{
    // Cleared ahead of stopScan(), so isReadyToScan() is already false for listeners that react to
    // the stop, and none of them can start a scan for the old client.
    m_activeClientName.clear();
    if (m_scanPending || m_scanActive)
        stopScan(QString::fromUtf8(kStopClientReset));

    // Stopping the timer covers a gate that is running, and clearing the flag covers one still
    // waiting for its save. The count of pending saves is kept: a save under way is still reported
    // and logged, but no longer opens the former client's result.
    m_resultGateTimer->stop();
    m_resultGateAwaitsSave = false;
    m_resultSaveFailed = false;
    m_scanCompleted = false;
    m_packetCount = 0;
    m_sessionId.clear();
    m_sessionStartedAt = QDateTime();
    m_sessionCompletedAt = QDateTime();
    m_currentResult = QJsonObject();
    m_clientSnapshot = QJsonObject();
    m_sessionClockValid = false;
    m_remainingSeconds = kScanSeconds;
    m_lastStopReason.clear();
    Q_EMIT currentResultChanged(m_currentResult);

    Q_EMIT scanProgressChanged(0, false);
    Q_EMIT progressTextChanged(QString::fromUtf8("0%  \u00b7  Ready for a 01:00 scan"));
    Q_EMIT countdownTextChanged(QString::fromUtf8(kCountdownFull));
    Q_EMIT scannerPanelProgressChanged(0.0);
    Q_EMIT resultBannerChanged(QString(), false);
    Q_EMIT startButtonTextChanged(QString::fromUtf8(kButtonStart));
    Q_EMIT workflowStatusRefreshRequested();
}

void ScanSession::onDeviceDisconnectedDuringScan(bool connected, const QString &message)
{
    // A demo does not depend on the link, so only the flag is noted. m_lastReportedConnected stays
    // as it was, and a change during the demo can still give its cue with the first report after
    // it.
    if (m_demoMode) {
        m_deviceConnected = connected;
        return;
    }

    // Taken before stopScan() lowers the flags. A lost link during a scan already gives the
    // interrupted cue there, and the disconnected cue below is then left out.
    const bool wasScanning = m_scanPending || m_scanActive;
    const bool flagChanged = m_deviceConnected != connected;
    const QString previousState = m_programmedState;
    m_deviceConnected = connected;

    if (!connected) {
        // Reset ahead of stopScan(), so views refreshed by the stop already see the state as
        // unknown. The idle sender list is emptied afterwards, so each sender can be named anew
        // once the link has changed.
        resetProgrammedState();
        stopScan(QString::fromUtf8(kStopDisconnected));
        m_idleOtherSenders.clear();
    }

    // Some transports report "connected" again with every datagram; cues and
    // refreshes follow real changes of the link only.
    const bool transition = connected != m_lastReportedConnected;
    if (transition && connected)
        Q_EMIT guidanceCueRequested(QString::fromUtf8(kCueDeviceConnected));
    else if (transition && !wasScanning)
        Q_EMIT guidanceCueRequested(QString::fromUtf8(kCueDeviceDisconnected));
    m_lastReportedConnected = connected;

    Q_EMIT deviceStatusTextChanged(message);
    // A repeated report that changes nothing updates just the status text. The flag is compared as
    // well because a demo can change it without touching m_lastReportedConnected.
    if (transition || flagChanged || previousState != m_programmedState) {
        Q_EMIT workflowStatusRefreshRequested();
        Q_EMIT clientContextRefreshRequested();
    }
}

void ScanSession::onDevicePacketState(const QByteArray &packet)
{
    if (m_demoMode || !m_deviceConnected)
        return;

    // Sent before the packet is classified, so it says whether a scan was active on arrival, even
    // if this very packet then stops it.
    Q_EMIT packetAccepted(m_scanActive);

    // One wall-clock reading serves every throttle of this packet.
    const qint64 nowMs = wallMs();
    if (m_scanActive) {
        ++m_packetCount;
        const qint64 reading = m_sessionClockValid ? sessionClockMs() : 0;
        // The gap is taken before the last packet's time moves on. Packets at 120 ms and 480 ms
        // after the start give gaps of 120 and 360, and the maximum becomes 360.
        m_maxPacketGapMs = qMax(m_maxPacketGapMs, reading - m_lastPacketMs);
        m_lastPacketMs = reading;

        if (m_scanSoundEnabled && m_packetSoundAvailable) {
            // The time is noted only when the sound is really requested, so packets during
            // narration do not use up the interval and the first one after it can sound at once.
            if (nowMs - m_lastTickSoundMs >= kTickSoundIntervalMs && narrationIdle()) {
                Q_EMIT soundPlayRequested(Sound::Packet);
                m_lastTickSoundMs = nowMs;
            }
        }

        if (nowMs - m_lastLinkLogMs >= kLinkLogIntervalMs) {
            Q_EMIT activityLogged(QString::fromUtf8(kTagLink),
                                  QString::fromUtf8("Live USB packet activity received and verified"));
            m_lastLinkLogMs = nowMs;
        }
    }

    // Done outside a scan too: this is how the state becomes ON in the first place, without which
    // no live scan can be requested.
    const QString classification = classifyCompactStatusPacket(packet, m_onCompact, m_offCompact);
    // While observe() returns false, the programmed state and the status text stay as they are; a
    // single packet's classification is not acted on by itself.
    if (!m_tracker.observe(classification, nowMs))
        return;

    m_programmedState = m_tracker.stableState();
    const bool off = m_programmedState == QLatin1String(DeviceConstants::kStateOff);
    // An OFF state also ends a scan that is still in its start delay.
    if ((m_scanPending || m_scanActive) && off)
        stopScan(QString::fromUtf8(kStopStateOff));

    if (m_programmedState == QLatin1String(DeviceConstants::kStateOn))
        Q_EMIT deviceStatusTextChanged(QString::fromUtf8("VORN connected \u00b7 programmed state ON (stable)"));
    else if (off)
        Q_EMIT deviceStatusTextChanged(QString::fromUtf8("VORN connected \u00b7 programmed state OFF (stable)"));
    Q_EMIT clientContextRefreshRequested();
}

void ScanSession::onDatagramIgnored(const QString &sender, const QString &device)
{
    if (m_demoMode)
        return;
    if (!m_scanActive) {
        // Outside a scan the operator reads why the link does not come up,
        // or why a sensor is not the one in use: each sender once while the
        // link is as it is.
        if (m_idleOtherSenders.contains(sender) || m_idleOtherSenders.size() >= kMaxRecordedOtherSenders)
            return;
        m_idleOtherSenders.append(sender);
        // With no device address there is no sensor in use to name, so the text tells only of the
        // sender that could not be read.
        Q_EMIT activityLogged(QString::fromUtf8(kTagLink),
                              device.isEmpty() ? QString::fromUtf8(kLogUnreadSender).arg(sender)
                                               : QString::fromUtf8(kLogIdleOtherSender).arg(sender, device));
        return;
    }
    // Each ignored datagram counts, while the list below takes a sender once and stops at its cap;
    // the count in the record can therefore be far larger than the list suggests. The device
    // address is that of the latest call.
    ++m_otherSenderDatagrams;
    m_deviceAddress = device;
    if (m_otherSenders.contains(sender) || m_otherSenders.size() >= kMaxRecordedOtherSenders)
        return;
    m_otherSenders.append(sender);
    Q_EMIT activityLogged(QString::fromUtf8(kTagLink), QString::fromUtf8(kLogOtherSender).arg(sender, device));
}
