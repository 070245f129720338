/*
 * Shows operator messages as modal boxes. The three severities differ only in their icon and share
 * one helper, which returns once the box is closed.
 */
#include "liveblood/LiveBloodMessages.h"

#include <QMessageBox>

LiveBloodMessages::~LiveBloodMessages() = default;

namespace {

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // The box lives on the stack, and exec() runs a nested event loop, so other events are handled
    // before the caller continues.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // Service texts may hold markup; it is shown as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void MessageBoxMessages::warning(const QString &title, const QString &text)
{
    showBox(m_parent, QMessageBox::Warning, title, text);
}

void MessageBoxMessages::information(const QString &title, const QString &text)
{
    showBox(m_parent, QMessageBox::Information, title, text);
}

void MessageBoxMessages::critical(const QString &title, const QString &text)
{
    showBox(m_parent, QMessageBox::Critical, title, text);
}
