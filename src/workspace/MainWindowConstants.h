#pragma once

// Names, sizes, timings, settings keys and asset paths of the main window.

namespace MainWindowConstants {

// ---- Window -----------------------------------------------------------------
inline constexpr char ApplicationVersion[] = "10.0.0";
inline constexpr char WindowObjectName[] = "clinicWorkspace";
inline constexpr char WindowTitleFormat[] = "VORNEXA — %1 — %2 v%3";
inline constexpr int InitialWidth = 1280;
inline constexpr int InitialHeight = 720;

// Splitter: W = available screen width - 40, at least 900; 1240 without a screen.
inline constexpr int SplitterScreenAllowance = 40;
inline constexpr int SplitterMinimumWidth = 900;
inline constexpr int SplitterFallbackWidth = 1240;
inline constexpr double SplitterLeftShare = 0.4;
inline constexpr double SplitterRightShare = 0.6;
inline constexpr int SplitterHandleWidth = 8;

inline constexpr int LeftColumnMinimumWidth = 400;
inline constexpr int BrandLogoWidth = 124;
inline constexpr int BrandLogoHeight = 84;

// ---- Timers (ms) ------------------------------------------------------------
inline constexpr int ScanTickIntervalMs = 1000;
inline constexpr int ScanStartDelayMs = 7000;
inline constexpr int HeaderClockIntervalMs = 1000;
inline constexpr int WelcomeCueDelayMs = 1200;
inline constexpr int WorkspaceModeDelayMs = 100;
inline constexpr int ProgressAnimationMs = 360;
inline constexpr qint64 DeviceStateLogQuietMs = 1500;
inline constexpr int CameraStopWaitMs = 3500;
// A close waits this long for a scan record still being saved, as it does
// for the camera.
inline constexpr int HistorySaveWaitMs = 3500;

// ---- Close refused ------------------------------------------------------------
inline constexpr char HistoryStillSavingTitle[] = "Scan result is still being saved";
inline constexpr char HistoryStillSavingText[] =
    "The completed scan did not finish saving to the protected scan history within 3.5 seconds.";
inline constexpr char CloseAgainText[] = "\n\nPlease wait a moment and close the application again.";

// ---- Result gate --------------------------------------------------------------
inline constexpr char ResultGateTitle[] = "USB scan required";
inline constexpr char ResultGateText[] =
    "Complete a live 60-second USB scan with packet activity before opening the patient report.";

// ---- Tracker ------------------------------------------------------------------
inline constexpr int OnOffRequiredCount = 2;
inline constexpr qint64 OnOffLongestIntervalMs = 1500;

// ---- Scan ------------------------------------------------------------------------
inline constexpr int ScanDurationSeconds = 60;

// ---- Activity log ----------------------------------------------------------------
inline constexpr int ActivityLogMaximumLines = 80;
inline constexpr int ActivityTagWidth = 8;
inline constexpr char ActivityTimeFormat[] = "HH:mm:ss";

// ---- Header clock ------------------------------------------------------------
inline constexpr int HeaderClockWideWidth = 470;
inline constexpr char HeaderClockWideFormat[] = "dddd  ·  MMMM d, yyyy    •    hh:mm:ss AP";
inline constexpr char HeaderClockShortFormat[] = "MMM d, yyyy  •  hh:mm:ss AP";

// ---- Client summary ------------------------------------------------------------
inline constexpr int ClientNameCut = 38;
inline constexpr int ClientTextCut = 84;
inline constexpr int ClientBannerNameCut = 42;
inline constexpr char NotAvailable[] = "N/A";

// ---- Responsive limits ---------------------------------------------------------
inline constexpr int CompactScannerBelow = 610;
inline constexpr int ClientSizeMediumFrom = 660;
inline constexpr int ClientSizeWideFrom = 900;
inline constexpr int OverlayMargin = 18;
// Room for the countdown text in the timer card.
inline constexpr int TimerTextWidth = 160;

// ---- Settings keys ---------------------------------------------------------------
inline constexpr char KeyNarrationLanguage[] = "narration/language";
inline constexpr char KeyAutomaticGuidance[] = "narration/automatic_guidance";
inline constexpr char KeyScanSoundEnabled[] = "vorn/scan_sound_enabled";

// ---- Process-wide defaults --------------------------------------------------------
inline constexpr char DefaultGuideLanguage[] = "cebuano";
inline constexpr char DeviceModeVorn[] = "vorn";
inline constexpr char ConnectionModeUsbLive[] = "usb_live";
inline constexpr char DeviceModeMicroscope[] = "microscope";

// ---- Assets (under the application folder) ------------------------------------------
inline constexpr char LogoFallbackPath[] = "/assets/images/logo.png";
inline constexpr char IconEdit[] = "assets/images/icons/edit.png";
inline constexpr char IconReports[] = "assets/images/icons/reports.png";
inline constexpr char IconPatient[] = "assets/images/icons/patient.png";
inline constexpr char IconSpeaker[] = "assets/images/icons/speaker.png";
inline constexpr char IconSettings[] = "assets/images/icons/settings.png";
inline constexpr char IconEyeScan[] = "assets/images/icons/eye-scan.png";
inline constexpr char IconPrinter[] = "assets/images/icons/printer.png";
inline constexpr char IconCamera[] = "assets/images/icons/camera.png";
inline constexpr char IconRetry[] = "assets/images/icons/retry.png";
inline constexpr char IconClose[] = "assets/images/icons/close.png";
inline constexpr char HoverSoundPath[] = "/assets/sounds/hover.wav";
inline constexpr char GenderAvatarFolder[] = "/assets/images/scan-anatomy/gender/";
inline constexpr char FemaleAvatarFile[] = "female-avatar.png";
inline constexpr char MaleAvatarFile[] = "male-avatar.png";
inline constexpr char ScannerSoundFolder[] = "/assets/audio/scanner/";
inline constexpr char DoctorPhotoFolder[] = "/assets/images/doctors";

// ---- Dynamic properties ------------------------------------------------------------
inline constexpr char PropRole[] = "role";
inline constexpr char PropVariant[] = "variant";
inline constexpr char PropCard[] = "card";
inline constexpr char PropWorkflow[] = "workflow";
inline constexpr char PropCompactAction[] = "compactAction";
inline constexpr char PropConsoleState[] = "consoleState";
inline constexpr char PropScannerPhase[] = "scannerPhase";
inline constexpr char PropProgressLandmark[] = "scannerProgressLandmark";
inline constexpr char PropProfileKind[] = "profileKind";
inline constexpr char PropWorkflowState[] = "workflowState";
inline constexpr char PropVoiceState[] = "voiceState";
inline constexpr char PropClientActive[] = "clientActive";
inline constexpr char PropClientReady[] = "clientReady";
inline constexpr char PropCompact[] = "compact";
inline constexpr char PropSourcePath[] = "sourcePath";
inline constexpr char PropFieldLabel[] = "patientFieldLabel";
inline constexpr char PropFieldValue[] = "patientFieldValue";
inline constexpr char PropDemographic[] = "patientDemographic";
inline constexpr char PropConcern[] = "patientConcern";
inline constexpr char PropPlaceholderActive[] = "doctorPlaceholderActive";
inline constexpr char PropFullText[] = "fullText";
inline constexpr char PropPreserveLocalTheme[] = "preserveLocalTheme";

// The light-green sheet of the client buttons and the device action button.
inline constexpr char ClientButtonSheet[] =
    "QPushButton { background: #e8f5e9; border: 1px solid #4caf50; border-radius: 6px;"
    " padding: 4px 12px; font-weight: bold; font-size: 10pt; color: #1b5e20; }"
    "QPushButton:hover { background: #c8e6c9; }"
    "QPushButton:pressed { background: #81c784; }";
inline constexpr char DeviceButtonSheet[] =
    "QPushButton { background: #e8f5e9; border: 1px solid #81c784; border-radius: 6px;"
    " padding: 4px 12px; font-weight: bold; font-size: 10pt; color: #1b5e20; }"
    "QPushButton:hover { background: #c8e6c9; }";
// The tools menu.
inline constexpr char ToolsMenuSheet[] =
    "QMenu { background: white; border: 1px solid #C7D9CA; border-radius: 11px; color: #233D2C;"
    " font-family: 'Inter', 'Segoe UI Variable Text', 'Segoe UI', sans-serif; font-size: 9.5pt; font-weight: 550;"
    " padding: 7px; }"
    "QMenu::item { min-width: 250px; padding: 9px 18px 9px 12px; margin: 1px 0; border-radius: 7px; }"
    "QMenu::item:selected { background: #E7F3E9; color: #185E34; }"
    "QMenu::separator { height: 1px; background: #DCE7DE; margin: 6px 10px; }";

// Icons on the dark scanner panel.
inline constexpr char PanelIconColor[] = "#D7ECDD";
// Icons on the dark green primary buttons, in their text colour.
inline constexpr char PrimaryButtonIconColor[] = "#FFFFFF";

inline constexpr char CameraLabelSheet[] =
    "QLabel { border: 1px solid #c9d8de; border-radius: 12px; padding: 3px; background: #07171f; }";

} // namespace MainWindowConstants
