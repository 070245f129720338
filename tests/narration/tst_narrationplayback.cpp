// Real playback through Qt Multimedia (GStreamer). These machines have no
// sound device: GStreamer then plays into a silent sink in real time, so a
// clip still reaches its end.

#include "NarrationPackFixture.h"
#include "TestSupport.h"
#include "narration/MediaNarrationPlayer.h"
#include "narration/OfflineNarrationGuide.h"

#include <QElapsedTimer>
#include <QSettings>

namespace {

// The macro must expand to a string literal, because it is joined to the path at compile time.
// Only builtPackPlaysInEveryLanguage() reads this folder; the other guide tests write a pack of
// their own.
const QString builtPack = QStringLiteral(VORNEXA_BIN_DIR "/assets/audio/guidance");

// Turns the guide's state callback into a list that can be compared whole. The callback holds the
// address of this object, so a copy made after attach() would not receive any events.
struct Recorder
{
    QStringList events;
    void attach(OfflineNarrationGuide &guide)
    {
        // A start is stored as "+key" and an end as "-key". Moving on inside a sequence gives no
        // end for the earlier clip: two clips leave "+app_ready", "+scan_complete",
        // "-scan_complete".
        guide.setStateCallback([this](bool speaking, const QString &key) {
            events << (speaking ? QStringLiteral("+") : QStringLiteral("-")) + key;
        });
    }
};

QString unavailableHelp()
{
    return QStringLiteral("Qt Multimedia has no media service: install libqt5multimedia5-plugins and "
                          "gstreamer1.0-plugins-good (see scripts/packages.txt).");
}

} // namespace

// Qt Test runs initTestCase() first and then the other slots in the order declared. Q_OBJECT in a
// .cpp file needs the .moc include at the end, or the program does not link.
class TestNarrationPlayback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void playerReachesTheEndOfAClip();
    void guidePlaysASequenceToTheEnd();
    void pausedClipResumesAndEnds();
    void undecodableClipEndsTheCueOnce();
    void builtPackPlaysInEveryLanguage();
};

void TestNarrationPlayback::initTestCase()
{
    // Settings stored by an earlier run must not change how these tests play.
    QSettings().clear();
    MediaNarrationPlayer player;
    // A failure here makes Qt Test skip the remaining tests, so a machine without the plugins
    // gives this one message instead of a timeout in each test.
    QVERIFY2(player.isAvailable(), qPrintable(unavailableHelp()));
}

void TestNarrationPlayback::playerReachesTheEndOfAClip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    {
        // The inner block closes the file, which flushes it to disk before the player opens it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(NarrationPackFixture::toneWav(300));
    }
    MediaNarrationPlayer player;
    bool ended = false;
    QString error;
    NarrationPlayer::Callbacks callbacks;
    callbacks.mediaStatusChanged = [&](NarrationPlayer::MediaStatus status) {
        // The flag is only ever set, so a status that follows the end of media cannot clear it
        // before the wait below looks.
        ended |= status == NarrationPlayer::MediaStatus::EndOfMedia;
    };
    callbacks.errorOccurred = [&](const QString &text) { error = text; };
    player.setCallbacks(callbacks);
    player.setVolume(40);

    // Started before loading, so the measured time covers the load and the whole 300 ms clip. The
    // lower bound of 250 leaves 50 ms of slack for timing differences.
    QElapsedTimer timer;
    timer.start();
    player.setSource(path);
    player.play();
    // The wait runs the event loop, which delivers the player's signals. It also stops on an
    // error, so the next check can show the error text rather than a plain timeout.
    QTRY_VERIFY2_WITH_TIMEOUT(ended || !error.isEmpty(), "no end of media", vornexa::test::waitBoundMs());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Played in real time, not skipped.
    QVERIFY2(timer.elapsed() >= 250, qPrintable(QString::number(timer.elapsed())));
    // The player has to reach Stopped by itself at the end; the test never calls stop().
    QCOMPARE(player.state(), NarrationPlayer::State::Stopped);
    QCOMPARE(player.volume(), 40);
}

void TestNarrationPlayback::guidePlaysASequenceToTheEnd()
{
    // Cues are added first, then written, and only then is the guide created on the folder.
    NarrationPackFixture pack;
    pack.addCue("app_ready", 0, NarrationPackFixture::toneWav(300, 523));
    pack.addCue("scan_complete", 0, NarrationPackFixture::toneWav(250, 784));
    QVERIFY(pack.write());

    OfflineNarrationGuide guide(nullptr, pack.folder());
    QVERIFY2(guide.isPackValid(), qPrintable(guide.packStatus().error));
    Recorder recorder;
    recorder.attach(guide);

    QVERIFY(guide.playSequence({"app_ready", "scan_complete"}));
    // Two events mean the second clip has started, so the position, counted from 1, must read 2.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.size() >= 2, vornexa::test::waitBoundMs());
    QCOMPARE(guide.sequencePosition(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.size() >= 3, vornexa::test::waitBoundMs());
    QCOMPARE(recorder.events, (QStringList{"+app_ready", "+scan_complete", "-scan_complete"}));
    QVERIFY2(guide.lastError().isEmpty(), qPrintable(guide.lastError()));
    QVERIFY(guide.currentCue().isEmpty());

    // A cue started right after the end plays as well.
    QVERIFY(guide.playCue("app_ready", true));
    // The sequence never produced "-app_ready", so this value can only come from the new cue.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.last(), QStringLiteral("-app_ready"), vornexa::test::waitBoundMs());
}

void TestNarrationPlayback::pausedClipResumesAndEnds()
{
    NarrationPackFixture pack;
    pack.addCue("app_ready", 0, NarrationPackFixture::toneWav(600));
    QVERIFY(pack.write());
    OfflineNarrationGuide guide(nullptr, pack.folder());
    Recorder recorder;
    recorder.attach(guide);

    QVERIFY(guide.playCue("app_ready"));
    // Wait until the clip really moves, so that the pause hits running playback and not the
    // loading phase.
    QTRY_VERIFY_WITH_TIMEOUT(guide.position() > 0, vornexa::test::waitBoundMs());
    guide.togglePause();
    QTRY_VERIFY_WITH_TIMEOUT(guide.isPaused(), vornexa::test::waitBoundMs());
    // Read only after the pause is confirmed; before that the position could still advance.
    const qint64 pausedAt = guide.position();
    QTest::qWait(700); // time passes on purpose, longer than the clip: a paused clip does not end
    QCOMPARE(recorder.events, QStringList{"+app_ready"});
    // Had the clip gone on playing, 700 ms would have carried it to its end, far beyond this
    // tolerance.
    QVERIFY(qAbs(guide.position() - pausedAt) < 100);
    QVERIFY(guide.duration() >= 500);

    guide.togglePause();
    // Pausing and resuming add no events: the whole list is still one start and one end.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events, (QStringList{"+app_ready", "-app_ready"}), vornexa::test::waitBoundMs());
}

void TestNarrationPlayback::undecodableClipEndsTheCueOnce()
{
    // Passes the size and checksum checks but is no audio at all.
    QByteArray garbage(4096, '\0');
    // A fixed pattern, the same on each run. It begins 0, 138, 25, so there is no WAV header to
    // recognise.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 251);
    NarrationPackFixture pack;
    // The broken clip comes first, so the test shows whether the sequence stops or moves on to the
    // good one.
    pack.addCue("app_ready", 0, garbage);
    pack.addCue("scan_complete", 0, NarrationPackFixture::toneWav(200));
    QVERIFY(pack.write());

    OfflineNarrationGuide guide(nullptr, pack.folder());
    QVERIFY(guide.isPackValid());
    Recorder recorder;
    recorder.attach(guide);

    // The request itself succeeds; the failure only arrives later, from the player.
    QVERIFY(guide.playSequence({"app_ready", "scan_complete"}));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.events.size() >= 2, vornexa::test::waitBoundMs());
    // The end of app_ready is reported and scan_complete never starts: a failed clip drops the
    // rest of the sequence.
    QCOMPARE(recorder.events, (QStringList{"+app_ready", "-app_ready"}));
    QVERIFY(guide.currentCue().isEmpty());
    QVERIFY2(!guide.lastError().isEmpty(), "the player's error text is kept");

    // The guide is usable again at once.
    QVERIFY(guide.playCue("scan_complete"));
    // Starting a new cue clears the error text of the one before.
    QVERIFY(guide.lastError().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.events.last(), QStringLiteral("-scan_complete"), vornexa::test::waitBoundMs());
    QVERIFY(guide.lastError().isEmpty());
    // A second report of the failure would have come while the next cue
    // played.
    QCOMPARE(recorder.events, (QStringList{"+app_ready", "-app_ready", "+scan_complete", "-scan_complete"}));
}

void TestNarrationPlayback::builtPackPlaysInEveryLanguage()
{
    // The installation's own pack, generated by the build.
    OfflineNarrationGuide guide(nullptr, builtPack);
    QVERIFY2(guide.isPackValid(), qPrintable(guide.packStatus().error));
    Recorder recorder;
    recorder.attach(guide);
    guide.setPlaybackRate(1.2);
    for (const QString &language : NarrationPackFixture::languages()) {
        guide.setLanguage(language);
        QVERIFY(!guide.cueText("status_priority").isEmpty());
        // Emptied for each language, so a size of 2 counts just this pass. The previous pass has
        // already waited for its end event.
        recorder.events.clear();
        QVERIFY(guide.playCue("status_priority", true));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.events.size() == 2, vornexa::test::waitBoundMs());
        QCOMPARE(recorder.events, (QStringList{"+status_priority", "-status_priority"}));
        QVERIFY2(guide.lastError().isEmpty(), qPrintable(guide.lastError()));
    }
}

VORNEXA_TEST_MAIN_CORE(TestNarrationPlayback)
#include "tst_narrationplayback.moc"
