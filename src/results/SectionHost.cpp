#include "results/SectionHost.h"

#include <QEvent>
#include <QLayout>

SectionHost::SectionHost(QWidget *parent)
    : QWidget(parent)
{ }

bool SectionHost::hasHeightForWidth() const
{
    return false;
}

int SectionHost::columnWidth() const
{
    // Before the page has placed it the section has no width of its own:
    // it is measured at the width the page's column will give it.
    const QWidget *page = parentWidget();
    const QLayout *pageLayout = page ? page->layout() : nullptr;
    if (!pageLayout)
        return width();
    const QMargins margins = pageLayout->contentsMargins();
    const int column = page->contentsRect().width() - margins.left() - margins.right();
    return qMin(qMax(column, minimumWidth()), maximumWidth());
}

void SectionHost::measure() const
{
    const int width = columnWidth();
    if (!m_dirty && width == m_width)
        return;
    m_dirty = false;
    m_width = width;
    QLayout *column = layout();
    if (!column) {
        m_height = 0;
        m_minimumWidth = 0;
        return;
    }
    ++m_measures;
    m_minimumWidth = column->totalMinimumSize().width();
    m_height = column->hasHeightForWidth() ? column->totalHeightForWidth(qMax(width, m_minimumWidth))
                                           : column->totalSizeHint().height();
}

QSize SectionHost::sizeHint() const
{
    measure();
    return QSize(qMax(m_width, m_minimumWidth), m_height);
}

QSize SectionHost::minimumSizeHint() const
{
    measure();
    return QSize(m_minimumWidth, m_height);
}

bool SectionHost::event(QEvent *event)
{
    // Something inside changed (its layout asks to be done again): the
    // height is measured again when the page next asks for it.
    if (event->type() == QEvent::LayoutRequest)
        m_dirty = true;
    return QWidget::event(event);
}
