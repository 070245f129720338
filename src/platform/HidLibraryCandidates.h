#pragma once

#include <QString>
#include <QStringList>

// The HID library files tried, in order: the program folder's
// libhidapi-hidraw.so.0 and libhidapi-libusb.so.0, then the same names
// through the system's library search. Shared by the self-check and the
// HID device monitor.
QStringList hidLibraryCandidates(const QString &applicationFolder);
