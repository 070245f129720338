// The voice guide's state machine over a real pack in a temporary folder,
// with a scripted player that reports clip ends and errors.

#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "TestSupport.h"
#include "narration/NarrationSettings.h"
#include "narration/OfflineNarrationGuide.h"

#include <QSettings>

#include <memory>

namespace {

// One guide over a pack of four cues, recording its state callbacks as
// "+key" (speaking) and "-key" (ended).
struct GuideRig
{
    // The members are destroyed in reverse order, so the pack declared first outlives the guide
    // that reads its clips.
    NarrationPackFixture pack;
    // This is a borrowed pointer: the guide owns the player and deletes it, so the pointer is good
    // only while the current guide lives. Each open() replaces it.
    FakeNarrationPlayer *player = nullptr;
    std::unique_ptr<OfflineNarrationGuide> guide;
    QStringList events;
    // This is the clock the guide sees, in milliseconds. It moves only when a test adds to it, so
    // the repeat limit can be checked to the millisecond without waiting.
    qint64 now = 1'000'000;

    // The second argument of addCue is the repeat interval in milliseconds. With 4000, scan_ready
    // is the one cue whose plain replay can be refused; the zeros let the tests replay the other
    // cues at once.
    bool build()
    {
        pack.addCue("app_ready", 0);
        pack.addCue("scan_ready", 4000);
        pack.addCue("scan_started", 0);
        pack.addCue("scan_complete", 0);
        if (!pack.write())
            return false;
        return open();
    }

    // Opening is separate from build() so that a test can write its own pack, damaged or with
    // captions missing, and then open it. On false the guide still exists and can be asked for its
    // error.
    bool open()
    {
        player = new FakeNarrationPlayer;
        guide = std::make_unique<OfflineNarrationGuide>(nullptr, pack.folder(), player);
        // Both callbacks capture the rig's address, so a rig has to stay in place for as long as
        // its guide lives. They are set after construction, so events holds nothing the
        // constructor may have done.
        guide->setMonotonicClock([this] { return now; });
        guide->setStateCallback([this](bool speaking, const QString &key) {
            events << (speaking ? QStringLiteral("+") : QStringLiteral("-")) + key;
        });
        return guide->isPackValid();
    }

    // The path is made absolute because that is the form in which the guide hands clips to the
    // player, and the tests compare it with the player's sources as plain text.
    QString clip(const QString &key, const QString &language = QStringLiteral("en")) const
    {
        return QFileInfo(pack.clipPath(key, language)).absoluteFilePath();
    }
};

void clearSettings()
{
    // A default-constructed QSettings opens the store named by the application's own identity,
    // which is the same store the tests read back. The sync writes the removal out at once instead
    // of leaving it pending.
    QSettings settings;
    settings.clear();
    settings.sync();
}

} // namespace

// Each test builds its own rig, calls the guide as the application would, and then plays the part
// of the audio backend through finish(), fail() and invalidMedia(). The outcome is read from two
// records: events shows what the guide reported and in what order, and the player's sources shows
// which clips were really started.
class TestNarrationGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Without it, a language,
    // volume or off switch saved by one test would become the starting state of the next.
    void init() { clearSettings(); }

    void storedPreferences_data();
    void storedPreferences();
    void languageWords_data();
    void languageWords();

    void singleCuePlaysToItsEnd();
    void sequencePlaysInOrder();
    void cueDuringCueReplacesIt();
    void stopWhenIdleReportsNothing();
    void skipAndPause();
    void repeatLimit_data();
    void repeatLimit();
    void sequencesIgnoreButRecordTheRepeatLimit();
    void refusedCallsChangeNothing_data();
    void refusedCallsChangeNothing();
    void tamperedClipIsRefused();
    void clipBrokenDuringSequenceIsSkipped();
    void tamperedPackIsInvalid();
    void playerFailureEndsTheCueOnce_data();
    void playerFailureEndsTheCueOnce();
    void switchingOffStopsAndSaves();
    void languageChangeStopsAndSaves();
    void volumeAndRateAreClampedAndSaved();
    void captionsFallBackToEnglish();
    void destroyedWhilePlaying();
};

void TestNarrationGuide::storedPreferences_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("volume");
    QTest::addColumn<double>("rate");

    // With no stored value the guide starts enabled, in English, at volume 92 and normal speed.
    // The other rows fall back to these figures for the keys they leave out.
    QTest::newRow("nothing stored") << QVariantMap() << true << "en" << 92 << 1.0;
    // Values out of range are pulled to the nearest limit and not replaced by the default: volume
    // 150 becomes 100, not 92, and rate 0.5 becomes 0.8, not 1.0.
    QTest::newRow("loud and slow") << QVariantMap{{"narration/volume", 150}, {"narration/playback_rate", 0.5}} << true
                                   << "en" << 100 << 0.8;
    QTest::newRow("quiet and fast") << QVariantMap{{"narration/volume", -4}, {"narration/playback_rate", 3.0}} << true
                                    << "en" << 0 << 1.2;
    QTest::newRow("within range") << QVariantMap{{"narration/volume", 55}, {"narration/playback_rate", 1.1}} << true
                                  << "en" << 55 << 1.1;
    // The stored word goes through the same normalising as setLanguage(), so the trailing blank
    // and the capital letter still lead to "tl".
    QTest::newRow("filipino word, switched off")
        << QVariantMap{{"narration/language", "Filipino "}, {"narration/enabled", false}} << false << "tl" << 92 << 1.0;
    QTest::newRow("unlisted language") << QVariantMap{{"narration/language", "es"}} << true << "en" << 92 << 1.0;
    // Some settings backends hand numbers back as text, so a rate has to be read by conversion and
    // not by its stored type.
    QTest::newRow("rate stored as text") << QVariantMap{{"narration/playback_rate", "1.15"}} << true << "en" << 92
                                         << 1.15;
}

void TestNarrationGuide::storedPreferences()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, enabled);
    QFETCH(QString, language);
    QFETCH(int, volume);
    QFETCH(double, rate);

    {
        // The inner scope destroys the writer before the guide is built, so the guide's
        // constructor finds the values already handed over.
        QSettings settings;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    GuideRig rig;
    QVERIFY(rig.build());
    QCOMPARE(rig.guide->isEnabled(), enabled);
    QCOMPARE(rig.guide->language(), language);
    QCOMPARE(rig.guide->volume(), volume);
    // The volume has to reach the player during construction too; otherwise the first clip would
    // play at the player's own level until someone moved the volume.
    QCOMPARE(rig.player->volume(), volume);
    QVERIFY(qFuzzyCompare(rig.guide->playbackRate(), rate));

    // Construction writes nothing: stored values stay as they were.
    QSettings settings;
    // A QVariantMap lists its keys in ascending order, so the settings keys are sorted before the
    // two lists are compared.
    QStringList keys = settings.allKeys();
    keys.sort();
    // An extra key here would mean that the constructor saved a default. For the row "loud and
    // slow" the store must still hold 150 although the guide reports 100.
    QCOMPARE(keys, stored.keys());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QCOMPARE(settings.value(it.key()), it.value());
}

void TestNarrationGuide::languageWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("code");
    const QList<QPair<QString, QString>> rows = {
        {"tl", "tl"},      {"Tagalog", "tl"}, {" FIL", "tl"}, {"filipino\t", "tl"}, {"cb", "cb"}, {"CEB", "cb"},
        {"Cebuano", "cb"}, {"bisaya", "cb"},  {"en", "en"},   {"", "en"},           {"es", "en"}, {"fil ipino", "en"}};
    // The quotes in the row name make leading and trailing blanks, and the empty word, visible in
    // the test output.
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(row.first))) << row.first << row.second;
}

void TestNarrationGuide::languageWords()
{
    QFETCH(QString, word);
    QFETCH(QString, code);
    // Blanks around the word and letter case do not matter, but the word itself must match whole:
    // "fil ipino" has a blank inside and falls back to "en" like an unlisted code.
    QCOMPARE(normalizeNarrationLanguage(word), code);
}

void TestNarrationGuide::singleCuePlaysToItsEnd()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // The "+" event is expected as soon as playCue() returns, with no event loop in between, so
    // the checks below can follow directly.
    QVERIFY(rig.guide->playCue("app_ready"));
    QCOMPARE(rig.events, QStringList{"+app_ready"});
    QCOMPARE(rig.player->sources, QStringList{rig.clip("app_ready")});
    QCOMPARE(rig.player->state(), NarrationPlayer::State::Playing);
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("app_ready"));
    QCOMPARE(rig.guide->sequencePosition(), 1);
    QCOMPARE(rig.guide->sequenceLength(), 1);

    // The fake player reports the natural end of the clip. The guide must then report one "-" with
    // the key that was playing, clear the current cue and remember it as the last one.
    rig.player->finish();
    QCOMPARE(rig.events, (QStringList{"+app_ready", "-app_ready"}));
    QVERIFY(rig.guide->currentCue().isEmpty());
    QCOMPARE(rig.guide->lastCue(), QStringLiteral("app_ready"));
    // Position and length keep their values after a natural end.
    QCOMPARE(rig.guide->sequencePosition(), 1);
    QCOMPARE(rig.guide->sequenceLength(), 1);

    // The guide plays in the chosen language.
    rig.guide->setLanguage("cebuano");
    // The word "cebuano" is stored as "cb", and that code selects the clip file, so the source
    // must come from the cb set.
    QVERIFY(rig.guide->playCue("scan_started"));
    QCOMPARE(rig.player->sources.last(), rig.clip("scan_started", "cb"));
}

void TestNarrationGuide::sequencePlaysInOrder()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // Positions count from 1, and the queue leaves out the cue that is playing: with three keys,
    // position is 1, length is 3 and two keys wait.
    QVERIFY(rig.guide->playSequence({"app_ready", "scan_ready", "scan_complete"}));
    QCOMPARE(rig.guide->sequencePosition(), 1);
    QCOMPARE(rig.guide->sequenceLength(), 3);
    QCOMPARE(rig.guide->queuedCues(), (QStringList{"scan_ready", "scan_complete"}));

    // One reported end moves the guide on by exactly one clip, and the length stays 3 throughout.
    rig.player->finish();
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("scan_ready"));
    QCOMPARE(rig.guide->sequencePosition(), 2);
    rig.player->finish();
    QCOMPARE(rig.guide->sequencePosition(), 3);
    rig.player->finish();

    // No end is reported between clips of one sequence.
    QCOMPARE(rig.events, (QStringList{"+app_ready", "+scan_ready", "+scan_complete", "-scan_complete"}));
    // The player must have received each clip once and in the order of the keys, which the events
    // alone would not prove.
    QCOMPARE(rig.player->sources,
             (QStringList{rig.clip("app_ready"), rig.clip("scan_ready"), rig.clip("scan_complete")}));
    QVERIFY(rig.guide->currentCue().isEmpty());
    QCOMPARE(rig.guide->lastCue(), QStringLiteral("scan_complete"));
    QCOMPARE(rig.guide->sequencePosition(), 3);
    QCOMPARE(rig.guide->sequenceLength(), 3);
}

void TestNarrationGuide::cueDuringCueReplacesIt()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // The second call arrives while app_ready plays and two more keys wait. The guide first
    // reports the end of app_ready, drops the queue, and then starts the new cue as a sequence of
    // one.
    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started", "scan_complete"}));
    QVERIFY(rig.guide->playCue("scan_ready"));
    QCOMPARE(rig.events, (QStringList{"+app_ready", "-app_ready", "+scan_ready"}));
    QVERIFY(rig.guide->queuedCues().isEmpty());
    QCOMPARE(rig.guide->sequenceLength(), 1);

    // The replaced sequence does not continue after the new cue.
    rig.player->finish();
    QCOMPARE(rig.events.last(), QStringLiteral("-scan_ready"));
    // The two sources are app_ready and scan_ready. A third would mean that a key of the replaced
    // sequence was left in the queue.
    QCOMPARE(rig.player->sources.size(), 2);
}

void TestNarrationGuide::stopWhenIdleReportsNothing()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // Nothing is playing, so there is no cue whose end could be reported. A "-" event here would
    // reach the listener without a "+" before it.
    rig.guide->stop();
    QVERIFY(rig.events.isEmpty());

    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started"}));
    rig.guide->stop();
    QCOMPARE(rig.events, (QStringList{"+app_ready", "-app_ready"}));
    QCOMPARE(rig.player->state(), NarrationPlayer::State::Stopped);
    // An explicit stop sets position and length back to 0, whereas a natural end keeps them. Code
    // that shows progress can rely on this difference.
    QCOMPARE(rig.guide->sequencePosition(), 0);
    QCOMPARE(rig.guide->sequenceLength(), 0);
    QVERIFY(rig.guide->queuedCues().isEmpty());

    // A late end report of the stopped clip changes nothing.
    rig.player->finish();
    // A second stop after the late report must be as silent as a stop on an idle guide, so the
    // count stays at the first "+" and "-".
    rig.guide->stop();
    QCOMPARE(rig.events.size(), 2);
}

void TestNarrationGuide::skipAndPause()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // With no clip loaded both calls must do nothing. In particular togglePause() must not start
    // the player.
    rig.guide->skip();
    rig.guide->togglePause();
    QVERIFY(rig.events.isEmpty());
    QCOMPARE(rig.player->state(), NarrationPlayer::State::Stopped);

    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started"}));
    rig.guide->togglePause();
    QVERIFY(rig.guide->isPaused());
    rig.guide->togglePause();
    QVERIFY(!rig.guide->isPaused());
    QCOMPARE(rig.player->state(), NarrationPlayer::State::Playing);
    QCOMPARE(rig.events, QStringList{"+app_ready"}); // pausing reports nothing

    // A skip inside a sequence behaves like a natural end between clips: the next key is reported
    // with "+" and app_ready gets no "-" of its own.
    rig.guide->skip();
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("scan_started"));
    QCOMPARE(rig.guide->sequencePosition(), 2);
    rig.guide->togglePause();
    rig.guide->skip(); // skipping a paused last clip ends the sequence
    QCOMPARE(rig.events, (QStringList{"+app_ready", "+scan_started", "-scan_started"}));
    QVERIFY(rig.guide->currentCue().isEmpty());
    QCOMPARE(rig.player->state(), NarrationPlayer::State::Stopped);
    // Skipping past the last clip resets the length to 0 as stop() does, unlike a last clip that
    // plays to its end.
    QCOMPARE(rig.guide->sequenceLength(), 0);
}

void TestNarrationGuide::repeatLimit_data()
{
    QTest::addColumn<qint64>("step"); // clock change between the two calls
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("played");

    // In these rows the same cue is asked for twice, with the clock moved by the step in between.
    // The limit ends at exactly 4000 ms: 3999 is still refused and 4000 plays. Force overrides it
    // at any step.
    QTest::newRow("at once") << qint64(0) << false << false;
    QTest::newRow("one second later") << qint64(1000) << false << false;
    QTest::newRow("just before the interval") << qint64(3999) << false << false;
    QTest::newRow("interval passed") << qint64(4000) << false << true;
    QTest::newRow("forced at once") << qint64(0) << true << true;
    QTest::newRow("forced one second later") << qint64(1000) << true << true;
    // A clock that went back (it should never) does not silence the cue.
    QTest::newRow("clock went back") << qint64(-60000) << false << true;
}

void TestNarrationGuide::repeatLimit()
{
    QFETCH(qint64, step);
    QFETCH(bool, force);
    QFETCH(bool, played);

    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playCue("scan_ready"));
    // Starting the first clip may itself call stop on the player, so the count is taken after it.
    // Only the second request can then change the number.
    const int stops = rig.player->stopCalls;
    rig.now += step;
    QCOMPARE(rig.guide->playCue("scan_ready", force), played);
    // Each accepted request hands the player a source, so two sources mean that the clip was
    // started again and one means that the refusal reached the player in no way.
    QCOMPARE(rig.player->sources.size(), played ? 2 : 1);
    if (played) {
        // The clip restarts: the first play is reported ended.
        QCOMPARE(rig.events, (QStringList{"+scan_ready", "-scan_ready", "+scan_ready"}));
    } else {
        QCOMPARE(rig.events, QStringList{"+scan_ready"});
        QCOMPARE(rig.player->stopCalls, stops);
    }
    // A refused play does not move the start of the interval.
    rig.now += 4000 - std::max<qint64>(step, 0);
    // The clock now stands exactly 4000 ms after the first play. In the 1000 ms row the refused
    // request lies only 3000 ms back, so this play would fail if a refusal restarted the interval.
    if (!played)
        QVERIFY(rig.guide->playCue("scan_ready"));
}

void TestNarrationGuide::sequencesIgnoreButRecordTheRepeatLimit()
{
    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playCue("scan_ready"));
    rig.now += 100;
    // Only 100 ms have passed since scan_ready began, so playCue() without force would refuse it.
    // A sequence plays it all the same, because dropping one key would break what it tells the
    // listener.
    QVERIFY(rig.guide->playSequence({"scan_ready", "app_ready"}));
    rig.player->finish();
    rig.player->finish();
    rig.now += 3000;
    // The sequence restarted the interval at +100.
    QVERIFY(!rig.guide->playCue("scan_ready"));
    // The request above came 3000 ms after the sequence began and was refused. This step makes it
    // 4100 ms, past the 4000 ms interval, so the cue plays again.
    rig.now += 1100;
    QVERIFY(rig.guide->playCue("scan_ready"));
}

void TestNarrationGuide::refusedCallsChangeNothing_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QStringList>("sequence");

    // A row uses either the cue or the sequence. A null cue selects the sequence call, while an
    // empty key is not null and still goes to playCue().
    QTest::newRow("unknown cue") << "results_closing" << QStringList();
    QTest::newRow("empty key") << "" << QStringList();
    QTest::newRow("blank key") << "  " << QStringList();
    // The keys are all checked before anything starts. One unknown key refuses the whole list,
    // even though app_ready in front of it could have played.
    QTest::newRow("unknown key among valid ones") << QString() << QStringList{"app_ready", "nope", "scan_started"};
    QTest::newRow("empty sequence") << QString() << QStringList();
}

void TestNarrationGuide::refusedCallsChangeNothing()
{
    QFETCH(QString, cue);
    QFETCH(QStringList, sequence);

    GuideRig rig;
    QVERIFY(rig.build());
    // A sequence is already running so that a refusal has something it could disturb: the current
    // clip, the queue and the length are all compared afterwards.
    QVERIFY(rig.guide->playSequence({"scan_complete", "app_ready"}));
    const int stops = rig.player->stopCalls;

    // The cue is requested with force, which lifts only the repeat limit and must not let an
    // unknown or blank key through.
    if (cue.isNull())
        QVERIFY(!rig.guide->playSequence(sequence));
    else
        QVERIFY(!rig.guide->playCue(cue, true));

    QCOMPARE(rig.events, QStringList{"+scan_complete"});
    QCOMPARE(rig.player->stopCalls, stops);
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("scan_complete"));
    QCOMPARE(rig.guide->queuedCues(), QStringList{"app_ready"});
    QCOMPARE(rig.guide->sequenceLength(), 2);
}

void TestNarrationGuide::tamperedClipIsRefused()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // The clip changes after the guide has accepted the pack, so only a fresh check at the time of
    // the request can notice it.
    QVERIFY(rig.pack.tamper("scan_started", "en"));
    QVERIFY(!rig.guide->canPlayCue("scan_started"));
    QVERIFY(!rig.guide->playCue("scan_started", true));
    // The intact app_ready must not start either. If the sequence began and failed later, events
    // and sources would not be empty below.
    QVERIFY(!rig.guide->playSequence({"app_ready", "scan_started"}));
    QVERIFY(rig.events.isEmpty());
    QVERIFY(rig.player->sources.isEmpty());

    // Only the language in use matters.
    rig.guide->setLanguage("tl");
    // The damage is in the English file alone, so the same cue is playable again once Tagalog is
    // chosen.
    QVERIFY(rig.guide->canPlayCue("scan_started"));
    QVERIFY(rig.guide->playCue("scan_started"));
    QCOMPARE(rig.player->sources, QStringList{rig.clip("scan_started", "tl")});
}

void TestNarrationGuide::clipBrokenDuringSequenceIsSkipped()
{
    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started", "scan_complete"}));
    // The sequence passed its check at the start, and the clip is damaged while app_ready plays.
    // The guide must therefore check each clip again when its turn comes.
    QVERIFY(rig.pack.tamper("scan_started", "en"));
    rig.player->finish();
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("scan_complete"));
    // The position counts the clips that were started, so the skipped key takes no number and
    // scan_complete is the second.
    QCOMPARE(rig.guide->sequencePosition(), 2);

    // When the broken clip was the last one, the previous key is reported.
    QVERIFY(rig.guide->playSequence({"scan_complete", "scan_ready"}));
    QVERIFY(rig.pack.tamper("scan_ready", "en"));
    // Starting this sequence ended the previous one and recorded events of its own. Clearing them
    // leaves only what follows the damaged last clip.
    rig.events.clear();
    rig.player->finish();
    QCOMPARE(rig.events, QStringList{"-scan_complete"});
    QVERIFY(rig.guide->queuedCues().isEmpty());
}

void TestNarrationGuide::tamperedPackIsInvalid()
{
    GuideRig rig;
    rig.pack.addCue("app_ready");
    rig.pack.addCue("scan_ready");
    QVERIFY(rig.pack.write());
    // The damaged file is in a language that is not in use, yet it makes the whole pack invalid,
    // because opening checks the clips of all three languages.
    QVERIFY(rig.pack.tamper("scan_ready", "cb"));
    QVERIFY(!rig.open());
    QCOMPARE(rig.guide->packStatus().error, QStringLiteral("Cue scan_ready (cb): Audio checksum validation failed."));
    // The files of app_ready are intact, but an invalid pack plays nothing, and force does not
    // change that.
    QVERIFY(!rig.guide->playCue("app_ready", true));
    QVERIFY(!rig.guide->playSequence({"app_ready"}));
    QVERIFY(!rig.guide->canPlayCue("app_ready"));
    QVERIFY(rig.player->sources.isEmpty());

    // A missing pack folder.
    OfflineNarrationGuide missing(nullptr, rig.pack.folder() + "/nothing", new FakeNarrationPlayer);
    QVERIFY(!missing.isPackValid());
    QCOMPARE(missing.packStatus().error, QStringLiteral("Offline narration manifest is missing."));
    QVERIFY(!missing.playCue("app_ready"));
}

void TestNarrationGuide::playerFailureEndsTheCueOnce_data()
{
    QTest::addColumn<QStringList>("reports"); // "error", "invalid", "end"
    QTest::addColumn<QString>("lastError");

    // The error text comes only with an error report. Invalid media alone ends the cue and leaves
    // the text empty.
    QTest::newRow("error") << QStringList{"error"} << "Could not decode";
    QTest::newRow("invalid media") << QStringList{"invalid"} << "";
    QTest::newRow("error then invalid media") << QStringList{"error", "invalid"} << "Could not decode";
    // The reason that follows invalid media is kept; nothing else changes.
    QTest::newRow("invalid media then error") << QStringList{"invalid", "error"} << "Could not decode";
    // The end report in the middle must neither start scan_started nor make the guide drop the
    // reason that arrives last.
    QTest::newRow("invalid media, end, error") << QStringList{"invalid", "end", "error"} << "Could not decode";
    QTest::newRow("error then end") << QStringList{"error", "end"} << "Could not decode";
    QTest::newRow("error twice") << QStringList{"error", "error"} << "Could not decode";
}

void TestNarrationGuide::playerFailureEndsTheCueOnce()
{
    QFETCH(QStringList, reports);
    QFETCH(QString, lastError);

    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started", "scan_complete"}));
    // Reports after the first one arrive when the sequence has already ended. They are sent on
    // purpose, to show that none of them produces a second "-" or moves on to the next key.
    for (const QString &report : reports) {
        if (report == QLatin1String("error"))
            rig.player->fail("Could not decode");
        else if (report == QLatin1String("invalid"))
            rig.player->invalidMedia();
        else
            rig.player->finish();
    }
    // One end, no next clip: a failure ends the whole sequence.
    QCOMPARE(rig.events, (QStringList{"+app_ready", "-app_ready"}));
    QCOMPARE(rig.player->sources.size(), 1);
    QVERIFY(rig.guide->currentCue().isEmpty());
    QVERIFY(rig.guide->queuedCues().isEmpty());
    QCOMPARE(rig.guide->lastError(), lastError);

    // The next cue plays normally and clears the error; a late report of
    // the failed clip cannot reach it before it has started.
    QVERIFY(rig.guide->playCue("scan_ready"));
    QVERIFY(rig.guide->lastError().isEmpty());
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("scan_ready"));
}

void TestNarrationGuide::switchingOffStopsAndSaves()
{
    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started"}));
    // Switching off takes effect at once: the running clip is stopped and its end reported, the
    // queue is dropped, and the choice is written without a separate save.
    rig.guide->setEnabled(false);
    QCOMPARE(rig.events, (QStringList{"+app_ready", "-app_ready"}));
    QCOMPARE(QSettings().value("narration/enabled"), QVariant(false));
    // Force overrides the repeat limit but not the user's choice to have no voice.
    QVERIFY(!rig.guide->playCue("app_ready", true));
    QVERIFY(!rig.guide->playSequence({"app_ready"}));

    rig.guide->setEnabled(true);
    QCOMPARE(QSettings().value("narration/enabled"), QVariant(true));
    QVERIFY(rig.guide->playCue("app_ready", true));
}

void TestNarrationGuide::languageChangeStopsAndSaves()
{
    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playCue("app_ready"));

    // The current code: no stop, nothing written.
    rig.guide->setLanguage(" EN ");
    QCOMPARE(rig.events, QStringList{"+app_ready"});
    // The comparison is made on the normalised code: " EN " becomes "en", which is already in use.
    // Comparing the raw words would cut off the clip for no reason.
    QVERIFY(!QSettings().contains("narration/language"));

    rig.guide->setLanguage("Filipino ");
    QCOMPARE(rig.events, (QStringList{"+app_ready", "-app_ready"}));
    QCOMPARE(rig.guide->language(), QStringLiteral("tl"));
    // The code is stored and not the word that was passed in, so later reads do not depend on how
    // a caller spelled it.
    QCOMPARE(QSettings().value("narration/language").toString(), QStringLiteral("tl"));

    // An unlisted word means English, and here that is a real change from "tl", so it is saved as
    // one.
    rig.guide->setLanguage("es");
    QCOMPARE(rig.guide->language(), QStringLiteral("en"));
    QCOMPARE(QSettings().value("narration/language").toString(), QStringLiteral("en"));
}

void TestNarrationGuide::volumeAndRateAreClampedAndSaved()
{
    GuideRig rig;
    QVERIFY(rig.build());
    // The pairs are the value requested and the value expected. The last pair of each list lies
    // within the range, so the second guide further down has 35 and 1.05 to load.
    const QList<QPair<int, int>> volumes = {{150, 100}, {-1, 0}, {35, 35}};
    for (const auto &volume : volumes) {
        rig.guide->setVolume(volume.first);
        QCOMPARE(rig.guide->volume(), volume.second);
        // The limited value is what gets stored: after setVolume(150) the settings hold 100, so
        // they agree with what the guide uses.
        QCOMPARE(QSettings().value("narration/volume").toInt(), volume.second);
    }
    const QList<QPair<double, double>> rates = {{0.5, 0.8}, {1.5, 1.2}, {1.05, 1.05}};
    for (const auto &rate : rates) {
        rig.guide->setPlaybackRate(rate.first);
        QVERIFY(qFuzzyCompare(rig.guide->playbackRate(), rate.second));
        const QVariant stored = QSettings().value("narration/playback_rate");
        QVERIFY(qFuzzyCompare(stored.toDouble(), rate.second));
    }
    // A new guide starts from the saved values.
    GuideRig second;
    // The second rig has its own pack and player and shares only the settings with the first, so
    // the values can have come from nowhere else.
    QVERIFY(second.build());
    QCOMPARE(second.guide->volume(), 35);
    QVERIFY(qFuzzyCompare(second.guide->playbackRate(), 1.05));
}

void TestNarrationGuide::captionsFallBackToEnglish()
{
    GuideRig rig;
    rig.pack.addCue("app_ready");
    rig.pack.addCue("scan_ready");
    // Here scan_ready is left with no usable Cebuano caption, and further down scan_started loses
    // both its Cebuano and its English one. Missing captions do not make a pack invalid, so open()
    // still succeeds.
    rig.pack.setCaption("scan_ready", "cb", QString(), true);
    rig.pack.addCue("scan_started");
    rig.pack.setCaption("scan_started", "en", QString(), true);
    rig.pack.setCaption("scan_started", "cb", QString(), true);
    QVERIFY(rig.pack.write());
    QVERIFY(rig.open());

    rig.guide->setLanguage("cb");
    QCOMPARE(rig.guide->cueText("app_ready"), NarrationPackFixture::caption("app_ready", "cb"));
    QCOMPARE(rig.guide->cueText("scan_ready"), NarrationPackFixture::caption("scan_ready", "en"));
    // The fallback goes from the chosen language to English and no further. The Tagalog caption of
    // scan_started exists but is not borrowed; the text is empty instead.
    QCOMPARE(rig.guide->cueText("scan_started"), QString());
    QCOMPARE(rig.guide->cueText("nope"), QString());
    rig.guide->setLanguage("tl");
    QCOMPARE(rig.guide->cueText("scan_started"), NarrationPackFixture::caption("scan_started", "tl"));
}

void TestNarrationGuide::destroyedWhilePlaying()
{
    GuideRig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playSequence({"app_ready", "scan_started"}));
    // A QPointer turns null when its object is deleted, so it can show the deletion without
    // touching freed memory as the rig's raw pointer would.
    QPointer<NarrationPlayer> player = rig.player;
    rig.guide.reset();
    QVERIFY(player.isNull()); // the guide owns its player
    // Destroying the guide reports no end for the running cue. The rig relies on that whenever a
    // test finishes during a clip, because its events list is destroyed before its guide.
    QCOMPARE(rig.events, QStringList{"+app_ready"});
}

// The test class is defined in a source file and not in a header, so the moc output has to be
// included after it.
VORNEXA_TEST_MAIN_CORE(TestNarrationGuide)
#include "tst_narrationguide.moc"
