#pragma once

#include "report/ReceiptHtml.h"

#include <functional>

class PrintRun;
class PrintSystemWait;
class QObject;
class QWidget;

// The window half of a print: the small windows that show a wait for the
// print system or a print under way over the window that asked for it. The
// windowless half (PrintRun, PrintSystemWait) never knows of them.

// Shows over parent, once wait says it waits for the print system, a small
// window that is not modal: "Waiting for the print system…" with "Stop
// waiting", which stops waiting. It goes when the wait ends, and with
// parent; nothing of it reaches parent or wait once they are gone.
void showPrintSystemWait(PrintSystemWait *wait, QWidget *parent);
// Shows a print over parent the same way: "Waiting for the print system…"
// while the submission is slow, then "Printing…" while the job is
// followed, each with "Stop waiting" while the print system is slow to
// answer. The windows go when the print ends or parent goes; the print goes
// on without them.
void showPrintRun(PrintRun *run, QWidget *parent);
// showPrintRun, with owner as the run's listener (PrintRun::toldBy): done
// gets the outcome while owner lives (or, without one, while the run does).
// Owner or parent going neither ends nor cancels the print; a failure is
// then told by the application's teller.
void showPrintRunTo(PrintRun *run, QObject *owner, QWidget *parent,
                    const std::function<void(const ReceiptJobResult &)> &done);
