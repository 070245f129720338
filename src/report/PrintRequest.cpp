#include "report/PrintRequest.h"

#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

void startPrintRequest(QObject *receiver, int boundMs, std::function<void()> work,
                       std::function<void(bool answered)> done)
{
    // Whichever comes first, the answer or the bound, settles the request.
    auto settled = std::make_shared<std::atomic<bool>>(false);
    auto settle = [settled, done](bool answered) {
        if (!settled->exchange(true))
            done(answered);
    };
    QThread *thread = QThread::create(std::move(work));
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
