#pragma once

// Helpers shared by the main-window tests: answering modal boxes and
// reading the window's texts.

#include "WaitBound.h"
#include "workspace/CameraViewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QtTest/QTest>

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

inline bool isRichText(const QLabel *label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// What of the label's text does not fit its box, or an empty text.
inline QString clippedLabel(const QLabel *label)
{
    if (!label->isVisible() || label->text().isEmpty() || isRichText(label)
        || !label->pixmap(Qt::ReturnByValue).isNull())
        return {};
    const QRect box = label->contentsRect();
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
        const int needed =
            metrics.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, label->text()).height();
        if (needed > box.height() + 1)
            return QStringLiteral("needs %1 px height, has %2").arg(needed).arg(box.height());
        return {};
    }
    const int needed = metrics.horizontalAdvance(label->text());
    if (needed > box.width() + 1)
        return QStringLiteral("needs %1 px width, has %2").arg(needed).arg(box.width());
    return {};
}

inline QString clippedButton(const QPushButton *button)
{
    if (!button->isVisible() || button->text().isEmpty())
        return {};
    // The style's own size for this text and icon is what it needs.
    const QSize needed = button->sizeHint();
    if (needed.width() > button->width() + 1)
        return QStringLiteral("needs %1 px width, has %2").arg(needed.width()).arg(button->width());
    return {};
}

// Every visible label or button under root whose text does not fit.
inline QStringList cutOffTexts(const QWidget *root)
{
    QStringList problems;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QString problem = clippedLabel(label);
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 \"%2\": %3").arg(label->objectName(), label->text(), problem);
    }
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        const QString problem = clippedButton(button);
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 \"%2\": %3").arg(button->objectName(), button->text(), problem);
    }
    return problems;
}

// The visible texts under root (labels with text, buttons with text), each
// with its box in root's coordinates cut to what its parents show (up to
// root). A widget inside a scroll area counts as shown whole: the operator
// scrolls to it.
struct TextBox
{
    const QWidget *widget;
    QString name;
    QRect box;
    bool cut; // a parent other than a scroll area shows only part of it
};

inline QVector<TextBox> visibleTexts(const QWidget *root)
{
    QVector<TextBox> boxes;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                continue;
            text = label->text();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
        }
        if (text.trimmed().isEmpty())
            continue;
        const QRect whole(widget->mapTo(root, QPoint()), widget->size());
        QRect shown = whole;
        bool scrolled = false;
        for (const QWidget *parent = widget->parentWidget(); parent && parent != root && !scrolled;
             parent = parent->parentWidget()) {
            if (qobject_cast<const QScrollArea *>(parent->parentWidget()))
                scrolled = true; // the viewport of a scroll area
            else
                shown &= QRect(parent->mapTo(root, QPoint()), parent->size());
        }
        const QString name = widget->objectName().isEmpty()
                                 ? QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), text)
                                 : QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
        boxes << TextBox{widget, name, shown, shown != whole};
    }
    return boxes;
}

// Texts drawn over one another (their boxes share more than a pixel's
// edge) and texts their parents cut, under root.
inline QStringList overlappingTexts(const QWidget *root)
{
    QStringList problems;
    const QVector<TextBox> boxes = visibleTexts(root);
    for (int i = 0; i < boxes.size(); ++i) {
        const TextBox &one = boxes.at(i);
        if (one.cut)
            problems << QStringLiteral("%1 is cut by its parents to %2 x %3 of %4 x %5")
                            .arg(one.name)
                            .arg(one.box.width())
                            .arg(one.box.height())
                            .arg(one.widget->width())
                            .arg(one.widget->height());
        for (int j = i + 1; j < boxes.size(); ++j) {
            const TextBox &other = boxes.at(j);
            if (one.widget->isAncestorOf(other.widget) || other.widget->isAncestorOf(one.widget))
                continue;
            const QRect common = one.box.intersected(other.box);
            if (common.width() > 1 && common.height() > 1)
                problems << QStringLiteral("%1 at (%2, %3, %4 x %5) overlaps %6 at (%7, %8, %9 x %10)")
                                .arg(one.name)
                                .arg(one.box.x())
                                .arg(one.box.y())
                                .arg(one.box.width())
                                .arg(one.box.height())
                                .arg(other.name)
                                .arg(other.box.x())
                                .arg(other.box.y())
                                .arg(other.box.width())
                                .arg(other.box.height());
        }
    }
    return problems;
}

// Layout requests already posted are delivered now, so what follows sees
// the geometry the next paint shows.
inline void deliverLayoutRequests()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Waits until the window has made its first switch to the configured
// workspace and no deferred layout pass of it is waiting, with the layout
// requests those passes left delivered. Generous: a busy machine delays
// each of these steps.
inline bool waitUntilSettled(CameraViewer &window, int timeoutMs = vornexa::test::waitBoundMs())
{
    return QTest::qWaitFor(
        [&window] {
            deliverLayoutRequests();
            return window.workspaceModeSwitches() > 0 && window.isLayoutSettled();
        },
        timeoutMs);
}

} // namespace window_test

using namespace window_test;
