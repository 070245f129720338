// A new client created the way an operator does it, then a restart: in this
// process the main window is built as start-up builds it, "New Client" is
// pressed, the consent checklist is ticked item by item and the client
// record dialog is typed into and confirmed, all with mouse and keyboard
// events on the real widgets. Then the installed program starts on the same
// home and data root (the restart) and reaches its first paint; the
// protected last_patient_info.json decrypts to the typed answers and the
// restart left its bytes untouched.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include "storage/Branding.h"
#include "storage/ClientIntakeConstants.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/ClinicTheme.h"
#include "workspace/DisclaimerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString lastPatientFile = QStringLiteral("last_patient_info.json");

QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    const QList<QPushButton *> buttons = root->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void clickCentre(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void showTab(ClientRecordDialog *dialog, const QString &title)
{
    QTabWidget *tabs = dialog->tabs();
    auto *bar = tabs->findChild<QTabBar *>();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == title) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
            break;
        }
    }
}

// Types into a field as the operator does: click into it, then the keys.
void typeInto(QWidget *field, const QString &text)
{
    clickCentre(field);
    QTest::keyClicks(field, text);
}

// Picks a choice from the keyboard: focus the box and type the first
// letters of the item, as a list box selects by typing.
void chooseByKeys(QComboBox *box, const QString &letters)
{
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, letters);
}

// Drives whichever modal window is up: the consent checklist, then the
// client record dialog. Runs inside their event loops from a timer.
class IntakeOperator : public QObject
{
public:
    IntakeOperator()
    {
        connect(&poll, &QTimer::timeout, this, [this] { step(); });
        poll.start(50);
    }

    bool checklistConfirmed = false;
    bool dialogConfirmed = false;
    QStringList problems;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || busy)
            return;
        busy = true;
        if (auto *checklist = qobject_cast<DisclaimerDialog *>(modal); checklist && !checklistConfirmed)
            confirmChecklist(checklist);
        else if (auto *dialog = qobject_cast<ClientRecordDialog *>(modal); dialog && !dialogConfirmed)
            fillAndConfirm(dialog);
        busy = false;
    }

    void confirmChecklist(DisclaimerDialog *checklist)
    {
        if (!checklist->isVisible())
            return;
        const QList<QCheckBox *> boxes = checklist->checkBoxes();
        for (QCheckBox *box : boxes) {
            // The box itself, as a click on it does (it ignores the checked
            // state of earlier boxes).
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
            if (!box->isChecked())
                problems << QStringLiteral("a consent box did not tick on a click");
        }
        if (!checklist->confirmButton()->isEnabled())
            problems << QStringLiteral("confirm stayed disabled with every box ticked");
        checklistConfirmed = true;
        clickCentre(checklist->confirmButton());
    }

    void fillAndConfirm(ClientRecordDialog *dialog)
    {
        if (!dialog->isVisible())
            return;
        namespace K = intake;
        showTab(dialog, QStringLiteral("Client"));
        typeInto(dialog->lineField(K::kKeyName), QStringLiteral("  maria Lourdes santos  "));
        typeInto(dialog->lineField(K::kKeyAge), QStringLiteral("47"));
        typeInto(dialog->lineField(K::kKeyHeight), QStringLiteral("158.5"));
        typeInto(dialog->lineField(K::kKeyWeight), QStringLiteral("61.2"));
        clickCentre(dialog->femaleChoice());

        showTab(dialog, QStringLiteral("Recorded measures"));
        typeInto(dialog->lineField(K::kKeyBloodPressure), QStringLiteral(" 118/76 "));
        chooseByKeys(dialog->choiceField(K::kKeyPulse), QStringLiteral("Fa"));

        showTab(dialog, QStringLiteral("Lifestyle"));
        chooseByKeys(dialog->choiceField(K::kKeySleep), QStringLiteral("Po"));

        showTab(dialog, QStringLiteral("Personalize"));
        typeInto(dialog->lineField(K::kKeyMedications), QStringLiteral("  None reported "));

        showTab(dialog, QStringLiteral("Concerns"));
        typeInto(dialog->goalField(), QStringLiteral("  Steadier energy through the day "));
        typeInto(dialog->concernsField(), QStringLiteral("  Tired after lunch"));
        QTest::keyClick(dialog->concernsField(), Qt::Key_Return);
        QTest::keyClicks(dialog->concernsField(), QStringLiteral("Wakes at night  "));

        showTab(dialog, QStringLiteral("Reported background"));
        for (QCheckBox *box : dialog->conditionBoxes()) {
            if (box->text() == QLatin1String("Anemia or Low Iron"))
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
        }

        dialogConfirmed = true;
        clickCentre(dialog->confirmButton());
    }

    QTimer poll;
    bool busy = false;
};

} // namespace

class TestIntakeRestart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typedClientSurvivesARestart();
};

void TestIntakeRestart::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Needs the X display that scripts/test.sh provides (the restarted program shows its window there).");
}

void TestIntakeRestart::typedClientSurvivesARestart()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    WorkstationProcess::shareHomeWith(home);

    // As start-up does before it builds the window.
    QString error;
    QVERIFY2(prepareProtectedStorage(&error), qPrintable(error));
    installClinicTheme(qApp);
    loadWorkstationSettings();
    applyBrandingGlobals();
    applyClinicTheme(qApp);

    auto window = std::make_unique<CameraViewer>();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), vornexa::test::waitBoundMs()));
    QPushButton *newClient = buttonWithText(window.get(), QStringLiteral("New Client"));
    QVERIFY(newClient);

    IntakeOperator intakeOperator;
    // Returns once the checklist and the client dialog have closed.
    clickCentre(newClient);
    QVERIFY2(intakeOperator.problems.isEmpty(), qPrintable(intakeOperator.problems.join('\n')));
    QVERIFY(intakeOperator.checklistConfirmed);
    QVERIFY(intakeOperator.dialogConfirmed);
    QCOMPARE(window->activeClientName(), QStringLiteral("MARIA LOURDES SANTOS"));

    QVERIFY(window->close());
    window.reset();

    const QString path = dataFilePath(lastPatientFile);
    const QByteArray savedBytes = vornexa::test::readBytes(path);
    QVERIFY2(!savedBytes.isEmpty(), qPrintable(path));
    // Protected on disk: no typed answer is readable in the file.
    QVERIFY(!savedBytes.contains("MARIA LOURDES SANTOS")); // blanks never occur in base64
    QVERIFY(!savedBytes.contains("Wakes at night"));

    // The restart: the installed program on the same home and data root,
    // up to its first paint.
    WorkstationProcess workstation(home, {"VORNEXA_STARTUP_PROBE=1"});
    QVERIFY(workstation.waitForStarted());
    QVERIFY2(workstation.process.waitForFinished(vornexa::test::waitBoundMs()),
             "the restarted program did not reach its first paint");
    QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(workstation.process.exitCode(), 0);
    QVERIFY(workstation.process.readAllStandardOutput().contains("VORNEXA_STARTUP_PROBE first_paint_ms="));

    QCOMPARE(vornexa::test::readBytes(path), savedBytes);

    QString loadError;
    const QJsonDocument stored = loadProtectedJson(lastPatientFile, &loadError);
    QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
    QVERIFY(stored.isObject());
    const QJsonObject record = stored.object();

    // What was typed, as the record keeps it: the name trimmed and upper
    // case, texts trimmed, choices by their shown text.
    const QList<QPair<QString, QString>> expected{
        {"name", "MARIA LOURDES SANTOS"},
        {"age", "47"},
        {"height", "158.5"},
        {"weight", "61.2"},
        {"gender", "Female"},
        {"blood_pressure", "118/76"},
        {"pulse", "Fast"},
        {"sleep", "Poor"},
        {"medications", "None reported"},
        {"wellness_goals", "Steadier energy through the day"},
        {"concerns", "Tired after lunch\nWakes at night"},
        {"complaints", "Tired after lunch\nWakes at night"},
    };
    for (const auto &[key, value] : expected)
        QVERIFY2(record.value(key).toString() == value,
                 qPrintable(key + ": \"" + record.value(key).toString() + "\" instead of \"" + value + "\""));
    QCOMPARE(record.value("conditions").toArray(), QJsonArray{QStringLiteral("Anemia or Low Iron")});

    // Every key is written on every save; what was not answered is empty.
    for (const char *key : intake::kAnswerKeys)
        QVERIFY2(record.value(QLatin1String(key)).isString(), key);
    for (const char *key : intake::kScreeningKeys)
        QCOMPARE(record.value(QLatin1String(key)).toString(), QString());
    for (const char *key : {"diet", "stress", "temperature", "waist_cm", "allergies", "consultation_notes"})
        QCOMPARE(record.value(QLatin1String(key)).toString(), QString());
}

VORNEXA_TEST_MAIN_WIDGETS(TestIntakeRestart)
#include "tst_intakerestart.moc"
