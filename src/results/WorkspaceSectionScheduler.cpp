/*
 * Builds page sections from queued steps, either a slice per turn of the event loop or at once up
 * to a given section. Both ways go through runStep, which hands the step to the runner, moves the
 * queue on when the step reports it is finished, and then tells the finisher what was added.
 * m_sections holds each queue and the place reached in it, so an immediate build takes over where
 * the idle slices stopped. Sections must be added before their steps, since addStep drops a step
 * whose index has no section.
 */
#include "results/WorkspaceSectionScheduler.h"

#include "results/ResultsConstants.h"
#include "results/SectionHost.h"
#include "results/WaitCursor.h"
#include "results/WorkspaceBuild.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace K = vornexa::results;

WorkspaceSectionScheduler::WorkspaceSectionScheduler(QWidget *window, Runner runner, Finisher finisher,
                                                     std::function<void()> settle)
    : QObject(window)
    , m_window(window)
    , m_runner(std::move(runner))
    , m_finisher(std::move(finisher))
    , m_settle(std::move(settle))
    , m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, &WorkspaceSectionScheduler::runIdleSlice);
}

WorkspaceSectionScheduler::~WorkspaceSectionScheduler() = default;

void WorkspaceSectionScheduler::addSections(int count, QVBoxLayout *page, int spacing)
{
    for (int i = 0; i < count; ++i) {
        Section section;
        section.host = new SectionHost;
        section.host->setObjectName(QLatin1String(K::kSectionHostName));
        section.column = new QVBoxLayout(section.host);
        section.column->setContentsMargins(0, 0, 0, 0);
        section.column->setSpacing(spacing);
        // An empty host takes no room (nor spacing) until its first card.
        section.host->hide();
        page->addWidget(section.host);
        m_sections.push_back(std::move(section));
    }
}

void WorkspaceSectionScheduler::addStep(int documentIndex, Step step)
{
    if (documentIndex >= 0 && documentIndex < sectionCount())
        m_sections[size_t(documentIndex)].steps.push_back(std::move(step));
}

WorkspaceSectionScheduler::Step WorkspaceSectionScheduler::once(std::function<void(const WorkspaceBuild &)> build)
{
    return [build = std::move(build)](const WorkspaceBuild &context) {
        build(context);
        return true;
    };
}

QWidget *WorkspaceSectionScheduler::host(int documentIndex) const
{
    return documentIndex >= 0 && documentIndex < sectionCount() ? m_sections[size_t(documentIndex)].host : nullptr;
}

QVBoxLayout *WorkspaceSectionScheduler::column(int documentIndex) const
{
    return documentIndex >= 0 && documentIndex < sectionCount() ? m_sections[size_t(documentIndex)].column : nullptr;
}

bool WorkspaceSectionScheduler::isSectionBuilt(int documentIndex) const
{
    if (documentIndex < 0 || documentIndex >= sectionCount())
        return false;
    const Section &section = m_sections[size_t(documentIndex)];
    // A section without steps counts as built; one more step queued later makes it unbuilt again.
    return section.next >= section.steps.size();
}

bool WorkspaceSectionScheduler::allBuilt() const
{
    for (int d = 0; d < sectionCount(); ++d) {
        if (!isSectionBuilt(d))
            return false;
    }
    return true;
}

void WorkspaceSectionScheduler::runStep(int documentIndex)
{
    // A step may queue more steps but must not add sections: m_sections could then move and leave
    // this reference dangling.
    Section &section = m_sections[size_t(documentIndex)];
    if (section.running || section.next >= section.steps.size())
        return;
    // The count before the step is the index of its first new item: with 3 items there, what it
    // appends starts at 3.
    const int firstItem = section.column->count();
    // The step is copied: what it builds may queue further steps.
    const Step step = section.steps[section.next];
    section.running = true;
    const bool finished = m_runner(section.column, step);
    section.running = false;
    // An unfinished step stays next in line. As a copy is run, changes to its own captured values
    // are lost, so a step built in parts must keep its progress elsewhere.
    if (finished)
        ++section.next;
    m_finisher(documentIndex, firstItem);
}

bool WorkspaceSectionScheduler::buildNextSlice()
{
    for (int d = 0; d < sectionCount(); ++d) {
        if (!isSectionBuilt(d)) {
            runStep(d);
            return !allBuilt();
        }
    }
    return false;
}

void WorkspaceSectionScheduler::ensureSectionsThrough(int documentIndex)
{
    const int last = qMin(documentIndex, sectionCount() - 1);
    bool built = false;
    std::unique_ptr<WaitCursor> wait;
    for (int d = 0; d <= last; ++d) {
        // A section whose step asks for the sections above it is left to
        // that step.
        while (!isSectionBuilt(d) && !m_sections[size_t(d)].running) {
            // Made only once something needs building, and kept until this method returns, so it
            // also covers the settling below.
            if (!wait && m_window && m_window->isVisible())
                wait = std::make_unique<WaitCursor>();
            // Repeated until the section is done, so a step must return true in the end.
            runStep(d);
            built = true;
        }
    }
    // Positions of what was just built are needed at once (a jump's
    // target, a search's row).
    if (built && m_settle)
        m_settle();
}

void WorkspaceSectionScheduler::ensureAll()
{
    ensureSectionsThrough(sectionCount() - 1);
}

void WorkspaceSectionScheduler::scheduleIdleBuild(int delayMs)
{
    if (!m_idle->isActive())
        m_idle->start(delayMs);
}

void WorkspaceSectionScheduler::runIdleSlice()
{
    endTurn();
    // Found before the slice runs: the slice may finish this section, and the search would then
    // give a later one.
    int section = 0;
    while (section < sectionCount() && isSectionBuilt(section))
        ++section;
    m_turn.start();
    const bool more = buildNextSlice();
    const double ms = m_turn.nsecsElapsed() / 1e6;
    if (section < sectionCount())
        m_slices.append({section, ms, ms});
    m_longestSliceMs = qMax(m_longestSliceMs, ms);
    // The turn ends when the loop comes back: at the next slice, or, after
    // the last, at the first zero-delay timer once what it made is laid
    // out and painted.
    if (more)
        m_idle->start(0);
    else
        QTimer::singleShot(0, this, &WorkspaceSectionScheduler::endTurn);
}

// Closes the open turn, if there is one. A slice of 6 ms whose loop came back after 21 ms gets
// turnMs 21, up from the 6 it was recorded with.
void WorkspaceSectionScheduler::endTurn()
{
    if (!m_turn.isValid())
        return;
    const double ms = m_turn.nsecsElapsed() / 1e6;
    m_turn.invalidate();
    if (m_slices.isEmpty())
        return;
    m_slices.last().turnMs = qMax(m_slices.last().ms, ms);
    m_longestTurnMs = qMax(m_longestTurnMs, m_slices.last().turnMs);
}
