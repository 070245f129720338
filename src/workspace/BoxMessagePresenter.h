#pragma once

#include "storage/MessagePresenter.h"

#include <QList>
#include <QPointer>

class QMessageBox;

// Presents messages as the standard modal message boxes.
class BoxMessagePresenter : public MessagePresenter
{
public:
    void showMessage(Kind kind, const QString &title, const QString &text, QWidget *parent) override;
    // The informative text in the box's own smaller line.
    void showDetailedMessage(Kind kind, const QString &title, const QString &text, const QString &informativeText,
                             QWidget *parent) override;
    bool confirm(const QString &title, const QString &text, QWidget *parent) override;
    // The two named buttons; noText is the one Enter and Escape press.
    bool confirmWith(const QString &title, const QString &text, const QString &yesText, const QString &noText,
                     QWidget *parent) override;
    // OK and the open button; the path or detail in the informative line.
    bool offerToOpen(const QString &title, const QString &text, const QString &informativeText, const QString &openText,
                     QWidget *parent) override;
    void closeShownMessage() override;

private:
    // The message boxes open now, innermost last.
    QList<QPointer<QMessageBox>> m_open;
};
