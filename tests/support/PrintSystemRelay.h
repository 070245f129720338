#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace vornexa::test {

// This process's print requests go to another print system (a relay's
// address, say) while it lives. Each request runs on a thread of its own,
// which reads CUPS_SERVER anew.
class PrintSystemAt
{
public:
    explicit PrintSystemAt(const QString &server)
        : m_before(qgetenv("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", server.toUtf8());
    }
    ~PrintSystemAt() { qputenv("CUPS_SERVER", m_before); }
    PrintSystemAt(const PrintSystemAt &) = delete;
    PrintSystemAt &operator=(const PrintSystemAt &) = delete;

private:
    QByteArray m_before;
};

// A print system that misbehaves, for the print paths' tests: a listener on
// 127.0.0.1 that the print paths reach through CUPS_SERVER (environment()
// for a child, or exported into this process), standing in front of a real
// scheduler (PrintSystemFixture::socketPath()). It runs on a thread of its
// own, so the test's window thread never waits on it.
//  - Silent: takes every connection and answers nothing.
//  - LosesEverySecondRequest: passes the requests on, but of every two HTTP
//    requests (counted over all connections) the second is swallowed: it
//    never reaches the scheduler and its connection stays silent.
//  - LosesEveryFirstOfTwoRequests: the same, the first of every two
//    swallowed (the first request of all is lost, the next one answered).
//  - AnswersLate: passes everything on and holds each answer delayMs before
//    it is passed back.
//  - AnswersSlowly: passes everything on and passes the answers back a
//    piece at a time (as much as one read of the scheduler's answer gives,
//    at most 16 KiB), one piece every delayMs: a long answer keeps coming
//    for seconds, with never a pause longer than delayMs.
//  - LosesTheFirstFollowUpRequest: passes everything on, but the first
//    request that comes second on its connection is swallowed, once: the
//    job's record a submission asks for right after the job (every other
//    request of the print paths has a connection of its own).
//  - CutsTheFirstLook: passes everything on, but the answer to the first
//    look at a job (a Get-Job-Attributes that opens its connection, as
//    every look of a follower does; the submission's own record comes
//    second on its connection) is cut half-way through its IPP body and its
//    connection closed, once.
//  - LosesTwoLooks: passes everything on, but the first two looks at a job
//    are swallowed: their connections stay silent.
// Every mode but Silent counts the IPP operations that reach the scheduler
// (operations()): a test sees whether a Cancel-Job got through.
class PrintSystemRelay
{
public:
    enum class Mode {
        Silent,
        LosesEverySecondRequest,
        LosesEveryFirstOfTwoRequests,
        AnswersLate,
        AnswersSlowly,
        LosesTheFirstFollowUpRequest,
        CutsTheFirstLook,
        LosesTwoLooks
    };
    // IPP operation ids, for operations().
    static constexpr int kGetJobAttributes = 0x0009;
    static constexpr int kCancelJob = 0x0008;

    PrintSystemRelay() = default;
    ~PrintSystemRelay();
    PrintSystemRelay(const PrintSystemRelay &) = delete;
    PrintSystemRelay &operator=(const PrintSystemRelay &) = delete;

    // upstream: the scheduler's Unix socket (unused when Silent).
    bool start(Mode mode, const QString &upstream, QString *error, int delayMs = 0);
    void stop();

    // "127.0.0.1:<port>".
    QString address() const;
    // "CUPS_SERVER=127.0.0.1:<port>" for child processes.
    QStringList environment() const;
    // HTTP requests seen so far, swallowed ones included (none are read
    // when Silent).
    int requests() const { return m_requests.load(); }
    // Connections taken so far.
    int connections() const { return m_connections.load(); }
    // Requests of the IPP operation that reached the scheduler.
    int operations(int operation) const;
    // Looks at a job that were cut or swallowed so far (CutsTheFirstLook,
    // LosesTwoLooks).
    int spoiledLooks() const { return m_spoiledLooks.load(); }

private:
    void run();

    Mode m_mode = Mode::Silent;
    QString m_upstream;
    int m_delayMs = 0;
    // LosesTheFirstFollowUpRequest: the one request is lost (relay thread).
    bool m_lostFollowUp = false;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_spoiledLooks{0};
    mutable std::mutex m_operationsLock;
    std::map<int, int> m_operations;
    std::unique_ptr<std::thread> m_thread;
};

} // namespace vornexa::test
