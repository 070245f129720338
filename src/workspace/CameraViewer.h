#pragma once

#include "liveblood/MorphologyFinding.h"
#include "storage/ClientIntakeRecord.h"

#include <QString>
#include <QWidget>

#include <memory>

class ActivityConsole;
class BrandBar;
class CameraCard;
class CameraController;
class CameraView;
class ClientSummaryCard;
class DeviceLinkController;
class GuidanceController;
class HeaderClockStrip;
class IntakeWellnessResult;
class LiveBloodController;
class MessagePresenter;
class NarrationControls;
class OfflineNarrationGuide;
class PrinterDirectory;
class QAction;
class QComboBox;
class QNetworkAccessManager;
class QPushButton;
class QScrollArea;
class QSize;
class QSplitter;
class QToolButton;
class ResultWorkspaceDialog;
class ScannerWorkspace;
class ScanSession;
class ScanSessionController;
class ScanSoundBank;
class SessionActionsCard;
class SquareScannerFrame;
class ToolsMenu;
class VornActivityChart;
class VornConnection;
class VornReportImport;
class WorkflowStatusView;
class WindowReportImportHost;
class WorkflowStepper;
class WorkspaceColumn;
class WorkspaceContext;
class WorkspaceFlows;
class WorkstationContext;

// The workstation's one main window: the brand bar, the session actions, the
// client summary, the activity console and the live telemetry on the left;
// the scanner workspace (or the microscope page: live view and morphology
// note) on the right. A shell: the cards show, the controllers decide
// (ScanSessionController, ScannerStatus, DeviceLinkController,
// GuidanceController, CameraController, LiveBloodController), and the
// members other work calls by name forward to them (the multi-step flows to
// WorkspaceFlows) in a line.
class CameraViewer : public QWidget
{
    Q_OBJECT

public:
    explicit CameraViewer(QWidget *parent = nullptr);
    ~CameraViewer() override;

    // ---- Console status and workflow guidance --------------------------------
    void appendActivityLog(const QString &tag, const QString &message);
    void updateConsoleStatus(bool connected, bool mappingConfigured, const QString &phase);
    void updateWorkflowStatus();
    // The stepper, the next-step hint and the client badges (part of the above).
    void updateWorkflowIndicators();
    // Saves the automatic-guidance setting and shows it on the menu entry
    // without running the entry's own handler.
    void setAutomaticGuidance(bool on);
    void setScanProgress(int secondsElapsed, bool animate);

    // ---- Client context and responsive layout ----------------------------------
    void refreshClientContext();
    void showClientSummary();

    // ---- Active client (set by the intake save) ----------------------------------
    // The window's values of the active client; concern and goal are
    // process-wide and set by the intake save itself.
    ActiveClient *activeClient() { return &m_activeClient; }
    QString activeClientName() const { return m_activeClient.name; }

    // ---- Scan session -----------------------------------------------------------------
    ScanSession *scanSession() const { return m_session; }
    ScanSessionController *sessionController() const { return m_sessionController; }
    OfflineNarrationGuide *narrationGuide() const;
    // Uses this guide (made by the caller with its own pack folder or
    // player) instead of the default one; the window takes it over. Only
    // before the window made its own guide.
    bool adoptNarrationGuide(OfflineNarrationGuide *guide);
    void resetScanForNewSession();

    // The device report import, made on first use.
    VornReportImport *reportImport();

    // ---- Device link as seen by the window -------------------------------------------
    VornConnection *deviceConnection() const { return m_deviceConnection; }
    bool isDeviceConnected() const;
    QString programmedState() const;
    QString deviceStatusText() const { return m_deviceStatusText; }
    void onDeviceDisconnectedDuringScan(bool connected, const QString &message);
    void onDevicePacketState(const QByteArray &packet);
    // The device line the status card shows (set by the session, the device
    // check and the workspace mode switch).
    void setDeviceStatusText(const QString &text);
    void applyWorkspaceMode();

    bool isReadyToScan() const;

    // ---- Dialogs and messages -----------------------------------------------------------
    // What the window's dialogs get of it.
    WorkstationContext *workstationContext() const;
    // Messages to the operator go through this presenter (not owned);
    // nullptr goes back to message boxes.
    void setMessagePresenter(MessagePresenter *presenter);

    // ---- Printing and receipts (the report area's dialogs over the shared context) ----
    // The printers the dialogs list (not owned); nullptr goes back to the
    // print system's.
    void setPrinterDirectory(const PrinterDirectory *printers);
    // Runs the modal Thermal Printer Setup dialog (tools menu, key P).
    void ThermalPrinterSetupDialog();
    // Fills a receipt-printer selector and enables its button.
    void fillReceiptPrinterList(QComboBox *box, QPushButton *button);
    // Runs the 58 mm summary dialog on the current result.
    void showThermalSummaryDialog(QWidget *parent, const QString &languageCode);

    // ---- Result workspace (the dialog's own members, under the window's names) ----------
    static void updateSectionProgress(ResultWorkspaceDialog *dialog);
    static void setPresentationMode(ResultWorkspaceDialog *dialog, bool clientView);

    // ---- Camera and live-blood review ---------------------------------------------------
    CameraController *cameraController() const { return m_camera; }
    LiveBloodController *liveBlood() const { return m_liveBlood; }
    MorphologyFindings &markedFindings();
    // Stop, then start the configured camera (the tools menu's retry).
    void retryCameraConnection();
    void updateMorphologyNote();
    void requestAiImageReview();
    void clearMarkers();
    // The welcome picture in the camera view (no camera frame shown).
    void showDoctorPlaceholder();
    QString doctorPlaceholderPath() const;
    QSize doctorPlaceholderSize() const;
    // How often the tools menu's hover sound was started.
    int hoverSoundPlays() const;
    int clientSizeClass() const;
    // How often the client context was recomputed; the workflow refreshes
    // follow events, never the packet stream.
    int clientContextRefreshCount() const { return m_clientContextRefreshes; }
    int workflowRefreshCount() const { return m_workflowRefreshes; }
    // How often the workspace mode was applied; the first time comes a
    // moment after the window is made (later on a busy machine).
    int workspaceModeSwitches() const { return m_workspaceModeSwitches; }
    // No deferred layout pass of the window is waiting: the scanner square
    // fit after a resize, the client card's text fit and the console scroll
    // after a relayout, the relayout after a new client summary.
    bool isLayoutSettled() const { return !m_squareFitQueued && m_pendingLayoutPasses == 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // ---- Construction ------------------------------------------------------------------
    QWidget *buildLeftColumn();
    QWidget *buildCameraCard();
    void connectSignals();

    // ---- Layout helpers -------------------------------------------------------------
    void relayoutForSize();
    void applyResponsiveVisibility();
    void fitScannerColumnToSquare();

    // ---- Workflow --------------------------------------------------------------------------
    // The session card's device button: the AI image review on the
    // microscope, the configured device check for a live link, the report
    // import otherwise.
    void onDeviceActionClicked();
    void confirmExit();
    void openDetailedResult();
    void showDetailedVornConsultationResult();
    void showIntakeWellnessResult();
    void importVornReport();

    // ---- Services --------------------------------------------------------------------------
    QNetworkAccessManager *m_networkManager = nullptr;
    // The camera thread, made with the window; a thread that is still
    // running when the window goes is left to finish on its own, never
    // destroyed while it runs.
    CameraController *m_camera = nullptr;
    LiveBloodController *m_liveBlood = nullptr;
    DeviceLinkController *m_deviceLink = nullptr;
    VornConnection *m_deviceConnection = nullptr;
    ScanSessionController *m_sessionController = nullptr;
    ScanSession *m_session = nullptr;
    std::unique_ptr<WorkspaceContext> m_context;
    // Made on first use; it writes its records on a thread of its own.
    IntakeWellnessResult *m_intakeResult = nullptr;
    const PrinterDirectory *m_printers = nullptr;
    std::unique_ptr<WorkflowStatusView> m_status;
    // The multi-step flows over the cards and controllers above.
    std::unique_ptr<WorkspaceFlows> m_flows;
    // Makes the guide for the welcome cue or the first narration control
    // (its pack check reads every clip).
    GuidanceController *m_guidance = nullptr;
    NarrationControls *m_narration = nullptr;
    ScanSoundBank *m_sounds = nullptr;
    ToolsMenu *m_toolsMenu = nullptr;
    WorkflowStepper *m_stepper = nullptr;

    // ---- Window state read by the workspace ----------------------------------------------
    QString m_deviceStatusText;
    QString m_importedReportText;
    ActiveClient m_activeClient;

    // ---- Console state -----------------------------------------------------------------------
    int m_clientContextRefreshes = 0;
    int m_workflowRefreshes = 0;
    int m_workspaceModeSwitches = 0;
    bool m_squareFitQueued = false;
    // Deferred layout passes queued and not yet run.
    int m_pendingLayoutPasses = 0;

    // ---- Widgets -----------------------------------------------------------------------------
    QSplitter *m_splitter = nullptr;
    WorkspaceColumn *m_leftColumn = nullptr;
    // The left column's pane in the splitter: the column scrolls there when
    // the screen is lower than the column needs.
    QScrollArea *m_leftPane = nullptr;
    BrandBar *m_brandBar = nullptr;
    HeaderClockStrip *m_clockStrip = nullptr;
    SessionActionsCard *m_actionsCard = nullptr;
    ClientSummaryCard *m_clientCard = nullptr;
    ActivityConsole *m_console = nullptr;
    QPushButton *m_menuButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QPushButton *m_newClientButton = nullptr;
    QPushButton *m_prepareDeviceButton = nullptr;
    QPushButton *m_deviceActionButton = nullptr;
    QPushButton *m_editClientButton = nullptr;

    VornActivityChart *m_activityChart = nullptr;

    CameraCard *m_cameraCard = nullptr;
    CameraView *m_cameraViewLabel = nullptr;
    ScannerWorkspace *m_scannerWorkspace = nullptr;
    SquareScannerFrame *m_scannerFrame = nullptr;
    QPushButton *m_startScanButton = nullptr;
    QPushButton *m_showResultButton = nullptr;

    // The device report import, made at its first use. Last, so it is
    // destroyed first: it waits for a save still running while everything
    // its host points at is still there.
    std::unique_ptr<WindowReportImportHost> m_reportImportHost;
    std::unique_ptr<VornReportImport> m_reportImport;
};
