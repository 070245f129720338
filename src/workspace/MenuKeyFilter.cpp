/*
 * Looks up each plain key press on the menu in a key-to-action map and passes unmapped keys on.
 * The constructor does not install the filter; that takes a separate installEventFilter() call on
 * the menu.
 */
#include "workspace/MenuKeyFilter.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

MenuKeyFilter::MenuKeyFilter(QMenu *menu, QHash<int, QAction *> keys)
    : QObject(menu)
    , m_menu(menu)
    , m_keys(std::move(keys))
{ }

bool MenuKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QAction *action = key->modifiers() == Qt::NoModifier ? m_keys.value(key->key()) : nullptr;
        if (action) {
            if (action->isEnabled()) {
                // Closed first, so the action runs without the popup open.
                m_menu->close();
                action->trigger();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
