#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>
#include <vector>

class QTimer;
class QVBoxLayout;
class QWidget;
struct WorkspaceBuild;

// Builds the sections of the result workspace's page: each section has a
// host on the page and a queue of steps that build its cards into the
// host's column. A step may be built in parts: it returns false while it
// has more to build and is run again for its next part. A section counts as
// built once its last step has finished. The sections are built in small
// slices while the window is idle (one part of one step per slice, the
// first unfinished section first), or at once, up to a given section, when
// something needs them.
class WorkspaceSectionScheduler : public QObject
{
    Q_OBJECT

public:
    // One step (or its next part) into the build's page (the section's
    // column); true when the step is finished.
    using Step = std::function<bool(const WorkspaceBuild &)>;
    // Runs a step into a section's column with what the owner gives every
    // card builder; returns the step's answer.
    using Runner = std::function<bool(QVBoxLayout *column, const Step &step)>;
    // After a step (or part) ran: the section, and the first item of its
    // column that the step added.
    using Finisher = std::function<void(int documentIndex, int firstItem)>;

    // window: whose visibility decides the wait cursor of a build at once;
    // settle: lays out what a build at once made, before its caller looks.
    WorkspaceSectionScheduler(QWidget *window, Runner runner, Finisher finisher, std::function<void()> settle);
    ~WorkspaceSectionScheduler() override;

    // Appends count empty, hidden section hosts to the page, in document
    // order; their columns take the given spacing.
    void addSections(int count, QVBoxLayout *page, int spacing);
    // Queues a step of a section; a card builder that places its cards at
    // once is wrapped by once().
    void addStep(int documentIndex, Step step);
    static Step once(std::function<void(const WorkspaceBuild &)> build);

    int sectionCount() const { return int(m_sections.size()); }
    QWidget *host(int documentIndex) const;
    QVBoxLayout *column(int documentIndex) const;
    bool isSectionBuilt(int documentIndex) const;
    bool allBuilt() const;

    // Builds what is missing of the sections up to and including this one
    // (those above it decide where it sits), then settles the layout.
    void ensureSectionsThrough(int documentIndex);
    void ensureAll();
    // Runs one slice: the next part of the first unfinished section; false
    // when every section is built.
    bool buildNextSlice();
    // Starts the idle build (after a short delay) unless it runs already.
    void scheduleIdleBuild(int delayMs);
    // The idle slices so far, in order: the section each built into, how
    // long the slice itself took, and how long the whole turn of the event
    // loop it began took (the layout and painting of what it made
    // included: from its start until the loop came back for more); and the
    // longest of each.
    struct IdleSlice
    {
        int section = -1;
        double ms = 0;
        double turnMs = 0;
    };
    QVector<IdleSlice> idleSlices() const { return m_slices; }
    double longestIdleSliceMs() const { return m_longestSliceMs; }
    double longestIdleTurnMs() const { return m_longestTurnMs; }

private:
    struct Section
    {
        QWidget *host = nullptr;
        QVBoxLayout *column = nullptr;
        std::vector<Step> steps;
        size_t next = 0;
        bool running = false; // a step of it is being run now
    };
    void runStep(int documentIndex);
    void runIdleSlice();
    // Notes the turn of the last slice as ended now.
    void endTurn();

    QPointer<QWidget> m_window;
    Runner m_runner;
    Finisher m_finisher;
    std::function<void()> m_settle;
    std::vector<Section> m_sections;
    QTimer *m_idle = nullptr;
    QVector<IdleSlice> m_slices;
    double m_longestSliceMs = 0;
    double m_longestTurnMs = 0;
    QElapsedTimer m_turn; // since the start of the last slice, while its turn is open
};
