#pragma once

#include <QString>

// Keys, file names, timings and the shared texts of the live-blood review:
// the camera, the findings catalogue, the education videos and the AI image
// review. A text one file shows is written in that file.
namespace LiveBloodConstants {

// ---- Logging ---------------------------------------------------------------------
// The area's general diagnostics (dotted: its lines show no tag).
constexpr char kLoggingCategory[] = "vornexa.liveblood";
// Categories whose name is the bracketed tag their lines show.
constexpr char kLogCategoryCamera[] = "Camera";
constexpr char kLogCategoryDevice[] = "Device";
constexpr char kLogCategoryExplain[] = "Explain";
constexpr char kLogCategoryVideo[] = "Video";

// ---- Camera capture -------------------------------------------------------------
// OpenCV backends tried in order: V4L2, then whatever OpenCV picks.
constexpr int kBackendV4l2 = 200;
constexpr int kBackendAny = 0;
constexpr double kRequestedFps = 30.0;
constexpr double kFallbackFps = 30.0;
constexpr double kReadTimeoutMs = 1500.0;
constexpr double kBufferFrames = 1.0;
constexpr int kMaxConsecutiveFailures = 30;
constexpr int kLoopPauseMs = 15;
// Frames emitted but not yet taken by the receiver; the worker skips a
// frame while this many are in flight.
constexpr int kMaxUndeliveredFrames = 2;
// The GUI thread takes at most one frame every this many ms.
constexpr qint64 kFrameIntervalMs = 16;
constexpr unsigned long kStopWaitMs = 3500;

// OpenCV's V4L2 back end waits this long (whole seconds) on a stalled
// camera; it ignores the read time-out above. Read once per process.
constexpr char kV4lTimeoutVariable[] = "OPENCV_VIDEOIO_V4L_SELECT_TIMEOUT";
constexpr char kV4lTimeoutSeconds[] = "1";
// A video file, an image pattern or a pipeline opened instead of the camera
// index (tests and demonstrations).
constexpr char kCameraSourceVariable[] = "HALCYRENTIX_CAMERA_SOURCE";

// ---- Findings catalogue ----------------------------------------------------------
constexpr char kAnomalyFolder[] = "/assets/anomalies/";
constexpr char kAnomalyResourcePrefix[] = ":/assets/anomalies/";
constexpr int kCauseThreshold = 3;
constexpr char kAudioBaseFolder[] = "assets/audio";
constexpr char kExplainerLanguage[] = "cebuano";

// ---- Education videos --------------------------------------------------------------
constexpr char kVideosFolder[] = "videos";
constexpr int kMinimumVideoScore = 35;
constexpr int kMaxVideoButtons = 6;
constexpr int kMaxKeywordScore = 30;
constexpr char kPlayIcon[] = "assets/images/icons/play-button-patient.png";
constexpr int kPlayIconSize = 24;
constexpr int kVideoButtonMinimumHeight = 44;
constexpr int kClipsBoxHeight = 96;

// ---- AI image review ---------------------------------------------------------------
constexpr double kMinimumFocus = 35.0;
constexpr double kMinimumBrightness = 30.0;
constexpr double kMaximumBrightness = 225.0;
constexpr double kMinimumContrast = 18.0;
constexpr int kFieldSide = 1024;
constexpr int kJpegQuality = 92;
constexpr int kTransferTimeoutMs = 60000;
constexpr int kMaxCompletionTokens = 2000;
constexpr int kMinimumCandidateConfidence = 65;
constexpr char kVisionFolder[] = "/vision";
constexpr char kFieldFileName[] = "/review-field.jpg";
constexpr char kSecretKey[] = "openai_api_key";
constexpr char kDefaultBaseUrl[] = "https://api.openai.com";
constexpr char kBaseUrlKey[] = "openai_base_url";
constexpr char kAiServicesKey[] = "ai_services";
constexpr char kCompletionsPath[] = "/v1/chat/completions";
constexpr char kDataUrlPrefix[] = "data:image/jpeg;base64,";
constexpr char kSchemaName[] = "microscopy_observation";
// The title of both the capture gate's refusal and the reply's "unsuitable
// field" box.
inline QString recaptureTitle()
{
    return QStringLiteral("Recapture recommended");
}

// ---- AI image review reply ---------------------------------------------------------
// A reply body past this size is not read any further.
constexpr qint64 kMaxReplyBytes = 1024 * 1024; // bytes
// Texts from the service are cut to this many characters where they are shown.
constexpr int kMaxServiceTextLength = 1000; // characters
// Marks a reply that was stopped for its size (private to the review).
constexpr char kReplyTooLargeProperty[] = "_vornexa_reply_too_large";

// ---- Morphology review dialog ------------------------------------------------------
constexpr int kDialogWidth = 980;
constexpr int kDialogHeight = 560;
constexpr int kPreselectConfidence = 80;
constexpr int kDefaultProminenceIndex = 2;
constexpr int kDefaultSeverity = 3;
constexpr char kSourceAiReviewed[] = "ai-reviewed";
constexpr char kSourceManual[] = "manual";

// ---- Session buttons ------------------------------------------------------------------
// The note panel's buttons; the window's tests press them by their text.
inline QString explainSessionButton()
{
    return QStringLiteral(" Explain Session ");
}
inline QString clearMarkersButton()
{
    return QStringLiteral(" Clear Markers ");
}

} // namespace LiveBloodConstants
