#pragma once

// Helpers shared by the main-window tests: answering modal boxes and
// reading the window's texts.

#include "workspace/CameraViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace window_test {

// Answers the next modal box as soon as it is up (within two seconds).
inline void closeNextModal(QMessageBox::StandardButton answer = QMessageBox::Cancel)
{
    auto *poll = new QTimer;
    poll->setInterval(20);
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (deadline->elapsed() > 2000)
                poll->deleteLater();
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *button = box->button(answer))
                button->click();
            else
                box->reject();
        } else {
            modal->close();
        }
    });
    poll->start();
}

// Answers every modal window that comes up while it lives, and notes
// "Class: title" of each: message boxes get the given button, other dialogs
// are closed (rejected).
class ModalAnswerer
{
public:
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Cancel)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            seen << QStringLiteral("%1: %2").arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle());
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                texts << box->text();
                if (QAbstractButton *button = box->button(answer))
                    button->click();
                else
                    box->reject();
            } else {
                modal->close();
            }
        });
        m_poll.start(20);
    }
    QStringList seen;
    // The text of each message box.
    QStringList texts;

private:
    QTimer m_poll;
    QPointer<QWidget> m_last;
};

inline QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    const QList<QPushButton *> buttons = root->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

inline QStringList logLines(CameraViewer &window)
{
    auto *log = window.findChild<QPlainTextEdit *>(QStringLiteral("vornActivityLog"));
    return log ? log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

inline QString labelText(CameraViewer &window, const char *name)
{
    auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace window_test

using namespace window_test;
