/*
 * Holds the toggles and panels through guarded pointers, which turn null when a page is deleted,
 * so that a change of view reaches just the pages still alive.
 */
#include "results/DetailsToggles.h"

#include <QAbstractButton>
#include <QWidget>

void DetailsToggles::add(QAbstractButton *toggle, QWidget *panel)
{
    m_toggles << toggle;
    m_panels << panel;
    if (m_clientView && toggle)
        toggle->hide();
}

void DetailsToggles::setClientView(bool clientView)
{
    m_clientView = clientView;
    for (const QPointer<QAbstractButton> &toggle : qAsConst(m_toggles)) {
        if (!toggle)
            continue;
        if (clientView) {
            // Unchecked as well as hidden, so that it comes back closed, like its panel.
            toggle->setChecked(false);
            toggle->hide();
        } else {
            toggle->show();
        }
    }
    if (clientView) {
        for (const QPointer<QWidget> &panel : qAsConst(m_panels)) {
            if (panel)
                panel->hide();
        }
    }
}
