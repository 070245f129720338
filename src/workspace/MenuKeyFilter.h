#pragma once

#include <QHash>
#include <QObject>

class QAction;
class QMenu;

// Runs a menu entry for its single key while the menu is open (the key
// without modifiers); a disabled entry takes the key and does nothing.
class MenuKeyFilter : public QObject
{
public:
    MenuKeyFilter(QMenu *menu, QHash<int, QAction *> keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *m_menu;
    QHash<int, QAction *> m_keys;
};
