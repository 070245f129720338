#pragma once

#include <QList>
#include <QPointer>

class QAbstractButton;
class QWidget;

// The "analysis details" toggles of the body-system pages with their panels,
// which Client View hides and closes together. The result workspace keeps
// one and hands it to the card builders (WorkspaceBuild::detailsToggles); a
// page adds its toggle and panel, and a page made while Client View is shown
// starts with its toggle hidden like the pages made before it.
class DetailsToggles
{
public:
    // Records the pair; hides the toggle at once in Client View.
    void add(QAbstractButton *toggle, QWidget *panel);
    // Client View hides every toggle unchecked and every panel; Operator View
    // shows the toggles and leaves the panels as their toggles leave them.
    void setClientView(bool clientView);
    // A workspace opens in Client View.
    bool clientView() const { return m_clientView; }

private:
    bool m_clientView = true;
    QList<QPointer<QAbstractButton>> m_toggles;
    QList<QPointer<QWidget>> m_panels;
};
