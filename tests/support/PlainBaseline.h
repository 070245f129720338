#pragma once

// Plain work measured on the calling thread, in the same run and under the
// same load as the work a test checks, so that a bound on "the window kept
// answering" or "nothing was waited for" stretches with the machine's load
// and still fails for a real hold: a wait the work makes itself, which a
// busy machine does not explain.

#include "EventLoopGapProbe.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace vornexa::test {

// The longest wait of this thread's event loop, over spanMs, while it lays
// out and paints a plain dialog of forty controls every 20 ms: the window
// work a print or a preview does on its thread, without any wait of its
// own. Nothing is shown, so no test's window meets it.
inline double plainWindowWorkLongestWaitMs(int spanMs = 1000)
{
    EventLoopGapProbe probe;
    QTimer work;
    work.setInterval(20);
    QObject::connect(&work, &QTimer::timeout, [] {
        QDialog dialog;
        auto *grid = new QGridLayout(&dialog);
        for (int row = 0; row < 20; ++row) {
            grid->addWidget(new QLabel(QStringLiteral("Plain line %1 of the baseline's dialog").arg(row)), row, 0);
            grid->addWidget(new QPushButton(QStringLiteral("Button %1").arg(row)), row, 1);
        }
        dialog.adjustSize();
        dialog.grab();
    });
    QEventLoop loop;
    QTimer::singleShot(spanMs, &loop, &QEventLoop::quit);
    probe.start();
    work.start();
    loop.exec();
    work.stop();
    probe.stop();
    return probe.longestMs();
}

// How long the window's event loop may be away while it waits for nothing:
// a second on an idle machine, and four times the longest wait of plain
// window work measured now beyond that, so a loaded machine's slower turns
// stay inside while a request to the print system made on the window's
// thread (four seconds and more) does not, unless the machine is so busy
// that plain work alone waits as long.
inline double answeringBoundMs(double plainLongestWaitMs)
{
    return 1000.0 + 4.0 * plainLongestWaitMs;
}

// How long a plain thread takes to end when asked at once after its start,
// timed as a test times a stop: started, then interrupted, told to quit
// and joined. The thread must be given a core to see the request, which on a
// busy machine takes a while; nothing else is waited for.
inline qint64 plainThreadStopMs()
{
    QThread thread;
    QObject::connect(&thread, &QThread::started, [&thread] {
        while (!thread.isInterruptionRequested())
            QThread::msleep(1);
    });
    thread.start();
    QElapsedTimer clock;
    clock.start();
    thread.requestInterruption();
    thread.quit();
    thread.wait();
    return clock.elapsed();
}

} // namespace vornexa::test
