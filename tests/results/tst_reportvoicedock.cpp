// The voice dock and the narration buttons of the result workspace, on a
// real offline guide with a narration pack in a temporary folder and a
// scripted player.

#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "RecordingContext.h"
#include "TestSupport.h"

#include "narration/OfflineNarrationGuide.h"
#include "results/ReportPreferences.h"
#include "results/ReportVoiceDock.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using vornexa::test::RecordingContext;

namespace {

// The dialog receives this name through the context, and the captions test opens ReportPreferences
// with it again, so both sides must use the same constant to meet in one store.
constexpr char kOrganisation[] = "Voice Dock Clinic";

// The complete-result test expects a sequence of six cues for this record, so check that number
// when changing the systems here.
QJsonObject record()
{
    return QJsonObject{{"session_id", "voice-session-1"},
                       {"client", QJsonObject{{"name", "Ana"}}},
                       {"wellness_consultation",
                        QJsonObject{{"body_systems", QJsonArray{QJsonObject{{"id", "digestive"},
                                                                            {"name", "Digestion"},
                                                                            {"status", "wellness_support"}}}}}}};
}

// Members are destroyed in reverse order, so the dialog goes first, while the workstation and
// guide it was given still exist, and the pack goes last, after the guide that was given its
// folder. Keep this order when adding members.
struct Rig
{
    NarrationPackFixture pack;
    // Handed to the guide's constructor and not deleted here. It stays null after build(false).
    FakeNarrationPlayer *player = nullptr;
    std::unique_ptr<OfflineNarrationGuide> guide;
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog;

    // Returns false when the pack cannot be written or no dialog is made, so callers check it
    // before touching the dialog. With withGuide false, guide and player stay null and the dialog
    // is offered a null guide.
    bool build(bool withGuide = true, const QString &language = QStringLiteral("en"))
    {
        for (const char *key : {"results_overview_intro", "results_all_systems_intro", "results_no_focus",
                                "results_lifestyle", "results_closing", "status_priority", "status_support",
                                "status_monitor", "status_baseline", "system_digestive"})
            pack.addCue(QString::fromLatin1(key));
        if (!pack.write())
            return false;
        if (withGuide) {
            player = new FakeNarrationPlayer;
            guide = std::make_unique<OfflineNarrationGuide>(nullptr, pack.folder(), player);
            // The language has to be set before the dialog is built, since the preselection test
            // reads the language box straight after build().
            guide->setLanguage(language);
        }
        ResultWorkspaceContext context;
        context.record = record();
        context.completed = true;
        context.workstation = &workstation;
        context.preferencesOrganisation = QString::fromLatin1(kOrganisation);
        // The lambda copies this plain pointer, so ownership stays with the unique_ptr and a
        // missing guide comes through as null.
        OfflineNarrationGuide *made = guide.get();
        context.ensureGuide = [made] { return made; };
        dialog = ResultWorkspaceDialog::build(context);
        return dialog != nullptr;
    }
    ReportVoiceDock *dock() const { return dialog->voiceDock(); }
    static bool narrationTimerRunning(QPushButton *button)
    {
        // The search covers direct children alone, so a timer belonging to something nested deeper
        // does not count as the button's own.
        for (QTimer *timer : button->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (timer->isActive())
                return true;
        }
        return false;
    }
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
            // A narration button changes its text while it plays, so the idle text kept in the
            // property finds it in either state. Buttons without that property are matched by what
            // they show, and null means no match.
            if (candidate->property("narrationIdleText").toString() == text || candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }
};

} // namespace

// Each test builds its own Rig, so no guide, player or dialog is shared. Nothing is really played:
// a test starts cues through a button or the guide, moves the fake player with setProgress() or
// finish(), and then calls updatePlaybackState() or waits for a timer before it reads the labels.
class ReportVoiceDockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before each test function and again before each data row, so the
    // application's default settings start out empty.
    void init() { QSettings().clear(); }

    void withoutAGuideEveryControlIsThereAndPlaybackIsUnavailable();
    void theGuideLanguageIsPreselected_data();
    void theGuideLanguageIsPreselected();
    void thePositionNamesTheClipAndItsTimes();
    void aTopicButtonResetsTheOthersAndTheCompleteResult();
    void theCompleteResultTogglesAndNextClipStopsWhenNothingIsQueued();
    void closingTheDialogStopsTheGuide();
    void theCaptionsToggleIsStored();
};

void ReportVoiceDockTest::withoutAGuideEveryControlIsThereAndPlaybackIsUnavailable()
{
    Rig rig;
    QVERIFY(rig.build(false));
    ReportVoiceDock *dock = rig.dock();
    QCOMPARE(dock->objectName(), QStringLiteral("reportVoiceDock"));
    // The dialog is not shown in this test, so isVisible() would be false for all its children.
    // isHidden() reads the state of the widget itself.
    QVERIFY(dock->isHidden());
    for (QPushButton *button : {dock->pauseButton(), dock->nextButton(), dock->stopButton()})
        QVERIFY(!button->isEnabled());
    QCOMPARE(dock->stateLabel()->text(), QStringLiteral("Unavailable"));
    QCOMPARE(dock->positionLabel()->text(), QStringLiteral("0:00 / 0:00"));
    QCOMPARE(dock->progressBar()->value(), 0);
    QCOMPARE(dock->languageBox()->currentData().toString(), QStringLiteral("en"));
    QCOMPARE(dock->speedBox()->currentText(), QStringLiteral("Natural \u00b7 1.0\u00d7"));
    QVERIFY(dock->captionBox()->isHidden());
    QCOMPARE(dock->findChildren<QPushButton *>(QStringLiteral("vornResultHeaderButton")).size(), 1);
    QVERIFY(!rig.button(QStringLiteral("Play Overview"))->isEnabled());
    QCOMPARE(rig.button(QStringLiteral("Play Overview"))->toolTip(),
             QStringLiteral("Enable the offline Voice Guide from the scanner workspace."));
    QVERIFY(dock->uiTimer()->isActive());
    QCOMPARE(dock->uiTimer()->interval(), 250);
}

void ReportVoiceDockTest::theGuideLanguageIsPreselected_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    // The cb and tl rows carry the proof, because English is also what the box shows with no guide
    // at all.
    QTest::newRow("cb") << "cb"
                        << "Cebuano";
    QTest::newRow("tl") << "tl"
                        << "Filipino";
    QTest::newRow("en") << "en"
                        << "English";
}

void ReportVoiceDockTest::theGuideLanguageIsPreselected()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);
    Rig rig;
    QVERIFY(rig.build(true, language));
    QCOMPARE(rig.dock()->languageBox()->currentText(), shown);
    QCOMPARE(rig.dock()->stateLabel()->text(), QStringLiteral("Ready"));
}

void ReportVoiceDockTest::thePositionNamesTheClipAndItsTimes()
{
    Rig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playSequence({"results_overview_intro", "results_lifestyle", "results_closing"}));
    // 9000 of 75000 ms is 12 percent of the clip. It reads as 0:09 / 1:15 and as 120 on the bar,
    // which therefore counts in thousandths.
    rig.player->setProgress(9000, 75000);
    // The direct call replaces waiting for the dock's timer, as no event loop runs between these
    // lines.
    rig.dock()->updatePlaybackState();
    QCOMPARE(rig.dock()->positionLabel()->text(), QStringLiteral("Clip 1/3 \u00b7 0:09 / 1:15"));
    QCOMPARE(rig.dock()->stateLabel()->text(), QStringLiteral("Playing"));
    QCOMPARE(rig.dock()->progressBar()->value(), 120);
    QVERIFY(rig.dock()->pauseButton()->isEnabled());
    rig.dock()->pauseButton()->click();
    QCOMPARE(rig.dock()->pauseButton()->text(), QStringLiteral("Resume"));
    QCOMPARE(rig.dock()->stateLabel()->text(), QStringLiteral("Paused"));
}

void ReportVoiceDockTest::aTopicButtonResetsTheOthersAndTheCompleteResult()
{
    Rig rig;
    QVERIFY(rig.build());
    QPushButton *overview = rig.button(QStringLiteral("Play Overview"));
    QPushButton *lifestyle = rig.button(QStringLiteral("Play Lifestyle Guide"));
    QPushButton *complete = rig.button(QStringLiteral("Play Complete Result"));
    QVERIFY(overview && lifestyle && complete);
    QVERIFY(overview->isEnabled());
    QCOMPARE(overview->toolTip(), QStringLiteral("Play the offline introduction to this intake-based consultation"));

    complete->click();
    QCOMPARE(complete->text(), QStringLiteral("Stop Narration"));
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("results_overview_intro"));

    overview->click();
    QVERIFY(overview->isChecked());
    QCOMPARE(overview->text(), QStringLiteral("Stop Voice"));
    QCOMPARE(complete->text(), QStringLiteral("Play Complete Result"));
    // The label alone would not reveal a timer left running for narration that has already been
    // replaced.
    QVERIFY(!rig.narrationTimerRunning(complete));

    lifestyle->click();
    QVERIFY(lifestyle->isChecked());
    QVERIFY(!overview->isChecked());
    QCOMPARE(overview->text(), QStringLiteral("Play Overview"));
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("results_lifestyle"));

    // The guide going quiet returns the button to idle on its next tick.
    rig.player->finish();
    // The wait runs the event loop, which the direct clicks above do not, so the button's timer
    // gets a chance to fire and notice the silence.
    QTRY_VERIFY_WITH_TIMEOUT(!lifestyle->isChecked(), vornexa::test::waitBoundMs());
    QCOMPARE(lifestyle->text(), QStringLiteral("Play Lifestyle Guide"));
}

void ReportVoiceDockTest::theCompleteResultTogglesAndNextClipStopsWhenNothingIsQueued()
{
    Rig rig;
    QVERIFY(rig.build());
    QPushButton *complete = rig.button(QStringLiteral("Play Complete Result"));
    complete->click();
    QCOMPARE(rig.guide->sequenceLength(), 6);
    complete->click();
    QVERIFY(rig.guide->currentCue().isEmpty());
    QCOMPARE(complete->text(), QStringLiteral("Play Complete Result"));

    QVERIFY(rig.guide->playSequence({"results_closing"}));
    // The sequence was started on the guide behind the dock's back, so the dock is refreshed
    // first: click() does nothing on a button that is still disabled.
    rig.dock()->updatePlaybackState();
    rig.dock()->nextButton()->click();
    // With one clip and an empty queue, moving on has nowhere to go, so it ends playback instead
    // of repeating the clip.
    QVERIFY(rig.guide->currentCue().isEmpty());
    QVERIFY(rig.guide->queuedCues().isEmpty());
    QCOMPARE(rig.dock()->stateLabel()->text(), QStringLiteral("Ready"));
}

void ReportVoiceDockTest::closingTheDialogStopsTheGuide()
{
    Rig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playSequence({"results_overview_intro", "results_closing"}));
    // Read after playback has started, so stops made while starting do not count towards the check
    // below.
    const int stops = rig.player->stopCalls;
    rig.dialog->show();
    rig.dialog->accept();
    QVERIFY(rig.guide->currentCue().isEmpty());
    QVERIFY(rig.player->stopCalls > stops);
}

void ReportVoiceDockTest::theCaptionsToggleIsStored()
{
    {
        // The inner scope destroys the first Rig before the second is built, so the toggle can
        // reach the second dialog through stored preferences but not through a live object.
        Rig rig;
        QVERIFY(rig.build());
        rig.dock()->captionsToggle()->click();
        QVERIFY(!rig.dock()->captionBox()->isHidden());
        QVERIFY(ReportPreferences(QString::fromLatin1(kOrganisation)).voiceCaptionsVisible());
    }
    Rig again;
    QVERIFY(again.build());
    QVERIFY(again.dock()->captionsToggle()->isChecked());
    QVERIFY(!again.dock()->captionBox()->isHidden());
}

VORNEXA_TEST_MAIN_WIDGETS(ReportVoiceDockTest)
#include "tst_reportvoicedock.moc"
