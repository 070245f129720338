/*
 * Builds the workstation's main window and ties the device link, scan session, camera, voice guide
 * and report import together, handing most of the work on to them. Device packets and connection
 * changes go to the session controller, camera frames to the camera card, and user actions mostly
 * to the flows object. The active client is held here and shared by pointer with the session,
 * flows, status and narration parts. Layout is driven by resizes of the window and, through an
 * event filter, of its two columns. A close passes several waits for unfinished work and can be
 * refused.
 */
#include "workspace/CameraViewer.h"

#include "charts/SquareScannerFrame.h"
#include "charts/VornActivityChart.h"
#include "device/DeviceLinkController.h"
#include "device/VornConnection.h"
#include "liveblood/CameraController.h"
#include "liveblood/EducationVideos.h"
#include "liveblood/FindingsCatalogue.h"
#include "liveblood/LiveBloodController.h"
#include "narration/GuidanceController.h"
#include "narration/OfflineNarrationGuide.h"
#include "report/PrintRun.h"
#include "report/ReportConstants.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "results/IntakeWellnessResult.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "storage/Branding.h"
#include "storage/StorageLogging.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ActivityConsole.h"
#include "workspace/BrandBar.h"
#include "workspace/CameraCard.h"
#include "workspace/CameraView.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/FullScreenFit.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/LayoutRules.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/MicroscopePage.h"
#include "workspace/NarrationControls.h"
#include "workspace/ScanSoundBank.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/SessionActionsCard.h"
#include "workspace/ToolsMenu.h"
#include "workspace/VornImportConstants.h"
#include "workspace/VornReportImport.h"
#include "workspace/WelcomePicture.h"
#include "workspace/WindowReportImportHost.h"
#include "workspace/WorkflowStatusView.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/WorkspaceColumn.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceFlows.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScanSessionController.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

namespace {

// Ends each box that refuses a close while something is still being saved.
constexpr char kCloseAgainText[] = "\n\nPlease wait a moment and close the application again.";
// The title of a print's failure told after its window was closed.
constexpr char kClosedWindowPrintTitle[] = "Print from a closed window";

} // namespace

// The order of construction matters. The device link and session come first, then the context that
// the camera and live blood controllers need, then the two columns, and only then the flows,
// status view and narration controls, which are given pointers to widgets made in those columns.
// Signals are connected last, when their senders and receivers exist. Moving a column below the
// flows would hand them pointers that are not set yet.
CameraViewer::CameraViewer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(C::kWindowObjectName));
    const Branding branding = loadBranding();
    setWindowTitle(QString::fromUtf8("VORNEXA — %1 — %2 v%3")
                       .arg(clinicName(), branding.productName, QLatin1String(C::kApplicationVersion)));
    resize(C::kInitialWidth, C::kInitialHeight);

    m_networkManager = new QNetworkAccessManager(this);
    m_deviceLink = new DeviceLinkController(applicationFolder(), this);
    m_deviceConnection = m_deviceLink->connection();

    // The controller gets the address of the client held by this window, so it works on the same
    // client as the other parts and not on a copy. The connection is asked at each call of the
    // lambda, not once here.
    m_sessionController = new ScanSessionController(
        &m_activeClient, [this] { return m_deviceConnection && m_deviceConnection->isConnected(); }, this);
    m_session = m_sessionController->session();
    // While a scan is pending or runs, the UDP device it started with is
    // the only one whose packets count, however long it pauses.
    m_deviceConnection->setDeviceHold(
        [session = m_session] { return session->scanPending() || session->scanActive(); });
    m_sounds = new ScanSoundBank(this);
    m_session->setScanSoundEnabled(m_sounds->isEnabled());
    m_guidance = new GuidanceController(QString::fromLatin1(C::kDefaultGuideLanguage), this);
    // The probe looks at the guide whenever the session asks, so the answer is the state at that
    // moment and not the one at start-up.
    m_session->setNarrationIdleProbe([this] { return m_guidance->isIdle(); });
    m_toolsMenu = new ToolsMenu(this);
    m_context = std::make_unique<WorkspaceContext>(m_session, [this](const QString &cue) { m_guidance->playCue(cue); });
    // The camera and the findings catalogue come before the widgets.
    m_camera = new CameraController(this);
    // If this callback runs while the window is still being built, the refresh finds no status
    // view and leaves the widgets alone.
    m_liveBlood = new LiveBloodController(m_context.get(), this, [this] { updateWorkflowStatus(); });
    m_camera->setWorkstation(m_context.get(), this);
    m_sessionController->syncSessionInputs();
    // A print whose window was closed before it ended: a failure is told
    // over the workstation.
    PrintRun::setUnheardFailureTeller(this, [this](const ReceiptJobResult &job) {
        // A job's end replaces the "may still print" told before it.
        if (job.settlesUnknown)
            m_context->messages().closeShownMessage();
        // A job that ended well is told as information and any other as a warning. The earlier box
        // is closed first, so that two statements about the same job do not stand together.
        m_context->messages().showDetailedMessage(
            job.ok ? MessagePresenter::Kind::Information : MessagePresenter::Kind::Warning,
            QString::fromUtf8(kClosedWindowPrintTitle), job.message, job.detail, this);
    });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(8);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("mainWorkspaceSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(C::kSplitterHandleWidth);
    m_splitter->addWidget(buildLeftColumn());
    m_scannerFrame = new SquareScannerFrame(buildCameraCard(), this);
    m_splitter->addWidget(m_scannerFrame);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    root->addWidget(m_splitter, 1);
    // The pointers are collected as they stand now, so the clock strip, actions card, chart and
    // camera card must have been built by the lines above.
    m_flows = std::make_unique<WorkspaceFlows>(
        WorkspaceFlows::Parts{this, &m_activeClient, m_context.get(), m_sessionController, m_deviceLink, m_camera,
                              m_guidance, m_sounds, m_clockStrip, m_actionsCard, m_activityChart, m_cameraCard});
    // From here on updateWorkflowIndicators, refreshClientContext and updateConsoleStatus take
    // effect; before this line they return without touching a view.
    m_status = std::make_unique<WorkflowStatusView>(
        m_sessionController, &m_activeClient, WorkflowStatusView::Views{m_leftColumn, m_scannerWorkspace, m_stepper});
    m_narration =
        new NarrationControls(m_guidance, m_sounds, m_sessionController, &m_activeClient, m_scannerWorkspace, this);

    m_flows->placeDeviceActionButton();
    m_narration->updateSoundButton();
    // The voice card shows the stored voice state from the first paint; the
    // guide and its player come later.
    m_narration->updateVoiceState(false);
    connectSignals();

    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the width is passed as -1, which tells the layout rule that no
    // screen width is known.
    m_splitter->setSizes(LayoutRules::splitterSizesFor(screen ? screen->availableGeometry().width() : -1));

    // These filters come after the columns, flows and status view are built, because a resize seen
    // by them runs a whole layout pass over the client card, console and scanner workspace.
    m_cameraCard->installEventFilter(this);
    m_leftColumn->installEventFilter(this);
    m_flows->startTimersAndCues();
    refreshClientContext();
    showMaximized();
    m_liveBlood->loadEducationVideos(educationVideosFolder());

    // The device is opened only after the window is on screen.
    QTimer::singleShot(C::kWorkspaceModeDelayMs, this, [this] { applyWorkspaceMode(); });
}

// Defined here and not in a header because deleting what the unique_ptr members hold needs the
// complete types, which this file includes.
CameraViewer::~CameraViewer() = default;

// The settings are read at the moment of the retry, so a camera index or resolution stored since
// the start is the one used.
void CameraViewer::retryCameraConnection()
{
    m_camera->retryCameraConnection(workstationSettings().lastCameraIndex, workstationSettings().lastCameraResolution);
}

// Builds the column and keeps pointers to the parts that connectSignals and the flows use later.
// It returns the scroll pane around the column, not the column itself: the splitter holds the
// pane, while the resize filter watches the column inside it.
QWidget *CameraViewer::buildLeftColumn()
{
    m_stepper = new WorkflowStepper(this);
    m_stepper->setToolTip(
        QStringLiteral("Select a workflow step to open its action. Use Left/Right and Enter from the keyboard."));
    // The flows do not exist yet when this handler is set. It looks up m_flows only when a step is
    // activated, so no step may be activated before the constructor has made them.
    m_stepper->setStepActivatedHandler([this](int step) { m_flows->onWorkflowStepActivated(step); });
    auto *column = new WorkspaceColumn(m_activeClient, m_stepper, this);
    m_leftColumn = column;
    m_leftPane = column->makeScrollPane(this);
    m_brandBar = column->brandBar();
    m_menuButton = m_brandBar->menuButton();
    m_exitButton = m_brandBar->exitButton();
    m_clockStrip = column->clockStrip();
    m_actionsCard = column->actionsCard();
    m_newClientButton = m_actionsCard->newClientButton();
    m_prepareDeviceButton = m_actionsCard->prepareDeviceButton();
    m_deviceActionButton = m_actionsCard->deviceActionButton();
    m_editClientButton = m_actionsCard->editClientButton();
    m_clientCard = column->clientCard();
    m_console = column->console();
    m_activityChart = column->activityChart();
    return m_leftPane;
}

// Needs m_liveBlood, which is given the note panel here, so the live blood controller must be made
// before this is called. The returned card is placed inside the square scanner frame, not straight
// into the splitter.
QWidget *CameraViewer::buildCameraCard()
{
    m_cameraCard = new CameraCard(this);
    m_cameraViewLabel = m_cameraCard->liveView();
    m_cameraViewLabel->installEventFilter(this);
    m_liveBlood->setNotePanel(m_cameraCard->microscopePage()->notePanel());
    m_scannerWorkspace = m_cameraCard->scannerWorkspace();
    m_startScanButton = m_scannerWorkspace->startScanButton();
    m_showResultButton = m_scannerWorkspace->showResultButton();
    return m_cameraCard;
}

void CameraViewer::connectSignals()
{
    // The lambdas below keep this plain pointer, so m_flows must stay the same object for as long
    // as the connections can fire.
    WorkspaceFlows *flows = m_flows.get();
    connect(m_deviceLink, &DeviceLinkController::programmedStateResetNeeded, m_session,
            &ScanSession::resetProgrammedState);
    // onDeviceDisconnectedDuringScan and onDevicePacketState call these same two slots directly,
    // so a change to the slots affects both ways in.
    connect(m_deviceConnection, &VornConnection::connectionChanged, m_sessionController,
            &ScanSessionController::onConnectionChanged);
    connect(m_deviceConnection, &VornConnection::packetReceived, m_sessionController,
            &ScanSessionController::onPacketReceived);
    connect(m_deviceConnection, &VornConnection::datagramIgnored, m_sessionController,
            &ScanSessionController::onDatagramIgnored);
    // A pack that cannot be played is said in the operator's event record,
    // naming the file and the reason, besides the voice card's badge.
    connect(m_guidance, &GuidanceController::packChecked, this, [this](const NarrationPackManifest &pack) {
        if (!pack.valid)
            appendActivityLog(QStringLiteral("SYSTEM"),
                              QStringLiteral("Offline voice guide unavailable: %1").arg(pack.error));
    });
    connect(m_exitButton, &QPushButton::clicked, this, [this] { confirmExit(); });
    // Inside this class the name means the member function, which opens the dialog, and not the
    // dialog class of the same name.
    connect(m_toolsMenu, &ToolsMenu::printerSetupRequested, this, [this] { ThermalPrinterSetupDialog(); });
    connect(m_toolsMenu, &ToolsMenu::deviceSetupRequested, this, [flows] { flows->openDeviceSetup(); });
    connect(m_toolsMenu, &ToolsMenu::cameraRetryRequested, this, [this] { retryCameraConnection(); });
    // The client and the findings are read anew for each frame, so a change to either shows with
    // the next frame.
    connect(m_camera, &CameraController::liveFrameReady, this, [this](const QImage &frame) {
        m_cameraCard->showLiveFrame(frame, m_activeClient, m_liveBlood->markedFindings());
    });
    connect(m_camera, &CameraController::placeholderRequested, this, [this] { showDoctorPlaceholder(); });
    connect(m_liveBlood, &LiveBloodController::markersChanged, this,
            [this] { m_cameraCard->repaintLiveFrame(m_activeClient, m_liveBlood->markedFindings()); });
    connect(m_toolsMenu, &ToolsMenu::voiceGuideRequested, m_narration, &NarrationControls::openVoiceGuideSettings);
    // The menu's exit closes without a question, while the exit button asks through confirmExit
    // first. Both end in closeEvent, so the waits for unfinished saves hold for both.
    connect(m_toolsMenu, &ToolsMenu::exitRequested, this, &QWidget::close);
    connect(m_startScanButton, &QPushButton::clicked, m_sessionController, &ScanSessionController::requestScan);
    connect(m_showResultButton, &QPushButton::clicked, this, [this] { openDetailedResult(); });
    connect(m_newClientButton, &QPushButton::clicked, this, [flows] { flows->startNewClientFlow(); });
    connect(m_actionsCard, &SessionActionsCard::refusedNewClientRequested, this,
            [flows] { flows->startNewClientFlow(); });
    connect(m_editClientButton, &QPushButton::clicked, this, [flows] { flows->editActiveClient(); });
    connect(m_actionsCard->wellnessResultButton(), &QPushButton::clicked, this, [this] { showIntakeWellnessResult(); });
    connect(m_deviceActionButton, &QPushButton::clicked, this, [this] { onDeviceActionClicked(); });
    connect(m_prepareDeviceButton, &QPushButton::clicked, this, [flows] { flows->startVornSession(); });
    // The menu opens 4 pixels under the button, in line with its left edge: a button 36 pixels
    // high gives a point 40 pixels below its own top left corner, which is then mapped to the
    // screen.
    connect(m_menuButton, &QPushButton::clicked, this,
            [this] { m_toolsMenu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height() + 4))); });

    flows->connectScanSession();
    connect(m_session, &ScanSession::allSoundsStopRequested, m_sounds, &ScanSoundBank::stopAll);
    connect(m_session, &ScanSession::openResultRequested, this, [this] { openDetailedResult(); });
}

// Agreeing here does not yet end the program, since close still runs closeEvent, which can refuse.
void CameraViewer::confirmExit()
{
    if (m_context->messages().confirm(QStringLiteral("Exit VORNEXA"),
                                      QStringLiteral("Close the wellness consultation workspace?"), this))
        close();
}

// One button serves three actions, chosen by the stored settings at each click. Any device mode
// other than kDeviceModeVorn asks for the image review, whatever the connection mode says. In that
// mode, kConnectionModeUsbLive checks the device, and any other connection mode, an empty one
// included, imports a report.
void CameraViewer::onDeviceActionClicked()
{
    const WorkstationSettings &settings = workstationSettings();
    if (settings.deviceMode != QLatin1String(C::kDeviceModeVorn))
        requestAiImageReview();
    else if (settings.connectionMode == QLatin1String(C::kConnectionModeUsbLive))
        m_flows->checkConfiguredDevice();
    else
        importVornReport();
}

bool CameraViewer::adoptNarrationGuide(OfflineNarrationGuide *guide)
{
    return m_guidance->adoptGuide(guide);
}

// Keeps the text only; no widget is changed here.
void CameraViewer::setDeviceStatusText(const QString &text)
{
    m_deviceStatusText = text;
}

WorkstationContext *CameraViewer::workstationContext() const
{
    return m_context.get();
}

void CameraViewer::setMessagePresenter(MessagePresenter *presenter)
{
    m_context->setMessagePresenter(presenter);
}

// The check whether a result may open sits here and not in showDetailedVornConsultationResult, so
// a new button or signal should come through this method.
void CameraViewer::openDetailedResult()
{
    if (m_flows->detailedResultMayOpen())
        showDetailedVornConsultationResult();
}

// Collects the session's present state into a context and runs the result dialog with it. The
// values are taken at the call, so each reopening reads the session again.
void CameraViewer::showDetailedVornConsultationResult()
{
    ResultWorkspaceContext context;
    context.record = m_session->currentResult();
    context.completed = m_session->scanCompleted();
    // The session reports failure, the dialog wants success, hence the negation: a save that has
    // not failed so far counts as saved.
    context.recordSaved = !m_session->resultSaveFailed();
    context.sessionId = m_session->sessionId();
    // The completion time is used when it is valid, else the start time. A session started at
    // 10:00 and completed at 10:02 shows 10:02; one without a completion time shows 10:00.
    context.scanTime =
        m_session->sessionCompletedAt().isValid() ? m_session->sessionCompletedAt() : m_session->sessionStartedAt();
    // The guide is asked for only when the dialog calls this, so opening a result does not by
    // itself create one through this line.
    context.ensureGuide = [this] { return m_guidance->ensureGuide(); };
    context.workstation = m_context.get();
    context.viewer = this;
    // Reopening goes straight to this method and so skips the detailedResultMayOpen check made for
    // the first opening.
    context.reopen = [this] { showDetailedVornConsultationResult(); };
    ResultWorkspaceDialog::run(context);
}

void CameraViewer::updateSectionProgress(ResultWorkspaceDialog *dialog)
{
    if (dialog)
        dialog->updateSectionProgress();
}

void CameraViewer::setPresentationMode(ResultWorkspaceDialog *dialog, bool clientView)
{
    if (dialog)
        dialog->setPresentationMode(clientView);
}

// The object is made at the first call and kept for later ones, so its activity log is connected
// once.
void CameraViewer::showIntakeWellnessResult()
{
    if (!m_intakeResult) {
        m_intakeResult = new IntakeWellnessResult(m_context.get(), this);
        m_intakeResult->setActivityLog(
            [this](const QString &tag, const QString &message) { appendActivityLog(tag, message); });
    }
    m_intakeResult->showIntakeWellnessResult(this);
}

void CameraViewer::setAutomaticGuidance(bool on)
{
    m_narration->setAutomaticGuidance(on);
}

// Made at the first import and kept. The host comes first because the import is built on it. Until
// then m_reportImport is null, which closeEvent takes to mean that there is no import to wait for.
VornReportImport *CameraViewer::reportImport()
{
    if (!m_reportImport) {
        m_reportImportHost = std::make_unique<WindowReportImportHost>(*this, m_importedReportText, m_cameraViewLabel);
        m_reportImport = std::make_unique<VornReportImport>(*m_reportImportHost, *m_context);
    }
    return m_reportImport.get();
}

void CameraViewer::importVornReport()
{
    reportImport()->run();
}

// ---- Printing and receipts ----------------------------------------------------------

void CameraViewer::setPrinterDirectory(const PrinterDirectory *printers)
{
    // The directory is kept as a plain pointer, so the caller must keep it alive while it is set.
    // Null is allowed: each printing method below then takes the system's directory.
    m_printers = printers;
}

void CameraViewer::ThermalPrinterSetupDialog()
{
    ::ThermalPrinterSetupDialog dialog(*m_context, m_printers ? *m_printers : systemPrinterDirectory(), clinicName(),
                                       workstationSettings().defaultPrinterName, this);
    // Blocks until the dialog is closed, which is why it can live on the stack and borrow the
    // context by reference.
    dialog.exec();
}

void CameraViewer::fillReceiptPrinterList(QComboBox *box, QPushButton *button)
{
    // Read off the window's thread: the box fills when the print system
    // answers.
    ::refreshReceiptPrinterList(box, button, nullptr, nullptr, m_printers ? *m_printers : systemPrinterDirectory(),
                                workstationSettings().defaultPrinterName);
}

// The receipt is made from the session's result at the time of the call, in the given language and
// over the given parent.
void CameraViewer::showThermalSummaryDialog(QWidget *parent, const QString &languageCode)
{
    ::showThermalSummaryDialog(*m_context, m_printers ? *m_printers : systemPrinterDirectory(), parent,
                               m_session->currentResult(), languageCode);
}

void CameraViewer::requestAiImageReview()
{
    m_liveBlood->requestAiImageReview(m_activeClient.name, *m_camera, m_networkManager);
}

// The client card, session, live blood state and camera frame are cleared first and the status
// refreshed after them, so the views read the cleared state. Refreshing earlier would show values
// of the session before.
void CameraViewer::resetScanForNewSession()
{
    m_clientCard->clearValues();
    m_sessionController->resetForNewSession();
    m_liveBlood->clearForNewClient();
    m_camera->clearLatestFrame();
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

// Despite its name it takes both directions: connected is passed on as given, so true reports a
// connection just as the device's own signal does.
void CameraViewer::onDeviceDisconnectedDuringScan(bool connected, const QString &message)
{
    m_sessionController->onConnectionChanged(connected, message);
}

void CameraViewer::onDevicePacketState(const QByteArray &packet)
{
    m_sessionController->onPacketReceived(packet);
}

// The count rises after the flows have returned, so it tells how many mode changes have run
// through and not how many were begun.
void CameraViewer::applyWorkspaceMode()
{
    m_flows->applyWorkspaceMode();
    ++m_workspaceModeSwitches;
}

bool CameraViewer::isReadyToScan() const
{
    return m_sessionController->isReadyToScan();
}

// The console is made in buildLeftColumn, so nothing may log through here earlier in the
// constructor.
void CameraViewer::appendActivityLog(const QString &tag, const QString &message)
{
    m_console->append(tag, message);
}

void CameraViewer::updateConsoleStatus(bool connected, bool mappingConfigured, const QString &phase)
{
    if (m_status)
        m_status->updateConsoleStatus(connected, mappingConfigured, phase);
}

// The indicators are refreshed before the client context. A call made before the status view
// exists still raises m_workflowRefreshes, while m_clientContextRefreshes stays as it was, so the
// two counts can differ.
void CameraViewer::updateWorkflowStatus()
{
    ++m_workflowRefreshes;
    updateWorkflowIndicators();
    refreshClientContext();
}

// An empty report text stands for no imported report; the status view is told only whether there
// is one, not what it says.
void CameraViewer::updateWorkflowIndicators()
{
    if (m_status)
        m_status->updateWorkflowIndicators(!m_importedReportText.isEmpty());
}

void CameraViewer::setScanProgress(int secondsElapsed, bool animate)
{
    m_scannerWorkspace->setScanProgress(secondsElapsed, animate);
}

void CameraViewer::refreshClientContext()
{
    if (!m_status)
        return;
    ++m_clientContextRefreshes;
    m_status->refreshClientContext(!m_importedReportText.isEmpty());
}

// Fills the client card, then lays the window out again in the next turn of the event loop, when
// the new texts have reached their widgets. m_pendingLayoutPasses follows this: from 0 it goes to
// 1 here, back to 0 as the timer fires, to 1 again in relayoutForSize, and to 0 when that pass has
// ended.
void CameraViewer::showClientSummary()
{
    m_clientCard->showClient(m_activeClient, activeClientConcern(), activeClientGoal());
    m_clientCard->forgetSizeClass();
    ++m_pendingLayoutPasses;
    QTimer::singleShot(0, this, [this] {
        --m_pendingLayoutPasses;
        // Old and new size are equal on purpose: resizeEvent then does the layout but does not
        // queue the square fit, so pane widths set by dragging stay. The event is delivered before
        // sendEvent returns, so it may live on the stack.
        QResizeEvent event(size(), size());
        QCoreApplication::sendEvent(this, &event);
    });
}

// The scanner workspace follows the width of its own card, which a splitter drag changes while the
// window's width stays. The window's width serves only when there is no card.
void CameraViewer::applyResponsiveVisibility()
{
    m_scannerWorkspace->applyWidth(m_cameraCard ? m_cameraCard->width() : width());

    m_leftColumn->applyWidth(this);
}

// A column's resize is noted but not consumed here, so the column still handles it itself. Only
// events that the findings catalogue claims for the live view end here with true; the rest go on
// to their widget.
bool CameraViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Dragging the splitter resizes the columns without resizing the window.
    if (event->type() == QEvent::Resize && (watched == m_cameraCard || watched == m_leftColumn))
        relayoutForSize();
    if (FindingsCatalogue::consumesLiveViewEvent(watched, m_cameraViewLabel, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Runs from a queued call, and needs the splitter and both panes. The left pane's minimum width
// goes along so that the rule can take it into account.
void CameraViewer::fitScannerColumnToSquare()
{
    if (m_splitter && m_scannerFrame && m_leftPane)
        LayoutRules::fitScannerToSquare(m_splitter, m_scannerFrame, m_leftPane->minimumWidth());
}

void CameraViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
    }
    // Every key that reaches the window is accepted, F11 or not, so the base class handler does
    // not see it.
    event->accept();
}

void CameraViewer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Full screen again (F11): once the new state has its size, the window
    // covers its screen to the device pixel.
    if (event->type() == QEvent::WindowStateChange)
        QTimer::singleShot(0, this, [this] { FullScreenFit::coverScreen(this); });
}

void CameraViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FullScreenFit::coverScreen(this);
    // A new window size fits the scanner pane to its square again, after the
    // splitter has placed its panes; a width the operator gave the panes by
    // dragging the handle stands until the window's size changes.
    if (event->size() != event->oldSize() && !m_squareFitQueued) {
        // Several resizes in one turn of the event loop share one fit: the first queues it and the
        // others find the flag set. The flag is cleared before the fit runs, so a resize of the
        // window caused by the fit can queue the next one.
        m_squareFitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_squareFitQueued = false;
            fitScannerColumnToSquare();
        });
    }
    relayoutForSize();
}

// Safe to call often: the view returns early when the picture already shows at the present size.
// The gender counts only until the view has chosen its photograph.
void CameraViewer::showDoctorPlaceholder()
{
    if (m_cameraCard)
        m_cameraCard->showWelcomePicture(QStringLiteral("female"));
}

QString CameraViewer::doctorPlaceholderPath() const
{
    return m_cameraViewLabel->welcomePicturePath();
}

QSize CameraViewer::doctorPlaceholderSize() const
{
    return m_cameraViewLabel->welcomePictureSize();
}

// Repaints the welcome picture first, then places the monitor over the view, then applies the
// widths. Fitting the client texts and scrolling the console wait for the next turn of the event
// loop, when the new widths have reached those widgets. Each call adds one to
// m_pendingLayoutPasses and its timer takes it off again, so three resizes in a row count up to 3
// and back to 0.
void CameraViewer::relayoutForSize()
{
    // The welcome picture follows the camera view's size.
    if (m_cameraCard && m_cameraCard->showsMicroscope() && m_cameraViewLabel->welcomePictureShown())
        showDoctorPlaceholder();
    if (m_cameraCard)
        m_cameraCard->relayout();
    applyResponsiveVisibility();
    ++m_pendingLayoutPasses;
    QTimer::singleShot(0, this, [this] {
        --m_pendingLayoutPasses;
        m_clientCard->fitTexts();
        m_console->scrollToNewest();
    });
}

// The steps go from the camera through the two saves to the print. Each of the first three can
// refuse: it ignores the event and returns, so the later steps do not run. The print step comes
// last because it cannot refuse and should run only when the window really closes.
void CameraViewer::closeEvent(QCloseEvent *event)
{
    // The worker stays in place when it does not stop; a later close tries
    // again.
    if (!m_camera->stopForClose()) {
        // This refusal shows no box of its own, unlike the two below.
        event->ignore();
        return;
    }
    // A completed scan still on its way into the history is never cut off:
    // the close waits for it as it waits for the camera, and is refused
    // when the save takes longer.
    if (!m_sessionController->waitForHistorySave(C::kHistorySaveWaitMs)) {
        // The time is written out in the text and not taken from kHistorySaveWaitMs, so the two
        // must be changed together.
        const QString saving = QString::fromUtf8(
            "The completed scan did not finish saving to the protected scan history within 3.5 seconds.");
        qCWarning(lcReportHistory).noquote() << saving;
        event->ignore();
        m_context->showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8("Scan result is still being saved"),
                               saving + QString::fromUtf8(kCloseAgainText), this);
        return;
    }
    // The same for an imported device report still on its way into the
    // session store.
    if (m_reportImport && !m_reportImport->waitUntilIdle(VornImportConstants::kSaveWaitOnCloseMs)) {
        event->ignore();
        // Here too the seconds in the text are fixed and must agree with kSaveWaitOnCloseMs.
        m_context->showMessage(
            MessagePresenter::Kind::Warning, QString::fromUtf8("Device report is still being saved"),
            QString::fromUtf8(
                "The imported device report did not finish saving to the protected session store within 3.5 seconds.")
                + QString::fromUtf8(kCloseAgainText),
            this);
        return;
    }
    // A print pressed just before: its job reaches the print system before
    // the program ends, or its window (else this one) says that nothing was
    // sent, before the window goes.
    PrintRun::finishSending(ReportConstants::kPrintSendOnCloseMs);
    QWidget::closeEvent(event);
}

void CameraViewer::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepted without opening a menu, so a right click that no child has handled ends here.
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

// Returns the list itself, not a copy. A change made through it shows with the next camera frame;
// without a new frame the view is painted again only on markersChanged.
MorphologyFindings &CameraViewer::markedFindings()
{
    return m_liveBlood->markedFindings();
}

void CameraViewer::updateMorphologyNote()
{
    m_liveBlood->updateMorphologyNote();
}

void CameraViewer::clearMarkers()
{
    m_liveBlood->clearMarkers();
}
