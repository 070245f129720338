#pragma once

#include <functional>

class QObject;

// Requests to the print system run on a thread of their own, so the thread
// that asked (the window's) never waits on a print system that takes a
// connection and never answers.

// Starts work on a thread of its own and returns at once. done runs on the
// receiver's thread: with true once work returned, or with false when
// boundMs passed first; work is then left to end alone (each request has
// its own time bound) and whatever it writes is not read. A boundMs of
// kNoWholeBound sets no bound on the whole: the work's requests bound their
// own waits. Nothing runs when the receiver goes first. work must own what
// it touches (the print system through PrintSystem::current(), its answer
// through a shared pointer): it is let go on its own thread as soon as it
// returned. The application's end waits for the requests still running, at
// most kPrintExitWaitMs.
inline constexpr int kNoWholeBound = 0;

void startPrintRequest(QObject *receiver, int boundMs, std::function<void()> work,
                       std::function<void(bool answered)> done);

// Runs work the same way and waits for it while this thread's event loop
// goes on (windows paint, timers run; input waits until the answer): true
// when work returned within boundMs.
bool waitForPrintRequest(int boundMs, std::function<void()> work);
