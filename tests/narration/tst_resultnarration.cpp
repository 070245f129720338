// The spoken result's cue list, automatic cues and the voice dock status.

#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "TestSupport.h"
#include "narration/NarrationSettings.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/ResultNarration.h"
#include "narration/VoiceDockStatus.h"

#include <QJsonArray>
#include <QSettings>

#include <memory>

namespace {

// The id and status drive the expected cue keys. The upper-case title appears in none of them.
QJsonObject system(const QString &id, const QString &status)
{
    return QJsonObject{{"id", id}, {"status", status}, {"title", id.toUpper()}};
}

// Puts the systems under wellness_consultation.body_systems, the path the cue list is built from.
QJsonObject record(const QJsonArray &systems)
{
    return QJsonObject{{"schema", "halcyrentix.vorn.scan-result.v1"},
                       {"wellness_consultation", QJsonObject{{"body_systems", systems}}}};
}

// The cues that do not depend on which body systems a record holds. The clips for the systems
// themselves are added by Rig::build().
const QStringList resultCues = {
    "results_overview_intro", "results_all_systems_intro", "results_no_focus", "results_lifestyle",
    "results_closing",        "status_priority",           "status_support",   "status_monitor",
    "status_baseline"};

// A pack with the result cues and the given body systems, and a guide on it.
struct Rig
{
    // Members are destroyed in reverse order, so the guide goes before the pack it was built on.
    NarrationPackFixture pack;
    // Handed to the guide's constructor and not deleted here. The tests keep the pointer to play
    // the part of the media backend, so use it only while the guide exists.
    FakeNarrationPlayer *player = nullptr;
    std::unique_ptr<OfflineNarrationGuide> guide;

    // Returns false when the pack cannot be written or the guide rejects it. Tests that need a bad
    // clip damage it after this call, or do these steps by hand.
    bool build(const QStringList &systemIds, const QStringList &extra = {"app_ready", "scan_halfway"})
    {
        // Only scan_halfway gets a non-zero second argument, because automaticCue() expects a
        // quick repeat of it to be refused.
        for (const QString &key : resultCues + extra)
            pack.addCue(key, key == QLatin1String("scan_halfway") ? 10000 : 0);
        // Gives keys such as "system_digestive", the same form the cue list uses for that id.
        for (const QString &id : systemIds)
            pack.addCue("system_" + id);
        if (!pack.write("2026.3"))
            return false;
        player = new FakeNarrationPlayer;
        guide = std::make_unique<OfflineNarrationGuide>(nullptr, pack.folder(), player);
        return guide->isPackValid();
    }
};

} // namespace

// Each _data() slot feeds the slot of the same name, which runs once for each row.
class TestResultNarration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, so a switch stored by one row, such
    // as automatic guidance off, does not reach the next.
    void init() { QSettings().clear(); }

    void cueList_data();
    void cueList();
    void missingSystemClipIsLeftOut();
    void automaticCue_data();
    void automaticCue();
    void dockStatus_data();
    void dockStatus();
};

void TestResultNarration::cueList_data()
{
    // QFETCH finds a column by this name and needs exactly this type, so change both places
    // together.
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("cues");

    // With no system to read, results_no_focus takes the place of the systems intro and the system
    // clips.
    const QStringList noFocus{"results_overview_intro", "results_no_focus", "results_lifestyle", "results_closing"};
    QTest::newRow("no consultation") << QJsonObject{{"session_id", "s-1"}} << noFocus;
    QTest::newRow("empty record") << QJsonObject() << noFocus;
    QTest::newRow("no body systems") << QJsonObject{{"wellness_consultation", QJsonObject{{"title", "x"}}}} << noFocus;
    QTest::newRow("empty body systems") << record(QJsonArray()) << noFocus;
    // A value of the wrong type counts as no systems, not as an error.
    QTest::newRow("body systems not an array")
        << QJsonObject{{"wellness_consultation", QJsonObject{{"body_systems", "heart"}}}} << noFocus;

    // Two opening cues, a system and status pair for each of three systems in record order, and
    // two closing cues: 2 + 3 * 2 + 2 = 10. The row also fixes which status cue belongs to each of
    // the three known statuses.
    QTest::newRow("three systems, ten keys")
        << record({system("heart-circulation", "discussion_priority"), system("digestive", "wellness_support"),
                   system("sleep-recovery", "context_available")})
        << QStringList{"results_overview_intro",   "results_all_systems_intro",
                       "system_heart-circulation", "status_priority",
                       "system_digestive",         "status_support",
                       "system_sleep-recovery",    "status_monitor",
                       "results_lifestyle",        "results_closing"};
    // An empty, differently cased, absent or unlisted status still gives the system its pair, with
    // status_baseline. The comparison is case-sensitive: "Discussion_Priority" is not taken as a
    // priority.
    QTest::newRow("other statuses give the baseline")
        << record({system("respiratory", ""), system("digestive", "Discussion_Priority"),
                   QJsonObject{{"id", "eyes-vision"}}, system("oral-dental", "baseline")})
        << QStringList{"results_overview_intro", "results_all_systems_intro", "system_respiratory", "status_baseline",
                       "system_digestive",       "status_baseline",           "system_eyes-vision", "status_baseline",
                       "system_oral-dental",     "status_baseline",           "results_lifestyle",  "results_closing"};
}

void TestResultNarration::cueList()
{
    // This local hides the helper function record() for the rest of the test.
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, cues);
    QCOMPARE(buildResultNarrationCues(record), cues);
}

void TestResultNarration::missingSystemClipIsLeftOut()
{
    Rig rig;
    // No clip is made for kidney-urinary, which the record below does contain.
    QVERIFY(rig.build({"heart-circulation", "digestive", "sleep-recovery"}));
    // One clip the pack never had, one broken after the pack was checked.
    QVERIFY(rig.pack.tamper("system_sleep-recovery", "en"));
    // Four systems would give 2 + 4 * 2 + 2 = 12 cues. Two of them have no usable English clip,
    // which leaves 8.
    const QJsonObject result =
        record({system("heart-circulation", "discussion_priority"), system("kidney-urinary", "wellness_support"),
                system("digestive", "context_available"), system("sleep-recovery", "wellness_support")});
    // A system without its clip takes its status cue along. Otherwise "status_support" would be
    // spoken with no system named before it.
    const QStringList expected{"results_overview_intro",   "results_all_systems_intro",
                               "system_heart-circulation", "status_priority",
                               "system_digestive",         "status_monitor",
                               "results_lifestyle",        "results_closing"};
    // Passing the guide is what filters the list; without it the same call returns all 12 cues.
    const QStringList cues = buildResultNarrationCues(result, rig.guide.get());
    QCOMPARE(cues, expected);

    // The rest of the result is read instead of nothing.
    QVERIFY(rig.guide->playSequence(cues));
    QCOMPARE(rig.guide->sequenceLength(), 8);
    // The unfiltered list is refused as a whole.
    QVERIFY(!rig.guide->playSequence(buildResultNarrationCues(result)));
    // The refused request leaves the accepted sequence as it was, still 8 cues long.
    QCOMPARE(rig.guide->sequenceLength(), 8);

    // In Filipino the tampered English clip does not matter.
    rig.guide->setLanguage("tl");
    // The sleep-recovery pair is back, giving 8 + 2 = 10. The kidney-urinary pair stays out, as
    // the pack has that clip in no language.
    QCOMPARE(buildResultNarrationCues(result, rig.guide.get()).size(), 10);
}

void TestResultNarration::automaticCue_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("brokenPack");
    QTest::addColumn<bool>("played");

    // The only row that plays. Each row below changes one condition, so each is shown to block the
    // cue by itself.
    QTest::newRow("all allow") << true << true << false << false << true;
    QTest::newRow("automatic guidance off") << false << true << false << false << false;
    QTest::newRow("guidance off") << true << false << false << false << false;
    QTest::newRow("another cue playing") << true << true << true << false << false;
    QTest::newRow("invalid pack") << true << true << false << true << false;
}

void TestResultNarration::automaticCue()
{
    QFETCH(bool, automatic);
    QFETCH(bool, enabled);
    QFETCH(bool, busy);
    QFETCH(bool, brokenPack);
    QFETCH(bool, played);

    // Stored through the settings and read back, since the cue function takes no argument for this
    // switch.
    setAutomaticGuidanceEnabled(automatic);
    QCOMPARE(automaticGuidanceEnabled(), automatic);
    Rig rig;
    // Rig::build() writes the pack and creates the guide in one go, but here the clip must vanish
    // between the two steps. One clip missing in one language is enough to make the whole pack
    // invalid.
    if (brokenPack) {
        rig.pack.addCue("scan_halfway");
        rig.pack.addCue("app_ready");
        QVERIFY(rig.pack.write());
        QVERIFY(rig.pack.removeClip("app_ready", "cb"));
        rig.player = new FakeNarrationPlayer;
        rig.guide = std::make_unique<OfflineNarrationGuide>(nullptr, rig.pack.folder(), rig.player);
    } else {
        QVERIFY(rig.build({}));
    }
    rig.guide->setEnabled(enabled);
    if (busy)
        QVERIFY(rig.guide->playCue("app_ready"));
    // Counted after the busy cue has started, so its source is not mistaken for one loaded by the
    // automatic cue.
    const int sources = rig.player->sources.size();

    QCOMPARE(playAutomaticGuidanceCue(rig.guide.get(), "scan_halfway"), played);
    // A refused cue must not even load a source, let alone replace the one playing.
    QCOMPARE(rig.player->sources.size(), sources + (played ? 1 : 0));
    // When busy, app_ready stays the current cue: an automatic cue does not interrupt.
    QCOMPARE(rig.guide->currentCue(),
             played ? QStringLiteral("scan_halfway") : (busy ? QStringLiteral("app_ready") : QString()));
    // The cue is finished before it is asked for again, so the refusal cannot come from the guide
    // still being busy.
    if (played) {
        // The repeat limit applies to automatic cues.
        rig.player->finish();
        QVERIFY(!playAutomaticGuidanceCue(rig.guide.get(), "scan_halfway"));
    }
    // Without a guide the function reports false in every row, whatever the settings are.
    QVERIFY(!playAutomaticGuidanceCue(nullptr, "scan_halfway"));
}

void TestResultNarration::dockStatus_data()
{
    // The scenario word selects the branch in dockStatus() that prepares the guide. Position and
    // duration are used only by "playing" and "paused".
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("pauseText");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<QString>("caption");

    const QString idle = QStringLiteral("These offline guide clips explain report topics. The operator discusses "
                                        "the client's exact values and plan.");
    // The playing rows are set up on the second clip of four, so its caption is expected in place
    // of the idle text.
    const QString second = NarrationPackFixture::caption("status_priority", "en");
    QTest::newRow("ready") << "idle" << qint64(0) << qint64(0) << false << "Pause" << 0 << "Ready"
                           << "0:00 / 0:00" << idle;
    // Progress is in thousandths: 65400 / 125000 = 0.5232 gives 523. The times drop the part
    // second, so 65.4 s reads 1:05 and 125 s reads 2:05.
    QTest::newRow("second of four") << "playing" << qint64(65400) << qint64(125000) << true << "Pause" << 523
                                    << "Playing"
                                    << "Clip 2/4 · 1:05 / 2:05" << second;
    QTest::newRow("paused") << "paused" << qint64(9000) << qint64(10000) << true << "Resume" << 900 << "Paused"
                            << "Clip 2/4 · 0:09 / 0:10" << second;
    // A clip can play before its length is known. Progress then stays 0 rather than being divided
    // by zero.
    QTest::newRow("length unknown") << "playing" << qint64(300) << qint64(0) << true << "Pause" << 0 << "Playing"
                                    << "Clip 2/4 · 0:00 / 0:00" << second;
    // 12000 / 10000 would be 1200, so progress is held at 1000. The time text is not limited and
    // still reads 0:12.
    QTest::newRow("position past the end")
        << "playing" << qint64(12000) << qint64(10000) << true << "Pause" << 1000 << "Playing"
        << "Clip 2/4 · 0:12 / 0:10" << second;
    QTest::newRow("guide off") << "off" << qint64(0) << qint64(0) << false << "Pause" << 0 << "Guide off"
                               << "0:00 / 0:00" << idle;
    // After a failure the dock is inactive and shows the idle caption again; only the state text
    // and its tooltip tell of the error.
    QTest::newRow("audio error") << "error" << qint64(0) << qint64(0) << false << "Pause" << 0 << "Audio error"
                                 << "0:00 / 0:00" << idle;
    QTest::newRow("no guide") << "none" << qint64(0) << qint64(0) << false << "Pause" << 0 << "Unavailable"
                              << "0:00 / 0:00" << idle;
    // Looks the same as having no guide at all.
    QTest::newRow("invalid pack") << "invalid" << qint64(0) << qint64(0) << false << "Pause" << 0 << "Unavailable"
                                  << "0:00 / 0:00" << idle;
}

void TestResultNarration::dockStatus()
{
    QFETCH(QString, scenario);
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    QFETCH(bool, active);
    QFETCH(QString, pauseText);
    QFETCH(int, progress);
    QFETCH(QString, stateText);
    QFETCH(QString, positionText);
    QFETCH(QString, caption);

    Rig rig;
    // The sequence below needs system_digestive; the other cues it names are in every Rig pack.
    QVERIFY(rig.build({"digestive"}));
    const OfflineNarrationGuide *guide = rig.guide.get();
    // Declared outside the branches so that the guide it holds is still alive when the status is
    // read.
    std::unique_ptr<OfflineNarrationGuide> invalid;
    if (scenario == QLatin1String("none")) {
        guide = nullptr;
    } else if (scenario == QLatin1String("invalid")) {
        invalid =
            std::make_unique<OfflineNarrationGuide>(nullptr, rig.pack.folder() + "/missing", new FakeNarrationPlayer);
        guide = invalid.get();
    } else if (scenario == QLatin1String("off")) {
        rig.guide->setEnabled(false);
    } else if (scenario == QLatin1String("error")) {
        // The cue has to be playing first, so that the failure ends a running clip.
        QVERIFY(rig.guide->playCue("app_ready"));
        rig.player->fail("Resource not found");
    } else if (scenario != QLatin1String("idle")) {
        QVERIFY(
            rig.guide->playSequence({"system_digestive", "status_priority", "results_lifestyle", "results_closing"}));
        // Ends the first clip, which moves the guide to status_priority, clip 2 of 4. Progress is
        // set afterwards so that it belongs to this second clip.
        rig.player->finish();
        rig.player->setProgress(position, duration);
        if (scenario == QLatin1String("paused"))
            rig.guide->togglePause();
    }

    const VoiceDockStatus status = voiceDockStatus(guide);
    QCOMPARE(status.active, active);
    QCOMPARE(status.pauseText, pauseText);
    QCOMPARE(status.progress, progress);
    QCOMPARE(status.stateText, stateText);
    // The tooltip carries the player's own error text in the error case and a fixed sentence in
    // all others.
    QCOMPARE(status.stateToolTip, scenario == QLatin1String("error")
                                      ? QStringLiteral("Resource not found")
                                      : QStringLiteral("Offline audio guide playback status"));
    QCOMPARE(status.positionText, positionText);
    QCOMPARE(status.caption, caption);
}

VORNEXA_TEST_MAIN_CORE(TestResultNarration)
#include "tst_resultnarration.moc"
