#include "report/PrintJobCanceller.h"

#include "report/PrintJobs.h"
#include "report/PrintSystem.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

using namespace ReportConstants;

namespace {

QPointer<PrintJobCanceller> g_instance;

// A retry is logged at the first try and then this often, not every time.
constexpr int kLoggedTryEvery = 40;

} // namespace

PrintJobCanceller::PrintJobCanceller()
    : QObject(QCoreApplication::instance())
{
    m_timer.setInterval(kPrintCancelRetryMs);
    connect(&m_timer, &QTimer::timeout, this, &PrintJobCanceller::retry);
}

PrintJobCanceller::~PrintJobCanceller()
{
    // The application is going: one last try, as the scheduler may be back
    // by now; what is left is said in the log.
    for (const Job &job : qAsConst(m_jobs)) {
        QString error;
        if (PrintSystem::current().cancelJob(job.queue, job.jobId, &error)) {
            qCInfo(lcReceipt).noquote()
                << QStringLiteral("Print job %1 cancelled at exit.").arg(printJobName(job.queue, job.jobId));
        } else {
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Print job %1 could not be cancelled before exit (%2): it may print when the print "
                                  "system comes back.")
                       .arg(printJobName(job.queue, job.jobId), error);
        }
    }
}

PrintJobCanceller *PrintJobCanceller::instance()
{
    if (!g_instance && QCoreApplication::instance())
        g_instance = new PrintJobCanceller;
    return g_instance;
}

bool PrintJobCanceller::cancel(const QString &queue, int jobId)
{
    if (jobId <= 0)
        return true;
    // The retries run on the application's thread, one at a time.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application, [queue, jobId] { cancel(queue, jobId); }, Qt::QueuedConnection);
        return false;
    }
    QString error;
    if (PrintSystem::current().cancelJob(queue, jobId, &error))
        return true;
    PrintJobCanceller *canceller = instance();
    if (!canceller) {
        qCWarning(lcReceipt).noquote()
            << QStringLiteral("Print job %1 could not be cancelled (%2).").arg(printJobName(queue, jobId), error);
        return false;
    }
    qCWarning(lcReceipt).noquote()
        << QStringLiteral("Print job %1 could not be cancelled (%2); trying again until the print system answers.")
               .arg(printJobName(queue, jobId), error);
    Job job;
    job.queue = queue;
    job.jobId = jobId;
    job.tries = 1;
    job.owedFor.start();
    canceller->keep(job);
    return false;
}

int PrintJobCanceller::owed()
{
    return g_instance ? g_instance->m_jobs.size() : 0;
}

bool PrintJobCanceller::owes(const QString &queue, int jobId)
{
    if (!g_instance)
        return false;
    const QList<Job> &jobs = g_instance->m_jobs;
    return std::any_of(jobs.cbegin(), jobs.cend(),
                       [&queue, jobId](const Job &job) { return job.jobId == jobId && job.queue == queue; });
}

void PrintJobCanceller::keep(const Job &job)
{
    for (const Job &kept : qAsConst(m_jobs)) {
        if (kept.jobId == job.jobId && kept.queue == job.queue)
            return;
    }
    m_jobs.append(job);
    if (!m_timer.isActive())
        m_timer.start();
}

void PrintJobCanceller::retry()
{
    QList<Job> still;
    for (Job job : qAsConst(m_jobs)) {
        ++job.tries;
        const QString name = printJobName(job.queue, job.jobId);
        QString error;
        if (PrintSystem::current().cancelJob(job.queue, job.jobId, &error)) {
            qCInfo(lcReceipt).noquote() << QStringLiteral("Print job %1 cancelled at try %2.").arg(name).arg(job.tries);
            continue;
        }
        if (job.owedFor.elapsed() >= kPrintCancelRetryForMs) {
            qCWarning(lcReceipt).noquote()
                << QStringLiteral("Gave up cancelling print job %1 after %2 tries (%3): it may print when the print "
                                  "system comes back.")
                       .arg(name)
                       .arg(job.tries)
                       .arg(error);
            continue;
        }
        if (job.tries % kLoggedTryEvery == 0)
            qCInfo(lcReceipt).noquote()
                << QStringLiteral("Print job %1 not cancelled yet, try %2 (%3).").arg(name).arg(job.tries).arg(error);
        still.append(job);
    }
    m_jobs = still;
    if (m_jobs.isEmpty())
        m_timer.stop();
}
