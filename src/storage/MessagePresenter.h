#pragma once

#include <QString>

class QWidget;

// Shows the operator a message or asks a yes-or-cancel question. The window
// presents them as message boxes; tests put a recorder in its place, so no
// test waits for a modal box to come up. Windowless on purpose: the parent
// is only passed through to whatever shows the message.
class MessagePresenter
{
public:
    enum class Kind { Information, Warning, Critical };

    virtual ~MessagePresenter() = default;

    // Returns when the operator has seen the message.
    virtual void showMessage(Kind kind, const QString &title, const QString &text, QWidget *parent) = 0;
    // A message with a second, explanatory text (a printer's detail, say).
    // A presenter without a place of its own for it shows both texts joined
    // by a blank line; an empty informative text shows the text alone.
    virtual void showDetailedMessage(Kind kind, const QString &title, const QString &text,
                                     const QString &informativeText, QWidget *parent)
    {
        showMessage(kind, title, informativeText.isEmpty() ? text : text + QStringLiteral("\n\n") + informativeText,
                    parent);
    }
    // True when the operator answers yes; the safe answer (cancel) is the
    // default.
    virtual bool confirm(const QString &title, const QString &text, QWidget *parent) = 0;
    // The same question with buttons that name what each answer does
    // ("Discard" and "Keep editing", say): true for yesText; noText, the safe
    // answer, is the default. A presenter without buttons of its own asks
    // confirm.
    virtual bool confirmWith(const QString &title, const QString &text, const QString & /*yesText*/,
                             const QString & /*noText*/, QWidget *parent)
    {
        return confirm(title, text, parent);
    }
    // Tells that something is ready (a saved file) and offers to open it;
    // true when the operator chose the open button. A presenter without
    // buttons of its own shows the message and offers nothing.
    virtual bool offerToOpen(const QString &title, const QString &text, const QString &informativeText,
                             const QString & /*openText*/, QWidget *parent)
    {
        showDetailedMessage(Kind::Information, title, text, informativeText, parent);
        return false;
    }
    // Closes the message this presenter showed last while it is still open
    // (a notice that no longer holds), as if the operator pressed OK. A
    // presenter whose messages do not wait for the operator does nothing.
    virtual void closeShownMessage() { }
};
