#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

struct EnhancementSettings
{
    int contrast = 100;
    int sharpness = 50;
    int brightness = 0;
    bool enabled = false;
};

// Process-wide working settings, loaded once from config.json at start-up.
struct WorkstationSettings
{
    int fontPointSize = 0;
    int lastCameraIndex = 0;
    QSize lastCameraResolution = QSize(1280, 720);
    QString deviceMode = QStringLiteral("vorn");
    QString configuredDeviceName;
    QString configuredDeviceModel;
    QString connectionMode = QStringLiteral("usb_live");
    QString configuredDeviceEndpoint;
    QString reportImportFolder;
    QString configuredOnPacketHex;
    QString configuredOffPacketHex;
    QString defaultPrinterName;
    EnhancementSettings enhancementSettings;
};

// The one process-wide instance (GUI thread only).
WorkstationSettings &workstationSettings();

void loadWorkstationSettings();
bool saveWellnessDeviceConfig(QString *error = nullptr);
bool saveDefaultPrinterToConfig(const QString &printerName, QString *error = nullptr);

// An icon from an image path; relative paths are tried in the application
// folder first. An image that cannot be loaded gives an empty icon.
QIcon loadScaledIcon(const QString &path, int size);
