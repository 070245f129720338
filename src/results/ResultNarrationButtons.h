#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "narration/OfflineNarrationGuide.h"
class QPushButton;
class QTimer;
class QWidget;

// The narration buttons of the result workspace: topic buttons that each
// read a list of cues, and the complete-result button that reads the whole
// result. At most one of them speaks: starting one resets the others. Each
// button follows the guide through its own 250 ms timer and returns to idle
// when the guide goes quiet for any reason.
class ResultNarrationButtons : public QObject
{
    Q_OBJECT

public:
    // root: the widget under which the narration buttons live. guide may be
    // null (no offline guide): every button then stays disabled.
    ResultNarrationButtons(QWidget *root, OfflineNarrationGuide *guide, const QJsonObject &record);

    OfflineNarrationGuide *guide() const { return m_guide; }
    // True when the guide exists, its pack is valid and guidance is on.
    bool guideUsable() const;

    // Makes a push button a narration button for the cues.
    void setupNarrationButton(QPushButton *button, const QStringList &cues, const QString &caption);
    // The click of a topic button.
    void onResultNarrationToggled(QPushButton *button, bool checked);

    // The complete-result button: enabled only with a usable guide; a click
    // toggles the narration of the whole result.
    void setCompleteButton(QPushButton *button);
    QPushButton *completeButton() const { return m_completeButton; }
    QTimer *completeTimer() const { return m_completeTimer; }
    void toggleCompleteResultNarration();

    // Stops the guide (the dialog closing).
    void stopGuide();

private:
    void resetTopicButtons(QPushButton *except);
    static void restoreIdle(QPushButton *button);
    void refreshComplete();

    QPointer<QWidget> m_root;
    QPointer<OfflineNarrationGuide> m_guide;
    QJsonObject m_record;
    QPushButton *m_completeButton = nullptr;
    QTimer *m_completeTimer = nullptr;
};
