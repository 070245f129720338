#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// Present USB devices read from sysfs, as (display name, instance id) pairs.
// The instance id keeps the form "USB\VID_xxxx&PID_xxxx\<serial or port path>".
// Root hubs and host controllers are dropped; the list is sorted by name.
using UsbDeviceEntry = QPair<QString, QString>;
QVector<UsbDeviceEntry> listPresentUsbDevices(const QString &sysfsRoot = QStringLiteral("/sys/bus/usb/devices"));
