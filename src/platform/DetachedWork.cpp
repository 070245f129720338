/*
 * Runs work on a thread of the global pool, then queues the function it returned to the
 * application's thread, where it runs only if receiver still exists.
 */
#include "platform/DetachedWork.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

void runDetached(QObject *receiver, std::function<std::function<void()>()> work)
{
    // Checked on the application's thread only, where receiver lives and
    // goes.
    const QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start(QRunnable::create([guard, work = std::move(work)] {
        std::function<void()> then = work ? work() : std::function<void()>();
        QCoreApplication *application = QCoreApplication::instance();
        if (!then || !application)
            return;
        // Addressed to the application object because receiver may be destroyed while work runs;
        // the guard is tested inside the queued call, on the thread that deletes receiver.
        QMetaObject::invokeMethod(
            application,
            [guard, then = std::move(then)] {
                if (guard)
                    then();
            },
            Qt::QueuedConnection);
    }));
}
