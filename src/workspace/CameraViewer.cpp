#include "workspace/CameraViewer.h"

#include "charts/SquareScannerFrame.h"
#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"
#include "device/core/HardwareId.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "narration/ResultNarration.h"
#include "platform/UsbDeviceList.h"
#include "report/CompletedUsbScan.h"
#include "device/core/PacketClassification.h"
#include "storage/Branding.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ActivityConsole.h"
#include "workspace/BrandBar.h"
#include "workspace/CameraCaptureWorker.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/LiveTelemetryCard.h"
#include "workspace/SessionActionsCard.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/DisclaimerDialog.h"
#include "workspace/FlowLayout.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/SystemMonitorWidget.h"
#include "workspace/WelcomePicture.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/ScanSessionController.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QEasingCurve>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSoundEffect>
#include <QUrl>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

Q_LOGGING_CATEGORY(lcWindowDevice, "vornexa.window.device")
Q_LOGGING_CATEGORY(lcWindowCamera, "vornexa.window.camera")

namespace {

struct FindingEntry
{
    const char *name;
    const char *file;
    const char *description;
};

constexpr FindingEntry Findings[] = {
    {"Rouleaux Formation", "rouleaux_formation.png",
     "Red blood cells appear stacked together like a roll of coins or a chain."},
    {"Microcytes", "microcytes.png", "Very small, round red blood cells with a compact appearance."},
    {"Macrocytes", "macrocytes.png", "Unusually large, round or slightly oval red blood cells."},
    {"Echinocytes (Spicules)", "echinocytes.png",
     "Red cells with evenly spaced, short, sharp projections all around the edge."},
    {"Target Cells (Codocytes)", "target_cells.png",
     "Red cells with a dark central spot, surrounded by a clear ring, forming a bullseye shape."},
    {"White Blood Cell Clumping", "wbc_clumping.png",
     "White blood cells appear in tight clusters, grouped together like a bunch."},
    {"Fibrin Strands", "fibrin_strands.png", "Long, thin, thread-like or web-like strands crossing the plasma."},
    {"Cholesterol Crystals", "cholesterol_crystals.png",
     "Flat, sharp-edged rectangular or plate-like structures with reflective surfaces."},
    {"Platelet Aggregation", "platelet_aggregation.png",
     "Small dots clumped tightly together, forming dense grainy masses."},
    {"Ovalocytes", "ovalocytes.png", "Red cells stretched into elongated or oval shapes, instead of round."},
    {"Crenated Cells", "crenated_cells.png", "Red blood cells with scalloped, jagged, or wrinkled outer edges."},
    {"Target Platelets", "target_platelets.png",
     "Small circular structures with a central dark dot, like a mini target."},
    {"Ghost Cells", "ghost_cells.png",
     "Faint, hollow outlines of red cells—lacking internal color or structure."},
    {"Crystals", "crystals.png", "Sharp, star-shaped or angular forms with distinct geometric edges."},
    {"Symplasts", "symplasts.png", "Thick, irregularly shaped blobs with grainy texture and uneven borders."},
    {"Protoplasts", "protoplasts.png", "Solid, round, dark clumps that lack a clear membrane or edge."},
};

// Labels hidden below a width of the scanner page (object name, shown when W > limit).
struct WidthRule
{
    const char *objectName;
    int limit;
};

constexpr WidthRule ScannerRules[] = {
    {"vornWorkspaceHelp", 609},        {"vornClientContextLabel", 469},
    {"vornWorkspaceEyebrow", 429},     {"vornTimerCaption", 429},
    {"vornGenderProfileCard", 619},    {"vornSoundButton", 539},
    {"vornNarrationLanguageCombo", 719}, {"vornNarrationStatusLabel", 649},
};
constexpr int LandmarkLimit = 469;

// The maximum height a blank left-column caption had before it was given
// none; restored when the caption gets text.
constexpr char BlankCaptionMaximumProperty[] = "blankCaptionMaximumHeight";

// Children of the scanner panel that its compact style rules restyle.
constexpr const char *CompactStyledChildren[] = {
    "vornTitleLabel",      "vornWorkspaceTitle",   "vornCountdownLabel", "vornControlDeck",
    "vornNarrationCard",   "vornStartScanButton",  "vornShowResultButton", "vornSoundButton",
};

constexpr WidthRule ColumnRules[] = {
    {"workspaceBrandTagline", 449},   {"workspaceBrandAddress", 489},
    {"workspaceBrandContact", 579},   {"workspaceSubtitle", 619},
    {"sessionBadge", 459},            {"networkBadge", 619},
    {"catalogBadge", 619},            {"workspaceDateTimeCaption", 519},
    {"primaryActionsHint", 539},      {"patientSummarySubtitle", 599},
};

} // namespace

// ============================================================================
// Pure helpers
// ============================================================================

QString CameraViewer::elideText(const QString &text, int maxLength)
{
    return ClientSummaryCard::elideText(text, maxLength);
}

QString CameraViewer::valueOrNotAvailable(const QString &text, int maxLength)
{
    return ClientSummaryCard::valueOrNotAvailable(text, maxLength);
}

QString CameraViewer::activityLogLine(const QTime &time, const QString &tag, const QString &message)
{
    return ActivityConsole::activityLogLine(time, tag, message);
}

QString CameraViewer::clientInitials(const QString &name)
{
    return ClientSummaryCard::clientInitials(name);
}

int CameraViewer::progressPercent(int secondsElapsed)
{
    const int seconds = std::clamp(secondsElapsed, 0, C::ScanDurationSeconds);
    // Rounded half up in integers: (s * 100 + 30) / 60.
    return (seconds * 100 + C::ScanDurationSeconds / 2) / C::ScanDurationSeconds;
}

QList<int> CameraViewer::splitterSizesFor(int availableScreenWidth)
{
    const int width = availableScreenWidth < 0
                          ? C::SplitterFallbackWidth
                          : std::max(availableScreenWidth - C::SplitterScreenAllowance, C::SplitterMinimumWidth);
    return {int(std::lround(C::SplitterLeftShare * width)), int(std::lround(C::SplitterRightShare * width))};
}

int CameraViewer::clientSizeClassFor(int leftColumnWidth)
{
    if (leftColumnWidth < C::ClientSizeMediumFrom)
        return 0;
    if (leftColumnWidth < C::ClientSizeWideFrom)
        return 1;
    return 2;
}

QString CameraViewer::headerClockText(const QDateTime &now, int stripWidth)
{
    return HeaderClockStrip::clockText(now, stripWidth);
}

// ============================================================================
// Construction
// ============================================================================

CameraViewer::CameraViewer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(C::WindowObjectName));
    const Branding branding = loadBranding();
    setWindowTitle(QString::fromUtf8(C::WindowTitleFormat)
                       .arg(clinicName(), branding.productName, QLatin1String(C::ApplicationVersion)));
    resize(C::InitialWidth, C::InitialHeight);

    m_networkManager = new QNetworkAccessManager(this);
    fillFindingsCatalogue();
    m_captureThread = new QThread;
    m_captureThread->setObjectName(QStringLiteral("cameraCaptureThread"));
    m_deviceConnection = new VornConnection(this, applicationFolder());

    m_sessionController = new ScanSessionController(
        &m_activeClient, [this] { return m_deviceConnection && m_deviceConnection->isConnected(); }, this);
    m_session = m_sessionController->session();
    m_scanSoundEnabled = QSettings().value(QLatin1String(C::KeyScanSoundEnabled), true).toBool();
    m_session->setScanSoundEnabled(m_scanSoundEnabled);
    m_context = std::make_unique<WorkspaceContext>(m_session, [this](const QString &cue) { playGuidanceCue(cue); });
    syncSessionInputs();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(8);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("mainWorkspaceSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(C::SplitterHandleWidth);
    m_splitter->addWidget(buildLeftColumn());
    m_scannerFrame = new SquareScannerFrame(buildCameraCard(), this);
    m_splitter->addWidget(m_scannerFrame);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    root->addWidget(m_splitter, 1);

    buildClientWellnessClipsBox();
    placeDeviceActionButton();
    updateScannerSoundButton();
    connectSignals();
    connectScanSession();

    QScreen *screen = QGuiApplication::primaryScreen();
    m_splitter->setSizes(splitterSizesFor(screen ? screen->availableGeometry().width() : -1));

    m_cameraCard->installEventFilter(this);
    m_leftColumn->installEventFilter(this);
    startTimersAndCues();
    refreshClientContext();
    showMaximized();

    // The device is opened only after the window is on screen.
    QTimer::singleShot(C::WorkspaceModeDelayMs, this, [this] { applyWorkspaceMode(); });
}

CameraViewer::~CameraViewer()
{
    // Closing has normally stopped the camera already. A thread that still
    // runs (the window destroyed without a close, or a worker that hangs)
    // is asked to stop once more; if it does not, the thread and its worker
    // are left to finish and delete themselves, because destroying a
    // running thread ends the process.
    QString message;
    if (!stopCamera(&message)) {
        qCWarning(lcWindowCamera).noquote() << "[Camera]" << message;
        QThread *thread = m_captureThread;
        if (m_captureWorker)
            connect(thread, &QThread::finished, m_captureWorker, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        m_captureWorker = nullptr;
        m_captureThread = nullptr;
        return;
    }
    delete m_captureThread;
    m_captureThread = nullptr;
}

bool CameraViewer::stopCamera(QString *message)
{
    if (!m_captureThread)
        return true;
    if (m_captureWorker) {
        m_captureWorker->stopCapture();
        m_captureThread->quit();
        if (!m_captureThread->wait(C::CameraStopWaitMs)) {
            if (message)
                *message = QStringLiteral("The camera did not stop within 3.5 seconds. Disconnect and reconnect the "
                                          "device, then try again.");
            return false;
        }
        delete m_captureWorker;
        m_captureWorker = nullptr;
        return true;
    }
    if (m_captureThread->isRunning()) {
        m_captureThread->quit();
        if (!m_captureThread->wait(C::CameraStopWaitMs)) {
            if (message)
                *message = QStringLiteral("The camera service did not stop within 3.5 seconds.");
            return false;
        }
    }
    return true;
}

bool CameraViewer::startCameraCaptureThread(CameraCaptureWorker *worker)
{
    if (!worker || !m_captureThread || m_captureWorker || m_captureThread->isRunning())
        return false;
    worker->setParent(nullptr);
    worker->moveToThread(m_captureThread);
    m_captureWorker = worker;
    connect(m_captureThread, &QThread::started, worker, &CameraCaptureWorker::captureLoop);
    connect(worker, &CameraCaptureWorker::cameraError, this,
            [](const QString &text) { qCWarning(lcWindowCamera).noquote() << "[Camera]" << text; });
    const QPointer<CameraCaptureWorker> guarded(worker);
    connect(worker, &CameraCaptureWorker::cameraReady, this, [this, guarded](const QSize &size, double rate) {
        announceCameraReady(guarded.data(), size, rate);
    });
    m_captureThread->start();
    return true;
}

void CameraViewer::announceCameraReady(CameraCaptureWorker *worker, const QSize &size, double framesPerSecond)
{
    // A notice from a worker that a restart has replaced, or that is gone,
    // is dropped.
    if (!worker || worker != m_captureWorker)
        return;
    showInformation(QStringLiteral("Camera connected"),
                             QStringLiteral("The microscope is ready at %1 × %2 (%3 fps).")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(framesPerSecond, 0, 'f', 0));
}

void CameraViewer::fillFindingsCatalogue()
{
    const QString folder = applicationFolder() + QLatin1String(C::AnomalyFolder);
    for (const FindingEntry &entry : Findings) {
        const QString name = QString::fromUtf8(entry.name);
        m_findingNames.append(name);
        m_findingImagePaths.insert(name, folder + QLatin1String(entry.file));
        m_findingDescriptions.insert(name, QString::fromUtf8(entry.description));
    }
}

QWidget *CameraViewer::buildLeftColumn()
{
    m_leftColumn = new QWidget(this);
    m_leftColumn->setObjectName(QStringLiteral("leftWorkspaceColumn"));
    m_leftColumn->setMinimumWidth(C::LeftColumnMinimumWidth);
    m_leftColumn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(m_leftColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_brandBar = new BrandBar(m_leftColumn);
    m_menuButton = m_brandBar->menuButton();
    m_exitButton = m_brandBar->exitButton();
    column->addWidget(m_brandBar, 0);
    m_clockStrip = new HeaderClockStrip(m_leftColumn);
    column->addWidget(m_clockStrip, 0);

    m_stepper = new WorkflowStepper(this);
    m_stepper->setToolTip(
        QStringLiteral("Select a workflow step to open its action. Use Left/Right and Enter from the keyboard."));
    m_stepper->setStepActivatedHandler([this](int step) { onWorkflowStepActivated(step); });
    column->addWidget(m_stepper, 0);

    column->addWidget(buildFooter(), 0);
    m_actionsCard = new SessionActionsCard(m_leftColumn);
    m_newClientButton = m_actionsCard->newClientButton();
    m_prepareDeviceButton = m_actionsCard->prepareDeviceButton();
    m_deviceActionButton = m_actionsCard->deviceActionButton();
    m_editClientButton = m_actionsCard->editClientButton();
    column->addWidget(m_actionsCard, 0);

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(6);
    m_clientCard = new ClientSummaryCard(m_activeClient, m_leftColumn);
    summaryRow->addWidget(m_clientCard, 1);
    column->addLayout(summaryRow, 0);

    m_console = new ActivityConsole(m_leftColumn);
    column->addWidget(m_console, 1);
    auto *telemetry = new LiveTelemetryCard(m_leftColumn);
    m_activityChart = telemetry->chart();
    column->addWidget(telemetry, 0);
    return m_leftColumn;
}

QWidget *CameraViewer::buildFooter()
{
    auto *footer = new QWidget(m_leftColumn);
    footer->setObjectName(QStringLiteral("workspaceFooter"));
    footer->setMaximumHeight(34);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(7);
    auto *icon = makeLabel(QString(), QStringLiteral("workspaceFooterIcon"), footer);
    icon->setFixedSize(17, 17);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(15, 15));
    row->addWidget(icon);
    auto *brand = makeLabel(loadBranding().footerText, QStringLiteral("workspaceFooterBrand"), footer);
    brand->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    brand->setWordWrap(true);
    row->addWidget(brand, 1);
    return footer;
}

// The device action button's caption and tooltip follow the device workflow
// and the connection mode.
void CameraViewer::updateDeviceActionText()
{
    const WorkstationSettings &settings = workstationSettings();
    if (settings.deviceMode != QLatin1String(C::DeviceModeVorn)) {
        setButtonText(m_deviceActionButton, QStringLiteral("AI Image Review"));
        m_deviceActionButton->setToolTip(
            QStringLiteral("Review the current microscope field with AI; operator approval is required"));
    } else if (settings.connectionMode == QLatin1String(C::ConnectionModeUsbLive)) {
        setButtonText(m_deviceActionButton, QStringLiteral("Check VORN Device"));
        m_deviceActionButton->setToolTip(QStringLiteral("Verify that the configured VORN USB sensor is connected"));
    } else {
        setButtonText(m_deviceActionButton, QStringLiteral("Import VORN Report"));
        m_deviceActionButton->setToolTip(
            QStringLiteral("Import a local VORN text, CSV, or JSON export for operator review"));
    }
}

void CameraViewer::placeDeviceActionButton()
{
    const WorkstationSettings &settings = workstationSettings();
    const bool vorn = settings.deviceMode == QLatin1String(C::DeviceModeVorn);
    const bool usbLive = settings.connectionMode == QLatin1String(C::ConnectionModeUsbLive);
    updateDeviceActionText();

    // The row holds New Client, Prepare Device, the device action and Edit
    // Client in this order; for the live USB sensor the device action leaves
    // the row and stays a hidden child of the window.
    if (vorn && usbLive)
        m_actionsCard->detachDeviceAction(this);
}

void CameraViewer::buildClientWellnessClipsBox()
{
    m_clipsBox = new QGroupBox(QStringLiteral("  Client Wellness Clips  "), this);
    m_clipsBox->setObjectName(QStringLiteral("clientWellnessClipsBox"));
    m_clipsBox->setFixedHeight(96);
    auto *box = new QVBoxLayout(m_clipsBox);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(6);
    m_clipsScroll = new QScrollArea(m_clipsBox);
    m_clipsScroll->setWidgetResizable(true);
    m_clipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_clipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_clipsScroll->setFrameShape(QFrame::NoFrame);
    m_clipsContent = new QWidget(m_clipsScroll);
    m_clipsRow = new QHBoxLayout(m_clipsContent);
    m_clipsRow->setContentsMargins(2, 2, 2, 2);
    m_clipsRow->setSpacing(8);
    m_clipsScroll->setWidget(m_clipsContent);
    box->addWidget(m_clipsScroll);
    // Placed in no layout: it stays hidden until the related-video list has
    // somewhere to show it, so it never covers the workspace.
    m_clipsBox->hide();
}

QWidget *CameraViewer::buildCameraCard()
{
    m_cameraCard = new QWidget(this);
    m_cameraCard->setObjectName(QStringLiteral("cameraCard"));
    m_cameraCard->setProperty(C::PropCard, true);
    m_cameraCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack = new QStackedLayout(m_cameraCard);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_cameraViewLabel = new QLabel(m_cameraCard);
    m_cameraViewLabel->setObjectName(QStringLiteral("cameraViewLabel"));
    m_cameraViewLabel->setAlignment(Qt::AlignCenter);
    m_cameraViewLabel->setAttribute(Qt::WA_OpaquePaintEvent);
    m_cameraViewLabel->setStyleSheet(QLatin1String(C::CameraLabelSheet));
    m_cameraViewLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_cameraViewLabel->setMinimumSize(320, 240);
    m_cameraViewLabel->setScaledContents(false);
    m_cameraViewLabel->installEventFilter(this);
    m_stack->addWidget(m_cameraViewLabel);
    m_stack->addWidget(buildScannerWorkspace(m_cameraCard));

    auto *overlay = new SystemMonitorWidget(m_cameraCard);
    overlay->setMinimumSize(240, 100);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_systemMonitorOverlay = overlay;
    placeSystemMonitorOverlay();
    overlay->raise();
    overlay->show();

    return m_cameraCard;
}

QWidget *CameraViewer::buildScannerWorkspace(QWidget *parent)
{
    m_scannerWorkspace = new QWidget(parent);
    m_scannerWorkspace->setObjectName(QStringLiteral("vornMainWorkspace"));
    auto *box = new QVBoxLayout(m_scannerWorkspace);
    box->setContentsMargins(18, 16, 18, 16);
    box->setSpacing(9);

    auto *header = new QHBoxLayout;
    header->setSpacing(16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto *eyebrow = makeLabel(QStringLiteral("LIVE DEVICE SESSION"), QStringLiteral("vornWorkspaceEyebrow"),
                              m_scannerWorkspace);
    eyebrow->setProperty(C::PropRole, QStringLiteral("eyebrow"));
    titles->addWidget(eyebrow);
    auto *title = makeLabel(QStringLiteral("60-second VORN wellness scan"), QStringLiteral("vornWorkspaceTitle"),
                            m_scannerWorkspace);
    title->setProperty(C::PropRole, QStringLiteral("title"));
    title->setWordWrap(true);
    titles->addWidget(title);
    auto *help = makeLabel(
        QStringLiteral("Live USB verification, stable ON-state monitoring, and a protected 60-second session."),
        QStringLiteral("vornWorkspaceHelp"), m_scannerWorkspace);
    help->setProperty(C::PropRole, QStringLiteral("subtitle"));
    help->setWordWrap(true);
    titles->addWidget(help);
    m_clientContextLabel = makeLabel(QStringLiteral("NO CLIENT SELECTED · NEUTRAL VISUALS"),
                                     QStringLiteral("vornClientContextLabel"), m_scannerWorkspace);
    m_clientContextLabel->setWordWrap(true);
    titles->addWidget(m_clientContextLabel);
    header->addLayout(titles, 1);

    auto *cards = new QHBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    cards->addWidget(buildNarrationCard(), 0, Qt::AlignTop);
    cards->addWidget(buildTimerCard(), 0, Qt::AlignTop);
    header->addLayout(cards, 0);
    box->addLayout(header, 0);

    m_scannerChart = new VornFrequencyBars(m_scannerWorkspace);
    box->addWidget(m_scannerChart, 1);

    box->addWidget(buildControlDeck(), 0);
    return m_scannerWorkspace;
}

QFrame *CameraViewer::buildNarrationCard()
{
    auto *card = new QFrame(m_scannerWorkspace);
    card->setObjectName(QStringLiteral("vornNarrationCard"));
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(8, 5, 8, 7);
    box->setSpacing(3);
    m_narrationStatusLabel = makeLabel(QStringLiteral("AI VOICE · READY"), QStringLiteral("vornNarrationStatusLabel"), card);
    box->addWidget(m_narrationStatusLabel);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_narrationButton = new QToolButton(card);
    m_narrationButton->setObjectName(QStringLiteral("vornNarrationButton"));
    m_narrationButton->setIcon(iconOr(QLatin1String(C::IconSpeaker), 24, QStyle::SP_MediaVolume, style()));
    m_narrationButton->setIconSize(QSize(23, 23));
    m_narrationButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_narrationButton->setFixedSize(48, 40);
    m_narrationButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_narrationButton->setAccessibleName(QStringLiteral("VORNEXA voice narration guide"));

    auto *menu = new QMenu(m_narrationButton);
    m_playGuideAction = menu->addAction(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Play Current Guide"));
    m_stopNarrationAction = menu->addAction(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("Stop Narration"));
    menu->addSeparator();
    m_enableVoiceAction = menu->addAction(style()->standardIcon(QStyle::SP_MediaVolume), QStringLiteral("Enable Voice Guide"));
    m_enableVoiceAction->setCheckable(true);
    m_enableVoiceAction->setChecked(false); // no narration guide in this window yet
    m_automaticGuidanceAction = menu->addAction(QStringLiteral("Automatic Context Guidance"));
    m_automaticGuidanceAction->setCheckable(true);
    m_automaticGuidanceAction->setChecked(QSettings().value(QLatin1String(C::KeyAutomaticGuidance), true).toBool());
    menu->addSeparator();
    m_voiceSettingsAction = menu->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                            QStringLiteral("Voice Guide Settings…"));
    m_narrationButton->setMenu(menu);
    row->addWidget(m_narrationButton);

    m_languageCombo = new QComboBox(card);
    m_languageCombo->setObjectName(QStringLiteral("vornNarrationLanguageCombo"));
    m_languageCombo->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_languageCombo->addItem(QStringLiteral("Filipino"), QStringLiteral("tl"));
    m_languageCombo->addItem(QStringLiteral("Cebuano"), QStringLiteral("cb"));
    m_languageCombo->setMinimumSize(104, 40);
    m_languageCombo->setMaximumWidth(122);
    m_languageCombo->setToolTip(QStringLiteral("Saved language for all offline VORNEXA guidance"));
    // Without a narration guide the selector starts on English.
    const int index = m_languageCombo->findData(QStringLiteral("en"));
    m_languageCombo->setCurrentIndex(index < 0 ? 0 : index);
    row->addWidget(m_languageCombo);
    box->addLayout(row);
    return card;
}

QFrame *CameraViewer::buildTimerCard()
{
    auto *card = new QFrame(m_scannerWorkspace);
    card->setObjectName(QStringLiteral("vornTimerCard"));
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(12, 6, 12, 7);
    box->setSpacing(0);
    auto *caption = makeLabel(QStringLiteral("SESSION TIMER"), QStringLiteral("vornTimerCaption"), card);
    caption->setAlignment(Qt::AlignCenter);
    box->addWidget(caption);
    m_countdownLabel = makeLabel(QStringLiteral("01:00"), QStringLiteral("vornCountdownLabel"), card);
    // Its size rule for long words (fitCountdownText) is a local sheet the
    // theme must keep.
    m_countdownLabel->setProperty(C::PropPreserveLocalTheme, true);
    m_countdownLabel->setAlignment(Qt::AlignCenter);
    m_countdownLabel->setMinimumWidth(112);
    box->addWidget(m_countdownLabel);
    return card;
}

QFrame *CameraViewer::buildControlDeck()
{
    auto *deck = new QFrame(m_scannerWorkspace);
    deck->setObjectName(QStringLiteral("vornControlDeck"));
    auto *box = new QVBoxLayout(deck);
    box->setContentsMargins(9, 8, 9, 8);
    box->setSpacing(7);

    auto *progressCard = new QFrame(deck);
    progressCard->setObjectName(QStringLiteral("vornProgressCard"));
    auto *progressBox = new QVBoxLayout(progressCard);
    progressBox->setContentsMargins(10, 7, 10, 9);
    progressBox->setSpacing(4);
    auto *progressHeader = new QHBoxLayout;
    progressHeader->setContentsMargins(0, 0, 0, 0);
    progressHeader->setSpacing(8);
    progressHeader->addWidget(makeLabel(QStringLiteral("SESSION PROGRESS"), QStringLiteral("vornProgressCaption"), progressCard));
    progressHeader->addStretch(1);
    m_progressValueLabel = makeLabel(QStringLiteral("0%"), QStringLiteral("vornProgressValueLabel"), progressCard);
    m_progressValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressHeader->addWidget(m_progressValueLabel);
    m_phaseBadge = makeLabel(QStringLiteral("SETUP"), QStringLiteral("vornPhaseBadge"), progressCard);
    m_phaseBadge->setAlignment(Qt::AlignCenter);
    m_phaseBadge->setProperty(C::PropScannerPhase, QStringLiteral("attention"));
    progressHeader->addWidget(m_phaseBadge);
    progressBox->addLayout(progressHeader);

    m_mainProgress = new QProgressBar(progressCard);
    m_mainProgress->setObjectName(QStringLiteral("vornMainProgress"));
    m_mainProgress->setRange(0, C::ScanDurationSeconds);
    m_mainProgress->setValue(0);
    m_mainProgress->setFormat(QStringLiteral("0%  ·  Ready for a 01:00 scan"));
    m_mainProgress->setMinimumHeight(30);
    progressBox->addWidget(m_mainProgress);

    auto *landmarks = new QHBoxLayout;
    landmarks->setContentsMargins(3, 0, 3, 0);
    landmarks->setSpacing(4);
    const struct
    {
        const char *text;
        Qt::Alignment alignment;
    } marks[] = {{"START", Qt::AlignLeft}, {"30 SEC", Qt::AlignHCenter}, {"COMPLETE", Qt::AlignRight}};
    for (const auto &mark : marks) {
        auto *label = makeLabel(QLatin1String(mark.text), QString(), progressCard);
        label->setAlignment(mark.alignment | Qt::AlignVCenter);
        label->setProperty(C::PropProgressLandmark, true);
        landmarks->addWidget(label, 1);
    }
    progressBox->addLayout(landmarks);

    m_mainStatusLabel = makeLabel(QStringLiteral("Select a client and connect the configured VORN device."),
                                  QStringLiteral("vornMainStatusLabel"), progressCard);
    m_mainStatusLabel->setAlignment(Qt::AlignCenter);
    m_mainStatusLabel->setWordWrap(true);
    progressBox->addWidget(m_mainStatusLabel);
    box->addWidget(progressCard);

    m_mainResultLabel = makeLabel(QString(), QStringLiteral("vornMainResultLabel"), deck);
    m_mainResultLabel->setAlignment(Qt::AlignCenter);
    m_mainResultLabel->setWordWrap(true);
    m_mainResultLabel->hide();
    box->addWidget(m_mainResultLabel);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *actionCard = new QFrame(deck);
    actionCard->setObjectName(QStringLiteral("vornActionCard"));
    auto *actions = new FlowLayout(actionCard, 0, 8, 8);

    m_startScanButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Start 60-sec Scan"), actionCard);
    m_startScanButton->setObjectName(QStringLiteral("vornStartScanButton"));
    m_startScanButton->setProperty(C::PropVariant, QStringLiteral("success"));
    m_startScanButton->setMinimumSize(168, 42);
    m_startScanButton->setShortcut(QKeySequence(Qt::Key_F5));
    m_startScanButton->setToolTip(QStringLiteral("Start the protected 60-second scan (F5)"));
    m_startScanButton->setAccessibleName(QStringLiteral("Start 60-second VORN scan"));
    actions->addWidget(m_startScanButton);

    m_showResultButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Open Results"), actionCard);
    m_showResultButton->setObjectName(QStringLiteral("vornShowResultButton"));
    m_showResultButton->setProperty(C::PropVariant, QStringLiteral("primary"));
    m_showResultButton->setMinimumSize(154, 42);
    m_showResultButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    m_showResultButton->setToolTip(QStringLiteral("Open the completed full-screen VORN result (Ctrl+R)"));
    m_showResultButton->setAccessibleName(QStringLiteral("Open completed VORN scan result"));
    m_showResultButton->setEnabled(false);
    actions->addWidget(m_showResultButton);

    m_soundButton = new QPushButton(actionCard);
    m_soundButton->setObjectName(QStringLiteral("vornSoundButton"));
    m_soundButton->setProperty(C::PropVariant, QStringLiteral("secondary"));
    m_soundButton->setMinimumSize(112, 42);
    m_soundButton->setCheckable(true);
    m_soundButton->setToolTip(
        QStringLiteral("Enable or mute the scanner initialization, active, and completion sounds"));
    m_soundButton->setAccessibleName(QStringLiteral("Toggle scanner sound"));
    actions->addWidget(m_soundButton);
    row->addWidget(actionCard, 1);
    row->addWidget(buildGenderProfileCard(), 0, Qt::AlignRight | Qt::AlignBottom);
    box->addLayout(row);
    return deck;
}

QFrame *CameraViewer::buildGenderProfileCard()
{
    m_genderCard = new QFrame(m_scannerWorkspace);
    m_genderCard->setObjectName(QStringLiteral("vornGenderProfileCard"));
    m_genderCard->setProperty(C::PropProfileKind, QStringLiteral("neutral"));
    m_genderCard->setMinimumSize(158, 58);
    m_genderCard->setMaximumWidth(190);
    auto *row = new QHBoxLayout(m_genderCard);
    row->setContentsMargins(7, 5, 9, 5);
    row->setSpacing(8);
    m_genderAvatar = makeLabel(QString(), QStringLiteral("vornGenderAvatarLabel"), m_genderCard);
    m_genderAvatar->setFixedSize(48, 48);
    m_genderAvatar->setAlignment(Qt::AlignCenter);
    m_genderAvatar->hide();
    row->addWidget(m_genderAvatar);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(1);
    m_genderCaption = makeLabel(QStringLiteral("CLIENT PROFILE"), QStringLiteral("vornGenderCardCaption"), m_genderCard);
    // A small caption over a bold value, so "ANATOMY PROFILE" fits the card.
    m_genderCaption->setProperty(C::PropRole, QStringLiteral("eyebrow"));
    m_genderValue = makeLabel(QStringLiteral("NOT SET"), QStringLiteral("vornGenderCardValue"), m_genderCard);
    QFont valueFont = m_genderValue->font();
    valueFont.setBold(true);
    m_genderValue->setFont(valueFont);
    column->addWidget(m_genderCaption);
    column->addWidget(m_genderValue);
    row->addLayout(column, 1);
    return m_genderCard;
}

// ============================================================================
// Wiring and timers
// ============================================================================

void CameraViewer::connectSignals()
{
    connect(m_deviceConnection, &VornConnection::connectionChanged, this,
            [this](bool connected, const QString &message) { onDeviceDisconnectedDuringScan(connected, message); });
    connect(m_deviceConnection, &VornConnection::packetReceived, this,
            [this](const QByteArray &packet) { onDevicePacketState(packet); });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { confirmExit(); });
    connect(m_narrationButton, &QToolButton::clicked, this, [this] { narrateCurrentResult(); });
    connect(m_playGuideAction, &QAction::triggered, this, [this] { narrateCurrentResult(); });
    connect(m_stopNarrationAction, &QAction::triggered, this, [this] {
        if (OfflineNarrationGuide *guide = ensureNarrationGuide())
            guide->stop();
    });
    connect(m_enableVoiceAction, &QAction::toggled, this, [this](bool on) { onEnableVoiceToggled(on); });
    connect(m_automaticGuidanceAction, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(QLatin1String(C::KeyAutomaticGuidance), on); });
    connect(m_voiceSettingsAction, &QAction::triggered, this, [this] { openVoiceGuideSettings(); });
    connect(m_startScanButton, &QPushButton::clicked, this, [this] { requestScan(); });
    connect(m_showResultButton, &QPushButton::clicked, this, [this] { openDetailedResult(); });
    connect(m_soundButton, &QPushButton::toggled, this, [this](bool on) { setScanSoundEnabled(on); });
    connect(m_languageCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { onGuideLanguageChosen(index); });
    connect(m_newClientButton, &QPushButton::clicked, this, [this] { startNewClientFlow(); });
    connect(m_editClientButton, &QPushButton::clicked, this, [this] { editActiveClient(); });
    connect(m_deviceActionButton, &QPushButton::clicked, this, [this] { onDeviceActionClicked(); });
    connect(m_prepareDeviceButton, &QPushButton::clicked, this, [this] { startVornSession(); });
    connect(m_clientCard->quickEditButton(), &QPushButton::clicked, this, [this] { m_editClientButton->click(); });
    connect(m_menuButton, &QPushButton::clicked, this, [this] {
        showToolsMenu(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height() + 4)));
    });
}

void CameraViewer::startTimersAndCues()
{
    // The guide checks every clip of its pack and opens the media player, a
    // few hundred milliseconds of work: it is set up for the welcome cue, or
    // earlier when a narration control is used, never before the window is
    // on screen. Until then the narration card keeps its start texts.
    QTimer::singleShot(C::WelcomeCueDelayMs, this, [this] {
        ensureNarrationGuide();
        playGuidanceCue(QStringLiteral("app_ready"));
    });
    m_clockStrip->start();
}

void CameraViewer::confirmExit()
{
    if (m_context->messages().confirm(QStringLiteral("Exit VORNEXA"),
                                      QStringLiteral("Close the wellness consultation workspace?"), this))
        close();
}

void CameraViewer::onWorkflowStepActivated(int step)
{
    switch (step) {
    case 0:
        if (m_activeClient.name.trimmed().isEmpty())
            m_newClientButton->click();
        else if (m_editClientButton->isEnabled())
            m_editClientButton->click();
        break;
    case 1:
        m_prepareDeviceButton->click();
        break;
    case 2:
        refreshClientContext();
        if (m_startScanButton->isEnabled())
            m_startScanButton->click();
        else
            m_startScanButton->setFocus();
        break;
    case 3:
        if (m_showResultButton->isEnabled())
            m_showResultButton->click();
        else
            m_showResultButton->setFocus();
        break;
    default:
        break;
    }
}

void CameraViewer::startNewClientFlow()
{
    m_newClientButton->setEnabled(false);
    if (showConsentChecklist()) {
        openClientRecordDialog(false);
        if (!m_activeClient.name.isEmpty())
            m_editClientButton->setEnabled(true);
    }
    m_newClientButton->setEnabled(true);
}

void CameraViewer::editActiveClient()
{
    m_editClientButton->setEnabled(false);
    openClientRecordDialog(true);
    m_editClientButton->setEnabled(true);
}

void CameraViewer::onDeviceActionClicked()
{
    const WorkstationSettings &settings = workstationSettings();
    if (settings.deviceMode != QLatin1String(C::DeviceModeVorn))
        runAiImageReview();
    else if (settings.connectionMode == QLatin1String(C::ConnectionModeUsbLive))
        checkConfiguredDevice();
    else
        importVornReport();
}

void CameraViewer::setScanSoundEnabled(bool on)
{
    m_scanSoundEnabled = on;
    m_session->setScanSoundEnabled(on);
    QSettings().setValue(QLatin1String(C::KeyScanSoundEnabled), on);
    updateScannerSoundButton();
    if (!on) {
        stopScanSounds();
    } else if (m_session->scanActive()) {
        stopScanSound(ScanSession::Sound::Active);
        playScanSound(ScanSession::Sound::Active);
    }
}

void CameraViewer::updateScannerSoundButton()
{
    if (!m_soundButton)
        return;
    const QSignalBlocker blocker(m_soundButton);
    m_soundButton->setChecked(m_scanSoundEnabled);
    m_soundButton->setText(m_scanSoundEnabled ? QStringLiteral("Scanner Sound On")
                                              : QStringLiteral("Scanner Sound Muted"));
    m_soundButton->setIcon(style()->standardIcon(m_scanSoundEnabled ? QStyle::SP_MediaVolume
                                                                    : QStyle::SP_MediaVolumeMuted));
}

void CameraViewer::onGuideLanguageChosen(int index)
{
    if (!ensureNarrationGuide() || index < 0)
        return;
    m_narrationGuide->setLanguage(m_languageCombo->itemData(index).toString());
    updateNarrationVoiceState(false);
    if (m_narrationGuide->isEnabled())
        m_narrationGuide->playCue(QStringLiteral("app_ready"), true);
}

OfflineNarrationGuide *CameraViewer::ensureNarrationGuide()
{
    if (m_narrationGuide)
        return m_narrationGuide;
    const bool languageStored = QSettings().contains(QLatin1String(C::KeyNarrationLanguage));
    m_narrationGuide = new OfflineNarrationGuide(this);
    if (!languageStored) {
        const QString word = QString::fromLatin1(C::DefaultGuideLanguage);
        m_narrationGuide->setLanguage(word == QLatin1String("tagalog")   ? QStringLiteral("tl")
                                      : word == QLatin1String("cebuano") ? QStringLiteral("cb")
                                                                         : QStringLiteral("en"));
    }
    wireNarrationGuide();
    return m_narrationGuide;
}

bool CameraViewer::adoptNarrationGuide(OfflineNarrationGuide *guide)
{
    if (!guide || m_narrationGuide)
        return false;
    guide->setParent(this);
    m_narrationGuide = guide;
    wireNarrationGuide();
    return true;
}

void CameraViewer::wireNarrationGuide()
{
    // The guide reports every start and end of playback once (a clip that
    // fails twice ends once), so the window reacts to each report as it comes.
    m_narrationGuide->setStateCallback(
        [this](bool speaking, const QString &cueKey) { onNarrationStateChanged(speaking, cueKey); });
    m_session->setNarrationIdleProbe([this] { return !m_narrationGuide || m_narrationGuide->currentCue().isEmpty(); });
    updateNarrationVoiceState(false);
}

void CameraViewer::onNarrationStateChanged(bool speaking, const QString &cueKey)
{
    Q_UNUSED(cueKey);
    updateNarrationVoiceState(speaking);
    if (speaking) {
        stopScanSound(ScanSession::Sound::Active);
        stopScanSound(ScanSession::Sound::Packet);
    } else if (m_session->scanActive() && m_scanSoundEnabled) {
        stopScanSound(ScanSession::Sound::Active);
        playScanSound(ScanSession::Sound::Active);
    }
}

void CameraViewer::onEnableVoiceToggled(bool on)
{
    if (!ensureNarrationGuide())
        return;
    m_narrationGuide->setEnabled(on);
    updateNarrationVoiceState(false);
    if (on)
        narrateCurrentResult();
}

void CameraViewer::openVoiceGuideSettings()
{
    // The dialog writes every change through the guide at once.
    OfflineVoiceGuideDialog::run(ensureNarrationGuide(), this);
    updateNarrationVoiceState(false);
}

void CameraViewer::setDeviceStatusText(const QString &text)
{
    m_deviceStatusText = text;
}

// ---- Features owned by later work ------------------------------------------------

void CameraViewer::showFeatureUnavailable(const QString &title, const QString &text)
{
    showInformation(title, text);
}

void CameraViewer::showInformation(const QString &title, const QString &text)
{
    m_context->showMessage(MessagePresenter::Kind::Information, title, text, this);
}

void CameraViewer::showWarning(const QString &title, const QString &text)
{
    m_context->showMessage(MessagePresenter::Kind::Warning, title, text, this);
}

WorkstationContext *CameraViewer::workstationContext() const
{
    return m_context.get();
}

void CameraViewer::setMessagePresenter(MessagePresenter *presenter)
{
    m_context->setMessagePresenter(presenter);
}

void CameraViewer::openDetailedResult()
{
    const QJsonObject result = m_session->currentResult();
    const bool demo = result.value(QStringLiteral("demo")).toBool();
    if (!demo && !(m_session->scanCompleted() && isCompletedUsbScanResult(result))) {
        showInformation(QStringLiteral("USB scan required"),
                                 QStringLiteral("Complete a live 60-second USB scan with packet activity before "
                                                "opening the patient report."));
        return;
    }
    showDetailedVornConsultationResult();
}

void CameraViewer::showDetailedVornConsultationResult()
{
    // The full-screen result workspace is not part of this build: tell the
    // operator where the result is, and nothing more.
    const bool demo = m_session->currentResult().value(QStringLiteral("demo")).toBool();
    showFeatureUnavailable(
        QStringLiteral("Open Results"),
        demo ? QStringLiteral("The demo scan is complete. Demo results are not stored. The full-screen result "
                              "workspace is not part of this build yet.")
             : QStringLiteral("The completed scan result is stored in the protected scan history. The full-screen "
                              "result workspace is not part of this build yet."));
}

void CameraViewer::setAutomaticGuidance(bool on)
{
    QSettings().setValue(QLatin1String(C::KeyAutomaticGuidance), on);
    if (m_automaticGuidanceAction) {
        const QSignalBlocker blocker(m_automaticGuidanceAction);
        m_automaticGuidanceAction->setChecked(on);
    }
}

void CameraViewer::narrateCurrentResult()
{
    OfflineNarrationGuide *guide = ensureNarrationGuide();
    if (!guide || !guide->isPackValid() || !guide->isEnabled())
        return;
    if (!guide->currentCue().isEmpty()) {
        guide->stop();
        return;
    }
    const QJsonObject result = m_session->currentResult();
    if (m_session->scanCompleted() && !result.isEmpty()) {
        guide->playSequence(buildResultNarrationCues(result, guide));
        return;
    }
    QString cue;
    if (m_session->scanPending())
        cue = QStringLiteral("scan_preparing");
    else if (m_session->scanActive())
        cue = m_session->remainingSeconds() > 30 ? QStringLiteral("scan_started") : QStringLiteral("scan_halfway");
    else if (m_activeClient.name.trimmed().isEmpty())
        cue = QStringLiteral("app_ready");
    else if (!m_session->deviceConnected())
        cue = QStringLiteral("device_disconnected");
    else if (m_session->programmedState() == QLatin1String("on"))
        cue = QStringLiteral("scan_ready");
    else
        cue = QStringLiteral("device_connected");
    guide->playCue(cue, true);
}

namespace {

// Runs a menu entry for its single key while the menu is open.
class MenuKeyFilter : public QObject
{
public:
    MenuKeyFilter(QMenu *menu, QHash<int, QAction *> keys) : QObject(menu), m_menu(menu), m_keys(std::move(keys)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_menu && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            QAction *action = key->modifiers() == Qt::NoModifier ? m_keys.value(key->key()) : nullptr;
            if (action) {
                if (action->isEnabled()) {
                    m_menu->close();
                    action->trigger();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu *m_menu;
    QHash<int, QAction *> m_keys;
};

} // namespace

void CameraViewer::showToolsMenu(const QPoint &globalPosition)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("workspaceToolsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QString::fromLatin1(C::ToolsMenuSheet));

    const auto icon = [](const char *path) { return loadScaledIcon(QLatin1String(path), 24); };
    QAction *printer = menu->addAction(icon(C::IconPrinter), QStringLiteral("Thermal Printer Setup\tP"));
    // Receipt printing is not part of this build yet.
    printer->setEnabled(false);
    printer->setToolTip(QStringLiteral("Thermal printer setup is not available in this build."));
    menu->addSeparator();
    QAction *device = menu->addAction(icon(C::IconCamera), QStringLiteral("Wellness Device Setup\tM"));
    QAction *camera = menu->addAction(icon(C::IconRetry), QStringLiteral("Retry Camera Connection\tT"));
    camera->setEnabled(workstationSettings().deviceMode == QLatin1String(C::DeviceModeMicroscope));
    if (!camera->isEnabled())
        camera->setToolTip(QStringLiteral("Camera reconnection is available in Live Blood Microscopy mode."));
    menu->addSeparator();
    QAction *voice = menu->addAction(style()->standardIcon(QStyle::SP_MediaVolume), QStringLiteral("Offline Voice Guide"));
    voice->setToolTip(QStringLiteral("Choose the saved guide language, volume, and narration state."));
    menu->addSeparator();
    QAction *exitAction = menu->addAction(icon(C::IconClose), QStringLiteral("Exit Application\tE"));
    menu->setToolTipsVisible(true);
    menu->installEventFilter(new MenuKeyFilter(
        menu, {{Qt::Key_P, printer}, {Qt::Key_M, device}, {Qt::Key_T, camera}, {Qt::Key_E, exitAction}}));

    connect(menu, &QMenu::hovered, this, [this](QAction *action) {
        // Once per change of entry, and only with a sound file to play.
        if (action == m_lastHoveredAction || !m_hoverSound || m_hoverSound->source().isEmpty())
            return;
        m_hoverSound->stop();
        m_hoverSound->play();
        ++m_hoverSoundPlays;
        m_lastHoveredAction = action;
    });
    if (!m_hoverSound) {
        m_hoverSound = new QSoundEffect(this);
        const QString path = applicationFolder() + QLatin1String(C::HoverSoundPath);
        if (QFileInfo::exists(path))
            m_hoverSound->setSource(QUrl::fromLocalFile(path));
        m_hoverSound->setVolume(0.25);
    }

    connect(menu, &QMenu::triggered, this, [=](QAction *action) {
        if (!action)
            return;
        if (action == device)
            openDeviceSetup();
        else if (action == camera)
            showFeatureUnavailable(QStringLiteral("Camera unavailable"),
                                   QStringLiteral("Camera capture is not available in this build."));
        else if (action == voice)
            openVoiceGuideSettings();
        else if (action == exitAction)
            close();
    });
    menu->popup(globalPosition);
}

void CameraViewer::openDeviceSetup()
{
    DeviceSetupDialog::showWellnessDeviceDialog(m_deviceConnection, m_context.get(), this, [this](DeviceSetupDialog &dialog) {
        connect(&dialog, &DeviceSetupDialog::demoModeChosen, m_sessionController,
                &ScanSessionController::applyDemoMode);
        connect(&dialog, &DeviceSetupDialog::setupSaved, m_sessionController,
                &ScanSessionController::applySavedSetup);
        connect(&dialog, &DeviceSetupDialog::workspaceModeChangeRequested, this, [this] { applyWorkspaceMode(); });
        connect(&dialog, &DeviceSetupDialog::demoModeStatusRequested, this, [this] {
            if (m_mainStatusLabel)
                m_mainStatusLabel->setText(QStringLiteral("DEMO MODE · No USB measurement"));
            refreshClientContext();
        });
    });
    syncSessionInputs();
    updateWorkflowStatus();
}

void CameraViewer::checkConfiguredDevice()
{
    const WorkstationSettings &settings = workstationSettings();
    const QString endpoint = settings.configuredDeviceEndpoint;
    QString displayName;
    if (!endpoint.isEmpty()) {
        for (const UsbDeviceEntry &entry : listPresentUsbDevices()) {
            if (sameHardwareId(entry.second, endpoint)) {
                displayName = entry.first;
                break;
            }
        }
    }
    if (displayName.isEmpty())
        displayName = settings.configuredDeviceName.trimmed().isEmpty() ? endpoint : settings.configuredDeviceName.trimmed();

    if (endpoint.isEmpty()) {
        m_session->setDeviceConnected(false);
        setDeviceStatusText(QStringLiteral("Configured VORN sensor is disconnected"));
        updateWorkflowStatus();
        showWarning(QStringLiteral("VORN device not detected"),
                             QStringLiteral("No VORN USB device has been assigned. Open Wellness Device Setup, connect "
                                            "the sensor, scan USB devices, and save its hardware identity."));
        return;
    }
    if (m_deviceConnection && m_deviceConnection->openFromSettings(endpoint)) {
        m_session->setDeviceConnected(true);
        setDeviceStatusText(QStringLiteral("VORN connected"));
        updateWorkflowStatus();
        showInformation(
            QStringLiteral("VORN connected"),
            QStringLiteral("%1 is connected and ready. VORNEXA monitors only the connected or disconnected state and "
                           "will reconnect automatically after a hardware reset.")
                .arg(displayName));
        return;
    }
    const QString reason = m_deviceConnection ? m_deviceConnection->statusMessage()
                                              : QStringLiteral("The device connection adapter is unavailable.");
    m_session->setDeviceConnected(false);
    setDeviceStatusText(QStringLiteral("VORN detected · direct access unavailable"));
    updateWorkflowStatus();
    showWarning(QStringLiteral("VORN access required"),
                         QStringLiteral("%1\n\n%2\n\nIf Linux reports that the device is detected but access is "
                                        "denied, run the packaged support/linux/install-vorn-access.sh script as "
                                        "administrator, then reconnect the sensor.")
                             .arg(displayName, reason));
}

void CameraViewer::startVornSession()
{
    if (m_session->demoMode()) {
        m_stack->setCurrentWidget(m_scannerWorkspace);
        refreshClientContext();
        return;
    }
    if (m_activeClient.name.trimmed().isEmpty()) {
        showInformation(QStringLiteral("Client required"),
                                 QStringLiteral("Create or select a client before starting a VORN session."));
        return;
    }
    const WorkstationSettings &settings = workstationSettings();
    const QString endpoint = settings.configuredDeviceEndpoint.trimmed();
    if (endpoint.isEmpty()) {
        showInformation(QStringLiteral("VORN setup required"),
                                 QStringLiteral("Open Wellness Device Setup and assign the VORN USB sensor first."));
        return;
    }
    const bool usbLive = settings.connectionMode == QLatin1String(C::ConnectionModeUsbLive);
    if (usbLive) {
        if (!m_deviceConnection || !m_deviceConnection->isConnected())
            m_session->resetProgrammedState();
        if (!m_deviceConnection || !m_deviceConnection->openFromSettings(endpoint)) {
            m_session->setDeviceConnected(false);
            const QString reason = m_deviceConnection ? m_deviceConnection->statusMessage()
                                                      : QStringLiteral("Device transport support is unavailable.");
            showWarning(
                QStringLiteral("Direct VORN connection failed"),
                QStringLiteral("VORNEXA could not establish the VORN device connection.\n\n%1\n\nIf the device is "
                               "detected but cannot be opened on Linux, run the packaged "
                               "support/linux/install-vorn-access.sh helper as administrator, reconnect the sensor, "
                               "and retry.")
                    .arg(reason));
            updateWorkflowStatus();
            return;
        }
    }
    m_session->setDeviceConnected(!usbLive || m_deviceConnection->isConnected());
    updateWorkflowStatus();
    m_stack->setCurrentWidget(m_scannerWorkspace);
    m_session->clearStopReason();
    refreshClientContext();
}

void CameraViewer::importVornReport()
{
    showFeatureUnavailable(QStringLiteral("Import VORN Report"),
                           QStringLiteral("The device report import is not available in this build."));
}

void CameraViewer::runAiImageReview()
{
    showFeatureUnavailable(QStringLiteral("AI Image Review"),
                           QStringLiteral("The AI image review is not available in this build."));
}

bool CameraViewer::showConsentChecklist()
{
    DisclaimerDialog checklist(this);
    return checklist.exec() == QDialog::Accepted && checklist.isConfirmed();
}

void CameraViewer::openClientRecordDialog(bool editMode)
{
    ClientRecordDialog::showClientFormDialog(this, editMode, &m_activeClient, m_context.get(), [this](ClientRecordDialog &dialog) {
        connect(&dialog, &ClientRecordDialog::newRecordStarting, this, [this] { resetScanForNewSession(); });
        connect(&dialog, &ClientRecordDialog::clientSaved, this, [this] {
            showClientSummary();
            updateWorkflowStatus();
        });
    });
}

void CameraViewer::playGuidanceCue(const QString &cue)
{
    // Plays only with automatic guidance on and nothing else playing;
    // without a guide the cue is dropped.
    playAutomaticGuidanceCue(ensureNarrationGuide(), cue);
}

// ============================================================================
// Scan session
// ============================================================================

void CameraViewer::connectScanSession()
{
    ScanSession *session = m_session;
    connect(session, &ScanSession::activityLogged, this,
            [this](const QString &tag, const QString &message) { appendActivityLog(tag, message); });
    connect(session, &ScanSession::informationRequested, this,
            [this](const QString &title, const QString &text) { showInformation(title, text); });
    connect(session, &ScanSession::scanProgressChanged, this,
            [this](int seconds, bool animate) { setScanProgress(seconds, animate); });
    connect(session, &ScanSession::progressTextChanged, this, [this](const QString &text) {
        if (m_mainProgress)
            m_mainProgress->setFormat(text);
    });
    connect(session, &ScanSession::countdownTextChanged, this, [this](const QString &text) {
        if (!m_countdownLabel)
            return;
        m_countdownLabel->setText(text);
        fitCountdownText();
    });
    connect(session, &ScanSession::startButtonTextChanged, this, [this](const QString &text) {
        setButtonText(m_startScanButton, text);
    });
    connect(session, &ScanSession::resultBannerChanged, this, [this](const QString &text, bool visible) {
        if (!m_mainResultLabel)
            return;
        m_mainResultLabel->setText(text);
        m_mainResultLabel->setVisible(visible);
    });
    connect(session, &ScanSession::deviceStatusTextChanged, this,
            [this](const QString &text) { setDeviceStatusText(text); });
    connect(session, &ScanSession::soundPlayRequested, this,
            [this](ScanSession::Sound sound) { playScanSound(sound); });
    connect(session, &ScanSession::soundStopRequested, this,
            [this](ScanSession::Sound sound) { stopScanSound(sound); });
    connect(session, &ScanSession::allSoundsStopRequested, this, [this] { stopScanSounds(); });
    connect(session, &ScanSession::clientContextRefreshRequested, this, [this] { refreshClientContext(); });
    connect(session, &ScanSession::workflowStatusRefreshRequested, this, [this] { updateWorkflowStatus(); });
    connect(session, &ScanSession::openResultRequested, this, [this] { openDetailedResult(); });
    connect(session, &ScanSession::guidanceCueRequested, this, [this](const QString &cue) { playGuidanceCue(cue); });
    connect(session, &ScanSession::scannerPanelProgressChanged, this, [this](double fraction) {
        if (m_scannerChart)
            m_scannerChart->setProgress(fraction);
    });
    connect(session, &ScanSession::packetAccepted, this, [this](bool duringScan) {
        if (m_activityChart)
            m_activityChart->notePacket();
        if (duringScan && m_scannerChart && m_scannerChart->isScanning())
            m_scannerChart->triggerPulse();
    });
}

void CameraViewer::syncSessionInputs()
{
    m_sessionController->syncSessionInputs();
}

void CameraViewer::resetScanForNewSession()
{
    m_clientCard->clearValues();
    m_sessionController->resetForNewSession();
    updateWorkflowStatus();
    if (m_editClientButton)
        m_editClientButton->setEnabled(false);
}

bool CameraViewer::isDeviceConnected() const
{
    return m_session->deviceConnected();
}

QString CameraViewer::programmedState() const
{
    return m_session->programmedState();
}

void CameraViewer::playScanSound(ScanSession::Sound sound)
{
    if (!m_scanSoundEnabled)
        return;
    QSoundEffect *effect = m_scanSounds.value(int(sound));
    if (!effect) {
        // Made on first use, so start-up does not wait for the audio system.
        struct EffectSetting
        {
            const char *file;
            qreal volume;
            int loops;
        };
        static const EffectSetting Effects[] = {{"scan-ready-v3.wav", 0.82, 1},
                                              {"scan-active-v3.wav", 0.4, QSoundEffect::Infinite},
                                              {"scan-packet-v3.wav", 0.17, 1},
                                              {"scan-complete-v3.wav", 0.86, 1}};
        const EffectSetting &setting = Effects[int(sound)];
        const QString path = applicationFolder() + QLatin1String(C::ScannerSoundFolder) + QLatin1String(setting.file);
        effect = new QSoundEffect(this);
        if (QFileInfo::exists(path))
            effect->setSource(QUrl::fromLocalFile(path));
        effect->setVolume(setting.volume);
        effect->setLoopCount(setting.loops);
        m_scanSounds.insert(int(sound), effect);
    }
    effect->stop();
    if (!effect->source().isEmpty())
        effect->play();
}

void CameraViewer::stopScanSound(ScanSession::Sound sound)
{
    if (QSoundEffect *effect = m_scanSounds.value(int(sound)))
        effect->stop();
}

void CameraViewer::stopScanSounds()
{
    for (QSoundEffect *effect : qAsConst(m_scanSounds))
        effect->stop();
}

void CameraViewer::requestScan()
{
    m_sessionController->requestScan();
}

// ============================================================================
// Device link as seen by the window
// ============================================================================

void CameraViewer::onDeviceDisconnectedDuringScan(bool connected, const QString &message)
{
    m_sessionController->onConnectionChanged(connected, message);
}

void CameraViewer::onDevicePacketState(const QByteArray &packet)
{
    m_sessionController->onPacketReceived(packet);
}

void CameraViewer::applyWorkspaceMode()
{
    const WorkstationSettings &settings = workstationSettings();
    const bool vorn = settings.deviceMode == QLatin1String(C::DeviceModeVorn);
    if (QLabel *subtitle = findChild<QLabel *>(QStringLiteral("workspaceSubtitle"))) {
        subtitle->setText(vorn ? QStringLiteral("VORN scanning · Client context · Offline wellness reporting")
                               : QStringLiteral("Client context · Wellness education and reporting"));
    }
    updateDeviceActionText();
    if (!vorn) {
        m_stack->setCurrentWidget(m_cameraViewLabel);
        if (m_systemMonitorOverlay)
            m_systemMonitorOverlay->show();
        showDoctorPlaceholder();
        updateWorkflowStatus();
        return;
    }
    // The camera never runs in the sensor workspace.
    QString cameraMessage;
    if (!stopCamera(&cameraMessage))
        qCWarning(lcWindowDevice).noquote() << "[Device]" << cameraMessage;

    const QString endpoint = settings.configuredDeviceEndpoint;
    if (m_deviceConnection && !endpoint.isEmpty() && !m_deviceConnection->isConnected())
        m_deviceConnection->openFromSettings(endpoint);

    m_stack->setCurrentWidget(m_scannerWorkspace);
    if (m_systemMonitorOverlay)
        m_systemMonitorOverlay->hide();
    m_cameraViewLabel->setPixmap(QPixmap());
    m_cameraViewLabel->setProperty(C::PropPlaceholderActive, false);
    m_cameraViewLabel->setText(QStringLiteral(
        "<div style='text-align:center'>"
        "<div style='font-size:22px; font-weight:bold; color:#dceadf'>VORN report workspace</div>"
        "<div style='font-size:14px; color:#a9c4b0'>Connect the configured USB sensor or import a "
        "device-generated report to begin.</div>"
        "<div style='font-size:12px; color:#89a591'>Wellness information only · No automatic diagnosis or "
        "product justification</div></div>"));
    setDeviceStatusText(endpoint.isEmpty() ? QStringLiteral("VORN USB sensor is not configured")
                                           : QStringLiteral("VORN sensor configured · select Check VORN Device"));
    refreshClientContext();
    updateWorkflowStatus();
}

bool CameraViewer::isReadyToScan() const
{
    return m_sessionController->isReadyToScan();
}

// ============================================================================
// Console status and workflow guidance
// ============================================================================

void CameraViewer::appendActivityLog(const QString &tag, const QString &message)
{
    m_console->append(tag, message);
}

void CameraViewer::updateConsoleStatus(bool connected, bool mappingConfigured, const QString &phase)
{
    const QString stateText = mappingConfigured ? m_session->programmedState() : QStringLiteral("not_configured");
    m_console->reportStatus(connected, mappingConfigured, stateText, m_activeClient.name, m_activeClient.sex, phase);
}

void CameraViewer::updateWorkflowStatus()
{
    ++m_workflowRefreshes;
    updateWorkflowIndicators();
    refreshClientContext();
}

void CameraViewer::updateWorkflowIndicators()
{
    const QString name = m_activeClient.name.trimmed();
    const bool hasClient = !name.isEmpty();

    const ScannerStatus scanner(m_sessionController->scannerState(!m_importedReportText.isEmpty()));
    if (m_stepper)
        m_stepper->setCurrentStep(scanner.workflowStep());
    m_actionsCard->setNextStep(scanner.nextStepHint(), scanner.nextStepState());

    if (m_editClientButton)
        m_editClientButton->setEnabled(hasClient);
    if (auto *resultButton = findChild<QPushButton *>(QStringLiteral("wellnessResultButton")))
        resultButton->setEnabled(hasClient);

    const QString statusRole = hasClient ? QStringLiteral("statusSuccess") : QStringLiteral("statusWarning");
    if (auto *sessionBadge = findChild<QLabel *>(QStringLiteral("sessionBadge"))) {
        sessionBadge->setText(hasClient ? QStringLiteral("ACTIVE CLIENT") : QStringLiteral("NO ACTIVE CLIENT"));
        sessionBadge->setToolTip(hasClient ? name : QString());
        setDynamicProperty(sessionBadge, C::PropRole, statusRole);
    }
    m_clientCard->showClientState(name);
}

void CameraViewer::updateNarrationVoiceState(bool speaking)
{
    if (!m_narrationButton)
        return;
    OfflineNarrationGuide *guide = m_narrationGuide;
    const bool valid = guide && guide->isPackValid();
    const bool enabled = guide && guide->isEnabled();

    m_narrationButton->setEnabled(true);
    m_narrationButton->setIcon(panelIcon(style(), speaking  ? QStyle::SP_MediaStop
                                         : enabled ? QStyle::SP_MediaVolume
                                                   : QStyle::SP_MediaVolumeMuted));

    QString text;
    QString state;
    if (!valid) {
        text = QStringLiteral("AI VOICE · PACK MISSING");
        state = QStringLiteral("missing");
    } else if (!enabled) {
        text = QStringLiteral("AI VOICE · MUTED");
        state = QStringLiteral("muted");
    } else if (speaking) {
        text = QStringLiteral("AI VOICE · SPEAKING");
        state = QStringLiteral("speaking");
    } else {
        text = QStringLiteral("AI VOICE · READY");
        state = QStringLiteral("ready");
    }
    if (m_narrationStatusLabel) {
        m_narrationStatusLabel->setText(text);
        setDynamicProperty(m_narrationStatusLabel, C::PropVoiceState, state);
    }

    const auto setAction = [](QAction *action, bool checkable, bool checked, bool usable) {
        if (!action)
            return;
        const QSignalBlocker blocker(action);
        if (checkable)
            action->setChecked(checked);
        action->setEnabled(usable);
    };
    setAction(m_enableVoiceAction, true, enabled, valid);
    setAction(m_automaticGuidanceAction, true,
              QSettings().value(QLatin1String(C::KeyAutomaticGuidance), true).toBool(), valid && enabled);
    setAction(m_playGuideAction, false, false, valid && enabled && !speaking);
    setAction(m_stopNarrationAction, false, false, speaking);

    const QString language = guide ? guide->language() : QString();
    if (valid) {
        const QString name = !guide                             ? QStringLiteral("—")
                             : language == QLatin1String("tl") ? QStringLiteral("Filipino")
                             : language == QLatin1String("cb") ? QStringLiteral("Cebuano")
                                                               : QStringLiteral("English");
        m_narrationButton->setToolTip(
            QStringLiteral("Professional offline operator guidance · %1 · setting is saved").arg(name));
    } else {
        m_narrationButton->setToolTip(
            QStringLiteral("The verified offline narration pack is unavailable or incomplete."));
    }

    if (m_languageCombo) {
        m_languageCombo->setEnabled(valid);
        const int index = m_languageCombo->findData(guide ? language : QStringLiteral("en"));
        if (index >= 0 && index != m_languageCombo->currentIndex()) {
            const QSignalBlocker blocker(m_languageCombo);
            m_languageCombo->setCurrentIndex(index);
        }
    }
}

void CameraViewer::setScanProgress(int secondsElapsed, bool animate)
{
    const int seconds = std::clamp(secondsElapsed, 0, C::ScanDurationSeconds);
    if (m_progressValueLabel)
        m_progressValueLabel->setText(QStringLiteral("%1%").arg(progressPercent(seconds)));
    if (!m_mainProgress)
        return;
    if (!animate || m_mainProgress->value() == seconds) {
        m_mainProgress->setValue(seconds);
        return;
    }
    auto *animation = new QPropertyAnimation(m_mainProgress, "value", m_mainProgress);
    animation->setDuration(C::ProgressAnimationMs);
    animation->setStartValue(m_mainProgress->value());
    animation->setEndValue(seconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ============================================================================
// Client context and responsive layout
// ============================================================================

void CameraViewer::refreshClientContext()
{
    if (!m_scannerWorkspace)
        return;
    ++m_clientContextRefreshes;
    const WorkstationSettings &settings = workstationSettings();
    const bool connected = m_sessionController->linkConnected();
    const bool mapping = !settings.configuredOnPacketHex.isEmpty() && !settings.configuredOffPacketHex.isEmpty();
    const QString name = m_activeClient.name.trimmed();
    const bool hasClient = !name.isEmpty();

    // Anatomy profile from the client's sex, as the scanner panel reads it.
    QString kind = QStringLiteral("neutral");
    if (m_scannerChart) {
        m_scannerChart->setAnatomyProfile(m_activeClient.sex);
        kind = m_scannerChart->anatomyProfile();
    }
    const bool gendered = kind != QLatin1String("neutral");

    if (m_genderCard && m_genderAvatar && m_genderCaption && m_genderValue) {
        m_genderValue->setText(kind == QLatin1String("female") ? QStringLiteral("FEMALE")
                               : kind == QLatin1String("male") ? QStringLiteral("MALE")
                                                               : QStringLiteral("NOT SET"));
        m_genderCaption->setText(gendered ? QStringLiteral("ANATOMY PROFILE") : QStringLiteral("CLIENT PROFILE"));
        if (m_genderCard->property(C::PropProfileKind).toString() != kind) {
            m_genderCard->setProperty(C::PropProfileKind, kind);
            m_genderAvatar->clear();
            m_genderAvatar->setVisible(gendered);
            if (gendered) {
                const QString path = applicationFolder() + QLatin1String(C::GenderAvatarFolder)
                                     + QLatin1String(kind == QLatin1String("female") ? C::FemaleAvatarFile
                                                                                      : C::MaleAvatarFile);
                QPixmap picture(path);
                if (!picture.isNull()) {
                    picture = picture.copy(0, 0, picture.width(), std::min(picture.height(), picture.width()));
                    m_genderAvatar->setPixmap(picture.scaled(m_genderAvatar->size() - QSize(4, 4),
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation));
                }
            }
            repolish(m_genderCard);
        }
        m_genderCard->setToolTip(gendered
                                     ? QStringLiteral("The central scan sequence is using %1 anatomical visuals.").arg(kind)
                                     : QStringLiteral("Select a client to load gender-aware anatomical visuals."));
    }

    if (m_clientContextLabel) {
        const QString profileWord = kind == QLatin1String("female") ? QStringLiteral("FEMALE PROFILE")
                                    : kind == QLatin1String("male") ? QStringLiteral("MALE PROFILE")
                                                                    : QStringLiteral("NEUTRAL VISUALS");
        m_clientContextLabel->setText(
            hasClient ? QStringLiteral("CLIENT · %1    •    %2")
                            .arg(elideText(name, C::ClientBannerNameCut).toUpper(), profileWord)
                      : QStringLiteral("NO CLIENT SELECTED · %1").arg(profileWord));
        setDynamicProperty(m_clientContextLabel, C::PropClientReady, hasClient);
    }

    const ScannerStatus scanner(m_sessionController->scannerState(!m_importedReportText.isEmpty()));
    const QString phase = ScannerStatus::phaseName(scanner.phase());
    if (m_mainStatusLabel) {
        m_mainStatusLabel->setText(scanner.statusText());
        setDynamicProperty(m_mainStatusLabel, C::PropScannerPhase, phase);
    }
    if (m_phaseBadge) {
        m_phaseBadge->setText(scanner.badgeText());
        setDynamicProperty(m_phaseBadge, C::PropScannerPhase, phase);
    }

    int seconds = 0;
    if (m_session->scanCompleted())
        seconds = C::ScanDurationSeconds;
    else if (m_session->scanPending() || m_session->scanActive())
        seconds = std::max(0, C::ScanDurationSeconds - m_session->remainingSeconds());
    if (m_progressValueLabel) {
        m_progressValueLabel->setText(QStringLiteral("%1%").arg(progressPercent(seconds)));
        setDynamicProperty(m_progressValueLabel, C::PropScannerPhase, phase);
    }
    for (const char *cardName : {"vornTimerCard", "vornProgressCard"}) {
        if (auto *card = m_scannerWorkspace->findChild<QWidget *>(QLatin1String(cardName)))
            setDynamicProperty(card, C::PropScannerPhase, phase);
    }

    if (m_startScanButton)
        m_startScanButton->setEnabled(!m_session->scanPending() && !m_session->scanActive() && isReadyToScan());
    if (m_showResultButton)
        m_showResultButton->setEnabled(m_session->scanCompleted());

    if (m_scannerChart)
        m_scannerChart->setScanning(m_session->scanActive());
    if (m_activityChart) {
        m_activityChart->setLinked(connected);
        m_activityChart->setScanning(m_session->scanActive());
        double fraction = 0.0;
        if (m_session->scanCompleted())
            fraction = 1.0;
        else if (m_session->scanPending() || m_session->scanActive())
            fraction = double(C::ScanDurationSeconds - m_session->remainingSeconds()) / C::ScanDurationSeconds;
        m_activityChart->setProgress(std::clamp(fraction, 0.0, 1.0));
    }

    updateConsoleStatus(connected, mapping, phase);
    // The stepper and the next-step hint follow the same scan and device
    // state, so they never lag behind the scanner workspace.
    updateWorkflowIndicators();
}

void CameraViewer::showClientSummary()
{
    m_clientCard->showClient(m_activeClient, activeClientConcern(), activeClientGoal());
    m_clientCard->forgetSizeClass();
    QTimer::singleShot(0, this, [this] {
        QResizeEvent event(size(), size());
        QCoreApplication::sendEvent(this, &event);
    });
}

void CameraViewer::placeSystemMonitorOverlay()
{
    if (!m_systemMonitorOverlay || !m_cameraCard)
        return;
    SystemMonitorWidget *overlay = m_systemMonitorOverlay;
    overlay->move(m_cameraCard->width() - overlay->width() - C::OverlayMargin,
                  m_cameraCard->height() - overlay->height() - C::OverlayMargin);
}

void CameraViewer::applyResponsiveVisibility()
{
    const int scannerWidth = m_cameraCard ? m_cameraCard->width() : width();
    if (m_scannerWorkspace) {
        const bool compact = scannerWidth < C::CompactScannerBelow;
        if (m_scannerWorkspace->property(C::PropCompact).toBool() != compact
            || !m_scannerWorkspace->property(C::PropCompact).isValid()) {
            setDynamicProperty(m_scannerWorkspace, C::PropCompact, compact);
            // The compact rules select the panel's title, countdown, deck,
            // narration card and buttons through the panel's property: a
            // child keeps its old look until it is polished again itself.
            for (const char *name : CompactStyledChildren) {
                const QList<QWidget *> children = m_scannerWorkspace->findChildren<QWidget *>(QLatin1String(name));
                for (QWidget *child : children)
                    repolish(child);
            }
            fitCountdownText();
        }
        for (const WidthRule &rule : ScannerRules) {
            if (auto *widget = m_scannerWorkspace->findChild<QWidget *>(QLatin1String(rule.objectName)))
                widget->setVisible(scannerWidth > rule.limit);
        }
        const QList<QWidget *> widgets = m_scannerWorkspace->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            if (widget->property(C::PropProgressLandmark).toBool())
                widget->setVisible(scannerWidth > LandmarkLimit);
        }
    }

    const int columnWidth = m_leftColumn ? m_leftColumn->width() : width();
    if (columnWidth > 609)
        m_brandBar->setLogoSize(QSize(124, 84));
    else if (columnWidth > 469)
        m_brandBar->setLogoSize(QSize(96, 68));
    else
        m_brandBar->setLogoSize(QSize(76, 58));
    for (const WidthRule &rule : ColumnRules) {
        if (auto *widget = findChild<QWidget *>(QLatin1String(rule.objectName))) {
            widget->setVisible(columnWidth > rule.limit);
            // A caption with no text (no address or contact in the branding)
            // shows nothing, yet an empty label still takes a line of the
            // column's height from the activity console: it gets none.
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                const bool blank = label->text().trimmed().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull();
                const QVariant kept = label->property(BlankCaptionMaximumProperty);
                if (blank && !kept.isValid()) {
                    label->setProperty(BlankCaptionMaximumProperty, label->maximumHeight());
                    label->setMaximumHeight(0);
                } else if (!blank && kept.isValid()) {
                    label->setMaximumHeight(kept.toInt());
                    label->setProperty(BlankCaptionMaximumProperty, QVariant());
                }
            }
        }
    }

    m_clientCard->applySizeClass(clientSizeClassFor(columnWidth));
}

// ============================================================================
// Window events
// ============================================================================

bool CameraViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Dragging the splitter resizes the columns without resizing the window.
    if (event->type() == QEvent::Resize && (watched == m_cameraCard || watched == m_leftColumn))
        relayoutForSize();
    return QWidget::eventFilter(watched, event);
}

QList<int> CameraViewer::squareFittedSizes(const QList<int> &sizes, int scannerHeight, int leftMinimum)
{
    // The scanner frame keeps its content square and centred; a right pane
    // wider than it is tall leaves empty strips beside the square. That width
    // goes to the left column instead. A narrower pane is left as it is.
    if (sizes.size() != 2 || scannerHeight <= 0)
        return sizes;
    const int surplus = sizes.at(1) - scannerHeight;
    if (surplus <= 0)
        return sizes;
    const int left = std::max(sizes.at(0) + surplus, leftMinimum);
    return {left, sizes.at(0) + sizes.at(1) - left};
}

void CameraViewer::fitScannerColumnToSquare()
{
    if (!m_splitter || !m_scannerFrame || !m_leftColumn)
        return;
    const QList<int> sizes = m_splitter->sizes();
    // Never below the frame's own minimum, which the splitter keeps anyway.
    const int side = std::max(m_scannerFrame->height(), m_scannerFrame->minimumWidth());
    const QList<int> fitted = squareFittedSizes(sizes, side, m_leftColumn->minimumWidth());
    if (fitted != sizes)
        m_splitter->setSizes(fitted);
}

void CameraViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    }
    event->accept();
}

void CameraViewer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QMutexLocker locker(&m_frameMutex);
    if (m_lastFrame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage scaled = m_lastFrame.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

void CameraViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new window size fits the scanner pane to its square again, after the
    // splitter has placed its panes; a width the operator gave the panes by
    // dragging the handle stands until then.
    if (event->size() != event->oldSize() && !m_squareFitQueued) {
        m_squareFitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_squareFitQueued = false;
            fitScannerColumnToSquare();
        });
    }
    relayoutForSize();
}

void CameraViewer::fitCountdownText()
{
    // The timer card keeps the width of a "01:00" countdown; a word such as
    // "DEMO COMPLETE" gets a smaller size instead of widening the card and
    // squeezing the workspace title beside it.
    if (!m_countdownLabel)
        return;
    if (!m_countdownLabel->styleSheet().isEmpty()) {
        // Back to the application sheet's size before measuring.
        m_countdownLabel->setStyleSheet(QString());
        repolish(m_countdownLabel);
    }
    // The room is what the running countdown takes in the sheet's own font,
    // so a word shown at the end leaves the card as wide as it was.
    const int room = std::min(C::TimerTextWidth,
                              std::max(m_countdownLabel->minimumWidth(),
                                       QFontMetrics(m_countdownLabel->font()).horizontalAdvance(QStringLiteral("01:00"))));
    QFont font = m_countdownLabel->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    if (QFontMetrics(font).horizontalAdvance(m_countdownLabel->text()) <= room)
        return;
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 20.0;
    while (size > 8.0) {
        size -= 0.5;
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(m_countdownLabel->text()) <= room)
            break;
    }
    // Three ids, so the rule outranks the application sheet's countdown rules.
    m_countdownLabel->setStyleSheet(
        QStringLiteral("#vornMainWorkspace #vornTimerCard #vornCountdownLabel { font-size: %1pt; letter-spacing: 0px; }")
            .arg(size));
}

void CameraViewer::showDoctorPlaceholder()
{
    if (!m_cameraViewLabel)
        return;
    const QSize size = WelcomePicture::pictureSize(m_cameraViewLabel->contentsRect().size());
    if (m_cameraViewLabel->property(C::PropPlaceholderActive).toBool() && size == m_doctorPlaceholderSize)
        return;
    // The photograph is chosen once and kept for the window's lifetime.
    if (m_doctorPlaceholderPath.isEmpty())
        m_doctorPlaceholderPath = WelcomePicture::choosePhotograph(
            applicationFolder() + QLatin1String(C::DoctorPhotoFolder), m_placeholderGender);
    const QImage picture = WelcomePicture::paint(size, m_doctorPlaceholderPath, QApplication::font());
    m_cameraViewLabel->setAlignment(Qt::AlignCenter);
    m_cameraViewLabel->setPixmap(QPixmap::fromImage(picture));
    m_cameraViewLabel->setProperty(C::PropPlaceholderActive, true);
    if (m_systemMonitorOverlay)
        m_systemMonitorOverlay->hide();
    m_doctorPlaceholderSize = size;
    m_cameraViewLabel->update();
}

void CameraViewer::relayoutForSize()
{
    // The welcome picture follows the camera view's size.
    if (m_stack && m_cameraViewLabel && m_stack->currentWidget() == m_cameraViewLabel
        && m_cameraViewLabel->property(C::PropPlaceholderActive).toBool())
        showDoctorPlaceholder();
    if (m_systemMonitorOverlay && m_cameraCard) {
        m_systemMonitorOverlay->resize(int(m_cameraCard->width() * 0.25), int(m_cameraCard->height() * 0.12));
        placeSystemMonitorOverlay();
    }
    applyResponsiveVisibility();
    QTimer::singleShot(0, this, [this] {
        m_clientCard->fitTexts();
        m_console->scrollToNewest();
    });
}

void CameraViewer::closeEvent(QCloseEvent *event)
{
    QString text;
    if (!stopCamera(&text)) {
        // The worker stays in place; a later close tries again.
        qCWarning(lcWindowCamera).noquote() << "[Camera]" << text;
        event->ignore();
        showWarning(QStringLiteral("Camera is still stopping"),
                             text + QStringLiteral("\n\nPlease wait a moment and close the application again."));
        return;
    }
    QWidget::closeEvent(event);
}

void CameraViewer::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

int CameraViewer::clientSizeClass() const
{
    return m_clientCard->sizeClass();
}
