#pragma once

#include "WaitBound.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace vornexa::test {

// A private CUPS print system for tests: cupsd runs as a child with its own
// configuration, spool, cache, state and logs in a temporary folder, and
// listens on a Unix socket there and on 127.0.0.1. Queues are raw queues
// whose device is socket://127.0.0.1:<port>, each with a small listener
// (socat) that writes every job it receives to a file, so a test reads the
// exact PDF that reached the queue. A failing queue's device is the
// scheduler's own "failing" backend (in a private copy of its program
// folder), which takes the job and fails after a delay; a slow queue's
// device passes the job on to its listener only after a delay. start() exports CUPS_SERVER into this
// process; child programs get environment(). Everything is stopped by pid
// when the fixture goes. The scheduler and the listeners run in one process
// group of their own, led by a keeper that ends the whole group once this
// process is gone however it ended (an abort, a crash, a kill): no helper
// outlives the test, and none holds its output.
class PrintSystemFixture
{
public:
    PrintSystemFixture() = default;
    ~PrintSystemFixture();
    PrintSystemFixture(const PrintSystemFixture &) = delete;
    PrintSystemFixture &operator=(const PrintSystemFixture &) = delete;

    // Starts the scheduler and waits until `lpstat -r` reports it running.
    bool start(QString *error);
    void stop();

    QString socketPath() const;
    // "CUPS_SERVER=<socket>" for child processes.
    QStringList environment() const;

    // A raw queue with its own job listener.
    bool addQueue(const QString &name, const QString &description, const QString &location, QString *error);
    // count raw queues named prefix and a four-digit number from 0000, each
    // with a description and location of its own and a device nobody
    // listens on: a print server with many queues, to be listed, not
    // printed on. Written into the scheduler's configuration while it is
    // stopped and started again (lpadmin would take minutes for thousands).
    bool addListedQueues(const QString &prefix, int count, QString *error);
    // A queue whose device fails: after failAfterSeconds its backend writes
    // an error line and exits with exitStatus (1: the job failed, and the
    // scheduler holds it for a retry; 4: the queue stops and keeps the job).
    bool addFailingQueue(const QString &name, int failAfterSeconds, int exitStatus, QString *error);
    // A queue whose device takes its time: it holds each job for
    // delaySeconds (and while loseSchedulerWhilePrinting holds it) before
    // passing it to its job listener, and sends nothing of a job stopped
    // meanwhile.
    bool addSlowQueue(const QString &name, int delaySeconds, QString *error);
    // A queue whose device takes part of each job: the job's first bytes
    // reach the queue's job listener, then the device says "The printer cut
    // the receipt." and exits with exitStatus a second later (7: the print
    // system retries the job at once). retryCurrentJob sets the queue's error
    // policy to retry-current-job, which retries a failed job (status 1) at
    // once too.
    bool addPartialQueue(const QString &name, int exitStatus, bool retryCurrentJob, QString *error);
    // A queue whose device prints the whole job, counts its page, then
    // says "The printer ran out of paper." and exits 1 (the print system
    // holds the job for a retry).
    bool addPrintsThenFailsQueue(const QString &name, QString *error);
    // The queue's driver becomes a PostScript description (PPD) of an A4
    // printer that prints both sides (twoSided) or one side only: the print
    // system then lists the sides it prints (sides-supported), as it does
    // for no raw queue. Jobs still reach the queue's listener as sent.
    bool setQueueDriver(const QString &name, bool twoSided, QString *error);
    // The printer is mended: the queue's device becomes a job listener that
    // takes jobs (the queue stays stopped until resumed).
    bool mendQueue(const QString &name, QString *error);
    // cupsdisable: the queue keeps accepting jobs but reports "stopped", with
    // the reason as its state message when one is given.
    bool stopQueue(const QString &name, QString *error, const QString &reason = QString());
    // cupsreject: the queue refuses new jobs, with the reason as its state
    // message.
    bool rejectQueue(const QString &name, const QString &reason, QString *error);
    // cupsenable and cupsaccept: the queue takes and prints jobs again.
    bool resumeQueue(const QString &name, QString *error);

    // Stops only the scheduler (the listeners keep running), as when it goes
    // away between two requests of a client; restartScheduler brings it back
    // with the same queues, states and reasons.
    void stopScheduler();
    bool restartScheduler(QString *error);
    // The scheduler is started again on an emptied spool whose next job
    // number is nextJobId, as a print system reinstalled or cleaned while
    // nobody looked: the old jobs are gone and their numbers are handed out
    // again.
    bool restartSchedulerOnEmptySpool(int nextJobId, QString *error);
    // SIGSTOP and SIGCONT: the scheduler keeps its connections and answers
    // nothing until resumed.
    void pauseScheduler();
    void resumeScheduler();
    // Kills the scheduler outright (SIGKILL), as a crash does: a device
    // backend at work outlives it and finishes its job, and the scheduler
    // keeps the job in its spool.
    void killScheduler();
    // Waits until the print system says the queue is printing a job it
    // still holds.
    bool waitUntilPrinting(const QString &queue, int timeoutMs = vornexa::test::waitBoundMs());

    // How the scheduler goes while a device works on a job.
    enum class SchedulerLoss {
        // Killed: the device outlives it and delivers the job; once it has,
        // the scheduler is started again on its spool, job included.
        Killed,
        // Stopped as a service restart does (it stops the device) and
        // started again a second later, with the job in its spool.
        Restarted,
        // Killed and left down: the test brings it back
        // (restartScheduler).
        KilledAndLeftDown,
        // Killed and started again a second later on its spool, while the
        // device it started still works on the job.
        KilledAndBackSoon,
        // Once a second job waits behind the one printing (ours behind a
        // colleague's), stopped as a service restart does and started
        // again 4 s later on its spool, both jobs in it.
        RestartedWithAJobQueued
    };
    // From a thread of its own, so that the print path waits for its
    // outcome meanwhile: once the queue prints a job, the scheduler goes as
    // loss says and comes back. A slow queue's device holds its job from
    // now until the scheduler is gone (until it is back, when the old
    // device goes on working meanwhile), so on a busy machine the loss
    // still falls while the job prints.
    void loseSchedulerWhilePrinting(const QString &queue, SchedulerLoss loss);
    // Waits for the scheduler to be back, processing this thread's events;
    // false with the reason when it is not.
    bool waitForSchedulerBack(QString *error, int timeoutMs = vornexa::test::waitBoundMs());

    // Waits until `lpstat -W completed` lists `count` jobs of the queue and
    // returns the files its listener wrote, oldest first.
    QStringList waitForJobs(const QString &queue, int count, int timeoutMs = vornexa::test::waitBoundMs());
    // Jobs of the queue that the print system still holds (not completed).
    int pendingJobs(const QString &queue);
    // `lpstat -o`: every job the print system still holds, on any queue.
    QStringList queuedJobs();
    // The files the queue's listener has written so far.
    int receivedJobs(const QString &queue) const;

    // A command-line tool of the print system against this scheduler.
    bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr);

private:
    bool configure(QString *error);
    bool launchScheduler(QString *error);
    static int freePort();
    // Starts the queue's job listener; its port, or 0.
    int startListener(const QString &name, QString *error);
    // Adds an enabled queue on the given device.
    bool createQueue(const QString &name, const QString &device, const QString &description, const QString &location,
                     QString *error);
    QString path(const QString &name) const;
    // Starts program in the helpers' group (the keeper is started first),
    // its output appended to logName under log/; false with why.
    bool startHelper(const QString &program, const QStringList &arguments, const QString &logName, qint64 *pid,
                     QString *error);

    QTemporaryDir m_dir;
    // The keeper: its process id (the helpers' group) and the pipe whose
    // end it waits for.
    qint64 m_keeperPid = 0;
    int m_keeperPipe = -1;
    qint64 m_cupsdPid = 0;
    bool m_configured = false;
    QHash<QString, qint64> m_listenerPids;
    // The scheduler does not keep a refusal's reason over a restart.
    QHash<QString, QString> m_rejectReasons;
    std::unique_ptr<QThread> m_schedulerLoss;
    QString m_schedulerLossError;
};

} // namespace vornexa::test
