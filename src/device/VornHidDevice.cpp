/*
 * Finds, opens and polls one HID device through hidapi functions resolved at run time. start loads
 * the library and calls openDevice, which runs m_readTimer when a path opens and m_reconnectTimer
 * when none does; a read error in readPending closes the handle and goes back to the retry.
 * Directly connected receivers run inside the emitting call and may call start or stop from there,
 * so m_startRequests and m_handleGeneration let the interrupted code notice. The handle has to be
 * closed before the library is unloaded, because hid_close lives in it.
 */
#include "device/VornHidDevice.h"

#include "device/DeviceLogging.h"
#include "device/core/DeviceConstants.h"
#include "device/core/HardwareId.h"
#include "platform/HidLibraryCandidates.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cstring>

using namespace DeviceConstants;

VornHidDevice::VornHidDevice(QObject *parent, const QString &applicationFolder)
    : QObject(parent)
    , m_applicationFolder(applicationFolder)
{
    m_readTimer.setInterval(kHidReadIntervalMs);
    // Qt's default coarse timers may be off by about 5 percent; the precise type keeps the poll
    // near its interval. Neither timer runs until openDevice starts it.
    m_readTimer.setTimerType(Qt::PreciseTimer);
    m_reconnectTimer.setInterval(kHidReconnectIntervalMs);
    connect(&m_readTimer, &QTimer::timeout, this, &VornHidDevice::readPending);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &VornHidDevice::reconnectSlot);
}

VornHidDevice::~VornHidDevice()
{
    // stop reports a state change, and receivers must not be called with a half-destroyed monitor.
    blockSignals(true);
    stop();
    unloadHidApi();
}

void VornHidDevice::setConnectionState(bool connected, const QString &message)
{
    if (message == m_statusMessage && connected == m_connected)
        return;
    // Both fields are stored before the signal, so a receiver that asks isConnected or
    // statusMessage gets the new state.
    m_connected = connected;
    m_statusMessage = message;
    Q_EMIT connectionChanged(connected, message);
}

void VornHidDevice::closeHandle()
{
    if (m_device) {
        hid_device *device = m_device;
        // The member is cleared and the generation raised before the close call, so from here on
        // nothing can find the old handle through m_device. With no open handle the method does
        // nothing, so repeated calls are harmless.
        m_device = nullptr;
        ++m_handleGeneration;
        if (m_hidClose)
            m_hidClose(device);
    }
}

bool VornHidDevice::start(quint16 vendorId, quint16 productId)
{
    // A repeated start for the ids already watched keeps the open handle. If the device is away,
    // it tries at once instead of waiting for the next retry tick.
    if (m_monitoring && vendorId == m_vendorId && productId == m_productId)
        return m_device ? true : openDevice();

    // Numbers this call before stop can emit. If a receiver calls start from that signal, the
    // inner call raises the counter, say from 5 to 6, while request here is still 5.
    const quint64 request = ++m_startRequests;
    stop();
    // A receiver of the stop report started the monitor anew: that start stands.
    if (request != m_startRequests)
        return m_device != nullptr;
    // The remembered path belongs to the previous start. Only automatic reconnects within one
    // start give it preference in openDevice.
    m_lastOpenedPath.clear();
    if (vendorId == 0 || productId == 0) {
        setConnectionState(false, QString::fromUtf8("Select a specific, nonzero VORN VID/PID."));
        return false;
    }
    m_vendorId = vendorId;
    m_productId = productId;
    if (!loadHidApi()) {
        // The loader left its text in the status message; report it always.
        m_connected = false;
        Q_EMIT connectionChanged(false, m_statusMessage);
        return false;
    }
    m_monitoring = true;
    return openDevice();
}

bool VornHidDevice::startWithHardwareId(const QString &hardwareId)
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    if (parseVidPid(hardwareId, &vendorId, &productId))
        return start(vendorId, productId);
    // Ends the watch on the previous device first, so a bad id does not leave the old one
    // delivering packets. The reason is set last and therefore remains as the status message.
    stop();
    setConnectionState(false, QString::fromUtf8("The configured VORN hardware ID has no valid VID/PID."));
    return false;
}

void VornHidDevice::stop()
{
    // Cleared before anything is reported: openDevice and reconnectSlot refuse to work while it is
    // false. The ids, the last path and the loaded library are kept.
    m_monitoring = false;
    m_reconnectTimer.stop();
    m_readTimer.stop();
    closeHandle();
    setConnectionState(false, QString::fromUtf8("VORN monitoring stopped."));
}

bool VornHidDevice::loadHidApi()
{
    // The library stays loaded across stop and start, so hid_init is not run again for each
    // restart.
    if (m_library.isLoaded() && m_hidInit)
        return true;

    const QString folder = m_applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_applicationFolder;
    const QStringList candidates = hidLibraryCandidates(folder);
    for (const QString &file : candidates) {
        m_library.setFileName(file);
        if (!m_library.load())
            continue;
        const auto resolve = [this](const char *name) { return m_library.resolve(name); };
        m_hidInit = reinterpret_cast<HidInitFn>(resolve("hid_init"));
        m_hidExit = reinterpret_cast<HidExitFn>(resolve("hid_exit"));
        m_hidOpenPath = reinterpret_cast<HidOpenPathFn>(resolve("hid_open_path"));
        m_hidOpen = reinterpret_cast<HidOpenFn>(resolve("hid_open"));
        m_hidEnumerate = reinterpret_cast<HidEnumerateFn>(resolve("hid_enumerate"));
        m_hidFreeEnumeration = reinterpret_cast<HidFreeEnumerationFn>(resolve("hid_free_enumeration"));
        m_hidClose = reinterpret_cast<HidCloseFn>(resolve("hid_close"));
        m_hidReadTimeout = reinterpret_cast<HidReadTimeoutFn>(resolve("hid_read_timeout"));
        m_hidSetNonblocking = reinterpret_cast<HidSetNonblockingFn>(resolve("hid_set_nonblocking"));
        m_hidError = reinterpret_cast<HidErrorFn>(resolve("hid_error"));
        const bool complete = m_hidInit && m_hidExit && m_hidOpenPath && m_hidOpen && m_hidEnumerate
                              && m_hidFreeEnumeration && m_hidClose && m_hidReadTimeout && m_hidSetNonblocking
                              && m_hidError;
        // hid_init is called only when all ten entry points were found. Otherwise the candidate is
        // unloaded and the next file gets its turn, so the later code never meets a half-resolved
        // library.
        if (complete && m_hidInit() == 0) {
            m_libraryFile = file;
            return true;
        }
        // A library whose hid_init failed is not exited: it never started.
        m_hidExit = nullptr;
        unloadHidApi();
    }
    // Written directly, without a signal; start sends the report. Going through setConnectionState
    // there would drop it, since the text would already match.
    m_statusMessage = QString::fromUtf8("VORN disconnected. HIDAPI is unavailable; install the HIDAPI runtime.");
    return false;
}

void VornHidDevice::unloadHidApi()
{
    // hid_exit is code inside the library, so it must run before the unload.
    if (m_hidExit && m_library.isLoaded())
        m_hidExit();
    if (m_library.isLoaded())
        m_library.unload();
    m_libraryFile.clear();
    // The addresses are invalid once the library is gone. Null pointers make openDevice,
    // readPending and hidErrorText return early, and a null m_hidInit makes loadHidApi search
    // again.
    m_hidInit = nullptr;
    m_hidExit = nullptr;
    m_hidOpenPath = nullptr;
    m_hidOpen = nullptr;
    m_hidEnumerate = nullptr;
    m_hidFreeEnumeration = nullptr;
    m_hidClose = nullptr;
    m_hidReadTimeout = nullptr;
    m_hidSetNonblocking = nullptr;
    m_hidError = nullptr;
}

bool VornHidDevice::openDevice()
{
    if (!m_monitoring || !m_hidEnumerate)
        return false;
    if (m_device)
        return true;

    QVector<HidCandidate> candidates;
    hid_device_info *devices = m_hidEnumerate(m_vendorId, m_productId);
    for (hid_device_info *info = devices; info; info = info->next) {
        if (info->vendor_id != m_vendorId || info->product_id != m_productId || !info->path)
            continue;
        HidCandidate candidate;
        // Path and product name are copied because the enumeration list is freed before any path
        // is opened.
        candidate.path = QByteArray(info->path);
        if (info->product_string)
            candidate.productString = QString::fromWCharArray(info->product_string);
        // One device can expose several interfaces. The path that worked last comes first, then
        // vendor-defined usage pages, then the rest: page 0xFF00 gets rank 1, page 0x0001 gets
        // rank 2.
        if (!m_lastOpenedPath.isEmpty() && candidate.path == m_lastOpenedPath)
            candidate.rank = 0;
        else if (info->usage_page >= kHidVendorDefinedUsagePage)
            candidate.rank = 1;
        else
            candidate.rank = 2;
        candidates.append(candidate);
    }
    if (devices)
        m_hidFreeEnumeration(devices);

    // Equal ranks are ordered by path bytes, so the choice does not depend on the order in which
    // the system lists the interfaces.
    std::stable_sort(candidates.begin(), candidates.end(), [](const HidCandidate &a, const HidCandidate &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return std::strcmp(a.path.constData(), b.path.constData()) < 0;
    });

    QString productString;
    for (const HidCandidate &candidate : qAsConst(candidates)) {
        // Holds the name of the last path tried, for the failure text below.
        productString = candidate.productString;
        hid_device *device = m_hidOpenPath(candidate.path.constData());
        if (!device)
            continue;
        // A handle that cannot be made nonblocking is given up and the next path is tried.
        // m_device is still null then, so the local handle is closed directly.
        if (m_hidSetNonblocking(device, 1) >= 0) {
            m_device = device;
            ++m_handleGeneration;
            m_lastOpenedPath = candidate.path;
            qCInfo(lcDeviceLink).noquote() << "HID device path opened:" << QString::fromLocal8Bit(candidate.path);
            break;
        }
        m_hidClose(device);
    }

    if (m_device) {
        m_reconnectTimer.stop();
        // The timers are switched before the report, so a receiver that calls stop from its slot
        // also ends the polling.
        m_readTimer.start();
        setConnectionState(true, QString::fromUtf8("VORN connected."));
        return true;
    }

    // Arm the retry before reporting, so a receiver that stops the monitor
    // from its slot also stops the retry.
    if (!m_reconnectTimer.isActive())
        m_reconnectTimer.start();
    const QString idText = formatVidPid(m_vendorId, m_productId);
    if (!candidates.isEmpty()) {
        // m_device is null here, so hidapi is asked for its general error, the one that covers
        // failed opens.
        QString errorText = hidErrorText();
        if (errorText.isEmpty())
            errorText = QString::fromUtf8("permission denied or device busy");
        const QString productPart = productString.isEmpty() ? QString() : QString::fromUtf8(" \u00B7 ") + productString;
        setConnectionState(false, QString::fromUtf8("VORN detected as %1%2, but its HID stream cannot be opened (%3).")
                                      .arg(idText, productPart, errorText));
    } else {
        setConnectionState(
            false, QString::fromUtf8(
                       "VORN %1 is not visible to the operating system. Check device power, use a data-capable USB "
                       "cable, try another port, then reconnect it.")
                       .arg(idText));
    }
    return false;
}

QString VornHidDevice::hidErrorText() const
{
    if (!m_hidError)
        return QString();
    const wchar_t *text = m_hidError(m_device);
    if (!text)
        return QString();
    return QString::fromWCharArray(text).trimmed();
}

void VornHidDevice::readPending()
{
    if (!m_device || !m_hidReadTimeout)
        return;

    QPointer<VornHidDevice> self(this);
    const quint64 generation = m_handleGeneration;
    unsigned char buffer[kHidReportBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    // At most 16 reports are taken per tick, which at 20 ms makes 800 a second; the rest wait for
    // the next tick. The limit keeps a busy device from holding up the event loop.
    for (int i = 0; i < kHidReadsPerTick; ++i) {
        const int count = m_hidReadTimeout(m_device, buffer, sizeof buffer, 0);
        if (count > 0) {
            // The byte array copies just count bytes, so reusing the buffer for the next read does
            // not change a packet already delivered.
            Q_EMIT packetReceived(QByteArray(reinterpret_cast<const char *>(buffer), count));
            // A receiver may have stopped, restarted or deleted the monitor.
            if (!self || !m_monitoring || !m_device || m_handleGeneration != generation)
                return;
            continue;
        }
        if (count == 0)
            return;

        // A negative count means the read failed. The text is fetched first, because it is asked
        // for by the handle that closeHandle is about to release.
        const QString errorText = hidErrorText();
        m_readTimer.stop();
        closeHandle();
        if (m_monitoring && !m_reconnectTimer.isActive())
            m_reconnectTimer.start();
        // Reported last, with the handle closed and the retry armed, so a receiver may stop or
        // restart the monitor from here.
        setConnectionState(
            false, errorText.isEmpty()
                       ? QString::fromUtf8("VORN disconnected. Reconnecting automatically.")
                       : QString::fromUtf8("VORN disconnected (%1). Reconnecting automatically.").arg(errorText));
        return;
    }
}

void VornHidDevice::reconnectSlot()
{
    if (!m_monitoring || m_device)
        return;
    // Once a second while the device is away: debug level only.
    qCDebug(lcDeviceLink) << "Reconnecting to the HID device";
    // On failure the retry timer simply keeps running; openDevice stops it once a path opens.
    openDevice();
}
