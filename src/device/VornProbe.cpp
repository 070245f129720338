/*
 * Runs a monitor inside a timed event loop and turns its signals into lines of text. The first
 * open attempt happens inside start, before the loop; later retries and reads need the loop's
 * timers.
 */
#include "device/VornProbe.h"

#include "device/VornHidDevice.h"
#include "device/core/DeviceConstants.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so a program reading through a pipe sees each change at once.
    std::fflush(stdout);
}

} // namespace

int runVornProbeMode()
{
    using namespace DeviceConstants;
    VornHidDevice monitor;
    QObject::connect(&monitor, &VornHidDevice::connectionChanged, [](bool connected, const QString &message) {
        printLine(QStringLiteral("%1 %2").arg(connected ? QStringLiteral("CONNECTED") : QStringLiteral("DISCONNECTED"),
                                              message));
    });
    monitor.start(kVornVendorId, kVornProductId);
    QTimer::singleShot(kProbeDurationMs, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();

    // Read before stop, which closes the handle and would make the result always negative.
    const bool connected = monitor.isOpen();
    monitor.stop();
    printLine(
        QStringLiteral("STATUS %1").arg(connected ? QStringLiteral("CONNECTED") : QStringLiteral("DISCONNECTED")));
    return connected ? kProbeExitConnected : kProbeExitDisconnected;
}
