/*
 * Tests the narrator that turns a list of tagged findings into a playlist of WAV files and plays
 * them one by one. Each playback test builds the narrator around a scripted player, points it at a
 * temporary application folder filled with stub clips, and starts the series. Calling finish() on
 * the player stands in for a clip reaching its end, so the tests step through a playlist without
 * sound or waiting. The planned clip list is checked apart from the playable one, because missing
 * files shorten only the latter.
 */
#include "FakeNarrationPlayer.h"
#include "TestSupport.h"

#include "narration/SimpleClipNarrator.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Returns void because QVERIFY expands to a plain return statement on failure. Four bytes of
// content are enough here: the fake player receives the path and the tests never decode the file.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
}

} // namespace

class SimpleClipNarratorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipListIsOrderedByHighestSeverityFirst();
    void playlistFollowsTheSessionOrderWithTheCauseThreshold();
    void missingClipsAreSkippedAndReported();
    void emptyPlaylistWarnsAndPlaysNothing();
    void clipsPlayOnceInOrderAndStopEndsThem();
    void languageWordsMapToTheirFolders_data();
    void languageWordsMapToTheirFolders();
};

void SimpleClipNarratorTest::clipListIsOrderedByHighestSeverityFirst()
{
    SimpleClipNarrator narrator(nullptr, new FakeNarrationPlayer);
    // The tags go in as 2, 5, 3 and must come out as 5, 3, 2, so neither insertion order nor plain
    // reversal would pass.
    narrator.setClipList(
        {{QStringLiteral("microcytes"), 2}, {QStringLiteral("rouleaux"), 5}, {QStringLiteral("crystals"), 3}});
    const QList<ExplainTag> tags = narrator.clipList();
    QCOMPARE(tags.at(0).folder, QStringLiteral("rouleaux"));
    QCOMPARE(tags.at(1).folder, QStringLiteral("crystals"));
    QCOMPARE(tags.at(2).folder, QStringLiteral("microcytes"));
}

// No file exists under /app for this test, so the plan must be computed from names alone. Severity
// 3 selects cause_mod.wav and severity 2 selects cause_mild.wav, which pins the threshold between
// those two values.
void SimpleClipNarratorTest::playlistFollowsTheSessionOrderWithTheCauseThreshold()
{
    SimpleClipNarrator narrator(nullptr, new FakeNarrationPlayer);
    narrator.setApplicationFolder(QStringLiteral("/app"));
    narrator.setLanguageFolder(QStringLiteral("ceb"));
    narrator.setClipList({{QStringLiteral("microcytes"), 2}, {QStringLiteral("rouleaux"), 3}});
    const QString common = QStringLiteral("/app/assets/audio/ceb/common/");
    const QString anomalies = QStringLiteral("/app/assets/audio/ceb/anomalies/");
    // Two opening clips, six per finding and three closing ones make 2 + 2 * 6 + 3 = 17 entries.
    // The silence clip is repeated on purpose, so the list must not be stripped of duplicates.
    const QStringList expected{common + "intro.wav",
                               common + "silence_300ms.wav",
                               anomalies + "rouleaux/what.wav",
                               anomalies + "rouleaux/cause_mod.wav",
                               anomalies + "rouleaux/meaning.wav",
                               common + "silence_300ms.wav",
                               anomalies + "rouleaux/advice.wav",
                               common + "silence_300ms.wav",
                               anomalies + "microcytes/what.wav",
                               anomalies + "microcytes/cause_mild.wav",
                               anomalies + "microcytes/meaning.wav",
                               common + "silence_300ms.wav",
                               anomalies + "microcytes/advice.wav",
                               common + "silence_300ms.wav",
                               common + "bridge.wav",
                               common + "silence_300ms.wav",
                               common + "followup.wav"};
    QCOMPARE(narrator.plannedClips(), expected);
}

void SimpleClipNarratorTest::missingClipsAreSkippedAndReported()
{
    // No language folder is set in this test, so the clips are laid out under "en", the default.
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/assets/audio/en");
    for (const char *clip : {"common/intro", "common/silence_300ms", "common/bridge", "common/followup",
                             "anomalies/rouleaux/what", "anomalies/rouleaux/cause_mild", "anomalies/rouleaux/advice"})
        touch(root + QLatin1Char('/') + QLatin1String(clip) + QStringLiteral(".wav"));
    auto *player = new FakeNarrationPlayer;
    SimpleClipNarrator narrator(nullptr, player);
    narrator.setApplicationFolder(folder.path());
    narrator.setClipList({{QStringLiteral("rouleaux"), 1}});
    QSignalSpy warnings(&narrator, &SimpleClipNarrator::warn);
    narrator.playSeries();
    QCOMPARE(warnings.count(), 1);
    QCOMPARE(warnings.first().at(0).toString(),
             QStringLiteral("Missing: ") + root + QStringLiteral("/anomalies/rouleaux/meaning.wav"));
    // One finding plans 2 + 6 + 3 = 11 clips; only meaning.wav is absent, so 10 remain playable.
    QCOMPARE(narrator.playlist().size(), narrator.plannedClips().size() - 1);
    // Only the intro has reached the player, since the next clip is handed over when the current
    // one finishes.
    QCOMPARE(player->sources, QStringList{root + QStringLiteral("/common/intro.wav")});
}

void SimpleClipNarratorTest::emptyPlaylistWarnsAndPlaysNothing()
{
    QTemporaryDir folder;
    auto *player = new FakeNarrationPlayer;
    SimpleClipNarrator narrator(nullptr, player);
    narrator.setApplicationFolder(folder.path());
    QSignalSpy warnings(&narrator, &SimpleClipNarrator::warn);
    narrator.playSeries();
    // The last warning is read because other warnings may come before the one about the empty
    // playlist.
    QCOMPARE(warnings.last().at(0).toString(), QStringLiteral("Playlist empty. Check audio files."));
    QCOMPARE(player->playCalls, 0);
    QVERIFY(!narrator.isPlaying());
}

// With no findings set, the plan shrinks to intro, silence, bridge, silence, followup: five clips
// from four files. The second half restarts the same narrator, which shows that a finished series
// leaves it reusable.
void SimpleClipNarratorTest::clipsPlayOnceInOrderAndStopEndsThem()
{
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/assets/audio/en/common/");
    for (const char *clip : {"intro", "silence_300ms", "bridge", "followup"})
        touch(root + QLatin1String(clip) + QStringLiteral(".wav"));
    auto *player = new FakeNarrationPlayer;
    SimpleClipNarrator narrator(nullptr, player);
    narrator.setApplicationFolder(folder.path());
    QSignalSpy finished(&narrator, &SimpleClipNarrator::finished);
    narrator.playSeries();
    for (int i = 0; i < 5; ++i)
        player->finish();
    QCOMPARE(player->sources.size(), 5);
    QCOMPARE(player->sources.last(), root + QStringLiteral("followup.wav"));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!narrator.isPlaying());

    narrator.playSeries();
    QVERIFY(narrator.isPlaying());
    narrator.stop();
    QVERIFY(!narrator.isPlaying());
    // stop() also emits finished, so the count rises from 1 for the natural end to 2.
    QCOMPARE(finished.count(), 2);
    // A late end-of-clip from the player must not advance a stopped series. The total stays at 6:
    // five clips from the first run and the intro of the second.
    player->finish();
    QCOMPARE(player->sources.size(), 6); // nothing more after the stop
}

// The rows cover surrounding spaces, upper case and the short codes; any other word, including an
// empty one, falls back to "en".
void SimpleClipNarratorTest::languageWordsMapToTheirFolders_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("folder");
    QTest::newRow("cebuano") << " Cebuano "
                             << "ceb";
    QTest::newRow("ceb") << "ceb"
                         << "ceb";
    QTest::newRow("tagalog") << "TAGALOG"
                             << "tl";
    QTest::newRow("tl") << "tl"
                        << "tl";
    QTest::newRow("other") << "english"
                           << "en";
    QTest::newRow("empty") << ""
                           << "en";
}

void SimpleClipNarratorTest::languageWordsMapToTheirFolders()
{
    QFETCH(QString, word);
    QFETCH(QString, folder);
    QCOMPARE(SimpleClipNarrator::languageFolderFor(word), folder);
}

// The class carries Q_OBJECT inside a .cpp file, so the generated .moc has to be included after
// the class definition.
VORNEXA_TEST_MAIN_CORE(SimpleClipNarratorTest)
#include "tst_simpleclipnarrator.moc"
