#include "app/StartupProbe.h"

#include "app/AppConstants.h"
#include "charts/VornFrequencyBars.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

qint64 millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses: fields count from
    // the last ')'. The start time is field 22, the 20th after it.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    bool ok = false;
    const qint64 startTicks = fields.at(19).toLongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - startTicks * 1000 / ticksPerSecond;
}

bool StartupProbe::requested()
{
    return qgetenv(app::startupProbeVariable) == "1";
}

void StartupProbe::watch(QWidget *window, const QElapsedTimer &sinceEntry)
{
    window->installEventFilter(new StartupProbe(window, sinceEntry));
}

StartupProbe::StartupProbe(QWidget *window, const QElapsedTimer &sinceEntry)
    : QObject(window)
    , m_sinceEntry(sinceEntry)
    , m_window(window)
{ }

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_painted && event->type() == QEvent::Paint) {
        m_painted = true;
        // Runs once the paint that is about to happen has been delivered.
        QTimer::singleShot(0, this, [this] { report(); });
    }
    return QObject::eventFilter(watched, event);
}

qint64 StartupProbe::elapsedMs() const
{
    const qint64 elapsed = millisecondsSinceProcessStart();
    return elapsed < 0 ? m_sinceEntry.elapsed() : elapsed;
}

void StartupProbe::report()
{
    std::printf("%s first_paint_ms=%lld font_point_size=%d\n", app::startupProbeMarker,
                static_cast<long long>(elapsedMs()), QApplication::font().pointSize());
    std::fflush(stdout);
    waitForPictures();
}

void StartupProbe::waitForPictures()
{
    const VornFrequencyBars *panel = m_window->findChild<VornFrequencyBars *>();
    auto *poll = new QTimer(this);
    poll->setInterval(app::startupProbePollMs);
    QElapsedTimer waited;
    waited.start();
    connect(poll, &QTimer::timeout, this, [this, panel, poll, waited] {
        const bool loaded = panel && panel->catalogueLoaded();
        if (!loaded && panel && waited.elapsed() < app::startupProbePictureWaitMs)
            return;
        poll->stop();
        std::printf("%s pictures_loaded_ms=%lld\n", app::startupProbeMarker,
                    static_cast<long long>(loaded ? elapsedMs() : -1));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    poll->start();
}
