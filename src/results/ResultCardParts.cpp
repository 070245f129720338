#include "results/ResultCardParts.h"

#include "results/WorkspaceBuild.h"

#include <QFrame>
#include <QVBoxLayout>

ResultCardParts::ResultCardParts(QFrame *card)
    : m_card(card)
{ }

void ResultCardParts::add(Part part)
{
    m_parts.push_back(std::move(part));
}

QFrame *ResultCardParts::card() const
{
    return m_card;
}

bool ResultCardParts::isComplete() const
{
    return m_next >= m_parts.size();
}

QFrame *ResultCardParts::buildAll()
{
    QList<QWidget *> placed;
    while (!isComplete())
        m_parts[m_next++](placed);
    return m_card;
}

bool ResultCardParts::buildNext(const WorkspaceBuild &build)
{
    if (isComplete())
        return true;
    QList<QWidget *> placed;
    const bool first = m_next == 0;
    m_parts[m_next++](placed);
    if (first) {
        // The card goes on the page with what its first part made; the page
        // takes it as a whole.
        if (build.page && m_card)
            build.page->addWidget(m_card);
    } else if (build.placed) {
        *build.placed << placed;
    }
    return isComplete();
}
