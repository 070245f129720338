#pragma once

#include "platform/WorkerThread.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

// Puts completed scan records into the protected scan history on a thread of
// its own. A 500-record history is tens of megabytes on disk and several
// times that parsed, so loading, trimming, encrypting and saving it would
// hold the window's thread for seconds; here it holds only this thread.
//
// Records are saved one after another in the order they were given, each
// through a load-prepend-save, so two completions in a row both reach the
// history, newest first. Each outcome comes back on the thread that owns
// the writer, in the same order. Between saves only the places of the
// records in the history's text are kept (ScanHistoryFile): a save that
// finds the file it wrote last streams it into the new one through a few
// small buffers, and only the first save of a process (or one after the
// file changed) holds the history's text, never a parsed document.
//
// The first save of a process would have to read every record. prepare()
// learns the places ahead of it, in the background (while a scan starts and
// runs), with the checks the save itself makes, so the first completion
// splices too; a file that fails them is left for the save, which refuses
// it as it would without this step.
class ScanHistoryWriter : public QObject
{
    Q_OBJECT

public:
    // How one record is stored; false with the error text on failure.
    using SaveFunction = std::function<bool(const QJsonObject &record, QString *error)>;
    // What a save will need of the stored history, learned ahead of it.
    using PrepareFunction = std::function<void()>;

    explicit ScanHistoryWriter(QObject *parent = nullptr);
    // Waits for the saves still queued, however long they take: a record
    // handed over is never dropped on the way out.
    ~ScanHistoryWriter() override;

    // Replaces the store step (tests inject failures or slow saves). The
    // function runs on the writer's thread. Only while no save is queued.
    void setSaveFunction(SaveFunction save);

    // Replaces the preparing step (tests). Runs on the writer's thread.
    void setPrepareFunction(PrepareFunction prepare);

    // Queues record for the history; returns at once.
    void enqueue(const QJsonObject &record);

    // Learns the stored history's record places in the background, unless
    // they are known for the file as it is; returns at once. Not a save:
    // pendingCount() does not count it, and it is dropped when the writer
    // goes away before it started.
    void prepare();

    // Builds one record for intake in the background, once in the life of
    // the process; returns at once. The first build pays for what the rule
    // engine and the assessment load on first use (the database driver, the
    // knowledge base's tables and pages, the evidence tables): here it does
    // while the scan runs, so the completion, which builds its record on the
    // window's thread, finds that done and takes no longer than a later one.
    // Not a save: pendingCount() does not count it.
    void prepareRecordBuild(const QJsonObject &intake);

    // Saves queued or running.
    int pendingCount() const;
    bool isBusy() const { return pendingCount() > 0; }

    // Blocks the calling thread until every queued save has ended, at most
    // timeoutMs (negative: no limit). True when none is left. Outcomes of
    // the saves that ended are delivered afterwards through the event loop.
    bool waitUntilIdle(int timeoutMs);

Q_SIGNALS:
    // One record's outcome, in the order the records were queued.
    void saveFinished(const QString &sessionId, bool ok, const QString &error);

private:
    void saveOne(const QJsonObject &record);

    WorkerThread m_thread;
    mutable QMutex m_mutex; // guards the two functions
    SaveFunction m_save;
    PrepareFunction m_prepare;
};
