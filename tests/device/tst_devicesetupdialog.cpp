/*
 * Drives the real setup dialog through its child widgets, found by object name, and compares what
 * it leaves in the settings in memory, in the config file and in the recorded messages. A test
 * stores a starting device, creates the owner, the connection and then the dialog, attaches the
 * owner to the signals and clicks. Where the work after closing matters, the test calls
 * finishAfterClose() itself once the dialog has a result. Loopback UDP sockets play the device, so
 * packets arrive through the event loop and have to be waited for.
 */
#include "RecordingContext.h"
#include "TestSupport.h"

#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"
#include "storage/AppConfigStore.h"
#include "storage/WorkstationSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUdpSocket>

using vornexa::test::child;

namespace {

// Port 0 makes the system choose a free port. The socket is closed when the function returns, so
// the connection under test can bind the number. Nothing reserves it afterwards, and two calls may
// give the same port.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

QString udpEndpoint(quint16 port)
{
    return QStringLiteral("udp://127.0.0.1:%1").arg(port);
}

// Writes config.json with the given wellness device and loads the settings.
void storeDevice(const QString &name, const QString &endpoint, const QString &on, const QString &off,
                 const QString &connectionMode = QStringLiteral("usb_live"))
{
    // Creates the missing parent folders and succeeds when they are already there, so the first
    // test to run needs no other preparation.
    QDir().mkpath(QFileInfo(appConfigFilePath()).absolutePath());
    // The endpoint is stored under usb_device_id whatever the transport is, so UDP, TCP and serial
    // addresses end up under that key as well.
    const QJsonObject vorn{{"device_name", name},       {"model", "Model X"},  {"connection_mode", connectionMode},
                           {"usb_device_id", endpoint}, {"import_folder", ""}, {"on_packet_hex", on},
                           {"off_packet_hex", off}};
    // The check macros return from the enclosing function, which is why this helper returns void.
    // By default a failure here leaves only the helper: the test is marked as failed, but its body
    // goes on.
    QString error;
    QVERIFY2(writeJsonObjectFile(appConfigFilePath(),
                                 QJsonObject{{"wellness_device", QJsonObject{{"mode", "vorn"}, {"vorn", vorn}}}},
                                 &error),
             qPrintable(error));
    // Brings the global settings in line with the file just written. The comparison after it shows
    // that the file was really read and that the endpoint came through unchanged.
    loadWorkstationSettings();
    QCOMPARE(workstationSettings().configuredDeviceEndpoint, endpoint);
}

// Raw bytes let a test compare the file before and after an action, so even a rewrite with equal
// values in another layout would be noticed.
QByteArray configBytes()
{
    QFile file(appConfigFilePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Reads the file and not the settings in memory, so it shows what was really written. A missing
// level gives an empty object in Qt's JSON classes, and the comparison then fails on an empty
// value instead of crashing.
QJsonObject storedVorn()
{
    return QJsonDocument::fromJson(configBytes()).object().value("wellness_device").toObject().value("vorn").toObject();
}

// The dialog's owner: a recording context for what the dialog asks, and
// counters for what it reports through its signals.
struct Owner
{
    // Has to stay the first member: members are initialised in the order of declaration, and the
    // references below bind to parts of it. Through them, setting owner.demo or owner.scanning
    // changes the context that the dialog was given.
    vornexa::test::RecordingContext context;
    bool &demo = context.demo;
    bool &scanning = context.scanning;
    QStringList &messages = context.presenter.messages; // "title|text"
    QList<MessagePresenter::Kind> &icons = context.presenter.kinds;
    QStringList &cues = context.cues;
    // Keeps each reported value in order. Comparing it with a list of one entry therefore checks
    // the value and also that the signal came only once.
    QList<bool> demoApplied;
    int saved = 0;
    int resets = 0;
    int workspaceApplied = 0;
    int demoStatusShown = 0;

    Owner()
    {
        // Replaces the search for serial ports by one fixed name, so the endpoint list is the same
        // on every machine. The setter is static and is not undone here. The tests create the
        // owner before the dialog, so the list is in place when the dialog is built.
        DeviceSetupDialog::setSerialPortLister([] { return QStringList{"ttyS9"}; });
    }

    // The lambdas keep a pointer to this owner and have no context object that would disconnect
    // them, so the owner must outlive the dialog. The tests declare it first, and locals are
    // destroyed in reverse order.
    void attach(DeviceSetupDialog &dialog)
    {
        QObject::connect(&dialog, &DeviceSetupDialog::demoModeChosen, [this](bool enabled) {
            demo = enabled;
            demoApplied << enabled;
        });
        // A save also ends demo mode on the owner's side. The flag lives in the shared context, so
        // the change is already in effect when finishAfterClose() runs.
        QObject::connect(&dialog, &DeviceSetupDialog::setupSaved, [this] {
            ++resets;
            demo = false;
            ++saved;
        });
        QObject::connect(&dialog, &DeviceSetupDialog::workspaceModeChangeRequested, [this] { ++workspaceApplied; });
        QObject::connect(&dialog, &DeviceSetupDialog::demoModeStatusRequested, [this] { ++demoStatusShown; });
    }
};

} // namespace

class DeviceSetupDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validation_data();
    void validation();
    void failedSaveChangesNothing();
    void liveCaptureIntoOnOffFields();
    void cancelRestoresStoredEndpoint_data();
    void cancelRestoresStoredEndpoint();
    void savedBoxOnlyAfterASave();
    void demoModeClosesLinkAndWritesNothing();
    void storedTransportAndEndpointPreselected();
    void choosingAnotherEndpointLeavesLinkAlone();
    void reopenedOnAStreamingDeviceShowsItsLinkAndState_data();
    void reopenedOnAStreamingDeviceShowsItsLinkAndState();
    void refusedDuringScan();
    void connectRefreshTakesARestartedSensor();
    void savedInImportModeKeepsImport_data();
    void savedInImportModeKeepsImport();
    void aChangeOfModeIsSaid_data();
    void aChangeOfModeIsSaid();
    void enterPressesTheSaveButtonDrawnAsTheDefault_data();
    void enterPressesTheSaveButtonDrawnAsTheDefault();
};

void DeviceSetupDialogTest::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("storedOn");
    QTest::addColumn<QString>("storedOff");
    const QString endpoint = QStringLiteral("USB\\VID_5608&PID_0808");
    // The name is three spaces, which must count as empty. The other fields are valid, so only the
    // name can be the cause of the refusal.
    QTest::newRow("name required") << "   " << endpoint << "01"
                                   << "02"
                                   << "Device name required|Enter a clear workstation name for the VORN device."
                                   << ""
                                   << "";
    QTest::newRow("endpoint required")
        << "Room 2"
        << ""
        << "01"
        << "02"
        << "Device endpoint required|Connect the VORN sensor, wait for its driver to load, then select Connect / "
           "refresh and choose the device."
        << ""
        << "";
    // One filled field is refused and two empty ones are accepted, as the last row shows: the
    // packets are either both given or both left out.
    QTest::newRow("only ON") << "Room 2" << endpoint << "A1"
                             << ""
                             << "Complete ON / OFF mapping|Capture both ON and OFF packets, or clear both fields to "
                                "leave programmable state disabled."
                             << ""
                             << "";
    // Without the space, "A1 0" is A10: three digits, so the last byte lacks its second half.
    QTest::newRow("odd digits") << "Room 2" << endpoint << "A1 0"
                                << "B2"
                                << "Invalid packet|Packet signatures must contain complete hexadecimal byte pairs."
                                << ""
                                << "";
    // The fields differ only in case. Both become A1, so the comparison has to be made on the
    // normalised text and not on what was typed.
    QTest::newRow("same signatures") << "Room 2" << endpoint << "a1"
                                     << "A1"
                                     << "Packets must be different|The ON and OFF packets cannot use the same "
                                        "signature. Change the device state and capture again."
                                     << ""
                                     << "";
    // Space, colon and hyphen are dropped and letters are raised: "a1 01:00-ff" becomes A10100FF.
    // The OFF packet becomes A10000FF, which differs in the second byte, so the pair is accepted.
    // The spaces around the name are trimmed before it is stored.
    QTest::newRow("separators and lower case") << " Room 2 " << endpoint << "a1 01:00-ff"
                                               << "A1 00 00 FF"
                                               << ""
                                               << "A10100FF"
                                               << "A10000FF";
    // A TCP address with a query part is accepted as typed. With both packets empty the save still
    // goes through, and two empty strings are stored.
    QTest::newRow("both empty") << "Room 2"
                                << "tcp://10.0.0.5:7000?frame=16"
                                << ""
                                << ""
                                << ""
                                << ""
                                << "";
}

void DeviceSetupDialogTest::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, endpoint);
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QString, message);
    QFETCH(QString, storedOn);
    QFETCH(QString, storedOff);

    // The stored values differ from the ones typed in the rows below, so a write that should not
    // happen would show in memory or in the file.
    storeDevice("Stored name", "USB\\VID_1111&PID_2222", "0101", "0202");
    const QByteArray before = configBytes();
    Owner owner;
    VornConnection connection;
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    child<QLineEdit>(&dialog, "deviceNameEdit")->setText(name);
    // Sets free text without picking a list entry, so the save has to take what stands in the edit
    // field, not the data of the selected item.
    child<QComboBox>(&dialog, "endpointCombo")->setEditText(endpoint);
    child<QLineEdit>(&dialog, "onPacketEdit")->setText(on);
    child<QLineEdit>(&dialog, "offPacketEdit")->setText(off);
    child<QPushButton>(&dialog, "saveButton")->click();

    if (!message.isEmpty()) {
        QCOMPARE(owner.messages, QStringList{message});
        // A QDialog that was never closed also has the result Rejected, so this shows that the
        // refused save did not accept the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Nothing changed: neither the settings in memory nor the file.
        QCOMPARE(workstationSettings().configuredDeviceName, QStringLiteral("Stored name"));
        QCOMPARE(workstationSettings().configuredDeviceEndpoint, QStringLiteral("USB\\VID_1111&PID_2222"));
        QCOMPARE(workstationSettings().configuredOnPacketHex, QStringLiteral("0101"));
        QCOMPARE(configBytes(), before);
        QCOMPARE(owner.resets, 0);
        return;
    }
    // Only rows with an empty message get here. They have to save without any message at this
    // point; the box that confirms a save belongs to finishAfterClose(), which this test does not
    // call.
    QVERIFY(owner.messages.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(owner.saved, 1);
    QCOMPARE(owner.resets, 1);
    const QJsonObject vorn = storedVorn();
    QCOMPARE(vorn.value("device_name").toString(), name.trimmed());
    // The endpoint is compared with the typed text itself: unlike the name it is not trimmed in
    // the expectation, and unlike the packets it is not normalised.
    QCOMPARE(vorn.value("usb_device_id").toString(), endpoint);
    QCOMPARE(vorn.value("on_packet_hex").toString(), storedOn);
    QCOMPARE(vorn.value("off_packet_hex").toString(), storedOff);
    QCOMPARE(vorn.value("connection_mode").toString(), QStringLiteral("usb_live"));
    QCOMPARE(workstationSettings().configuredOnPacketHex, storedOn);
    QCOMPARE(workstationSettings().configuredDeviceEndpoint, endpoint);
}

void DeviceSetupDialogTest::failedSaveChangesNothing()
{
    storeDevice("Stored name", "USB\\VID_1111&PID_2222", "", "");
    Owner owner;
    VornConnection connection;
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    child<QLineEdit>(&dialog, "deviceNameEdit")->setText("New name");
    // The file turns unreadable before the save.
    {
        // The dialog was built while the file was still valid, so only the save meets the broken
        // content. The inner block closes the file, which puts the text on disk before the button
        // is clicked.
        QFile file(appConfigFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
    }
    child<QPushButton>(&dialog, "saveButton")->click();
    QCOMPARE(owner.messages.size(), 1);
    QVERIFY(owner.messages.first().startsWith("Setup not saved|"));
    // Longer than the title and its separator alone, so some reason must follow. The wording of
    // that reason is left open.
    QVERIFY(owner.messages.first().size() > QStringLiteral("Setup not saved|").size());
    QCOMPARE(owner.icons.first(), MessagePresenter::Kind::Warning);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The new name was typed but must not reach the settings in memory when the file could not be
    // written. Otherwise the running program and the file would disagree until the next start.
    QCOMPARE(workstationSettings().configuredDeviceName, QStringLiteral("Stored name"));
    QCOMPARE(owner.saved, 0);
    QCOMPARE(owner.resets, 0);
}

void DeviceSetupDialogTest::liveCaptureIntoOnOffFields()
{
    storeDevice("Room", "", "", "");
    const quint16 port = freeUdpPort();
    Owner owner;
    VornConnection connection;
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    dialog.show();
    auto *transport = child<QComboBox>(&dialog, "transportCombo");
    // Finds the entry by its data, so neither the visible text nor the order of the list matters.
    // An unknown word would give index -1 and clear the selection.
    transport->setCurrentIndex(transport->findData("udp"));
    child<QComboBox>(&dialog, "endpointCombo")->setEditText(udpEndpoint(port));
    child<QPushButton>(&dialog, "connectButton")->click();
    auto *banner = child<QLabel>(&dialog, "connectionBanner");
    auto *caption = child<QLabel>(&dialog, "bannerCaption");
    auto *live = child<QLineEdit>(&dialog, "livePacketEdit");
    auto *state = child<QLabel>(&dialog, "liveStateLabel");
    auto *useOn = child<QPushButton>(&dialog, "useAsOnButton");
    auto *useOff = child<QPushButton>(&dialog, "useAsOffButton");
    auto *onEdit = child<QLineEdit>(&dialog, "onPacketEdit");
    auto *offEdit = child<QLineEdit>(&dialog, "offPacketEdit");
    // The socket is open here, yet the banner says DISCONNECTED: a UDP listener has no peer until
    // something arrives. The caption is what tells this state from a closed link.
    QCOMPARE(banner->text(), QString::fromUtf8("\u25CF  DISCONNECTED"));
    QCOMPARE(caption->text(), QStringLiteral("UDP listener open. Waiting for a device datagram."));
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 WAITING"));
    QVERIFY(!useOn->isEnabled());

    QUdpSocket device;
    const QByteArray onPacket = QByteArray::fromHex("a10100ff");
    const QByteArray offPacket = QByteArray::fromHex("a10000ff");
    device.writeDatagram(onPacket, QHostAddress::LocalHost, port);
    // The datagram is read only when the event loop runs, which this macro does while it waits.
    // The checks after it do not wait, so banner, state and buttons must already be up to date
    // when the live field changes.
    QTRY_COMPARE(live->text(), QStringLiteral("A1 01 00 FF"));
    QCOMPARE(banner->text(), QString::fromUtf8("\u25CF  CONNECTED \u00B7 TRANSPORT OPEN"));
    // A packet has come in, but both signature fields are empty, so there is nothing to match it
    // with. WAITING means no packet yet, DETECTING means a packet without a known state.
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 DETECTING"));
    QVERIFY(useOn->isEnabled() && useOff->isEnabled());

    // Copies the live packet into the field and judges the same packet again at once. The state
    // goes from unknown to ON without another datagram.
    useOn->click();
    QCOMPARE(onEdit->text(), QStringLiteral("A1 01 00 FF"));
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 ON"));

    device.writeDatagram(offPacket, QHostAddress::LocalHost, port);
    QTRY_COMPARE(live->text(), QStringLiteral("A1 00 00 FF"));
    // A1 00 00 FF matches no filled field at this moment. The label keeps the last known state
    // instead of dropping back to DETECTING.
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 ON")); // unknown while OFF is not set
    useOff->click();
    QCOMPARE(offEdit->text(), QStringLiteral("A1 00 00 FF"));
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 OFF")); // re-evaluated from unknown

    // Back to ON needs two ON packets in a row.
    device.writeDatagram(onPacket, QHostAddress::LocalHost, port);
    // Waits on the live field because the label must not change: a wait on the label could not
    // tell a packet that was ignored from one that has not arrived.
    QTRY_COMPARE(live->text(), QStringLiteral("A1 01 00 FF"));
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 OFF"));
    device.writeDatagram(onPacket, QHostAddress::LocalHost, port);
    // The second packet has the same bytes, so the live field looks the same before and after it.
    // Only the label shows that it was counted, and so the wait is on the label here.
    QTRY_COMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 ON"));

    // Editing a field restarts detection from unknown: the current (ON)
    // packet is now unmatched.
    onEdit->setText("A1 01 00 FE");
    // The last byte is now FE while the live packet ends in FF. liveState() returns the plain
    // word, and the label shows the same state as DETECTING. The field is set from code, which
    // emits textChanged but not textEdited, so detection must react to the former.
    QCOMPARE(dialog.liveState(), QStringLiteral("unknown"));
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 DETECTING"));

    // Losing the link clears the live packet and disables capture.
    connection.close();
    // No event loop runs between close() and these checks, so the dialog has to follow the
    // connection's signals directly.
    QCOMPARE(banner->text(), QString::fromUtf8("\u25CF  DISCONNECTED"));
    QCOMPARE(caption->text(), QStringLiteral("Device disconnected."));
    QVERIFY(live->text().isEmpty());
    QVERIFY(!useOn->isEnabled() && !useOff->isEnabled());
    QCOMPARE(state->text(), QString::fromUtf8("LIVE STATE \u00B7 WAITING"));
}

void DeviceSetupDialogTest::cancelRestoresStoredEndpoint_data()
{
    QTest::addColumn<bool>("hasStored");
    QTest::newRow("stored endpoint reopened") << true;
    QTest::newRow("no stored endpoint: trial link closed") << false;
}

void DeviceSetupDialogTest::cancelRestoresStoredEndpoint()
{
    QFETCH(bool, hasStored);
    const quint16 storedPort = freeUdpPort();
    quint16 trialPort = freeUdpPort();
    // The system may hand out the same port twice. With equal ports the two endpoints would be the
    // same text, and the test could not tell the restored link from the trial one.
    while (trialPort == storedPort)
        trialPort = freeUdpPort();
    storeDevice("Room", hasStored ? udpEndpoint(storedPort) : QString(), "", "");
    Owner owner;
    VornConnection connection;
    // With a stored endpoint the link is already open before the dialog exists, so the trial
    // connection has to replace it and cancelling has to bring it back.
    if (hasStored)
        QVERIFY(connection.openFromSettings(udpEndpoint(storedPort)));
    {
        // The inner block destroys the dialog before the final checks, so they also show that its
        // destruction leaves the restored link alone.
        DeviceSetupDialog dialog(&connection, owner.context);
        owner.attach(dialog);
        auto *transport = child<QComboBox>(&dialog, "transportCombo");
        transport->setCurrentIndex(transport->findData("udp"));
        child<QComboBox>(&dialog, "endpointCombo")->setEditText(udpEndpoint(trialPort));
        child<QPushButton>(&dialog, "connectButton")->click();
        // Shows that the trial link really took over. Without this, the checks at the end would
        // also pass if Connect had done nothing.
        QCOMPARE(connection.endpoint(), udpEndpoint(trialPort));
        dialog.reject();
        // Comes after reject(), because what it does depends on how the dialog ended: here it
        // restores the stored endpoint or closes the trial link, while after a save it opens the
        // saved one and shows the box.
        dialog.finishAfterClose();
    }
    if (hasStored) {
        QCOMPARE(connection.endpoint(), udpEndpoint(storedPort));
        QCOMPARE(connection.transportName(), QStringLiteral("UDP"));
    } else {
        // An empty transport name means that no link is open. With nothing stored there is nothing
        // to go back to, so the trial link is only closed.
        QVERIFY(connection.transportName().isEmpty());
        QCOMPARE(connection.statusMessage(), QStringLiteral("Device disconnected."));
    }
    QCOMPARE(owner.workspaceApplied, 0);
    QVERIFY(owner.messages.isEmpty());
}

void DeviceSetupDialogTest::savedBoxOnlyAfterASave()
{
    const quint16 port = freeUdpPort();
    storeDevice("Room", "", "", "");
    {
        Owner owner;
        VornConnection connection;
        DeviceSetupDialog dialog(&connection, owner.context);
        owner.attach(dialog);
        auto *transport = child<QComboBox>(&dialog, "transportCombo");
        transport->setCurrentIndex(transport->findData("udp"));
        child<QComboBox>(&dialog, "endpointCombo")->setEditText(udpEndpoint(port));
        // Connect / refresh is not pressed in this block. The link found open further down
        // therefore comes from the save and finishAfterClose() alone.
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.finishAfterClose();
        QCOMPARE(owner.workspaceApplied, 1);
        QCOMPARE(connection.endpoint(), udpEndpoint(port)); // the stored endpoint is opened
        QCOMPARE(owner.messages.size(), 1);
        QVERIFY(owner.messages.first().startsWith("VORN setup saved|The device connection and programmable"));
    }
    {
        // Leaving demo mode accepts without saving: no "saved" box.
        const QByteArray before = configBytes();
        Owner owner;
        // Set before the dialog is built, because the check box takes its first state from the
        // context.
        owner.demo = true;
        VornConnection connection;
        DeviceSetupDialog dialog(&connection, owner.context);
        owner.attach(dialog);
        auto *demo = child<QCheckBox>(&dialog, "vornEnableDemoMode");
        QVERIFY(demo->isChecked());
        demo->setChecked(false);
        // Switching demo mode off gives the same caption as switching it on does in the demo mode
        // test. The button then applies the mode and does not save the device fields.
        QCOMPARE(child<QPushButton>(&dialog, "saveButton")->text(), QStringLiteral("Apply demo mode"));
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(owner.demoApplied, QList<bool>{false});
        dialog.finishAfterClose();
        QVERIFY(owner.messages.isEmpty());
        QCOMPARE(configBytes(), before);
    }
}

void DeviceSetupDialogTest::demoModeClosesLinkAndWritesNothing()
{
    const quint16 port = freeUdpPort();
    storeDevice("Room", udpEndpoint(port), "", "");
    const QByteArray before = configBytes();
    Owner owner;
    VornConnection connection;
    // Opens the link first, so that the empty transport name after the click can only come from
    // the dialog closing it.
    QVERIFY(connection.openFromSettings(udpEndpoint(port)));
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    auto *save = child<QPushButton>(&dialog, "saveButton");
    QCOMPARE(save->text(), QStringLiteral("Save device setup"));
    child<QCheckBox>(&dialog, "vornEnableDemoMode")->setChecked(true);
    QCOMPARE(save->text(), QStringLiteral("Apply demo mode"));
    save->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(owner.demoApplied, QList<bool>{true});
    // The link is closed by the click itself, before finishAfterClose() runs. The same check is
    // repeated after that call, which reopens a stored endpoint in other cases.
    QVERIFY(connection.transportName().isEmpty());
    dialog.finishAfterClose();
    QCOMPARE(owner.demoStatusShown, 1);
    QVERIFY(connection.transportName().isEmpty()); // not reopened in demo mode
    QVERIFY(owner.messages.isEmpty());
    QCOMPARE(configBytes(), before);
}

void DeviceSetupDialogTest::storedTransportAndEndpointPreselected()
{
    const QString stored = QStringLiteral("serial://device?port=ttyACM7&baud=115200&frame=8");
    // Two packets that are shown differently: a10100ff has complete byte pairs and is split into
    // A1 01 00 FF, while ABC has three digits and cannot be split that way.
    storeDevice("Room", stored, "a10100ff", "ABC");
    Owner owner;
    // The dialog takes a null connection, so each use of the link in it has to allow for there
    // being none.
    DeviceSetupDialog dialog(nullptr, owner.context);
    owner.attach(dialog);
    // Stored signatures show spaced; a damaged odd one shows as it is.
    QCOMPARE(child<QLineEdit>(&dialog, "onPacketEdit")->text(), QStringLiteral("A1 01 00 FF"));
    QCOMPARE(child<QLineEdit>(&dialog, "offPacketEdit")->text(), QStringLiteral("ABC"));
    auto *transport = child<QComboBox>(&dialog, "transportCombo");
    auto *endpoint = child<QComboBox>(&dialog, "endpointCombo");
    QCOMPARE(transport->currentData().toString(), QStringLiteral("serial"));
    // The port lister gives only ttyS9, and the stored endpoint names ttyACM7. The stored one is
    // added as a second entry and selected, so a device that is unplugged at the moment is not
    // lost from the choice.
    QCOMPARE(endpoint->count(), 2);
    // A listed port carries a whole endpoint with default parameters as its data, not just the
    // port name.
    QCOMPARE(endpoint->itemData(0).toString(),
             QStringLiteral("serial://device?port=ttyS9&baud=9600&data=8&parity=none&stop=1&frame=64"));
    QCOMPARE(endpoint->currentIndex(), 1);
    // The full stored text comes back, with baud 115200 and frame 8, and is not rebuilt from the
    // defaults 9600 and 64 of a listed port.
    QCOMPARE(dialog.currentComboValue(), stored);

    // Without a connection, Connect reports the missing service.
    child<QPushButton>(&dialog, "connectButton")->click();
    QCOMPARE(child<QLabel>(&dialog, "bannerCaption")->text(), QStringLiteral("The VORN USB service is unavailable."));

    // An identifier without a scheme has to select the HID transport. The first dialog is still
    // alive with its old values, so the checks below look only at the second one.
    storeDevice("Room", "USB\\VID_5608&PID_0808", "", "");
    DeviceSetupDialog hidDialog(nullptr, owner.context);
    owner.attach(hidDialog);
    QCOMPARE(child<QComboBox>(&hidDialog, "transportCombo")->currentData().toString(), QStringLiteral("hid"));
    QCOMPARE(hidDialog.currentComboValue(), QStringLiteral("USB\\VID_5608&PID_0808"));
}

void DeviceSetupDialogTest::choosingAnotherEndpointLeavesLinkAlone()
{
    const quint16 port = freeUdpPort();
    storeDevice("Room", "serial://device?port=ttyACM7&baud=9600&frame=8", "", "");
    Owner owner;
    VornConnection connection;
    // The open link and the stored endpoint differ on purpose: the connection listens on UDP while
    // the dialog starts on a serial port. A link changed by the dialog would show in
    // connection.endpoint().
    QVERIFY(connection.openFromSettings(udpEndpoint(port)));
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    // Entry 0 is the listed ttyS9, and the stored ttyACM7 was selected at entry 1, so this is a
    // real change. A combo box sends no change signal when the index stays the same.
    child<QComboBox>(&dialog, "endpointCombo")->setCurrentIndex(0);
    QCOMPARE(child<QLabel>(&dialog, "bannerCaption")->text(),
             QStringLiteral("Choose Connect / refresh to open the selected endpoint."));
    QCOMPARE(child<QLabel>(&dialog, "connectionBanner")->text(), QString::fromUtf8("\u25CF  DISCONNECTED"));
    QCOMPARE(connection.endpoint(), udpEndpoint(port));

    // Connect with nothing chosen says so.
    child<QComboBox>(&dialog, "endpointCombo")->setEditText(QString());
    // The text is cleared and the transport switched before the click, so Connect cannot fall back
    // on the serial port selected above.
    auto *transport = child<QComboBox>(&dialog, "transportCombo");
    transport->setCurrentIndex(transport->findData("tcp"));
    child<QPushButton>(&dialog, "connectButton")->click();
    QCOMPARE(child<QLabel>(&dialog, "bannerCaption")->text(),
             QStringLiteral("Select a device or enter a connection endpoint."));
}

void DeviceSetupDialogTest::reopenedOnAStreamingDeviceShowsItsLinkAndState_data()
{
    QTest::addColumn<QString>("windowState"); // the workstation's debounced state
    QTest::addColumn<QString>("packetHex");
    QTest::addColumn<QString>("shown");
    // The state given by the window and the packet agree in this row, so the label shows ON after
    // one packet.
    QTest::newRow("ON, ON packet") << "on"
                                   << "a501" << QString::fromUtf8("LIVE STATE \u00B7 ON");
    QTest::newRow("OFF, OFF packet") << "off"
                                     << "a500" << QString::fromUtf8("LIVE STATE \u00B7 OFF");
    // The window's state is a start, not a verdict: a differing packet is
    // debounced as usual.
    QTest::newRow("OFF, one ON packet") << "off"
                                        << "a501" << QString::fromUtf8("LIVE STATE \u00B7 OFF");
    // From unknown, one matching packet is enough. In the row above, the same packet meets the
    // known state OFF, and leaving a known state takes two matching packets in a row.
    QTest::newRow("unknown, ON packet") << "unknown"
                                        << "a501" << QString::fromUtf8("LIVE STATE \u00B7 ON");
    QTest::newRow("unknown, unmatched packet") << "unknown"
                                               << "a5ff" << QString::fromUtf8("LIVE STATE \u00B7 DETECTING");
}

void DeviceSetupDialogTest::reopenedOnAStreamingDeviceShowsItsLinkAndState()
{
    QFETCH(QString, windowState);
    QFETCH(QString, packetHex);
    QFETCH(QString, shown);
    const quint16 port = freeUdpPort();
    // Stored with spaces, while the packets below are plain bytes. Matching has to work on the
    // normalised form, so that A5 01 equals a501.
    storeDevice("Room", udpEndpoint(port), "A5 01", "A5 00");
    Owner owner;
    VornConnection connection;
    QVERIFY(connection.openFromSettings(udpEndpoint(port)));
    QUdpSocket device;
    device.writeDatagram(QByteArray::fromHex("a501"), QHostAddress::LocalHost, port);
    // This datagram is handled before the dialog exists. The dialog therefore has to read the
    // current state of the link when it is built and cannot rely on a signal to come.
    QTRY_VERIFY(connection.isConnected());

    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    dialog.startLiveStateFrom(windowState);
    dialog.show();
    QCOMPARE(child<QLabel>(&dialog, "connectionBanner")->text(),
             QString::fromUtf8("\u25CF  CONNECTED \u00B7 TRANSPORT OPEN"));
    QCOMPARE(child<QLabel>(&dialog, "bannerCaption")->text(), connection.statusMessage());
    // The link is connected and the window may know its state, but the dialog has seen no packet
    // yet. The earlier a501 must not count either: in the row with OFF and one ON packet it would
    // be the first of two, and the label would turn to ON.
    QCOMPARE(child<QLabel>(&dialog, "liveStateLabel")->text(), QString::fromUtf8("LIVE STATE \u00B7 WAITING"));

    device.writeDatagram(QByteArray::fromHex(packetHex.toLatin1()), QHostAddress::LocalHost, port);
    auto *live = child<QLineEdit>(&dialog, "livePacketEdit");
    QTRY_VERIFY(!live->text().isEmpty());
    QCOMPARE(child<QLabel>(&dialog, "liveStateLabel")->text(), shown);
    QVERIFY(child<QPushButton>(&dialog, "useAsOnButton")->isEnabled());
}

void DeviceSetupDialogTest::connectRefreshTakesARestartedSensor()
{
    // The link is connected to the sensor's old port; the sensor restarted
    // and sends from a new one. Connect / refresh on the same endpoint
    // listens afresh: only a datagram of the ON or OFF packet in the fields
    // makes its sender the device, and the others are named on screen.
    const quint16 port = freeUdpPort();
    storeDevice("Room", udpEndpoint(port), "A5 01", "A5 00");
    Owner owner;
    VornConnection connection;
    QVERIFY(connection.openFromSettings(udpEndpoint(port)));
    // Gets a port from the system with its first datagram and stays open until the test ends, so
    // the second socket has to send from another port.
    QUdpSocket before;
    before.writeDatagram(QByteArray::fromHex("a501"), QHostAddress::LocalHost, port);
    QTRY_VERIFY(connection.isConnected());

    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    dialog.show();
    child<QPushButton>(&dialog, "connectButton")->click();
    QCOMPARE(child<QLabel>(&dialog, "connectionBanner")->text(), QString::fromUtf8("\u25CF  DISCONNECTED"));
    // The endpoint text is the same as before, yet the known sender is forgotten at once. If a
    // refresh of the same endpoint were skipped as unchanged, the old port would remain the
    // device.
    QCOMPARE(connection.udpDeviceAddress(), QString());

    QUdpSocket after;
    // Bound explicitly so that the port is known before anything is sent; the expected caption and
    // the final address are both built from it.
    QVERIFY(after.bind(QHostAddress::LocalHost, 0));
    const QString sender = QStringLiteral("127.0.0.1:%1").arg(after.localPort());
    // These bytes match neither A5 01 nor A5 00, so the sender is named in the caption but not
    // taken as the device.
    after.writeDatagram(QByteArray::fromHex("b2071122"), QHostAddress::LocalHost, port);
    auto *caption = child<QLabel>(&dialog, "bannerCaption");
    QTRY_VERIFY(caption->text().startsWith(QStringLiteral("Datagrams from %1 are not taken").arg(sender)));
    // With the default format, QLabel guesses whether a text is rich text. The fixed format shows
    // the caption literally, whatever ends up in it.
    QCOMPARE(caption->textFormat(), Qt::PlainText);
    // The OFF packet identifies the sender just as the ON packet would; the device need not be
    // switched on to be found again.
    after.writeDatagram(QByteArray::fromHex("a500"), QHostAddress::LocalHost, port);
    QTRY_COMPARE(child<QLabel>(&dialog, "connectionBanner")->text(),
                 QString::fromUtf8("\u25CF  CONNECTED \u00B7 TRANSPORT OPEN"));
    QCOMPARE(connection.udpDeviceAddress(), sender);
    // Only the packet of the accepted sender is shown. The earlier foreign bytes must not be left
    // in the field, from where they could be captured as ON or OFF.
    QCOMPARE(child<QLineEdit>(&dialog, "livePacketEdit")->text(), QStringLiteral("A5 00"));
}

void DeviceSetupDialogTest::refusedDuringScan()
{
    Owner owner;
    // The flag is a reference into the context, so the static entry point sees it in the context
    // it is handed. The refusal has to give exactly one message and no cue.
    owner.scanning = true;
    DeviceSetupDialog::showWellnessDeviceDialog(nullptr, owner.context, nullptr,
                                                [&owner](DeviceSetupDialog &dialog) { owner.attach(dialog); });
    QCOMPARE(owner.messages,
             QStringList{"Scan in progress|Stop or finish the current scan before changing device settings."});
    QVERIFY(owner.cues.isEmpty());
}

void DeviceSetupDialogTest::savedInImportModeKeepsImport_data()
{
    QTest::addColumn<QString>("storedMode");
    QTest::newRow("report import") << QStringLiteral("report_import");
    // Any stored mode but the live one is import, and is kept as written.
    QTest::newRow("a transport word") << QStringLiteral("serial");
}

void DeviceSetupDialogTest::savedInImportModeKeepsImport()
{
    QFETCH(QString, storedMode);
    storeDevice("Import desk", "", "", "", storedMode);
    Owner owner;
    VornConnection connection;
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));

    // The dialog shows import, and the live device's row is not in use.
    auto *mode = child<QComboBox>(&dialog, "connectionCombo");
    // The selected entry carries the stored word itself, so "serial" is not turned into
    // report_import. This is what lets the save below write the mode back as it was.
    QCOMPARE(mode->currentData().toString(), storedMode);
    QVERIFY2(mode->currentText().startsWith(QLatin1String("Report import")), qPrintable(mode->currentText()));
    QVERIFY(!child<QComboBox>(&dialog, "endpointCombo")->isEnabled());

    // One Enter in the name field saves it as it is.
    auto *name = child<QLineEdit>(&dialog, "deviceNameEdit");
    name->setFocus();
    // A single key press must be enough. An Enter that was used up by the field would leave the
    // dialog open, and the wait below would run out.
    QTest::keyClick(name, Qt::Key_Return);
    // The stored endpoint is empty, which live mode refuses with a message in the validation test.
    // In import mode the same empty endpoint must not stop the save.
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(owner.saved, 1);
    QCOMPARE(storedVorn().value("connection_mode").toString(), storedMode);
    QCOMPARE(workstationSettings().connectionMode, storedMode);
    dialog.finishAfterClose();
    QCOMPARE(owner.messages.size(), 1);
    // The text says that the workstation "keeps" importing because the mode is the same before and
    // after the save. A changed mode is announced with "now", as the next test checks.
    QVERIFY2(owner.messages.first().startsWith("VORN setup saved|")
                 && owner.messages.first().contains("keeps importing")
                 && owner.messages.first().contains("Import VORN Report"),
             qPrintable(owner.messages.first()));
}

void DeviceSetupDialogTest::aChangeOfModeIsSaid_data()
{
    QTest::addColumn<QString>("storedMode");
    QTest::addColumn<QString>("chosenMode");
    QTest::addColumn<QString>("said");
    QTest::newRow("live to import") << QStringLiteral("usb_live") << QStringLiteral("report_import")
                                    << QStringLiteral("now imports completed VORN report files");
    QTest::newRow("import to live") << QStringLiteral("report_import") << QStringLiteral("usb_live")
                                    << QStringLiteral("now scans with the live VORN connection");
}

void DeviceSetupDialogTest::aChangeOfModeIsSaid()
{
    QFETCH(QString, storedMode);
    QFETCH(QString, chosenMode);
    QFETCH(QString, said);
    // The endpoint is filled in for both rows, because the row that changes to live mode would
    // otherwise be refused for a missing endpoint.
    storeDevice("Room", "USB\\VID_1111&PID_2222", "", "", storedMode);
    Owner owner;
    VornConnection connection;
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    auto *mode = child<QComboBox>(&dialog, "connectionCombo");
    QVERIFY(mode->isEnabled());
    mode->setCurrentIndex(mode->findData(chosenMode));
    // The endpoint field follows the chosen mode immediately, before anything is saved: it is
    // enabled for usb_live and disabled for report_import.
    QCOMPARE(child<QComboBox>(&dialog, "endpointCombo")->isEnabled(), chosenMode == QLatin1String("usb_live"));
    child<QPushButton>(&dialog, "saveButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(storedVorn().value("connection_mode").toString(), chosenMode);
    dialog.finishAfterClose();
    QCOMPARE(owner.workspaceApplied, 1);
    QCOMPARE(owner.messages.size(), 1);
    QVERIFY2(owner.messages.first().startsWith("VORN setup saved|") && owner.messages.first().contains(said),
             qPrintable(owner.messages.first()));
}

void DeviceSetupDialogTest::enterPressesTheSaveButtonDrawnAsTheDefault_data()
{
    QTest::addColumn<QString>("focus");
    // A QDialog makes its push buttons auto-default unless told otherwise, and a focused
    // auto-default button takes Enter for itself. The button rows guard against that; the model
    // field covers Enter coming from a line edit.
    QTest::newRow("on Connect / refresh") << QStringLiteral("connectButton");
    QTest::newRow("on Browse") << QStringLiteral("browseButton");
    QTest::newRow("on the model field") << QStringLiteral("deviceModelEdit");
    QTest::newRow("on Use current as ON") << QStringLiteral("useAsOnButton");
}

void DeviceSetupDialogTest::enterPressesTheSaveButtonDrawnAsTheDefault()
{
    QFETCH(QString, focus);
    storeDevice("Room", "USB\\VID_1111&PID_2222", "", "");
    Owner owner;
    VornConnection connection;
    DeviceSetupDialog dialog(&connection, owner.context);
    owner.attach(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    // A widget becomes the application's focus widget only in the active window, so activation has
    // to be complete before focus is set below.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));

    // The save button alone is drawn filled (the default look).
    auto *save = child<QPushButton>(&dialog, "saveButton");
    QVERIFY(save->isDefault());
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        const QString variant = button->property("variant").toString();
        const bool filled = variant == QLatin1String("primary") || variant == QLatin1String("success")
                            || variant == QLatin1String("danger");
        // The equality works both ways: the save button must have a filled variant, and each other
        // button must not. Button text and variant are printed to show which one broke the rule.
        QVERIFY2(filled == (button == save), qPrintable(button->text() + QLatin1Char(' ') + variant));
    }

    QWidget *focused = child<QWidget>(&dialog, qPrintable(focus));
    // The capture button is disabled while no packet has arrived, and a disabled widget cannot
    // take focus. It is enabled by force here, since this test is only about the Enter key.
    focused->setEnabled(true);
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    int browsed = 0;
    // Connected before the key press, so a click on Browse caused by Enter would be counted. The
    // count of saves next to it shows that Enter pressed the save button exactly once.
    connect(child<QPushButton>(&dialog, "browseButton"), &QPushButton::clicked, this, [&browsed] { ++browsed; });
    QTest::keyClick(focused, Qt::Key_Return);
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(owner.saved, 1);
    QCOMPARE(browsed, 0);
}

// The test class is declared in a .cpp file, so its generated moc code has to be included after
// it. The dialog consists of widgets, which need a QApplication and not just a core application.
VORNEXA_TEST_MAIN_WIDGETS(DeviceSetupDialogTest)
#include "tst_devicesetupdialog.moc"
