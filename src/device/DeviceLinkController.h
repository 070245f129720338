#pragma once

#include "storage/MessagePresenter.h"

#include <QObject>
#include <QString>

class VornConnection;
struct WorkstationSettings;

// The main window's device link, without its widgets: it owns the
// connection, checks the configured device, opens it for a session and
// decides what the device action button says. What the window must show
// comes back as an outcome; the link's two signals come from connection().
class DeviceLinkController : public QObject
{
    Q_OBJECT

public:
    // What the device action button does for the device workflow and the
    // connection mode.
    enum class DeviceAction { AiImageReview, CheckDevice, ImportReport };

    // What a check or a session start ended in, for the window to show.
    struct Outcome
    {
        enum class Step { Done, NeedsClient, NeedsSetup, OpenFailed };
        Step step = Step::Done;
        // The session's device flag after the step.
        bool connected = false;
        // The window's device status text; empty leaves it as it is.
        QString statusText;
        // A message to show; no title means none.
        MessagePresenter::Kind kind = MessagePresenter::Kind::Information;
        QString title;
        QString text;
    };

    explicit DeviceLinkController(const QString &applicationFolder, QObject *parent = nullptr);

    VornConnection *connection() const { return m_connection; }
    bool isConnected() const;

    // "Check VORN Device": opens the configured endpoint and says whether
    // the sensor is connected, with the name the USB listing gives it.
    Outcome checkConfiguredDevice();
    // "Prepare Device" outside demo mode: needs a client and an endpoint;
    // for the live USB link opens it (programmedStateResetNeeded first when
    // the link was down).
    Outcome prepareSession(bool hasClient);
    // Opens the configured endpoint when the link is down (sensor workspace).
    void openConfiguredWhenDown();

    static DeviceAction deviceActionFor(const WorkstationSettings &settings);
    static QString deviceActionCaption(DeviceAction action);
    static QString deviceActionToolTip(DeviceAction action);

Q_SIGNALS:
    // The programmed ON/OFF state must go back to "unknown" before the link
    // opens again.
    void programmedStateResetNeeded();

private:
    VornConnection *m_connection;
};
