#include "report/PrintSystemWait.h"

#include "report/PrintRequest.h"
#include "report/PrinterDirectory.h"
#include "report/PrinterListing.h"
#include "report/ReportConstants.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// A listing is one request on a connection of its own, which gives up once
// kPrintRequestMs pass without a byte of the answer: a print system that
// does not answer is told so within seconds. A long answer that keeps
// coming (a print server with thousands of queues) is read to its end, so
// the listing has no bound on the whole; the operator may stop waiting.
constexpr int kListingBoundMs = kNoWholeBound;

} // namespace

struct PrintSystemWait::State
{
    QMutex lock;
    bool givenUp = false;
    bool stepClaimed = false;
};

bool PrintSystemWait::Claim::claimStep() const
{
    QMutexLocker locker(&m_state->lock);
    if (m_state->givenUp)
        return false;
    m_state->stepClaimed = true;
    return true;
}

bool PrintSystemWait::Claim::givenUp() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->givenUp;
}

PrintSystemWait::PrintSystemWait(QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
    m_slowAnswer.setSingleShot(true);
    m_slowAnswer.setInterval(ReportConstants::kPrintSlowAnswerMs);
    connect(&m_slowAnswer, &QTimer::timeout, this, [this] { setWaiting(true); });
}

PrintSystemWait::~PrintSystemWait()
{
    QMutexLocker locker(&m_state->lock);
    m_state->givenUp = true;
}

void PrintSystemWait::start(int boundMs, Work work, std::function<void(bool answered)> done)
{
    if (m_running)
        return;
    // Each request has a state of its own: a work given up earlier may still
    // be running.
    m_state = std::make_shared<State>();
    m_done = std::move(done);
    m_running = true;
    m_gaveUpAfterStep = false;
    m_slowAnswer.start();
    Claim claim;
    claim.m_state = m_state;
    startPrintRequest(
        this, boundMs, [work = std::move(work), claim] { work(claim); },
        [this, state = m_state](bool answered) {
            // An answer to a request given up before this one started.
            if (state == m_state)
                settle(answered);
        });
}

void PrintSystemWait::stopWaiting()
{
    if (m_running)
        settle(false);
}

void PrintSystemWait::settle(bool answered)
{
    if (!m_running)
        return;
    m_running = false;
    m_slowAnswer.stop();
    if (!answered) {
        QMutexLocker locker(&m_state->lock);
        m_state->givenUp = true;
        m_gaveUpAfterStep = m_state->stepClaimed;
    }
    setWaiting(false);
    const std::function<void(bool)> done = std::move(m_done);
    m_done = nullptr;
    Q_EMIT finished(answered);
    // Last: done may start the next request on this wait.
    if (done)
        done(answered);
}

void PrintSystemWait::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingForPrintSystem(waiting);
}

void readPrinterListing(PrintSystemWait *wait, const PrinterDirectory &directory,
                        const std::function<void(const PrinterListing &)> &done)
{
    if (!directory.readsPrintSystem()) {
        done(directory.listing());
        return;
    }
    auto read = std::make_shared<PrinterListing>();
    const PrinterDirectory *source = &directory;
    wait->start(
        kListingBoundMs, [read, source](const PrintSystemWait::Claim &) { *read = source->listing(); },
        [read, done](bool answered) {
            if (answered) {
                done(*read);
                return;
            }
            PrinterListing silent;
            silent.unreachable = QString::fromUtf8(ReportConstants::kPrintSystemNoAnswer);
            done(silent);
        });
}
