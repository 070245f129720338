#pragma once

// Whether a window's pages and controls lie inside it, as a user on a small
// screen sees them: no page wider than its view (no horizontal scroll bar
// under it, nothing of it cut at the view's right edge) and every button
// and selector inside the window. For the workspace tests on a real
// display; each function names what is out of its room, empty when all is.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace vornexa::test {

// A widget as a failure message names it.
inline QString widgetName(const QWidget *widget)
{
    QString name =
        widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(button->text());
    else if (const auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(label->text().left(60));
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        name += QStringLiteral(" \"%1\"").arg(combo->currentText());
    return name;
}

// Every shown scroll area under root (root too) that scrolls sideways: its
// horizontal scroll bar is shown, or the page it holds is wider than its
// view.
inline QStringList scrollAreasWiderThanTheirView(const QWidget *root)
{
    QList<const QAbstractScrollArea *> areas;
    if (const auto *own = qobject_cast<const QAbstractScrollArea *>(root))
        areas << own;
    for (const QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>())
        areas << area;
    QStringList problems;
    for (const QAbstractScrollArea *area : areas) {
        if (!area->isVisible())
            continue;
        const QWidget *page = nullptr;
        if (const auto *scroll = qobject_cast<const QScrollArea *>(area))
            page = scroll->widget();
        const int view = area->viewport()->width();
        if (area->horizontalScrollBar()->isVisible())
            problems << QStringLiteral("%1 shows a horizontal scroll bar (page %2 px, view %3 px)")
                            .arg(widgetName(area))
                            .arg(page ? page->width() : area->horizontalScrollBar()->maximum() + view)
                            .arg(view);
        else if (page && page->width() > view)
            problems << QStringLiteral("%1: page %2 px in a view of %3 px")
                            .arg(widgetName(area))
                            .arg(page->width())
                            .arg(view);
    }
    return problems;
}

// Every shown widget of the scroll area's page whose right edge lies past
// the view's: cut where the view ends. What a scroll area inside the page
// holds is its own (it scrolls or clips within its frame).
inline QStringList widgetsPastTheViewsRightEdge(const QScrollArea *area)
{
    QStringList problems;
    const QWidget *page = area->widget();
    if (!page || !page->isVisible())
        return problems;
    const QWidget *view = area->viewport();
    for (const QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        bool inner = false;
        for (const QWidget *above = widget->parentWidget(); above && above != page; above = above->parentWidget())
            inner = inner || qobject_cast<const QAbstractScrollArea *>(above);
        if (inner)
            continue;
        const int right = widget->mapTo(view, QPoint(widget->width(), 0)).x();
        if (right > view->width() + 1)
            problems << QStringLiteral("%1 ends at x %2, the view at %3")
                            .arg(widgetName(widget))
                            .arg(right)
                            .arg(view->width());
    }
    return problems;
}

// Every shown button and selector under root that is not wholly inside
// root's window.
inline QStringList controlsOutsideTheWindow(const QWidget *root)
{
    const QWidget *window = root->window();
    QList<const QWidget *> controls;
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>())
        controls << button;
    for (const QComboBox *combo : root->findChildren<QComboBox *>())
        controls << combo;
    QStringList problems;
    for (const QWidget *control : controls) {
        if (!control->isVisible() || control->window() != window)
            continue;
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!window->rect().contains(area))
            problems << QStringLiteral("%1 at %2,%3 %4x%5 in a window of %6x%7")
                            .arg(widgetName(control))
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())
                            .arg(window->width())
                            .arg(window->height());
    }
    return problems;
}

// Every shown label or button under root that shows a text shortened for
// room (ending in "…") without the whole text as its tooltip.
inline QStringList shortenedTextsWithoutTheWhole(const QWidget *root)
{
    const QString ellipsis = QStringLiteral("\u2026");
    QStringList problems;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            text = label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        else
            continue;
        if (!text.endsWith(ellipsis))
            continue;
        const QString kept = text.chopped(1);
        const QString tip = widget->toolTip();
        if (tip.size() <= kept.size() || !tip.startsWith(kept))
            problems << QStringLiteral("%1: tooltip \"%2\"").arg(widgetName(widget), tip);
    }
    return problems;
}

} // namespace vornexa::test
