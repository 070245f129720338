/*
 * Runs the modal dialog in which the operator picks a transport and endpoint, watches live
 * packets, captures the ON and OFF signatures and saves them. Packets from the connection are
 * classified against the two signature fields and pass through a tracker into the live state
 * label; editing a signature classifies the current packet again. Saving checks the form before it
 * writes the process-wide settings, while switching demo mode skips both. Once exec returns,
 * finishAfterClose must run, because it gives the link the stored signatures and settles which
 * endpoint stays open.
 */
#include "device/DeviceSetupDialog.h"

#include "device/DeviceLinkController.h"
#include "device/DeviceSetupConstants.h"
#include "device/DeviceSetupValidation.h"
#include "device/VornConnection.h"
#include "device/core/DeviceConstants.h"
#include "device/core/HexSignature.h"
#include "device/core/PacketClassification.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"
#include "platform/UsbDeviceList.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSerialPortInfo>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

using namespace DeviceSetupConstants;

namespace {

// The escapes stand for characters outside ASCII, so these texts must be read with fromUtf8. Read
// with fromLatin1, the middle dot, which is two bytes in UTF-8, would show as two characters.
constexpr char kLiveWaiting[] = "LIVE STATE \u00B7 WAITING";
constexpr char kBannerDisconnected[] = "\u25CF  DISCONNECTED";
constexpr char kApplyDemoText[] = "Apply demo mode";
constexpr char kSaveText[] = "Save device setup";

// One function object shared by all dialogs, created on first use. It is handed out by reference
// so that setSerialPortLister can replace it in place; while it is empty, onConnectionModeChanged
// asks Qt for the ports.
std::function<QStringList()> &serialPortLister()
{
    static std::function<QStringList()> lister;
    return lister;
}

// The role is set at creation because Qt style sheets match dynamic properties when a widget is
// polished. A role changed after that would not show until the label is polished again.
QLabel *roleLabel(const char *content, const char *role, QWidget *parent)
{
    QLabel *label = new QLabel(QString::fromUtf8(content), parent);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

QFrame *sectionFrame(QWidget *parent)
{
    QFrame *frame = new QFrame(parent);
    frame->setProperty("dialogSection", true);
    return frame;
}

// A stored compact signature shown in the spaced form of formatHexBytes; an
// odd-length text is shown as it is rather than re-read as different bytes.
QString spacedSignature(const QString &compact)
{
    // fromHex pairs digits from the end, so the three digits "A50" would come back as the two
    // bytes 0A 50, which is not what was stored.
    if (compact.size() % 2 != 0)
        return compact;
    return formatHexBytes(QByteArray::fromHex(compact.toLatin1()));
}

// A button of the page: Enter presses the dialog's default (the save
// button, drawn filled), never one of these; a focused one answers Space.
QPushButton *variantButton(const QString &caption, const char *variant, QWidget *parent)
{
    QPushButton *button = new QPushButton(caption, parent);
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setAutoDefault(false);
    return button;
}

// The match is exact and case-sensitive. Any other text, an empty one included, counts as report
// import.
bool isLiveMode(const QString &connectionMode)
{
    return connectionMode == QLatin1String(kConnectionUsbLive);
}

// The caption comes from the function that also words the device action button, so the messages
// here and the button cannot drift apart.
QString importReportCaption()
{
    return DeviceLinkController::deviceActionCaption(DeviceLinkController::DeviceAction::ImportReport);
}

} // namespace

DeviceSetupDialog::DeviceSetupDialog(VornConnection *connection, WorkstationContext &context, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_context(context)
    , m_demoMode(context.demoMode())
    , m_liveTracker(DeviceConstants::kOnOffRequiredCount, DeviceConstants::kOnOffLongestIntervalMs)
    , m_liveState(QString::fromUtf8(kStateUnknown))
{
    // Both values are kept as they were at opening and must be set before buildLayout, which reads
    // them. The first decides when the save button changes its caption; the second fills the
    // import entry of the connection combo and lets savedText tell whether the mode changed.
    m_initialDemoMode = demoModeActive();
    m_initialConnectionMode = workstationSettings().connectionMode;
    setObjectName(QString::fromUtf8(kDialogObjectName));
    setWindowTitle(QString::fromUtf8("Wellness device setup"));
    setMinimumSize(640, 480);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QSize size(840, 790);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The margin keeps the frame inside the desktop. With 1366 x 728 available the bound is
        // 1326 x 678, so the dialog opens at 840 x 678; on a large screen it keeps 840 x 790.
        const QSize available = screen->availableGeometry().size() - QSize(40, 50);
        size = size.boundedTo(available);
    }
    resize(size);

    // The order matters: connectSignals needs the widgets, and because it runs after they have
    // their first values, filling them triggers no handler. The two calls after it therefore run
    // by hand once, to fill the endpoint list and to enable the controls for the stored mode.
    buildLayout();
    connectSignals();
    onConnectionModeChanged();
    updateUsbLiveControls();
    // The banner starts from the link as the window holds it: a dialog
    // reopened while the device streams must not read DISCONNECTED.
    if (m_connection)
        updateConnectionBanner(m_connection->isConnected(), m_connection->statusMessage());
}

DeviceSetupDialog::~DeviceSetupDialog() = default;

// Creates the widgets and fills them from the stored settings. Qt parents own them, so nothing is
// deleted by hand. The endpoint combo stays empty here; onConnectionModeChanged fills it, since
// its entries depend on the chosen transport.
void DeviceSetupDialog::buildLayout()
{
    const WorkstationSettings &settings = workstationSettings();
    QVBoxLayout *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 18);
    outer->setSpacing(11);

    outer->addWidget(roleLabel("WORKSTATION INPUT", "eyebrow", this));
    outer->addWidget(roleLabel("Choose the consultation device", "title", this));
    QLabel *subtitle = roleLabel("Select the input workflow used on this workstation. The choice is saved for "
                                 "future clients.",
                                 "subtitle", this);
    subtitle->setWordWrap(true);
    outer->addWidget(subtitle);

    // Workflow.
    QFrame *workflow = sectionFrame(this);
    QGridLayout *workflowGrid = new QGridLayout(workflow);
    workflowGrid->setContentsMargins(14, 12, 14, 12);
    workflowGrid->setHorizontalSpacing(12);
    QLabel *workflowLabel = new QLabel(tr("Device workflow"), workflow);
    workflowLabel->setProperty("cameraFieldLabel", true);
    m_workflowCombo = new QComboBox(workflow);
    m_workflowCombo->setObjectName(QStringLiteral("workflowCombo"));
    m_workflowCombo->addItem(QStringLiteral("VORN \u00B7 Device connection"), QString::fromUtf8(kWorkflowVorn));
    // The single entry cannot be changed, but its data still goes into the form on saving and ends
    // up in deviceMode.
    m_workflowCombo->setEnabled(false);
    m_demoCheck = new QCheckBox(tr("Enable demo mode"), workflow);
    m_demoCheck->setObjectName(QStringLiteral("vornEnableDemoMode"));
    m_demoCheck->setChecked(m_initialDemoMode);
    m_demoCheck->setToolTip(tr("Demo mode runs a simulated 60-second scan without USB. It records no "
                               "measurements or clinical history and resets when the program closes."));
    workflowGrid->addWidget(workflowLabel, 0, 0);
    workflowGrid->addWidget(m_workflowCombo, 0, 1);
    workflowGrid->addWidget(m_demoCheck, 1, 0, 1, 2);
    outer->addWidget(workflow);

    // Scrolling page.
    QScrollArea *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QWidget *page = new QWidget(scroll);
    QVBoxLayout *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 6, 4, 6);
    pageLayout->setSpacing(10);

    // Device section.
    QFrame *device = sectionFrame(page);
    QFormLayout *form = new QFormLayout(device);
    form->setContentsMargins(14, 13, 14, 13);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    m_nameEdit = new QLineEdit(settings.configuredDeviceName, device);
    m_nameEdit->setObjectName(QStringLiteral("deviceNameEdit"));
    m_nameEdit->setPlaceholderText(tr("Example: Consultation Room VORN"));
    m_modelEdit = new QLineEdit(settings.configuredDeviceModel, device);
    m_modelEdit->setObjectName(QStringLiteral("deviceModelEdit"));
    m_modelEdit->setPlaceholderText(tr("Enter the exact manufacturer and model"));
    // The mode the workstation is in: live scanning, or report import
    // (any other stored mode, kept as written). It changes only when the
    // operator picks the other one.
    m_connectionCombo = new QComboBox(device);
    m_connectionCombo->setObjectName(QStringLiteral("connectionCombo"));
    m_connectionCombo->addItem(QStringLiteral("Live connection \u00B7 Connected / Disconnected"),
                               QString::fromUtf8(kConnectionUsbLive));
    // With "usb_live" stored, the second entry carries "report_import" and the first is selected.
    // With some other text such as "files" stored, the second entry carries "files" and is
    // selected, so a save that leaves the combo alone hands the same text back.
    const bool storedLive = isLiveMode(m_initialConnectionMode);
    m_connectionCombo->addItem(QStringLiteral("Report import \u00B7 Completed VORN report files"),
                               storedLive ? QString::fromUtf8(kConnectionReportImport) : m_initialConnectionMode);
    m_connectionCombo->setCurrentIndex(storedLive ? 0 : 1);
    m_connectionCombo->setToolTip(
        tr("Live connection scans with the connected VORN device. Report import loads completed VORN report "
           "files with %1 in the main window.")
            .arg(importReportCaption()));
    m_transportCombo = new QComboBox(device);
    m_transportCombo->setObjectName(QStringLiteral("transportCombo"));
    // The data strings are the URL schemes of the endpoints, plus "hid" for endpoints without one.
    // storedTransport returns the same strings, so a new transport needs matching text here and a
    // branch in onConnectionModeChanged.
    m_transportCombo->addItem(tr("USB HID"), QStringLiteral("hid"));
    m_transportCombo->addItem(tr("Serial / USB COM port"), QStringLiteral("serial"));
    m_transportCombo->addItem(tr("TCP / Ethernet / Wi-Fi"), QStringLiteral("tcp"));
    m_transportCombo->addItem(tr("UDP listener"), QStringLiteral("udp"));
    m_transportCombo->addItem(tr("Bluetooth serial (SPP)"), QStringLiteral("rfcomm"));
    m_transportCombo->addItem(tr("Bluetooth LE notifications"), QStringLiteral("ble"));
    // A stored scheme that is not in the list gives -1 and falls back to the first entry, USB HID.
    // The stored endpoint is then not preselected, because its transport differs from the selected
    // one.
    const int storedIndex = m_transportCombo->findData(storedTransport());
    m_transportCombo->setCurrentIndex(storedIndex >= 0 ? storedIndex : 0);

    QWidget *endpointRow = new QWidget(device);
    QHBoxLayout *endpointLayout = new QHBoxLayout(endpointRow);
    endpointLayout->setContentsMargins(0, 0, 0, 0);
    m_endpointCombo = new QComboBox(endpointRow);
    m_endpointCombo->setObjectName(QStringLiteral("endpointCombo"));
    m_endpointCombo->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text as an item that has no data, and
    // currentComboValue would then return an empty endpoint for it.
    m_endpointCombo->setInsertPolicy(QComboBox::NoInsert);
    m_connectButton = variantButton(tr("Connect / refresh"), "secondary", endpointRow);
    m_connectButton->setObjectName(QStringLiteral("connectButton"));
    m_connectButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    endpointLayout->addWidget(m_endpointCombo, 1);
    endpointLayout->addWidget(m_connectButton);

    QWidget *folderRow = new QWidget(device);
    QHBoxLayout *folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    m_folderEdit = new QLineEdit(settings.reportImportFolder, folderRow);
    m_folderEdit->setObjectName(QStringLiteral("reportFolderEdit"));
    m_folderEdit->setPlaceholderText(tr("Default report folder (optional)"));
    m_browseButton = variantButton(tr("Browse"), "secondary", folderRow);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    folderLayout->addWidget(m_folderEdit, 1);
    folderLayout->addWidget(m_browseButton);

    form->addRow(tr("Device name"), m_nameEdit);
    form->addRow(tr("Manufacturer / model"), m_modelEdit);
    form->addRow(tr("Connection"), m_connectionCombo);
    form->addRow(tr("Transport"), m_transportCombo);
    form->addRow(tr("USB hardware"), endpointRow);
    form->addRow(tr("Report folder"), folderRow);
    pageLayout->addWidget(device);

    // Packet section.
    QFrame *packets = sectionFrame(page);
    QGridLayout *grid = new QGridLayout(packets);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(9);
    grid->setColumnStretch(1, 1);
    grid->addWidget(roleLabel("Programmable ON / OFF packets", "sectionTitle", packets), 0, 0, 1, 3);
    QLabel *caption = roleLabel("Watch the live packet, switch the VORN device to the required position, then "
                                "capture that packet as ON or OFF. These exact signatures will be used in "
                                "future scan sessions.",
                                "caption", packets);
    caption->setWordWrap(true);
    grid->addWidget(caption, 1, 0, 1, 3);
    m_banner = new QLabel(QString::fromUtf8(kBannerDisconnected), packets);
    m_banner->setObjectName(QStringLiteral("connectionBanner"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setMinimumHeight(36);
    // The banner and the live state show their state in their own colours,
    // which the theme's polisher would clear from a label on every show.
    m_banner->setProperty(platform::kPreserveLocalThemeProperty, true);
    grid->addWidget(m_banner, 2, 0, 1, 3);
    m_bannerCaption =
        roleLabel("Select the VORN USB device, then choose Connect / refresh to verify the selected device connection.",
                  "caption", packets);
    m_bannerCaption->setObjectName(QStringLiteral("bannerCaption"));
    // It says what the link reports: a device's product name, the HID
    // library's or the system's error, a sender's address.
    showPlainText(m_bannerCaption);
    m_bannerCaption->setAlignment(Qt::AlignCenter);
    m_bannerCaption->setWordWrap(true);
    grid->addWidget(m_bannerCaption, 3, 0, 1, 3);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_livePacketEdit = new QLineEdit(packets);
    m_livePacketEdit->setObjectName(QStringLiteral("livePacketEdit"));
    m_livePacketEdit->setReadOnly(true);
    m_livePacketEdit->setFont(fixed);
    m_livePacketEdit->setPlaceholderText(tr("Waiting for a packet from the selected USB device"));
    grid->addWidget(new QLabel(tr("Live packet"), packets), 4, 0);
    grid->addWidget(m_livePacketEdit, 4, 1, 1, 2);

    m_onEdit = new QLineEdit(spacedSignature(settings.configuredOnPacketHex), packets);
    m_onEdit->setObjectName(QStringLiteral("onPacketEdit"));
    m_onEdit->setFont(fixed);
    m_onEdit->setPlaceholderText(tr("Capture or enter the ON packet"));
    // Green but not filled: only the save button looks like the default.
    m_useOnButton = variantButton(tr("Use current as ON"), "tonal", packets);
    m_useOnButton->setObjectName(QStringLiteral("useAsOnButton"));
    // Both capture buttons start disabled, as there is no packet to capture yet. onPacketReceived
    // enables them and updateConnectionBanner disables them when the link is down.
    m_useOnButton->setEnabled(false);
    grid->addWidget(new QLabel(tr("ON packet"), packets), 5, 0);
    grid->addWidget(m_onEdit, 5, 1);
    grid->addWidget(m_useOnButton, 5, 2);

    m_offEdit = new QLineEdit(spacedSignature(settings.configuredOffPacketHex), packets);
    m_offEdit->setObjectName(QStringLiteral("offPacketEdit"));
    m_offEdit->setFont(fixed);
    m_offEdit->setPlaceholderText(tr("Capture or enter the OFF packet"));
    m_useOffButton = variantButton(tr("Use current as OFF"), "secondary", packets);
    m_useOffButton->setObjectName(QStringLiteral("useAsOffButton"));
    m_useOffButton->setEnabled(false);
    grid->addWidget(new QLabel(tr("OFF packet"), packets), 6, 0);
    grid->addWidget(m_offEdit, 6, 1);
    grid->addWidget(m_useOffButton, 6, 2);

    m_liveStateLabel = new QLabel(QString::fromUtf8(kLiveWaiting), packets);
    m_liveStateLabel->setObjectName(QStringLiteral("liveStateLabel"));
    m_liveStateLabel->setAlignment(Qt::AlignCenter);
    m_liveStateLabel->setMinimumHeight(34);
    m_liveStateLabel->setProperty("role", QStringLiteral("statusInfo"));
    m_liveStateLabel->setProperty(platform::kPreserveLocalThemeProperty, true);
    grid->addWidget(m_liveStateLabel, 7, 0, 1, 3);
    pageLayout->addWidget(packets);

    QLabel *notice = new QLabel(
        tr("Serial and TCP streams need the manufacturer's frame length (frame=bytes) or delimiter "
           "(delimiter=hex). Opening a transport does not decode proprietary measurements. The setup maps exact "
           "packets only to ON or OFF. Unmatched packets remain UNKNOWN; no wellness values or measurements are "
           "inferred. Completed device report files can be loaded separately for review."),
        page);
    notice->setWordWrap(true);
    notice->setProperty("cameraStatus", true);
    notice->setProperty("statusKind", QStringLiteral("warning"));
    pageLayout->addWidget(notice);
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    QDialogButtonBox *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_saveButton = buttons->addButton(
        QString::fromUtf8(m_initialDemoMode == m_demoCheck->isChecked() ? kSaveText : kApplyDemoText),
        QDialogButtonBox::AcceptRole);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setProperty("variant", QStringLiteral("success"));
    // Enter saves, wherever the focus is; the save button is the one drawn
    // filled. Cancel answers Space when focused, and Escape.
    m_saveButton->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    // The save button runs the checks itself; the box must not accept.
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &DeviceSetupDialog::saveDeviceSetup);
    outer->addWidget(buttons);
}

// The dialog is the receiver of each connection made here, so Qt drops them when the dialog is
// destroyed and the link cannot call into a dead one. The link itself may be null, and the dialog
// then still works for editing and saving.
void DeviceSetupDialog::connectSignals()
{
    // The caption follows the difference from the opening state, not the tick itself. Opened in
    // demo mode, clearing the box reads "Apply demo mode"; ticking it again brings back "Save
    // device setup".
    connect(m_demoCheck, &QCheckBox::toggled, this, [this](bool checked) {
        m_saveButton->setText(QString::fromUtf8(checked != m_initialDemoMode ? kApplyDemoText : kSaveText));
    });
    connect(m_transportCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onConnectionModeChanged(); });
    if (m_connection) {
        connect(m_connection, &VornConnection::connectionChanged, this, &DeviceSetupDialog::updateConnectionBanner);
        connect(m_connection, &VornConnection::packetReceived, this, &DeviceSetupDialog::onPacketReceived);
        // While no device is taken, the operator learns why the datagrams
        // that arrive are not its packets.
        connect(m_connection, &VornConnection::datagramIgnored, this,
                [this](const QString &sender, const QString &device) {
                    // The hint is for the time before a device is taken. Once the banner reads
                    // connected, or the signal names a device, the caption keeps the link's own
                    // message.
                    if (m_connected || !device.isEmpty())
                        return;
                    m_bannerCaption->setText(
                        QString::fromUtf8("Datagrams from %1 are not taken: they match neither the ON nor the OFF "
                                          "packet below. To take any sender, clear both packets and choose "
                                          "Connect / refresh.")
                            .arg(sender));
                });
    }
    // A state reached with the old signatures says nothing about the new ones, so an edit
    // classifies the current packet again from a fresh tracker. With no packet yet, refreshing the
    // label is enough.
    const auto fieldChanged = [this] {
        if (!m_currentPacket.isEmpty())
            evaluateLivePacket(m_currentPacket, true);
        else
            updateLiveState();
    };
    connect(m_onEdit, &QLineEdit::textChanged, this, fieldChanged);
    connect(m_offEdit, &QLineEdit::textChanged, this, fieldChanged);
    // setText fires textChanged, so a capture also runs fieldChanged and the live state is worked
    // out at once against the signature just taken. The OFF button below works the same way.
    connect(m_useOnButton, &QPushButton::clicked, this, [this] {
        if (!m_currentPacket.isEmpty())
            m_onEdit->setText(formatHexBytes(m_currentPacket));
    });
    connect(m_useOffButton, &QPushButton::clicked, this, [this] {
        if (!m_currentPacket.isEmpty())
            m_offEdit->setText(formatHexBytes(m_currentPacket));
    });
    connect(m_connectButton, &QPushButton::clicked, this, [this] {
        // The value must be read before the refill, which clears the combo, and is put back
        // afterwards so that a typed endpoint survives the refresh. A picked USB entry comes back
        // as its data instead of its caption; currentComboValue then finds text that matches no
        // current caption and returns that text, which is the endpoint itself.
        const QString value = currentComboValue();
        onConnectionModeChanged();
        if (!value.isEmpty())
            m_endpointCombo->setEditText(value);
        connectToEndpoint();
    });
    // Picking an entry opens nothing. The banner drops to disconnected and the current packet is
    // cleared, and the operator is told to use the connect button.
    connect(m_endpointCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        updateConnectionBanner(false, QString::fromUtf8("Choose Connect / refresh to open the selected endpoint."));
    });
    connect(m_connectionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceSetupDialog::updateUsbLiveControls);
    connect(m_browseButton, &QPushButton::clicked, this, [this] {
        const QString chosen =
            m_context.chooseFolder(QString::fromUtf8("Choose VORN report folder"), m_folderEdit->text(), this);
        // An empty result means no folder was chosen, so the field keeps its text.
        if (!chosen.isEmpty())
            m_folderEdit->setText(chosen);
    });
}

// Refuses while a scan runs, since the dialog opens and closes the same link. The wire callback
// runs before exec so that the caller can connect to signals sent while the dialog is open as well
// as to those from finishAfterClose. That last call needs the result of exec, and the dialog on
// the stack is still alive for it.
void DeviceSetupDialog::showWellnessDeviceDialog(VornConnection *connection, WorkstationContext &context,
                                                 QWidget *parent, const std::function<void(DeviceSetupDialog &)> &wire)
{
    if (context.scanInProgress()) {
        context.showMessage(MessagePresenter::Kind::Information, QString::fromUtf8("Scan in progress"),
                            QString::fromUtf8("Stop or finish the current scan before changing device settings."),
                            parent);
        return;
    }
    context.playGuidanceCue(QString::fromUtf8(kCueDeviceSetup));
    DeviceSetupDialog dialog(connection, context, parent);
    if (wire)
        wire(dialog);
    dialog.exec();
    dialog.finishAfterClose();
}

// Takes effect the next time an endpoint list is filled for the serial transport, in whichever
// dialog that happens. An empty function brings back the ports that Qt reports.
void DeviceSetupDialog::setSerialPortLister(std::function<QStringList()> lister)
{
    serialPortLister() = std::move(lister);
}

// Reads the dialog's own copy, taken from the context at construction. saveDeviceSetup changes it
// before it emits demoModeChosen, so finishAfterClose sees the new choice.
bool DeviceSetupDialog::demoModeActive() const
{
    return m_demoMode;
}

QString DeviceSetupDialog::storedTransport() const
{
    const QString endpoint = workstationSettings().configuredDeviceEndpoint;
    if (!endpoint.contains(QLatin1String("://")))
        return QString::fromUtf8(kTransportHid);
    return QUrl(endpoint, QUrl::TolerantMode).scheme().toLower();
}

QString DeviceSetupDialog::selectedTransport() const
{
    return m_transportCombo->currentData().toString();
}

void DeviceSetupDialog::showMessage(MessagePresenter::Kind kind, const QString &title, const QString &message)
{
    m_context.showMessage(kind, title, message, this);
}

// An editable combo can keep its current index while the operator types over the text, so the
// index alone could return the entry that was picked earlier. The entry's data is used just when
// the text still equals its caption; otherwise the typed text is the endpoint, without outer
// spaces.
QString DeviceSetupDialog::currentComboValue() const
{
    const int index = m_endpointCombo->currentIndex();
    if (index >= 0 && m_endpointCombo->currentText() == m_endpointCombo->itemText(index))
        return m_endpointCombo->itemData(index).toString();
    return m_endpointCombo->currentText().trimmed();
}

// Refills the endpoint list and its placeholder for the selected transport, then brings back the
// stored endpoint if it uses that transport. It goes by the transport combo; a change of the
// connection combo goes to updateUsbLiveControls instead.
void DeviceSetupDialog::onConnectionModeChanged()
{
    // Clearing and filling would fire currentIndexChanged, whose handler shows DISCONNECTED and
    // drops the current packet although the link has not changed.
    const QSignalBlocker blocker(m_endpointCombo);
    m_endpointCombo->clear();
    const QString transport = selectedTransport();
    QString placeholder;
    if (transport == QLatin1String("hid")) {
        for (const UsbDeviceEntry &device : listPresentUsbDevices())
            m_endpointCombo->addItem(device.first + QStringLiteral(" \u00B7 ") + device.second, device.second);
        placeholder = QStringLiteral("USB\\VID_1234&PID_5678");
    } else if (transport == QLatin1String("serial")) {
        QStringList ports;
        // A lister that has been set replaces the system's port list entirely, even when it
        // returns no ports.
        if (serialPortLister()) {
            ports = serialPortLister()();
        } else {
            for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
                ports << info.portName();
        }
        for (const QString &port : qAsConst(ports)) {
            const QString endpoint =
                QStringLiteral("serial://device?port=%1&baud=9600&data=8&parity=none&stop=1&frame=64")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(port)));
            m_endpointCombo->addItem(endpoint, endpoint);
        }
        placeholder = QStringLiteral("serial://device?port=COM3&baud=9600&frame=64");
    } else if (transport == QLatin1String("tcp")) {
        placeholder = QStringLiteral("tcp://host:port?frame=64");
    } else if (transport == QLatin1String("udp")) {
        placeholder = QStringLiteral("udp://127.0.0.1:5000");
    } else if (transport == QLatin1String("rfcomm")) {
        placeholder = QStringLiteral("rfcomm://device?address=AA:BB:CC:DD:EE:FF&delimiter=0A");
    } else {
        placeholder = QStringLiteral("ble://device?address=AA:BB:CC:DD:EE:FF&service=UUID&characteristic=UUID");
    }
    if (QLineEdit *edit = m_endpointCombo->lineEdit())
        edit->setPlaceholderText(placeholder);

    const QString stored = workstationSettings().configuredDeviceEndpoint;
    // The stored endpoint is offered even when its device is not listed now, for example because
    // it is unplugged. With two devices listed it is added as the third entry, index 2, and
    // selected, so saving other fields does not lose it.
    if (transport == storedTransport() && !stored.isEmpty()) {
        int index = m_endpointCombo->findData(stored);
        if (index < 0) {
            m_endpointCombo->addItem(stored, stored);
            index = m_endpointCombo->count() - 1;
        }
        m_endpointCombo->setCurrentIndex(index);
    } else {
        // Qt selects the first item added to an empty combo by itself. Without this step a device
        // the operator did not choose would look selected and could be saved as the endpoint.
        m_endpointCombo->setCurrentIndex(-1);
        m_endpointCombo->setEditText(QString());
    }
}

void DeviceSetupDialog::connectToEndpoint()
{
    const QString value = currentComboValue();
    // The old state goes first, so even an attempt that ends at one of the checks below leaves no
    // ON or OFF from the earlier link.
    m_liveTracker.reset();
    m_liveState = QString::fromUtf8(kStateUnknown);
    if (!m_connection) {
        updateConnectionBanner(false, QString::fromUtf8("The VORN USB service is unavailable."));
        return;
    }
    if (value.isEmpty()) {
        updateConnectionBanner(false, QString::fromUtf8("Select a device or enter a connection endpoint."));
        return;
    }
    // Set before the result is known, so a failed attempt counts too. On cancelling in demo mode,
    // finishAfterClose closes the link just when this flag is set.
    m_trialOpened = true;
    // Should the dialog be deleted while the endpoint opens, this pointer turns null. It must be
    // tested before m_connection, which is itself a member of the dialog.
    QPointer<DeviceSetupDialog> self(this);
    // The signatures being captured here say what the device sends; the
    // link forgets the device it knew and listens afresh.
    m_connection->setDevicePacketForm(m_onEdit->text(), m_offEdit->text());
    const bool opened = m_connection->openAfresh(value);
    if (!self || !m_connection)
        return;
    // A successful open and a connected device are separate answers, so the banner asks the link
    // for its state instead of assuming CONNECTED.
    if (opened)
        updateConnectionBanner(m_connection->isConnected(), m_connection->statusMessage());
    else
        updateConnectionBanner(false, m_connection->statusMessage());
}

// Disabling the endpoint combo does not clear it: saveDeviceSetup still reads it in import mode,
// so the endpoint is kept for a return to live scanning. The report folder can be edited in both
// modes.
void DeviceSetupDialog::updateUsbLiveControls()
{
    const bool live = m_connectionCombo->currentData().toString() == QLatin1String(kConnectionUsbLive);
    m_endpointCombo->setEnabled(live);
    m_connectButton->setEnabled(live);
    m_folderEdit->setEnabled(true);
    m_browseButton->setEnabled(true);
}

// The one place that sets m_connected, so changes of the link's state must come through here. The
// flag is set first because updateLiveState at the end reads it. A blank message is replaced by a
// standard sentence, and a further call with connected true leaves the packet and live state
// alone.
void DeviceSetupDialog::updateConnectionBanner(bool connected, const QString &message)
{
    m_connected = connected;
    m_banner->setText(QString::fromUtf8(connected ? "\u25CF  CONNECTED \u00B7 TRANSPORT OPEN" : kBannerDisconnected));
    m_banner->setStyleSheet(QString::fromUtf8(connected ? kBannerConnectedStyle : kBannerDisconnectedStyle));
    if (!message.trimmed().isEmpty())
        m_bannerCaption->setText(message);
    else
        m_bannerCaption->setText(QString::fromUtf8(connected
                                                       ? "Transport connection verified. Waiting for VORN packets."
                                                       : "The selected VORN device is not connected."));
    // A packet from before the link dropped must not be captured or shown as live. Clearing it
    // also makes the first packet after a reconnect count as new, even with the same bytes, which
    // fills the field and enables the capture buttons again.
    if (!connected) {
        m_currentPacket.clear();
        m_liveTracker.reset();
        m_liveState = QString::fromUtf8(kStateUnknown);
        m_livePacketEdit->clear();
        m_useOnButton->setEnabled(false);
        m_useOffButton->setEnabled(false);
    }
    updateLiveState();
}

// Lets the caller pass in an ON or OFF state that is already known, so the dialog need not start
// from unknown. Without a connection the state stays unknown. The label still reads WAITING until
// a packet arrives, because updateLiveState asks for one first.
void DeviceSetupDialog::startLiveStateFrom(const QString &programmedState)
{
    m_liveTracker.reset();
    m_liveState = QString::fromUtf8(kStateUnknown);
    if (!m_connected)
        return;
    // A reset tracker takes its first ON or OFF at once.
    if (m_liveTracker.observe(programmedState, QDateTime::currentMSecsSinceEpoch()))
        m_liveState = m_liveTracker.stableState();
    updateLiveState();
}

// A repeated packet leaves the field and buttons alone but must still reach the tracker, which is
// set up with a required count and a longest interval. Moving the last call into the if would hide
// the repeats from it.
void DeviceSetupDialog::onPacketReceived(const QByteArray &packet)
{
    if (packet != m_currentPacket) {
        m_currentPacket = packet;
        m_livePacketEdit->setText(formatHexBytes(packet));
        m_useOnButton->setEnabled(true);
        m_useOffButton->setEnabled(true);
    }
    evaluateLivePacket(packet, false);
}

// Compares the packet with the texts now in the two fields, not with the saved settings, so
// unsaved edits count at once. With reset true the earlier state is forgotten: a packet that
// matches the new signature shows its state right away, and one that matches neither shows
// DETECTING.
void DeviceSetupDialog::evaluateLivePacket(const QByteArray &packet, bool reset)
{
    if (reset) {
        m_liveTracker.reset();
        m_liveState = QString::fromUtf8(kStateUnknown);
    }
    const QString classification = classifyStatusPacket(packet, m_onEdit->text(), m_offEdit->text());
    // While observe() returns false, m_liveState keeps its last value and the label does not
    // change.
    if (m_liveTracker.observe(classification, QDateTime::currentMSecsSinceEpoch()))
        m_liveState = m_liveTracker.stableState();
    updateLiveState();
}

// The order of the tests matters: without a link or a packet the label reads WAITING, whatever
// state is held. A packet that has not led to ON or OFF reads DETECTING. The empty style sheet
// removes the coloured one left by an earlier state.
void DeviceSetupDialog::updateLiveState()
{
    if (!m_connected || m_currentPacket.isEmpty()) {
        m_liveStateLabel->setText(QString::fromUtf8(kLiveWaiting));
        m_liveStateLabel->setStyleSheet(QString());
    } else if (m_liveState == QLatin1String(kStateOn)) {
        m_liveStateLabel->setText(QString::fromUtf8("LIVE STATE \u00B7 ON"));
        m_liveStateLabel->setStyleSheet(QString::fromUtf8(kLiveOnStyle));
    } else if (m_liveState == QLatin1String(kStateOff)) {
        m_liveStateLabel->setText(QString::fromUtf8("LIVE STATE \u00B7 OFF"));
        m_liveStateLabel->setStyleSheet(QString::fromUtf8(kLiveOffStyle));
    } else {
        m_liveStateLabel->setText(QString::fromUtf8("LIVE STATE \u00B7 DETECTING"));
        m_liveStateLabel->setStyleSheet(QString::fromUtf8(kLiveDetectingStyle));
    }
}

// Takes one of three ways: leaving demo mode, choosing demo mode, or saving the setup. The first
// two accept the dialog without checking or writing the settings, so other edits made in the form
// are not stored.
void DeviceSetupDialog::saveDeviceSetup()
{
    const bool demoNow = demoModeActive();
    if (demoNow && !m_demoCheck->isChecked()) {
        // The flag changes before accept() because finishAfterClose goes by it: with demo mode
        // off, it opens the stored endpoint again.
        m_demoMode = false;
        Q_EMIT demoModeChosen(false);
        accept();
        return;
    }
    if (m_demoCheck->isChecked()) {
        // A box left ticked in demo mode comes this way too and sends the signal again. The
        // simulated scan needs no device, so the link is closed, and finishAfterClose returns
        // before it would open it again.
        m_demoMode = true;
        Q_EMIT demoModeChosen(true);
        if (m_connection)
            m_connection->close();
        accept();
        return;
    }

    // Every check runs before anything changes; the first failing one is
    // shown.
    DeviceSetupForm form;
    form.workflow = m_workflowCombo->currentData().toString();
    form.name = m_nameEdit->text();
    form.connectionMode = m_connectionCombo->currentData().toString();
    form.endpoint = currentComboValue();
    form.onPacket = m_onEdit->text();
    form.offPacket = m_offEdit->text();
    // The form carries the field texts as typed, and the check hands back the two signatures in
    // the form that is stored. On a failure the dialog stays open, and for the name the focus
    // moves to its field.
    const DeviceSetupCheck check = checkDeviceSetup(form);
    if (!check.ok()) {
        showMessage(MessagePresenter::Kind::Information, check.title, check.text);
        if (check.field == DeviceSetupCheck::Field::Name)
            m_nameEdit->setFocus();
        return;
    }
    const QString workflow = form.workflow;
    const QString name = form.name.trimmed();
    const QString connectionMode = form.connectionMode;
    const QString endpoint = form.endpoint;
    const QString on = check.onHex;
    const QString off = check.offHex;

    // Write through the process-wide settings; put them back if the file
    // cannot be written, so memory and file never disagree.
    WorkstationSettings &settings = workstationSettings();
    // This must be a copy: settings refers to the live object, so a second reference would change
    // along with it and there would be nothing to put back.
    const WorkstationSettings previous = settings;
    settings.deviceMode = workflow;
    settings.configuredDeviceName = name;
    settings.configuredDeviceModel = m_modelEdit->text().trimmed();
    settings.connectionMode = connectionMode;
    settings.configuredDeviceEndpoint = endpoint;
    settings.reportImportFolder = m_folderEdit->text().trimmed();
    settings.configuredOnPacketHex = on;
    settings.configuredOffPacketHex = off;
    QString error;
    // After a failed write the dialog stays open with the entries still in the fields, so the
    // operator can try again or cancel. The link and the demo flag have not been touched by this
    // save.
    if (!saveWellnessDeviceConfig(&error)) {
        settings = previous;
        showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8("Setup not saved"), error);
        return;
    }
    // Accepting also happens when demo mode is switched, so this flag is what tells
    // finishAfterClose that a setup was written and the confirmation is due.
    m_saved = true;
    m_demoMode = false;
    Q_EMIT setupSaved();
    accept();
}

// Compares the mode now in the settings with the one at opening, so it has to run after the save.
// Opening with "usb_live" and saving "report_import" gives the text about importing instead of
// scanning; saving "usb_live" again gives the last text.
QString DeviceSetupDialog::savedText() const
{
    const QString mode = workstationSettings().connectionMode;
    const bool live = isLiveMode(mode);
    const QString signatures = QString::fromUtf8("Future scan sessions will use these exact signatures and leave "
                                                 "unmatched packets as UNKNOWN.");
    // A change of mode is said, with what it changes in the main window.
    if (mode != m_initialConnectionMode && live)
        return QString::fromUtf8("The device setup has been saved. The workstation now scans with the live VORN "
                                 "connection instead of importing reports: %1 leaves the main window. %2")
            .arg(importReportCaption(), signatures);
    // Tested before the plain import case below, which would otherwise tell an operator who has
    // just switched to import that the workstation keeps importing.
    if (mode != m_initialConnectionMode)
        return QString::fromUtf8("The device setup has been saved. The workstation now imports completed VORN "
                                 "report files with %1 in the main window instead of scanning live.")
            .arg(importReportCaption());
    if (!live)
        return QString::fromUtf8("The device setup has been saved. The workstation keeps importing completed VORN "
                                 "report files with %1.")
            .arg(importReportCaption());
    return QString::fromUtf8("The device connection and programmable ON / OFF packets have been saved. ") + signatures;
}

// Brings the link in line with the settings after the dialog closes, whether it was accepted or
// cancelled. It also emits the signals for the window, so it must run after exec and while the
// dialog still exists.
void DeviceSetupDialog::finishAfterClose()
{
    const WorkstationSettings &settings = workstationSettings();
    const QString stored = settings.configuredDeviceEndpoint;
    const bool demo = demoModeActive();
    // A trial may have given the link the unsaved texts of the fields. The stored signatures go
    // back first, so the endpoint opened below is judged by them; after a save these are the new
    // ones.
    if (m_connection)
        m_connection->setDevicePacketForm(settings.configuredOnPacketHex, settings.configuredOffPacketHex);
    if (result() == QDialog::Accepted) {
        Q_EMIT workspaceModeChangeRequested();
        if (demo) {
            Q_EMIT demoModeStatusRequested();
            return;
        }
        // Opening comes before the message, so the link is already set up while the operator reads
        // the confirmation. With no endpoint stored there is nothing to open.
        if (m_connection && !stored.isEmpty())
            m_connection->openFromSettings(stored);
        if (m_saved)
            showMessage(MessagePresenter::Kind::Information, QString::fromUtf8("VORN setup saved"), savedText());
        return;
    }

    // Cancelled: an endpoint tried here does not outlive the dialog.
    if (!m_connection)
        return;
    // Outside demo mode the stored endpoint replaces whatever was tried, or the link closes if
    // none is stored. In demo mode the stored endpoint is not opened: the link closes after a
    // trial and is left as it was without one.
    if (!demo && !stored.isEmpty())
        m_connection->openFromSettings(stored);
    else if (m_trialOpened || !demo)
        m_connection->close();
}
