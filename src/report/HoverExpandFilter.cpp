/*
 * Animates the maximum height of one widget from its enter and leave events. The constructor only
 * stores the widget and the two heights, so the owner must install this object as an event filter
 * on that widget before anything moves.
 */
#include "report/HoverExpandFilter.h"

#include "report/ReportConstants.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>

HoverExpandFilter::HoverExpandFilter(QWidget *watched, int collapsedHeight, int expandedHeight, QObject *parent)
    : QObject(parent)
    , m_watched(watched)
    , m_collapsedHeight(collapsedHeight)
    , m_expandedHeight(expandedHeight)
{ }

bool HoverExpandFilter::eventFilter(QObject *watched, QEvent *event)
{
    // m_watched turns null once the widget is destroyed, and the test on watched keeps a null from
    // matching it, so animateTo is entered only with a live widget.
    if (watched && watched == m_watched.data()) {
        if (event->type() == QEvent::Enter)
            animateTo(m_expandedHeight, true);
        else if (event->type() == QEvent::Leave)
            animateTo(m_collapsedHeight, false);
    }
    return QObject::eventFilter(watched, event);
}

void HoverExpandFilter::animateTo(int height, bool expanding)
{
    // A running animation is left alone: the new one starts from wherever
    // the height is now and wins from there.
    auto *animation = new QPropertyAnimation(m_watched.data(), "maximumHeight", m_watched.data());
    animation->setDuration(ReportConstants::kHoverAnimationMs);
    animation->setStartValue(m_watched->maximumHeight());
    animation->setEndValue(height);
    animation->setEasingCurve(expanding ? QEasingCurve::OutQuad : QEasingCurve::InQuad);
    // The animation deletes itself when it stops; as a child of the widget it also goes if the
    // widget is destroyed first.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
