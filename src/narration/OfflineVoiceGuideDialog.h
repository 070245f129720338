#pragma once

#include "narration/NarrationPackManifest.h"

#include <QDialog>

class OfflineNarrationGuide;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The Offline Voice Guide settings dialog: shows whether the narration pack
// is verified and what it holds, and switches spoken and automatic
// guidance, the guide language and the volume. Every change takes effect at
// once through the guide, which saves it; there is no OK step. Works without
// a guide too (everything then shows as unavailable).
class OfflineVoiceGuideDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OfflineVoiceGuideDialog(OfflineNarrationGuide *guide, QWidget *parent = nullptr);

    // Plays the automatic "voice_settings_guide" cue when automatic guidance
    // allows it, then runs the dialog modally and destroys it on return.
    static void run(OfflineNarrationGuide *guide, QWidget *parent);

Q_SIGNALS:
    // Spoken guidance or its language changed: the voice badge shows the
    // guide as not speaking.
    void voiceStateChanged();
    // The automatic-guidance box changed (the setting is already written).
    void automaticGuidanceChanged(bool on);

private:
    void onEnabledToggled(bool on);
    void onAutomaticToggled(bool on);
    void onLanguageChosen(int index);
    void onVolumeChanged(int value);
    void playWelcomePreview();

    OfflineNarrationGuide *m_guide = nullptr;
    NarrationPackManifest m_pack;
    QCheckBox *m_enabledBox = nullptr;
    QCheckBox *m_automaticBox = nullptr;
    QComboBox *m_languageBox = nullptr;
    QSlider *m_volumeSlider = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QPushButton *m_previewButton = nullptr;
};
