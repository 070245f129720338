#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QWaitCondition>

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
class ScanHistoryWriter : public QObject
{
    Q_OBJECT

public:
    // How one record is stored; false with the error text on failure.
    using SaveFunction = std::function<bool(const QJsonObject &record, QString *error)>;

    explicit ScanHistoryWriter(QObject *parent = nullptr);
    // Waits for the saves still queued, however long they take: a record
    // handed over is never dropped on the way out.
    ~ScanHistoryWriter() override;

    // Replaces the store step (tests inject failures or slow saves). The
    // function runs on the writer's thread. Only while no save is queued.
    void setSaveFunction(SaveFunction save);

    // Queues record for the history; returns at once.
    void enqueue(const QJsonObject &record);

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

    QThread m_thread;
    QObject *m_worker = nullptr; // lives on m_thread
    SaveFunction m_save;
    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    int m_pending = 0;
};
