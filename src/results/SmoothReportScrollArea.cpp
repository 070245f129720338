/*
 * Turns wheel notches and section jumps into an animated vertical scroll, and holds a reading
 * place steady while the content changes height. Both kinds of glide store m_targetValue and then
 * call animateScrollTo(), whose animation feeds onAnimationValue(), which writes the scroll bar.
 * m_configuringAnimation drops values produced while the animation is being set up, and
 * m_applyingAnimationValue marks bar changes the class makes itself. stopSmoothScroll() resets the
 * target to the bar's value, so a new target has to be stored after that call. A range change
 * restores the held place, re-aims a section glide or stops.
 */
#include "results/SmoothReportScrollArea.h"

#include "results/ResultsConstants.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace vornexa::results;

SmoothReportScrollArea::SmoothReportScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    m_scrollAnimation.setEasingCurve(QEasingCurve::OutCubic);
    QScrollBar *bar = verticalScrollBar();
    bar->setSingleStep(kScrollSingleStep);
    // Wheel, mouse and key events over the bar go to the bar first, so eventFilter() has to catch
    // them there.
    bar->installEventFilter(this);

    connect(&m_scrollAnimation, &QVariantAnimation::valueChanged, this, &SmoothReportScrollArea::onAnimationValue);
    // Qt emits finished when the animation reaches its end, not on stop(), so animateScrollTo()
    // can restart a section glide without losing its anchor.
    connect(&m_scrollAnimation, &QVariantAnimation::finished, this, [this] {
        m_sectionScrollActive = false;
        m_anchorWidget.clear();
    });
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        // During a section glide a shrinking range may clamp the value. That must not cancel the
        // glide, because onRangeChanged() re-aims it.
        if (m_applyingAnimationValue || m_sectionScrollActive)
            return;
        stopSmoothScroll();
    });
    connect(bar, &QScrollBar::sliderPressed, this, &SmoothReportScrollArea::stopSmoothScroll);
    connect(bar, &QScrollBar::rangeChanged, this, &SmoothReportScrollArea::onRangeChanged);
}

SmoothReportScrollArea::~SmoothReportScrollArea()
{
    // The animation is a member: stop it before the scroll bar it writes goes.
    m_configuringAnimation = true;
    m_scrollAnimation.stop();
}

void SmoothReportScrollArea::onAnimationValue(const QVariant &value)
{
    // Setting the start, end or time can emit an interpolated value, which would move the bar
    // before the glide begins.
    if (m_configuringAnimation)
        return;
    m_applyingAnimationValue = true;
    // Rounds to the nearest whole bar position, halves upward: 10.5 becomes 11.
    verticalScrollBar()->setValue(int(std::floor(value.toDouble() + 0.5)));
    m_applyingAnimationValue = false;
}

void SmoothReportScrollArea::onRangeChanged(int minimum, int maximum)
{
    // The hold outlives each restore, so a page that changes height several times before the
    // deadline is corrected each time.
    if (m_heldPosition.widget && QDateTime::currentMSecsSinceEpoch() <= m_holdUntilMs) {
        restoreReadingPosition();
        return;
    }
    m_heldPosition = ReadingPosition();
    if (!m_sectionScrollActive) {
        stopSmoothScroll();
        return;
    }
    double target = m_targetValue;
    // The anchor may have been destroyed or moved to another page; only a
    // live anchor inside the current content re-aims the glide.
    QWidget *content = widget();
    if (m_anchorWidget && content && (m_anchorWidget == content || content->isAncestorOf(m_anchorWidget)))
        target = m_anchorWidget->mapTo(content, QPoint(0, 0)).y() - m_anchorTopMargin;
    // The new range may no longer reach the target: with a maximum of 900, a target of 1200
    // becomes 900.
    m_targetValue = std::max(std::min(target, double(maximum)), double(minimum));
    animateScrollTo(kReaimGlideMs);
}

// Expects m_targetValue to be set and already within the bar's range, and starts from wherever the
// bar is now, so a running glide can be redirected midway.
void SmoothReportScrollArea::animateScrollTo(int durationMs)
{
    m_scrollAnimation.stop();
    m_configuringAnimation = true;
    const double current = verticalScrollBar()->value();
    m_scrollAnimation.setDuration(std::max(durationMs, 0));
    m_scrollAnimation.setStartValue(current);
    m_scrollAnimation.setEndValue(m_targetValue);
    m_scrollAnimation.setCurrentTime(0);
    m_configuringAnimation = false;
    // Less than half a unit would not move the bar visibly, so no animation starts. The section
    // state is cleared here because finished will not come to do it.
    if (std::abs(m_targetValue - current) >= 0.5) {
        m_scrollAnimation.start();
        return;
    }
    m_sectionScrollActive = false;
    m_anchorWidget.clear();
}

// Leaves the bar where it is and drops the held position, target, wheel direction and section
// anchor. m_landedSection survives, as focusNextPrevChild() still needs it.
void SmoothReportScrollArea::stopSmoothScroll()
{
    m_heldPosition = ReadingPosition();
    m_scrollAnimation.stop();
    m_targetValue = verticalScrollBar()->value();
    m_wheelDirection = 0;
    m_sectionScrollActive = false;
    m_anchorWidget.clear();
}

void SmoothReportScrollArea::setSmoothScrolling(bool on)
{
    stopSmoothScroll();
    m_smoothScrolling = on;
}

bool SmoothReportScrollArea::smoothWheelScroll(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // Pixel deltas and scroll phases come from touchpads and similar devices, which already scroll
    // finely; gliding on top of them would lag behind the finger.
    if (!m_smoothScrolling || !event->pixelDelta().isNull() || event->phase() != Qt::NoScrollPhase
        || event->modifiers() != Qt::NoModifier || angle.y() == 0 || std::abs(angle.x()) > std::abs(angle.y())) {
        stopSmoothScroll();
        return false;
    }
    QScrollBar *bar = verticalScrollBar();
    // A notch is 120 units, and a positive angle means scrolling up, hence the minus sign. With
    // three lines per notch, an angle of -120 gives +3 single steps, which is downward.
    const double step = QApplication::wheelScrollLines() * (-angle.y() / 120.0) * bar->singleStep();
    if (step == 0.0)
        return false;
    const int direction = step > 0 ? 1 : -1;
    const double value = bar->value();
    if (m_sectionScrollActive)
        stopSmoothScroll();
    // Notches in the same direction add up on the pending target: at value 100 with target 250, a
    // step of 60 aims at 310. After a pause or a reversal the sum starts again from the bar's
    // value, so turning back takes effect at once.
    if (m_scrollAnimation.state() != QAbstractAnimation::Running || m_wheelDirection != direction)
        m_targetValue = value;
    m_wheelDirection = direction;
    // Limits how far fast spinning can run ahead of the view. With a reach of 1600 at value 100, a
    // target of 1710 is cut to 1700.
    const int reach = std::max(kWheelMinimumReach, 2 * viewport()->height());
    double candidate = m_targetValue + step;
    candidate = std::min(candidate, value + reach);
    candidate = std::max(candidate, value - reach);
    candidate = std::min(candidate, double(bar->maximum()));
    candidate = std::max(candidate, double(bar->minimum()));
    m_targetValue = candidate;
    animateScrollTo(kWheelGlideMs);
    // Accepted even when the bar is already at its end, so the notch does not pass on to an
    // enclosing scroll area.
    event->accept();
    return true;
}

void SmoothReportScrollArea::scrollReportToWidget(QWidget *section)
{
    if (!section)
        return;
    // Puts the keyboard focus on the view itself, which is what focusNextPrevChild() checks before
    // it leads Tab into the section.
    setFocus(Qt::OtherFocusReason);
    QScrollBar *bar = verticalScrollBar();
    QWidget *content = widget();
    // A section outside the content page has no place on it to jump to.
    if (!content || !(section == content || content->isAncestorOf(section))) {
        stopSmoothScroll();
        return;
    }
    m_landedSection = section;
    const int y = section->mapTo(content, QPoint(0, 0)).y() - kAnchorTopMargin;
    const int target = std::max(std::min(y, bar->maximum()), bar->minimum());
    // Longer jumps take longer, within a fixed minimum and maximum duration.
    const int duration = std::max(
        std::min(std::abs(target - bar->value()) / kSectionGlidePixelsPerMs, kSectionGlideMaxMs), kSectionGlideMinMs);
    stopSmoothScroll();
    m_targetValue = target;
    if (!m_smoothScrolling) {
        bar->setValue(target);
        return;
    }
    m_sectionScrollActive = true;
    animateScrollTo(duration);
    // The animation is not running if the bar was already at the target, and then there is no
    // glide whose anchor would need following.
    if (m_scrollAnimation.state() == QAbstractAnimation::Running) {
        m_anchorWidget = section;
        m_anchorTopMargin = kAnchorTopMargin;
    }
}

bool SmoothReportScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar()) {
        switch (event->type()) {
        case QEvent::Wheel:
            if (smoothWheelScroll(static_cast<QWheelEvent *>(event)))
                return true;
            break;
        case QEvent::MouseButtonPress:
        // Stops the glide but does not consume the event, so the bar still handles the press or
        // key.
        case QEvent::KeyPress: stopSmoothScroll(); break;
        default: break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void SmoothReportScrollArea::wheelEvent(QWheelEvent *event)
{
    if (!smoothWheelScroll(event))
        QAbstractScrollArea::wheelEvent(event);
}

void SmoothReportScrollArea::keyPressEvent(QKeyEvent *event)
{
    stopSmoothScroll();
    // Home and End on the numeric keypad carry KeypadModifier, so that one is ignored when looking
    // for real modifiers.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    if (event->key() == Qt::Key_Home) {
        bar->setValue(bar->minimum());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_End) {
        bar->setValue(bar->maximum());
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SmoothReportScrollArea::hideEvent(QHideEvent *event)
{
    stopSmoothScroll();
    QScrollArea::hideEvent(event);
}

bool SmoothReportScrollArea::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)
        stopSmoothScroll();
    return QAbstractScrollArea::viewportEvent(event);
}

// Probes rows downward from the top, each at a quarter, half and three quarters of the width: 200,
// 400 and 600 in a view 800 wide. Without content or any hit, the returned widget is null.
SmoothReportScrollArea::ReadingPosition SmoothReportScrollArea::readingPosition() const
{
    ReadingPosition position;
    QWidget *content = widget();
    if (!content)
        return position;
    const int top = verticalScrollBar()->value();
    const int width = viewport()->width();
    // The first widget met going down from the top edge, probing a few
    // columns, so a gap between cards or a margin is stepped over. A card
    // taller than half the view is taken only when nothing smaller is
    // found: the text inside it moves while its top stays.
    ReadingPosition fallback;
    for (int dy = kReadingProbeStep; dy < viewport()->height() && !position.widget; dy += kReadingProbeStep) {
        for (int column = 1; column <= 3 && !position.widget; ++column) {
            const QPoint inView(width * column / 4, dy);
            const QPoint inContent = content->mapFrom(viewport(), inView);
            QWidget *hit = content->childAt(inContent);
            if (!hit || hit == content)
                continue;
            const int offset = hit->mapTo(content, QPoint(0, 0)).y() - top;
            // A widget starting more than four probe steps above the top is also left to the
            // fallback, since its top is a poor reference for what is being read.
            if (offset >= -kReadingProbeStep * 4 && hit->height() < viewport()->height() / 2) {
                position.widget = hit;
                position.offset = offset;
            } else if (!fallback.widget) {
                fallback.widget = hit;
                fallback.offset = offset;
                // A widget 1000 high whose top is 250 above the view gives 0.25.
                if (offset < 0 && hit->height() > 0)
                    fallback.within = double(-offset) / hit->height();
            }
        }
    }
    if (!position.widget)
        position = fallback;
    return position;
}

int SmoothReportScrollArea::offsetOf(const QWidget *target) const
{
    QWidget *content = widget();
    // A widget is not its own ancestor, so the content widget itself also yields the low number.
    if (!target || !content || !content->isAncestorOf(target))
        return std::numeric_limits<int>::min();
    return target->mapTo(content, QPoint(0, 0)).y() - verticalScrollBar()->value();
}

void SmoothReportScrollArea::keepReadingPosition(const ReadingPosition &position, int holdMs)
{
    // Has to come before the new position is stored, because it clears m_heldPosition. An empty
    // position therefore just ends any earlier hold.
    stopSmoothScroll();
    if (!position.widget)
        return;
    m_heldPosition = position;
    m_holdUntilMs = QDateTime::currentMSecsSinceEpoch() + holdMs;
    restoreReadingPosition();
}

void SmoothReportScrollArea::restoreReadingPosition()
{
    QWidget *content = widget();
    QWidget *anchor = m_heldPosition.widget;
    if (!content || !anchor || !content->isAncestorOf(anchor))
        return;
    QScrollBar *bar = verticalScrollBar();
    // A tall widget keeps the same point of itself at the top as its text
    // reflows; any other keeps its top where it was.
    const int top = anchor->mapTo(content, QPoint(0, 0)).y();
    // With a share of 0.25, a top at 500 and a height grown to 1200, the bar goes to 800. With an
    // offset of 40 and a top at 740, it goes to 700.
    const int value = m_heldPosition.within >= 0 ? top + int(std::lround(m_heldPosition.within * anchor->height()))
                                                 : top - m_heldPosition.offset;
    // Set as the glide sets it, so the bar's own change does not count as
    // the reader scrolling away.
    m_applyingAnimationValue = true;
    // Clamping changes only the bar, not the held position, so a later range change can still
    // reach the exact place.
    bar->setValue(std::max(bar->minimum(), std::min(value, bar->maximum())));
    m_applyingAnimationValue = false;
    m_targetValue = bar->value();
}

bool SmoothReportScrollArea::focusNextPrevChild(bool next)
{
    QWidget *section = m_landedSection;
    // A child's Tab can be passed up to this method as well; hasFocus() limits the shortcut to Tab
    // pressed on the view itself.
    if (next && hasFocus() && section && section->isVisible()) {
        const QRect shown(section->mapTo(viewport(), QPoint(0, 0)), section->size());
        if (shown.intersects(viewport()->rect())) {
            // The section's first stop in the window's Tab order.
            for (QWidget *candidate = section->nextInFocusChain(); candidate && candidate != section;
                 candidate = candidate->nextInFocusChain()) {
                // The focus chain is a ring through the whole window, so widgets outside the
                // section are skipped and the loop ends on returning to it.
                if (section->isAncestorOf(candidate) && candidate->isVisible() && candidate->isEnabled()
                    && (candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy()) {
                    candidate->setFocus(Qt::TabFocusReason);
                    ensureWidgetVisible(candidate);
                    return true;
                }
            }
        }
    }
    return QScrollArea::focusNextPrevChild(next);
}
