#pragma once

#include "device/core/OnOffStateTracker.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class ScanHistoryWriter;

// The timed 60-second scan of the scanner workspace, without any widget.
//
// The session checks the active client's stored intake, waits the 7000 ms
// start delay, runs the one-minute countdown while it watches the device
// link (packets, continuity, the programmed ON state, the connection) and,
// on completion, asks the rule engine for the consultation document and puts
// the scan-result record first in the protected scan history. A demo scan
// runs the same countdown without a device and stores nothing.
//
// The main window owns one session, keeps it informed of the client, the
// device setup and the link, forwards its packets and connection changes,
// and carries out what the session asks for through its signals (status
// texts, activity log lines, sounds, cues, refreshes, the result gate).
//
// Time comes from an injectable clock: a monotonic reading for the session
// clock and a wall-clock date-time for the record times and the packet
// throttles. The session's own timers (the 1000 ms tick, the 7000 ms start
// delay and the 850 ms result gate) call the public slots below; tests call
// those slots directly instead.
class ScanSession : public QObject
{
    Q_OBJECT

public:
    enum class Sound { Ready, Active, Packet, Complete };
    Q_ENUM(Sound)

    struct Clock
    {
        std::function<qint64()> monotonicMs;
        std::function<QDateTime()> now;
        // Milliseconds since the epoch of now(); taken from now() when not
        // given. The packet throttles read it for every packet.
        std::function<qint64()> wallMs = {};
    };

    explicit ScanSession(QObject *parent = nullptr);
    ~ScanSession() override;

    // A clock whose monotonic reading is a steady timer and whose time is the
    // local date-time.
    static Clock systemClock();
    void setClock(const Clock &clock);

    // ---- What the window tells the session --------------------------------
    void setDemoMode(bool demo) { m_demoMode = demo; }
    bool demoMode() const { return m_demoMode; }
    void setActiveClientName(const QString &name) { m_activeClientName = name; }
    QString activeClientName() const { return m_activeClientName; }
    void setSignatures(const QString &onPacketHex, const QString &offPacketHex);
    void setDeviceIdentity(const QString &name, const QString &model, const QString &endpoint);
    // Whether the connection object exists and reports itself connected.
    void setLinkProbe(std::function<bool()> probe) { m_linkProbe = std::move(probe); }
    // Whether the narration guide is idle (no guide counts as idle).
    void setNarrationIdleProbe(std::function<bool()> probe) { m_narrationIdle = std::move(probe); }
    void setScanSoundEnabled(bool enabled) { m_scanSoundEnabled = enabled; }
    bool scanSoundEnabled() const { return m_scanSoundEnabled; }
    void setPacketSoundAvailable(bool available) { m_packetSoundAvailable = available; }
    // The window's own opens (check and prepare device) set the flag directly.
    void setDeviceConnected(bool connected) { m_deviceConnected = connected; }
    // Resets the ON/OFF tracker and sets the programmed state to "unknown".
    void resetProgrammedState();
    // The device setup dialog's apply: clears the completed flag, the current
    // result and the stop reason.
    void clearCompletedResult();
    // A device report import's record becomes the current result. It is no
    // live scan: the scan flags stay as they are.
    void adoptImportedResult(const QJsonObject &record);
    // A prepared device session starts without the previous stop reason.
    void clearStopReason();
    // Completed records go to this writer's thread (not owned); without one
    // they are saved at once on the session's thread. The result gate's
    // 850 ms start only after the record's save has ended, and its outcome is
    // logged when it comes back.
    void setHistoryWriter(ScanHistoryWriter *writer);

    // ---- Session state ----------------------------------------------------
    bool isReadyToScan() const;
    bool scanPending() const { return m_scanPending; }
    bool scanActive() const { return m_scanActive; }
    bool scanCompleted() const { return m_scanCompleted; }
    int remainingSeconds() const { return m_remainingSeconds; }
    int packetCount() const { return m_packetCount; }
    QString sessionId() const { return m_sessionId; }
    QDateTime sessionStartedAt() const { return m_sessionStartedAt; }
    QDateTime sessionCompletedAt() const { return m_sessionCompletedAt; }
    QJsonObject currentResult() const { return m_currentResult; }
    QJsonObject clientSnapshot() const { return m_clientSnapshot; }
    // The session clock's reading in ms, or -1 while it is not running.
    qint64 sessionClockMs() const;
    qint64 lastPacketMs() const { return m_lastPacketMs; }
    qint64 maxPacketGapMs() const { return m_maxPacketGapMs; }
    // Datagrams of other senders ignored in the running or last scan.
    qint64 otherSenderDatagrams() const { return m_otherSenderDatagrams; }
    QString lastStopReason() const { return m_lastStopReason; }
    bool deviceConnected() const { return m_deviceConnected; }
    QString programmedState() const { return m_programmedState; }
    QString onPacketHex() const { return m_onPacketHex; }
    QString offPacketHex() const { return m_offPacketHex; }
    bool startDelayRunning() const;
    bool tickRunning() const;
    bool resultGateRunning() const;
    // Completed records whose save has not reported back yet.
    int historySavesPending() const { return m_historySavesPending; }
    // The save of the last completed live scan's record failed: the result
    // is shown but not in the scan history.
    bool resultSaveFailed() const { return m_resultSaveFailed; }

    // Checks a stored intake against the active client: name equal without
    // regard to case (no trimming), age a whole number 1..120, height
    // 30..250 and weight 1..500 (finite reals), bounds inclusive.
    static bool intakeAcceptable(const QJsonObject &intake, const QString &activeClientName);

public Q_SLOTS:
    void requestScan();
    void startAcquisition();
    void onScanTick();
    void stopScan(const QString &reason);
    void resetScanForNewSession();
    void onDeviceDisconnectedDuringScan(bool connected, const QString &message);
    void onDevicePacketState(const QByteArray &packet);
    // The device link ignored a datagram of another sender than the device
    // (both "host:port"; device empty when none is known yet): counted and
    // logged while a live scan runs, named once per sender outside one.
    void onDatagramIgnored(const QString &sender, const QString &device);
    // The 850 ms gate after a live completion.
    void onResultGate();
    // The outcome of the oldest record still being saved.
    void onHistorySaved(bool ok, const QString &error);

Q_SIGNALS:
    // One activity log line: tag and message.
    void activityLogged(const QString &tag, const QString &message);
    // An information box the window shows (title, text).
    void informationRequested(const QString &title, const QString &text);
    void scanProgressChanged(int seconds, bool animate);
    void progressTextChanged(const QString &text);
    void countdownTextChanged(const QString &text);
    void scannerPanelProgressChanged(double fraction);
    void startButtonTextChanged(const QString &text);
    // Rich text for the result banner; visible false hides it.
    void resultBannerChanged(const QString &text, bool visible);
    void deviceStatusTextChanged(const QString &text);
    // "Play" means stop the effect, then play it; only sent while scanner
    // sounds are enabled.
    void soundPlayRequested(ScanSession::Sound sound);
    void soundStopRequested(ScanSession::Sound sound);
    void allSoundsStopRequested();
    void guidanceCueRequested(const QString &cue);
    void clientContextRefreshRequested();
    // The stepper and hints follow the scan: sent at an accepted request, at
    // acquisition start, at completion, at a stop and at a reset, and on
    // real changes of the device link.
    void workflowStatusRefreshRequested();
    // A packet the window should show on the activity chart; duringScan is
    // set while acquisition runs (the scanner panel pulses then).
    void packetAccepted(bool duringScan);
    // The completed record failed to reach the scan history.
    void historySaveFailed(const QString &error);
    // A completed record's save ended (either way).
    void historySaveFinished(bool ok);
    // The result the window shows and opens changed (emptied at a request
    // or reset, the record or demo result at completion).
    void currentResultChanged(const QJsonObject &result);
    // The result gate found the scan still completed: open the workspace.
    void openResultRequested();

private:
    void complete();
    void play(Sound sound);
    void postTickProgress();
    qint64 wallMs() const;
    QDateTime now() const;
    qint64 monotonicMs() const;
    bool linkConnected() const;
    bool narrationIdle() const;

    Clock m_clock;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_startDelayTimer = nullptr;
    QTimer *m_resultGateTimer = nullptr;
    ScanHistoryWriter *m_historyWriter = nullptr;
    int m_historySavesPending = 0;
    // A completed record is being saved: the gate's 850 ms start when its
    // save has ended.
    bool m_resultGateAwaitsSave = false;
    bool m_resultSaveFailed = false;
    OnOffStateTracker m_tracker;

    std::function<bool()> m_linkProbe;
    std::function<bool()> m_narrationIdle;

    bool m_demoMode = false;
    QString m_activeClientName;
    QString m_onPacketHex;
    QString m_offPacketHex;
    // The signatures in compact form, converted once when they change.
    QString m_onCompact;
    QString m_offCompact;
    QString m_deviceName;
    QString m_deviceModel;
    QString m_deviceEndpoint;
    bool m_scanSoundEnabled = true;
    bool m_packetSoundAvailable = true;

    bool m_scanPending = false;
    bool m_scanActive = false;
    bool m_scanCompleted = false;
    int m_remainingSeconds = 60;
    // The lowest remaining second whose timed cues and log lines were given
    // in the running scan; reset when acquisition starts.
    int m_lowestAnnouncedSecond = 61;
    int m_packetCount = 0;
    QString m_sessionId;
    QDateTime m_sessionStartedAt;
    QDateTime m_sessionCompletedAt;
    QJsonObject m_currentResult;
    QJsonObject m_clientSnapshot;
    bool m_sessionClockValid = false;
    qint64 m_sessionClockStart = 0;
    qint64 m_lastPacketMs = 0;
    qint64 m_maxPacketGapMs = 0;
    qint64 m_otherSenderDatagrams = 0;
    QStringList m_otherSenders;
    // Senders named outside a scan since the link last went down.
    QStringList m_idleOtherSenders;
    QString m_deviceAddress;
    qint64 m_lastTickSoundMs = 0;
    qint64 m_lastLinkLogMs = 0;
    QString m_lastStopReason;
    bool m_deviceConnected = false;
    bool m_lastReportedConnected = false;
    QString m_programmedState;
};
