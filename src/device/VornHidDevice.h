#pragma once

#include "device/HidApi.h"

#include <QByteArray>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QTimer>

// Watches one USB HID device by vendor and product id and turns its input
// reports into packets. The hidapi library is loaded at run time; the device
// is polled every 20 ms and looked for again every second while it is absent.
class VornHidDevice : public QObject
{
    Q_OBJECT

public:
    // The application folder is where a hidapi library beside the program is
    // looked for first; empty means the folder of the running executable.
    explicit VornHidDevice(QObject *parent = nullptr, const QString &applicationFolder = QString());
    ~VornHidDevice() override;

    bool start(quint16 vendorId, quint16 productId);
    bool startWithHardwareId(const QString &hardwareId);
    void stop();

    bool isMonitoring() const { return m_monitoring; }
    bool isOpen() const { return m_device != nullptr; }
    bool isConnected() const { return m_connected; }
    QString statusMessage() const { return m_statusMessage; }
    QString libraryFileName() const { return m_libraryFile; }
    QByteArray lastOpenedPath() const { return m_lastOpenedPath; }

Q_SIGNALS:
    void connectionChanged(bool connected, const QString &message);
    void packetReceived(const QByteArray &packet);

private:
    struct HidCandidate
    {
        QByteArray path;
        QString productString;
        int rank = 2;
    };

    bool loadHidApi();
    void unloadHidApi();
    bool openDevice();
    void readPending();
    void reconnectSlot();
    void setConnectionState(bool connected, const QString &message);
    QString hidErrorText() const;
    void closeHandle();

    QLibrary m_library;
    QString m_libraryFile;
    QString m_applicationFolder;
    HidInitFn m_hidInit = nullptr;
    HidExitFn m_hidExit = nullptr;
    HidOpenPathFn m_hidOpenPath = nullptr;
    HidOpenFn m_hidOpen = nullptr;
    QByteArray m_lastOpenedPath;
    bool m_connected = false;
    HidEnumerateFn m_hidEnumerate = nullptr;
    HidFreeEnumerationFn m_hidFreeEnumeration = nullptr;
    HidCloseFn m_hidClose = nullptr;
    HidReadTimeoutFn m_hidReadTimeout = nullptr;
    HidSetNonblockingFn m_hidSetNonblocking = nullptr;
    HidErrorFn m_hidError = nullptr;
    hid_device *m_device = nullptr;
    QTimer m_readTimer;
    QTimer m_reconnectTimer;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    QString m_statusMessage;
    bool m_monitoring = false;
    // Bumped whenever the handle is closed or replaced, so a read loop can
    // tell that a receiver restarted the monitor from its slot.
    quint64 m_handleGeneration = 0;
    quint64 m_startRequests = 0;
};
