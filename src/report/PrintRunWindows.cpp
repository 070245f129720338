#include "report/PrintRunWindows.h"

#include "report/PrintRun.h"
#include "report/PrintSystemWait.h"
#include "report/ReportConstants.h"

#include <QPointer>
#include <QProgressDialog>

#include <memory>

using namespace ReportConstants;

namespace {

// The small window that is not modal: the window behind keeps painting and
// answering. It never outlives the window it is shown over, and closing or
// destroying it never reaches a run or a wait that is gone.
QProgressDialog *makeWaitWindow(const char *objectName, const QString &text, QWidget *parent)
{
    auto *shown = new QProgressDialog(text, QString(), 0, 0, parent);
    shown->setObjectName(QString::fromUtf8(objectName));
    shown->setWindowTitle(text);
    shown->setWindowModality(Qt::NonModal);
    shown->setMinimumDuration(0);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    return shown;
}

// What the shown windows are told by: the window they are shown over, so
// that nothing reaches it once it is gone, or the source itself without
// one.
const QObject *shownContext(QWidget *parent, const QObject *source)
{
    return parent ? static_cast<const QObject *>(parent) : source;
}

} // namespace

void showPrintSystemWait(PrintSystemWait *wait, QWidget *parent)
{
    const QPointer<PrintSystemWait> waited(wait);
    auto shown = std::make_shared<QPointer<QProgressDialog>>();
    QObject::connect(wait, &PrintSystemWait::waitingForPrintSystem, shownContext(parent, wait),
                     [waited, parent, shown](bool waiting) {
                         if (!waiting || !waited || *shown)
                             return;
                         QProgressDialog *window =
                             makeWaitWindow("printSystemWait", QString::fromUtf8(kWaitingForPrintSystem), parent);
                         window->setCancelButtonText(QString::fromUtf8(kStopWaiting));
                         *shown = window;
                         // Closing the window is a press on its button: it
                         // reaches the wait only while the wait runs.
                         QObject::connect(window, &QProgressDialog::canceled, window, [waited] {
                             if (waited)
                                 waited->stopWaiting();
                         });
                         window->show();
                     });
    // Ended, the window goes without a close (which would press its button).
    const auto end = [shown] {
        if (*shown)
            (*shown)->deleteLater();
    };
    QObject::connect(wait, &PrintSystemWait::finished, shownContext(parent, wait), end);
    QObject::connect(wait, &QObject::destroyed, shownContext(parent, wait), end);
}

void showPrintRun(PrintRun *run, QWidget *parent)
{
    const QPointer<PrintRun> shownRun(run);
    auto waitWindow = std::make_shared<QPointer<QProgressDialog>>();
    auto printingWindow = std::make_shared<QPointer<QProgressDialog>>();
    const auto stopWaiting = [shownRun] {
        if (shownRun)
            shownRun->stopWaiting();
    };
    const QObject *context = shownContext(parent, run);
    QObject::connect(run, &PrintRun::waitingForPrintSystem, context,
                     [shownRun, parent, waitWindow, printingWindow, stopWaiting](bool waiting) {
                         if (!shownRun)
                             return;
                         if (QProgressDialog *printing = *printingWindow) {
                             // Following: a print system slow to answer is
                             // said to be waited for, and may be stopped.
                             printing->setLabelText(QString::fromUtf8(waiting ? kWaitingForPrintSystem : kPrinting));
                             printing->setCancelButtonText(waiting ? QString::fromUtf8(kStopWaiting) : QString());
                             return;
                         }
                         if (!waiting) {
                             if (*waitWindow)
                                 (*waitWindow)->deleteLater();
                             return;
                         }
                         if (*waitWindow)
                             return;
                         QProgressDialog *window =
                             makeWaitWindow("printSystemWait", QString::fromUtf8(kWaitingForPrintSystem), parent);
                         window->setCancelButtonText(QString::fromUtf8(kStopWaiting));
                         *waitWindow = window;
                         QObject::connect(window, &QProgressDialog::canceled, window, stopWaiting);
                         window->show();
                     });
    QObject::connect(run, &PrintRun::following, context,
                     [parent, waitWindow, printingWindow, stopWaiting](const ReceiptJobResult &) {
                         if (*waitWindow)
                             (*waitWindow)->deleteLater();
                         QProgressDialog *window =
                             makeWaitWindow("printJobProgress", QString::fromUtf8(kPrinting), parent);
                         *printingWindow = window;
                         QObject::connect(window, &QProgressDialog::canceled, window, stopWaiting);
                         window->show();
                     });
    // Ended, the windows go without a close (which would press their
    // button); the run is gone right after.
    const auto end = [waitWindow, printingWindow] {
        for (const auto &window : {waitWindow, printingWindow}) {
            if (*window)
                (*window)->deleteLater();
        }
    };
    QObject::connect(run, &PrintRun::finished, context, end);
    QObject::connect(run, &QObject::destroyed, context, end);
}

void showPrintRunTo(PrintRun *run, QObject *owner, QWidget *parent,
                    const std::function<void(const ReceiptJobResult &)> &done)
{
    showPrintRun(run, parent);
    run->toldBy(owner);
    QObject::connect(run, &PrintRun::finished, owner ? owner : run, done);
}
