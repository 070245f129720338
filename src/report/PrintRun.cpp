#include "report/PrintRun.h"

#include "report/PrintJobFollower.h"
#include "report/PrintJobs.h"
#include "report/PrintSystemWait.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <memory>

namespace {

// The application's runs: the parent of every run and the holder of the
// teller for failures whose window went, while its guard lives. It is the
// application's child, so it goes with the application, and it is used on
// the window's thread only.
class ApplicationPrintRuns : public QObject
{
public:
    explicit ApplicationPrintRuns(QObject *application)
        : QObject(application)
    { }

    // The application's, made on first use; none without an application.
    static ApplicationPrintRuns *ofApplication()
    {
        QObject *application = QCoreApplication::instance();
        if (!application)
            return nullptr;
        for (QObject *child : application->children()) {
            if (auto *runs = dynamic_cast<ApplicationPrintRuns *>(child))
                return runs;
        }
        return new ApplicationPrintRuns(application);
    }

    QPointer<QObject> guard;
    PrintRun::Teller tell;
};

// A failure, or an end told after "may still print", whose listener went
// is told by the application's teller. Reads no run: the run may be gone.
void tellUnheard(const ReceiptJobResult &outcome, bool unheard)
{
    if (!unheard || (outcome.ok && !outcome.settlesUnknown))
        return;
    const ApplicationPrintRuns *runs = ApplicationPrintRuns::ofApplication();
    if (runs && runs->guard && runs->tell)
        runs->tell(outcome);
}

// Every run alive: the application's runs are their parent.
QList<PrintRun *> liveRuns()
{
    ApplicationPrintRuns *runs = ApplicationPrintRuns::ofApplication();
    return runs ? runs->findChildren<PrintRun *>(QString(), Qt::FindDirectChildrenOnly) : QList<PrintRun *>();
}

bool anyRunSending()
{
    const QList<PrintRun *> runs = liveRuns();
    for (const PrintRun *run : runs) {
        if (run->phase() == PrintRun::Phase::Sending)
            return true;
    }
    return false;
}

} // namespace

void PrintRun::setUnheardFailureTeller(QObject *guard, Teller teller)
{
    if (ApplicationPrintRuns *runs = ApplicationPrintRuns::ofApplication()) {
        runs->guard = guard;
        runs->tell = std::move(teller);
    }
}

void PrintRun::toldBy(QObject *listener)
{
    m_hasListener = listener != nullptr;
    m_listener = listener;
}

PrintRun *PrintRun::create()
{
    return new PrintRun;
}

PrintRun::PrintRun()
    : QObject(ApplicationPrintRuns::ofApplication())
{ }

PrintRun::~PrintRun() = default;

bool PrintRun::finishSending(int boundMs)
{
    if (!anyRunSending())
        return true;
    // The sends end on their own threads and report here: the loop runs
    // them, and the operator's input waits.
    QEventLoop loop;
    QTimer check;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&check, &QTimer::timeout, &loop, [&loop, &waited, boundMs] {
        if (!anyRunSending() || waited.elapsed() >= boundMs)
            loop.quit();
    });
    check.start(50);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    bool allSent = true;
    const QList<QPointer<PrintRun>> runs = [] {
        QList<QPointer<PrintRun>> held;
        for (PrintRun *run : liveRuns())
            held << run;
        return held;
    }();
    for (const QPointer<PrintRun> &run : runs) {
        if (run && run->phase() == Phase::Sending) {
            allSent = false;
            qCWarning(lcReceipt) << "The program ends while a print is being sent: it stops waiting for it.";
            run->stopWaiting();
        }
    }
    return allSent;
}

void PrintRun::start(int boundMs, Send send)
{
    if (m_phase != Phase::Ready)
        return;
    m_phase = Phase::Sending;
    auto *wait = new PrintSystemWait(this);
    m_wait = wait;
    connect(wait, &PrintSystemWait::waitingForPrintSystem, this, [this](bool waiting) {
        if (m_phase == Phase::Sending)
            setWaiting(waiting);
    });
    auto submitted = std::make_shared<ReceiptJobResult>();
    wait->start(
        boundMs,
        [send = std::move(send), submitted](const PrintSystemWait::Claim &claim) {
            *submitted = send([&claim] { return claim.claimStep(); });
            // The operator stopped waiting, or the bound passed, after the
            // submission was on its way: they were told it may still print,
            // and so it may. Nothing cancels it.
            if (submitted->jobId > 0 && claim.givenUp())
                qCInfo(lcReceipt).noquote()
                    << QStringLiteral("Print job %1 was taken after the wait for it ended; it is left to print.")
                           .arg(printJobName(submitted->queue, submitted->jobId));
        },
        [this, wait, submitted](bool answered) {
            wait->deleteLater();
            if (answered) {
                follow(*submitted);
                return;
            }
            if (!wait->gaveUpAfterStep()) {
                finish(ReceiptJobResult{false, QString::fromUtf8(ReportConstants::kPrintSystemNoAnswer),
                                        QString::fromUtf8(ReportConstants::kNothingSentToPrinter)});
                return;
            }
            ReceiptJobResult unknown{false,
                                     QString::fromUtf8("Waiting for the print system stopped while the job was "
                                                       "being sent: it may still print."),
                                     QString::fromUtf8("Check the printer before printing again.")};
            unknown.fate = PrintJobFate::Unknown;
            finish(unknown);
        });
}

void PrintRun::finishWith(const ReceiptJobResult &outcome)
{
    if (m_phase != Phase::Ready)
        return;
    m_phase = Phase::Sending;
    // Later, so that the caller's connections are made first whatever the
    // order of its calls.
    QTimer::singleShot(0, this, [this, outcome] { finish(outcome); });
}

void PrintRun::stopWaiting()
{
    if (m_phase == Phase::Sending && m_wait)
        m_wait->stopWaiting();
    else if (m_phase == Phase::Following && m_follower)
        m_follower->stopWaiting();
}

void PrintRun::follow(const ReceiptJobResult &submitted)
{
    setWaiting(false);
    if (submitted.jobId <= 0) {
        finish(submitted);
        return;
    }
    m_phase = Phase::Following;
    auto *follower = new PrintJobFollower(submitted, this);
    m_follower = follower;
    // Once told that the job may still print, the looks that go on are no
    // wait of the operator's.
    connect(follower, &PrintJobFollower::waitingForPrintSystem, this, [this](bool waiting) {
        if (m_phase == Phase::Following)
            setWaiting(waiting);
    });
    connect(follower, &PrintJobFollower::outcomeUnknown, this, &PrintRun::tellUnknown);
    connect(follower, &PrintJobFollower::finished, this, [this, follower](const ReceiptJobResult &outcome) {
        follower->deleteLater();
        finish(outcome);
    });
    Q_EMIT following(submitted);
    follower->start();
}

void PrintRun::finish(const ReceiptJobResult &ended)
{
    if (m_phase == Phase::Finished)
        return;
    // A copy: the follower that gave it goes while the listener tells it.
    const ReceiptJobResult outcome = ended;
    setWaiting(false);
    const bool told = m_phase == Phase::Unsettled;
    m_phase = Phase::Finished;
    deleteLater();
    // The print system stayed away for the whole follow-up: what was told
    // stands.
    if (told && !outcome.settlesUnknown)
        return;
    const bool unheard = m_hasListener && !m_listener;
    Q_EMIT finished(outcome);
    tellUnheard(outcome, unheard);
}

void PrintRun::tellUnknown(const ReceiptJobResult &told)
{
    if (m_phase != Phase::Following)
        return;
    // A copy: the follower may go while the listener tells it.
    const ReceiptJobResult outcome = told;
    setWaiting(false);
    m_phase = Phase::Unsettled;
    const bool unheard = m_hasListener && !m_listener;
    // A listener may show a dialog of its own meanwhile, in which the real
    // end may come and end this run.
    Q_EMIT finished(outcome);
    tellUnheard(outcome, unheard);
}

void PrintRun::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingForPrintSystem(waiting);
}
