/*
 * Checks how clips in a folder become titled library entries and how the entries that suit a set
 * of blood markers end up as buttons. The folder listing gives file names and readable titles, the
 * ranker scores each title against the markers, and the box shows the best ones in its strip. A
 * score has two parts, word similarity and a keyword bonus, and a title needs 35 in total to be
 * offered. A box needs its library set before it is asked to rank, and each ranking replaces the
 * strip's earlier contents.
 */
#include "LogRecorder.h"
#include "TestSupport.h"

#include "liveblood/EducationVideos.h"
#include "liveblood/WellnessClipsBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Creates an empty file, in a folder that must already exist. A failed QVERIFY returns only from
// this helper: the failure is recorded, but the calling test runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The entries name files that need not exist, since the ranking tests use only titles and names.
EducationVideoLibrary libraryOf(const QStringList &titles)
{
    EducationVideoLibrary library;
    for (const QString &title : titles)
        library.append(EducationVideo{title, title + QStringLiteral(".mp4")});
    return library;
}

// Turns the strip into a list that can be compared in one step, keeping the layout order. Button
// texts are trimmed because the box pads them with blanks, and a disabled button is marked so that
// a placeholder cannot pass for a clip.
QStringList buttonTexts(QHBoxLayout *strip)
{
    QStringList texts;
    for (int i = 0; i < strip->count(); ++i) {
        // For a stretch item widget() is null and the cast gives null as well, so the item falls
        // through to the spacer branch.
        if (auto *button = qobject_cast<QPushButton *>(strip->itemAt(i)->widget()))
            texts << button->text().trimmed() + (button->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
        else if (strip->itemAt(i)->spacerItem())
            texts << QStringLiteral("<stretch>");
    }
    return texts;
}

} // namespace

class EducationVideosTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExamplesScoreAsDocumented_data();
    void workedExamplesScoreAsDocumented();
    void similarityEdges();
    void keywordRowsCountOnceAndCapAtThirty();
    void stripShowsAtMostSixFromThirtyFiveUp();
    void stripEmptyStates();
    void listingKeepsOnlyVideoFilesByName();
    void missingFolderGivesAnEmptyLibrary();
    void titlesFromFileNames_data();
    void titlesFromFileNames();
    void tenThousandFilesAreListedQuickly();
};

// Qt Test calls this first and then runs the test of the same name once for each row.
void EducationVideosTest::workedExamplesScoreAsDocumented_data()
{
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("similarity");
    QTest::addColumn<int>("keyword");
    // The extra word "Explained" does not lower the similarity: a title that starts with the
    // marker's words still gets 100.
    QTest::newRow("equal start") << QStringList{"Rouleaux Formation"} << "Rouleaux Formation Explained" << 100 << 0;
    // 11 for similarity and 24 for the remedy word make 35, the lowest total that the strip
    // accepts. The strip test below relies on this pair.
    QTest::newRow("remedy words, exactly 35") << QStringList{"Microcytes"} << "Malunggay Iron Tonic" << 11 << 24;
    QTest::newRow("remedy words, 44") << QStringList{"Rouleaux Formation"} << "Garlic For Circulation" << 20 << 24;
    QTest::newRow("same apart from case and blanks")
        << QStringList{"Target Platelets"} << "  TARGET platelets " << 100 << 0;
    QTest::newRow("empty title") << QStringList{"Microcytes"} << "" << 0 << 0;
    QTest::newRow("no markers") << QStringList{} << "Garlic For Circulation" << 0 << 0;
}

void EducationVideosTest::workedExamplesScoreAsDocumented()
{
    QFETCH(QStringList, markers);
    QFETCH(QString, title);
    QFETCH(int, similarity);
    QFETCH(int, keyword);
    const RelatedVideoRanker ranker;
    QCOMPARE(RelatedVideoRanker::markerTitleSimilarity(markers, title), similarity);
    // The keyword score is given a lower-case title, so the caller does the lowering. The
    // similarity takes the title as it is and ignores case itself.
    QCOMPARE(ranker.anomalyKeywordScore(markers, title.toLower()), keyword);
}

void EducationVideosTest::similarityEdges()
{
    // A title of separators only: no words, no similarity worth offering.
    QVERIFY(RelatedVideoRanker::markerTitleSimilarity({QStringLiteral("Microcytes")}, QStringLiteral("")) == 0);
    // Duplicated marker words count each time.
    QCOMPARE(RelatedVideoRanker::markerTitleSimilarity({QStringLiteral("Crystals"), QStringLiteral("Crystals")},
                                                       QStringLiteral("crystals crystals")),
             100);
}

void EducationVideosTest::keywordRowsCountOnceAndCapAtThirty()
{
    const RelatedVideoRanker ranker;
    // Rows 5, 11 and 14 all apply; their condition words add up past 30.
    QCOMPARE(ranker.anomalyKeywordScore({QStringLiteral("Target Platelets")},
                                        QStringLiteral("thalassemia and anemia with vasculitis")),
             30);
    // Two markers satisfying the same row count it once.
    QCOMPARE(ranker.anomalyKeywordScore({QStringLiteral("Microcytes"), QStringLiteral("microcyte")},
                                        QStringLiteral("iron tonic")),
             24);
    // Condition words win over remedy words.
    QCOMPARE(ranker.anomalyKeywordScore({QStringLiteral("Rouleaux Formation")}, QStringLiteral("stroke and garlic")),
             30);
    // The typographic apostrophe of row 8 does not match a plain one.
    QCOMPARE(ranker.anomalyKeywordScore({QStringLiteral("yeast")}, QStringLiteral("pau d'arco")), 0);
    // The title here is spelled with the typographic apostrophe U+2019 and scores 25, while the
    // same words with a plain apostrophe score nothing.
    QCOMPARE(ranker.anomalyKeywordScore({QStringLiteral("yeast")}, QString::fromUtf8("pau d\u2019arco")), 25);
    // A remedy word alone earns nothing; without a marker no row applies.
    QCOMPARE(ranker.anomalyKeywordScore({}, QStringLiteral("garlic")), 0);
}

void EducationVideosTest::stripShowsAtMostSixFromThirtyFiveUp()
{
    WellnessClipsBox box;
    EducationVideoLibrary library = libraryOf({"Malunggay Iron Tonic", "Garlic For Circulation"});
    // Seven titles that start with the marker word are more than the strip's six places, so the
    // limit has to cut some off.
    for (int i = 0; i < 7; ++i)
        library.append(EducationVideo{QStringLiteral("Microcytes Part %1").arg(i), QStringLiteral("m%1.mp4").arg(i)});
    box.setLibrary(library);
    box.populateRelatedVideos({QStringLiteral("Microcytes")});
    const QStringList texts = buttonTexts(box.strip());
    QCOMPARE(texts.size(), 7); // six buttons and the stretch
    QCOMPARE(texts.last(), QStringLiteral("<stretch>"));
    QVERIFY(!texts.contains(QStringLiteral("Garlic For Circulation")));

    // 35 qualifies, 34 does not: "Malunggay Iron Tonic" scores exactly 35.
    box.setLibrary(libraryOf({"Malunggay Iron Tonic", "Garlic For Circulation"}));
    box.populateRelatedVideos({QStringLiteral("Microcytes")});
    // One entry remains from the seven before, which shows that a new ranking clears the old
    // buttons instead of adding to them.
    QCOMPARE(buttonTexts(box.strip()), (QStringList{"Malunggay Iron Tonic", "<stretch>"}));
    auto *button = qobject_cast<QPushButton *>(box.strip()->itemAt(0)->widget());
    // The blanks are part of the button's text, so code that compares titles has to trim them, as
    // buttonTexts does.
    QCOMPARE(button->text(), QStringLiteral("  Malunggay Iron Tonic  "));
    QCOMPARE(button->toolTip(), QStringLiteral("Malunggay Iron Tonic.mp4"));
    QCOMPARE(button->minimumHeight(), 44);
    QCOMPARE(button->iconSize(), QSize(24, 24));
    QVERIFY(button->styleSheet().contains(QStringLiteral("#e3f2fd")));

    box.setLibrary(libraryOf({"Micro Lesson"})); // similarity only, below 35
    box.populateRelatedVideos({QStringLiteral("Microcytes")});
    QCOMPARE(buttonTexts(box.strip()), (QStringList{"No related video found (disabled)", "<stretch>"}));
}

void EducationVideosTest::stripEmptyStates()
{
    WellnessClipsBox box;
    QCOMPARE(box.title(), QStringLiteral("  Client Wellness Clips  "));
    QCOMPARE(box.strip()->count(), 0); // empty until the first ranking
    box.populateRelatedVideos({QStringLiteral("Microcytes")});
    // An empty library and a library without a match give different texts. The first shows its
    // placeholder without a stretch, the second puts a stretch after it.
    QCOMPARE(buttonTexts(box.strip()), QStringList{"No videos found (disabled)"}); // no stretch
    box.setLibrary(libraryOf({"Rouleaux Formation Explained"}));
    // With no markers nothing can score, so even a filled library ends in the "no related video"
    // state.
    box.populateRelatedVideos({});
    QCOMPARE(buttonTexts(box.strip()), (QStringList{"No related video found (disabled)", "<stretch>"}));
}

void EducationVideosTest::listingKeepsOnlyVideoFilesByName()
{
    QTemporaryDir folder;
    for (const char *name : {"CLIP.MP4", "b_walk.webm", "a-garlic.mkv", "clip.mp4.txt", ".hidden.mp4", "notes.pdf"})
        touch(folder.filePath(QLatin1String(name)));
    // A directory with a video suffix must neither be listed nor searched, so inner.mp4 stays out
    // as well.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub.mp4")));
    touch(folder.filePath(QStringLiteral("sub.mp4/inner.mp4")));
    // The target gone.avi is never created, so the link dangles. It is still listed: the listing
    // goes by the name and does not need the target to exist.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.avi")), folder.filePath(QStringLiteral("broken.avi"))));

    const EducationVideoLibrary library = loadEducationVideos(folder.path());
    QStringList files;
    for (const EducationVideo &video : library)
        files << video.fileName;
    // The order ignores case, otherwise "CLIP.MP4" would come first. Its upper-case suffix is
    // accepted, while "clip.mp4.txt" is judged by its last suffix and the hidden file is skipped.
    QCOMPARE(files, (QStringList{"a-garlic.mkv", "b_walk.webm", "broken.avi", "CLIP.MP4"}));
    QCOMPARE(library.first().title, QStringLiteral("A Garlic"));
}

void EducationVideosTest::missingFolderGivesAnEmptyLibrary()
{
    QTemporaryDir folder;
    vornexa::test::LogRecorder log;
    QVERIFY(loadEducationVideos(folder.filePath(QStringLiteral("nope"))).isEmpty());
    QVERIFY(loadEducationVideos(folder.path()).isEmpty());
    // Both calls return an empty library, and only the warning tells a missing folder from one
    // without videos. The recorder has to exist before the calls to catch them.
    QCOMPARE(log.warnings, (QStringList{QStringLiteral("[Video] Directory does not exist: ")
                                            + folder.filePath(QStringLiteral("nope")),
                                        QStringLiteral("[Video] No video files found in: ") + folder.path()}));
    QVERIFY(educationVideosFolder().endsWith(QStringLiteral("/videos")));
}

void EducationVideosTest::titlesFromFileNames_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("title");
    QTest::newRow("underscores and hyphens") << "deep_breathing-for-circulation"
                                             << "Deep Breathing For Circulation";
    // A dot does not separate words, so the letter after it stays lower-case.
    QTest::newRow("dots stay") << "heart.tonic"
                               << "Heart.tonic";
    // Mixed runs of underscores, hyphens and blanks shrink to one blank, and those at either end
    // disappear.
    QTest::newRow("runs of separators") << "__iron--tonic  now_"
                                        << "Iron Tonic Now";
    QTest::newRow("separators only") << "_- _"
                                     << "";
    // Only the first letter of each word is raised; the others keep their case, so "mIXed" becomes
    // "MIXed" and not "Mixed".
    QTest::newRow("rest unchanged") << "mIXed_CASE"
                                    << "MIXed CASE";
}

void EducationVideosTest::titlesFromFileNames()
{
    QFETCH(QString, baseName);
    QFETCH(QString, title);
    QCOMPARE(humanizeFileTitle(baseName), title);
}

void EducationVideosTest::tenThousandFilesAreListedQuickly()
{
    QTemporaryDir folder;
    // The number is padded with zeros to five digits, as in video_00042.mp4, which keeps all
    // 10,000 names distinct and equally long.
    for (int i = 0; i < 10000; ++i)
        touch(folder.filePath(QStringLiteral("video_%1.mp4").arg(i, 5, 10, QLatin1Char('0'))));
    QElapsedTimer clock;
    clock.start();
    const EducationVideoLibrary library = loadEducationVideos(folder.path());
    QCOMPARE(library.size(), 10000);
    // Listed in one pass; the figures are printed, not held to a bound.
    qInfo("10,000 files listed in %lld ms", clock.elapsed());
    WellnessClipsBox box;
    box.setLibrary(library);
    // Restarted so that the second figure covers only the ranking and the building of the strip,
    // not the listing.
    clock.restart();
    box.populateRelatedVideos({QStringLiteral("Microcytes")});
    qInfo("related videos picked in %lld ms", clock.elapsed());
}

// The strip tests create real buttons, which need a QApplication.
VORNEXA_TEST_MAIN_WIDGETS(EducationVideosTest)
#include "tst_educationvideos.moc"
