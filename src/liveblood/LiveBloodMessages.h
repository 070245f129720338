#pragma once

#include <QString>

class QWidget;

// How the live-blood review tells the operator something: one modal box
// with an Ok button. The main window backs it with its own message
// presenter; tests record the calls instead of showing boxes.
class LiveBloodMessages
{
public:
    virtual ~LiveBloodMessages();

    // Something the operator can fix.
    virtual void warning(const QString &title, const QString &text) = 0;
    // A notice, or a refusal by the service.
    virtual void information(const QString &title, const QString &text) = 0;
    // A failed file or service step.
    virtual void critical(const QString &title, const QString &text) = 0;
    // The window that boxes and dialogs are parented to (may be null).
    virtual QWidget *dialogParent() const = 0;
};

// Standard message boxes parented to a widget. Texts that come from outside
// (the AI service) are shown as plain text, never as markup.
class MessageBoxMessages : public LiveBloodMessages
{
public:
    explicit MessageBoxMessages(QWidget *parent)
        : m_parent(parent)
    { }

    void warning(const QString &title, const QString &text) override;
    void information(const QString &title, const QString &text) override;
    void critical(const QString &title, const QString &text) override;
    QWidget *dialogParent() const override { return m_parent; }

private:
    QWidget *m_parent = nullptr;
};
