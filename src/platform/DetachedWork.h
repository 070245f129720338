#pragma once

#include <functional>

class QObject;

// Runs work on a shared pool thread that no window waits for: closing the
// window that asked for it never holds the window's thread until the work
// is done. work returns what is to happen with its outcome; that runs on
// the application's thread, and only while receiver still exists, so the
// outcome of work whose window went is dropped. The work itself must hold
// copies of everything it reads (it may outlive receiver) and may stop
// early when its own flag says nobody waits for it any more.
void runDetached(QObject *receiver, std::function<std::function<void()>()> work);
