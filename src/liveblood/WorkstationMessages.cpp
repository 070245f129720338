/*
 * Passes each warning, information or critical message to the workstation context's showMessage,
 * tagged with its matching kind and with the stored widget as the box's parent.
 */
#include "liveblood/WorkstationMessages.h"

#include "storage/WorkstationContext.h"

void WorkstationMessages::warning(const QString &title, const QString &text)
{
    m_context->showMessage(MessagePresenter::Kind::Warning, title, text, m_parent);
}

void WorkstationMessages::information(const QString &title, const QString &text)
{
    m_context->showMessage(MessagePresenter::Kind::Information, title, text, m_parent);
}

void WorkstationMessages::critical(const QString &title, const QString &text)
{
    m_context->showMessage(MessagePresenter::Kind::Critical, title, text, m_parent);
}
