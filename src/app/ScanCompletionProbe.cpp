#include "app/ScanCompletionProbe.h"

#include "app/AppConstants.h"
#include "workspace/CameraViewer.h"
#include "workspace/session/ScanConstants.h"
#include "workspace/session/ScanSession.h"

#include <QObject>
#include <QString>

#include <cstdio>
#include <ctime>

bool scanCompletionProbeRequested()
{
    return qgetenv(app::scanProbeVariable) == "1";
}

void watchScanCompletions(CameraViewer *window)
{
    ScanSession *session = window->scanSession();
    if (!session)
        return;
    // The completion's first line is its log line, sent before the document
    // is built; a direct connection stamps it before anything else runs.
    QObject::connect(
        session, &ScanSession::activityLogged, window,
        [](const QString &tag, const QString &message) {
            if (tag != QLatin1String(ScanConstants::kTagComplete)
                || message != QLatin1String(ScanConstants::kLogLiveComplete))
                return;
            timespec now{};
            if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
                return;
            std::printf("%s completed_monotonic_ms=%.3f\n", app::scanProbeMarker,
                        double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
            std::fflush(stdout);
        },
        Qt::DirectConnection);
}
