// The result workspace built offscreen from the three fixture records: the
// entry checks and their boxes, the cards in page order, the header, the
// shortcut map, client words that stay plain text, and the fixture checked
// against a document the engine makes today.

#include "ClientWordsIntakes.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "charts/ReportPresentation.h"
#include "consultation/ConsultationExplorer.h"
#include "consultation/core/ReportTranslation.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/BodyMassIndex.h"
#include "platform/ShownClientText.h"
#include "results/ReportVoiceDock.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

// The cards in page order; a section's host stands for the cards in it.
void collectPageNames(QLayout *layout, QStringList &names)
{
    // Walks the layout by index, since that is the order the cards stand in on the page; the order
    // of child widgets need not match it.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        // A host's own name is left out and its cards are listed in its place, so a nested host is
        // opened up the same way. The host must have a layout of its own, because the recursive
        // call reads its count at once.
        if (widget && widget->objectName() == QLatin1String("vornResultSectionHost"))
            collectPageNames(widget->layout(), names);
        else if (widget)
            names << widget->objectName();
        else if (layout->itemAt(i)->layout())
            names << QStringLiteral("(row)");
    }
}

// Gives the page as one flat list that a test can compare with a literal. A nested layout stands
// as "(row)" and a stretch or spacer, being neither widget nor layout, leaves no entry, so a page
// of card A, a host with B and C, a stretch and a button row reads A, B, C, (row).
QStringList pageObjectNames(ResultWorkspaceDialog *dialog)
{
    QStringList names;
    collectPageNames(dialog->pageLayout(), names);
    return names;
}

// The workspace for this intake and the engine's document, built in the
// report language; the stored preference is cleared when the guard goes.
struct LanguageWorkspace
{
    // Null when the engine refused the intake, when build() returned nothing or when the page did
    // not settle in time, so a test checks it before using anything else here.
    std::unique_ptr<ResultWorkspaceDialog> dialog;
    // What the engine made for this client, the same object that went into the record. A test
    // reads it to learn which sections have content before demanding lines for them on the page.
    QJsonObject document;
};

// Runs the engine on the client, stores the language code, builds the dialog and waits until the
// page is complete. The callers declare the recording context before the result, so the dialog is
// destroyed first. The stored language is not taken back here: the caller holds the guard that
// clears it.
LanguageWorkspace workspaceInLanguage(const QJsonObject &client, const QString &language,
                                      RecordingContext *workstation)
{
    LanguageWorkspace built;
    // The document is made from the very client that is put into the record, so the answers the
    // engine quotes and the answers the page reads from the record are the same words.
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    if (!engine.ok)
        return built;
    built.document = engine.document;
    // Only the client and the consultation are replaced; everything else in the record stays as
    // the full fixture has it.
    QJsonObject record = resultFixture(QStringLiteral("full"));
    record.insert(QStringLiteral("client"), client);
    record.insert(QStringLiteral("wellness_consultation"), engine.document);
    // The language has to be in the store before build() runs, as the dialog takes it from there.
    // QSettings objects for the same organization and application share their values within a
    // process, so the write is visible without a sync.
    QSettings preferences(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"));
    preferences.setValue(QStringLiteral("report_language"), language);
    built.dialog = ResultWorkspaceDialog::build(contextFor(record, workstation));
    if (built.dialog) {
        // Tests search the whole widget tree for labels, so sections that would otherwise be made
        // later have to exist now.
        built.dialog->ensureAllSections();
        // Every label in the language, the ones left for the idle slices too.
        ResultWorkspaceDialog *dialog = built.dialog.get();
        // Runs the event loop until the page reports itself settled or the time bound passes. On a
        // timeout the dialog is dropped, so the caller fails on its null check and never compares
        // a page that is only partly in the language.
        if (!QTest::qWaitFor([dialog] { return dialog->isPageSettled(); }, vornexa::test::waitBoundMs()))
            built.dialog.reset();
    }
    return built;
}

// Every text the workspace shows in words, widget by widget in a fixed
// order: labels, buttons, list rows, selector items, read-only views and
// tool tips.
QStringList shownTexts(QWidget *root)
{
    // Each widget adds its texts by the first class that matches, then its tool tip. The number of
    // entries depends on the widgets and their rows, not on the wording, which lets two pages be
    // compared entry by entry. The root itself is not visited, so its own tool tip is not in the
    // list.
    QStringList texts;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (auto *list = qobject_cast<QListWidget *>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        else if (auto *selector = qobject_cast<QComboBox *>(widget))
            for (int i = 0; i < selector->count(); ++i)
                texts << selector->itemText(i);
        else if (auto *view = qobject_cast<QTextEdit *>(widget))
            texts << view->toPlainText();
        // Added even when empty, to keep the positions steady: a label "Close" without a tool tip
        // gives the two entries "Close" and "". Leaving empty ones out would shift all later
        // entries as soon as one page had a tool tip the other lacked.
        texts << widget->toolTip();
    }
    return texts;
}

// Empties the whole store, so the language, the text scale and the scrolling choice all go back to
// their defaults for the next test. It is a plain function so that qScopeGuard can take it by
// name; the guard also runs when a failed QVERIFY returns early from the test.
void clearReportPreferences()
{
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();
}

// A label that is not found gives a text naming it, such as "<missing vornBmiValue>", so the
// comparison fails with a readable message where a null pointer would have ended the run.
QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot it is named after. The tests share one piece of state, the stored
// report preferences: a value left there is read by the next workspace that is built, so a test
// that depends on defaults needs the store to be empty.
class ResultWorkspaceDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aDemoRecordShowsItsBoxAndBuildsNoDialog();
    void aRecordThatIsNotReadyShowsItsBoxAndBuildsNoDialog_data();
    void aRecordThatIsNotReadyShowsItsBoxAndBuildsNoDialog();
    void labelsAreScaledFromTheSizeTheWindowStyleSheetGivesThem();
    void cardsFollowThePageOrder_data();
    void cardsFollowThePageOrder();
    void headerNamesTheClientSessionAndScanTime();
    void tabAfterAJumpStaysInTheShownSection_data();
    void tabAfterAJumpStaysInTheShownSection();
    void altShortcutsClickTheSectionButtonsInTheirOwnOrder();
    void clientWordsStayPlainTextInTheTitleAndIdentityLine();
    void withoutAGuideTheCompleteResultButtonIsDisabledWithTheHint();
    void theClientsWordsStayAsTypedAndTheProgramsFollowTheLanguage_data();
    void theClientsWordsStayAsTypedAndTheProgramsFollowTheLanguage();
    void thePlanCardsNameEveryLabelInTheLanguage_data();
    void thePlanCardsNameEveryLabelInTheLanguage();
    void aProgramLineFollowsTheLanguageWhenAnAnswerReadsTheSame_data();
    void aProgramLineFollowsTheLanguageWhenAnAnswerReadsTheSame();
    void theHeightAndWeightReadAsOnEveryOtherOutput_data();
    void theHeightAndWeightReadAsOnEveryOtherOutput();
    void theOutcomeTrackerShowsTheFollowUpWithNoMarkWhateverTheOtherAnswersHold_data();
    void theOutcomeTrackerShowsTheFollowUpWithNoMarkWhateverTheOtherAnswersHold();
    void theFullFixtureHasTheSectionsOfADocumentTheEngineMakes();
    void aStoredTagalogLanguageBuildsInTagalogAndTheTranslatorLeavesWithTheDialog();
    void aWorkspaceStillOpenInAnotherLanguageLeavesANewOnesPageAlone();
    void escapeLeavesFullScreenFirstAndThenCloses();
    void theLanguageChangeCodeReopensTheWorkspaceThroughTheViewer();
    void aCebuanoReportShowsTaHoItemsWithCebuanoSelectedAndTheNotice();
    void choosingTheActiveLanguageNeitherWritesNorCloses();
    void choosingAnotherLanguageStoresItAndShowsTheOpenWorkspaceInItWithoutReopening();
    void theNavigationRowHoldsTheToolsInOrderAndTheSectionButtonsHidden();
    void theSelectorFollowsTheSectionButtonsByIdentity();
    void aSavedScaleChecksItsPresetAndIsThePagesBeforeItsFirstCard();
    void textSizeStepsPastTheEndsReapplyTheEndPreset();
    void clientViewClosesOpenDetailsAndOperatorViewShowsTheTogglesUnchecked();
    void audioShowsTheDockWithItsTimerAndHidesItAgain();
    void smoothScrollingStartsCheckedAndIsStored();
    void progressFollowsTheScrollAndNextStopsOnTheLastSection();
};

// The record is the full fixture with one member added, so the demo mark alone is what keeps
// build() from making a dialog. The presenter records a box as its title and text joined by a bar,
// and comparing with a list of one entry also proves that the box is shown once.
void ResultWorkspaceDialogTest::aDemoRecordShowsItsBoxAndBuildsNoDialog()
{
    RecordingContext workstation;
    QJsonObject record = resultFixture(QStringLiteral("full"));
    record.insert(QStringLiteral("demo"), true);
    QVERIFY(!ResultWorkspaceDialog::build(contextFor(record, &workstation)));
    QCOMPARE(workstation.presenter.messages,
             QStringList{QStringLiteral("DEMO scan result|The 60-second simulated scan completed.\n\n"
                                        "Timer and animation: completed\nUSB measurements: none\n"
                                        "Clinical history: not saved\n\nDisable Enable demo mode in Wellness Device "
                                        "Setup to return to live scanning.")});
    // The recorded message holds no kind, so it is checked apart; index 0 is the single box
    // confirmed above.
    QCOMPARE(workstation.presenter.kinds.value(0), MessagePresenter::Kind::Information);
}

// Two separate conditions lead to the same box, and each row breaks just one of them: an empty
// record although the scan counts as completed, and a full record although it does not. A check on
// only one condition would let the other row build a dialog.
void ResultWorkspaceDialogTest::aRecordThatIsNotReadyShowsItsBoxAndBuildsNoDialog_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("completed");
    QTest::newRow("empty record") << QJsonObject() << true;
    QTest::newRow("no completed result") << resultFixture(QStringLiteral("full")) << false;
}

void ResultWorkspaceDialogTest::aRecordThatIsNotReadyShowsItsBoxAndBuildsNoDialog()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, completed);
    RecordingContext workstation;
    ResultWorkspaceContext context = contextFor(record, &workstation);
    // Set after contextFor, so the row's value is the one build() sees, whatever the helper put
    // there.
    context.completed = completed;
    QVERIFY(!ResultWorkspaceDialog::build(context));
    QCOMPARE(workstation.presenter.messages,
             QStringList{QStringLiteral("VORN result not ready|Complete a protected 60-second VORN scan before "
                                        "opening the result workspace.")});
}

// The three fixtures share one expected list: which cards stand on the page, and in which order,
// does not depend on how much the record holds.
void ResultWorkspaceDialogTest::cardsFollowThePageOrder_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("full") << "full";
    QTest::newRow("empty") << "empty";
    QTest::newRow("edge: hostile words, wrong types, 200 systems, 500 rows") << "edge";
}

// Compares the order directly after build(), before the test lets the event loop run, so the cards
// and hosts must already be in their places then. Whatever is filled in later may not move them.
void ResultWorkspaceDialogTest::cardsFollowThePageOrder()
{
    QFETCH(QString, fixture);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(fixture), &workstation));
    QVERIFY(dialog);
    QVERIFY(workstation.presenter.messages.isEmpty());
    QCOMPARE(dialog->objectName(), QStringLiteral("vornResultWorkspace"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("VORNEXA \u00b7 Scan report"));
    QCOMPARE(pageObjectNames(dialog.get()),
             (QStringList{"vornAtGlanceCard", "vornDecisionBoard", "vornSystemProfileCard", "vornDriverChartsCard",
                          "vornContinuationCard", "vornHealthContextCard", "vornSymptomReviewCard",
                          "vornDiscussionGuideCard", "vornLifestylePlanCard", "vornWellnessProgramCard",
                          "vornActionPathCard", "vornPrecisionCard", "vornResultOverview", "vornClientContextRow",
                          "vornPersonalPlan", "vornResultSection", "vornBodyReport47", "vornResultScope", "(row)"}));
    // The transparency card is not in the list above, because it is neither a direct item of the
    // page layout nor of a section host. It is therefore reached through its accessor.
    QVERIFY(dialog->transparencyCard());
    QCOMPARE(dialog->transparencyCard()->objectName(), QStringLiteral("vornTransparencyCard"));
    QVERIFY(dialog->acquisitionCard());
    QVERIFY(dialog->conversationFlowHost());
    QVERIFY(dialog->programPhaseHost());
    // styleSheet() returns only what was set on the dialog itself, so a sheet set on the
    // application would not satisfy these two checks.
    QVERIFY(!dialog->styleSheet().isEmpty());
    QVERIFY(dialog->styleSheet().contains(QStringLiteral("#BF781B")));
    // Nothing is compared after this. The step makes the page lay itself out and handle its first
    // events at a common window size, which matters most for the edge record with its 200 systems
    // and 500 rows.
    dialog->resize(1366, 768);
    dialog->show();
    QCoreApplication::processEvents();
}

// The name is read from the fixture, while the session and the scan time are literals, so the test
// pins how the time is written: month, day and year, a middle dot, then a twelve-hour clock.
void ResultWorkspaceDialogTest::headerNamesTheClientSessionAndScanTime()
{
    RecordingContext workstation;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(contextFor(record, &workstation));
    QVERIFY(dialog);
    QCOMPARE(labelText(dialog.get(), "vornResultEyebrow"),
             QStringLiteral("SCAN REPORT  \u00b7  YOUR RESULTS EXPLAINED"));
    QCOMPARE(labelText(dialog.get(), "vornResultTitle"),
             QStringLiteral("Scan report for ") + record.value("client").toObject().value("name").toString());
    QCOMPARE(labelText(dialog.get(), "vornResultSubtitle"),
             QStringLiteral("Session 3f9c2a7b81d4  \u00b7  Mar 14, 2026 \u00b7 9:31 AM  \u00b7  Detailed report"));
    // The dialog has not been shown, so isVisible() would be false for every widget in it.
    // isHidden() tells whether the dock itself was hidden.
    QVERIFY(dialog->voiceDock()->isHidden());
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("client"));
}

// Triggers each shortcut through its signal and notes which button reports a click. No key is
// pressed, so the window needs neither to be shown nor to have the focus.
void ResultWorkspaceDialogTest::altShortcutsClickTheSectionButtonsInTheirOwnOrder()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    // The order of the keys, which is not the order of sectionButtons(). Alt+5 opens the Lifestyle
    // Plan and Alt+6 the Client Profile, while the button list holds the Client Profile at index 4
    // and the Lifestyle Plan at index 5. Code that maps a key number straight to a list index
    // would swap the two.
    const QStringList expected{"Overview",       "Wellness Drivers", "Symptom Review",    "Consultation Findings",
                               "Lifestyle Plan", "Client Profile",   "Lifestyle Systems", "47 Body Topics"};
    // The fixed indexes 4 and 5 used further down rely on this count.
    QCOMPARE(dialog->sectionButtons().size(), 8);
    QCOMPARE(dialog->sectionButtons().last()->objectName(), QStringLiteral("vorn47TopicsNav"));
    for (int i = 0; i < 8; ++i) {
        // The object names count from one and the loop from zero: i = 0 is vornSectionShortcut1
        // with Alt+1, and i = 7 is vornSectionShortcut8 with Alt+8.
        auto *shortcut = dialog->findChild<QShortcut *>(QStringLiteral("vornSectionShortcut%1").arg(i + 1));
        QVERIFY(shortcut);
        QCOMPARE(shortcut->key(), QKeySequence(Qt::ALT | (Qt::Key_1 + i)));
        // The keys belong to the whole window, whatever has the focus in it.
        QCOMPARE(shortcut->parent(), dialog.get());
        QCOMPARE(shortcut->context(), Qt::WindowShortcut);
        // Written by whichever button emits clicked during this pass. It starts as null, so a
        // shortcut that reaches no button is caught by the check after the signal.
        QPushButton *clicked = nullptr;
        QList<QMetaObject::Connection> connections;
        for (QPushButton *button : dialog->sectionButtons())
            connections << connect(button, &QPushButton::clicked, this, [&clicked, button] { clicked = button; });
        emit shortcut->activated();
        // The handlers hold a reference to a variable that ends with this pass of the loop. They
        // have to go before the next pass, and before a failed check can return, or a later click
        // would write to a variable that no longer exists.
        for (const QMetaObject::Connection &connection : connections)
            disconnect(connection);
        QVERIFY(clicked);
        QCOMPARE(clicked->text(), expected.at(i));
    }
    // The explorer's own buttons ask for sections by the same numbers.
    ConsultationExplorer *explorer = dialog->explorer();
    QVERIFY(explorer && explorer->openSectionHandler);
    // The indexes are crossed on purpose: section number 4 is the Lifestyle Plan, whose button is
    // at index 5, and section number 5 is the Client Profile, whose button is at index 4.
    QSignalSpy lifestyle(dialog->sectionButtons().at(5), &QPushButton::clicked);
    QSignalSpy client(dialog->sectionButtons().at(4), &QPushButton::clicked);
    explorer->openSectionHandler(4);
    explorer->openSectionHandler(5);
    // A number beyond the sections has to be ignored: neither spy counts another click, and the
    // button reached by the call before it stays checked.
    explorer->openSectionHandler(99);
    QCOMPARE(lifestyle.count(), 1);
    QCOMPARE(client.count(), 1);
    QVERIFY(dialog->sectionButtons().at(4)->isChecked());
}

void ResultWorkspaceDialogTest::clientWordsStayPlainTextInTheTitleAndIdentityLine()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("edge")), &workstation));
    QVERIFY(dialog);
    // The name carries two traps. The tag would be drawn as an image by a label that takes its
    // text for rich text, and the %2 would be filled in by a later arg() call if the name were put
    // into a template that still had places open.
    const QString name = QStringLiteral("<img src=\"/etc/passwd\"> %2 Cruz");
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("vornResultTitle"));
    QCOMPARE(title->text(), QStringLiteral("Scan report for ") + name);
    // The format is checked as well as the text, because text() returns the string as it was set
    // even where the label would draw the tag as markup.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QLabel *identity = nullptr;
    // The identity line is found by its property and by opening with the name. The title carries
    // the name too, but only after "Scan report for ", so it does not match.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->property("resultPrimaryText").toBool() && label->text().startsWith(name))
            identity = label;
    }
    QVERIFY(identity);
    // A numeric age is shown as recorded, as beside the BMI on every other
    // output; blank gender and weight fall back.
    QCOMPARE(identity->text(),
             name + QStringLiteral("  \u00b7  Age 47  \u00b7  profile not supplied  \u00b7  158 cm / \u2014 kg"));
    QCOMPARE(identity->textFormat(), Qt::PlainText);
    // A second title built from the name: the %2 has to come through here as well.
    auto *personalTitle = dialog->findChild<QLabel *>(QStringLiteral("vornPersonalTitle"));
    QCOMPARE(personalTitle->text(), QStringLiteral("A practical conversation for ") + name);
    // Every label but the wellness score is plain text; the 47-topic body
    // report keeps its own labels of fixed texts (client words go into its
    // escaped pages).
    QWidget *topics = dialog->findChild<QWidget *>(QStringLiteral("vornBodyReport47"));
    QVERIFY(topics);
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->objectName() != QLatin1String("scanWellnessScore") && !topics->isAncestorOf(label))
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + label->text()));
    }
}

// The rows come from the shared intake helper and have to carry the columns language and client,
// which the test fetches. The list gives the language codes as they are stored in the preferences.
void ResultWorkspaceDialogTest::theClientsWordsStayAsTypedAndTheProgramsFollowTheLanguage_data()
{
    vornexa::test::addClientWordsRows({"en", "tl", "cb"});
}

// Checks both sides of one page: program texts must equal what the translation table gives, and
// the client's answers must appear as typed, also where an answer has the same wording as a
// program text.
void ResultWorkspaceDialogTest::theClientsWordsStayAsTypedAndTheProgramsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    // Declared before the workspace, so it is destroyed after it: the preferences are cleared once
    // the dialog is gone, and also when a check below returns early.
    const auto clearPreferences = qScopeGuard(clearReportPreferences);
    RecordingContext workstation;
    const LanguageWorkspace workspace = workspaceInLanguage(client, language, &workstation);
    ResultWorkspaceDialog *dialog = workspace.dialog.get();
    QVERIFY(dialog);
    // Comes first because many of the later checks on the client's words would also hold on an
    // English page built by mistake.
    QCOMPARE(dialog->values().language, language);

    // The program's buttons and sections as the table gives them, whatever
    // the client answered ("Next", "Overview", "Close" among them).
    const auto program = [&language](const char *english) {
        return translateText(QString::fromUtf8(english), language);
    };
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("vornResultCloseButton"))->text(), program("Close"));
    QCOMPARE(dialog->sectionButtons().first()->text(), program("Overview"));
    // The button's text holds more than this word, so it is searched and not compared as a whole.
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("vornNextSection"))->text().contains(program("Next")));

    // The client's answers as typed and shown (a typed U+FDD0/U+FDD1 as the
    // invisible word joiner): the client context card holds them with their
    // lines, the explorer's evidence line with its lines joined, the
    // discussion guide's tile as stored.
    const QString concern = shownClientText(client.value(QStringLiteral("concerns")).toString());
    const QString goal = shownClientText(client.value(QStringLiteral("wellness_goals")).toString());
    // simplified() turns each run of white space, line breaks included, into one space. A concern
    // "Poor sleep", a line break and "Tired" with the goal "Walk daily" is expected as "Poor sleep
    // Tired; Walk daily".
    const QString evidence = concern.simplified() + QStringLiteral("; ") + goal.simplified();
    bool card = false;
    bool tile = false;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        const QString text = label->text();
        // One label must hold both answers, each directly followed by a line break. The break
        // shows that the answer ends where the client ended it and that its inner lines were kept.
        card = card || (text.contains(concern + QLatin1Char('\n')) && text.contains(goal + QLatin1Char('\n')));
        // This tile must equal the answer as a whole; only white space at its ends is dropped.
        tile = tile || (label->property("discussionVoiceValue").toBool() && text == concern.trimmed());
        // Wherever a line holds the answer with its lines joined, it holds
        // all of it, never a translated part of it.
        if (text.contains(QStringLiteral("Concerns & goals: ")))
            QVERIFY2(text.contains(QStringLiteral("Concerns & goals: ") + evidence), qPrintable(text));
    }
    QVERIFY2(card, qPrintable(concern));
    QVERIFY2(tile, qPrintable(concern));
    // An answer that reads like a program text ("Next", "Overview") is
    // shown as typed where it stands alone (the explorer's context cards).
    for (const QString &answer : {concern, goal}) {
        // An answer the table does not change looks the same whether it was translated or not, so
        // it proves nothing and is skipped. An answer "Overview" in Tagalog does count: the
        // program's own text reads "Pangkalahatang buod", so a label reading exactly "Overview"
        // must come from the client.
        if (translateText(answer, language) == answer)
            continue;
        bool shownAsTyped = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            shownAsTyped = shownAsTyped || label->text() == answer;
        QVERIFY2(shownAsTyped, qPrintable(answer));
    }
    if (language != QLatin1String("en")) {
        // These pieces are texts that a concern of several lines would gain if its lines were
        // translated one at a time. The check applies only when the concern holds a line break;
        // with a concern of one line the same words may stand on the page.
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            for (const char *piece : {"Presyon ng dugo.", "Presyon sa dugo.", "Pag-inom ng tubig."})
                QVERIFY2(!label->text().contains(QString::fromUtf8(piece)) || !concern.contains(QStringLiteral("\n")),
                         qPrintable(label->text()));
        }
    }
}

void ResultWorkspaceDialogTest::thePlanCardsNameEveryLabelInTheLanguage_data()
{
    vornexa::test::addClientWordsRows({"en", "tl", "cb"});
}

// Reads the labels of the whole page and splits the composed ones back into caption and value,
// since a line can have its caption in the report language while the part after it was left in
// English.
void ResultWorkspaceDialogTest::thePlanCardsNameEveryLabelInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    const auto clearPreferences = qScopeGuard(clearReportPreferences);
    RecordingContext workstation;
    const LanguageWorkspace workspace = workspaceInLanguage(client, language, &workstation);
    QVERIFY(workspace.dialog);
    // A program text the table translates is never left English.
    const auto leftEnglish = [&language](const QString &text) {
        return !text.trimmed().isEmpty() && translateText(text, language) != text;
    };
    const QString followup = client.value(QStringLiteral("followup_preference")).toString();
    // Without a follow-up answer there is no entry to look for, so the search starts as already
    // met.
    bool reviewShown = followup.isEmpty();
    int nextSteps = 0;
    for (QLabel *label : workspace.dialog->findChildren<QLabel *>()) {
        const QString text = label->text();
        // Fields are named by their labels, never by their keys as words.
        for (const char *key : {"Bp diastolic", "Bp systolic", "Concern goal text", "Conditions text"})
            QVERIFY2(!text.contains(QString::fromUtf8(key), Qt::CaseInsensitive), qPrintable(text));
        // "Next step: <action>" and "result focus: <body system>": the row
        // after the caption follows the language.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            for (const QString &part : line.split(QRegularExpression(QString::fromUtf8("\\s+[\u00b7\u2022]\\s+")))) {
                // Only the first colon followed by a space divides the part, so a value with a
                // colon of its own stays whole. In "Next step: Walk daily" the colon is at index
                // 9, and the value starts two places later, at 11.
                const int colon = part.indexOf(QStringLiteral(": "));
                if (colon < 0 || language == QLatin1String("en"))
                    continue;
                const QString caption = part.left(colon);
                // The first caption is looked for in the report language, the second by its
                // English words.
                if (caption == translateText(QStringLiteral("Next step"), language)
                    || caption == QLatin1String("result focus")) {
                    // Only "Next step" rows are counted. Counting the result focus rows too would
                    // let the last check pass on a page without any next step.
                    nextSteps += caption == QLatin1String("result focus") ? 0 : 1;
                    QVERIFY2(!leftEnglish(part.mid(colon + 2)), qPrintable(part));
                }
            }
        }
        // The recorded context behind a finding: each label in the language.
        if (label->objectName() == QLatin1String("consultationCaseLinks") && language != QLatin1String("en")) {
            // The label joins its fields with a bullet between double spaces; each field is tested
            // alone, because the table would not know the joined line.
            for (const QString &field : text.split(QString::fromUtf8("  \u2022  ")))
                QVERIFY2(!leftEnglish(field), qPrintable(text));
        }
        // The review prompt holds the answer as typed (without its own
        // closing stop, the prompt adds one).
        if (!followup.isEmpty() && text.contains(QStringLiteral("review it at: ")))
            QVERIFY2(text.contains(QStringLiteral("review it at: ")
                                   + QString(followup).remove(QRegularExpression(QStringLiteral("[.]$")))),
                     qPrintable(text));
        // The review entry opens with the follow-up answer as typed.
        if (!followup.isEmpty() && label->property("timelineText").toBool()
            && text.contains(QString::fromUtf8(" \u00b7 ")))
            reviewShown = reviewShown || text.startsWith(followup + QString::fromUtf8(" \u00b7 "));
    }
    QVERIFY2(reviewShown, qPrintable(followup));
    // Next steps are demanded only when the document has goal alignment entries to make them from.
    // English is left out because the loop above skips its parts before counting, so its count
    // stays 0.
    if (language != QLatin1String("en")
        && !workspace.document.value(QStringLiteral("personalized_consultation"))
                .toObject()
                .value(QStringLiteral("goal_alignment"))
                .toArray()
                .isEmpty())
        QVERIFY(nextSteps > 0);
}

void ResultWorkspaceDialogTest::aProgramLineFollowsTheLanguageWhenAnAnswerReadsTheSame_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonObject>("client");
    // Answers that read as the program's own words: a condition that is the
    // whole of a plan line, a goal and a follow-up that are table rows.
    QJsonObject condition = vornexa::test::clientWordsBase(QStringLiteral("Ana Cruz"));
    condition.insert(QStringLiteral("conditions"),
                     QJsonArray{QStringLiteral("Next step: Clarify sleep and wake times")});
    // Both answers are also captions of the program, so the page has to treat the same wording in
    // two ways: translated where the program says it and untouched where the client does.
    QJsonObject goal = vornexa::test::clientWordsBase(QStringLiteral("Ana Cruz"));
    goal.insert(QStringLiteral("wellness_goals"), QStringLiteral("Your goal"));
    goal.insert(QStringLiteral("followup_preference"), QStringLiteral("Overview"));
    // The same answers inside the client's own narrative, which the
    // engine quotes as the recorded wording behind its findings
    // ("Hypertension. Tired in the afternoon. Your goal").
    QJsonObject narrative = goal;
    narrative.insert(QStringLiteral("concerns"), QStringLiteral("Tired in the afternoon and poor sleep"));
    narrative.insert(QStringLiteral("conditions"), QJsonArray{QStringLiteral("Hypertension")});
    narrative.insert(QStringLiteral("preferred_focus"), QStringLiteral("Sleep"));
    narrative.insert(QStringLiteral("blood_pressure"), QStringLiteral("150/95"));
    // English has no rows: there a program text and an equal answer read the same on the page, so
    // a mix-up between them could not be seen.
    for (const char *language : {"tl", "cb"}) {
        QTest::addRow("%s a condition equal to a plan line", language) << QString::fromLatin1(language) << condition;
        QTest::addRow("%s a goal and a follow-up equal to captions", language) << QString::fromLatin1(language) << goal;
        QTest::addRow("%s the same answers in the client's narrative", language)
            << QString::fromLatin1(language) << narrative;
    }
}

void ResultWorkspaceDialogTest::aProgramLineFollowsTheLanguageWhenAnAnswerReadsTheSame()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    const auto clearPreferences = qScopeGuard(clearReportPreferences);
    RecordingContext workstation;
    const LanguageWorkspace workspace = workspaceInLanguage(client, language, &workstation);
    QVERIFY(workspace.dialog);
    const QList<QLabel *> labels = workspace.dialog->findChildren<QLabel *>();

    // The plan card's next step follows the language, even where it reads
    // as an answer does; the answer itself is shown as typed.
    int planLines = 0;
    for (QLabel *label : labels) {
        // Asks only whether the property was set on the label; its value does not matter.
        if (!label->property("alignmentText").isValid())
            continue;
        for (const QString &line : label->text().split(QLatin1Char('\n'))) {
            if (!line.startsWith(QStringLiteral("Next step: ")))
                continue;
            ++planLines;
            // "Next step: " is eleven characters long, so this is the bare action. It passes when
            // the table has nothing left to change in it.
            const QString action = line.mid(11);
            QVERIFY2(translateText(action, language) == action, qPrintable(line));
        }
    }
    // Without this count a page that lost its next steps would pass, since the loop would have
    // found nothing to check.
    QVERIFY(planLines > 0);
    for (const QJsonValue &condition : client.value(QStringLiteral("conditions")).toArray()) {
        bool shown = false;
        for (QLabel *label : labels)
            shown = shown || label->text().contains(condition.toString());
        QVERIFY2(shown, qPrintable(condition.toString()));
    }

    // The same page for answers no table knows: every program text reads
    // the same, and each answer stands where the other stood, as typed.
    QJsonObject neutral = client;
    QVector<QPair<QString, QString>> swaps;
    for (const char *key : {"wellness_goals", "followup_preference"}) {
        const QString answer = client.value(QLatin1String(key)).toString();
        if (answer.isEmpty())
            continue;
        // As long as the answer, so no text crosses a length the
        // translation reads differently.
        QString stand = QStringLiteral("Z%1").arg(swaps.size() + 1);
        stand += QString(std::max(0, int(answer.size() - stand.size())), QLatin1Char('q'));
        neutral.insert(QLatin1String(key), stand);
        swaps.append({stand, answer});
    }
    // With neither answer present the second page would be built from the same client, and there
    // would be nothing to tell apart.
    if (swaps.isEmpty())
        return;
    RecordingContext neutralWorkstation;
    const LanguageWorkspace other = workspaceInLanguage(neutral, language, &neutralWorkstation);
    QVERIFY(other.dialog);
    // Every text of the page, the labels, buttons, rows, items, views and
    // tool tips: where the stand-in shows, the answer shows as typed.
    const QStringList texts = shownTexts(workspace.dialog.get());
    const QStringList otherTexts = shownTexts(other.dialog.get());
    // The loop below pairs the texts by position, so both pages must have the same number of them:
    // one widget or row more on either page would set every later pair off by one.
    QCOMPARE(texts.size(), otherTexts.size());
    int answersShown = 0;
    for (int i = 0; i < texts.size(); ++i) {
        QString expected = otherTexts.at(i);
        for (const auto &swap : qAsConst(swaps)) {
            answersShown += expected.count(swap.first);
            expected.replace(swap.first, swap.second);
        }
        QCOMPARE(texts.at(i), expected);
    }
    // Two pages that showed neither answer would also be equal; this proves that the answers were
    // on the page to be compared.
    QVERIFY(answersShown > 0);

    // The workspace's copy of the report, which the mind map, the charts
    // and the print actions read, holds each answer where the other client's
    // stand-in stands, as typed: member by member the same.
    QString copy = QString::fromUtf8(QJsonDocument(other.dialog->shownReport()).toJson());
    for (const auto &swap : qAsConst(swaps))
        copy.replace(swap.first, swap.second);
    const QStringList expectedLines = copy.split(QLatin1Char('\n'));
    const QStringList shownLines =
        QString::fromUtf8(QJsonDocument(workspace.dialog->shownReport()).toJson()).split(QLatin1Char('\n'));
    QCOMPARE(shownLines.size(), expectedLines.size());
    // The times the two documents were made at aside.
    static const QRegularExpression time(QStringLiteral("^\\s*\"[a-z_]+_at\": "));
    for (int i = 0; i < shownLines.size(); ++i) {
        // Skips a line only when its key ends in _at, such as "generated_at": the two documents
        // were made one after the other, so their times may differ. The number of lines was
        // compared before, so the skipped lines still have to be there.
        if (!time.match(shownLines.at(i)).hasMatch())
            QCOMPARE(shownLines.at(i), expectedLines.at(i));
    }
}

void ResultWorkspaceDialogTest::theHeightAndWeightReadAsOnEveryOtherOutput_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    // The BMI, or an empty text and the one reason for none.
    QTest::addColumn<QString>("bmi");
    QTest::addColumn<QString>("reason");
    for (const char *language : {"en", "tl", "cb"}) {
        // 170 cm and 72.25 kg give 72.25 / (1.70 x 1.70) = 72.25 / 2.89 = 25.0 exactly, so the
        // expected text does not depend on how a half is rounded.
        QTest::addRow("%s 44, 170 cm and 72.25 kg", language) << QString::fromLatin1(language) << "44"
                                                              << "170"
                                                              << "72.25"
                                                              << "25.0" << QString();
        // This row and the next each have one refused value beside an ordinary one, first the
        // height and then the weight. Both must end in the same reason.
        QTest::addRow("%s 250.1 cm", language) << QString::fromLatin1(language) << "44"
                                               << "250.1"
                                               << "80" << QString() << adultBmiRangeText();
        QTest::addRow("%s 500.1 kg", language) << QString::fromLatin1(language) << "38"
                                               << "180"
                                               << "500.1" << QString() << adultBmiRangeText();
    }
}

// The workspace reads a height and weight as the slips, the pages and the
// assessment do: a value the engine's validation refused gives the one
// reason for no BMI, never a request for what was given, and values stored
// as JSON numbers are shown beside the BMI made from them as a client who
// typed the same figures sees them.
void ResultWorkspaceDialogTest::theHeightAndWeightReadAsOnEveryOtherOutput()
{
    QFETCH(QString, language);
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(QString, bmi);
    QFETCH(QString, reason);
    const auto clearPreferences = qScopeGuard(clearReportPreferences);
    QJsonObject typed = vornexa::test::clientWordsBase(QStringLiteral("Ramon Dizon"));
    typed.insert(QStringLiteral("gender"), QStringLiteral("Male"));
    // The gender is changed to Male, so the base client's pregnancy answer is taken out to keep
    // the intake consistent.
    typed.remove(QStringLiteral("pregnancy_status"));
    // Copied before the figures go in, so the two clients differ only in the type of age, height
    // and weight: text in one, JSON numbers in the other.
    QJsonObject stored = typed;
    typed.insert(QStringLiteral("age"), age);
    typed.insert(QStringLiteral("height"), height);
    typed.insert(QStringLiteral("weight"), weight);
    stored.insert(QStringLiteral("age"), age.toDouble());
    // 250.1 and 500.1 have no exact binary form, so the page must write the stored number back as
    // the short figure; a longer run of decimals would not match the line searched for below.
    stored.insert(QStringLiteral("height"), height.toDouble());
    stored.insert(QStringLiteral("weight"), weight.toDouble());

    RecordingContext workstation;
    const LanguageWorkspace workspace = workspaceInLanguage(stored, language, &workstation);
    QVERIFY(workspace.dialog);
    QWidget *root = workspace.dialog.get();
    if (bmi.isEmpty()) {
        // A dash stands for a BMI that was not made, and the line beside it has to give the reason
        // in the report language.
        QCOMPARE(labelText(root, "vornBmiValue"), QStringLiteral("\u2014"));
        QCOMPARE(labelText(root, "vornBmiLocalContext"), translateText(reason, language));
    } else {
        QCOMPARE(labelText(root, "vornBmiValue"), bmi);
    }
    // Looked for in English and in the report language, so a request for the measures is caught
    // even where it was left untranslated.
    const QString required = QStringLiteral("Height and weight required");
    // For the first row this is "170 cm / 72.25 kg", the figures as the client would have typed
    // them.
    const QString measures = height + QStringLiteral(" cm / ") + weight + QStringLiteral(" kg");
    int measureLines = 0;
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QVERIFY2(!label->text().contains(required) && !label->text().contains(translateText(required, language)),
                 qPrintable(label->text()));
        if (!label->text().contains(measures))
            continue;
        ++measureLines;
        QVERIFY2(label->text().contains(QStringLiteral(" ") + age + QStringLiteral("  \u00b7  ")),
                 qPrintable(label->text()));
    }
    // Makes sure the line with the measures was on the page at all; the checks inside the loop run
    // only where it is found.
    QVERIFY(measureLines > 0);

    // The client who typed the figures as text sees the same page.
    RecordingContext typedWorkstation;
    const LanguageWorkspace twin = workspaceInLanguage(typed, language, &typedWorkstation);
    QVERIFY(twin.dialog);
    const QList<QLabel *> twinLabels = twin.dialog->findChildren<QLabel *>();
    // The labels are compared by position, so their number has to agree first.
    QCOMPARE(twinLabels.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels.at(i)->text(), twinLabels.at(i)->text());
}

void ResultWorkspaceDialogTest::theOutcomeTrackerShowsTheFollowUpWithNoMarkWhateverTheOtherAnswersHold_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonObject>("client");
    // Answers that hold the client-value marks the program sets a value off
    // with, typed: lone lines of each (which match the program's marks on
    // their own), a mark after the follow-up's own words, and a typed pair
    // around other words. The follow-up itself is typed plainly.
    const QString open = QString(QChar(0xFDD0));
    // Both marks are Unicode noncharacters and cannot be seen in a failure message, so the row
    // names say where they were placed.
    const QString close = QString(QChar(0xFDD1));
    QJsonObject lone = vornexa::test::clientWordsBase(QStringLiteral("Ana Cruz"));
    // The closing mark comes before the opening one, each alone on its line between two ordinary
    // lines of the goal, so they do not form a proper pair.
    lone.insert(QStringLiteral("wellness_goals"), QStringLiteral("Sleep\n") + close + QStringLiteral("\n") + open
                                                      + QStringLiteral("\nWalk daily"));
    lone.insert(QStringLiteral("followup_preference"), QStringLiteral("Two weeks"));
    QJsonObject after = vornexa::test::clientWordsBase(QStringLiteral("Ana Cruz"));
    // The goal repeats the follow-up's words and adds a closing mark, so looking for the follow-up
    // by its words alone finds the goal as well.
    after.insert(QStringLiteral("wellness_goals"), QStringLiteral("Two weeks") + close);
    after.insert(QStringLiteral("concerns"), open + QStringLiteral(" tired"));
    after.insert(QStringLiteral("followup_preference"), QStringLiteral("Two weeks"));
    QJsonObject pair = vornexa::test::clientWordsBase(QStringLiteral("Ana Cruz"));
    pair.insert(QStringLiteral("wellness_goals"), open + QStringLiteral("Sleep") + close);
    // Here the marks stand the wrong way round about the medication, while the goal above has them
    // in the right order.
    pair.insert(QStringLiteral("medications"), close + QStringLiteral("Metformin") + open);
    pair.insert(QStringLiteral("followup_preference"), QStringLiteral("Overview"));
    for (const char *language : {"en", "tl", "cb"}) {
        QTest::addRow("%s lone mark lines in the goal", language) << QString::fromLatin1(language) << lone;
        QTest::addRow("%s a mark after the follow-up's words", language) << QString::fromLatin1(language) << after;
        QTest::addRow("%s typed pairs around other answers", language) << QString::fromLatin1(language) << pair;
    }
}

// Finds the outcome tracker's review line by its property and compares the whole text, so a single
// invisible mark left in it makes the test fail.
void ResultWorkspaceDialogTest::theOutcomeTrackerShowsTheFollowUpWithNoMarkWhateverTheOtherAnswersHold()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    const auto clearPreferences = qScopeGuard(clearReportPreferences);
    RecordingContext workstation;
    const LanguageWorkspace workspace = workspaceInLanguage(client, language, &workstation);
    QVERIFY(workspace.dialog);
    const QString followup = client.value(QStringLiteral("followup_preference")).toString();
    const QString expected = translateText(QString::fromUtf8("Review  \u00b7  %1"), language).arg(followup);
    int reviews = 0;
    for (QLabel *label : workspace.dialog->findChildren<QLabel *>()) {
        if (!label->property("trackerReview").toBool())
            continue;
        ++reviews;
        // The caption and the answer as typed, and nothing else.
        QCOMPARE(label->text(), expected);
    }
    QVERIFY(reviews > 0);
}

void ResultWorkspaceDialogTest::withoutAGuideTheCompleteResultButtonIsDisabledWithTheHint()
{
    RecordingContext workstation;
    ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    bool asked = false;
    // Stands in for a workstation without a voice guide and notes that it was asked.
    context.ensureGuide = [&asked]() -> OfflineNarrationGuide * {
        asked = true;
        return nullptr;
    };
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    // build() itself must ask for the guide, because the state of the button is settled before
    // anyone can click it.
    QVERIFY(asked);
    QPushButton *play = nullptr;
    // The header buttons share one object name, so the right one is picked by its text.
    for (QPushButton *button : dialog->findChildren<QPushButton *>(QStringLiteral("vornResultHeaderButton"))) {
        if (button->text() == QLatin1String("Play Complete Result"))
            play = button;
    }
    QVERIFY(play);
    QVERIFY(!play->isEnabled());
    QCOMPARE(play->toolTip(), QStringLiteral("Enable the offline Voice Guide in the scanner workspace first."));
}

// Keeps the fixture honest: the other tests read it as a document the engine could have made. Only
// the names of the members are compared, as values such as times change from run to run.
void ResultWorkspaceDialogTest::theFullFixtureHasTheSectionsOfADocumentTheEngineMakes()
{
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    // The engine gets the fixture's own client, so members that depend on the answers are expected
    // in both documents.
    const IntakeEngineResult engine = buildIntakeWellnessReport(record.value("client").toObject());
    QVERIFY2(engine.ok, qPrintable(engine.message));
    QStringList made = engine.document.keys();
    QStringList fixture = record.value("wellness_consultation").toObject().keys();
    // keys() returns the names sorted, so the order of the members in the fixture does not matter.
    QCOMPARE(fixture, made);
    // The sections the workspace reads hold the same members.
    for (const char *section : {"personalized_consultation", "client_discussion_guide", "philippine_lifestyle_plan",
                                "wellness_program_90_days", "consultation_action_matrix", "context_integrity",
                                "decision_support", "consultation_brief", "routine_driver_profile"}) {
        QCOMPARE(record.value("wellness_consultation").toObject().value(section).toObject().keys(),
                 engine.document.value(section).toObject().keys());
    }
}

// The stored word "tagalog" has to be read as the code tl, so a preference written in the longer
// form still selects the language.
void ResultWorkspaceDialogTest::aStoredTagalogLanguageBuildsInTagalogAndTheTranslatorLeavesWithTheDialog()
{
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
        .setValue(QStringLiteral("report_language"), QStringLiteral("tagalog"));
    RecordingContext workstation;
    {
        // The dialog lives in an inner block so that it is destroyed before the last check of the
        // test.
        std::unique_ptr<ResultWorkspaceDialog> dialog =
            ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
        QVERIFY(dialog);
        QCOMPARE(dialog->values().language, QStringLiteral("tl"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("vornResultCloseButton"))->text(),
                 QStringLiteral("Isara"));
        QCOMPARE(dialog->sectionButtons().first()->text(), QStringLiteral("Pangkalahatang buod"));
    }
    // translate() returns the source text when no installed translator has an entry for it. With
    // the dialog's translator still installed this would give "Isara".
    QCOMPARE(QCoreApplication::translate("VornResultWorkspace", "Close"), QStringLiteral("Close"));
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();
}

// A page is made of its English sources while its translator is held.
// Another workspace still open, in another language, has its translator
// installed too: it never translates what the new page is made of.
void ResultWorkspaceDialogTest::aWorkspaceStillOpenInAnotherLanguageLeavesANewOnesPageAlone()
{
    const auto clearPreferences = qScopeGuard(clearReportPreferences);
    const QJsonObject client = vornexa::test::clientWordsBase(QStringLiteral("Ana Cruz"));
    RecordingContext alone;
    // The page to compare with is built and read before the Tagalog workspace exists, so nothing
    // but its own language can have shaped it.
    const LanguageWorkspace english = workspaceInLanguage(client, QStringLiteral("en"), &alone);
    QVERIFY(english.dialog);
    const QStringList expected = shownTexts(english.dialog.get());

    RecordingContext first;
    // Kept in a variable to the end of the test, so its translator is still installed while the
    // next English page is being made.
    const LanguageWorkspace tagalog = workspaceInLanguage(client, QStringLiteral("tl"), &first);
    QVERIFY(tagalog.dialog);
    RecordingContext second;
    const LanguageWorkspace beside = workspaceInLanguage(client, QStringLiteral("en"), &second);
    QVERIFY(beside.dialog);
    const QStringList shown = shownTexts(beside.dialog.get());
    QCOMPARE(shown.size(), expected.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(shown.at(i), expected.at(i));
    // The Tagalog page is still in Tagalog.
    QCOMPARE(tagalog.dialog->findChild<QPushButton *>(QStringLiteral("vornResultCloseButton"))->text(),
             QStringLiteral("Isara"));
}

// Sends the same shortcut twice: the first time only leaves full screen, and the second time
// closes the window.
void ResultWorkspaceDialogTest::escapeLeavesFullScreenFirstAndThenCloses()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    dialog->showOnViewerScreen(nullptr);
    // The window state may change only after events have been handled, so the test waits for it.
    QTRY_VERIFY(dialog->isFullScreen());
    auto *escape = dialog->findChild<QShortcut *>();
    // The dialog has several shortcuts, and the one for Escape is recognised by its key.
    for (QShortcut *shortcut : dialog->findChildren<QShortcut *>()) {
        if (shortcut->key() == QKeySequence(Qt::Key_Escape))
            escape = shortcut;
    }
    emit escape->activated();
    QVERIFY(!dialog->isFullScreen());
    QCOMPARE(dialog->fullScreenButton()->text(), QStringLiteral("Full Screen"));
    QCOMPARE(dialog->fullScreenBadge()->text(), QStringLiteral("WINDOWED"));
    QVERIFY(dialog->isVisible());
    emit escape->activated();
    QVERIFY(!dialog->isVisible());
    // Closing this way counts as accepted, whereas the Escape handling built into QDialog would
    // give Rejected.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

// run() blocks in the dialog's own event loop, so the test closes the dialog from a timer that
// fires inside that loop.
void ResultWorkspaceDialogTest::theLanguageChangeCodeReopensTheWorkspaceThroughTheViewer()
{
    RecordingContext workstation;
    QWidget viewer;
    ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("empty")), &workstation);
    context.viewer = &viewer;
    int reopened = 0;
    context.reopen = [&reopened] { ++reopened; };
    QTimer closer;
    closer.setInterval(50);
    // The timer repeats, because the first tick may come before the dialog is the active modal
    // widget; such a tick does nothing.
    connect(&closer, &QTimer::timeout, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(73);
    });
    closer.start();
    QCOMPARE(ResultWorkspaceDialog::run(context), 73);
    // Stopped at once, so it cannot close another modal dialog while the event loop runs below.
    closer.stop();
    // Queued with a zero delay, not called from inside the closing dialog.
    QCOMPARE(reopened, 0);
    // Only the event loop started by this wait delivers the queued call. Reopening therefore
    // begins after run() has returned.
    QTRY_COMPARE(reopened, 1);
    // The dialog that closed must not remain as a child of the viewer, or each reopening would
    // leave one more behind.
    QVERIFY(!viewer.findChild<ResultWorkspaceDialog *>());
}

// Covers the selector and the notice in Cebuano, then builds a second workspace with the
// preferences cleared to show the same two in English.
void ResultWorkspaceDialogTest::aCebuanoReportShowsTaHoItemsWithCebuanoSelectedAndTheNotice()
{
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
        .setValue(QStringLiteral("report_language"), QStringLiteral("cb"));
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    QComboBox *selector = dialog->languageSelector();
    QCOMPARE(selector->objectName(), QStringLiteral("vornReportLanguage"));
    QCOMPARE(selector->count(), 3);
    for (int i = 0; i < selector->count(); ++i)
        QVERIFY2(selector->itemText(i).startsWith(QStringLiteral("Taho: ")), qPrintable(selector->itemText(i)));
    // The choice is read from the item's data, which holds the language code; the shown text is
    // for the reader only.
    QCOMPARE(selector->currentData().toString(), QStringLiteral("cb"));
    QVERIFY(!dialog->languageNotice()->isHidden());
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();

    std::unique_ptr<ResultWorkspaceDialog> english =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    // With nothing stored the workspace is in English, although the Cebuano dialog is still open
    // beside it.
    QCOMPARE(english->languageSelector()->itemText(0), QStringLiteral("Report: English"));
    QCOMPARE(english->languageSelector()->currentIndex(), 0);
    QVERIFY(english->languageNotice()->isHidden());
}

void ResultWorkspaceDialogTest::choosingTheActiveLanguageNeitherWritesNorCloses()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    dialog->show();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // False tells the caller that nothing was changed, since the code passed is the language
    // already in use.
    QVERIFY(!dialog->saveReportLanguageChoice(QStringLiteral("en")));
    QVERIFY(finished.isEmpty());
    QVERIFY(dialog->isVisible());
    // Asks whether the key exists at all. Comparing the value would not do, because a needless
    // write of "en" would read the same as the default.
    QVERIFY(!QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
                 .contains(QStringLiteral("report_language")));
}

void ResultWorkspaceDialogTest::choosingAnotherLanguageStoresItAndShowsTheOpenWorkspaceInItWithoutReopening()
{
    RecordingContext workstation;
    QWidget viewer;
    ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("empty")), &workstation);
    context.viewer = &viewer;
    int reopened = 0;
    context.reopen = [&reopened] { ++reopened; };
    QStringList shown;
    QTimer chooser;
    chooser.setInterval(50);
    // Runs inside the loop of run() and acts on two separate ticks: the first chooses Cebuano and
    // notes what it sees, the second closes the dialog. The list being empty is what tells the two
    // ticks apart.
    connect(&chooser, &QTimer::timeout, this, [&shown] {
        auto *dialog = qobject_cast<ResultWorkspaceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QComboBox *selector = dialog->languageSelector();
        if (shown.isEmpty()) {
            const int cebuano = selector->findData(QStringLiteral("cb"));
            selector->setCurrentIndex(cebuano);
            // setCurrentIndex does not emit activated, which QComboBox keeps for choices made by
            // the user, so the signal is sent by hand. The texts are read directly after it, so
            // the language must have changed by the time the signal returns.
            emit selector->activated(cebuano);
            // The same dialog, still open, now in Cebuano.
            shown << selector->currentText() << (dialog->isVisible() ? "open" : "closed");
            return;
        }
        // An ordinary close, so run() returns Accepted and not the code that asks for reopening.
        dialog->accept();
    });
    chooser.start();
    QCOMPARE(ResultWorkspaceDialog::run(context), int(QDialog::Accepted));
    chooser.stop();
    QCOMPARE(shown, (QStringList{QStringLiteral("Taho: Cebuano"), QStringLiteral("open")}));
    QCOMPARE(QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
                 .value(QStringLiteral("report_language"))
                 .toString(),
             QStringLiteral("cb"));
    // A reopen is queued as a zero timer when the dialog closes: one queued
    // after it has run once it would have.
    bool queuedAfter = false;
    // Zero timers run in the order they were started, so once this one has fired a reopening
    // queued by the close would have been counted.
    QTimer::singleShot(0, &viewer, [&queuedAfter] { queuedAfter = true; });
    QTRY_VERIFY_WITH_TIMEOUT(queuedAfter, vornexa::test::waitBoundMs());
    QCOMPARE(reopened, 0);
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();
}

void ResultWorkspaceDialogTest::theNavigationRowHoldsTheToolsInOrderAndTheSectionButtonsHidden()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    QWidget *nav = dialog->findChild<QWidget *>(QStringLiteral("vornSectionNav"));
    QVERIFY(nav && nav->layout());
    QStringList order;
    // Each item in this row has to be a widget; a spacer would give a null pointer here.
    for (int i = 0; i < nav->layout()->count(); ++i)
        order << nav->layout()->itemAt(i)->widget()->objectName();
    QCOMPARE(order, QStringList({"vornSectionSelector", "vornVisualSummaryNav", "vornPresentationMode",
                                 "vornTextSizeButton", "vornAudioPanelToggle", "vornCopySummary", "vornPrintReports"}));
    // The section buttons are children of the row but not in its layout, as the list above shows.
    // They stay as the targets that the shortcuts and the selector click.
    for (QPushButton *button : dialog->sectionButtons()) {
        QVERIFY(button->isHidden());
        QCOMPARE(button->parentWidget(), nav);
    }
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("vornSectionNavLabel"))->isHidden());
    QVERIFY(dialog->clientViewButton()->isChecked());
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("client"));
    // The number in front counts from one and follows the selector's order: index 5 reads "6.
    // Client Profile" and index 4 reads "5. Lifestyle Plan".
    QCOMPARE(dialog->sectionSelector()->itemText(5), QStringLiteral("6. Client Profile"));
    QCOMPARE(dialog->sectionSelector()->itemText(4), QStringLiteral("5. Lifestyle Plan"));
}

// The selector and the button list order two sections differently, so the link between them is
// checked in both directions and by the button itself, not by its index.
void ResultWorkspaceDialogTest::theSelectorFollowsTheSectionButtonsByIdentity()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    QPushButton *profile = nullptr;
    QPushButton *plan = nullptr;
    // Found by their texts, because a position in the button list would not say which row of the
    // selector belongs to them.
    for (QPushButton *button : dialog->sectionButtons()) {
        if (button->text() == QLatin1String("Client Profile"))
            profile = button;
        if (button->text() == QLatin1String("Lifestyle Plan"))
            plan = button;
    }
    QVERIFY(profile && plan);
    QSignalSpy profileClicks(profile, &QPushButton::clicked);
    // Sends the signal that a user's choice would send. The section has to open through its
    // button, so that the checked state follows too.
    emit dialog->sectionSelector()->activated(5);
    QCOMPARE(profileClicks.size(), 1);
    QVERIFY(profile->isChecked());
    QCOMPARE(dialog->sectionSelector()->currentIndex(), 5);
    plan->click();
    // The way back: the Lifestyle Plan's button is at index 5 of the list but has row 4 of the
    // selector, so copying the index would select the Client Profile.
    QCOMPARE(dialog->sectionSelector()->currentIndex(), 4);
}

void ResultWorkspaceDialogTest::aSavedScaleChecksItsPresetAndIsThePagesBeforeItsFirstCard()
{
    // 1.3 is not one of the presets. The menu checks the preset 1.24 beside it, while the page and
    // the button keep the exact 1.3 that was stored.
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
        .setValue(QStringLiteral("result_text_scale"), 1.3);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    QCOMPARE(dialog->textSizeGroup()->checkedAction()->data().toDouble(), 1.24);
    // The page is typeset at the saved size from its first card on.
    QCOMPARE(dialog->textSizeButton()->text(), QStringLiteral("Text \u00b7 130%"));
    QCOMPARE(dialog->presentation()->scale(), 1.3);

    // The text "nan" can be read as a number that compares false with everything, so a plain range
    // check could let it through. The workspace has to fall back to 1.12.
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
        .setValue(QStringLiteral("result_text_scale"), QStringLiteral("nan"));
    std::unique_ptr<ResultWorkspaceDialog> broken =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QCOMPARE(broken->textSizeGroup()->checkedAction()->data().toDouble(), 1.12);
    QTRY_COMPARE(broken->textSizeButton()->text(), QStringLiteral("Text \u00b7 112%"));
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();
}

// A step beyond either end keeps the end preset and triggers its action again, so its effects, the
// write to the store among them, happen once more.
void ResultWorkspaceDialogTest::textSizeStepsPastTheEndsReapplyTheEndPreset()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    QActionGroup *group = dialog->textSizeGroup();
    QSignalSpy triggered(group, &QActionGroup::triggered);
    group->actions().last()->trigger();
    QCOMPARE(dialog->textSizeButton()->text(), QStringLiteral("Text \u00b7 200%"));
    // Changed behind the dialog's back, so that the repeated write can be seen: if the step did
    // nothing, 1.5 would still be stored.
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
        .setValue(QStringLiteral("result_text_scale"), 1.5);
    stepCheckedAction(group, +1);
    // One trigger from choosing the last preset and one from the step beyond it.
    QCOMPARE(triggered.size(), 2);
    QCOMPARE(group->checkedAction(), group->actions().last());
    // Triggered again, so written again.
    QCOMPARE(QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
                 .value(QStringLiteral("result_text_scale"))
                 .toDouble(),
             2.0);
    group->actions().first()->trigger();
    // The lower end behaves alike: the first preset stays checked at 100%.
    stepCheckedAction(group, -1);
    QCOMPARE(group->checkedAction(), group->actions().first());
    QCOMPARE(dialog->textSizeButton()->text(), QStringLiteral("Text \u00b7 100%"));
    group->actions().at(2)->trigger();
    QCOMPARE(dialog->textSizeButton()->text(), QStringLiteral("Text \u00b7 124%"));
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();
}

// Adds two pairs of its own, a toggle and the panel it opens, to the dialog's list of details, and
// then follows them from operator view to client view and back.
void ResultWorkspaceDialogTest::clientViewClosesOpenDetailsAndOperatorViewShowsTheTogglesUnchecked()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    // isVisible() is true only inside a shown window, so the checks below need this.
    dialog->show();
    QList<QPushButton *> toggles;
    QList<QWidget *> panels;
    for (int i = 0; i < 2; ++i) {
        // Owned by the page, so the dialog deletes them. A child added to a window already on
        // screen stays hidden until something shows it, so the toggles seen below were made
        // visible by the change of view.
        auto *toggle = new QPushButton(QStringLiteral("Show analysis details"), dialog->page());
        toggle->setCheckable(true);
        auto *panel = new QWidget(dialog->page());
        // The panel follows its toggle, so unchecking the toggle is enough to close it.
        connect(toggle, &QPushButton::toggled, panel, &QWidget::setVisible);
        dialog->detailsToggles()->add(toggle, panel);
        toggles << toggle;
        panels << panel;
    }
    // False selects the operator view, in which the toggles and the acquisition card can be seen.
    dialog->setPresentationMode(false);
    QCOMPARE(dialog->clientViewButton()->text(), QStringLiteral("Operator View"));
    QVERIFY(!dialog->clientViewButton()->isChecked());
    QVERIFY(dialog->acquisitionCard()->isVisible());
    for (QPushButton *toggle : toggles) {
        QVERIFY(toggle->isVisible());
        toggle->setChecked(true);
    }
    for (QWidget *panel : panels)
        QVERIFY(panel->isVisible());

    // Back to client view with both panels open: the toggles have to be unchecked as well as
    // hidden, or their panels would stay open with no control left to close them.
    dialog->clientViewButton()->click();
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("client"));
    QCOMPARE(dialog->clientViewButton()->text(), QStringLiteral("Client View"));
    QVERIFY(dialog->acquisitionCard()->isHidden());
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!toggles.at(i)->isChecked());
        QVERIFY(toggles.at(i)->isHidden());
        QVERIFY(panels.at(i)->isHidden());
    }

    // Which details were open is not remembered: the toggles return unchecked and the panels stay
    // closed.
    dialog->clientViewButton()->click();
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("operator"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(toggles.at(i)->isVisible());
        QVERIFY(!toggles.at(i)->isChecked());
        QVERIFY(panels.at(i)->isHidden());
    }
}

// The dock's timer may run only while the dock is on show, so that a hidden dock costs no work; it
// ticks every 250 milliseconds.
void ResultWorkspaceDialogTest::audioShowsTheDockWithItsTimerAndHidesItAgain()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    dialog->show();
    dialog->audioButton()->setChecked(true);
    QVERIFY(dialog->voiceDock()->isVisible());
    QVERIFY(dialog->voiceDock()->uiTimer()->isActive());
    QCOMPARE(dialog->voiceDock()->uiTimer()->interval(), 250);
    dialog->audioButton()->setChecked(false);
    QVERIFY(dialog->voiceDock()->isHidden());
    QVERIFY(!dialog->voiceDock()->uiTimer()->isActive());
}

void ResultWorkspaceDialogTest::smoothScrollingStartsCheckedAndIsStored()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("empty")), &workstation));
    QVERIFY(dialog);
    QVERIFY(dialog->smoothScrollingAction()->isChecked());
    // The choice is written as soon as the action changes, without closing the dialog.
    dialog->smoothScrollingAction()->setChecked(false);
    QCOMPARE(QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences"))
                 .value(QStringLiteral("smooth_scrolling"))
                 .toBool(),
             false);
    QSettings(QStringLiteral("Test Clinic"), QStringLiteral("ReportPreferences")).clear();
}

void ResultWorkspaceDialogTest::tabAfterAJumpStaysInTheShownSection_data()
{
    // The Tabs from the landing to the control, inside the section.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tabs");
    // Both rows jump to the same section and differ in how far they go on: the heading's control
    // is one Tab away and the print button four.
    QTest::newRow("Alt+8, the body report's Print A4") << int(Qt::Key_8) << QStringLiteral("bodyReportPrintA4") << 4;
    QTest::newRow("Alt+8, its heading's Patient view")
        << int(Qt::Key_8) << QStringLiteral("bodyReportPatientView") << 1;
}

// After a jump to a section, Tab goes into that section (its own controls
// first after its heading), never back to the Overview at the page's top.
void ResultWorkspaceDialogTest::tabAfterAJumpStaysInTheShownSection()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    QFETCH(int, tabs);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    // With smooth scrolling off the jump does not pass through positions in between, which keeps
    // the checks on the scroll bar steady.
    dialog->smoothScrollingAction()->setChecked(false);
    dialog->resize(1280, 800);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    // A range above 0 means that the page has been laid out and is taller than the view, without
    // which no jump could be seen.
    QTRY_VERIFY(bar->maximum() > 0);
    // Turns the key into the number in the shortcut's name: Key_8 minus Key_1 is 7, and adding 1
    // gives vornSectionShortcut8.
    auto *shortcut =
        dialog->findChild<QShortcut *>(QStringLiteral("vornSectionShortcut%1").arg(key - int(Qt::Key_1) + 1));
    QVERIFY(shortcut);
    emit shortcut->activated();
    auto *report = dialog->findChild<QWidget *>(QStringLiteral("vornBodyReport47"));
    QVERIFY(report);
    // The section may be shown and scrolled to only after some events, so both are waited for
    // before the first Tab.
    QTRY_VERIFY(report->isVisible() && bar->value() > 0);
    for (int i = 0; i < tabs; ++i) {
        // The dialog's own record of its focused child, which does not depend on the window being
        // the active one on the desktop. It is read again on each pass, as every Tab moves it.
        QWidget *focus = dialog->focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
        QVERIFY2(report->isAncestorOf(dialog->focusWidget()),
                 qPrintable(QStringLiteral("Tab %1 left the section for %2")
                                .arg(i + 1)
                                .arg(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString())));
    }
    QCOMPARE(dialog->focusWidget()->objectName(), control);
    // The view stays on the section.
    const QRect shown(report->mapTo(dialog->scrollArea()->viewport(), QPoint(0, 0)), report->size());
    // Any overlap is enough, as a section may be taller than the view.
    QVERIFY(shown.intersects(dialog->scrollArea()->viewport()->rect()));
}

void ResultWorkspaceDialogTest::progressFollowsTheScrollAndNextStopsOnTheLastSection()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->smoothScrollingAction()->setChecked(false);
    dialog->resize(1280, 800);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // Called directly because nothing has been scrolled yet; the label, the buttons and the bar
    // are then checked for the start of the page.
    dialog->updateSectionProgress();
    QCOMPARE(dialog->positionLabel()->text(), QStringLiteral("OVERVIEW  \u00b7  SECTION 1 OF 8"));
    QVERIFY(!dialog->previousButton()->isEnabled());
    QCOMPARE(dialog->progressBar()->value(), 0);

    bar->setValue(bar->maximum());
    // The bar runs from 0 at the top to 1000 at the bottom. The wait allows for the update
    // arriving after the scroll itself.
    QTRY_COMPARE(dialog->progressBar()->value(), 1000);
    QVERIFY(dialog->previousButton()->isEnabled());
    QVERIFY2(!dialog->positionLabel()->text().startsWith(QStringLiteral("OVERVIEW")),
             qPrintable(dialog->positionLabel()->text()));

    // Next from the start moves to the second section.
    bar->setValue(0);
    QTRY_COMPARE(dialog->progressBar()->value(), 0);
    // Next must go through the second section's button, so that it shares the jump and the checked
    // state with a click on the button; the spy counts that click.
    QSignalSpy driversClicks(dialog->sectionButtons().at(1), &QPushButton::clicked);
    dialog->nextButton()->click();
    QCOMPARE(driversClicks.size(), 1);
}

// The typography pass scales every report label from its own size. Measured
// before the window style sheet was set, a 16 or 19 pt title was taken for
// an ordinary 11 pt line and came out as small as the text below it.
void ResultWorkspaceDialogTest::labelsAreScaledFromTheSizeTheWindowStyleSheetGivesThem()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    auto *atGlance = dialog->findChild<QLabel *>(QStringLiteral("vornAtGlanceTitle"));
    QVERIFY(atGlance);
    // The property keeps the size the label had before scaling. The expected 16 comes from the
    // window's style sheet, so the sheet has to be in place before the label is measured.
    QCOMPARE(atGlance->property("reportBasePointSize").toDouble(), 16.0);
    QLabel *systemTitle = nullptr;
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // Any one of the body system titles will do, so the search ends at the first.
        if (label->property("bodySystemTitle").toBool()) {
            systemTitle = label;
            break;
        }
    }
    QVERIFY(systemTitle);
    QCOMPARE(systemTitle->property("reportBasePointSize").toDouble(), 19.0);
}

// The test class is declared in this source file, so the moc output is included after it; without
// that include the functions behind Q_OBJECT would have no definition when linking.
VORNEXA_TEST_MAIN_WIDGETS(ResultWorkspaceDialogTest)
#include "tst_resultworkspacedialog.moc"
