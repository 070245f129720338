#include "report/PrintRequest.h"

#include "report/ReportConstants.h"
#include "report/ReportLogging.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// The requests still running, counted so that the program's end waits for
// them: a request outlives the window, follower or run that started it, and
// must not run on while the program's statics go. Made once and never
// destroyed.
struct Running
{
    QMutex lock;
    QWaitCondition ended;
    int count = 0;
};

Running &running()
{
    static Running *const running = new Running;
    return *running;
}

// Runs as the application goes: every request has a time bound of its own,
// and the program waits for the longest of them at most.
void waitForRunningRequests()
{
    Running &requests = running();
    QDeadlineTimer deadline(ReportConstants::kPrintExitWaitMs);
    QMutexLocker locker(&requests.lock);
    while (requests.count > 0) {
        if (!requests.ended.wait(&requests.lock, deadline)) {
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("%1 print requests were still running when the program ended.").arg(requests.count);
            return;
        }
    }
}

} // namespace

void startPrintRequest(QObject *receiver, int boundMs, std::function<void()> work,
                       std::function<void(bool answered)> done)
{
    // Whichever comes first, the answer or the bound, settles the request.
    auto settled = std::make_shared<std::atomic<bool>>(false);
    auto settle = [settled, done](bool answered) {
        if (!settled->exchange(true))
            done(answered);
    };
    static std::once_flag waitsAtExit;
    std::call_once(waitsAtExit, [] { qAddPostRoutine(waitForRunningRequests); });
    {
        QMutexLocker locker(&running().lock);
        ++running().count;
    }
    QThread *thread = QThread::create([work = std::move(work)]() mutable {
        work();
        // What the work holds (the print system it asked, above all) is let
        // go on this thread as soon as it returned, not whenever the thread
        // object is deleted.
        work = nullptr;
        Running &requests = running();
        QMutexLocker locker(&requests.lock);
        --requests.count;
        requests.ended.wakeAll();
    });
    thread->setObjectName(QStringLiteral("print-request"));
    QObject::connect(thread, &QThread::finished, receiver, [settle] { settle(true); });
    // The thread object belongs to this thread, which deletes it once the
    // request has ended, answered or not.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (boundMs != kNoWholeBound)
        QTimer::singleShot(boundMs, receiver, [settle] { settle(false); });
    thread->start();
}

bool waitForPrintRequest(int boundMs, std::function<void()> work)
{
    QEventLoop loop;
    bool answered = false;
    bool over = false;
    startPrintRequest(&loop, boundMs, std::move(work), [&loop, &answered, &over](bool inTime) {
        answered = inTime;
        over = true;
        loop.quit();
    });
    if (!over)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answered;
}
