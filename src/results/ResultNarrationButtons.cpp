/*
 * Lets several buttons share one narration guide and keeps their look in step with it. A topic
 * button carries its own state: its idle text and cues are dynamic properties and its timer is a
 * child object. A click starts or stops the guide, and while it speaks the button's timer polls it
 * and restores the idle look once no cue is current. Before a new sequence starts, the other
 * buttons are reset, since the guide itself does not tell which button started it.
 */
#include "results/ResultNarrationButtons.h"

#include "narration/OfflineNarrationGuide.h"
#include "narration/ResultNarration.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace K = vornexa::results;

namespace {

constexpr char kStopNarration[] = "Stop Narration";

// Takes the first QTimer directly under the button, so a topic button should have no other timer
// as a direct child.
QTimer *buttonTimer(QPushButton *button)
{
    return button->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
}

// A guide that was destroyed counts as quiet, so the polling buttons still return to idle.
bool hasCurrentClip(const OfflineNarrationGuide *guide)
{
    return guide && !guide->currentCue().isEmpty();
}

} // namespace

ResultNarrationButtons::ResultNarrationButtons(QWidget *root, OfflineNarrationGuide *guide, const QJsonObject &record)
    : QObject(root)
    , m_root(root)
    , m_guide(guide)
    , m_record(record)
{ }

// Read once when a button is set up; the button's enabled state is not refreshed from it
// afterwards.
bool ResultNarrationButtons::guideUsable() const
{
    return m_guide && m_guide->isPackValid() && m_guide->isEnabled();
}

void ResultNarrationButtons::setupNarrationButton(QPushButton *button, const QStringList &cues, const QString &caption)
{
    button->setProperty(K::kPropResultNarration, true);
    // The button needs its final text before this call, because restoreIdle() puts back exactly
    // what is saved here.
    button->setProperty(K::kPropNarrationIdleText, button->text());
    button->setProperty(K::kPropNarrationCues, cues);
    button->setIcon(button->style()->standardIcon(QStyle::SP_MediaVolume));
    button->setCursor(Qt::PointingHandCursor);
    // A checkable button flips before clicked() is emitted, so the handler receives the new state:
    // true asks to start, false to stop.
    button->setCheckable(true);
    const bool enabled = guideUsable() && !cues.isEmpty();
    button->setEnabled(enabled);
    button->setToolTip(enabled ? caption : ResultCardBuilders::tr(K::kNarrationOffTip));
    button->setAccessibleDescription(caption);

    auto *timer = new QTimer(button);
    timer->setInterval(K::kNarrationTimerMs);
    connect(timer, &QTimer::timeout, button, [this, button, timer] {
        // Already unchecked means that another path reset the button, so only the polling has to
        // end.
        if (!button->isChecked()) {
            timer->stop();
            return;
        }
        if (!hasCurrentClip(m_guide)) {
            restoreIdle(button);
            timer->stop();
        }
    });
    connect(button, &QPushButton::clicked, this,
            [this, button](bool checked) { onResultNarrationToggled(button, checked); });
}

void ResultNarrationButtons::restoreIdle(QPushButton *button)
{
    // setChecked(false) would emit toggled(); blocking it keeps a reset from looking like a change
    // made by the user.
    const QSignalBlocker blocker(button);
    button->setChecked(false);
    button->setText(button->property(K::kPropNarrationIdleText).toString());
    button->setIcon(button->style()->standardIcon(QStyle::SP_MediaVolume));
}

// Changes only the look and the timers and leaves the guide alone. The marker property picks out
// the topic buttons; passing null resets all of them.
void ResultNarrationButtons::resetTopicButtons(QPushButton *except)
{
    if (!m_root)
        return;
    const QList<QPushButton *> buttons = m_root->findChildren<QPushButton *>();
    for (QPushButton *other : buttons) {
        if (other == except || !other->property(K::kPropResultNarration).toBool())
            continue;
        restoreIdle(other);
        if (QTimer *timer = buttonTimer(other))
            timer->stop();
    }
}

void ResultNarrationButtons::onResultNarrationToggled(QPushButton *button, bool checked)
{
    const QStringList cues = button->property(K::kPropNarrationCues).toStringList();
    if (!m_guide || cues.isEmpty())
        return;
    QTimer *timer = buttonTimer(button);
    if (!checked) {
        m_guide->stop();
        restoreIdle(button);
        if (timer)
            timer->stop();
        return;
    }
    resetTopicButtons(button);
    if (m_completeButton) {
        // An active timer is what toggleCompleteResultNarration() takes as "playing". Left
        // running, it would show Stop Narration during a topic, and a click on the complete button
        // would stop that topic instead of starting the whole result.
        if (m_completeTimer)
            m_completeTimer->stop();
        m_completeButton->setText(ResultCardBuilders::tr(K::kPlayComplete));
        m_completeButton->setIcon(m_completeButton->style()->standardIcon(QStyle::SP_MediaPlay));
    }
    if (m_guide->playSequence(cues)) {
        button->setText(ResultCardBuilders::tr("Stop Voice"));
        button->setIcon(button->style()->standardIcon(QStyle::SP_MediaStop));
        if (timer)
            timer->start();
    } else {
        // The text and icon have not changed yet, so only the check set by the click is undone.
        const QSignalBlocker blocker(button);
        button->setChecked(false);
    }
}

// Each call adds a timer and a click connection, so a second call with the same button would
// handle every click twice.
void ResultNarrationButtons::setCompleteButton(QPushButton *button)
{
    m_completeButton = button;
    const bool enabled = guideUsable();
    button->setEnabled(enabled);
    button->setToolTip(enabled
                           ? ResultCardBuilders::tr("Narrate the complete body-system result and lifestyle direction")
                           : ResultCardBuilders::tr("Enable the offline Voice Guide in the scanner workspace first."));
    m_completeTimer = new QTimer(button);
    m_completeTimer->setInterval(K::kNarrationTimerMs);
    connect(m_completeTimer, &QTimer::timeout, this, [this] { refreshComplete(); });
    connect(button, &QPushButton::clicked, this, [this] { toggleCompleteResultNarration(); });
}

void ResultNarrationButtons::refreshComplete()
{
    if (!m_completeButton)
        return;
    if (hasCurrentClip(m_guide)) {
        m_completeButton->setText(ResultCardBuilders::tr(kStopNarration));
        m_completeButton->setIcon(m_completeButton->style()->standardIcon(QStyle::SP_MediaStop));
        return;
    }
    m_completeButton->setText(ResultCardBuilders::tr(K::kPlayComplete));
    m_completeButton->setIcon(m_completeButton->style()->standardIcon(QStyle::SP_MediaPlay));
    // Stopping here also marks the button as idle for the next click.
    m_completeTimer->stop();
}

void ResultNarrationButtons::toggleCompleteResultNarration()
{
    if (!m_guide || !m_completeButton)
        return;
    if (m_completeTimer->isActive()) {
        m_guide->stop();
        // Goes idle at once if the guide has no current cue after stop(); otherwise the timer,
        // still running, does it on a later tick.
        refreshComplete();
        return;
    }
    resetTopicButtons(nullptr);
    // The cues are built from the record on each start. If the guide refuses them, the button
    // keeps its idle look and the timer stays off.
    if (m_guide->playSequence(buildResultNarrationCues(m_record, m_guide))) {
        m_completeButton->setText(ResultCardBuilders::tr(kStopNarration));
        m_completeButton->setIcon(m_completeButton->style()->standardIcon(QStyle::SP_MediaStop));
        m_completeTimer->start();
    }
}

// Leaves the buttons as they are; running timers reset them once they find the guide quiet.
void ResultNarrationButtons::stopGuide()
{
    if (m_guide)
        m_guide->stop();
}
