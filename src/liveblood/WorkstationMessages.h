#pragma once

#include "liveblood/LiveBloodMessages.h"

class WorkstationContext;

// The live-blood review's boxes through the workstation's message
// presenter, parented to the main window, so a test that puts a recorder in
// place of the presenter sees them too.
class WorkstationMessages : public LiveBloodMessages
{
public:
    WorkstationMessages(WorkstationContext *context, QWidget *parent)
        : m_context(context)
        , m_parent(parent)
    { }

    void warning(const QString &title, const QString &text) override;
    void information(const QString &title, const QString &text) override;
    void critical(const QString &title, const QString &text) override;
    QWidget *dialogParent() const override { return m_parent; }

private:
    WorkstationContext *m_context;
    QWidget *m_parent;
};
