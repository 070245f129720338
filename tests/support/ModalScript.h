#pragma once

// Answers the modal windows a test's action brings up, one handler each, in
// the order they appear, as an operator would; windows beyond the script are
// closed. Once a check has failed, the window in hand and any later one are
// ended, so the test reports the failure instead of waiting on them.
// chooseFile answers a file dialog, printOnQueue the A4 print dialog.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vornexa::test {

class ModalScript
{
public:
    using Handler = std::function<void(QWidget *)>;
    explicit ModalScript(QList<Handler> handlers)
        : m_handlers(std::move(handlers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last || !modal->isVisible())
                return;
            m_last = modal;
            seen << QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(": ") + modal->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                texts << box->text();
            if (!m_handlers.isEmpty() && !QTest::currentTestFailed())
                m_handlers.takeFirst()(modal);
            else
                modal->close();
            // A check that failed inside a handler returns from it early and
            // leaves its window open: the action that opened it would wait
            // on it until the program's time-out, and the log would never
            // say which check failed. The window is ended as rejected, past
            // any question its close would ask.
            if (QTest::currentTestFailed() && m_last && m_last->isVisible())
                endModal(m_last);
        });
        m_poll.start(20);
    }
    // "Class: window title" of each modal window seen.
    QStringList seen;
    // The text of each message box seen.
    QStringList texts;

private:
    static void endModal(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    QList<Handler> m_handlers;
    QTimer m_poll;
    QPointer<QWidget> m_last;
};

// Types the file's full path into the dialog's name field and accepts; a
// full path does not depend on the folder the dialog is still reading.
inline ModalScript::Handler chooseFile(const QString &path)
{
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QFileInfo(path).absoluteFilePath());
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

// Picks the queue in the program's print dialog once its printer list is
// read, and prints, as the operator does. Found by object name, so a test
// without the report area's widgets can still include this header.
inline ModalScript::Handler printOnQueue(const QString &queue)
{
    return [queue](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("a4PrintDialog"));
        auto *printers = modal->findChild<QComboBox *>(QStringLiteral("a4PrintPrinter"));
        QVERIFY(printers);
        auto *poll = new QTimer(modal);
        QObject::connect(poll, &QTimer::timeout, modal, [modal, printers, poll, queue] {
            const int index = printers->findText(queue);
            if (index < 0)
                return;
            poll->stop();
            printers->setCurrentIndex(index);
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        poll->start(20);
    };
}

} // namespace vornexa::test
