#pragma once

#include <QString>

// Texts, keys, file names and timings of the live-blood review: the camera,
// the findings catalogue, the education videos and the AI image review.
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

inline QString cameraOpenFailedText()
{
    return QStringLiteral("Camera %1 could not be opened. It may be disconnected or in use by another application.");
}
inline QString cameraStoppedDeliveringText()
{
    return QStringLiteral("Camera %1 stopped delivering frames.");
}
inline QString cameraStopTimeoutText()
{
    return QStringLiteral("The camera did not stop within 3.5 seconds. Disconnect and reconnect the device, then try "
                          "again.");
}
inline QString cameraServiceStopTimeoutText()
{
    return QStringLiteral("The camera service did not stop within 3.5 seconds.");
}
inline QString cameraUnavailableTitle()
{
    return QStringLiteral("Camera unavailable");
}
inline QString cameraConnectedTitle()
{
    return QStringLiteral("Camera connected");
}
inline QString cameraConnectedText()
{
    return QStringLiteral("The microscope is ready at %1 × %2 (%3 fps).");
}
inline QString cameraFailedTitle()
{
    return QStringLiteral("Camera connection failed");
}
inline QString cameraStillStoppingTitle()
{
    return QStringLiteral("Camera is still stopping");
}
inline QString cameraStillStoppingSuffix()
{
    return QStringLiteral("\n\nPlease wait a moment and close the application again.");
}

// ---- Findings catalogue ----------------------------------------------------------
constexpr char kAnomalyFolder[] = "/assets/anomalies/";
constexpr char kAnomalyResourcePrefix[] = ":/assets/anomalies/";
constexpr char kNoFolderMapping[] = "No folder mapping for marker:";
inline QString explainSessionTitle()
{
    return QStringLiteral("Explain Session");
}
inline QString noMarkersText()
{
    return QStringLiteral("No active markers to explain. Add markers first.");
}
// A wellness clip that no program on this workstation plays; %1 is its path.
inline QString videoNotOpenedTitle()
{
    return QStringLiteral("Could not open file");
}
inline QString videoNotOpenedText()
{
    return QStringLiteral("No application on this workstation opened %1.");
}
constexpr int kCauseThreshold = 3;
constexpr char kAudioBaseFolder[] = "assets/audio";
constexpr char kExplainerLanguage[] = "cebuano";

// ---- Morphology note ---------------------------------------------------------------
inline QString emptyNoteText()
{
    return QStringLiteral("—");
}
inline QString noteLinePattern()
{
    return QStringLiteral("<b>%1</b> — %2");
}
inline QString unknownFindingDescription()
{
    return QStringLiteral("Operator-selected morphology label; review the saved field image.");
}
inline QString cautionConfirm()
{
    return QStringLiteral("Confirm every label against the visible field. Template similarity and severity are "
                          "workflow aids, not health-condition probabilities.");
}
inline QString cautionRetain()
{
    return QStringLiteral("Retain the source image and operator note. If the client has a health concern, refer to an "
                          "appropriately licensed professional and validated testing.");
}
inline QString cautionLimits()
{
    return QStringLiteral("These observations cannot establish symptoms, causes, toxins, organ function, nutrient "
                          "status, disease, risk, or prognosis.");
}

// ---- Education videos --------------------------------------------------------------
constexpr char kVideosFolder[] = "videos";
// Widgets with this property keep their own style sheet under the theme.
constexpr char kPreserveLocalThemeProperty[] = "preserveLocalTheme";
constexpr int kMinimumVideoScore = 35;
constexpr int kMaxVideoButtons = 6;
constexpr int kMaxKeywordScore = 30;
constexpr char kPlayIcon[] = "assets/images/icons/play-button-patient.png";
constexpr int kPlayIconSize = 24;
constexpr int kVideoButtonMinimumHeight = 44;
inline QString clipsBoxTitle()
{
    return QStringLiteral("  Client Wellness Clips  ");
}
inline QString noVideosText()
{
    return QStringLiteral("No videos found");
}
inline QString noRelatedVideoText()
{
    return QStringLiteral("No related video found");
}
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

inline QString reasonOutOfFocus()
{
    return QStringLiteral("field appears out of focus");
}
inline QString reasonTooDark()
{
    return QStringLiteral("field is too dark");
}
inline QString reasonOverexposed()
{
    return QStringLiteral("field is overexposed");
}
inline QString reasonLowContrast()
{
    return QStringLiteral("field has insufficient contrast");
}

inline QString missingInfoTitle()
{
    return QStringLiteral("Missing Info");
}
inline QString missingInfoText()
{
    return QStringLiteral("Please enter the client's name before reviewing the image.");
}
inline QString noImageTitle()
{
    return QStringLiteral("No Image");
}
inline QString noImageText()
{
    return QStringLiteral("No live image captured yet. Please wait for the camera feed.");
}
inline QString notConfiguredTitle()
{
    return QStringLiteral("AI not configured");
}
inline QString notConfiguredText()
{
    return QStringLiteral("Configure the OpenAI API key before running AI review.");
}
inline QString insecureBaseText()
{
    return QStringLiteral("The AI service address must start with https:// (plain http is allowed only on this "
                          "computer).");
}
inline QString recaptureTitle()
{
    return QStringLiteral("Recapture recommended");
}
inline QString recaptureOpening()
{
    return QStringLiteral("AI review was not started because the ");
}
inline QString recaptureClosing()
{
    return QStringLiteral(". Refocus, correct illumination, and capture a representative field.");
}
inline QString saveErrorTitle()
{
    return QStringLiteral("Save Error");
}
inline QString saveErrorText()
{
    return QStringLiteral("Failed to save image for AI analysis.");
}
inline QString aiErrorTitle()
{
    return QStringLiteral("AI Error");
}
inline QString aiErrorText()
{
    return QStringLiteral("Could not read saved image.");
}

inline QString systemPrompt()
{
    return QStringLiteral("You are an AI image-review assistant for a trained microscopy operator. Report observable "
                          "morphology candidates only. Never claim to diagnose, never invent a location, and prefer an "
                          "empty findings list over a weak guess.");
}
inline QString userPrompt()
{
    return QStringLiteral("Review this single microscope field for visible morphology candidates only. This is not a "
                          "diagnosis. Use only the allow-listed non-organism morphology labels. Do not infer disease, "
                          "causes, severity, microorganisms, toxins, organ status, or nutrient status. Abstain when "
                          "uncertain. Confidence must reflect visible image evidence only, not a health probability. "
                          "Explain the visual basis briefly. The operator will independently review all candidates.");
}

// ---- AI image review reply ---------------------------------------------------------
inline QString openAiErrorTitle()
{
    return QStringLiteral("OpenAI Error");
}
inline QString parseErrorTitle()
{
    return QStringLiteral("AI Parse Error");
}
inline QString noResultText()
{
    return QStringLiteral("OpenAI returned no review result.");
}
inline QString notValidatedText()
{
    return QStringLiteral("The structured AI result could not be validated.");
}
inline QString refusalTitle()
{
    return QStringLiteral("AI review unavailable");
}
inline QString unsuitableText()
{
    return QStringLiteral("The AI marked this field as unsuitable for review: ");
}
inline QString statusLinePattern()
{
    return QStringLiteral("Passed capture gate · focus %1 · brightness %2 · contrast %3. %4");
}
// A reply body past this size is not read any further.
constexpr qint64 kMaxReplyBytes = 1024 * 1024; // bytes
// Texts from the service are cut to this many characters where they are shown.
constexpr int kMaxServiceTextLength = 1000; // characters
// Marks a reply that was stopped for its size (private to the review).
constexpr char kReplyTooLargeProperty[] = "_vornexa_reply_too_large";
inline QString replyTooLargeText()
{
    return QStringLiteral("The AI service sent an answer that is too large.");
}
inline QString replyTimedOutText()
{
    return QStringLiteral("The AI service did not answer within 60 seconds. Nothing was recorded.");
}
inline QString serviceUnreachablePrefix()
{
    return QStringLiteral("The AI service could not be reached: ");
}
inline QString clientChangedTitle()
{
    return QStringLiteral("AI Image Review");
}
inline QString clientChangedText()
{
    return QStringLiteral("The AI review finished after the client changed; nothing was recorded.");
}

// ---- Morphology review dialog ------------------------------------------------------
inline QString reviewWindowTitle()
{
    return QStringLiteral("AI-assisted morphology review");
}
inline QString reviewHeading()
{
    return QStringLiteral("AI-assisted morphology candidates");
}
inline QString reviewWarning()
{
    return QStringLiteral("Operator review is required. These are image observations—not a diagnosis—and AI "
                          "confidence is not a health-outcome probability.");
}
inline QString imageQualityLabel()
{
    return QStringLiteral("Image quality: ");
}
inline QString emptyCandidatesText()
{
    return QStringLiteral("No allow-listed morphology candidate met the minimum evidence threshold.");
}
inline QString addFindingsButton()
{
    return QStringLiteral("Add selected reviewed findings");
}
constexpr int kDialogWidth = 980;
constexpr int kDialogHeight = 560;
constexpr int kPreselectConfidence = 80;
constexpr int kDefaultProminenceIndex = 2;
constexpr int kDefaultSeverity = 3;
constexpr char kSourceAiReviewed[] = "ai-reviewed";
constexpr char kSourceManual[] = "manual";

// ---- Session buttons ------------------------------------------------------------------
inline QString explainSessionButton()
{
    return QStringLiteral(" Explain Session ");
}
inline QString clearMarkersButton()
{
    return QStringLiteral(" Clear Markers ");
}

} // namespace LiveBloodConstants
