#pragma once

#include "platform/WorkerThread.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// One chosen file and who it is for, as the window saw them when the
// operator picked it.
struct VornImportRequest
{
    QString path;
    QJsonObject client;
    QJsonObject device;
};

// What the worker made of one request. An empty warning title: the session
// is stored and the PDF made. A warning with a record: the session is
// stored but the PDF failed. A warning without a record: nothing written.
struct VornImportOutcome
{
    QString path;
    QString warningTitle;
    QString warningText;
    QByteArray bytes;
    QJsonObject record;
    QString pdfPath;
    // The file as trimmed text.
    QString reviewText;
    // The report's records, written on the worker too: what the store did
    // not take (one line each), and the client list as saved (empty when it
    // was not written), for the window's thread to adopt.
    QStringList recordFailures;
    QJsonArray savedClients;
};

// Runs the device report import's slow half on a thread of its own: reading
// the chosen file (a file on a stalled share blocks here, not the window),
// the checks, parsing, loading, updating, encrypting and saving the session
// store (hundreds of megabytes with large exports), building the PDF and
// recording it in the report history and the client list (tens of thousands
// of entries after years of use).
// Requests run one after another in the order given, so a second import
// waits for the first; each outcome comes back on the thread that owns the
// worker, in the same order.
class VornImportWorker : public QObject
{
    Q_OBJECT

public:
    // How the session record is stored; false with the error text on
    // failure.
    using SaveFunction = std::function<bool(const QJsonObject &record, QString *error)>;

    explicit VornImportWorker(QObject *parent = nullptr);
    // Waits for the requests still queued, however long they take: a
    // session handed over is never cut off half-saved.
    ~VornImportWorker() override;

    // Replaces the session store step (tests hold a save in flight or make
    // it fail). The function runs on the worker's thread. Only while no
    // request is queued.
    void setSaveFunction(SaveFunction save);

    // Queues a request; returns at once.
    void enqueue(const VornImportRequest &request);

    // Requests queued or running.
    int pendingCount() const;
    bool isBusy() const { return pendingCount() > 0; }

    // Blocks the calling thread until every queued request has ended, at
    // most timeoutMs (negative: no limit). True when none is left. The
    // outcomes are delivered afterwards through the event loop.
    bool waitUntilIdle(int timeoutMs);

    // The whole slow half for one request, on the calling thread; save
    // stores the session record.
    static VornImportOutcome prepare(const VornImportRequest &request, const SaveFunction &save);
    // Appends the report history entry and stores the client's report
    // record for an outcome whose PDF was made.
    static void recordReport(VornImportOutcome *outcome);

Q_SIGNALS:
    // On the owner's thread, in request order.
    void prepared(const VornImportOutcome &outcome);

private:
    void prepareOne(const VornImportRequest &request);

    WorkerThread m_thread;
    mutable QMutex m_mutex; // guards m_save
    SaveFunction m_save;
};
