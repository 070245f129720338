#include "workspace/BoxMessagePresenter.h"

#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace C = MainWindowConstants;

namespace {

QMessageBox::Icon boxIcon(MessagePresenter::Kind kind)
{
    return kind == MessagePresenter::Kind::Warning    ? QMessageBox::Warning
           : kind == MessagePresenter::Kind::Critical ? QMessageBox::Critical
                                                      : QMessageBox::Information;
}

// Texts may come from outside (the print system's state messages and error
// texts, the AI service's errors and reasons): markup in them is shown as
// written, never rendered, and no link in them opens anything. The box sets
// its informative line in a label of its own, which renders rich text and
// opens links whatever the main text's format, so that label is set plain
// too.
void setPlainTexts(QMessageBox &box, const QString &informativeText)
{
    box.setTextFormat(Qt::PlainText);
    if (informativeText.isEmpty())
        return;
    box.setInformativeText(informativeText);
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setOpenExternalLinks(false);
        informative->setTextFormat(Qt::PlainText);
    }
}

} // namespace

void BoxMessagePresenter::showMessage(Kind kind, const QString &title, const QString &text, QWidget *parent)
{
    QMessageBox box(boxIcon(kind), title, text, QMessageBox::Ok, parent);
    setPlainTexts(box, QString());
    m_open.append(&box);
    box.exec();
    m_open.removeAll(&box);
}

void BoxMessagePresenter::showDetailedMessage(Kind kind, const QString &title, const QString &text,
                                              const QString &informativeText, QWidget *parent)
{
    QMessageBox box(boxIcon(kind), title, text, QMessageBox::Ok, parent);
    setPlainTexts(box, informativeText);
    m_open.append(&box);
    box.exec();
    m_open.removeAll(&box);
}

bool BoxMessagePresenter::confirm(const QString &title, const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::Cancel, parent);
    setPlainTexts(box, QString());
    box.setDefaultButton(QMessageBox::Cancel);
    // Cancel, the safe answer, is the one Enter presses: it is drawn as the
    // default (the theme's filled look) and Yes in the plain one, which
    // the theme would otherwise give the other way round by their words.
    WorkspaceWidgets::setDynamicProperty(box.button(QMessageBox::Cancel), C::kPropVariant, QStringLiteral("primary"));
    WorkspaceWidgets::setDynamicProperty(box.button(QMessageBox::Yes), C::kPropVariant, QStringLiteral("secondary"));
    return box.exec() == QMessageBox::Yes;
}

bool BoxMessagePresenter::confirmWith(const QString &title, const QString &text, const QString &yesText,
                                      const QString &noText, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    setPlainTexts(box, QString());
    QPushButton *yes = box.addButton(yesText, QMessageBox::DestructiveRole);
    QPushButton *no = box.addButton(noText, QMessageBox::RejectRole);
    // The safe answer is the one Enter and Escape press, drawn as the
    // default.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    WorkspaceWidgets::setDynamicProperty(no, C::kPropVariant, QStringLiteral("primary"));
    WorkspaceWidgets::setDynamicProperty(yes, C::kPropVariant, QStringLiteral("secondary"));
    box.exec();
    return box.clickedButton() == yes;
}

bool BoxMessagePresenter::offerToOpen(const QString &title, const QString &text, const QString &informativeText,
                                      const QString &openText, QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    setPlainTexts(box, informativeText);
    QPushButton *open = box.addButton(openText, QMessageBox::AcceptRole);
    box.exec();
    return box.clickedButton() == open;
}

void BoxMessagePresenter::closeShownMessage()
{
    if (!m_open.isEmpty() && m_open.last())
        m_open.last()->done(QMessageBox::Ok);
}
