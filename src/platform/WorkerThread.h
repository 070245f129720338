#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <functional>

// A thread of its own that runs jobs one after another, in the order they
// were posted, for work that must not hold the window's thread (saving a
// large store, reading a chosen file). A job hands its outcome back by
// posting to an object of the owner's thread before it returns; the count
// of jobs drops only after that, so a waiter that wakes finds the outcome
// already queued for its event loop.
//
// Jobs come in two kinds. Posted jobs are counted (pendingCount,
// waitUntilIdle) and always run, also when the owner goes away. Background
// jobs (preparing what a later job will need) are not counted and are
// dropped when the owner goes away before they started; one that runs
// delays the jobs posted after it.
class WorkerThread
{
public:
    // name: the thread's name, as a debugger or a profile shows it.
    explicit WorkerThread(const QString &name);
    // Waits for the posted jobs, however long they take (a record handed
    // over is never dropped on the way out), then stops the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Queues a counted job; returns at once.
    void post(std::function<void()> job);
    // Queues a job that is not counted; returns at once.
    void postInBackground(std::function<void()> job);

    // Posted jobs queued or running.
    int pendingCount() const;
    bool isBusy() const { return pendingCount() > 0; }

    // Blocks the calling thread until every posted job has ended, at most
    // timeoutMs (negative: no limit). True when none is left.
    bool waitUntilIdle(int timeoutMs);

private:
    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread
    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    int m_pending = 0;
};
