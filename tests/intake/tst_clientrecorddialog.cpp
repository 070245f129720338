// The client record dialog with real widgets: required fields, the measure
// checks at save, what a save stores in the protected file, a failed save, the edit-mode refill, the
// weight chart, sizing, and the client field labels.

#include "LogRecorder.h"
#include "RecordingContext.h"
#include "TestSupport.h"

#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "workspace/ClientFieldLabels.h"
#include "workspace/ClientRecordDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The name under which the tests load, save and look for the record. It has to be the name the
// dialog's save uses: with another one, the checks that no file exists after a refused save would
// pass without proving anything.
const QString kFile = QStringLiteral("last_patient_info.json");

// Waits for the next modal window of type T, hands it to act, and stops.
template<typename T> void onNextModal(std::function<void(T *)> act)
{
    // Heap-allocated and without a parent, because this function returns before the modal window
    // opens. The timer then fires inside the modal's own event loop, so callers must arm it before
    // the call that blocks.
    auto *timer = new QTimer;
    // The lambda runs long after this function has returned, so it shares ownership of the clock
    // instead of holding a reference to a local.
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act, deadline] {
        // A modal window of another type does not match the cast. The timer leaves it open and
        // polls again until the deadline.
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before act runs, since act may spin an event loop while the window is still
            // up, and a second tick would then call act twice. deleteLater is used because the
            // timer is still emitting its own signal here.
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (deadline->elapsed() > 10000) {
            // After ten seconds the polling ends without a failure and without calling act. The
            // caller has to notice that itself, for example by a flag that act would have set.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// What a message box showed, copied while it was open so that a test can check it after the box
// has gone. The object must outlive the pending timer, which holds a bare pointer to it.
struct BoxSeen
{
    QString title;
    QString text;
    // Tells a box with empty texts from no box at all: it stays false when the wait runs out.
    bool seen = false;
};

// Arms the timer that answers the next message box. The texts are copied before accept() ends the
// box, because its owner may destroy it from then on.
void closeNextMessageBox(BoxSeen *seen)
{
    onNextModal<QMessageBox>([seen](QMessageBox *box) {
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->seen = true;
        box->accept();
    });
}

// Fills the four required fields with values that pass the save's checks. The default name has
// outer blanks and lower case on purpose: a save must turn it into "MARIA DELA CRUZ" while the
// field keeps it as typed. setText bypasses validators, so tests about typing use key clicks
// instead.
void typeRequired(ClientRecordDialog &dialog, const QString &name = QStringLiteral("  maria dela cruz "))
{
    // The fields come in the fixed order name, age, height, weight. The tests that index into this
    // list depend on that order.
    const QList<QLineEdit *> fields = dialog.requiredFields();
    fields.at(0)->setText(name);
    fields.at(1)->setText(QStringLiteral("42"));
    fields.at(2)->setText(QStringLiteral("158.5"));
    fields.at(3)->setText(QStringLiteral("61"));
}

// Selects an item by its exact, case-sensitive text. A failed check returns from this helper
// alone: the test is marked as failed but its next lines still run.
void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    // findText gives -1 for an unknown text, and setCurrentIndex(-1) would clear the selection,
    // leaving a later comparison to fail with a less telling message.
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
}

// Finds a condition's check box by its exact label. The callers use the result without a check, so
// the label they pass must match the dialog's text to the letter.
QCheckBox *conditionBox(ClientRecordDialog &dialog, const QString &label)
{
    for (QCheckBox *box : dialog.conditionBoxes()) {
        if (box->text() == label)
            return box;
    }
    return nullptr;
}

// A file that cannot be opened and an empty file both give an empty array. Tests that compare
// bytes before and after therefore first check that the earlier bytes are not empty, or two failed
// reads would count as equal.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the record back through the protected store, not from the raw file. A document without an
// object gives an empty object, so a bad load shows up as missing values in the comparisons that
// follow.
QJsonObject storedRecord()
{
    QString error;
    const QJsonDocument document = loadProtectedJson(kFile, &error);
    return document.object();
}

// The intake's fields page by page, in the order the operator fills them
// with Tab: "key" for a line, choice or text area, "screening:key", "male"
// (Tab stops on the checked sex alone, the arrow keys move to the other),
// "weight chart", "condition:n". The footer's Cancel and confirm buttons
// follow the last field of every page.
QList<QStringList> keyboardJourney()
{
    // The numbers 0 to 19 are positions in conditionBoxes(), whose size textsByMode checks to be
    // 20.
    QStringList conditions;
    for (int i = 0; i < 20; ++i)
        conditions << QStringLiteral("condition:%1").arg(i);
    // The position of a list is the index of its tab, and the first id in it is the field that
    // must get the focus when that page is turned to. Adding or moving a page or a field in the
    // dialog means changing this table to match.
    return {{"name", "age", "height", "weight", "male"},
            {"blood_pressure", "blood_sugar", "pulse", "temperature", "oxygen_saturation", "waist_cm"},
            {"diet", "sleep", "stress", "activity", "smoking", "alcohol", "activity_minutes_week"},
            {"screening:screen_known_diabetes", "screening:screen_family_diabetes", "screening:screen_hypertension",
             "screening:screen_active", "screening:screen_gestational", "screening:screen_weight_points",
             "weight chart"},
            {"hydration", "meals", "sleep_hours", "caffeine", "work_pattern", "concern_duration", "readiness",
             "preferred_focus", "food_preferences", "movement_context", "daily_barriers", "followup_preference",
             "medications", "supplements", "allergies", "pregnancy_status", "consultation_notes"},
            {"wellness_goals", "concerns"},
            conditions};
}

// Turns an id from keyboardJourney() into its widget. Ids with their own accessor are tried first,
// then the prefixed ones, and what is left is taken as a record key. An unknown id may give null,
// so the callers check the result.
QWidget *journeyField(const ClientRecordDialog &dialog, const QString &id)
{
    if (id == QLatin1String("male"))
        return dialog.maleChoice();
    if (id == QLatin1String("female"))
        return dialog.femaleChoice();
    if (id == QLatin1String("weight chart"))
        return dialog.weightChartButton();
    if (id == QLatin1String("cancel"))
        return dialog.cancelButton();
    if (id == QLatin1String("confirm"))
        return dialog.confirmButton();
    if (id == QLatin1String("wellness_goals"))
        return dialog.goalField();
    if (id == QLatin1String("concerns"))
        return dialog.concernsField();
    if (id == QLatin1String("consultation_notes"))
        return dialog.notesField();
    // section() with start 1 keeps what follows the first colon, so "screening:screen_active" asks
    // for "screen_active".
    if (id.startsWith(QLatin1String("screening:")))
        return dialog.screeningChoice(id.section(QLatin1Char(':'), 1));
    // "condition:3" gives the fourth box. value() returns null for an index past the end, where
    // at() would assert.
    if (id.startsWith(QLatin1String("condition:")))
        return dialog.conditionBoxes().value(id.section(QLatin1Char(':'), 1).toInt());
    // A key that belongs to a line edit is settled here. On null the key is looked up among the
    // choice boxes instead.
    if (QLineEdit *line = dialog.lineField(id))
        return line;
    return dialog.choiceField(id);
}

// Every answer as it stands, by its control, to see that moving typed
// nothing.
QMap<const QObject *, QString> answerTexts(const ClientRecordDialog &dialog)
{
    // Keyed by address, so two maps can be compared only when they come from the same dialog.
    // Equality covers the keys too: a control that appears or goes also counts as a change.
    QMap<const QObject *, QString> texts;
    // findChildren searches the whole tree, so the answers on tabs that are not shown are
    // included.
    for (const QLineEdit *line : dialog.findChildren<QLineEdit *>())
        texts.insert(line, line->text());
    for (const QPlainTextEdit *area : dialog.findChildren<QPlainTextEdit *>())
        texts.insert(area, area->toPlainText());
    for (const QComboBox *box : dialog.findChildren<QComboBox *>())
        texts.insert(box, box->currentText());
    // Check boxes, radio buttons and push buttons are all abstract buttons. Their state is kept as
    // "0" or "1", which catches a key press that toggles one by accident.
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        texts.insert(button, QString::number(button->isChecked()));
    return texts;
}

} // namespace

// Tests of the client record dialog against a real store in a temporary folder. A typical test
// fills a dialog, connects it with wire(), clicks the confirm button and then compares the stored
// record, the active client and the list of calls. The dialogs share the fixture's active client
// and context, and init() puts these back before each run. Functions ending in _data supply the
// rows for the test of the same name.
class ClientRecordDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a row cannot see the file,
    // client or calls that the row before it left.
    void init()
    {
        // This check must come first. When the folder could not be created its path is empty, and
        // a QDir with an empty path stands for the current directory, which the next line would
        // then delete.
        QVERIFY(scratch.isValid());
        QDir(scratch.path()).removeRecursively();
        // The scratch folder is made again, but not the "root" folder below it. Creating that one
        // is left to the store, as on a first save.
        QDir().mkpath(scratch.path());
        // Points the store at the scratch folder. Setting it on each run also undoes the unusable
        // root that failedSaveKeepsTheDialogOpen puts in place.
        qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(scratch.path() + QStringLiteral("/root")));
        active = ActiveClient();
        // The concern, goal and summary live behind functions that return references, outside the
        // fixture's ActiveClient, so resetting that object does not clear them.
        activeClientConcern().clear();
        activeClientGoal().clear();
        activeClientIntakeSummary().clear();
        calls.clear();
        // The context lives as long as the fixture. showRefusedWhileScanning sets this flag, and a
        // later test that opens the dialog through the same route would be refused if it stayed
        // on.
        context.scanning = false;
        // The recorded messages and kinds are cleared here, while the questions and answer texts
        // are not. The test that reads those clears them itself.
        context.presenter.messages.clear();
        context.presenter.kinds.clear();
    }

    void textsByMode_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("confirm");
        // The labels that must be found somewhere in the dialog for this mode. Their position and
        // order are not checked.
        QTest::addColumn<QStringList>("headerTexts");
        QTest::newRow("new") << false << "New wellness consultation"
                             << "Start session"
                             << QStringList{"CLIENT WELLNESS INTAKE", "Start a wellness consultation", "NEW RECORD"};
        QTest::newRow("edit") << true << "Edit client record"
                              << "Save changes"
                              << QStringList{"CLIENT RECORD UPDATE", "Edit client details", "EDITING ACTIVE RECORD"};
    }

    void textsByMode()
    {
        QFETCH(bool, edit);
        QFETCH(QString, title);
        QFETCH(QString, confirm);
        QFETCH(QStringList, headerTexts);
        // Built without a context: the third argument is optional, and the texts do not depend on
        // it.
        ClientRecordDialog dialog(edit ? ClientRecordDialog::Mode::Edit : ClientRecordDialog::Mode::NewRecord, &active);
        QCOMPARE(dialog.objectName(), QStringLiteral("patientFormDialog"));
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.confirmButton()->text(), confirm);
        QVERIFY(dialog.confirmButton()->isDefault());
        QCOMPARE(dialog.confirmButton()->property("variant").toString(), QStringLiteral("success"));
        QStringList labels;
        // This collects the field labels of every tab as well, which is why the header texts are
        // looked up in the list instead of being compared with it as a whole.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        for (const QString &text : headerTexts)
            QVERIFY2(labels.contains(text), qPrintable(text));

        QStringList tabs;
        for (int i = 0; i < dialog.tabs()->count(); ++i)
            tabs << dialog.tabs()->tabText(i);
        // Other tests address tabs by number, for instance 0 for "Client", 4 for "Personalize" and
        // 5 for "Concerns". A change of order here has to be carried over to them.
        QCOMPARE(tabs, (QStringList{"Client", "Recorded measures", "Lifestyle", "Screening", "Personalize", "Concerns",
                                    "Reported background"}));
        QCOMPARE(dialog.conditionBoxes().size(), 20);
        QCOMPARE(dialog.conditionBoxes().first()->text(), QStringLiteral("High Blood Pressure (Hypertension)"));
        QCOMPARE(dialog.conditionBoxes().last()->text(), QStringLiteral("Liver Stress / Elevated Enzymes"));
        QVERIFY(dialog.maleChoice()->isChecked());
        // isHidden() is asked because the dialog has not been shown: isVisible() would be false
        // for the label either way and prove nothing.
        QVERIFY(dialog.errorLabel()->isHidden());
    }

    void requiredFieldsBlockTheSave_data()
    {
        QTest::addColumn<QList<int>>("blank"); // indexes into name, age, height, weight
        // The tab open at the moment of the click. In the last two rows it is not the client tab,
        // so the jump back to tab 0 can be seen.
        QTest::addColumn<int>("shownTab");
        QTest::newRow("all four blank") << QList<int>{0, 1, 2, 3} << 0;
        QTest::newRow("only weight blank, concerns tab shown") << QList<int>{3} << 5;
        QTest::newRow("age and height as blanks, background tab shown") << QList<int>{1, 2} << 6;
    }

    // A save with a blank required field must change nothing outside the dialog. It names the
    // problem, marks the blank fields and takes the operator to the first of them.
    void requiredFieldsBlockTheSave()
    {
        QFETCH(QList<int>, blank);
        QFETCH(int, shownTab);
        // A client is already active, so the test can tell that the refused save neither replaced
        // nor cleared it.
        active.name = QStringLiteral("PREVIOUS CLIENT");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        // The fields get three blanks, not an empty text, so the save has to trim before it
        // decides that a field is blank.
        for (int index : blank)
            dialog.requiredFields().at(index)->setText(QStringLiteral("   "));
        dialog.show();
        // Qt reports a focus widget for the application only while one of its windows is active.
        // Without this and the wait below, the focus check after the click could not hold.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        dialog.tabs()->setCurrentIndex(shownTab);

        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);

        QVERIFY(dialog.isVisible());
        // A dialog's result is Rejected from the start, so this shows only that it was not
        // accepted. The visibility check above shows that it did not close.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.errorLabel()->isHidden());
        QCOMPARE(dialog.errorLabel()->text(),
                 QStringLiteral("Complete the four required client fields before continuing."));
        QCOMPARE(dialog.errorLabel()->property("role").toString(), QStringLiteral("statusError"));
        QCOMPARE(dialog.tabs()->currentIndex(), 0);
        // Marks must sit on the blank fields and nowhere else. For the row {1, 2} that means
        // marked for age and height, unmarked for name and weight.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(dialog.requiredFields().at(i)->property("invalid").toBool(), blank.contains(i));
        // The focus goes to the first blank field in list order: for {1, 2} that is the age.
        QCOMPARE(QApplication::focusWidget(), dialog.requiredFields().at(blank.first()));
        // init() emptied the folder, so a file at this path could come only from the save that was
        // refused.
        QVERIFY(!QFile::exists(dataFilePath(kFile)));
        QCOMPARE(active.name, QStringLiteral("PREVIOUS CLIENT"));
        QVERIFY(calls.isEmpty());

        // Typing into a marked field clears its mark and hides the message;
        // a blank keeps it.
        QLineEdit *first = dialog.requiredFields().at(blank.first());
        // The text does change here, from three blanks to one, but it is still blank once trimmed.
        // A handler that clears the mark on each change would fail.
        first->setText(QStringLiteral(" "));
        QVERIFY(first->property("invalid").toBool());
        QVERIFY(!dialog.errorLabel()->isHidden());
        // "7" is acceptable in each field that the rows can put first: name, age and weight.
        first->clear();
        QTest::keyClicks(first, QStringLiteral("7"));
        QVERIFY(!first->property("invalid").toBool());
        // The message goes as soon as this one field is filled. In the first row the other three
        // are still blank at that point, and the next save is what reports them again.
        QVERIFY(dialog.errorLabel()->isHidden());
    }

    // One save that covers each kind of answer: lines, text areas, choices, screening answers, the
    // sex and the conditions. Several answers carry outer blanks to show that they are trimmed.
    void saveStoresTheAnswersAndMakesTheClientActive()
    {
        active.name = QStringLiteral("PREVIOUS CLIENT");
        // Both the old name and the old concern have to be gone after the save, the first replaced
        // and the second overwritten by the new text.
        activeClientConcern() = QStringLiteral("old concern");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        dialog.femaleChoice()->setChecked(true);
        choose(dialog.choiceField("pulse"), "Fast");
        choose(dialog.choiceField("smoking"), "No");
        choose(dialog.choiceField("hydration"), QStringLiteral("4–6 glasses"));
        choose(dialog.choiceField("followup_preference"), "Review in 2 weeks");
        dialog.lineField("waist_cm")->setText("80.5");
        dialog.lineField("medications")->setText("  None reported ");
        dialog.screeningChoice("screen_known_diabetes")->setCurrentIndex(2);  // "No"
        dialog.screeningChoice("screen_family_diabetes")->setCurrentIndex(1); // "Yes"
        dialog.screeningChoice("screen_weight_points")->setCurrentIndex(3);   // "2 points"
        dialog.notesField()->setPlainText(" Night shift \n");
        dialog.concernsField()->setPlainText("  Tired in the afternoon.\n");
        dialog.goalField()->setPlainText(" More energy ");
        // Checked in the reverse of their order on the page. The stored list must still follow the
        // page, with the blood pressure entry first.
        conditionBox(dialog, "Anemia or Low Iron")->setChecked(true);
        conditionBox(dialog, "High Blood Pressure (Hypertension)")->setChecked(true);
        dialog.show();

        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        const QJsonObject record = storedRecord();
        // The record holds a key for unanswered fields too. This count is what proves it, since
        // reading a missing key also gives an empty string. A field added to the intake changes
        // the number.
        QCOMPARE(record.size(), 45);
        QCOMPARE(record.value("name").toString(), QStringLiteral("MARIA DELA CRUZ"));
        QCOMPARE(record.value("gender").toString(), QStringLiteral("Female"));
        QCOMPARE(record.value("pulse").toString(), QStringLiteral("Fast"));
        // An unanswered choice is stored as an empty string, not as the text of the box's first
        // entry.
        QCOMPARE(record.value("temperature").toString(), QString());
        QCOMPARE(record.value("hydration").toString(), QStringLiteral("4–6 glasses"));
        QCOMPARE(record.value("followup_preference").toString(), QStringLiteral("Review in 2 weeks"));
        QCOMPARE(record.value("waist_cm").toString(), QStringLiteral("80.5"));
        QCOMPARE(record.value("medications").toString(), QStringLiteral("None reported"));
        QCOMPARE(record.value("screen_known_diabetes").toString(), QStringLiteral("No"));
        QCOMPARE(record.value("screen_family_diabetes").toString(), QStringLiteral("Yes"));
        QCOMPARE(record.value("screen_active").toString(), QString());
        // Screening answers are stored by the item's data, not its label: "2 points" on the screen
        // becomes "2" in the record.
        QCOMPARE(record.value("screen_weight_points").toString(), QStringLiteral("2"));
        QCOMPARE(record.value("consultation_notes").toString(), QStringLiteral("Night shift"));
        QCOMPARE(record.value("concerns").toString(), QStringLiteral("Tired in the afternoon."));
        // The same text is stored under both keys, so a change to how concerns are written has to
        // reach both.
        QCOMPARE(record.value("complaints"), record.value("concerns"));
        QCOMPARE(record.value("wellness_goals").toString(), QStringLiteral("More energy"));
        QCOMPARE(record.value("conditions").toArray(),
                 QJsonArray({"High Blood Pressure (Hypertension)", "Anemia or Low Iron"}));

        QCOMPARE(active.name, QStringLiteral("MARIA DELA CRUZ"));
        QCOMPARE(active.sex, QStringLiteral("Female"));
        QCOMPARE(active.height, QStringLiteral("158.5"));
        QCOMPARE(activeClientConcern(), QStringLiteral("Tired in the afternoon."));
        // The summary lists answered items only: pulse and smoking are there, and no line stands
        // for the unanswered vitals. Hydration and the waist, though answered, are not part of it.
        // The conditions follow two empty lines and their heading. editRefill reads text of this
        // same layout back into the fields.
        QCOMPARE(activeClientIntakeSummary(),
                 QStringLiteral("Pulse Rate: Fast\nSmoking: No\n\n\nReported Known Conditions:\n"
                                "High Blood Pressure (Hypertension), Anemia or Low Iron"));
        // New record: the scan session is reset first, with the previous
        // client already cleared; then the window refreshes and the cue plays.
        QCOMPARE(calls, (QStringList{"reset:", "summary:MARIA DELA CRUZ", "workflow", "cue:client_ready"}));
    }

    // Edit mode fills the required fields from the active client, so changing the weight alone is
    // enough for a valid save.
    void editSaveDoesNotReset()
    {
        active.name = QStringLiteral("MARIA DELA CRUZ");
        active.age = QStringLiteral("42");
        active.height = QStringLiteral("158");
        active.weight = QStringLiteral("60");
        active.sex = QStringLiteral("Male");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::Edit, &active, &context);
        wire(dialog);
        dialog.requiredFields().at(3)->setText(QStringLiteral("59.5"));
        dialog.show();
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // There is no "reset:" entry: saving an edit must not announce a new record, as that would
        // reset the session of the client being edited. The rest of the sequence is the same as
        // for a new one.
        QCOMPARE(calls, (QStringList{"summary:MARIA DELA CRUZ", "workflow", "cue:client_ready"}));
        QCOMPARE(active.weight, QStringLiteral("59.5"));
        QCOMPARE(storedRecord().value("weight").toString(), QStringLiteral("59.5"));
    }

    // Shows the two stages of checking. The validator refuses impossible characters while typing
    // but has to let "5" through, as it may become "58.5"; the range is therefore checked at save.
    void partlyTypedHeightIsRefusedThenSavedOnceCorrected()
    {
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        QLineEdit *height = dialog.requiredFields().at(2);
        height->clear();
        // Key clicks pass through the field's validator, which setText would bypass.
        QTest::keyClicks(height, QStringLiteral("5"));
        QCOMPARE(height->text(), QStringLiteral("5"));  // intermediate input for the validator
        QTest::keyClicks(height, QStringLiteral("x,")); // not a number: refused while typing
        QCOMPARE(height->text(), QStringLiteral("5"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));

        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        // The test presenter notes a message as title and text joined by "|". "5" is a number, but
        // it lies below the lower limit of 30.
        QCOMPARE(context.presenter.messages,
                 QStringList{QStringLiteral("Check the intake|Height must be a number from 30 to 250 cm.")});
        QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
        QVERIFY(!QFile::exists(dataFilePath(kFile)));
        QVERIFY(!active.hasClient());
        QVERIFY(calls.isEmpty());
        // The dialog remembers its focus child even while its window is inactive, so this can be
        // checked at once. The application-wide check needs the window active again, and that may
        // take a few event loop turns.
        QCOMPARE(dialog.focusWidget(), height);
        QApplication::setActiveWindow(&dialog);
        QTRY_COMPARE(QApplication::focusWidget(), height);

        // The operator finishes typing where the focus already is.
        QTest::keyClicks(height, QStringLiteral("8.5"));
        // The "5" left in the field plus the keys "8.5" make "58.5", which lies between 30 and
        // 250. The mark goes with the typing, before the next save.
        QVERIFY(!height->property("invalid").toBool());
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(storedRecord().value("height").toString(), QStringLiteral("58.5"));
        QCOMPARE(active.height, QStringLiteral("58.5"));
    }

    // The rows sit just outside the limits, such as 0 and 121 for ages 1 to 120, or 29.9 and 250.1
    // for heights 30 to 250. The rest are a fraction where a whole number is needed, a half-typed
    // value and a word. measuresOnTheirBoundsAreSaved covers the limits themselves.
    void measureOutOfRangeIsRefusedAtSave_data()
    {
        QTest::addColumn<int>("field"); // index into name, age, height, weight
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString age = QStringLiteral("Age must be a whole number from 1 to 120.");
        const QString height = QStringLiteral("Height must be a number from 30 to 250 cm.");
        const QString weight = QStringLiteral("Weight must be a number from 1 to 500 kg.");
        QTest::newRow("age 0") << 1 << "0" << age;
        QTest::newRow("age 121") << 1 << "121" << age;
        QTest::newRow("age 20.5") << 1 << "20.5" << age;
        QTest::newRow("height 29.9") << 2 << "29.9" << height;
        QTest::newRow("height 250.1") << 2 << "250.1" << height;
        QTest::newRow("height 5") << 2 << "5" << height;
        QTest::newRow("height tall") << 2 << "tall" << height;
        QTest::newRow("weight 0.5") << 3 << "0.5" << weight;
        QTest::newRow("weight 500.1") << 3 << "500.1" << weight;
    }

    void measureOutOfRangeIsRefusedAtSave()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);

        // The previous client's stored record must stay byte for byte.
        QVERIFY(saveClientIntakeRecord(
            QJsonObject{{"name", "PREVIOUS CLIENT"}, {"age", "50"}, {"height", "170"}, {"weight", "70"}}));
        const QString path = dataFilePath(kFile);
        const QByteArray before = fileBytes(path);
        // Without this, an unreadable file would give empty bytes both times and the comparison
        // after the click would pass.
        QVERIFY(!before.isEmpty());
        // The store's backups lie in a folder beside the record. Comparing its listing shows that
        // a refused save did not even start the work of replacing the file. A folder that does not
        // exist lists as empty.
        const QDir backups(QFileInfo(path).dir().filePath(QStringLiteral("backups")));
        const QStringList backupsBefore = backups.entryList(QDir::Files);

        active.name = QStringLiteral("PREVIOUS CLIENT");
        activeClientConcern() = QStringLiteral("previous concern");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        QLineEdit *edit = dialog.requiredFields().at(field);
        // setText gets a value such as "tall" past the validator, so the check at save is the one
        // under test.
        edit->setText(text); // as typed, or as an older record refills it
        choose(dialog.choiceField("diet"), "Keto");
        dialog.concernsField()->setPlainText(QStringLiteral("Headaches"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        // The concerns tab is in front at the click, so landing on tab 0 must come from the
        // refused save.
        dialog.tabs()->setCurrentIndex(5);

        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);

        // Comparing the whole list also proves that a single warning was shown, not one for each
        // stage of the check.
        QCOMPARE(context.presenter.messages, QStringList{QStringLiteral("Check the intake|") + message});
        QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.tabs()->currentIndex(), 0);
        // The field holds the dialog's focus, which it gets back with the
        // window once the warning is gone.
        QCOMPARE(dialog.focusWidget(), edit);
        QApplication::setActiveWindow(&dialog);
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QVERIFY(edit->property("invalid").toBool());
        // The refused value stays as it was, so the operator can correct it. It is neither cleared
        // nor moved to the nearest limit.
        QCOMPARE(edit->text(), text);
        // The name still has its blanks and lower case: trimming and upper case belong to the
        // stored record, not to the field on the screen.
        QCOMPARE(dialog.requiredFields().at(0)->text(), QStringLiteral("  maria dela cruz "));
        QCOMPARE(dialog.choiceField("diet")->currentText(), QStringLiteral("Keto"));
        QCOMPARE(dialog.concernsField()->toPlainText(), QStringLiteral("Headaches"));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(backups.entryList(QDir::Files), backupsBefore);
        QCOMPARE(active.name, QStringLiteral("PREVIOUS CLIENT"));
        QCOMPARE(activeClientConcern(), QStringLiteral("previous concern"));
        QVERIFY(calls.isEmpty());
    }

    // The limit of 4,000 characters is inclusive and applies to the trimmed text. The rows cover
    // both text areas and a single-line answer, as these are different widgets with the same
    // limit. Rows that are saved have no message.
    void freeTextOverTheLimitIsRefusedAtSave_data()
    {
        QTest::addColumn<QString>("field"); // record key of the free-text answer
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        QTest::newRow("concerns 4,001 characters")
            << "concerns" << 4001 << false << "Concerns can hold at most 4,000 characters.";
        QTest::newRow("concerns 4,000 characters") << "concerns" << 4000 << true << "";
        QTest::newRow("goal 4,001 characters")
            << "wellness_goals" << 4001 << false << "The wellness goal can hold at most 4,000 characters.";
        QTest::newRow("notes 4,001 characters")
            << "consultation_notes" << 4001 << false << "Other useful context can hold at most 4,000 characters.";
        QTest::newRow("allergies 4,001 characters")
            << "allergies" << 4001 << false << "Allergies can hold at most 4,000 characters.";
        QTest::newRow("allergies 4,000 characters") << "allergies" << 4000 << true << "";
    }

    void freeTextOverTheLimitIsRefusedAtSave()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(bool, saved);
        QFETCH(QString, message);

        // A record is stored first, so a refused save can be shown to leave it as it is.
        QVERIFY(saveClientIntakeRecord(
            QJsonObject{{"name", "PREVIOUS CLIENT"}, {"age", "50"}, {"height", "170"}, {"weight", "70"}}));
        const QString path = dataFilePath(kFile);
        const QByteArray before = fileBytes(path);
        QVERIFY(!before.isEmpty());

        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        // Words and blanks, with blanks around that trimming removes.
        QString text = QStringLiteral("Ache ").repeated(length / 5 + 1).left(length - 1) + QLatin1Char('x');
        // For 4,001 the word is repeated 801 times, giving 4,005 characters, cut to 4,000, and the
        // "x" makes 4,001. The "x" at the end matters: a blank there would be trimmed and the
        // length would no longer be exact.
        QCOMPARE(text.size(), length);
        // Adds four blanks in all, so the row with 4,000 characters puts in 4,004 and must still
        // be saved. Counting before trimming would refuse it.
        text = QStringLiteral("  ") + text + QStringLiteral(" \n");
        QWidget *widget = nullptr;
        if (field == QLatin1String("concerns"))
            widget = dialog.concernsField();
        else if (field == QLatin1String("wellness_goals"))
            widget = dialog.goalField();
        else if (field == QLatin1String("consultation_notes"))
            widget = dialog.notesField();
        else
            widget = dialog.lineField(field);
        QVERIFY(widget);
        // Text areas and line edits have no common setter, so the widget's type decides which one
        // is called.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            plain->setPlainText(text);
        else
            qobject_cast<QLineEdit *>(widget)->setText(text);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        // Starts on the client tab. None of the free-text fields is there, so the tab has to
        // change for the field to be shown.
        dialog.tabs()->setCurrentIndex(0);

        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);

        if (saved) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(context.presenter.messages.isEmpty());
            // The stored length equals the trimmed length: the outer blanks are gone and nothing
            // was cut from the text itself.
            QCOMPARE(storedRecord().value(field).toString().size(), length);
            return;
        }
        QCOMPARE(context.presenter.messages, QStringList{QStringLiteral("Check the intake|") + message});
        QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The field's tab is shown and the field has the focus.
        QVERIFY(dialog.tabs()->currentWidget()->isAncestorOf(widget));
        QCOMPARE(dialog.focusWidget(), widget);
        QVERIFY(widget->property("invalid").toBool());
        QCOMPARE(fileBytes(path), before);
        QVERIFY(calls.isEmpty());
    }

    void measuresOnTheirBoundsAreSaved_data()
    {
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("weight");
        QTest::newRow("lower bounds") << "1"
                                      << "30"
                                      << "1";
        QTest::newRow("upper bounds") << "120"
                                      << "250"
                                      << "500";
    }

    // Limits count as valid, so each pair of rows saves with the smallest and the largest accepted
    // values.
    void measuresOnTheirBoundsAreSaved()
    {
        QFETCH(QString, age);
        QFETCH(QString, height);
        QFETCH(QString, weight);
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        dialog.requiredFields().at(1)->setText(age);
        dialog.requiredFields().at(2)->setText(height);
        dialog.requiredFields().at(3)->setText(weight);
        dialog.show();
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QJsonObject record = storedRecord();
        // Measures are stored as text in the form in which they were typed: "30" stays "30" and
        // gains no decimals.
        QCOMPARE(record.value("age").toString(), age);
        QCOMPARE(record.value("height").toString(), height);
        QCOMPARE(record.value("weight").toString(), weight);
        QCOMPARE(active.age, age);
    }

    // A save that passes the checks but cannot be written must leave the dialog, its answers and
    // the active client as they were, so that the operator can try again.
    void failedSaveKeepsTheDialogOpen()
    {
        const QString blocker = scratch.path() + QStringLiteral("/blocker");
        // An ordinary file is put where the store needs a folder. Nothing can be created below a
        // file, whatever rights the user has, so the failure does not depend on how the tests are
        // run.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(blocker + QStringLiteral("/root")));

        active.name = QStringLiteral("PREVIOUS CLIENT");
        activeClientConcern() = QStringLiteral("previous concern");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        choose(dialog.choiceField("diet"), "Keto");
        dialog.concernsField()->setPlainText(QStringLiteral("Headaches"));
        dialog.show();

        vornexa::test::LogRecorder log;
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        // Exactly one log line for the failure. The count is taken before the second save below,
        // so it speaks for the first click alone.
        QCOMPARE(log.warningsMatching(QStringLiteral("^\\[Client session\\] ")), 1);

        QCOMPARE(context.presenter.messages.size(), 1);
        QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
        const QString box = context.presenter.messages.first();
        // The message is checked in three parts, its title, the statement for the operator and the
        // cause, so the wording between them is left free.
        QVERIFY2(box.startsWith(QStringLiteral("Storage Error|")), qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("could not be saved")), qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("Could not create protected data directory")), qPrintable(box));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.requiredFields().at(0)->text(), QStringLiteral("  maria dela cruz "));
        QCOMPARE(dialog.choiceField("diet")->currentText(), QStringLiteral("Keto"));
        QCOMPARE(dialog.concernsField()->toPlainText(), QStringLiteral("Headaches"));
        // The old client is still active, which means that the dialog replaces it only after the
        // record has been written.
        QCOMPARE(active.name, QStringLiteral("PREVIOUS CLIENT"));
        QCOMPARE(activeClientConcern(), QStringLiteral("previous concern"));
        QVERIFY(calls.isEmpty());

        // Once the store can write again, the same dialog saves.
        qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(scratch.path() + QStringLiteral("/root")));
        // The same dialog now saves without being filled in again. It also shows that the data
        // root is looked up anew for a save and not kept from the first attempt.
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(storedRecord().value("diet").toString(), QStringLiteral("Keto"));
    }

    // The Cancel button closes the dialog although a name has been typed. Escape and the window's
    // close behave differently, as the next test shows.
    void cancelChangesNothing()
    {
        active.name = QStringLiteral("PREVIOUS CLIENT");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        wire(dialog);
        typeRequired(dialog);
        dialog.show();
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!QFile::exists(dataFilePath(kFile)));
        QCOMPARE(active.name, QStringLiteral("PREVIOUS CLIENT"));
        QVERIFY(calls.isEmpty());
    }

    // Escape (after a selector's list closed, say) and the window's close
    // ask before typed work goes; the safe answer keeps the intake. With
    // nothing typed, or only what edit mode filled in, they close at once.
    void escapeAndCloseAskBeforeTypedWorkIsDropped_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClose");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("escape, typed name, kept")
            << false << QStringLiteral("Maria") << false << false << true << false;
        QTest::newRow("escape, typed name, discarded")
            << false << QStringLiteral("Maria") << false << true << true << true;
        QTest::newRow("close, typed name, kept") << false << QStringLiteral("Maria") << true << false << true << false;
        QTest::newRow("escape, nothing typed") << false << QString() << false << false << false << true;
        QTest::newRow("close, nothing typed") << false << QString() << true << false << false << true;
        QTest::newRow("escape, edit mode as refilled") << true << QString() << false << false << false << true;
        QTest::newRow("escape, edit mode changed") << true << QStringLiteral("X") << false << false << true << false;
    }

    void escapeAndCloseAskBeforeTypedWorkIsDropped()
    {
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(bool, byClose);
        QFETCH(bool, discard);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        active.name = QStringLiteral("PREVIOUS CLIENT");
        active.age = QStringLiteral("40");
        // init() leaves these two lists alone, so a question from an earlier row would otherwise
        // be counted here.
        context.presenter.questions.clear();
        context.presenter.answerTexts.clear();
        // The presenter gives this as its answer to the question. True stands for the first
        // button, "Discard".
        context.presenter.answer = discard;
        ClientRecordDialog dialog(edit ? ClientRecordDialog::Mode::Edit : ClientRecordDialog::Mode::NewRecord, &active,
                                  &context);
        wire(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QLineEdit *name = dialog.requiredFields().first();
        name->setFocus();
        // Puts the cursor at the end with nothing selected, so the keys add to a refilled name and
        // do not replace it: "PREVIOUS CLIENT" becomes "PREVIOUS CLIENTX".
        name->end(false);
        if (!typed.isEmpty())
            QTest::keyClicks(name, typed);
        if (byClose)
            dialog.close();
        else
            QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(context.presenter.questions.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(context.presenter.answerTexts.first(), QStringLiteral("Discard|Keep editing"));
        QCOMPARE(dialog.isVisible(), !closed);
        if (!closed)
            QCOMPARE(name->text(), (edit ? QStringLiteral("PREVIOUS CLIENT") : QString()) + typed);
        QVERIFY(calls.isEmpty());
        // Set back by hand, because init() does not reset the answer.
        context.presenter.answer = false;
    }

    // "fromRecord" says whether the stored record may be used, which depends on its name matching
    // the active client's, case ignored. The last row has a matching record but an empty summary,
    // to show that the two sources are used independently.
    void editRefill_data()
    {
        QTest::addColumn<QString>("activeName");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("fromRecord");
        const QString summary = QStringLiteral("Blood Pressure: 130/85\nPulse Rate: Fast\nTemperature: Mild\n"
                                               "Smoking: No\n\n\nReported Known Conditions:\nAnemia or Low Iron");
        QTest::newRow("same client") << QStringLiteral("MARIA DELA CRUZ") << summary << true;
        QTest::newRow("same client, other case") << QStringLiteral("Maria Dela Cruz") << summary << true;
        QTest::newRow("another client") << QStringLiteral("JOSE RIZAL") << summary << false;
        QTest::newRow("same client, empty summary") << QStringLiteral("MARIA DELA CRUZ") << QString() << true;
    }

    // Edit mode draws on three sources: the required fields and concerns come from the active
    // client, the vitals, smoking and the conditions from the summary text, and the remaining
    // answers from the stored record. A record of another client must not leak into the form.
    void editRefill()
    {
        QFETCH(QString, activeName);
        QFETCH(QString, summary);
        QFETCH(bool, fromRecord);

        QJsonObject stored;
        stored.insert("name", "MARIA DELA CRUZ");
        stored.insert("waist_cm", "82");
        stored.insert("activity_minutes_week", "150");
        stored.insert("screen_weight_points", "2");
        stored.insert("screen_hypertension", "Yes");
        // Differs from the box's item in case only, so it must select that item and not add a
        // second one.
        stored.insert("hydration", QStringLiteral("7–8 GLASSES"));
        // Not among the box's items. It must be added, or editing the client would lose the
        // answer.
        stored.insert("meals", "Two big meals");
        stored.insert("sleep_hours", "6.5");
        stored.insert("allergies", "Shellfish");
        stored.insert("consultation_notes", "Line one\nLine two");
        QVERIFY(saveProtectedJson(kFile, QJsonDocument(stored)));

        active.name = activeName;
        active.age = QStringLiteral("42");
        active.height = QStringLiteral("158");
        active.weight = QStringLiteral("60");
        active.sex = QStringLiteral(" female");
        activeClientConcern() = QStringLiteral("Low energy");
        activeClientIntakeSummary() = summary;
        // A trimmed-differently sex text is not "female": Male stays checked.
        ClientRecordDialog dialog(ClientRecordDialog::Mode::Edit, &active);

        // The name keeps the active client's spelling, also when the stored record has it in
        // another case.
        QCOMPARE(dialog.requiredFields().at(0)->text(), activeName);
        QCOMPARE(dialog.requiredFields().at(3)->text(), QStringLiteral("60"));
        QVERIFY(dialog.maleChoice()->isChecked());
        QCOMPARE(dialog.concernsField()->toPlainText(), QStringLiteral("Low energy"));
        // The goal is empty in both places: init() cleared it and the stored record has none.
        QCOMPARE(dialog.goalField()->toPlainText(), QString());

        QComboBox *points = dialog.screeningChoice("screen_weight_points");
        QComboBox *hydration = dialog.choiceField("hydration");
        QComboBox *meals = dialog.choiceField("meals");
        if (fromRecord) {
            QCOMPARE(dialog.lineField("waist_cm")->text(), QStringLiteral("82"));
            QCOMPARE(dialog.lineField("activity_minutes_week")->text(), QStringLiteral("150"));
            // The record holds the item's data, so the comparison is with currentData(). The text
            // on the screen would be "2 points".
            QCOMPARE(points->currentData().toString(), QStringLiteral("2"));
            QCOMPARE(dialog.screeningChoice("screen_hypertension")->currentData().toString(), QStringLiteral("Yes"));
            QCOMPARE(hydration->currentText(), QStringLiteral("7–8 glasses"));
            // Still six items, so the value in capitals was matched and not appended.
            QCOMPARE(hydration->count(), 6);
            QCOMPARE(meals->currentText(), QStringLiteral("Two big meals"));
            // Six items plus the appended one. The branch below, where the record is not used,
            // finds six.
            QCOMPARE(meals->count(), 7);
            QCOMPARE(dialog.lineField("sleep_hours")->text(), QStringLiteral("6.5"));
            QCOMPARE(dialog.lineField("allergies")->text(), QStringLiteral("Shellfish"));
            QCOMPARE(dialog.notesField()->toPlainText(), QStringLiteral("Line one\nLine two"));
        } else {
            QCOMPARE(dialog.lineField("waist_cm")->text(), QString());
            QCOMPARE(points->currentIndex(), 0);
            QCOMPARE(dialog.screeningChoice("screen_hypertension")->currentIndex(), 0);
            QCOMPARE(hydration->currentIndex(), 0);
            QCOMPARE(meals->count(), 6);
            QCOMPARE(dialog.lineField("allergies")->text(), QString());
            QCOMPARE(dialog.notesField()->toPlainText(), QString());
        }

        // These fields follow the summary alone. In the row for another client they are filled
        // although the stored record is ignored.
        if (summary.isEmpty()) {
            QCOMPARE(dialog.lineField("blood_pressure")->text(), QString());
            QCOMPARE(dialog.choiceField("pulse")->currentIndex(), 0);
            for (QCheckBox *box : dialog.conditionBoxes())
                QVERIFY(!box->isChecked());
        } else {
            QCOMPARE(dialog.lineField("blood_pressure")->text(), QStringLiteral("130/85"));
            QCOMPARE(dialog.choiceField("pulse")->currentText(), QStringLiteral("Fast"));
            QCOMPARE(dialog.choiceField("temperature")->currentText(), QStringLiteral("Mild"));
            QCOMPARE(dialog.choiceField("smoking")->currentText(), QStringLiteral("No"));
            // The summary has no line for the diet, so that box stays on its first entry.
            QCOMPARE(dialog.choiceField("diet")->currentIndex(), 0);
            // Each box is compared, so a condition checked by mistake fails as well as one that is
            // missing.
            for (QCheckBox *box : dialog.conditionBoxes())
                QCOMPARE(box->isChecked(), box->text() == QLatin1String("Anemia or Low Iron"));
        }

        // Saving unchanged keeps an appended value as it was.
        dialog.saveClientIntake();
        if (fromRecord)
            QCOMPARE(storedRecord().value("meals").toString(), QStringLiteral("Two big meals"));
    }

    // The sex is compared without regard to case, but not trimmed: editRefill shows that " female"
    // leaves Male checked.
    void femaleRefill()
    {
        active.name = QStringLiteral("ANA");
        active.sex = QStringLiteral("FEMALE");
        ClientRecordDialog dialog(ClientRecordDialog::Mode::Edit, &active);
        QVERIFY(dialog.femaleChoice()->isChecked());
    }

    void measuresResetTheWeightCategory_data()
    {
        QTest::addColumn<int>("field"); // 2 height, 3 weight
        QTest::newRow("height") << 2;
        QTest::newRow("weight") << 3;
    }

    // The points are read from a chart by height and weight, so a change to either makes the
    // chosen category stale, and it goes back to unanswered.
    void measuresResetTheWeightCategory()
    {
        QFETCH(int, field);
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active);
        // The fields need text first, or Backspace would have nothing to delete and no change
        // would be reported.
        typeRequired(dialog);
        QComboBox *points = dialog.screeningChoice("screen_weight_points");
        QStringList items;
        // Label and data are joined as "label=data", so one comparison covers both. The unanswered
        // entry has empty data, which gives "Not selected=".
        for (int i = 0; i < points->count(); ++i)
            items << points->itemText(i) + QLatin1Char('=') + points->itemData(i).toString();
        QCOMPARE(items, (QStringList{"Not selected=", "0 points=0", "1 points=1", "2 points=2", "3 points=3"}));
        // Index 4 is "3 points", since the unanswered entry takes index 0.
        points->setCurrentIndex(4);
        // A real key press, as the operator would make it: it turns "158.5" into "158." or "61"
        // into "6".
        QTest::keyClick(dialog.requiredFields().at(field), Qt::Key_Backspace);
        QCOMPARE(points->currentIndex(), 0);
        QCOMPARE(points->currentText(), QStringLiteral("Not selected"));
        // The counter-check: the waist is a measure too, but not one the chart uses, so the choice
        // must survive its change.
        points->setCurrentIndex(2);
        dialog.lineField("waist_cm")->setText("90");
        QCOMPARE(points->currentIndex(), 2);
    }

    void weightChartRows_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("intro") << 0 << "Select points using height and weight in pounds. Below the 1-point range = 0.";
        QTest::newRow("header") << 1 << "Height | 1 point | 2 points | 3 points";
        QTest::newRow("4'10") << 2 << QStringLiteral("4'10: 119–142 | 143–190 | 191+");
        QTest::newRow("4'11") << 3 << QStringLiteral("4'11: 124–147 | 148–197 | 198+");
        QTest::newRow("5'0") << 4 << QStringLiteral("5'0: 128–152 | 153–203 | 204+");
        QTest::newRow("5'6") << 10 << QStringLiteral("5'6: 155–185 | 186–246 | 247+");
        QTest::newRow("5'11") << 15 << QStringLiteral("5'11: 179–214 | 215–285 | 286+");
        QTest::newRow("6'0") << 16 << QStringLiteral("6'0: 184–220 | 221–293 | 294+");
        QTest::newRow("6'3") << 19 << QStringLiteral("6'3: 200–239 | 240–318 | 319+");
        QTest::newRow("6'4") << 20 << QStringLiteral("6'4: 205–245 | 246–327 | 328+");
        QTest::newRow("units") << 21
                               << "1 inch = 2.54 cm; 1 pound = 0.45359237 kg. If the chart does not fit, leave "
                                  "unanswered.";
        QTest::newRow("source") << 22
                                << "Source: CDC/ADA Prediabetes Risk Test, CS300699-A. Points are not a "
                                   "percentage or glucose estimate.";
    }

    void weightChartRows()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        const QStringList lines = ClientRecordDialog::weightChartText().split(QLatin1Char('\n'));
        // Two lines on top, 19 heights from 4'10 to 6'4 and two notes make 23.
        QCOMPARE(lines.size(), 23);
        QCOMPARE(lines.at(line), text);
    }

    // Checks the rows that weightChartRows does not spell out. A mistyped number in one of them
    // would break the sequence or leave a gap between two ranges.
    void weightChartRowsAreOrdered()
    {
        // Every row one inch taller than the last, each range starting one
        // pound above the previous range's end.
        const QStringList lines = ClientRecordDialog::weightChartText().split(QLatin1Char('\n'));
        // Groups 1 and 2 are feet and inches, 3 and 4 the one-point range, 5 and 6 the two-point
        // range, and 7 the start of three points. The ranges are written with an en dash, so a
        // plain hyphen does not match.
        QRegularExpression row(QStringLiteral("^(\\d)'(\\d+): (\\d+)–(\\d+) \\| (\\d+)–(\\d+) \\| (\\d+)\\+$"));
        // 57 inches, one less than the first row, so that 4'10, which is 58, passes the same check
        // as the rows after it.
        int previousInches = 4 * 12 + 9;
        int previousLow = 0;
        for (int i = 2; i <= 20; ++i) {
            const QRegularExpressionMatch m = row.match(lines.at(i));
            QVERIFY2(m.hasMatch(), qPrintable(lines.at(i)));
            const int inches = m.captured(1).toInt() * 12 + m.captured(2).toInt();
            QCOMPARE(inches, previousInches + 1);
            previousInches = inches;
            // In the first row the one-point range ends at 142 and the next must start at 143. No
            // weight in whole pounds may fall between two ranges or into both.
            QCOMPARE(m.captured(5).toInt(), m.captured(4).toInt() + 1);
            QCOMPARE(m.captured(7).toInt(), m.captured(6).toInt() + 1);
            // The lowest weight has to grow with the height, as from 119 to 124 in the first two
            // rows. Starting from 0 lets the first row pass.
            QVERIFY(m.captured(3).toInt() > previousLow);
            previousLow = m.captured(3).toInt();
        }
    }

    // Without a context the chart opens in a real message box.
    void weightChartButtonShowsTheChart()
    {
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active);
        dialog.show();
        BoxSeen box;
        // Must be armed before the click, which does not return until the box is closed.
        closeNextMessageBox(&box);
        QTest::mouseClick(dialog.weightChartButton(), Qt::LeftButton);
        // Fails when no box came up in time, before its empty texts are compared.
        QVERIFY(box.seen);
        QCOMPARE(box.title, QStringLiteral("CDC screening weight chart"));
        QCOMPARE(box.text, ClientRecordDialog::weightChartText());
    }

    // With a context the chart goes to the context's presenter. That one only records it here, so
    // no window opens and no timer is needed.
    void weightChartGoesThroughTheWorkstationMessages()
    {
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        dialog.show();
        QTest::mouseClick(dialog.weightChartButton(), Qt::LeftButton);
        QCOMPARE(context.presenter.messages,
                 QStringList{QStringLiteral("CDC screening weight chart|") + ClientRecordDialog::weightChartText()});
        QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Information});
    }

    // The box starts with eight items on "Keto". A known text must keep the count, whatever its
    // case or outer blanks, and an unknown one raises it to nine and becomes the selection.
    void selectOrAdd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("count");
        QTest::newRow("blank changes nothing") << QStringLiteral("   ") << QStringLiteral("Keto") << 8;
        QTest::newRow("other case selects the item") << QStringLiteral("fast food") << QStringLiteral("Fast Food") << 8;
        QTest::newRow("blanks around select the item")
            << QStringLiteral(" Balanced ") << QStringLiteral("Balanced") << 8;
        QTest::newRow("unknown is appended") << QStringLiteral("Paleo") << QStringLiteral("Paleo") << 9;
    }

    void selectOrAdd()
    {
        QFETCH(QString, text);
        QFETCH(QString, current);
        QFETCH(int, count);
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active);
        QComboBox *diet = dialog.choiceField("diet");
        // A selection other than the first entry, so the blank row can show that nothing was
        // reset.
        choose(diet, "Keto");
        selectOrAddComboValue(diet, text);
        QCOMPARE(diet->currentText(), current);
        QCOMPARE(diet->count(), count);
        // The function accepts a null box. There is nothing to compare here: the call just has to
        // return.
        selectOrAddComboValue(nullptr, QStringLiteral("Keto"));
    }

    // The expected sizes fit a wanted size of 860 by 540, a margin of 64 pixels in each direction
    // and a minimum of 720 by 480. For 800 by 600 the margin gives 736 by 536. For 760 by 500 it
    // would give 696 by 436, so the minimum takes over and the dialog covers most of the screen.
    void openingSize_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x728") << QSize(1366, 728) << QSize(860, 540);
        QTest::newRow("1920x1040") << QSize(1920, 1040) << QSize(860, 540);
        QTest::newRow("800x600") << QSize(800, 600) << QSize(736, 536);
        QTest::newRow("760x500 keeps the minimum") << QSize(760, 500) << QSize(720, 480);
    }

    void openingSize()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(ClientRecordDialog::openingSize(available), size);
    }

    // Builds a row for each neighbouring pair on a page, up to the step from its last field to
    // Cancel.
    void tabMovesFromEveryFieldToTheNextAndShiftTabBack_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each page is a copy, so the footer buttons can be added without touching the table.
        for (QStringList page : keyboardJourney()) {
            page << QStringLiteral("cancel") << QStringLiteral("confirm");
            for (int i = 0; i + 1 < page.size(); ++i) {
                // The step from Cancel to the confirm button is the same on each page. It would
                // give seven rows of the same name, so it is left out.
                if (page.at(i) != QLatin1String("cancel"))
                    QTest::newRow(qPrintable(page.at(i) + QStringLiteral(" → ") + page.at(i + 1)))
                        << page.at(i) << page.at(i + 1);
            }
        }
    }

    // Goes one step forward and one back, and checks both times that the focus moved as listed and
    // that no answer changed.
    void tabMovesFromEveryFieldToTheNextAndShiftTabBack()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        // A fixed size, so that the outcome does not depend on the screen the tests run on.
        dialog.resize(ClientRecordDialog::openingSize(QSize(1366, 728)));
        // Words already typed in every answer: a Tab typed into one would
        // show, and a field left empty would hide nothing either way.
        typeRequired(dialog);
        dialog.goalField()->setPlainText(QStringLiteral("Mas daghang kusog sa hapon"));
        dialog.concernsField()->setPlainText(QStringLiteral("Kapoy sa hapon"));
        dialog.notesField()->setPlainText(QStringLiteral("Trabaho sa gabii"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));

        QWidget *start = journeyField(dialog, from);
        QWidget *next = journeyField(dialog, to);
        QVERIFY(start && next);
        // The page with the starting field has to be in front, as a widget on a hidden page cannot
        // take the focus. For the footer buttons no page matches and the current one stays.
        for (int page = 0; page < dialog.tabs()->count(); ++page) {
            if (dialog.tabs()->widget(page)->isAncestorOf(start))
                dialog.tabs()->setCurrentIndex(page);
        }
        start->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);
        // Taken after the fields were filled and the focus was set, so the key presses are all
        // that can make a difference.
        const QMap<const QObject *, QString> before = answerTexts(dialog);

        QTest::keyClick(start, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), next);
        // Focus on a field of another, hidden page would be of no use to the operator, so the
        // target must also be visible.
        QVERIFY(next->isVisible());
        QCOMPARE(answerTexts(dialog), before);

        // Qt delivers Shift+Tab as its own key, Key_Backtab, together with the Shift modifier.
        // Key_Tab with Shift would not be the event that a keyboard sends.
        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QVERIFY(start->isVisible());
        QCOMPARE(answerTexts(dialog), before);
        QVERIFY(dialog.isVisible());
    }

    void ctrlTabTurnsThePageFromEveryKindOfField_data()
    {
        QTest::addColumn<QString>("field");
        // Key and modifiers travel as plain integers and are cast back to Qt's types at the key
        // click.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Plus one turns to the next page and minus one to the page before.
        QTest::addColumn<int>("step");
        // The footer's buttons are reached from the "Personalize" page.
        const QStringList fields = {
            "name",        "male",   "diet",   "screening:screen_active", "consultation_notes", "wellness_goals",
            "condition:3", "cancel", "confirm"};
        for (const QString &field : fields) {
            QTest::newRow(qPrintable(field + QStringLiteral(", Ctrl+Tab")))
                << field << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 1;
            QTest::newRow(qPrintable(field + QStringLiteral(", Ctrl+Shift+Tab")))
                << field << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
            QTest::newRow(qPrintable(field + QStringLiteral(", Ctrl+PageDown")))
                << field << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 1;
        }
    }

    // The operator turns the page by keyboard from any field, a choice box,
    // a text area or a footer button too, types nothing into it, and goes on
    // in the new page's first field.
    void ctrlTabTurnsThePageFromEveryKindOfField()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, step);
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        // Gives one text area some content, so that a Tab character typed into it by mistake would
        // show in the comparison.
        dialog.goalField()->setPlainText(QStringLiteral("Mas daghang kusog"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        QWidget *start = journeyField(dialog, field);
        QVERIFY(start);
        const bool footer = field == QLatin1String("cancel") || field == QLatin1String("confirm");
        // The footer lies outside the pages, so its buttons are tried from page 4. For a field the
        // loop below searches from page 0, and it relies on the field being on one of the pages.
        int page = footer ? 4 : 0;
        while (!footer && !dialog.tabs()->widget(page)->isAncestorOf(start))
            ++page;
        dialog.tabs()->setCurrentIndex(page);
        start->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);
        const QMap<const QObject *, QString> before = answerTexts(dialog);

        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const int count = dialog.tabs()->count();
        // The pages wrap around. From page 0 back, (0 - 1 + 7) % 7 gives 6, and from page 6 on, (6
        // + 1 + 7) % 7 gives 0. Adding the count keeps the left side from going negative, where %
        // would give a negative result.
        const int turned = (page + step + count) % count;
        QTRY_COMPARE(dialog.tabs()->currentIndex(), turned);
        // The table is in tab order, so the first id in the list for the new page names the field
        // that must now have the focus.
        QWidget *first = journeyField(dialog, keyboardJourney().at(turned).first());
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QCOMPARE(answerTexts(dialog), before);
        QVERIFY(dialog.isVisible());
    }

    // Tab from the last field of a page lands on Cancel; Ctrl+Tab from there
    // and the goal typed next: the words land in the goal, blanks and all,
    // and the intake stays open with everything typed.
    void typingAfterCtrlTabFromCancelLandsInTheNewPage()
    {
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        // Counts how often the dialog was closed, by whatever route.
        int finished = 0;
        connect(&dialog, &QDialog::finished, this, [&finished] { ++finished; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        // The keys go to whatever has the focus, not to a named field. The next line therefore
        // also proves that the dialog opened with the focus in the name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Maricel Santos"));
        QCOMPARE(dialog.lineField(QStringLiteral("name"))->text(), QStringLiteral("Maricel Santos"));

        dialog.tabs()->setCurrentIndex(4);
        QWidget *last = journeyField(dialog, QStringLiteral("consultation_notes"));
        last->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), last);
        QTest::keyClick(last, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog.cancelButton()));

        QTest::keyClick(dialog.cancelButton(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(dialog.tabs()->currentIndex(), 5);
        // The blanks are the point of this text: the space bar presses a focused button, so a
        // focus still on Cancel would close the intake at the first blank.
        const QString goal = QStringLiteral("Mas daghang kusog sa hapon");
        // Again sent to the focused widget, as real typing would be.
        QTest::keyClicks(QApplication::focusWidget(), goal);
        // Lets events that are still queued run, so that a late close would be seen by the checks
        // below.
        QCoreApplication::processEvents();
        QCOMPARE(dialog.goalField()->toPlainText(), goal);
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished, 0);
        QCOMPARE(dialog.lineField(QStringLiteral("name"))->text(), QStringLiteral("Maricel Santos"));
    }

    void theIntakeOpensWithTheFocusInItsFirstField_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new record") << false;
        QTest::newRow("edit") << true;
    }

    // A name typed as soon as the intake opens is not lost on the page tabs.
    void theIntakeOpensWithTheFocusInItsFirstField()
    {
        QFETCH(bool, edit);
        // Edit mode shows the active client's name, so the field starts with text in it.
        if (edit)
            active.name = QStringLiteral("Maricel");
        ClientRecordDialog dialog(edit ? ClientRecordDialog::Mode::Edit : ClientRecordDialog::Mode::NewRecord, &active,
                                  &context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        QLineEdit *name = dialog.lineField(QStringLiteral("name"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(name));
        // Selecting the text first makes the typed name replace "Maricel" in the edit row. In the
        // new record there is nothing to select.
        name->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ana Cruz"));
        QCOMPARE(name->text(), QStringLiteral("Ana Cruz"));
    }

    void aPastedTabStaysInTheClientsWords_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("goal") << QStringLiteral("wellness_goals");
        QTest::newRow("concerns") << QStringLiteral("concerns");
        QTest::newRow("other useful context") << QStringLiteral("consultation_notes");
    }

    // The Tab key leaves a text area, but a tab character that arrives with pasted text is part of
    // the answer. It must stay, and the focus must not move.
    void aPastedTabStaysInTheClientsWords()
    {
        QFETCH(QString, field);
        ClientRecordDialog dialog(ClientRecordDialog::Mode::NewRecord, &active, &context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        auto *area = qobject_cast<QPlainTextEdit *>(journeyField(dialog, field));
        QVERIFY(area);
        // Brings the field's page to the front, because a hidden widget would not get the focus.
        for (int page = 0; page < dialog.tabs()->count(); ++page) {
            if (dialog.tabs()->widget(page)->isAncestorOf(area))
                dialog.tabs()->setCurrentIndex(page);
        }
        area->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(area));
        QApplication::clipboard()->setText(QStringLiteral("Tulog\t7 oras"));
        // Pastes with the keys, so the text takes the same route through the field's key handling
        // as the Tab key does.
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(area->toPlainText(), QStringLiteral("Tulog\t7 oras"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(area));
    }

    // During a scan the call must return with a message and without opening the dialog, so there
    // is no modal window to answer. The empty list also shows that the opening cue was not played.
    void showRefusedWhileScanning()
    {
        context.scanning = true;
        QWidget window;
        ClientRecordDialog::showClientFormDialog(&window, false, &active, &context,
                                                 [this](ClientRecordDialog &dialog) { wire(dialog); });
        QCOMPARE(context.presenter.messages,
                 QStringList{"Scan in progress|Finish or stop the current scan before editing patient intake."});
        QVERIFY(calls.isEmpty());
    }

    void showPlaysTheCueAndCentresTheDialog()
    {
        context.scanning = false;
        QRect geometry;
        QString title;
        // Capturing the locals by reference works because the call below blocks until the dialog
        // is closed, so they are still alive when this runs. It must be armed before that call.
        onNextModal<ClientRecordDialog>([&](ClientRecordDialog *dialog) {
            geometry = QRect(dialog->pos(), dialog->size());
            title = dialog->windowTitle();
            // Ends the dialog, which lets the blocked call return. Position and size are read
            // before, while it is on the screen.
            dialog->reject();
        });
        QWidget window;
        ClientRecordDialog::showClientFormDialog(&window, true, &active, &context,
                                                 [this](ClientRecordDialog &dialog) { wire(dialog); });
        // The cue for opening is the only entry: rejecting the dialog sends neither of the two
        // signals that wire() listens to.
        QCOMPARE(calls, QStringList{"cue:intake_guide"});
        QCOMPARE(title, QStringLiteral("Edit client record"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = ClientRecordDialog::openingSize(area.size());
        QCOMPARE(geometry.size(), size);
        // Centred in the area that task bars leave free, which need not start at 0, hence the
        // added left and top. The halves are rounded down, as the dialog's own position must be.
        QCOMPARE(geometry.topLeft(), QPoint(area.left() + (area.width() - size.width()) / 2,
                                            area.top() + (area.height() - size.height()) / 2));
    }

    void fieldLabelsFollowTheStyleSheet_data()
    {
        QTest::addColumn<bool>("patientField");
        QTest::newRow("patientFieldLabel") << true;
        QTest::newRow("dialogStep") << false;
    }

    // The labels must take their colour from the application's style sheet through a dynamic
    // property, so that a change of theme reaches labels that already exist.
    void fieldLabelsFollowTheStyleSheet()
    {
        QFETCH(bool, patientField);
        const char *property = patientField ? "patientFieldLabel" : "dialogStep";
        // The label comes back without a parent, so the test has to delete it.
        std::unique_ptr<QLabel> label(patientField ? makePatientFieldLabel(QStringLiteral("AGE"))
                                                   : makeDialogStepLabel(QStringLiteral("Metabolic")));
        QVERIFY(label->parent() == nullptr);
        QVERIFY(label->property(property).toBool());
        // A style sheet of its own would win over the application's and freeze the colour.
        QVERIFY(label->styleSheet().isEmpty());

        // Sets a rule that matches the property, has the label polished and reads the colour that
        // comes out. It is used with two colours on the same label, so the second call proves that
        // an existing label is updated.
        const auto colourWith = [&](const char *colour) {
            qApp->setStyleSheet(QStringLiteral("QLabel[%1=\"true\"] { color: %2; }")
                                    .arg(QLatin1String(property), QLatin1String(colour)));
            label->ensurePolished();
            return label->palette().color(label->foregroundRole());
        };
        QCOMPARE(colourWith("#123456"), QColor("#123456"));
        QCOMPARE(colourWith("#A13F4D"), QColor("#A13F4D"));
        // The style sheet belongs to the whole application and would otherwise colour the labels
        // of later tests.
        qApp->setStyleSheet(QString());
    }

private:
    // Notes the dialog's signals and cues in the order they come.
    void wire(ClientRecordDialog &dialog)
    {
        // The name is read when the signal arrives, not when it is connected. "reset:" with
        // nothing after it thus shows that the previous client had already been cleared.
        connect(&dialog, &ClientRecordDialog::newRecordStarting, this,
                [this] { calls << QStringLiteral("reset:") + active.name; });
        // One signal gives two entries. The first carries the name to show that the new client was
        // in place by then.
        connect(&dialog, &ClientRecordDialog::clientSaved, this, [this] {
            calls << QStringLiteral("summary:") + active.name;
            calls << QStringLiteral("workflow");
        });
    }

    // Cues land in the same list as the signals.
    class CallContext : public vornexa::test::RecordingContext
    {
    public:
        // Keeps a pointer to the fixture's list, so cues and signals fall into one sequence and
        // their order can be compared.
        explicit CallContext(QStringList *calls)
            : m_calls(calls)
        { }
        // The prefix keeps cues apart from the entries that wire() adds.
        void playGuidanceCue(const QString &cue) override { *m_calls << QStringLiteral("cue:") + cue; }

    private:
        QStringList *m_calls;
    };

    // One folder for the whole run. init() empties it between tests, and the destructor removes it
    // at the end.
    QTemporaryDir scratch;
    // Passed to the dialogs by address. They are locals of the tests, so they are gone before it
    // is.
    ActiveClient active;
    QStringList calls;
    // Declared after the list whose address it keeps, so it is also destroyed before that list.
    CallContext context{&calls};
};

VORNEXA_TEST_MAIN_WIDGETS(ClientRecordDialogTest)
#include "tst_clientrecorddialog.moc"
