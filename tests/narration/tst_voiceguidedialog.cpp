// The Offline Voice Guide dialog on real widgets (offscreen), over a guide
// with a scripted player and a pack in a temporary folder.

#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "TestSupport.h"
#include "narration/NarrationSettings.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <memory>

using vornexa::test::child;

namespace {

// Holds what a dialog needs to run. Members are destroyed in reverse order, so the guide goes
// before the pack folder it was opened on. Tests declare the rig before the dialog for the same
// reason: the dialog is given a raw guide pointer and must be gone first.
struct Rig
{
    NarrationPackFixture pack;
    // The same object that is handed to the guide, kept so that tests can end a clip or read what
    // was played. It stays null until build() succeeds in writing the pack.
    FakeNarrationPlayer *player = nullptr;
    std::unique_ptr<OfflineNarrationGuide> guide;

    // Writes a pack of three cues and opens a guide on it. Callers wrap it in QVERIFY, so a
    // fixture that failed to reach the wanted state stops the test before any dialog check.
    bool build(bool broken = false)
    {
        pack.addCue("app_ready", 8000);
        pack.addCue("voice_settings_guide", 0);
        pack.addCue("scan_started", 0);
        if (!pack.write("2026.07-a"))
            return false;
        // Tampering has to follow write(), so that the clip no longer matches the checksum
        // recorded for it.
        if (broken && !pack.tamper("scan_started", "tl"))
            return false;
        player = new FakeNarrationPlayer;
        guide = std::make_unique<OfflineNarrationGuide>(nullptr, pack.folder(), player);
        // True when the pack's validity is the one asked for: a valid pack with broken false, or
        // an invalid one with broken true. A tampered pack that still loads therefore makes
        // build() fail.
        return guide->isPackValid() != broken;
    }
};

// Lists every stored key, not only those under "narration/", so a stray write elsewhere is noticed
// too. Sorting makes two snapshots comparable whatever order QSettings returns.
QStringList narrationKeys()
{
    QStringList keys = QSettings().allKeys();
    keys.sort();
    return keys;
}

} // namespace

class TestVoiceGuideDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The defaults the tests rely
    // on, such as volume 92, English and automatic guidance on, hold only with empty settings, and
    // earlier tests do write to them.
    void init() { QSettings().clear(); }

    void textsAndLayout();
    void packStatus_data();
    void packStatus();
    void openingWritesNothing();
    void enableBoxSwitchesGuidance();
    void automaticBoxWritesItsSetting();
    void languageAndVolumeChangeTheGuide();
    void welcomePreviewSwitchesGuidanceOn();
    void enterPressesTheButtonDrawnAsTheDefault_data();
    void enterPressesTheButtonDrawnAsTheDefault();
    void spaceOnTheFocusedPreviewPlaysIt();
    void runPlaysTheAutomaticCue_data();
    void runPlaysTheAutomaticCue();
};

// Checks the dialog as built from empty settings. Widgets are looked up by object name, so
// renaming one breaks this file even when nothing changes on screen.
void TestVoiceGuideDialog::textsAndLayout()
{
    Rig rig;
    QVERIFY(rig.build());
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    QCOMPARE(dialog.objectName(), QStringLiteral("offlineNarrationSettings"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Offline Voice Guide"));
    QCOMPARE(dialog.property("preserveLocalTheme"), QVariant(true));
    QCOMPARE(dialog.minimumSize(), QSize(540, 430));
    QCOMPARE(dialog.size(), QSize(610, 490));

    // The eyebrow names our own offline pack, not a voice vendor.
    auto *eyebrow = child<QLabel>(&dialog, "voiceGuideEyebrow");
    QCOMPARE(eyebrow->text(), QStringLiteral("SYNTHESISED VOICE · STORED FOR OFFLINE USE"));
    QCOMPARE(eyebrow->property("role").toString(), QStringLiteral("eyebrow"));
    auto *title = child<QLabel>(&dialog, "voiceGuideTitle");
    QCOMPARE(title->text(), QStringLiteral("Professional operator voice guide"));
    QCOMPARE(title->property("role").toString(), QStringLiteral("title"));
    auto *subtitle = child<QLabel>(&dialog, "voiceGuideSubtitle");
    QCOMPARE(subtitle->property("role").toString(), QStringLiteral("subtitle"));
    QVERIFY(subtitle->wordWrap());
    // Only key words are required, so the sentence can be reworded as long as it still covers
    // these topics. The word is also the failure message, which shows which one is gone.
    for (const char *word : {"verified", "installed", "intake", "device setup", "scanning", "results", "products",
                             "printing", "internet", "charge"})
        QVERIFY2(subtitle->text().contains(QLatin1String(word)), word);

    // These captions are found by their text among all labels of the dialog, and the match is on
    // the whole text, not a part of it.
    QStringList labelTexts;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labelTexts << label->text();
    for (const char *text : {"PACK STATUS", "CONTENTS", "Guide language", "Narration volume"})
        QVERIFY2(labelTexts.contains(QLatin1String(text)), text);
    QVERIFY(child<QWidget>(&dialog, "voiceGuidePackCard")->property("card").toBool());

    auto *enabled = child<QCheckBox>(&dialog, "voiceGuideEnabled");
    QCOMPARE(enabled->text(), QStringLiteral("Enable spoken workflow guidance"));
    auto *automatic = child<QCheckBox>(&dialog, "voiceGuideAutomatic");
    QCOMPARE(automatic->text(), QStringLiteral("Automatically explain important screens and workflow changes"));
    QCOMPARE(automatic->toolTip(),
             QStringLiteral("Plays one short contextual guide when an important workflow opens. It will not "
                            "interrupt narration already in progress."));

    auto *language = child<QComboBox>(&dialog, "voiceGuideLanguage");
    QCOMPARE(language->count(), 3);
    const QStringList names{"English", "Filipino", "Cebuano"};
    // The item data holds the code given to the guide, and Cebuano is "cb" here. The order matters
    // as well, because other tests select languages by index.
    const QStringList codes{"en", "tl", "cb"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(language->itemText(i), names.at(i));
        QCOMPARE(language->itemData(i).toString(), codes.at(i));
    }

    auto *volume = child<QSlider>(&dialog, "voiceGuideVolume");
    QCOMPARE(volume->orientation(), Qt::Horizontal);
    QCOMPARE(volume->minimum(), 20);
    QCOMPARE(volume->maximum(), 100);
    QCOMPARE(volume->singleStep(), 5);
    QCOMPARE(volume->pageStep(), 10);
    QCOMPARE(volume->value(), 92);
    QCOMPARE(child<QLabel>(&dialog, "voiceGuideVolumeValue")->text(), QStringLiteral("92%"));
    QVERIFY(child<QLabel>(&dialog, "voiceGuideVolumeValue")->minimumWidth() >= 42);

    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons->button(QDialogButtonBox::Close));
    auto *preview = child<QPushButton>(&dialog, "voiceGuidePreview");
    QCOMPARE(preview->text(), QStringLiteral("Play Welcome Preview"));
    // With ActionRole the button box neither accepts nor rejects the dialog on a click, so the
    // preview can play while the dialog stays open.
    QCOMPARE(buttons->buttonRole(preview), QDialogButtonBox::ActionRole);
    // Enter never starts the preview: it is not drawn as the default.
    QCOMPARE(preview->property("variant").toString(), QStringLiteral("secondary"));
    QVERIFY(!preview->icon().isNull());

    // Escape closes it.
    dialog.show();
    // The key is sent only once the window is exposed, as a real key press would need a visible
    // dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

// The three rows cover a usable pack, a damaged one and no guide at all. The last two share a
// status text, but only the damaged pack has a reason to show under it.
void TestVoiceGuideDialog::packStatus_data()
{
    QTest::addColumn<QString>("pack"); // "valid", "broken", "none"
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("statusProperty");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<bool>("controlsEnabled");

    // Three cues in three languages give the 9 clips, and the pack name is the string Rig::build()
    // passes to write().
    QTest::newRow("valid pack") << "valid"
                                << "Ready and verified"
                                << "ready"
                                << "3 prompts · 9 language clips · pack 2026.07-a" << true;
    // Names the very clip that Rig::build() tampers with, so the message must lead to the cue and
    // the language.
    QTest::newRow("tampered clip") << "broken"
                                   << "Narration pack unavailable"
                                   << "warning"
                                   << "Cue scan_started (tl): Audio checksum validation failed." << false;
    QTest::newRow("no guide") << "none"
                              << "Narration pack unavailable"
                              << "warning"
                              << "" << false;
}

// For the "none" row build() is skipped, so the rig's guide is still null and the dialog has to
// cope with a null pointer.
void TestVoiceGuideDialog::packStatus()
{
    QFETCH(QString, pack);
    QFETCH(QString, status);
    QFETCH(QString, statusProperty);
    QFETCH(QString, contents);
    QFETCH(bool, controlsEnabled);

    Rig rig;
    if (pack != QLatin1String("none"))
        QVERIFY(rig.build(pack == QLatin1String("broken")));
    OfflineVoiceGuideDialog dialog(rig.guide.get());

    auto *statusLabel = child<QLabel>(&dialog, "voiceGuidePackStatus");
    QCOMPARE(statusLabel->text(), status);
    QCOMPARE(statusLabel->property("status").toString(), statusProperty);
    auto *contentsLabel = child<QLabel>(&dialog, "voiceGuidePackContents");
    QCOMPARE(contentsLabel->text(), contents);
    QVERIFY(contentsLabel->wordWrap());

    // All five controls follow the pack together, while Close must work in every state or the user
    // could not leave the dialog by button.
    QCOMPARE(child<QCheckBox>(&dialog, "voiceGuideEnabled")->isEnabled(), controlsEnabled);
    QCOMPARE(child<QCheckBox>(&dialog, "voiceGuideAutomatic")->isEnabled(), controlsEnabled);
    QCOMPARE(child<QComboBox>(&dialog, "voiceGuideLanguage")->isEnabled(), controlsEnabled);
    QCOMPARE(child<QSlider>(&dialog, "voiceGuideVolume")->isEnabled(), controlsEnabled);
    QCOMPARE(child<QPushButton>(&dialog, "voiceGuidePreview")->isEnabled(), controlsEnabled);
    QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->isEnabled());
    // The guide's switch shows as off without a guide.
    QCOMPARE(child<QCheckBox>(&dialog, "voiceGuideEnabled")->isChecked(), pack != QLatin1String("none"));
}

// Opening the dialog must not save anything, even when a stored value cannot be shown as it is.
// The stored volume of 10 lies below the slider's minimum of 20, so filling the slider changes its
// value, and that change must not be taken for a user's choice.
void TestVoiceGuideDialog::openingWritesNothing()
{
    {
        // Stored before the guide is built, because the guide takes its volume from these
        // settings.
        QSettings settings;
        settings.setValue("narration/volume", 10);
        settings.setValue("narration/language", "ceb");
        settings.setValue("narration/automatic_guidance", false);
    }
    Rig rig;
    QVERIFY(rig.build());
    // Taken after the rig is built, so that a difference later on can come only from the dialog.
    const QStringList before = narrationKeys();
    {
        OfflineVoiceGuideDialog dialog(rig.guide.get());
        auto *volume = child<QSlider>(&dialog, "voiceGuideVolume");
        QCOMPARE(volume->value(), 20);
        QCOMPARE(child<QLabel>(&dialog, "voiceGuideVolumeValue")->text(), QStringLiteral("20%"));
        // The stored word "ceb" selects the Cebuano entry although that entry's own code is "cb".
        QCOMPARE(child<QComboBox>(&dialog, "voiceGuideLanguage")->currentIndex(), 2);
        QVERIFY(!child<QCheckBox>(&dialog, "voiceGuideAutomatic")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "voiceGuideEnabled")->isChecked());
    }
    QCOMPARE(narrationKeys(), before);
    // The key list alone would not reveal an overwritten value, so the values are compared as
    // well.
    QCOMPARE(QSettings().value("narration/volume").toInt(), 10);
    QCOMPARE(QSettings().value("narration/language").toString(), QStringLiteral("ceb"));
    QCOMPARE(rig.guide->volume(), 10);

    // The first slider move writes the new value.
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    // Steps from the displayed 20, not from the stored 10: 20 + 5 = 25. The setting and the guide
    // now both leave the old value.
    child<QSlider>(&dialog, "voiceGuideVolume")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(QSettings().value("narration/volume").toInt(), 25);
    QCOMPARE(rig.guide->volume(), 25);
}

// Switches guidance off and on again while a cue is playing. Turning it off stops the cue, greys
// out the automatic box without clearing it, and emits one voiceStateChanged; turning it on emits
// another and makes the automatic box usable again.
void TestVoiceGuideDialog::enableBoxSwitchesGuidance()
{
    Rig rig;
    QVERIFY(rig.build());
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    QSignalSpy badge(&dialog, &OfflineVoiceGuideDialog::voiceStateChanged);
    auto *enabled = child<QCheckBox>(&dialog, "voiceGuideEnabled");
    auto *automatic = child<QCheckBox>(&dialog, "voiceGuideAutomatic");
    QVERIFY(automatic->isChecked());
    // Something has to be playing first, otherwise the empty currentCue() after the click would
    // prove nothing.
    QVERIFY(rig.guide->playCue("scan_started"));

    enabled->click();
    QVERIFY(!rig.guide->isEnabled());
    QVERIFY(rig.guide->currentCue().isEmpty()); // the playing cue stopped
    QCOMPARE(QSettings().value("narration/enabled"), QVariant(false));
    QVERIFY(!automatic->isEnabled());
    QVERIFY(automatic->isChecked()); // its checked state is kept
    QCOMPARE(badge.count(), 1);

    enabled->click();
    QVERIFY(rig.guide->isEnabled());
    QVERIFY(automatic->isEnabled());
    QCOMPARE(QSettings().value("narration/enabled"), QVariant(true));
    QCOMPARE(badge.count(), 2);
}

// Checks the setting, the free function automaticGuidanceEnabled() and the signal together,
// because other code may rely on any of them. The signal carries the new state: false after the
// first click, true after the second.
void TestVoiceGuideDialog::automaticBoxWritesItsSetting()
{
    Rig rig;
    QVERIFY(rig.build());
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    QSignalSpy changed(&dialog, &OfflineVoiceGuideDialog::automaticGuidanceChanged);
    auto *automatic = child<QCheckBox>(&dialog, "voiceGuideAutomatic");
    automatic->click();
    QCOMPARE(QSettings().value("narration/automatic_guidance"), QVariant(false));
    QVERIFY(!automaticGuidanceEnabled());
    automatic->click();
    QVERIFY(automaticGuidanceEnabled());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QCOMPARE(changed.at(1).at(0).toBool(), true);
}

void TestVoiceGuideDialog::languageAndVolumeChangeTheGuide()
{
    Rig rig;
    QVERIFY(rig.build());
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    QSignalSpy badge(&dialog, &OfflineVoiceGuideDialog::voiceStateChanged);
    auto *language = child<QComboBox>(&dialog, "voiceGuideLanguage");

    // Choosing the language already selected does nothing.
    language->setCurrentIndex(0);
    QCOMPARE(badge.count(), 0);
    // The key must still be absent: with the settings cleared, English comes from the default, and
    // reselecting it must not turn that default into a stored choice.
    QVERIFY(!QSettings().contains("narration/language"));

    // A cue is started before the switch so that the check for an empty cue below has something to
    // stop.
    QVERIFY(rig.guide->playCue("scan_started"));
    language->setCurrentIndex(1);
    QCOMPARE(rig.guide->language(), QStringLiteral("tl"));
    QCOMPARE(QSettings().value("narration/language").toString(), QStringLiteral("tl"));
    QVERIFY(rig.guide->currentCue().isEmpty()); // a new language stops the old voice
    QCOMPARE(badge.count(), 1);
    language->setCurrentIndex(2);
    QCOMPARE(rig.guide->language(), QStringLiteral("cb"));

    auto *volume = child<QSlider>(&dialog, "voiceGuideVolume");
    // One slider move has to reach four places: the percent label, the guide, the player behind it
    // and the settings.
    volume->setValue(45);
    QCOMPARE(child<QLabel>(&dialog, "voiceGuideVolumeValue")->text(), QStringLiteral("45%"));
    QCOMPARE(rig.guide->volume(), 45);
    QCOMPARE(rig.player->volume(), 45);
    QCOMPARE(QSettings().value("narration/volume").toInt(), 45);
    // QSlider clamps 5 to its minimum, so the guide receives 20 and never sees the 5.
    volume->setValue(5); // the slider stops at 20
    QCOMPARE(rig.guide->volume(), 20);
}

// The preview must be heard even with guidance off, so pressing it first switches guidance on and
// the boxes follow. It must also repeat a cue that has only just been played.
void TestVoiceGuideDialog::welcomePreviewSwitchesGuidanceOn()
{
    Rig rig;
    QVERIFY(rig.build());
    QVERIFY(rig.guide->playCue("app_ready")); // played a moment ago
    rig.player->finish();
    // Done before the dialog exists, so the box starts unchecked and the later check shows that
    // the button changed it.
    rig.guide->setEnabled(false);
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    auto *enabled = child<QCheckBox>(&dialog, "voiceGuideEnabled");
    QVERIFY(!enabled->isChecked());

    child<QPushButton>(&dialog, "voiceGuidePreview")->click();
    QVERIFY(enabled->isChecked());
    QVERIFY(rig.guide->isEnabled());
    QVERIFY(child<QCheckBox>(&dialog, "voiceGuideAutomatic")->isEnabled());
    QCOMPARE(rig.guide->currentCue(), QStringLiteral("app_ready"));
    // One play from the direct playCue() call above and one from the preview button.
    QCOMPARE(rig.player->sources.size(), 2);
}

// Each row gives the widget that holds the focus and the button Enter should press. The two
// buttons press themselves; from the check box, the slider and the selector, Enter goes to Close.
void TestVoiceGuideDialog::enterPressesTheButtonDrawnAsTheDefault_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("on the preview button")
        << QStringLiteral("voiceGuidePreview") << QStringLiteral("voiceGuidePreview");
    QTest::newRow("on Close") << QStringLiteral("voiceGuideClose") << QStringLiteral("voiceGuideClose");
    QTest::newRow("on the spoken guidance box")
        << QStringLiteral("voiceGuideEnabled") << QStringLiteral("voiceGuideClose");
    QTest::newRow("on the volume slider") << QStringLiteral("voiceGuideVolume") << QStringLiteral("voiceGuideClose");
    QTest::newRow("on the language selector")
        << QStringLiteral("voiceGuideLanguage") << QStringLiteral("voiceGuideClose");
}

// Checks that the look, the isDefault() state and the effect of Enter agree. If they drifted
// apart, Enter could start sound while another button is drawn as the default.
void TestVoiceGuideDialog::enterPressesTheButtonDrawnAsTheDefault()
{
    QFETCH(QString, focus);
    Rig rig;
    QVERIFY(rig.build());
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    // Keyboard focus is given only within the active window, so the dialog is activated and waited
    // for before any setFocus().
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));

    // One button has the filled look, the dialog's default: Close.
    auto *close = child<QPushButton>(&dialog, "voiceGuideClose");
    QStringList drawnAsDefault;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        // A button without a variant counts as filled too, so a new button added without this
        // property makes the test fail.
        const QString variant = button->property("variant").toString();
        if (variant.isEmpty() || variant == QLatin1String("primary"))
            drawnAsDefault << button->objectName();
    }
    QCOMPARE(drawnAsDefault, QStringList{close->objectName()});

    QFETCH(QString, pressed);
    QWidget *focused = child<QWidget>(&dialog, qPrintable(focus));
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    // The button Enter presses is the default while the focus is here (a
    // focused button is the default while it has the focus), and no other.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        QCOMPARE(button->isDefault(), button->objectName() == pressed);
    // Remembered so that the Close rows can show that Enter added no playback.
    const int played = rig.player->sources.size();
    QTest::keyClick(focused, Qt::Key_Return);
    // The preview row ends here, since its dialog stays open and the checks below describe a
    // closed one.
    if (pressed == QLatin1String("voiceGuidePreview")) {
        QTRY_COMPARE(rig.guide->currentCue(), QStringLiteral("app_ready"));
        QVERIFY(dialog.isVisible());
        return;
    }
    QTRY_VERIFY(!dialog.isVisible());
    // Closing through the button counts as a rejection, the same result Escape gives in a QDialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(rig.player->sources.size(), played);
    QVERIFY(rig.guide->currentCue().isEmpty());
}

// The counterpart of the Enter test: Space acts on the focused button itself, whichever button is
// the default, and must leave the dialog open.
void TestVoiceGuideDialog::spaceOnTheFocusedPreviewPlaysIt()
{
    Rig rig;
    QVERIFY(rig.build());
    OfflineVoiceGuideDialog dialog(rig.guide.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
    auto *preview = child<QPushButton>(&dialog, "voiceGuidePreview");
    preview->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(preview));
    QTest::keyClick(preview, Qt::Key_Space);
    QTRY_COMPARE(rig.guide->currentCue(), QStringLiteral("app_ready"));
    QVERIFY(dialog.isVisible());
}

// The busy row keeps automatic guidance on, so only the cue already playing can hold the new one
// back.
void TestVoiceGuideDialog::runPlaysTheAutomaticCue_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("current");

    QTest::newRow("automatic guidance on") << true << false << "voice_settings_guide";
    QTest::newRow("automatic guidance off") << false << false << "";
    QTest::newRow("narration in progress") << true << true << "scan_started";
}

void TestVoiceGuideDialog::runPlaysTheAutomaticCue()
{
    QFETCH(bool, automatic);
    QFETCH(bool, busy);
    QFETCH(QString, current);

    // Stored before the dialog runs, because run() takes no argument for it.
    setAutomaticGuidanceEnabled(automatic);
    Rig rig;
    QVERIFY(rig.build());
    if (busy)
        QVERIFY(rig.guide->playCue("scan_started"));

    // Stays in place if the timer finds no dialog, so the comparison below fails with a readable
    // reason instead of an empty string that would match the "off" row.
    QString seen = QStringLiteral("dialog never shown");
    // run() returns only after the dialog is closed, so the check is queued beforehand and fires
    // inside the dialog's own event loop. Capturing by reference works because the locals outlive
    // that call.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<OfflineVoiceGuideDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before reject(), while the dialog is still open, so the result does not depend on
        // what closing does to a playing cue.
        seen = rig.guide->currentCue();
        dialog->reject();
    });
    OfflineVoiceGuideDialog::run(rig.guide.get(), nullptr);
    QCOMPARE(seen, current);
    QVERIFY(!QApplication::activeModalWidget());
    // Without a guide the dialog still opens and closes.
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    // There is nothing to compare here: the test passes when the call returns instead of crashing
    // or hanging.
    OfflineVoiceGuideDialog::run(nullptr, nullptr);
}

VORNEXA_TEST_MAIN_WIDGETS(TestVoiceGuideDialog)
#include "tst_voiceguidedialog.moc"
