/*
 * Checks the findings catalogue and the parts that depend on it: picture paths, descriptions, the
 * mapping from marked findings to narration folders, the live view's mouse filter, the note panel
 * and the explain session. A finding's name links them, and the cases pin how strictly each one
 * matches it: descriptions need the exact display name, while the folder mapping and the note
 * ignore case and surrounding blanks. Pictures come from an application folder first and from the
 * compiled resources second. The explain case drives one narrator and one flag through three
 * calls, so its steps must stay in order.
 */
#include "LogRecorder.h"
#include "TestSupport.h"

#include "RecordingContext.h"

#include "liveblood/ExplainSession.h"
#include "liveblood/FindingsCatalogue.h"
#include "liveblood/MorphologyNotePanel.h"
#include "narration/SimpleClipNarrator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

using vornexa::test::RecordingContext;

namespace {

// Sets just the name and severity; the other fields keep the defaults of MorphologyFinding, so a
// case must not depend on them.
MorphologyFinding finding(const QString &name, int severity)
{
    MorphologyFinding marked;
    marked.name = name;
    marked.severity = severity;
    return marked;
}

using Tags = QList<QPair<QString, int>>;

// Reduces the tags to comparable pairs and sorts them by folder, then severity, so the comparison
// does not depend on the order in which the catalogue returns them. Expected rows must be written
// in that sorted order, for example macrocytes before microcytes, whatever their severities.
Tags sortedTags(const QList<ExplainTag> &tags)
{
    Tags pairs;
    for (const ExplainTag &tag : tags)
        pairs.append({tag.folder, tag.severity});
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace

// Lets Qt Test keep the findings in a typed data column and fetch them again. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MorphologyFindings)

class FindingsCatalogueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyMainFindingHasACompiledPicture();
    void organismPicturesAreCompiledInToo();
    void pictureBesideTheApplicationTakesPrecedence();
    void descriptionsAreKeyedByExactDisplayName();
    // Qt Test pairs this slot with the one below by the _data suffix and runs that test once for
    // each row, so the two names must change together.
    void explanationTagsFollowTheTable_data();
    void explanationTagsFollowTheTable();
    void tableKnowsTwentyFindingsByLowerCaseName();
    void leftPressOnTheLiveViewIsConsumed();
    void noteListsEachDistinctNameOnceEscaped();
    void explainSessionPlaysTheMarkedFindingsOrSaysThereAreNone();
};

void FindingsCatalogueTest::everyMainFindingHasACompiledPicture()
{
    // An empty application folder leaves no picture that could win over the resources, so each
    // path found must be a compiled one.
    QTemporaryDir empty;
    const FindingsCatalogue catalogue(empty.path());
    QCOMPARE(catalogue.anomalyImages().size(), 16);
    const QStringList names = FindingsCatalogue::displayNames();
    QCOMPARE(names.size(), 16);
    QCOMPARE(names.first(), QStringLiteral("Rouleaux Formation"));
    for (const QString &name : names) {
        // A name without a picture gives an empty string here, which fails the prefix check and
        // prints the name that is missing.
        const QString path = catalogue.anomalyImages().value(name);
        QVERIFY2(path.startsWith(QStringLiteral(":/assets/anomalies/")), qPrintable(name));
        // A path alone does not prove that the picture was compiled in or can be decoded; loading
        // it does.
        const QImage picture(path);
        QVERIFY2(!picture.isNull(), qPrintable(path));
        QVERIFY(picture.width() >= 256);
    }
    QCOMPARE(catalogue.anomalyImages().value(QStringLiteral("Target Cells (Codocytes)")),
             QStringLiteral(":/assets/anomalies/target_cells.png"));
}

void FindingsCatalogueTest::organismPicturesAreCompiledInToo()
{
    // Loads by resource path, without a catalogue, so this fails only when the resource is absent
    // or unreadable.
    for (const char *file : {"bacterial_forms.png", "parasites.png", "yeast_fungal.png", "mycoplasma.png"})
        QVERIFY2(!QImage(QStringLiteral(":/assets/anomalies/") + QLatin1String(file)).isNull(), file);
    // A file found neither in the folder nor in the resources gives an empty path, not a path that
    // cannot be loaded.
    QCOMPARE(FindingsCatalogue::anomalyImagePath(QStringLiteral("nothing.png"), QStringLiteral("/nonexistent")),
             QString());
}

void FindingsCatalogueTest::pictureBesideTheApplicationTakesPrecedence()
{
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/assets/anomalies")));
    const QString beside = folder.path() + QStringLiteral("/assets/anomalies/microcytes.png");
    QFile file(beside);
    // Opening for writing creates a file of zero bytes. That is enough, because the lookup goes by
    // the file's presence and does not decode it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(FindingsCatalogue::anomalyImagePath(QStringLiteral("microcytes.png"), folder.path()), beside);
    const FindingsCatalogue catalogue(folder.path());
    QCOMPARE(catalogue.anomalyImages().value(QStringLiteral("Microcytes")), beside);
    // The choice is made for each picture separately: one file in the folder replaces its own
    // compiled picture, and the others still come from the resources.
    QCOMPARE(catalogue.anomalyImages().value(QStringLiteral("Macrocytes")),
             QStringLiteral(":/assets/anomalies/macrocytes.png"));
}

void FindingsCatalogueTest::descriptionsAreKeyedByExactDisplayName()
{
    const FindingsCatalogue catalogue;
    QCOMPARE(catalogue.anomalyDescriptions().size(), 16);
    QCOMPARE(catalogue.anomalyDescriptions().value(QStringLiteral("Microcytes")),
             QStringLiteral("Very small, round red blood cells with a compact appearance."));
    // The lookup is case-sensitive, unlike the folder mapping, so callers must pass the display
    // name exactly as the catalogue spells it.
    QVERIFY(!catalogue.anomalyDescriptions().contains(QStringLiteral("microcytes")));
    QCOMPARE(catalogue.anomalyDescriptions().value(QStringLiteral("Ghost Cells")),
             QStringLiteral("Faint, hollow outlines of red cells—lacking internal color or structure."));
}

void FindingsCatalogueTest::explanationTagsFollowTheTable_data()
{
    QTest::addColumn<MorphologyFindings>("findings");
    QTest::addColumn<Tags>("tags");
    // Runs of blanks, tabs and line breaks count as one space and the ends are trimmed, so this
    // reads as "target cells (codocytes)" and gives target_cells with severity 3.
    QTest::newRow("extra blanks") << MorphologyFindings{finding(QStringLiteral("  Target \t Cells\n(Codocytes)  "), 3)}
                                  << Tags{{QStringLiteral("target_cells"), 3}};
    // Two findings for one folder give a single tag. This row and the next use both orders,
    // because code that kept simply the first or the last severity would pass one of them.
    QTest::newRow("higher severity wins, 2 then 4")
        << MorphologyFindings{finding(QStringLiteral("Target Cells (Codocytes)"), 2),
                              finding(QStringLiteral("Target Cells (Codocytes)"), 4)}
        << Tags{{QStringLiteral("target_cells"), 4}};
    QTest::newRow("higher severity wins, 4 then 2")
        << MorphologyFindings{finding(QStringLiteral("Target Cells (Codocytes)"), 4),
                              finding(QStringLiteral("Target Cells (Codocytes)"), 2)}
        << Tags{{QStringLiteral("target_cells"), 4}};
    QTest::newRow("two folders") << MorphologyFindings{finding(QStringLiteral("Microcytes"), 5),
                                                       finding(QStringLiteral("Macrocytes"), 1)}
                                 << Tags{{QStringLiteral("macrocytes"), 1}, {QStringLiteral("microcytes"), 5}};
    // The second name is itself a narration folder. It still gives no tag, since the mapping
    // accepts finding names and not folder names.
    QTest::newRow("unknown names") << MorphologyFindings{finding(QStringLiteral("Echinocytes"), 3),
                                                         finding(QStringLiteral("rouleaux"), 3)}
                                   << Tags{};
    QTest::newRow("organism in any case") << MorphologyFindings{finding(QStringLiteral("YEAST or Fungal FORMS"), 2)}
                                          << Tags{{QStringLiteral("yeast"), 2}};
    QTest::newRow("none") << MorphologyFindings{} << Tags{};
}

void FindingsCatalogueTest::explanationTagsFollowTheTable()
{
    QFETCH(MorphologyFindings, findings);
    QFETCH(Tags, tags);
    QCOMPARE(sortedTags(FindingsCatalogue::explainFolderForMarker(findings)), tags);
}

// Keys are stored in lower case, so a caller has to lower-case a name before looking it up;
// "Microcytes" as displayed is not found.
void FindingsCatalogueTest::tableKnowsTwentyFindingsByLowerCaseName()
{
    const QHash<QString, QString> &table = FindingsCatalogue::anomalyDisplayNames();
    QCOMPARE(table.size(), 20);
    QCOMPARE(table.value(QStringLiteral("cholesterol crystals")), QStringLiteral("chol_crystals"));
    QCOMPARE(table.value(QStringLiteral("bacterial forms")), QStringLiteral("bacteria"));
    QVERIFY(!table.contains(QStringLiteral("Microcytes")));
    // Compares addresses, not contents: each call must return the same table, so that references
    // to it stay valid and it is not copied.
    QCOMPARE(&FindingsCatalogue::anomalyDisplayNames(), &table);
}

// Only a left single press on the live view itself is consumed. The other events differ from it in
// one respect each: the button, the event type or the widget, so a failing line shows which
// condition was lost.
void FindingsCatalogueTest::leftPressOnTheLiveViewIsConsumed()
{
    QLabel liveView;
    QLabel other;
    const QPointF at(5, 5);
    QMouseEvent left(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent right(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // On a release the button that caused the event is no longer among the buttons held, hence
    // NoButton as the second value.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(FindingsCatalogue::consumesLiveViewEvent(&liveView, &liveView, &left));
    QVERIFY(!FindingsCatalogue::consumesLiveViewEvent(&liveView, &liveView, &right));
    QVERIFY(!FindingsCatalogue::consumesLiveViewEvent(&liveView, &liveView, &doubleClick));
    QVERIFY(!FindingsCatalogue::consumesLiveViewEvent(&liveView, &liveView, &release));
    QVERIFY(!FindingsCatalogue::consumesLiveViewEvent(&other, &liveView, &left));
}

void FindingsCatalogueTest::noteListsEachDistinctNameOnceEscaped()
{
    const FindingsCatalogue catalogue;
    // Four findings leave two lines: " microcytes " repeats the first name once trimmed and
    // compared without case, and the blank name is dropped. The first spelling is the one shown.
    const MorphologyFindings findings{finding(QStringLiteral("Microcytes"), 3),
                                      finding(QStringLiteral(" microcytes "), 2),
                                      finding(QStringLiteral("<i>Odd</i> & co"), 1), finding(QStringLiteral("  "), 1)};
    // The unknown name gets the general sentence in place of a description, and its markup is
    // escaped so that the rich text label shows it literally.
    QCOMPARE(MorphologyNotePanel::noteHtml(findings, catalogue.anomalyDescriptions()),
             QStringLiteral("<b>Microcytes</b> — Very small, round red blood cells with a compact appearance.<br>"
                            "<b>&lt;i&gt;Odd&lt;/i&gt; &amp; co</b> — Operator-selected morphology label; review the "
                            "saved field image."));

    MorphologyNotePanel panel;
    panel.updateMorphologyNote(findings, catalogue.anomalyDescriptions());
    QVERIFY(panel.cautionLabel(0)->text().startsWith(QStringLiteral("Confirm every label")));
    QVERIFY(panel.cautionLabel(2)->text().startsWith(QStringLiteral("These observations cannot establish")));
    // Updating with no findings must replace the earlier text with a dash, or the panel would keep
    // describing markers that are gone.
    panel.updateMorphologyNote({}, catalogue.anomalyDescriptions());
    QCOMPARE(panel.noteLabel()->text(), QStringLiteral("—"));
    QCOMPARE(panel.cautionLabel(1)->text(), QStringLiteral("—"));
    QCOMPARE(panel.explainButton()->text(), QStringLiteral(" Explain Session "));
    QCOMPARE(panel.clearButton()->text(), QStringLiteral(" Clear Markers "));
}

void FindingsCatalogueTest::explainSessionPlaysTheMarkedFindingsOrSaysThereAreNone()
{
    QTemporaryDir folder;
    SimpleClipNarrator narrator;
    narrator.setApplicationFolder(folder.path());
    RecordingContext workstation;
    bool narrating = false;
    // Has to exist before the first call, because the log lines checked at the end come from all
    // three calls.
    vornexa::test::LogRecorder log;

    // "Echinocytes" has no folder, so a list that is not empty still leaves nothing to play: the
    // operator gets the message and the flag stays false.
    explainSessionMarkers(&narrator, &narrating, {finding(QStringLiteral("Echinocytes"), 3)}, &workstation, nullptr);
    QVERIFY(!narrating);
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().kind, MessagePresenter::Kind::Information);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("Explain Session"));
    QCOMPARE(workstation.presenter.shown.first().text,
             QStringLiteral("No active markers to explain. Add markers first."));

    explainSessionMarkers(&narrator, &narrating,
                          {finding(QStringLiteral("Microcytes"), 2), finding(QStringLiteral("Rouleaux Formation"), 4)},
                          &workstation, nullptr);
    QVERIFY(narrating);
    // Still one message, the one from the first call; starting a narration shows none.
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(narrator.languageFolder(), QStringLiteral("ceb"));
    QCOMPARE(narrator.baseFolder(), QStringLiteral("assets/audio"));
    QCOMPARE(narrator.causeThreshold(), 3);
    QCOMPARE(narrator.clipList().size(), 2);
    // Rouleaux was passed second but has severity 4 against 2, so its clip comes first: the order
    // follows severity, not marking.
    QCOMPARE(narrator.clipList().first().folder, QStringLiteral("rouleaux"));

    // A second press stops the narration.
    explainSessionMarkers(&narrator, &narrating, {finding(QStringLiteral("Microcytes"), 2)}, &workstation, nullptr);
    QVERIFY(!narrating);
    QVERIFY(!narrator.isPlaying());

    // Each step leaves its tagged diagnostic; an unknown finding is named as
    // it was recorded.
    QVERIFY(log.warnings.contains(QStringLiteral("[Explain] No folder mapping for marker: \"Echinocytes\"")));
    // Looks for each line anywhere in the log, so the order is not checked. A failure prints the
    // whole log.
    for (const char *line : {"[Explain] lang ceb tags count 2", "[Explain] tag rouleaux sev 4",
                             "[Explain] tag microcytes sev 2", "[Narrator] Stopped by user click."})
        QVERIFY2(log.lines.contains(QLatin1String(line)), qPrintable(log.lines.join(QLatin1Char('\n'))));
}

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file
// and not in a header.
VORNEXA_TEST_MAIN_WIDGETS(FindingsCatalogueTest)
#include "tst_findingscatalogue.moc"
