#pragma once

#include <QFrame>
#include <QPointer>

#include "narration/OfflineNarrationGuide.h"
class QComboBox;
class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class ReportPreferences;

// The strip under the workspace header that controls the offline voice
// guide while the result is shown: play the complete result, pause, next
// clip, stop, the guide's language and speed, and its transcript. Built
// hidden; the workspace's Audio toggle shows it.
class ReportVoiceDock : public QFrame
{
    Q_OBJECT

public:
    // playButton: the header's "Play Complete Result", moved here as the
    // first control. guide may be null. The UI timer is a child of dialog;
    // the dialog finishing stops the guide.
    ReportVoiceDock(OfflineNarrationGuide *guide, QPushButton *playButton, ReportPreferences *preferences,
                    QDialog *dialog);

    // Refreshes every control from the guide's playback state.
    void updatePlaybackState();
    // Sets the dock's own texts again through the translator installed now
    // (after the workspace changed its report language).
    void retranslate();

    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *stopButton() const { return m_stop; }
    QComboBox *languageBox() const { return m_language; }
    QComboBox *speedBox() const { return m_speed; }
    QPushButton *captionsToggle() const { return m_captions; }
    QLabel *stateLabel() const { return m_state; }
    QLabel *positionLabel() const { return m_position; }
    QProgressBar *progressBar() const { return m_progress; }
    QTextEdit *captionBox() const { return m_caption; }
    QTimer *uiTimer() const { return m_timer; }

private:
    void setFixedTexts();

    QPointer<OfflineNarrationGuide> m_guide;
    QLabel *m_title = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_stop = nullptr;
    QComboBox *m_language = nullptr;
    QComboBox *m_speed = nullptr;
    QPushButton *m_captions = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_position = nullptr;
    QTextEdit *m_caption = nullptr;
    QTimer *m_timer = nullptr;
};
