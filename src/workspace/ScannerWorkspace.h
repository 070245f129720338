#pragma once

#include <QWidget>

class ClientBannerLabel;
class QAction;
class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class ScanSession;
class ScannerStatus;
class VornFrequencyBars;

// The live device session panel on the right: title and client context,
// the narration card and the session timer, the animated scanner panel, and
// the control deck with progress, status, scan buttons and the client's
// anatomy profile. It shows what it is told; the decisions are made by
// ScannerStatus and the scan session.
class ScannerWorkspace : public QWidget
{
    Q_OBJECT

public:
    explicit ScannerWorkspace(QWidget *parent = nullptr);

    VornFrequencyBars *scannerChart() const { return m_scannerChart; }
    QLabel *mainStatusLabel() const { return m_mainStatusLabel; }
    QPushButton *startScanButton() const { return m_startScanButton; }
    QPushButton *showResultButton() const { return m_showResultButton; }
    QPushButton *soundButton() const { return m_soundButton; }
    QToolButton *narrationButton() const { return m_narrationButton; }
    QComboBox *languageCombo() const { return m_languageCombo; }
    QAction *playGuideAction() const { return m_playGuideAction; }
    QAction *stopNarrationAction() const { return m_stopNarrationAction; }
    QAction *enableVoiceAction() const { return m_enableVoiceAction; }
    QAction *automaticGuidanceAction() const { return m_automaticGuidanceAction; }
    QAction *voiceSettingsAction() const { return m_voiceSettingsAction; }

    // Follows the session's progress, countdown, button, banner and panel
    // signals.
    void bindSession(ScanSession *session);

    // Seconds of the 60 (clamped) on the bar and as a percentage; animated
    // towards the new value when asked.
    void setScanProgress(int secondsElapsed, bool animate);
    // The anatomy profile and client line for the active client's name and
    // sex.
    void showClientProfile(const QString &name, const QString &sex);
    // Status line, phase badge, percentage and the phase look of the cards.
    void showStatus(const ScannerStatus &status, int secondsElapsed);
    // Compact rules and the labels hidden below their widths.
    void applyWidth(int scannerWidth);
    // The sound button for the saved scanner sound setting.
    void showScanSoundEnabled(bool on);
    // The narration card for the guide's state: valid pack, enabled,
    // speaking, language; automaticGuidance is the saved setting.
    void showNarrationState(bool hasGuide, bool valid, bool enabled, bool speaking, const QString &language,
                            bool automaticGuidance);
    void fitCountdownText();

private:
    QFrame *buildNarrationCard();
    QFrame *buildTimerCard();
    QFrame *buildControlDeck();
    QFrame *buildGenderProfileCard();

    VornFrequencyBars *m_scannerChart = nullptr;
    ClientBannerLabel *m_clientContextLabel = nullptr;
    QLabel *m_countdownLabel = nullptr;
    QLabel *m_mainStatusLabel = nullptr;
    QLabel *m_mainResultLabel = nullptr;
    QLabel *m_phaseBadge = nullptr;
    QLabel *m_progressValueLabel = nullptr;
    QProgressBar *m_mainProgress = nullptr;
    QPushButton *m_startScanButton = nullptr;
    QPushButton *m_showResultButton = nullptr;
    QPushButton *m_soundButton = nullptr;
    QBoxLayout *m_actionRow = nullptr;
    QFrame *m_genderCard = nullptr;
    QLabel *m_genderAvatar = nullptr;
    QLabel *m_genderCaption = nullptr;
    QLabel *m_genderValue = nullptr;
    QToolButton *m_narrationButton = nullptr;
    QComboBox *m_languageCombo = nullptr;
    QLabel *m_narrationStatusLabel = nullptr;
    QAction *m_playGuideAction = nullptr;
    QAction *m_stopNarrationAction = nullptr;
    QAction *m_enableVoiceAction = nullptr;
    QAction *m_automaticGuidanceAction = nullptr;
    QAction *m_voiceSettingsAction = nullptr;
};
