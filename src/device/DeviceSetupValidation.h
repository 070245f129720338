#pragma once

#include <QString>

// The device setup form's values as the operator left them.
struct DeviceSetupForm
{
    QString workflow;       // "vorn" or another device workflow
    QString name;           // trimmed by the check
    QString connectionMode; // "usb_live" or "report_import"
    QString endpoint;
    QString onPacket; // as typed; normalised by the check
    QString offPacket;
};

// The first check the form fails, or none. The checks run in the order the
// dialog shows them: name, endpoint, ON/OFF pair complete, whole bytes,
// different packets.
struct DeviceSetupCheck
{
    enum class Field { None, Name, Endpoint, Packets };
    Field field = Field::None;
    QString title;
    QString text;
    // The normalised signatures (upper-case hex digits only) when it passes.
    QString onHex;
    QString offHex;

    bool ok() const { return field == Field::None; }
};

DeviceSetupCheck checkDeviceSetup(const DeviceSetupForm &form);
