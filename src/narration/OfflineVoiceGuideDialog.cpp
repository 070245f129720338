/*
 * Builds the voice guide's settings dialog from a copy of the guide's pack check, taken as it
 * opens. The constructor fills the controls from the guide and the settings store and connects the
 * slots last; from then on a change goes straight to the guide or the store, so closing has
 * nothing to save or undo. Without a guide, or with a refused pack, the dialog still opens, but
 * its guidance controls are disabled. Its signals tell the owner of changes to the voice switch,
 * the language and the automatic choice.
 */
#include "narration/OfflineVoiceGuideDialog.h"

#include "narration/NarrationConstants.h"
#include "narration/NarrationSettings.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/ResultNarration.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A guide volume of 5 would show as 20; as nothing is written on opening, the guide would keep 5
// until the slider moves.
constexpr int minimumSliderVolume = 20;
constexpr int maximumSliderVolume = 100;

// For the dialog's own texts only: QLabel guesses whether a text is markup, so words from the pack
// go through plainTextLabel() instead.
QLabel *roleLabel(const QString &text, const char *role, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

} // namespace

OfflineVoiceGuideDialog::OfflineVoiceGuideDialog(OfflineNarrationGuide *guide, QWidget *parent)
    : QDialog(parent)
    , m_guide(guide)
    , m_pack(guide ? guide->packStatus() : NarrationPackManifest())
{
    // A null guide gives a default NarrationPackManifest, whose valid is false, so this one flag
    // covers both cases below.
    const bool valid = m_pack.valid;

    setObjectName(QStringLiteral("offlineNarrationSettings"));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setWindowTitle(tr("Offline Voice Guide"));
    setMinimumSize(540, 430);
    resize(610, 490);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(12);

    layout->addWidget(roleLabel(tr("SYNTHESISED VOICE · STORED FOR OFFLINE USE"), "eyebrow",
                                QStringLiteral("voiceGuideEyebrow"), this));
    layout->addWidget(
        roleLabel(tr("Professional operator voice guide"), "title", QStringLiteral("voiceGuideTitle"), this));
    QLabel *subtitle = roleLabel(
        tr("Guidance is played from verified voice files installed with this workstation. It explains intake, "
           "device setup, scanning, results, products and printing, with no internet connection and no "
           "per-session voice charge."),
        "subtitle", QStringLiteral("voiceGuideSubtitle"), this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("voiceGuidePackCard"));
    card->setProperty("card", true);
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(16, 13, 16, 13);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(9);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(tr("PACK STATUS"), card), 0, 0);
    auto *statusLabel = new QLabel(valid ? tr("Ready and verified") : tr("Narration pack unavailable"), card);
    statusLabel->setObjectName(QStringLiteral("voiceGuidePackStatus"));
    statusLabel->setProperty("status", valid ? QStringLiteral("ready") : QStringLiteral("warning"));
    grid->addWidget(statusLabel, 0, 1);
    grid->addWidget(new QLabel(tr("CONTENTS"), card), 1, 0);
    // The pack's version and its refusal (which names cue keys, folders and
    // files) are the pack's own words: shown as written.
    QLabel *contentsLabel = plainTextLabel(
        valid ? tr("%1 prompts · %2 language clips · pack %3")
                    .arg(QString::number(m_pack.cueCount), QString::number(m_pack.fileCount), m_pack.version)
              : m_pack.error,
        card);
    contentsLabel->setObjectName(QStringLiteral("voiceGuidePackContents"));
    contentsLabel->setWordWrap(true);
    grid->addWidget(contentsLabel, 1, 1);
    layout->addWidget(card);

    m_enabledBox = new QCheckBox(tr("Enable spoken workflow guidance"), this);
    m_enabledBox->setObjectName(QStringLiteral("voiceGuideEnabled"));
    m_enabledBox->setChecked(m_guide && m_guide->isEnabled());
    m_enabledBox->setEnabled(valid);
    layout->addWidget(m_enabledBox);

    m_automaticBox = new QCheckBox(tr("Automatically explain important screens and workflow changes"), this);
    m_automaticBox->setObjectName(QStringLiteral("voiceGuideAutomatic"));
    // Read from the store, not from the guide, so the box shows the stored choice even without a
    // guide.
    m_automaticBox->setChecked(automaticGuidanceEnabled());
    // Needs both a valid pack and the spoken guidance switch; onEnabledToggled() applies the same
    // rule when the switch changes.
    m_automaticBox->setEnabled(valid && m_enabledBox->isChecked());
    m_automaticBox->setToolTip(tr("Plays one short contextual guide when an important workflow opens. It will not "
                                  "interrupt narration already in progress."));
    layout->addWidget(m_automaticBox);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(18);
    form->setVerticalSpacing(11);

    m_languageBox = new QComboBox(this);
    m_languageBox->setObjectName(QStringLiteral("voiceGuideLanguage"));
    // Each entry carries its language code as item data, because the shown name changes with the
    // translation; onLanguageChosen() passes on the code.
    m_languageBox->addItem(tr("English"), narration::englishCode);
    m_languageBox->addItem(tr("Filipino"), narration::filipinoCode);
    m_languageBox->addItem(tr("Cebuano"), narration::cebuanoCode);
    const QString language = m_guide ? m_guide->language() : narration::englishCode;
    // findData() gives -1 for a code that is not listed; std::max turns this into index 0,
    // English.
    m_languageBox->setCurrentIndex(
        std::max(0, m_languageBox->findData(language, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    m_languageBox->setEnabled(valid);
    form->addRow(tr("Guide language"), m_languageBox);

    auto *volumeRow = new QHBoxLayout;
    m_volumeSlider = new QSlider(Qt::Horizontal, this);
    m_volumeSlider->setObjectName(QStringLiteral("voiceGuideVolume"));
    m_volumeSlider->setRange(minimumSliderVolume, maximumSliderVolume);
    m_volumeSlider->setSingleStep(5);
    m_volumeSlider->setPageStep(10);
    m_volumeSlider->setValue(
        std::clamp(m_guide ? m_guide->volume() : narration::defaultVolume, minimumSliderVolume, maximumSliderVolume));
    m_volumeSlider->setEnabled(valid);
    // Built from the slider's value after clamping, so number and handle agree from the start.
    m_volumeLabel = new QLabel(QStringLiteral("%1%").arg(m_volumeSlider->value()), this);
    m_volumeLabel->setObjectName(QStringLiteral("voiceGuideVolumeValue"));
    m_volumeLabel->setMinimumWidth(42);
    volumeRow->addWidget(m_volumeSlider, 1);
    volumeRow->addWidget(m_volumeLabel);
    form->addRow(tr("Narration volume"), volumeRow);
    layout->addLayout(form);

    layout->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close is the dialog's default: Enter on a box, the selector or the
    // slider closes, and Close is drawn as the default (the theme's ring).
    // A focused preview button takes Enter itself and is drawn as the
    // default while it has the focus; it has the plain look otherwise.
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("voiceGuideClose"));
    close->setProperty("variant", QStringLiteral("primary"));
    close->setDefault(true);
    // The variant is set before the button box takes the button: a property
    // set on a button the style has already polished does not change its look.
    m_previewButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), tr("Play Welcome Preview"), this);
    m_previewButton->setObjectName(QStringLiteral("voiceGuidePreview"));
    m_previewButton->setProperty("variant", QStringLiteral("secondary"));
    m_previewButton->setEnabled(valid);
    // ActionRole neither accepts nor rejects, so the dialog stays open while the preview plays.
    buttons->addButton(m_previewButton, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    // Reactions are connected only now, so opening the dialog writes nothing.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // toggled, not clicked: it also fires when playWelcomePreview() ticks the box by code.
    connect(m_enabledBox, &QCheckBox::toggled, this, &OfflineVoiceGuideDialog::onEnabledToggled);
    connect(m_automaticBox, &QCheckBox::toggled, this, &OfflineVoiceGuideDialog::onAutomaticToggled);
    connect(m_languageBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OfflineVoiceGuideDialog::onLanguageChosen);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &OfflineVoiceGuideDialog::onVolumeChanged);
    connect(m_previewButton, &QPushButton::clicked, this, &OfflineVoiceGuideDialog::playWelcomePreview);
}

void OfflineVoiceGuideDialog::run(OfflineNarrationGuide *guide, QWidget *parent)
{
    // Asked for before exec(), which returns only once the dialog is closed.
    playAutomaticGuidanceCue(guide, narration::voiceSettingsGuideCue);
    OfflineVoiceGuideDialog dialog(guide, parent);
    dialog.exec();
}

void OfflineVoiceGuideDialog::onEnabledToggled(bool on)
{
    if (m_guide) {
        // The guide stores the switch and, when it goes off, stops the clip. The signal follows,
        // so a listener that reads the guide finds the new state.
        m_guide->setEnabled(on);
        Q_EMIT voiceStateChanged();
    }
    // Only the box's use changes, not its tick: the automatic choice survives switching the voice
    // off and on.
    m_automaticBox->setEnabled(m_pack.valid && on);
}

// Goes past the guide: the choice lives in the settings store, where automaticGuidanceEnabled()
// reads it afresh.
void OfflineVoiceGuideDialog::onAutomaticToggled(bool on)
{
    setAutomaticGuidanceEnabled(on);
    Q_EMIT automaticGuidanceChanged(on);
}

void OfflineVoiceGuideDialog::onLanguageChosen(int index)
{
    // The index is -1 when the box has no selection.
    if (!m_guide || index < 0)
        return;
    m_guide->setLanguage(m_languageBox->itemData(index).toString());
    Q_EMIT voiceStateChanged();
}

// Runs for each value the slider reports during a drag, and setVolume() stores each one. The label
// follows even without a guide.
void OfflineVoiceGuideDialog::onVolumeChanged(int value)
{
    m_volumeLabel->setText(QStringLiteral("%1%").arg(value));
    if (m_guide)
        m_guide->setVolume(value);
}

void OfflineVoiceGuideDialog::playWelcomePreview()
{
    if (!m_guide)
        return;
    // Ticking the box runs onEnabledToggled() before setChecked() returns, so the guide is already
    // switched on when playCue() is called; a disabled guide would refuse the cue.
    if (!m_enabledBox->isChecked())
        m_enabledBox->setChecked(true);
    // Forced, so a second click within the cue's repeat interval plays the preview again from its
    // start.
    m_guide->playCue(narration::appReadyCue, true);
}
