#include "workspace/CameraViewer.h"

#include "charts/SquareScannerFrame.h"
#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"
#include "narration/GuidanceController.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "report/CompletedUsbScan.h"
#include "results/ResultWorkspaceContext.h"
#include "results/IntakeWellnessResult.h"
#include "results/ResultWorkspaceDialog.h"
#include "storage/Branding.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ActivityConsole.h"
#include "workspace/BrandBar.h"
#include "workspace/CameraCaptureHost.h"
#include "workspace/CameraView.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/ClientWellnessClipsBox.h"
#include "workspace/DisclaimerDialog.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/LayoutRules.h"
#include "workspace/LiveTelemetryCard.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/ScanSoundBank.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/SessionActionsCard.h"
#include "workspace/SystemMonitorWidget.h"
#include "workspace/ToolsMenu.h"
#include "workspace/WelcomePicture.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceLogging.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/ScanSessionController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;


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
    m_camera = new CameraCaptureHost(this);
    connect(m_camera, &CameraCaptureHost::cameraReady, this, [this](const QSize &size, double rate) {
        showInformation(QStringLiteral("Camera connected"), QStringLiteral("The microscope is ready at %1 × %2 (%3 fps).")
                                                                 .arg(size.width())
                                                                 .arg(size.height())
                                                                 .arg(rate, 0, 'f', 0));
    });
    m_deviceLink = new DeviceLinkController(applicationFolder(), this);
    m_deviceConnection = m_deviceLink->connection();

    m_sessionController = new ScanSessionController(
        &m_activeClient, [this] { return m_deviceConnection && m_deviceConnection->isConnected(); }, this);
    m_session = m_sessionController->session();
    m_sounds = new ScanSoundBank(this);
    m_session->setScanSoundEnabled(m_sounds->isEnabled());
    m_guidance = new GuidanceController(QString::fromLatin1(C::DefaultGuideLanguage), this);
    m_session->setNarrationIdleProbe([this] { return m_guidance->isIdle(); });
    m_toolsMenu = new ToolsMenu(this);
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
    // The voice card shows the stored voice state from the first paint; the
    // guide and its player come later.
    updateNarrationVoiceState(false);
    connectSignals();
    connectScanSession();

    QScreen *screen = QGuiApplication::primaryScreen();
    m_splitter->setSizes(LayoutRules::splitterSizesFor(screen ? screen->availableGeometry().width() : -1));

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
    m_camera->release();
}

bool CameraViewer::stopCamera(QString *message)
{
    return m_camera->stop(message);
}

bool CameraViewer::startCameraCaptureThread(CameraCaptureWorker *worker)
{
    return m_camera->start(worker);
}

CameraCaptureWorker *CameraViewer::captureWorker() const
{
    return m_camera->worker();
}

QThread *CameraViewer::captureThread() const
{
    return m_camera->thread();
}

void CameraViewer::fillFindingsCatalogue()
{
    m_findings = FindingsTable::load(applicationFolder() + QLatin1String(C::AnomalyFolder));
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
    const DeviceLinkController::DeviceAction action = DeviceLinkController::deviceActionFor(workstationSettings());
    setButtonText(m_deviceActionButton, DeviceLinkController::deviceActionCaption(action));
    m_deviceActionButton->setToolTip(DeviceLinkController::deviceActionToolTip(action));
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
    m_clipsBox = new ClientWellnessClipsBox(this);
}

QWidget *CameraViewer::buildCameraCard()
{
    m_cameraCard = new QWidget(this);
    m_cameraCard->setObjectName(QStringLiteral("cameraCard"));
    m_cameraCard->setProperty(C::PropCard, true);
    m_cameraCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack = new QStackedLayout(m_cameraCard);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_cameraViewLabel = new CameraView(m_cameraCard);
    m_cameraViewLabel->installEventFilter(this);
    m_stack->addWidget(m_cameraViewLabel);
    m_scannerWorkspace = new ScannerWorkspace(m_cameraCard);
    m_scannerChart = m_scannerWorkspace->scannerChart();
    m_mainStatusLabel = m_scannerWorkspace->mainStatusLabel();
    m_startScanButton = m_scannerWorkspace->startScanButton();
    m_showResultButton = m_scannerWorkspace->showResultButton();
    m_soundButton = m_scannerWorkspace->soundButton();
    m_narrationButton = m_scannerWorkspace->narrationButton();
    m_languageCombo = m_scannerWorkspace->languageCombo();
    m_playGuideAction = m_scannerWorkspace->playGuideAction();
    m_stopNarrationAction = m_scannerWorkspace->stopNarrationAction();
    m_enableVoiceAction = m_scannerWorkspace->enableVoiceAction();
    m_automaticGuidanceAction = m_scannerWorkspace->automaticGuidanceAction();
    m_voiceSettingsAction = m_scannerWorkspace->voiceSettingsAction();
    m_stack->addWidget(m_scannerWorkspace);

    auto *overlay = new SystemMonitorWidget(m_cameraCard);
    overlay->setMinimumSize(240, 100);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_systemMonitorOverlay = overlay;
    placeSystemMonitorOverlay();
    overlay->raise();
    overlay->show();

    return m_cameraCard;
}

// ============================================================================
// Wiring and timers
// ============================================================================

void CameraViewer::connectSignals()
{
    connect(m_deviceLink, &DeviceLinkController::programmedStateResetNeeded, this,
            [this] { m_session->resetProgrammedState(); });
    connect(m_deviceConnection, &VornConnection::connectionChanged, this,
            [this](bool connected, const QString &message) { onDeviceDisconnectedDuringScan(connected, message); });
    connect(m_deviceConnection, &VornConnection::packetReceived, this,
            [this](const QByteArray &packet) { onDevicePacketState(packet); });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { confirmExit(); });
    connect(m_narrationButton, &QToolButton::clicked, this, [this] { narrateCurrentResult(); });
    connect(m_playGuideAction, &QAction::triggered, this, [this] { narrateCurrentResult(); });
    connect(m_stopNarrationAction, &QAction::triggered, m_guidance, &GuidanceController::stop);
    connect(m_guidance, &GuidanceController::guideReady, this, [this] { updateNarrationVoiceState(false); });
    connect(m_guidance, &GuidanceController::speakingChanged, this,
            [this](bool speaking) { onNarrationStateChanged(speaking); });
    connect(m_toolsMenu, &ToolsMenu::deviceSetupRequested, this, [this] { openDeviceSetup(); });
    connect(m_toolsMenu, &ToolsMenu::cameraRetryRequested, this, [this] {
        showFeatureUnavailable(QStringLiteral("Camera unavailable"),
                               QStringLiteral("Camera capture is not available in this build."));
    });
    connect(m_toolsMenu, &ToolsMenu::voiceGuideRequested, this, [this] { openVoiceGuideSettings(); });
    connect(m_toolsMenu, &ToolsMenu::exitRequested, this, [this] { close(); });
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
    connect(m_actionsCard->wellnessResultButton(), &QPushButton::clicked, this,
            [this] { showIntakeWellnessResult(); });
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
    // on screen. Until then the narration card shows the stored state.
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
    m_sounds->setEnabled(on);
    m_session->setScanSoundEnabled(on);
    updateScannerSoundButton();
    if (on && m_session->scanActive())
        m_sounds->restartActive();
}

void CameraViewer::updateScannerSoundButton()
{
    m_scannerWorkspace->showScanSoundEnabled(m_sounds->isEnabled());
}

void CameraViewer::onGuideLanguageChosen(int index)
{
    if (index < 0)
        return;
    m_guidance->chooseLanguage(m_languageCombo->itemData(index).toString());
    updateNarrationVoiceState(false);
    m_guidance->playReadyCue();
}

OfflineNarrationGuide *CameraViewer::ensureNarrationGuide()
{
    return m_guidance->ensureGuide();
}

bool CameraViewer::adoptNarrationGuide(OfflineNarrationGuide *guide)
{
    return m_guidance->adoptGuide(guide);
}

void CameraViewer::onNarrationStateChanged(bool speaking)
{
    updateNarrationVoiceState(speaking);
    if (speaking) {
        m_sounds->stop(ScanSession::Sound::Active);
        m_sounds->stop(ScanSession::Sound::Packet);
    } else if (m_session->scanActive() && m_sounds->isEnabled()) {
        m_sounds->restartActive();
    }
}

void CameraViewer::onEnableVoiceToggled(bool on)
{
    m_guidance->setVoiceEnabled(on);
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
    ResultWorkspaceContext context;
    context.record = m_session->currentResult();
    context.completed = m_session->scanCompleted();
    context.sessionId = m_session->sessionId();
    context.scanTime = m_session->sessionCompletedAt().isValid() ? m_session->sessionCompletedAt()
                                                                : m_session->sessionStartedAt();
    context.ensureGuide = [this] { return ensureNarrationGuide(); };
    context.workstation = m_context.get();
    context.viewer = this;
    context.reopen = [this] { showDetailedVornConsultationResult(); };
    ResultWorkspaceDialog::run(context);
}

void CameraViewer::showIntakeWellnessResult()
{
    IntakeWellnessResult(m_context.get()).showIntakeWellnessResult(this);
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
    GuidanceSituation situation;
    situation.scanPending = m_session->scanPending();
    situation.scanActive = m_session->scanActive();
    situation.scanCompleted = m_session->scanCompleted();
    situation.remainingSeconds = m_session->remainingSeconds();
    situation.result = m_session->currentResult();
    situation.hasClient = !m_activeClient.name.trimmed().isEmpty();
    situation.deviceConnected = m_session->deviceConnected();
    situation.programmedState = m_session->programmedState();
    m_guidance->narrate(situation);
}

void CameraViewer::showToolsMenu(const QPoint &globalPosition)
{
    m_toolsMenu->popup(globalPosition);
}

void CameraViewer::openDeviceSetup()
{
    DeviceSetupDialog::showWellnessDeviceDialog(m_deviceConnection, m_context.get(), this, [this](DeviceSetupDialog &dialog) {
        dialog.startLiveStateFrom(m_session->programmedState());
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
    applyDeviceOutcome(m_deviceLink->checkConfiguredDevice());
}

void CameraViewer::applyDeviceOutcome(const DeviceLinkController::Outcome &outcome)
{
    m_session->setDeviceConnected(outcome.connected);
    if (!outcome.statusText.isEmpty())
        setDeviceStatusText(outcome.statusText);
    updateWorkflowStatus();
    if (!outcome.title.isEmpty())
        m_context->showMessage(outcome.kind, outcome.title, outcome.text, this);
}

void CameraViewer::startVornSession()
{
    if (m_session->demoMode()) {
        m_stack->setCurrentWidget(m_scannerWorkspace);
        refreshClientContext();
        return;
    }
    const DeviceLinkController::Outcome outcome = m_deviceLink->prepareSession(!m_activeClient.name.trimmed().isEmpty());
    using Step = DeviceLinkController::Outcome::Step;
    if (outcome.step == Step::NeedsClient || outcome.step == Step::NeedsSetup) {
        showInformation(outcome.title, outcome.text);
        return;
    }
    if (outcome.step == Step::OpenFailed) {
        m_session->setDeviceConnected(false);
        showWarning(outcome.title, outcome.text);
        updateWorkflowStatus();
        return;
    }
    m_session->setDeviceConnected(outcome.connected);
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
    m_guidance->playCue(cue);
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
    m_scannerWorkspace->bindSession(session);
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
    m_sounds->play(sound);
}

void CameraViewer::stopScanSound(ScanSession::Sound sound)
{
    m_sounds->stop(sound);
}

void CameraViewer::stopScanSounds()
{
    m_sounds->stopAll();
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
        qCWarning(lcWindowDevice).noquote() << cameraMessage;

    const QString endpoint = settings.configuredDeviceEndpoint;
    m_deviceLink->openConfiguredWhenDown();

    m_stack->setCurrentWidget(m_scannerWorkspace);
    if (m_systemMonitorOverlay)
        m_systemMonitorOverlay->hide();
    m_cameraViewLabel->showReportWorkspaceNotice();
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
    m_actionsCard->wellnessResultButton()->setEnabled(hasClient);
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
    // Before the guide is made the card shows the stored switch and language
    // and the pack's check, never start-up defaults.
    const VoiceCardState voice = m_guidance->voiceCardState();
    m_scannerWorkspace->showNarrationState(true, voice.packValid, voice.enabled, speaking, voice.language,
                                           QSettings().value(QLatin1String(C::KeyAutomaticGuidance), true).toBool());
}

void CameraViewer::setScanProgress(int secondsElapsed, bool animate)
{
    m_scannerWorkspace->setScanProgress(secondsElapsed, animate);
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

    m_scannerWorkspace->showClientProfile(name, m_activeClient.sex);
    const ScannerStatus scanner(m_sessionController->scannerState(!m_importedReportText.isEmpty()));
    const QString phase = ScannerStatus::phaseName(scanner.phase());
    int seconds = 0;
    if (m_session->scanCompleted())
        seconds = C::ScanDurationSeconds;
    else if (m_session->scanPending() || m_session->scanActive())
        seconds = std::max(0, C::ScanDurationSeconds - m_session->remainingSeconds());
    m_scannerWorkspace->showStatus(scanner, seconds);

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
    m_scannerWorkspace->applyWidth(m_cameraCard ? m_cameraCard->width() : width());

    const int columnWidth = m_leftColumn ? m_leftColumn->width() : width();
    if (columnWidth > 609)
        m_brandBar->setLogoSize(QSize(124, 84));
    else if (columnWidth > 469)
        m_brandBar->setLogoSize(QSize(96, 68));
    else
        m_brandBar->setLogoSize(QSize(76, 58));
    LayoutRules::applyColumnRules(this, columnWidth);

    m_clientCard->applySizeClass(LayoutRules::clientSizeClassFor(columnWidth));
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

void CameraViewer::fitScannerColumnToSquare()
{
    if (!m_splitter || !m_scannerFrame || !m_leftColumn)
        return;
    const QList<int> sizes = m_splitter->sizes();
    // Never below the frame's own minimum, which the splitter keeps anyway.
    const int side = std::max(m_scannerFrame->height(), m_scannerFrame->minimumWidth());
    const QList<int> fitted = LayoutRules::squareFittedSizes(sizes, side, m_leftColumn->minimumWidth());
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

void CameraViewer::showDoctorPlaceholder()
{
    if (m_cameraViewLabel && m_cameraViewLabel->showWelcomePicture(m_placeholderGender) && m_systemMonitorOverlay)
        m_systemMonitorOverlay->hide();
}

QString CameraViewer::doctorPlaceholderPath() const
{
    return m_cameraViewLabel->welcomePicturePath();
}

QSize CameraViewer::doctorPlaceholderSize() const
{
    return m_cameraViewLabel->welcomePictureSize();
}

void CameraViewer::relayoutForSize()
{
    // The welcome picture follows the camera view's size.
    if (m_stack && m_cameraViewLabel && m_stack->currentWidget() == m_cameraViewLabel
        && m_cameraViewLabel->welcomePictureShown())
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
        qCWarning(lcCamera).noquote() << text;
        event->ignore();
        showWarning(QStringLiteral("Camera is still stopping"),
                             text + QStringLiteral("\n\nPlease wait a moment and close the application again."));
        return;
    }
    // A completed scan still on its way into the history is never cut off:
    // the close waits for it as it waits for the camera, and is refused
    // when the save takes longer.
    if (!m_sessionController->waitForHistorySave(C::HistorySaveWaitMs)) {
        const QString saving = QString::fromUtf8(C::HistoryStillSavingText);
        qCWarning(lcReportHistory).noquote() << saving;
        event->ignore();
        showWarning(QString::fromUtf8(C::HistoryStillSavingTitle), saving + QString::fromUtf8(C::CloseAgainText));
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

OfflineNarrationGuide *CameraViewer::narrationGuide() const
{
    return m_guidance->guide();
}

int CameraViewer::hoverSoundPlays() const
{
    return m_toolsMenu->hoverSoundPlays();
}
