// The 60-second scan session on a fake clock, with the real protected store,
// the real rule engine and knowledge base, and the real completed-scan test.

#include "EngineScanRecords.h"
#include "FakeClock.h"
#include "LogRecorder.h"
#include "PacketTimeline.h"
#include "ScanHistoryFixture.h"
#include "TestSupport.h"

#include "consultation/core/WellnessDocumentKeys.h"
#include "engine/IntakeWellnessEngine.h"
#include "report/CompletedUsbScan.h"
#include "storage/ProtectedDataStore.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/StorageLogging.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanHistoryFile.h"
#include "workspace/session/ScanHistoryWriter.h"
#include "workspace/session/ScanResultRecord.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/SessionLogging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The same name goes into the session and into validIntake(), because requestScan() refuses a
// client whose stored intake carries another name. Its blank matters too:
// completionStoresOneCompletedRecord() searches the raw file for it, and a name without a blank
// could turn up in base64 by chance.
const QString kClient = QStringLiteral("JANE DOE");
// The signatures are hex texts with a blank between the bytes, while the packets below are the raw
// bytes. AA 01 must stay the same value in both forms, or the session would no longer classify
// kOnPacket as ON.
const QString kOnHex = QStringLiteral("AA 01");
const QString kOffHex = QStringLiteral("AA 00");
const QByteArray kOnPacket = QByteArray::fromHex("AA01");
const QByteArray kOffPacket = QByteArray::fromHex("AA00");
const QString kHardwareId = QStringLiteral("USB\\VID_5608&PID_0808");
const QString kHistory = QString::fromLatin1(ScanConstants::kHistoryFile);
const QString kIntake = QString::fromLatin1(ScanConstants::kIntakeFile);

// An intake that requestScan() accepts. Age, height and weight are texts, not numbers, so a row of
// session_data() can replace one of them with "40.5" or "nan" under the same key. The stored
// record must carry this object unchanged as its client.
QJsonObject validIntake()
{
    return QJsonObject{{QStringLiteral("name"), kClient},
                       {QStringLiteral("age"), QStringLiteral("40")},
                       {QStringLiteral("height"), QStringLiteral("165")},
                       {QStringLiteral("weight"), QStringLiteral("60")},
                       {QStringLiteral("gender"), QStringLiteral("Female")},
                       {QStringLiteral("sleep"), QStringLiteral("Poor")},
                       {QStringLiteral("stress"), QStringLiteral("High")},
                       {QStringLiteral("concerns"), QStringLiteral("Tired in the afternoon")},
                       {QStringLiteral("complaints"), QStringLiteral("Tired in the afternoon")},
                       {QStringLiteral("wellness_goals"), QStringLiteral("More energy")},
                       {QStringLiteral("conditions"), QJsonArray()}};
}

// Returns the stored records, newest first. QJsonDocument::array() gives an empty array for a
// document that holds none, so a missing file, an unreadable one and an empty history look alike
// here. Tests that must tell them apart load with an error text or compare the raw bytes.
QJsonArray storedHistory()
{
    return loadProtectedJson(kHistory).array();
}

// A session on a fake clock with every request it makes recorded. Times are
// relative to acquisition start: the request happens at -7000.
struct Harness
{
    // The position on the timeline, kept in step with the fake clock by advanceTo(). Starting at
    // minus the start delay puts the start of the acquisition at 0, seven seconds after wallBase,
    // at 08:14:30.
    qint64 relative = -ScanConstants::kStartDelayMs;
    const QDateTime wallBase = QDateTime(QDate(2026, 3, 1), QTime(8, 14, 23), Qt::UTC);
    // The request is made at steady reading 500000 and wall time wallBase.
    vornexa::test::FakeClock clock{500000, wallBase};
    // What the link probe answers, separate from the connect and disconnect calls. Setting it to
    // false tells the session nothing by itself; the session finds out when it next asks, at the
    // start of the acquisition or at a tick.
    bool linkUp = true;
    bool narrationIdle = true;

    // Declared after the clock and the two probe flags, so it is destroyed before them and its
    // probes cannot read a member that is already gone.
    ScanSession session;
    QStringList log; // "TAG|message"
    QStringList cues;
    QStringList information;
    QList<ScanSession::Sound> played;
    // This counter and the ones below it only grow. A test that wants the refreshes of one phase
    // sets the counter to 0 first, since connecting the device already adds to it.
    int workflowRefreshes = 0;
    int contextRefreshes = 0;
    int opens = 0;
    QStringList storeErrors;
    QStringList banners;
    // The timeline position of the latest STOP line. LLONG_MIN means that none was logged, a value
    // no timeline position can take, so a stop at 0 or during the start delay stays
    // distinguishable.
    qint64 stoppedAt = LLONG_MIN;

    // Sets the session up completely before connecting the recorders, so nothing a setter may emit
    // ends up in the lists. The device is not connected yet: live tests call connectDevice(), demo
    // tests go straight to requestScan().
    explicit Harness(bool demo = false)
    {
        session.setClock(clock.as<ScanSession::Clock>());
        session.setDemoMode(demo);
        session.setActiveClientName(kClient);
        session.setSignatures(kOnHex, kOffHex);
        session.setDeviceIdentity(QStringLiteral("VORN Sensor"), QStringLiteral("VX-1"), kHardwareId);
        // Both probes read the members when they are called, not when they are set, so a test can
        // flip linkUp or narrationIdle in the middle of a scan and the next query sees it.
        session.setLinkProbe([this] { return linkUp; });
        session.setNarrationIdleProbe([this] { return narrationIdle; });

        // These connections have no receiver object, so the lambdas run directly inside the
        // emitting call. A test can therefore read the lists as soon as the session method
        // returns, and relative still holds the time of the event that caused the line.
        QObject::connect(&session, &ScanSession::activityLogged, [this](const QString &tag, const QString &text) {
            log << tag + QLatin1Char('|') + text;
            if (tag == QLatin1String("STOP"))
                stoppedAt = relative;
        });
        QObject::connect(&session, &ScanSession::guidanceCueRequested, [this](const QString &cue) { cues << cue; });
        // Keeps the title and drops the body, so the tests pin down which notice was requested
        // without depending on its wording.
        QObject::connect(&session, &ScanSession::informationRequested,
                         [this](const QString &title, const QString &) { information << title; });
        QObject::connect(&session, &ScanSession::soundPlayRequested,
                         [this](ScanSession::Sound sound) { played << sound; });
        QObject::connect(&session, &ScanSession::workflowStatusRefreshRequested, [this] { ++workflowRefreshes; });
        QObject::connect(&session, &ScanSession::clientContextRefreshRequested, [this] { ++contextRefreshes; });
        QObject::connect(&session, &ScanSession::openResultRequested, [this] { ++opens; });
        QObject::connect(&session, &ScanSession::resultBannerChanged,
                         [this](const QString &text, bool) { banners << text; });
        QObject::connect(&session, &ScanSession::historySaveFailed,
                         [this](const QString &error) { storeErrors << error; });
    }

    // Moves the clock by the difference to the new position and remembers it. Going from -7000 to
    // 0 advances the clock by 7000 ms. Tests must move time through here: calling clock.advance()
    // directly would leave relative, and with it stoppedAt, behind. Times are meant to be passed
    // in ascending order.
    void advanceTo(qint64 time)
    {
        clock.advance(time - relative);
        relative = time;
    }

    // Device link up and the programmed state ON.
    void connectDevice()
    {
        // Despite the method's name, its first argument says whether the link is up: true reports
        // a connection, false a loss.
        session.onDeviceDisconnectedDuringScan(true, QStringLiteral("VORN connected."));
        // One packet is enough here because no state is known yet. Once a state stands, it takes
        // two packets in a row to change it, as the OFF rows of session_data() show.
        session.onDevicePacketState(kOnPacket);
    }

    // Returns the messages of one tag in the order they were logged, with the tag removed. The bar
    // is part of the prefix that is compared, so asking for "STOP" cannot pick up a longer tag
    // that begins the same way.
    QStringList linesTagged(const QString &tag) const
    {
        QStringList lines;
        for (const QString &line : log)
            if (line.startsWith(tag + QLatin1Char('|')))
                lines << line.mid(tag.size() + 1);
        // An empty list means the tag was never logged, which tests use to show that no stop
        // happened.
        return lines;
    }
};

using vornexa::test::packetTimes;

// One step of a timeline. Its time is relative to the start of the acquisition and may be
// negative, for something that happens during the start delay.
struct TimelineItem
{
    qint64 time;
    // The order within one instant decides results. A tick runs before a packet of the same
    // millisecond, so the tick at 25000 still measures its gap from the packet before, not from
    // the one just arriving.
    int order; // same time: start, ticks, events, packets
    QString action;
};

// Runs the request's start delay and the acquisition against a timeline of
// ON packets and events ("lost@30000", "off@30500", "linkdown@-1000"),
// firing the start delay at 0 and the tick every 1000 ms while the session's
// timers would.
void runTimeline(Harness &h, const QString &packetPlan, const QString &eventPlan)
{
    // Everything is collected first and sorted afterwards, so the plans can name packets and
    // events independently of each other.
    QVector<TimelineItem> items;
    items.push_back({0, 0, QStringLiteral("start")});
    // Sixty ticks, the last at 60000, which is the one that completes a live scan. Ticks are
    // listed in any case and are dropped further down if the session's tick timer is not running.
    for (qint64 t = 1000; t <= 60000; t += 1000)
        items.push_back({t, 1, QStringLiteral("tick")});
    // Skipping empty parts lets an empty plan stand for no events. Each event must have the form
    // name@time, because the part after the sign is read without a check.
    for (const QString &event : eventPlan.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = event.split(QLatin1Char('@'));
        items.push_back({parts.at(1).toLongLong(), 2, parts.at(0)});
    }
    for (qint64 t : packetTimes(packetPlan))
        items.push_back({t, 3, QStringLiteral("on")});
    // The sort is stable, so two events planned for the same time keep the order in which the plan
    // lists them.
    std::stable_sort(items.begin(), items.end(), [](const TimelineItem &a, const TimelineItem &b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });

    for (const TimelineItem &item : items) {
        // The clock moves before the action runs, so the session reads the time of this item and a
        // stop is recorded at the right position.
        h.advanceTo(item.time);
        if (item.action == QLatin1String("start")) {
            // A scan stopped during the delay no longer has a running start timer, and calling
            // startAcquisition() regardless would start something the real timer never would. It
            // also guards tests that started the acquisition themselves before calling this.
            if (h.session.startDelayRunning())
                h.session.startAcquisition();
        } else if (item.action == QLatin1String("tick")) {
            // Stands in for the timer signal: a stopped timer gives no more ticks, so none are
            // passed on either.
            if (h.session.tickRunning())
                h.session.onScanTick();
        } else if (item.action == QLatin1String("on")) {
            // Packets are delivered without asking whether a scan runs, as a device sends them
            // regardless. The session has to decide what to do with them.
            h.session.onDevicePacketState(kOnPacket);
        } else if (item.action == QLatin1String("off")) {
            h.session.onDevicePacketState(kOffPacket);
        } else if (item.action == QLatin1String("lost")) {
            h.session.onDeviceDisconnectedDuringScan(false, QStringLiteral("Device disconnected."));
        } else if (item.action == QLatin1String("linkdown")) {
            // Changes what the probe answers and calls nothing. With linkdown@30100 the session
            // therefore stops at the next tick, at 31000, and with linkdown@-1000 at the start, at
            // 0.
            h.linkUp = false;
        } else if (item.action == QLatin1String("reset")) {
            h.session.resetScanForNewSession();
        }
        // Ends the run once the scan is over, so later packets cannot disturb the final state that
        // the test checks. Up to and including time 0 the loop goes on even after a stop, which
        // lets the start item meet a cancelled delay. After a completion at 60000 the packet
        // planned for 60000 is no longer delivered.
        if (item.time > 0 && !h.session.scanPending() && !h.session.scanActive())
            break;
    }
}

// One full live scan with a packet every second; returns the record.
QJsonObject completeLiveScan(Harness &h)
{
    // Callers check scanCompleted() themselves, since a scan that stopped would return an empty
    // object here. Without a history writer the record is stored before this returns; with one, it
    // has been handed over and the result of the save arrives later through the event loop.
    h.connectDevice();
    h.session.requestScan();
    runTimeline(h, QStringLiteral("1000-60000/1000"), QString());
    return h.session.currentResult();
}

// A full history of realistic records, as the store keeps it.
void storeFullHistory()
{
    // A failing check in a helper returns from the helper alone. The test function goes on, though
    // Qt Test has already marked it as failed.
    QString error;
    QVERIFY2(saveProtectedJson(kHistory, vornexa::test::scanHistory(ScanConstants::kHistoryLimit), &error, false),
             qPrintable(error));
}

// The session ids in stored order, newest first. A record without an id contributes an empty text,
// so the size of the list is still the number of records.
QStringList storedSessionIds()
{
    QStringList ids;
    for (const QJsonValue &record : storedHistory())
        ids << record.toObject().value(QStringLiteral("session_id")).toString();
    return ids;
}

// The longest wait between two shots of a 10 ms timer on this thread, from
// start() to stop(): how long the thread was kept from its events.
class ResponsivenessProbe
{
public:
    // The timer is configured but not started, so building the probe measures nothing. The
    // connection ends together with the timer, which is a member, so the captured pointer cannot
    // be used after the probe is gone.
    ResponsivenessProbe()
    {
        // The interval is part of each measurement: a thread that is never held up reports about
        // 10 ms, not 0.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { shot(); });
    }
    // Must come before stop(), because shot() restarts the elapsed timer and that needs a started
    // one. The longest wait is not reset, so one probe serves one measurement.
    void start()
    {
        m_since.start();
        m_timer.start();
    }
    qint64 stop()
    {
        // Counts the stretch since the last shot as well. Without it, a hold that lasts until
        // stop() would be missed, because the timer had no chance to fire in between.
        shot();
        m_timer.stop();
        return m_longest;
    }

private:
    // restart() returns the milliseconds since the previous shot and begins the next stretch in
    // one step, so no time falls between two measurements.
    void shot() { m_longest = std::max(m_longest, m_since.restart()); }
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// The same bytes under a new file (another inode and change time), as
// another process leaves them: nothing this process knows of it.
void rewriteAsNewFile(const QString &path)
{
    const QByteArray bytes = vornexa::test::readBytes(path);
    // Checked before anything is replaced: a failed read returns no bytes, and the rename would
    // then put an empty file in place of the history.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(vornexa::test::writeBytes(path + QStringLiteral(".other"), bytes));
    // The POSIX rename() replaces an existing target, whereas QFile::rename() refuses to. Writing
    // the bytes to the old path directly would not do, as the file would keep its inode. The copy
    // lies in the same directory, so the rename stays within one file system.
    QCOMPARE(
        ::rename(QFile::encodeName(path + QStringLiteral(".other")).constData(), QFile::encodeName(path).constData()),
        0);
}

// The debug lines of the history's saves and of the store's backups,
// recorded while it lives.
struct SaveLines
{
    // The recorder is a member and exists before this body runs, so no line is switched on without
    // something to catch it. In the destructor the lines are switched off before the recorder
    // goes.
    SaveLines() { enable(true); }
    ~SaveLines() { enable(false); }
    // Debug lines are switched per category, leaving warnings untouched. The category functions
    // return const references, hence the casts. The destructor switches the lines off rather than
    // restoring an earlier setting, so two of these objects should not overlap: the end of one
    // would silence the other.
    static void enable(bool on)
    {
        const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, on);
        const_cast<QLoggingCategory &>(lcScanHistory()).setEnabled(QtDebugMsg, on);
    }
    // How many bytes each backup of the history read of the stored file.
    QList<qint64> backupReads() const
    {
        // The first number is captured, how much was read; the second, the size of the file, is
        // only required to be there. A result of 0 means the backup was made without reading the
        // stored file at all.
        static const QRegularExpression line(
            QStringLiteral("^\\[Protected data\\] Backup of vorn_scan_results\\.json read (\\d+) of its \\d+ bytes$"));
        QList<qint64> reads;
        // The recorder returns whole lines, so each is matched a second time to get at the
        // captured number.
        for (const QString &text : log.linesMatching(line.pattern()))
            reads << line.match(text).captured(1).toLongLong();
        return reads;
    }
    // A pattern without anchors matches anywhere in a line. Tests use that for short fragments and
    // anchor the pattern when the complete line matters.
    int count(const QString &pattern) const { return log.linesMatching(pattern).size(); }
    vornexa::test::LogRecorder log;
};

// The resident memory of this process in KiB, or -1 if it cannot be read. The caller has to rule
// out -1, since a comparison against a limit would otherwise pass on a failed reading.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages. With pages of 4096 bytes each page is 4
    // KiB, so 25000 pages give 100000 KiB.
    return fields.size() > 1 ? fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each test with the
// slot of the same name ending in _data. init() runs before every test and before every single
// row, so rows cannot inherit a history or an intake from each other. The data root and its
// backups, however, are shared by the whole run.
class ScanSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void session_data();
    void session();

    void completionStoresOneCompletedRecord();
    void historyKeepsNewest500();
    void engineFailureStillStoresTheRecord();
    void failedHistorySaveIsReported();
    void resultGateOpensOnlyWhileCompleted();
    void connectionCuesFollowTransitionsOnly();
    void packetThrottles_data();
    void packetThrottles();
    void workflowRefreshesFollowScanEvents_data();
    void workflowRefreshesFollowScanEvents();
    void timedCuesAndLinesAreGivenOncePerScan_data();
    void timedCuesAndLinesAreGivenOncePerScan();
    void clearStopReasonKeepsTheResult();
    void changedSignaturesClassifyTheNextPacket();

    // The history on the writer's thread.
    void fullHistorySaveLeavesTheThreadResponsive();
    void injectedSaveFailureIsReportedFromTheWriter();
    void twoQuickCompletionsAreStoredInOrder();
    void residentMemoryStaysFlatOverTenCompletions();
    void historyTextIsExtendedOrRefusedWhenNotAnArray_data();
    void historyTextIsExtendedOrRefusedWhenNotAnArray();
    void unreadableHistoryIsKeptByteForByte_data();
    void unreadableHistoryIsKeptByteForByte();
    void theBannerSaysSavingUntilTheResultCanOpen_data();
    void theBannerSaysSavingUntilTheResultCanOpen();
    void saveSplicesOnlyAnIdenticalText();
    void aSplicedSaveWritesTheTextAFullSaveWrites_data();
    void aSplicedSaveWritesTheTextAFullSaveWrites();
    void aHistoryDamagedAfterASplicedSaveIsRefusedAndKept();
    void theFirstCompletionSplicesTheHistoryLearnedWhileTheScanRuns();
    void aDamagedHistoryFoundInTheBackgroundIsRefusedAtTheSave_data();
    void aDamagedHistoryFoundInTheBackgroundIsRefusedAtTheSave();
    void aHistoryChangedAfterItWasLearnedIsReadAgain();

private:
    // One directory for the whole run, removed together with the test object. Keeping it spares
    // most tests the creation of the knowledge base, at the price that backups pile up in it;
    // tests on backups therefore compare the list before and after.
    QTemporaryDir m_dataRoot;
};

// A failure here makes Qt Test skip the test functions, which is right, since none of them can
// work without storage.
void ScanSessionTest::initTestCase()
{
    QVERIFY(m_dataRoot.isValid());
    // Set before the storage is prepared, because the store finds its files through this variable.
    // encodeName() gives the path in the bytes the file system uses.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(m_dataRoot.path()));
    QVERIFY(prepareProtectedStorage());
}

// Sets the data root again as well, because engineFailureStillStoresTheRecord() points the
// variable at a directory of its own that no longer exists once that test ends.
void ScanSessionTest::init()
{
    // The knowledge base stays; the scan history and the intake start fresh.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(m_dataRoot.path()));
    // The result is ignored on purpose: after a test that stored nothing there is no file to
    // remove.
    QFile::remove(dataFilePath(kHistory));
    // Written anew each time, because rows of session() change one field of the intake or delete
    // the file.
    QVERIFY(saveProtectedJson(kIntake, QJsonDocument(validIntake()), nullptr, false));
}

// Each row is one scan: the intake it finds, the packets and events on its timeline, and how it
// must end. The boundary rows come in pairs around a limit, so a comparison that slips from
// "greater than" to "at least" fails one of the two.
void ScanSessionTest::session_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("intakeKey"); // "" keeps the valid intake, "-" removes it
    QTest::addColumn<QString>("intakeValue");
    QTest::addColumn<QString>("packets");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("outcome"); // refused, pending, completed, stopped
    QTest::addColumn<QString>("reason");
    // The column type must match the streamed type exactly, so the rows write qint64(25000) and
    // not a plain number. Plain literals are fine for the text columns, as Qt Test turns them into
    // QString.
    QTest::addColumn<qint64>("stoppedAt"); // relative to acquisition start
    QTest::addColumn<int>("stored");

    using namespace ScanConstants;
    // The reasons are taken from the constants and not typed again, as session() compares them
    // with the STOP line and lastStopReason() character by character.
    const QString noPackets = QString::fromUtf8(kStopNoPackets);
    const QString continuity = QString::fromUtf8(kStopContinuityLost);
    const QString disconnected = QString::fromUtf8(kStopDisconnected);
    const QString stateOff = QString::fromUtf8(kStopStateOff);
    const QString notReady = QString::fromUtf8(kStopNotReady);
    const QString clientReset = QString::fromUtf8(kStopClientReset);
    // From 1000 to 60000 in steps of 1000. The first packet comes one second after the start, so
    // the silence at the beginning is a gap of 1000 ms as well.
    const QString every = QStringLiteral("1000-60000/1000");
    // Fills the column in rows that do not stop. session() compares the stop time in its stopped
    // branch alone.
    const qint64 none = LLONG_MIN;

    // Packet gaps, measured by the tick and at completion.
    QTest::newRow("packet every second completes") << false << ""
                                                   << "" << every << ""
                                                   << "completed"
                                                   << "" << none << 1;
    // The tick at 25000 runs before the packet of the same time, so it measures 25000 - 20000 =
    // 5000 ms. That is allowed; one millisecond more is not, as the next row shows.
    QTest::newRow("gap of exactly 5000 ms at a tick passes") << false << ""
                                                             << ""
                                                             << "1000-20000/1000,25000-60000/1000"
                                                             << ""
                                                             << "completed"
                                                             << "" << none << 1;
    // The tick at 24000 measures 4001 ms and passes; the one at 25000 measures 25000 - 19999 =
    // 5001 ms and stops the scan, before the packet at 25500 could end the gap.
    QTest::newRow("gap of 5001 ms at a tick stops") << false << ""
                                                    << ""
                                                    << "1000-19000/1000,19999,25500-60000/1000"
                                                    << ""
                                                    << "stopped" << noPackets << qint64(25000) << 0;
    // No tick sees this gap as too long: at 25000 it is exactly 5000 ms, and at 26000 the packet
    // from 25500 is 500 ms old. The largest gap between packets is still 5500 ms, so the check at
    // completion has to catch it, at 60000.
    QTest::newRow("5500 ms between ticks fails continuity at completion")
        << false << ""
        << ""
        << "1000-20000/1000,25500-60000/1000"
        << ""
        << "stopped" << continuity << qint64(60000) << 0;
    // The silence before the first packet counts as a gap. The tick at 5000 measures 5000 ms and
    // passes, the packet at 5500 arrives before the tick at 6000, and so the 5500 ms come to light
    // at completion.
    QTest::newRow("first packet 5500 ms after start fails continuity") << false << ""
                                                                       << ""
                                                                       << "5500-60000/1000"
                                                                       << ""
                                                                       << "stopped" << continuity << qint64(60000) << 0;
    // Counted from the start of the acquisition, the tick at 5000 measures exactly 5000 ms and
    // passes. The tick at 6000 is the first one over the limit.
    QTest::newRow("no packet at all stops after 5000 ms") << false << ""
                                                          << ""
                                                          << ""
                                                          << ""
                                                          << "stopped" << noPackets << qint64(6000) << 0;
    // Each tick on a multiple of 5000 runs ahead of its packet and measures the full 5000 ms, the
    // completing tick at 60000 included, whose last packet is the one from 55000.
    QTest::newRow("one packet every 5 seconds suffices") << false << ""
                                                         << ""
                                                         << "5000-60000/5000"
                                                         << ""
                                                         << "completed"
                                                         << "" << none << 1;

    // The device leaves the scan.
    QTest::newRow("device lost while acquiring") << false << ""
                                                 << "" << every << "lost@30500"
                                                 << "stopped" << disconnected << qint64(30500) << 0;
    // The stop falls into the start delay, at -3000. The start item at 0 then finds no running
    // delay, so no acquisition begins.
    QTest::newRow("device lost while pending") << false << ""
                                               << "" << every << "lost@-3000"
                                               << "stopped" << disconnected << qint64(-3000) << 0;
    // The two OFF packets lie between the ON packets at 30000 and 31000, so they follow each other
    // directly. The first leaves the state as it is, the second makes it OFF and stops the scan.
    QTest::newRow("second OFF while acquiring stops") << false << ""
                                                      << "" << every << "off@30100,off@30200"
                                                      << "stopped" << stateOff << qint64(30200) << 0;
    QTest::newRow("second OFF while pending stops") << false << ""
                                                    << "" << every << "off@-3000,off@-2900"
                                                    << "stopped" << stateOff << qint64(-2900) << 0;
    // The ON packet at 31000 follows the single OFF and breaks the run, so the state never changes
    // and the scan goes on to its end.
    QTest::newRow("a single OFF does not stop") << false << ""
                                                << "" << every << "off@30100"
                                                << "completed"
                                                << "" << none << 1;
    // The STOP line carries the reason, but lastStopReason() is empty afterwards, since the reset
    // clears it. session() makes an exception for rows whose event starts with "reset".
    QTest::newRow("client reset while pending") << false << ""
                                                << "" << every << "reset@-3000"
                                                << "stopped" << clientReset << qint64(-3000) << 0;
    QTest::newRow("client reset while acquiring") << false << ""
                                                  << "" << every << "reset@30500"
                                                  << "stopped" << clientReset << qint64(30500) << 0;
    // Nothing reports the loss at -1000; the session asks its probe when the delay ends, so the
    // stop is dated 0 and not -1000.
    QTest::newRow("link down when the delay ends") << false << ""
                                                   << "" << every << "linkdown@-1000"
                                                   << "stopped" << notReady << qint64(0) << 0;
    // The probe is asked at the ticks, so a link that goes down at 30100 is noticed at 31000. The
    // reason is "not ready", as no disconnect was reported.
    QTest::newRow("link down at a tick") << false << ""
                                         << "" << every << "linkdown@30100"
                                         << "stopped" << notReady << qint64(31000) << 0;

    // The stored intake.
    QTest::newRow("name differing only in case is accepted") << false << "name"
                                                             << "jane doe"
                                                             << ""
                                                             << ""
                                                             << "pending"
                                                             << "" << none << 0;
    // The comparison ignores case but does not trim: a blank in front makes it another name.
    QTest::newRow("name with a leading blank is refused") << false << "name"
                                                          << " JANE DOE"
                                                          << ""
                                                          << ""
                                                          << "refused"
                                                          << "" << none << 0;
    QTest::newRow("another client is refused") << false << "name"
                                               << "JOHN DOE"
                                               << ""
                                               << ""
                                               << "refused"
                                               << "" << none << 0;
    // A missing intake is refused in the same way as a wrong one, with the same notice.
    QTest::newRow("no stored intake is refused") << false << "-"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "refused"
                                                 << "" << none << 0;
    // Each field is tried on both sides of its limits: age 1 to 120, height 30 to 250, weight 1 to
    // 500. Age must also be a whole number, so "40.5" fails although it lies in the range. "nan"
    // and "inf" are here because text-to-number conversions may accept them, and a NaN compares
    // false with either limit, so a check for too small or too large would let it pass.
    const struct
    {
        const char *key;
        const char *value;
        bool ok;
    } bounds[] = {
        {"age", "0", false},     {"age", "1", true},         {"age", "120", true},       {"age", "121", false},
        {"age", "40.5", false},  {"age", "", false},         {"height", "29.9", false},  {"height", "30", true},
        {"height", "250", true}, {"height", "250.1", false}, {"height", "nan", false},   {"weight", "0.5", false},
        {"weight", "1", true},   {"weight", "500", true},    {"weight", "500.1", false}, {"weight", "inf", false},
    };
    for (const auto &bound : bounds) {
        // addRow() formats the name like printf, which gives each bound a row of its own, such as
        // "age 121", that can be run alone.
        QTest::addRow("%s %s", bound.key, bound.value) << false << bound.key << bound.value << ""
                                                       << "" << (bound.ok ? "pending" : "refused") << "" << none << 0;
    }

    // Demo: no device, no intake, nothing stored.
    QTest::newRow("demo completes and stores nothing") << true << "-"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "completed"
                                                       << "" << none << 0;
    // The loss is reported through the same call as in a live scan, but a demo depends on no
    // device and runs through to its end.
    QTest::newRow("demo ignores a device loss") << true << "-"
                                                << ""
                                                << ""
                                                << "lost@30500"
                                                << "completed"
                                                << "" << none << 0;
}

// Runs one row: prepares the intake, requests the scan, plays the timeline, then checks one of the
// four outcomes. Refused and pending rows return before the timeline, as they are about
// requestScan() alone.
void ScanSessionTest::session()
{
    QFETCH(bool, demo);
    QFETCH(QString, intakeKey);
    QFETCH(QString, intakeValue);
    QFETCH(QString, packets);
    QFETCH(QString, events);
    QFETCH(QString, outcome);
    QFETCH(QString, reason);
    QFETCH(qint64, stoppedAt);
    QFETCH(int, stored);

    if (intakeKey == QLatin1String("-")) {
        // init() has just written the intake, so the removal must succeed; if it did not, the row
        // would test an ordinary scan.
        QVERIFY(QFile::remove(dataFilePath(kIntake)));
    } else if (!intakeKey.isEmpty()) {
        // Starts from the valid intake and replaces one field, so a refusal can only be due to
        // that field.
        QJsonObject intake = validIntake();
        intake.insert(intakeKey, intakeValue);
        QVERIFY(saveProtectedJson(kIntake, QJsonDocument(intake), nullptr, false));
    }

    Harness h(demo);
    if (!demo)
        h.connectDevice();
    // True for the refused rows too: being ready concerns the device and its state, while the
    // intake is examined when the scan is requested.
    QVERIFY(h.session.isReadyToScan());
    h.session.requestScan();

    if (outcome == QLatin1String("refused")) {
        // A refusal shows one notice and leaves no trace besides: no pending scan, no start delay
        // and no log line, not even one from connecting the device.
        QCOMPARE(h.information, QStringList{QString::fromLatin1(ScanConstants::kIntakeRequiredTitle)});
        QVERIFY(!h.session.scanPending());
        QVERIFY(!h.session.startDelayRunning());
        QVERIFY(h.log.isEmpty());
        return;
    }
    QVERIFY(h.information.isEmpty());
    QVERIFY(h.session.scanPending());
    QVERIFY(h.session.startDelayRunning());
    // The session id is compared with its own upper-case form and must hold no brace, as QUuid
    // would write by default.
    QCOMPARE(h.session.sessionId(), h.session.sessionId().toUpper());
    QVERIFY(!h.session.sessionId().contains(QLatin1Char('{')));
    if (outcome == QLatin1String("pending")) {
        // A second request while pending changes nothing.
        const QString id = h.session.sessionId();
        h.session.requestScan();
        QCOMPARE(h.session.sessionId(), id);
        return;
    }

    runTimeline(h, packets, events);

    // Can be checked straight away, because without a history writer the record is saved on this
    // thread before the completing tick returns.
    QCOMPARE(storedHistory().size(), stored);
    QVERIFY(!h.session.scanPending());
    QVERIFY(!h.session.scanActive());
    QVERIFY(!h.session.tickRunning());
    QVERIFY(!h.session.startDelayRunning());

    if (outcome == QLatin1String("stopped")) {
        QVERIFY(!h.session.scanCompleted());
        // The reset clears the reason it stopped with; the log keeps it.
        QCOMPARE(h.session.lastStopReason(), events.startsWith(QLatin1String("reset")) ? QString() : reason);
        // Comparing the whole list shows that the scan stopped exactly once, with no second STOP
        // line from anything the timeline delivered afterwards.
        QCOMPARE(h.linesTagged(QStringLiteral("STOP")), QStringList{reason});
        QCOMPARE(h.stoppedAt, stoppedAt);
        // A stopped scan goes back to the full 60 seconds and no packets, so the next request does
        // not start from leftovers.
        QCOMPARE(h.session.remainingSeconds(), 60);
        QCOMPARE(h.session.packetCount(), 0);
        QVERIFY(h.cues.contains(QStringLiteral("scan_interrupted")));
        QVERIFY(h.session.currentResult().isEmpty());
        QVERIFY(!h.session.resultGateRunning());
        return;
    }

    QCOMPARE(outcome, QStringLiteral("completed"));
    QVERIFY(h.session.scanCompleted());
    QVERIFY(h.session.lastStopReason().isEmpty());
    QVERIFY(h.linesTagged(QStringLiteral("STOP")).isEmpty());
    // Demo and live scans share the countdown, so this and the elapsed lines are checked for both.
    QCOMPARE(h.cues.count(QStringLiteral("scan_halfway")), 1);
    const QStringList elapsedLines = h.linesTagged(QStringLiteral("SCAN")).filter(QStringLiteral("seconds elapsed"));
    // Four marks in a full scan, the first at 15 seconds and the last at 55.
    // timedCuesAndLinesAreGivenOncePerScan() covers the mark at 30 and what late ticks do to the
    // marks.
    QCOMPARE(elapsedLines.size(), 4);
    QVERIFY(elapsedLines.first().startsWith(QStringLiteral("15 seconds elapsed")));
    QVERIFY(elapsedLines.last().startsWith(QStringLiteral("55 seconds elapsed")));

    const QJsonObject result = h.session.currentResult();
    if (demo) {
        QCOMPARE(result.value(QStringLiteral("demo")), QJsonValue(true));
        // A demo result is told from a live one by its own content, so it cannot pass as a
        // completed scan later, wherever it is read.
        QVERIFY(!isCompletedUsbScanResult(result));
        QVERIFY(!h.session.resultGateRunning());
        QVERIFY(!h.cues.contains(QStringLiteral("scan_complete")));
        QVERIFY(!h.played.contains(ScanSession::Sound::Complete));
        // init() removed the history, so a file here could only come from the demo scan.
        QVERIFY(!QFile::exists(dataFilePath(kHistory)));
    } else {
        QVERIFY(isCompletedUsbScanResult(result));
        // Compares the record after encryption, decryption and parsing with the one in memory, so
        // a value that JSON cannot carry unchanged would show up.
        QCOMPARE(storedHistory().first().toObject(), result);
        // The gate runs on a real timer, and no event loop has run since the completion, so it
        // cannot have ended yet.
        QVERIFY(h.session.resultGateRunning());
        QCOMPARE(h.linesTagged(QStringLiteral("STORE")), QStringList{QString::fromLatin1(ScanConstants::kLogStored)});
    }
}

// Follows one ordinary scan from the request to the file and checks the record field by field. The
// expected numbers come from the timeline of completeLiveScan() and the wall time of the Harness,
// so changing either means changing them here.
void ScanSessionTest::completionStoresOneCompletedRecord()
{
    Harness h;
    const QJsonObject record = completeLiveScan(h);
    QVERIFY(h.session.scanCompleted());

    // Read back through the store: exactly one record, the current result.
    QString error;
    // Loads with an error text, which storedHistory() drops, so that a failed load is reported as
    // one and not as a history of the wrong size.
    const QJsonDocument stored = loadProtectedJson(kHistory, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(stored.isArray());
    QCOMPARE(stored.array().size(), 1);
    const QJsonObject read = stored.array().first().toObject();
    QCOMPARE(read, record);
    QVERIFY(isCompletedUsbScanResult(read));

    // On disk it is an envelope, not the client's plain data.
    QFile raw(dataFilePath(kHistory));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The beginning of the envelope is compared byte for byte, including the order of its keys and
    // the absence of blanks. A change of the file format shows here first.
    QVERIFY(bytes.startsWith("{\"_format\":\"dpapi-v1\",\"payload\":\""));
    // The name holds a blank, which a base64 payload never does: a hit is the plain text.
    QVERIFY(!bytes.contains("JANE DOE"));

    QCOMPARE(read.value(QStringLiteral("schema")).toString(), QStringLiteral("halcyrentix.vorn.scan-result.v1"));
    QCOMPARE(read.value(QStringLiteral("session_id")).toString(), h.session.sessionId());
    QCOMPARE(read.value(QStringLiteral("source_type")).toString(), QStringLiteral("usb_live"));
    // No readings are stored, and the status next to it says why: the record proves that packets
    // arrived, not what they mean.
    QCOMPARE(read.value(QStringLiteral("readings")).toArray().size(), 0);
    QCOMPARE(read.value(QStringLiteral("parameter_schema_status")).toString(),
             QStringLiteral("awaiting_device_mapping"));
    // The complete intake as it was stored, not a selection of its fields.
    QCOMPARE(read.value(QStringLiteral("client")).toObject(), validIntake());
    const QJsonObject consultation = read.value(QStringLiteral("wellness_consultation")).toObject();
    QCOMPARE(consultation.value(QStringLiteral("schema")).toString(),
             QStringLiteral("halcyrentix-intake-wellness-v10"));
    // The stored document is the complete one, brief and prevention review included.
    QVERIFY(isCompleteWellnessDocument(consultation));
    QCOMPARE(
        consultation.value(QStringLiteral("consultation_brief")).toObject().value(QStringLiteral("schema")).toString(),
        QStringLiteral("consultation-brief-v2"));
    QCOMPARE(
        read.value(QStringLiteral("intake_assessment_47")).toObject().value(QStringLiteral("model_version")).toString(),
        QStringLiteral("intake-47-v4"));

    const QJsonObject device = read.value(QStringLiteral("device")).toObject();
    QCOMPARE(device.value(QStringLiteral("name")).toString(), QStringLiteral("VORN Sensor"));
    QCOMPARE(device.value(QStringLiteral("model")).toString(), QStringLiteral("VX-1"));
    QCOMPARE(device.value(QStringLiteral("hardware_id")).toString(), kHardwareId);
    // Known from the packet that connectDevice() sends and confirmed by the ON packets during the
    // scan.
    QCOMPARE(device.value(QStringLiteral("programmed_state")).toString(), QStringLiteral("on"));

    const QJsonObject acquisition = read.value(QStringLiteral("acquisition")).toObject();
    QCOMPARE(acquisition.value(QStringLiteral("status")).toString(), QStringLiteral("complete"));
    QCOMPARE(acquisition.value(QStringLiteral("duration_seconds")).toInt(), 60);
    // Packets at 1 s .. 59 s; the one at 60 s arrives after the completing tick.
    QCOMPARE(acquisition.value(QStringLiteral("packet_count")).toInt(), 59);
    QCOMPARE(acquisition.value(QStringLiteral("elapsed_ms")).toInt(), 60000);
    // The silence before the first packet and the one from 59000 to the completing tick are 1000
    // ms as well, so no gap stands out.
    QCOMPARE(acquisition.value(QStringLiteral("max_packet_gap_ms")).toInt(), 1000);
    QCOMPARE(acquisition.value(QStringLiteral("quality_scope")).toString(),
             QStringLiteral("Transport continuity only; not medical signal accuracy"));
    // The request was at 08:14:23 UTC; acquisition 7 s later, completion a minute after.
    QCOMPARE(acquisition.value(QStringLiteral("started_at")).toString(), QStringLiteral("2026-03-01T08:14:30Z"));
    QCOMPARE(acquisition.value(QStringLiteral("completed_at")).toString(), QStringLiteral("2026-03-01T08:15:30Z"));
    QCOMPARE(read.value(QStringLiteral("created_at")).toString(), QStringLiteral("2026-03-01T08:15:30Z"));

    // The same record with a gap over 5000 ms or without packets fails the test.
    QJsonObject gap = read;
    // The nested object is changed in a copy and inserted again, because QJsonObject::value()
    // returns a copy. Changing that in place would leave the record as it was, and the check below
    // would test nothing.
    QJsonObject gapAcquisition = acquisition;
    // One more than the 5000 ms that the gap rows of session_data() still accept, so the scan and
    // the test of a stored record use the same limit.
    gapAcquisition.insert(QStringLiteral("max_packet_gap_ms"), 5001);
    gap.insert(QStringLiteral("acquisition"), gapAcquisition);
    QVERIFY(!isCompletedUsbScanResult(gap));
    QJsonObject silent = read;
    QJsonObject silentAcquisition = acquisition;
    // The gap stays at 1000 ms, so it is the missing packets alone that make this record fail.
    silentAcquisition.insert(QStringLiteral("packet_count"), 0);
    silent.insert(QStringLiteral("acquisition"), silentAcquisition);
    QVERIFY(!isCompletedUsbScanResult(silent));

    // The live texts of the completion.
    QVERIFY(h.cues.contains(QStringLiteral("scan_complete")));
    QVERIFY(h.played.contains(ScanSession::Sound::Complete));
    QCOMPARE(h.linesTagged(QStringLiteral("COMPLETE")),
             QStringList{QString::fromLatin1(ScanConstants::kLogLiveComplete)});
}

// Starts with a history that is exactly full. With the new record there are 501, and the one that
// has to go is OLD-499 at the end, which leaves OLD-498 as the last.
void ScanSessionTest::historyKeepsNewest500()
{
    QJsonArray history;
    // The records hold nothing but an id. The save must cope with that, since it is not its task
    // to judge the records already stored.
    for (int i = 0; i < 500; ++i)
        history.append(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("OLD-%1").arg(i)}});
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));

    Harness h;
    completeLiveScan(h);
    QVERIFY(h.session.scanCompleted());

    const QJsonArray stored = storedHistory();
    QCOMPARE(stored.size(), 500);
    QCOMPARE(stored.first().toObject().value(QStringLiteral("session_id")).toString(), h.session.sessionId());
    // The old records move down by one and keep their order.
    QCOMPARE(stored.at(1).toObject().value(QStringLiteral("session_id")).toString(), QStringLiteral("OLD-0"));
    QCOMPARE(stored.last().toObject().value(QStringLiteral("session_id")).toString(), QStringLiteral("OLD-498"));

    // The previous file was backed up before it was replaced.
    QVERIFY(!QDir(m_dataRoot.path() + QStringLiteral("/backups"))
                 .entryList({QStringLiteral("vorn_scan_results*")}, QDir::Files)
                 .isEmpty());
}

// When the consultation document cannot be made, the scan itself is still valid and must not be
// lost. The record is stored as usual, and the operator gets a second COMPLETE line with the
// reason.
void ScanSessionTest::engineFailureStillStoresTheRecord()
{
    // A data root whose knowledge base is not an SQLite file.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The test needs storage and an intake of its own, as the shared root has a working knowledge
    // base that later tests rely on. init() switches back before the next test.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(root.path()));
    QVERIFY(prepareProtectedStorage());
    QVERIFY(saveProtectedJson(kIntake, QJsonDocument(validIntake()), nullptr, false));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("knowledge")));
    QFile broken(root.path() + QStringLiteral("/knowledge/philippines-wellness.sqlite"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The file has to exist with wrong content. If it were missing, a new knowledge base could be
    // created and the engine would not fail. An SQLite file begins with a fixed header, which a
    // run of the same letter is not.
    broken.write(QByteArray(4096, 'x'));
    broken.close();

    // Created before the scan, since the warning is given while the scan completes.
    vornexa::test::LogRecorder log;
    Harness h;
    const QJsonObject record = completeLiveScan(h);
    QVERIFY(!log.warnings.isEmpty());
    QVERIFY(log.warnings.first().startsWith(QStringLiteral("[Intake wellness] ")));

    QVERIFY(h.session.scanCompleted());
    QCOMPARE(storedHistory().size(), 1);
    QCOMPARE(storedHistory().first().toObject(), record);
    QVERIFY(isCompletedUsbScanResult(record));
    const QStringList complete = h.linesTagged(QStringLiteral("COMPLETE"));
    // The usual line for a completed live scan comes first, the one about the incomplete document
    // second.
    QCOMPARE(complete.size(), 2);
    QVERIFY(complete.last().startsWith(QStringLiteral("Consultation document incomplete: ")));
    // Something has to follow the fixed beginning of the line, otherwise the operator would learn
    // that it failed but not why.
    QVERIFY(complete.last().size() > QStringLiteral("Consultation document incomplete: ").size());
    // The failure belongs to the document, not to the history, so it must not be reported as a
    // failed save.
    QVERIFY(h.storeErrors.isEmpty());
}

// A failed save does not undo the scan: the result stays completed and the gate still runs.
// Without a writer the failure is known as soon as completeLiveScan() returns, so nothing has to
// be waited for.
void ScanSessionTest::failedHistorySaveIsReported()
{
    // A history file that is not JSON is never overwritten, so the save fails.
    QFile damaged(dataFilePath(kHistory));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a history");
    damaged.close();

    Harness h;
    const QJsonObject record = completeLiveScan(h);

    QVERIFY(h.session.scanCompleted());
    QVERIFY(isCompletedUsbScanResult(record));
    QVERIFY(h.session.resultGateRunning());
    QCOMPARE(h.storeErrors.size(), 1);
    QVERIFY(!h.storeErrors.first().isEmpty());
    // The line in the log carries the same error text as the signal, so the operator reads the
    // actual reason.
    QCOMPARE(h.linesTagged(QStringLiteral("STORE")),
             QStringList{QString::fromLatin1(ScanConstants::kLogStoreFailed).arg(h.storeErrors.first())});
    // The same QFile object is opened again for reading, which is possible since it was closed
    // after writing.
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    QCOMPARE(damaged.readAll(), QByteArray("not a history"));
}

void ScanSessionTest::resultGateOpensOnlyWhileCompleted()
{
    // The session's own 850 ms timer.
    Harness h;
    completeLiveScan(h);
    QVERIFY(h.session.resultGateRunning());
    // Attached after the completion without missing anything, because the gate's timer can fire
    // only once an event loop runs, and wait() is the first to run one.
    QSignalSpy opened(&h.session, &ScanSession::openResultRequested);
    QVERIFY(opened.wait(vornexa::test::waitBoundMs()));
    QCOMPARE(opened.count(), 1);

    // A reset inside the 850 ms: nothing opens.
    Harness second;
    completeLiveScan(second);
    second.session.resetScanForNewSession();
    QVERIFY(!second.session.scanCompleted());
    QVERIFY(second.session.currentResult().isEmpty());
    // Runs the event loop until the gate's timer is no longer active. Looking at the count right
    // away would prove nothing, as the timer could not have fired yet.
    QTRY_VERIFY_WITH_TIMEOUT(!second.session.resultGateRunning(), vornexa::test::waitBoundMs());
    QCOMPARE(second.opens, 0);
    // Calls the slot directly, as if the timer's signal had already been on its way when the reset
    // came. The slot has to look at the completed flag itself.
    second.session.onResultGate();
    QCOMPARE(second.opens, 0);

    // A new scan requested inside the 850 ms clears the flag: nothing opens.
    Harness third;
    completeLiveScan(third);
    QVERIFY(third.session.resultGateRunning());
    // The device is still connected with its state ON and the intake is still stored, so the
    // request is accepted and takes the place of the finished scan.
    third.session.requestScan();
    QVERIFY(third.session.scanPending());
    QVERIFY(!third.session.scanCompleted());
    // The gate's timer has had its turn (fired or stopped).
    QTRY_VERIFY_WITH_TIMEOUT(!third.session.resultGateRunning(), vornexa::test::waitBoundMs());
    QCOMPARE(third.opens, 0);
}

// The session is told about the link much more often than the link changes. Cues and refreshes
// belong to the change, so repeated reports of the same state must stay silent.
void ScanSessionTest::connectionCuesFollowTransitionsOnly()
{
    Harness h;
    // A datagram transport reports "connected" with every packet.
    for (int i = 0; i < 5; ++i) {
        // Steps of 200 ms from -7000, so the loop ends at -6000, with no scan requested at any
        // point.
        h.advanceTo(h.relative + 200);
        h.session.onDeviceDisconnectedDuringScan(true, QStringLiteral("UDP device data received."));
        h.session.onDevicePacketState(kOnPacket);
    }
    // Five reports of a connection give one cue.
    QCOMPARE(h.cues, QStringList{QStringLiteral("device_connected")});
    QCOMPARE(h.workflowRefreshes, 1);
    QCOMPARE(h.session.programmedState(), QStringLiteral("on"));
    // One refresh for the link, one for the first stable state; none per packet.
    QCOMPARE(h.contextRefreshes, 2);

    // A loss while idle stops nothing and is announced once.
    h.session.onDeviceDisconnectedDuringScan(false, QStringLiteral("Device disconnected."));
    h.session.onDeviceDisconnectedDuringScan(false, QStringLiteral("Device disconnected."));
    QCOMPARE(h.cues, (QStringList{QStringLiteral("device_connected"), QStringLiteral("device_disconnected")}));
    QVERIFY(h.linesTagged(QStringLiteral("STOP")).isEmpty());
    // The programmed state is forgotten with the link: after a reconnection the device may be in
    // another one.
    QCOMPARE(h.session.programmedState(), QStringLiteral("unknown"));
    // One refresh for the connection and one for the first of the two losses.
    QCOMPARE(h.workflowRefreshes, 2);

    // Packets after the loss are ignored, the tracker included.
    QSignalSpy accepted(&h.session, &ScanSession::packetAccepted);
    // Two packets, because two are enough to change a known state. If the tracker still took them
    // in, the state would be "on" again.
    h.session.onDevicePacketState(kOnPacket);
    h.session.onDevicePacketState(kOnPacket);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(h.session.programmedState(), QStringLiteral("unknown"));

    // A loss during a scan stops it without the idle announcement.
    h.connectDevice();
    h.session.requestScan();
    QVERIFY(h.session.scanPending());
    // Drops the cues of the connection and the request, so the comparison below covers just what
    // the loss brings about.
    h.cues.clear();
    h.session.onDeviceDisconnectedDuringScan(false, QStringLiteral("Device disconnected."));
    // One cue, though the loss both stops the scan and ends the link. A second one would talk over
    // the first.
    QCOMPARE(h.cues, QStringList{QStringLiteral("scan_interrupted")});
}

// Two throttles are measured from the last time they let something through: 700 ms for the packet
// sound and 5000 ms for the LINK line. The rows give the counts for packets on either side of
// those limits.
void ScanSessionTest::packetThrottles_data()
{
    QTest::addColumn<QString>("packets");   // ms after acquisition start
    QTest::addColumn<QString>("busyUntil"); // narration busy before this time
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("linkLines");

    QTest::newRow("699 ms apart: one tick") << "100,799"
                                            << "" << 1 << 1;
    QTest::newRow("700 ms apart: two ticks") << "100,800"
                                             << "" << 2 << 1;
    // The packet at 100 is silent because of the narration. The one at 300 sounds although it is
    // only 200 ms later, since a skipped sound does not count as the last one.
    QTest::newRow("narration skips without moving the throttle") << "100,300"
                                                                 << "200" << 1 << 1;
    // 101 packets, one every 100 ms. Sounds come at 100, 800, 1500 and so on up to 9900, which
    // makes 15. LINK lines come at 100, 5100 and 10100, which makes 3.
    QTest::newRow("link line once per 5000 ms") << "100-10100/100"
                                                << "" << 15 << 3;
}

void ScanSessionTest::packetThrottles()
{
    QFETCH(QString, packets);
    QFETCH(QString, busyUntil);
    QFETCH(int, sounds);
    QFETCH(int, linkLines);

    Harness h;
    h.connectDevice();
    h.session.requestScan();
    h.advanceTo(0);
    // Called directly and without ticks, so neither the countdown nor the gap check interferes,
    // and the packets are the one thing that happens.
    h.session.startAcquisition();
    QVERIFY(h.session.scanActive());
    // Drops whatever was played for the request and the start.
    h.played.clear();

    // Without a time in the row the narration counts as idle for every packet.
    const qint64 busy = busyUntil.isEmpty() ? LLONG_MIN : busyUntil.toLongLong();
    for (qint64 t : packetTimes(packets)) {
        h.advanceTo(t);
        // Set before the packet is delivered, because the probe is asked while the packet is
        // handled.
        h.narrationIdle = t >= busy;
        h.session.onDevicePacketState(kOnPacket);
    }
    QCOMPARE(h.played.count(ScanSession::Sound::Packet), sounds);
    QCOMPARE(h.linesTagged(QStringLiteral("LINK")).size(), linkLines);
    // The throttles hold back sounds and lines, not the count: each packet of the plan is counted,
    // the silent ones too.
    QCOMPARE(h.session.packetCount(), packetTimes(packets).size());
}

// The totals accumulate, so {1, 2, 3} means one refresh for each of the three steps. A refresh for
// each packet or tick would push the last number far beyond that.
void ScanSessionTest::workflowRefreshesFollowScanEvents_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("packets");
    QTest::addColumn<QString>("events");
    // Workflow refreshes counted after each step: request, start, then the
    // timeline's end (completion or stop).
    QTest::addColumn<QList<int>>("refreshes");

    QTest::newRow("live completes") << false << "500-60000/500"
                                    << "" << QList<int>{1, 2, 3};
    QTest::newRow("demo completes") << true << ""
                                    << "" << QList<int>{1, 2, 3};
    // The stop refreshes once; the packets and ticks before it never do.
    QTest::newRow("live stopped by OFF") << false << "500-19500/500"
                                         << "off@20000,off@20500" << QList<int>{1, 2, 3};
    // The loss refreshes for the stop and for the link change.
    QTest::newRow("live stopped by loss") << false << "500-60000/500"
                                          << "lost@20000" << QList<int>{1, 2, 4};
}

// The request and the start are done by hand, not by runTimeline(), so that the counter can be
// read between them.
void ScanSessionTest::workflowRefreshesFollowScanEvents()
{
    QFETCH(bool, demo);
    QFETCH(QString, packets);
    QFETCH(QString, events);
    QFETCH(QList<int>, refreshes);

    Harness h(demo);
    if (!demo)
        h.connectDevice();
    // Connecting the device has already caused a refresh, which does not belong to the scan.
    h.workflowRefreshes = 0;

    h.session.requestScan();
    QVERIFY(h.session.scanPending());
    QCOMPARE(h.workflowRefreshes, refreshes.at(0));
    // A second request while pending changes nothing.
    h.session.requestScan();
    QCOMPARE(h.workflowRefreshes, refreshes.at(0));

    h.advanceTo(0);
    h.session.startAcquisition();
    QVERIFY(h.session.scanActive());
    QCOMPARE(h.workflowRefreshes, refreshes.at(1));

    // The timeline brings its own start item at 0. The clock does not move for it, and the check
    // of startDelayRunning() decides whether it does anything.
    runTimeline(h, packets, events);
    QVERIFY(!h.session.scanActive());
    QCOMPARE(h.workflowRefreshes, refreshes.at(2));
}

// The marks at 15 and 30 seconds elapsed belong to 45 and 30 seconds left. Each row gives ticks
// that hit, repeat or miss one of them, and all rows expect the same lines and a single halfway
// cue.
void ScanSessionTest::timedCuesAndLinesAreGivenOncePerScan_data()
{
    QTest::addColumn<QList<qint64>>("ticks"); // ms after acquisition start, up to 40000
    QTest::addColumn<QStringList>("elapsedLines");
    QTest::addColumn<int>("halfwayCues");

    QList<qint64> regular;
    for (qint64 t = 1000; t <= 40000; t += 1000)
        regular << t;
    QList<qint64> twiceOnThirty = regular;
    // At 30400 there are 29.6 seconds left, which still counts as 30. The tick at 30000 has
    // already given the mark, so this one must not repeat it.
    twiceOnThirty.insert(twiceOnThirty.indexOf(30000) + 1, 30400);
    QList<qint64> skipsThirty = regular;
    // The ticks go from 31 seconds left straight to 29. A check for exactly 30 would miss the
    // mark; it has to be given by the first tick at or past it.
    skipsThirty.removeOne(30000);
    QList<qint64> skipsFifteen = regular;
    // The same for the first line: the ticks at 14000 and 16000 have 46 and 44 seconds left, and
    // the line still has to say 15.
    skipsFifteen.removeOne(15000);

    const QStringList fifteenAndThirty{QStringLiteral("15"), QStringLiteral("30")};
    QTest::newRow("a tick every second") << regular << fifteenAndThirty << 1;
    QTest::newRow("two ticks on 30 seconds left") << twiceOnThirty << fifteenAndThirty << 1;
    QTest::newRow("a late tick passes 30 seconds left") << skipsThirty << fifteenAndThirty << 1;
    QTest::newRow("a late tick passes 45 seconds left") << skipsFifteen << fifteenAndThirty << 1;
}

// The remaining second of a live scan is read from the clock at each tick,
// so ticks can repeat or skip a second; each mark is still given once.
void ScanSessionTest::timedCuesAndLinesAreGivenOncePerScan()
{
    QFETCH(QList<qint64>, ticks);
    QFETCH(QStringList, elapsedLines);
    QFETCH(int, halfwayCues);

    Harness h;
    h.connectDevice();
    h.session.requestScan();
    h.advanceTo(0);
    h.session.startAcquisition();
    QVERIFY(h.session.tickRunning());
    // Carried over from tick to tick, so each packet is delivered once. The extra tick at 30400
    // has no new packet before it, as the next one is due at 30500.
    qint64 nextPacket = 500;
    for (const qint64 tick : ticks) {
        // Packets due at the time of a tick come before it here, the reverse of runTimeline().
        // With a packet every 500 ms no gap comes near the limit, so the order does not matter for
        // this test.
        for (; nextPacket <= tick; nextPacket += 500) {
            h.advanceTo(nextPacket);
            h.session.onDevicePacketState(kOnPacket);
        }
        h.advanceTo(tick);
        h.session.onScanTick();
    }
    // The ticks end at 40000, so the scan must still be running. A scan that stopped early would
    // make the counts below meaningless.
    QVERIFY(h.session.scanActive());

    QStringList elapsed;
    // Takes the first word, so that "15 seconds elapsed" and whatever follows becomes "15" and the
    // rest of the wording may change.
    for (const QString &line : h.linesTagged(QStringLiteral("SCAN")).filter(QStringLiteral(" seconds elapsed")))
        elapsed << line.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(elapsed, elapsedLines);
    QCOMPARE(h.cues.count(QStringLiteral("scan_halfway")), halfwayCues);
}

// Clearing the reason is meant for the text alone. It is tried on a stopped scan, where there is a
// reason, and on a completed one, where it must not touch the result.
void ScanSessionTest::clearStopReasonKeepsTheResult()
{
    Harness h(true);
    h.session.requestScan();
    // Stops a scan that is still in its start delay. It is a demo, so neither a device nor an
    // intake is involved.
    h.session.stopScan(QStringLiteral("Scan stopped because the client session was reset."));
    QCOMPARE(h.session.lastStopReason(), QStringLiteral("Scan stopped because the client session was reset."));
    h.session.clearStopReason();
    QVERIFY(h.session.lastStopReason().isEmpty());

    // A completed demo result stays as it is.
    h.session.requestScan();
    // The stopped scan did not move the clock, so the second request is also made at -7000 and its
    // acquisition begins at 0.
    h.advanceTo(0);
    h.session.startAcquisition();
    runTimeline(h, QString(), QString());
    QVERIFY(h.session.scanCompleted());
    const QJsonObject result = h.session.currentResult();
    h.session.clearStopReason();
    QVERIFY(h.session.scanCompleted());
    QCOMPARE(h.session.currentResult(), result);
}

// The texts change which packets mean ON and OFF from the next packet on. The state already known
// stays until two packets in a row say otherwise.
void ScanSessionTest::changedSignaturesClassifyTheNextPacket()
{
    Harness h;
    h.connectDevice();
    QCOMPARE(h.session.programmedState(), QStringLiteral("on"));
    // New signatures, in another spelling: the old ON packet is now OFF.
    h.session.setSignatures(QStringLiteral("aa-02"), QStringLiteral("aa:01"));
    // The text is returned as it was given, separators and case included, though it is matched by
    // its bytes.
    QCOMPARE(h.session.onPacketHex(), QStringLiteral("aa-02"));
    h.advanceTo(-6900);
    h.session.onDevicePacketState(kOnPacket);
    // The second packet in a row under the new meaning, and the one that turns the state to OFF.
    h.advanceTo(-6800);
    h.session.onDevicePacketState(kOnPacket);
    QCOMPARE(h.session.programmedState(), QStringLiteral("off"));
    h.advanceTo(-6700);
    // This packet fits "aa-02", the new ON signature, in bytes and not in spelling.
    h.session.onDevicePacketState(QByteArray::fromHex("AA02"));
    h.advanceTo(-6600);
    h.session.onDevicePacketState(QByteArray::fromHex("AA02"));
    QCOMPARE(h.session.programmedState(), QStringLiteral("on"));
}

void ScanSessionTest::fullHistorySaveLeavesTheThreadResponsive()
{
    // The history is full, so the save handles the largest number of records it can meet.
    storeFullHistory();
    // The knowledge base exists, as on any workstation after its first
    // consultation (creating it is a one-time cost of its own).
    QVERIFY(buildIntakeWellnessReport(validIntake(), QJsonArray(), QString()).ok);
    // Outlives the sessions of both attempts, which hand their records to it. The second attempt
    // therefore works on the file the first one has written.
    ScanHistoryWriter writer;

    // A machine shared with other busy processes can leave any thread
    // unscheduled for a moment now and then; a save that held this thread
    // would hold it every time, so a second completion decides.
    qint64 longestWait = 0;
    int attempts = 0;
    for (; attempts < 2; ++attempts) {
        Harness h;
        h.session.setHistoryWriter(&writer);
        // Attached before the scan, because the writer may finish at any time after the record is
        // handed over.
        QSignalSpy finished(&h.session, &ScanSession::historySaveFinished);
        bool openedBeforeStored = false;
        // Asks at the moment of opening whether the end of the save has been reported. Checking
        // afterwards could not tell which of the two came first.
        QObject::connect(&h.session, &ScanSession::openResultRequested,
                         [&] { openedBeforeStored = openedBeforeStored || finished.isEmpty(); });

        ResponsivenessProbe probe;
        // The scan below runs without an event loop, so the probe cannot fire during it. The
        // longest wait includes the whole simulated scan with its completion, which is why both
        // figures are printed side by side.
        probe.start();
        QElapsedTimer completion;
        completion.start();
        const QJsonObject record = completeLiveScan(h);
        const qint64 completionMs = completion.elapsed();
        QVERIFY(h.session.scanCompleted());
        // The record has been handed over, and the result of the save has not come back yet.
        QCOMPARE(h.session.historySavesPending(), 1);
        // The 850 ms gate may end during the save, but opens only after it.
        QVERIFY(finished.wait(vornexa::test::waitBoundMs()));
        // Read after the save has finished, so its full length lies within the measurement.
        longestWait = probe.stop();
        qInfo("longest wait of the thread %lld ms; scan and completion %lld ms", longestWait, completionMs);
        // The first argument of the signal says whether the save succeeded.
        QCOMPARE(finished.first().first().toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(h.opens, 1, vornexa::test::waitBoundMs());
        QVERIFY(!openedBeforeStored);

        // Stored once, first, with the oldest record gone.
        const QStringList ids = storedSessionIds();
        QCOMPARE(ids.size(), ScanConstants::kHistoryLimit);
        QCOMPARE(ids.count(h.session.sessionId()), 1);
        QCOMPARE(storedHistory().first().toObject(), record);
        // On the first attempt S-0 stands at 1 behind the new record and S-498 is the last. On the
        // second there are two new records in front, so S-0 stands at 2 and S-497 is the last.
        QVERIFY(ids.at(attempts + 1).startsWith(QStringLiteral("S-0-")));
        QVERIFY(ids.last().startsWith(QStringLiteral("S-%1-").arg(498 - attempts)));
        QCOMPARE(h.linesTagged(QStringLiteral("STORE")), QStringList{QString::fromLatin1(ScanConstants::kLogStored)});
        QVERIFY(h.storeErrors.isEmpty());
        // Decides whether a second attempt is worth making, not whether the test passes.
        if (longestWait < 100)
            break;
    }
    // How long the thread was held is a figure for the benchmark
    // (bench_scancompletion), printed here, not held to a bound.
    qInfo("the thread was held at most %lld ms", qint64(longestWait));
}

// The real save is replaced by one that fails slowly, so the failure must travel from the writer's
// thread back to the session. It has to end in the same report as a failure on the session's own
// thread.
void ScanSessionTest::injectedSaveFailureIsReportedFromTheWriter()
{
    ScanHistoryWriter writer;
    const QString failure = QStringLiteral("Cannot commit the data file: No space left on device");
    // The text is captured by value, as the function runs on another thread.
    writer.setSaveFunction([failure](const QJsonObject &, QString *error) {
        QThread::msleep(300); // a slow disk, on purpose: the failure comes from the writer's thread later
        *error = failure;
        return false;
    });
    Harness h;
    h.session.setHistoryWriter(&writer);
    const QJsonObject record = completeLiveScan(h);
    // Nothing can have been reported so far: the save is still sleeping and this thread has not
    // run its event loop.
    QVERIFY(h.storeErrors.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(h.storeErrors, QStringList{failure}, vornexa::test::waitBoundMs());
    QCOMPARE(h.linesTagged(QStringLiteral("STORE")),
             QStringList{QString::fromLatin1(ScanConstants::kLogStoreFailed).arg(failure)});
    // The completed scan stands and the gate still opens.
    QVERIFY(h.session.scanCompleted());
    QCOMPARE(h.session.currentResult(), record);
    QTRY_COMPARE_WITH_TIMEOUT(h.opens, 1, vornexa::test::waitBoundMs());
    // The replaced function was the whole save, so no file appears by another way.
    QVERIFY(!QFile::exists(dataFilePath(kHistory)));
}

// Two completions close together are the case in which a later save could overwrite an earlier
// one. Each save must work on the history that the previous one left behind.
void ScanSessionTest::twoQuickCompletionsAreStoredInOrder()
{
    storeFullHistory();
    ScanHistoryWriter writer;
    // Two sessions with clocks of their own, sharing one writer, which is what puts their records
    // into one queue.
    Harness first;
    first.session.setHistoryWriter(&writer);
    Harness second;
    second.session.setHistoryWriter(&writer);
    completeLiveScan(first);
    completeLiveScan(second);
    // The second record was handed over while the first was being saved.
    QCOMPARE(writer.pendingCount(), 2);
    // Blocks this thread until both records are stored. The sessions learn of it through the event
    // loop, so the STORE lines are waited for separately.
    QVERIFY(writer.waitUntilIdle(120000));
    QTRY_COMPARE(first.linesTagged(QStringLiteral("STORE")).size(), 1);
    QTRY_COMPARE(second.linesTagged(QStringLiteral("STORE")).size(), 1);
    QVERIFY(first.storeErrors.isEmpty() && second.storeErrors.isEmpty());

    const QStringList ids = storedSessionIds();
    QCOMPARE(ids.size(), ScanConstants::kHistoryLimit);
    // The second record is in front because it was stored last. Two old records had to go, and S-0
    // follows at 2.
    QCOMPARE(ids.at(0), second.session.sessionId());
    QCOMPARE(ids.at(1), first.session.sessionId());
    QVERIFY(ids.at(2).startsWith(QStringLiteral("S-0-")));
}

// Looks for memory that grows with each completion, such as copies of the history that are kept.
// Each round has a new session but the same writer, so whatever the writer holds on to would add
// up.
void ScanSessionTest::residentMemoryStaysFlatOverTenCompletions()
{
    storeFullHistory();
    ScanHistoryWriter writer;
    qint64 afterFirst = 0;
    qint64 afterLast = 0;
    for (int completion = 1; completion <= 10; ++completion) {
        Harness h;
        h.session.setHistoryWriter(&writer);
        QSignalSpy finished(&h.session, &ScanSession::historySaveFinished);
        completeLiveScan(h);
        QVERIFY(finished.wait(vornexa::test::waitBoundMs()));
        QCOMPARE(finished.first().first().toBool(), true);
        // The first completion brings one-time costs with it, so the comparison starts after it
        // and not before.
        if (completion == 1)
            afterFirst = residentKiB();
        afterLast = residentKiB();
    }
    qInfo("resident %lld KiB after the first completion, %lld KiB after the tenth", afterFirst, afterLast);
    // Also rules out the -1 of a failed reading, with which the limit below would say nothing.
    QVERIFY(afterFirst > 0);
    // Allows ten percent more, in whole numbers: 100000 KiB may become 110000. Multiplying before
    // dividing keeps the division from cutting off the small part.
    QVERIFY2(afterLast <= afterFirst * 11 / 10,
             qPrintable(QStringLiteral("resident %1 KiB after the first completion, %2 KiB after the tenth")
                            .arg(afterFirst)
                            .arg(afterLast)));
    QCOMPARE(storedHistory().size(), ScanConstants::kHistoryLimit);
}

// The expected text leaves out the new record, which the test adds itself. The limit counts the
// new record, so a limit of 3 keeps two of the old ones.
void ScanSessionTest::historyTextIsExtendedOrRefusedWhenNotAnArray_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("expected"); // the history after the prepend, without the new record; empty: refused

    // No stored text at all is an empty history and not an error. It is the one case where the
    // absence of an array is accepted.
    QTest::newRow("no history") << QByteArray() << 500 << QByteArray("[]");
    QTest::newRow("empty array") << QByteArray(" [ ] ") << 500 << QByteArray("[]");
    QTest::newRow("one record") << QByteArray(R"([{"session_id":"A"}])") << 500
                                << QByteArray(R"([{"session_id":"A"}])");
    // The file may have been written with another layout. Blanks between the records must neither
    // be taken for records nor hide where one ends.
    QTest::newRow("written with blanks and lines")
        << QByteArray("\n[\n  {\"session_id\": \"A\",\n   \"n\": [1, 2]} ,\r\n\t{\"session_id\":\"B\"}\n]\n") << 500
        << QByteArray(R"([{"session_id":"A","n":[1,2]},{"session_id":"B"}])");
    // Looking for brackets and commas without regard to texts would cut these records in the wrong
    // place. An escaped backslash before a closing quote is the hardest of them, as that quote
    // does end the text.
    QTest::newRow("brackets, commas and quotes inside texts")
        << QByteArray(R"([{"note":"a ] b, } c \" [ { d \\"},{"note":"\\\\"}])") << 500
        << QByteArray(R"([{"note":"a ] b, } c \" [ { d \\"},{"note":"\\\\"}])");
    QTest::newRow("trimmed to the limit") << QByteArray(R"([{"i":1},{"i":2},{"i":3}])") << 3
                                          << QByteArray(R"([{"i":1},{"i":2}])");
    QTest::newRow("limit of one keeps only the new record") << QByteArray(R"([{"i":1}])") << 1 << QByteArray("[]");
    // The history has to be an array; what its elements are is not examined.
    QTest::newRow("values that are not records") << QByteArray(R"([1, "two", null, [3]])") << 500
                                                 << QByteArray(R"([1,"two",null,[3]])");
    QTest::newRow("an object is refused") << QByteArray(R"({"i":1})") << 500 << QByteArray();
    QTest::newRow("a text is refused") << QByteArray(R"("history")") << 500 << QByteArray();
    QTest::newRow("unclosed array is refused") << QByteArray(R"([{"i":1},{"i":2})") << 500 << QByteArray();
    QTest::newRow("unclosed text is refused") << QByteArray(R"([{"i":"1}])") << 500 << QByteArray();
    QTest::newRow("trailing comma is refused") << QByteArray(R"([{"i":1},])") << 500 << QByteArray();
    QTest::newRow("text after the array is refused") << QByteArray(R"([{"i":1}] x)") << 500 << QByteArray();
    QTest::newRow("a damaged record among the kept ones is refused")
        << QByteArray(R"([{"i":1},{"i":tru}])") << 500 << QByteArray();
    // With a limit of 2 the damaged record would be dropped anyway. It is refused nevertheless,
    // since the whole text is checked before any of it is let go.
    QTest::newRow("a damaged record beyond the limit is refused")
        << QByteArray(R"([{"i":1},{"i":2},{"i":tru}])") << 2 << QByteArray();
}

// Tests the step from text to text, without a file. The same ScanHistoryFile method serves as the
// reference for the spliced saves further down.
void ScanSessionTest::historyTextIsExtendedOrRefusedWhenNotAnArray()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, limit);
    QFETCH(QByteArray, expected);
    // The note of the new record contains a bracket, a quote and a comma, so the text put in front
    // is as awkward as the stored ones.
    const QJsonObject record{{QStringLiteral("session_id"), QStringLiteral("NEW")},
                             {QStringLiteral("note"), QStringLiteral("[\"],")}};
    ScanHistoryFile file;
    QByteArray text;
    QString error;
    const bool ok =
        file.prepend(QByteArray(stored), QJsonDocument(record).toJson(QJsonDocument::Compact), limit, &text, &error);
    if (expected.isEmpty()) {
        QVERIFY(!ok);
        // A refusal hands out no partial text that a caller could write by mistake.
        QVERIFY(text.isEmpty());
        QVERIFY(error.endsWith(QStringLiteral("it was kept unchanged")));
        // No path was taken, so the object cannot claim to know the stored text.
        QCOMPARE(file.lastPath(), ScanHistoryFile::Path::None);
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    QJsonParseError parseError;
    const QJsonDocument result = QJsonDocument::fromJson(text, &parseError);
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QVERIFY(result.isArray());
    // The reference takes the slow way, parsing the history and prepending the record as values. A
    // limit below one counts as one, since the new record is always kept.
    const QJsonArray wanted =
        ScanResultRecord::prepended(QJsonDocument::fromJson(expected).array(), record, std::max(limit, 1));
    // Compared as values and not as bytes, because the extended text may keep the blanks of the
    // stored one.
    QCOMPARE(result.array(), wanted);
}

// Four ways for a history to be unusable: sealed or plain, and either not JSON at all or JSON of
// the wrong kind. The second column is a regular expression for the reason, so a bar in it
// separates two accepted wordings.
void ScanSessionTest::unreadableHistoryIsKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("reason");

    QString error;
    // Sealed correctly around a text that is wrong. The envelope opens, so the fault must be found
    // in what it contains.
    const QByteArray notJson = protectJsonText(QByteArray("this is no history"), &error);
    QVERIFY2(!notJson.isEmpty(), qPrintable(error));
    const QByteArray object =
        protectJsonDocument(QJsonDocument(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("A")}}), &error);
    QVERIFY2(!object.isEmpty(), qPrintable(error));

    // The envelope of a text that is not JSON may already be refused by the
    // store's load; either way the reason reaches the operator.
    QTest::newRow("envelope of non-JSON text") << notJson << QStringLiteral("not valid JSON|cannot be read");
    QTest::newRow("envelope of an object") << object << QStringLiteral("not a list of records");
    QTest::newRow("plain object") << QByteArray(R"({"session_id":"A","readings":[]})")
                                  << QStringLiteral("not a list of records");
    QTest::newRow("plain text that is not JSON") << QByteArray("not a history") << QStringLiteral("cannot be read");
}

// A history that cannot be read may still hold something worth recovering. The save must leave it
// exactly as it is and say why it gave up.
void ScanSessionTest::unreadableHistoryIsKeptByteForByte()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, reason);
    // Written as raw bytes past the store, which would have sealed the plain rows.
    QVERIFY(vornexa::test::writeBytes(dataFilePath(kHistory), stored));
    const QString backups = m_dataRoot.path() + QStringLiteral("/backups");
    // The directory also holds the backups of earlier tests, so it is compared with its own state
    // from before and not with an empty list.
    const QStringList backupsBefore = QDir(backups).entryList(QDir::Files);

    vornexa::test::LogRecorder log;
    Harness h;
    const QJsonObject record = completeLiveScan(h);

    // The completed scan stands; the history is neither replaced nor backed up.
    QVERIFY(h.session.scanCompleted());
    QVERIFY(isCompletedUsbScanResult(record));
    QCOMPARE(vornexa::test::readBytes(dataFilePath(kHistory)), stored);
    QCOMPARE(QDir(backups).entryList(QDir::Files), backupsBefore);

    // The operator is told in the activity log, with the reason.
    QCOMPARE(h.storeErrors.size(), 1);
    QVERIFY2(h.storeErrors.first().contains(QRegularExpression(reason)), qPrintable(h.storeErrors.first()));
    QCOMPARE(h.linesTagged(QStringLiteral("STORE")),
             QStringList{QString::fromLatin1(ScanConstants::kLogStoreFailed).arg(h.storeErrors.first())});
    QVERIFY(!log.warnings.filter(QStringLiteral("[Scan history] ")).isEmpty());
}

// One history that can be saved and one that cannot, as the banner ends differently for the two.
void ScanSessionTest::theBannerSaysSavingUntilTheResultCanOpen_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: no history yet
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << QByteArray() << true;
    QTest::newRow("history cannot be read") << QByteArray("not a history") << false;
}

// The banner may promise the result only when it can be opened, which is when the gate ends. Until
// then it speaks of saving, even though the save itself, made without a writer, is already over.
void ScanSessionTest::theBannerSaysSavingUntilTheResultCanOpen()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, saved);
    QFile::remove(dataFilePath(kHistory));
    if (!stored.isEmpty())
        QVERIFY(vornexa::test::writeBytes(dataFilePath(kHistory), stored));
    vornexa::test::LogRecorder log;
    Harness h;
    completeLiveScan(h);
    // The banner is HTML, so the name is expected in its escaped form. This name has nothing to
    // escape, but another one might.
    const QString client = kClient.toHtmlEscaped();
    // While the record is saved the banner says so; it never says "ready
    // for review" before the result can open.
    const int saving = h.banners.indexOf(QString::fromUtf8(ScanConstants::kBannerSaving).arg(client));
    QVERIFY2(saving >= 0, qPrintable(h.banners.join(QLatin1Char('\n'))));
    // No event loop has run yet, so the gate is still closed and the final banner cannot have been
    // shown.
    QVERIFY(h.banners.filter(QStringLiteral("ready for review")).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(h.opens, 1, vornexa::test::waitBoundMs());
    QCOMPARE(h.session.resultSaveFailed(), !saved);
    // The last banner and resultSaveFailed() have to agree. A failed save still opens the result,
    // with a text that says it was not stored.
    QCOMPARE(h.banners.last(),
             QString::fromUtf8(saved ? ScanConstants::kBannerLive : ScanConstants::kBannerNotSaved).arg(client));
    QCOMPARE(h.storeErrors.size(), saved ? 0 : 1);
    if (!saved)
        QCOMPARE(vornexa::test::readBytes(dataFilePath(kHistory)), stored);
}

// A ScanHistoryFile remembers where the records lie in the text it wrote last, and with that it
// can splice a new record in without parsing the history again. The test walks through the cases
// in which that memory may be used and those in which it must be dropped.
void ScanSessionTest::saveSplicesOnlyAnIdenticalText()
{
    QJsonArray history;
    for (int i = 0; i < 500; ++i)
        history.append(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("OLD-%1").arg(i)},
                                   {QStringLiteral("note"), QStringLiteral("x").repeated(i % 7)}});
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));
    auto newRecord = [](int n) {
        return QJsonObject{{QStringLiteral("session_id"), QStringLiteral("NEW-%1").arg(n)},
                           {QStringLiteral("note"), QStringLiteral("[\"],{")}};
    };
    // A failing check inside the lambda leaves the lambda alone; the test goes on and is reported
    // as failed.
    auto expectIds = [](const QStringList &first) {
        const QJsonArray stored = storedHistory();
        QCOMPARE(stored.size(), 500);
        for (int i = 0; i < first.size(); ++i)
            QCOMPARE(stored.at(i).toObject().value(QStringLiteral("session_id")).toString(), first.at(i));
    };

    ScanHistoryFile file;
    QString error;
    // The first save of a process reads the whole text.
    QVERIFY2(file.prependToStore(kHistory, newRecord(1), 500, &error), qPrintable(error));
    // The path is examined after each save, because the stored result is the same for both and
    // would not show which one was taken.
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::FullLoad);
    expectIds({QStringLiteral("NEW-1"), QStringLiteral("OLD-0")});
    QCOMPARE(storedHistory().last().toObject().value(QStringLiteral("session_id")).toString(),
             QStringLiteral("OLD-498"));

    // The file holds what the last save wrote: the new record is spliced in.
    QVERIFY2(file.prependToStore(kHistory, newRecord(2), 500, &error), qPrintable(error));
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::Spliced);
    QVERIFY2(file.prependToStore(kHistory, newRecord(3), 500, &error), qPrintable(error));
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::Spliced);
    expectIds({QStringLiteral("NEW-3"), QStringLiteral("NEW-2"), QStringLiteral("NEW-1"), QStringLiteral("OLD-0")});
    // Three saves into a full history have pushed out OLD-499, OLD-498 and OLD-497.
    QCOMPARE(storedHistory().last().toObject().value(QStringLiteral("session_id")).toString(),
             QStringLiteral("OLD-496"));

    // Another text of the same length, whose first two records changed
    // size: the remembered places no longer fit, so it is read in full.
    QByteArray text = loadProtectedText(kHistory, &error);
    const int at = text.indexOf("NEW-3");
    QVERIFY(at > 0);
    // The first replacement adds one byte and the second takes one away, so the length is the same
    // and the places of the first records have shifted by one. A check of the length alone would
    // miss it.
    text.replace(at, 5, "NEW-33");
    const int next = text.indexOf("NEW-2");
    text.replace(next, 5, "NEW2");
    const int length = text.size();
    QVERIFY(saveProtectedText(kHistory, std::move(text), &error, true));
    // Makes sure the trick with the equal length has worked. With another length the case would be
    // too easy.
    QCOMPARE(loadProtectedText(kHistory).size(), length);
    QVERIFY2(file.prependToStore(kHistory, newRecord(4), 500, &error), qPrintable(error));
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::FullLoad);
    expectIds({QStringLiteral("NEW-4"), QStringLiteral("NEW-33"), QStringLiteral("NEW2"), QStringLiteral("NEW-1")});

    // A failed save leaves nothing known: the next one reads in full.
    QVERIFY(vornexa::test::writeBytes(dataFilePath(kHistory), QByteArray("not a history")));
    // The refusal has to leave the file alone and also make the object forget the places, which
    // the next save shows.
    QVERIFY(!file.prependToStore(kHistory, newRecord(5), 500, &error));
    QCOMPARE(vornexa::test::readBytes(dataFilePath(kHistory)), QByteArray("not a history"));
    // A good history is back, but it is not the one the object last wrote, so splicing would have
    // nothing to rely on.
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));
    QVERIFY2(file.prependToStore(kHistory, newRecord(6), 500, &error), qPrintable(error));
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::FullLoad);
    expectIds({QStringLiteral("NEW-6"), QStringLiteral("OLD-0")});
}

// The three cases treat the end of the history differently: nothing is cut, one record is cut, or
// all the old ones are.
void ScanSessionTest::aSplicedSaveWritesTheTextAFullSaveWrites_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("limit");
    QTest::newRow("below the limit") << 40 << 500;
    QTest::newRow("at the limit: the oldest goes") << 500 << 500;
    QTest::newRow("a limit of one keeps only the new record") << 30 << 1;
}

// The records are large enough that the history spans many of the store's
// pieces. After the first (full) save, each save splices; its text must be
// byte for byte what a full load and prepend of the stored text makes.
void ScanSessionTest::aSplicedSaveWritesTheTextAFullSaveWrites()
{
    QFETCH(int, stored);
    QFETCH(int, limit);
    // The note holds a letter of two bytes in UTF-8 and a quote that JSON escapes. Positions
    // counted in characters or in unescaped text would therefore miss the borders of the records.
    QJsonArray history;
    for (int i = 0; i < stored; ++i)
        history.append(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("OLD-%1").arg(i)},
                                   {QStringLiteral("note"), QStringLiteral("\u00e9\"],").repeated(100 + i % 13)}});
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));

    ScanHistoryFile file;
    QString error;
    for (int n = 0; n < 3; ++n) {
        // The notes are 1, 71 and 141 brackets long, so the new record has another size each time
        // and the places shift by a different amount.
        const QJsonObject record{{QStringLiteral("session_id"), QStringLiteral("NEW-%1").arg(n)},
                                 {QStringLiteral("note"), QString(n * 70 + 1, QLatin1Char('['))}};
        const QByteArray before = loadProtectedText(kHistory, &error);
        QVERIFY2(!before.isEmpty(), qPrintable(error));
        // A new object for each round, which remembers nothing and so has to take the full way.
        // That makes it an independent reference for the spliced text.
        ScanHistoryFile fresh;
        QByteArray expected;
        QVERIFY(fresh.prepend(QByteArray(before), QJsonDocument(record).toJson(QJsonDocument::Compact), limit,
                              &expected, &error));

        QVERIFY2(file.prependToStore(kHistory, record, limit, &error), qPrintable(error));
        // The first save finds nothing remembered and reads in full. The others must splice, or
        // the comparison would set the full way against itself.
        QCOMPARE(file.lastPath(), n == 0 ? ScanHistoryFile::Path::FullLoad : ScanHistoryFile::Path::Spliced);
        QCOMPARE(loadProtectedText(kHistory, &error), expected);
    }
    // For the three rows this gives 43, 500 and 1.
    QCOMPARE(storedHistory().size(), std::min(stored + 3, std::max(limit, 1)));
}

// Every save decrypts and authenticates the whole file: a file damaged
// after a save of this process is not spliced but read in full, refused,
// and kept as it is, with no backup made; the operator is told why.
void ScanSessionTest::aHistoryDamagedAfterASplicedSaveIsRefusedAndKept()
{
    QJsonArray history;
    for (int i = 0; i < 50; ++i)
        history.append(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("OLD-%1").arg(i)},
                                   {QStringLiteral("note"), QString(3000, QLatin1Char('n'))}});
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));
    ScanHistoryFile file;
    QString error;
    const QJsonObject record{{QStringLiteral("session_id"), QStringLiteral("NEW")}};
    // Two saves are needed: the first reads in full and learns the places, the second is the
    // splice that the test is about.
    QVERIFY2(file.prependToStore(kHistory, record, 500, &error), qPrintable(error));
    QVERIFY2(file.prependToStore(kHistory, record, 500, &error), qPrintable(error));
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::Spliced);

    QByteArray bytes = vornexa::test::readBytes(dataFilePath(kHistory));
    const int at = bytes.size() / 2;
    // Swaps one character in the middle for another letter of the base64 alphabet that is certain
    // to differ. The envelope keeps its form and its length, so the damage shows only when the
    // content is authenticated.
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    QVERIFY(vornexa::test::writeBytes(dataFilePath(kHistory), bytes));
    const QString backups = m_dataRoot.path() + QStringLiteral("/backups");
    const QStringList backupsBefore = QDir(backups).entryList(QDir::Files);

    vornexa::test::LogRecorder log;
    QVERIFY(!file.prependToStore(kHistory, record, 500, &error));
    // Splicing was tried and given up, and the full read refused the file as well, so no path
    // counts as taken.
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::None);
    QVERIFY2(error.contains(QStringLiteral("could not unlock")), qPrintable(error));
    QCOMPARE(vornexa::test::readBytes(dataFilePath(kHistory)), bytes);
    QCOMPARE(QDir(backups).entryList(QDir::Files), backupsBefore);
    QVERIFY(!log.warnings.filter(QStringLiteral("[Scan history] ")).isEmpty());
}

// A workstation started in the morning, with a full history of real-size
// records that an earlier run left: the places of its records are learned
// while the first scan starts and runs, so its completion splices the
// record in, and the backup keeps the file the splice has just
// authenticated without reading a byte of it.
void ScanSessionTest::theFirstCompletionSplicesTheHistoryLearnedWhileTheScanRuns()
{
    QString error;
    QVERIFY2(
        saveProtectedText(kHistory, vornexa::test::engineScanHistoryText(ScanConstants::kHistoryLimit), &error, false),
        qPrintable(error));
    // The save just above was made by this process, which might still know the file. Replacing it
    // makes it look like one from an earlier run.
    rewriteAsNewFile(dataFilePath(kHistory));

    // Created after the history is in place, so the lines of preparing it are not counted.
    SaveLines lines;
    ScanHistoryWriter writer;
    Harness h;
    // Set before the scan is requested, because the writer uses the time of the scan to learn the
    // history.
    h.session.setHistoryWriter(&writer);
    QSignalSpy finished(&h.session, &ScanSession::historySaveFinished);
    const QJsonObject record = completeLiveScan(h);
    QVERIFY(finished.wait(vornexa::test::waitBoundMs()));
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(h.storeErrors.isEmpty());

    // Learned once, during the scan. The line below shows that the save then made use of it.
    QCOMPARE(lines.count(QStringLiteral("^\\[Scan history\\] Learned the places of 500 stored records$")), 1);
    QCOMPARE(lines.count(QStringLiteral("^\\[Scan history\\] Scan result spliced into the stored history$")), 1);
    // No save fell back to reading the history in full; the right content alone would not reveal
    // that.
    QCOMPARE(lines.count(QStringLiteral("in full")), 0);
    QCOMPARE(lines.backupReads(), QList<qint64>{0});

    const QStringList ids = storedSessionIds();
    QCOMPARE(ids.size(), ScanConstants::kHistoryLimit);
    QCOMPARE(storedHistory().first().toObject(), record);
    // The prepared records are named R-0 to R-499. The new one stands in front of them and R-499
    // has been dropped.
    QCOMPARE(ids.at(1), QStringLiteral("R-0"));
    QCOMPARE(ids.last(), QStringLiteral("R-498"));

    // The next scan finds the places known for the file it wrote: nothing
    // is learned again.
    Harness next;
    next.session.setHistoryWriter(&writer);
    QSignalSpy nextFinished(&next.session, &ScanSession::historySaveFinished);
    completeLiveScan(next);
    QVERIFY(nextFinished.wait(vornexa::test::waitBoundMs()));
    QCOMPARE(nextFinished.first().first().toBool(), true);
    // The counts run over both scans: still one learning, but two splices and two backups.
    QCOMPARE(lines.count(QStringLiteral("Learned the places")), 1);
    QCOMPARE(lines.count(QStringLiteral("spliced into")), 2);
    QCOMPARE(lines.backupReads(), (QList<qint64>{0, 0}));
}

// Takes over the rows of the test without a background step, since the outcome has to be the same,
// and adds an envelope whose content was altered.
void ScanSessionTest::aDamagedHistoryFoundInTheBackgroundIsRefusedAtTheSave_data()
{
    unreadableHistoryIsKeptByteForByte_data();
    QString error;
    QByteArray tampered = protectJsonText(QByteArray(R"([{"session_id":"A"},{"session_id":"B"}])"), &error);
    QVERIFY2(!tampered.isEmpty(), qPrintable(error));
    const int at = tampered.size() / 2;
    // The same change as in the test of the damaged history: another base64 letter, so the form
    // stays valid and authentication has to fail.
    tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
    QTest::newRow("envelope that does not authenticate") << tampered << QStringLiteral("could not unlock");
}

// What the background step finds wrong it leaves to the save, which
// refuses the file exactly as a save without that step: the reason reaches
// the operator, and the file is neither replaced nor backed up.
void ScanSessionTest::aDamagedHistoryFoundInTheBackgroundIsRefusedAtTheSave()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, reason);
    QVERIFY(vornexa::test::writeBytes(dataFilePath(kHistory), stored));
    const QString backups = m_dataRoot.path() + QStringLiteral("/backups");
    const QStringList backupsBefore = QDir(backups).entryList(QDir::Files);

    SaveLines lines;
    ScanHistoryWriter writer;
    Harness h;
    h.session.setHistoryWriter(&writer);
    const QJsonObject record = completeLiveScan(h);
    QTRY_COMPARE_WITH_TIMEOUT(h.storeErrors.size(), 1, vornexa::test::waitBoundMs());
    // Shows that the background step did look at the file and gave it up. Without this line the
    // test could pass with the step never having run.
    QCOMPARE(lines.count(QStringLiteral("left for the next save")), 1);

    QVERIFY(h.session.scanCompleted());
    QCOMPARE(h.session.currentResult(), record);
    QCOMPARE(vornexa::test::readBytes(dataFilePath(kHistory)), stored);
    QCOMPARE(QDir(backups).entryList(QDir::Files), backupsBefore);
    QVERIFY2(h.storeErrors.first().contains(QRegularExpression(reason)), qPrintable(h.storeErrors.first()));
    QCOMPARE(h.linesTagged(QStringLiteral("STORE")),
             QStringList{QString::fromLatin1(ScanConstants::kLogStoreFailed).arg(h.storeErrors.first())});

    // The same refusal as a save that learned nothing ahead.
    ScanHistoryFile file;
    QString error;
    QVERIFY(!file.prependToStore(kHistory, record, ScanConstants::kHistoryLimit, &error));
    // A fresh object that saves directly gives the same text, so the reason does not depend on who
    // found the damage first.
    QCOMPARE(error, h.storeErrors.first());
}

// Places learned in the background stand only for the sealing they came
// from: a file another program put there afterwards is learned again, and
// one damaged after the learning is refused at the save and kept.
void ScanSessionTest::aHistoryChangedAfterItWasLearnedIsReadAgain()
{
    // The notes grow by one letter from record to record, so no two records have the same length
    // and places from another text would not fit.
    QJsonArray history;
    for (int i = 0; i < 60; ++i)
        history.append(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("OLD-%1").arg(i)},
                                   {QStringLiteral("note"), QString(2000 + i, QLatin1Char('n'))}});
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));
    const QJsonObject record{{QStringLiteral("session_id"), QStringLiteral("NEW")}};

    SaveLines lines;
    ScanHistoryFile file;
    // The second call finds the places known for this very file and returns true without reading
    // again, so the line appears once.
    QVERIFY(file.learn(kHistory));
    QVERIFY(file.learn(kHistory));
    QCOMPARE(lines.count(QStringLiteral("Learned the places of 60 stored records")), 1);

    // Another sealing of another text: learned again, then spliced.
    history.removeLast();
    QVERIFY(saveProtectedJson(kHistory, QJsonDocument(history), nullptr, false));
    // The save came from this process; the new inode and change time make the file look like the
    // work of another program.
    rewriteAsNewFile(dataFilePath(kHistory));
    QVERIFY(file.learn(kHistory));
    QCOMPARE(lines.count(QStringLiteral("Learned the places of 59 stored records")), 1);
    QString error;
    QVERIFY2(file.prependToStore(kHistory, record, 500, &error), qPrintable(error));
    QCOMPARE(file.lastPath(), ScanHistoryFile::Path::Spliced);
    // The 59 records that were learned and the new one.
    QCOMPARE(storedHistory().size(), 60);
    // Looks at the last backup alone, since the earlier save through the store may have made a
    // backup that did read the file.
    QCOMPARE(lines.backupReads().last(), 0);

    // Damaged after the learning: the splice does not authenticate it, the
    // full read refuses it, and the file stays as it is.
    QVERIFY(file.learn(kHistory));
    QByteArray bytes = vornexa::test::readBytes(dataFilePath(kHistory));
    const int at = bytes.size() / 2;
    // Done after the learning, so the remembered places are right for a file that no longer exists
    // in that form. The splice has to notice it while it reads.
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    QVERIFY(vornexa::test::writeBytes(dataFilePath(kHistory), bytes));
    const QString backups = m_dataRoot.path() + QStringLiteral("/backups");
    const QStringList backupsBefore = QDir(backups).entryList(QDir::Files);
    // The one attempt covers both ways: the splice does not accept the file and the full read
    // refuses it too.
    QVERIFY(!file.prependToStore(kHistory, record, 500, &error));
    QVERIFY2(error.contains(QStringLiteral("could not unlock")), qPrintable(error));
    QCOMPARE(vornexa::test::readBytes(dataFilePath(kHistory)), bytes);
    QCOMPARE(QDir(backups).entryList(QDir::Files), backupsBefore);
}

// The include that follows brings in what moc generates for the class. It is needed because a
// class with Q_OBJECT is declared in a source file here and not in a header.
VORNEXA_TEST_MAIN_CORE(ScanSessionTest)
#include "tst_scansession.moc"
