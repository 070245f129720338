#pragma once

#include <QObject>

class GuidanceController;
class ScannerWorkspace;
class ScanSessionController;
class ScanSoundBank;
class QWidget;
struct ActiveClient;

// The scanner workspace's voice and sound controls wired to the guidance
// and the scan sounds: the narration button and menu, the guide language,
// the voice-guide settings and the scan-sound toggle, with what each shows.
class NarrationControls : public QObject
{
    Q_OBJECT

public:
    NarrationControls(GuidanceController *guidance, ScanSoundBank *sounds, ScanSessionController *session,
                      const ActiveClient *client, ScannerWorkspace *scanner, QWidget *window);

    // The narration card: pack, voice, speaking state, language, automatic
    // guidance.
    void updateVoiceState(bool speaking);
    // Saves the setting and shows it on the menu entry without running the
    // entry's own handler.
    void setAutomaticGuidance(bool on);
    // Speaks what fits the scan state now.
    void narrateCurrentResult();
    void openVoiceGuideSettings();
    void setScanSoundEnabled(bool on);
    void updateSoundButton();

private:
    void onLanguageChosen(int index);
    void onSpeakingChanged(bool speaking);
    void onVoiceToggled(bool on);

    GuidanceController *m_guidance;
    ScanSoundBank *m_sounds;
    ScanSessionController *m_session;
    const ActiveClient *m_client;
    ScannerWorkspace *m_scanner;
    QWidget *m_window;
};
