#pragma once

// Names, sizes, timings, settings keys and asset paths of the main window.

namespace MainWindowConstants {

// ---- Window -----------------------------------------------------------------
inline constexpr char kApplicationVersion[] = "10.0.0";
inline constexpr char kWindowObjectName[] = "clinicWorkspace";
inline constexpr int kInitialWidth = 1280;
inline constexpr int kInitialHeight = 720;

// Splitter: W = available screen width - 40, at least 900; 1240 without a screen.
inline constexpr int kSplitterScreenAllowance = 40;
inline constexpr int kSplitterMinimumWidth = 900;
inline constexpr int kSplitterFallbackWidth = 1240;
inline constexpr double kSplitterLeftShare = 0.4;
inline constexpr double kSplitterRightShare = 0.6;
inline constexpr int kSplitterHandleWidth = 8;

inline constexpr int kLeftColumnMinimumWidth = 400;
inline constexpr int kBrandLogoWidth = 124;
inline constexpr int kBrandLogoHeight = 84;

// ---- Timers (ms) ------------------------------------------------------------
inline constexpr int kScanTickIntervalMs = 1000;
inline constexpr int kScanStartDelayMs = 7000;
inline constexpr int kHeaderClockIntervalMs = 1000;
inline constexpr int kWelcomeCueDelayMs = 1200;
inline constexpr int kWorkspaceModeDelayMs = 100;
inline constexpr int kProgressAnimationMs = 360;
inline constexpr qint64 kDeviceStateLogQuietMs = 1500;
inline constexpr int kCameraStopWaitMs = 3500;
// A close waits this long for a scan record still being saved, as it does
// for the camera.
inline constexpr int kHistorySaveWaitMs = 3500;

// ---- Tracker ------------------------------------------------------------------
inline constexpr int kOnOffRequiredCount = 2;
inline constexpr qint64 kOnOffLongestIntervalMs = 1500;

// ---- Scan ------------------------------------------------------------------------
inline constexpr int kScanDurationSeconds = 60;

// ---- Activity log ----------------------------------------------------------------
inline constexpr int kActivityLogMaximumLines = 80;
// The activity console's least height, and the height from which it shows
// its caption line under the log.
inline constexpr int kActivityConsoleMinimumHeight = 64; // px
inline constexpr int kActivityConsoleFullHeight = 88;    // px
// The events the activity log keeps in view when the left column scrolls.
inline constexpr int kActivityLogLinesInView = 4;
// A left column lower than this (a 720 px screen) sets its cards closer.
inline constexpr int kColumnCompactBelowHeight = 720; // px
inline constexpr int kColumnSpacing = 6;              // px
inline constexpr int kColumnCompactSpacing = 4;       // px
inline constexpr int kActivityTagWidth = 8;
inline constexpr char kActivityTimeFormat[] = "HH:mm:ss";

// ---- Header clock ------------------------------------------------------------
inline constexpr int kHeaderClockWideWidth = 470;
inline constexpr char kHeaderClockWideFormat[] = "dddd  ·  MMMM d, yyyy    •    hh:mm:ss AP";
inline constexpr char kHeaderClockShortFormat[] = "MMM d, yyyy  •  hh:mm:ss AP";

// ---- Client summary ------------------------------------------------------------
inline constexpr int kClientNameCut = 38;
inline constexpr int kClientTextCut = 84;
inline constexpr int kClientBannerNameCut = 42;
// The letters of the name the scanner banner keeps before the profile word
// beside it gives way.
inline constexpr int kClientBannerNameLeastLetters = 8;

// ---- Responsive limits ---------------------------------------------------------
inline constexpr int kCompactScannerBelow = 610;
// The scanner page width above which the anatomy profile card stands beside
// the scan buttons rather than under them.
inline constexpr int kProfileCardBesideButtonsAbove = 539;
inline constexpr int kClientSizeMediumFrom = 660;
inline constexpr int kClientSizeWideFrom = 900;
inline constexpr int kOverlayMargin = 18;
// Room for the countdown text in the timer card.
inline constexpr int kTimerTextWidth = 160;

// ---- Settings keys ---------------------------------------------------------------
inline constexpr char kKeyNarrationLanguage[] = "narration/language";
inline constexpr char kKeyAutomaticGuidance[] = "narration/automatic_guidance";
inline constexpr char kKeyScanSoundEnabled[] = "vorn/scan_sound_enabled";

// ---- Process-wide defaults --------------------------------------------------------
inline constexpr char kDefaultGuideLanguage[] = "cebuano";
inline constexpr char kDeviceModeVorn[] = "vorn";
inline constexpr char kConnectionModeUsbLive[] = "usb_live";
inline constexpr char kDeviceModeMicroscope[] = "microscope";

// ---- Assets (under the application folder) ------------------------------------------
inline constexpr char kLogoFallbackPath[] = "/assets/images/logo.png";
inline constexpr char kIconEdit[] = "assets/images/icons/edit.png";
inline constexpr char kIconReports[] = "assets/images/icons/reports.png";
inline constexpr char kIconPatient[] = "assets/images/icons/patient.png";
inline constexpr char kIconSpeaker[] = "assets/images/icons/speaker.png";
inline constexpr char kIconSettings[] = "assets/images/icons/settings.png";
inline constexpr char kIconEyeScan[] = "assets/images/icons/eye-scan.png";
inline constexpr char kIconPrinter[] = "assets/images/icons/printer.png";
inline constexpr char kIconCamera[] = "assets/images/icons/camera.png";
inline constexpr char kIconRetry[] = "assets/images/icons/retry.png";
inline constexpr char kIconClose[] = "assets/images/icons/close.png";
inline constexpr char kHoverSoundPath[] = "/assets/sounds/hover.wav";
inline constexpr char kGenderAvatarFolder[] = "/assets/images/scan-anatomy/gender/";
inline constexpr char kFemaleAvatarFile[] = "female-avatar.png";
inline constexpr char kMaleAvatarFile[] = "male-avatar.png";
inline constexpr char kScannerSoundFolder[] = "/assets/audio/scanner/";
inline constexpr char kDoctorPhotoFolder[] = "/assets/images/doctors";

// ---- Dynamic properties ------------------------------------------------------------
inline constexpr char kPropRole[] = "role";
inline constexpr char kPropVariant[] = "variant";
inline constexpr char kPropCard[] = "card";
inline constexpr char kPropWorkflow[] = "workflow";
inline constexpr char kPropCompactAction[] = "compactAction";
inline constexpr char kPropConsoleState[] = "consoleState";
inline constexpr char kPropScannerPhase[] = "scannerPhase";
inline constexpr char kPropProgressLandmark[] = "scannerProgressLandmark";
inline constexpr char kPropProfileKind[] = "profileKind";
inline constexpr char kPropWorkflowState[] = "workflowState";
inline constexpr char kPropVoiceState[] = "voiceState";
inline constexpr char kPropClientActive[] = "clientActive";
inline constexpr char kPropClientReady[] = "clientReady";
inline constexpr char kPropCompact[] = "compact";
inline constexpr char kPropSourcePath[] = "sourcePath";
inline constexpr char kPropFieldLabel[] = "patientFieldLabel";
inline constexpr char kPropFieldValue[] = "patientFieldValue";
inline constexpr char kPropDemographic[] = "patientDemographic";
inline constexpr char kPropConcern[] = "patientConcern";
inline constexpr char kPropPlaceholderActive[] = "doctorPlaceholderActive";
inline constexpr char kPropFullText[] = "fullText";

// The camera view's frame on its dark ground.
inline constexpr char kCameraLabelSheet[] =
    "QLabel { border: 1px solid #c9d8de; border-radius: 12px; padding: 3px; background: #07171f; }";

} // namespace MainWindowConstants
