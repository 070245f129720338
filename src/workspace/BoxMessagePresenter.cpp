#include "workspace/BoxMessagePresenter.h"

#include <QMessageBox>

void BoxMessagePresenter::showMessage(Kind kind, const QString &title, const QString &text, QWidget *parent)
{
    const QMessageBox::Icon icon = kind == Kind::Warning    ? QMessageBox::Warning
                                   : kind == Kind::Critical ? QMessageBox::Critical
                                                            : QMessageBox::Information;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Texts may come from outside (the AI service's errors and reasons);
    // markup in them is shown as written, never rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool BoxMessagePresenter::confirm(const QString &title, const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}
