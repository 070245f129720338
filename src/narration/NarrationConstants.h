#pragma once

#include <QString>

// Keys, schema and file names of the offline narration pack.
namespace narration {

inline const QString packSchema = QStringLiteral("halcyrentix.offline-narration-pack.v1");
inline const QString manifestFileName = QStringLiteral("manifest.json");
// The pack folder relative to the application folder.
inline const QString packFolder = QStringLiteral("assets/audio/guidance");

inline const QString schemaKey = QStringLiteral("schema");
inline const QString versionKey = QStringLiteral("version");
inline const QString cuesKey = QStringLiteral("cues");
inline const QString textKey = QStringLiteral("text");
inline const QString filesKey = QStringLiteral("files");
inline const QString minimumRepeatKey = QStringLiteral("minimum_repeat_ms");
inline const QString pathKey = QStringLiteral("path");
inline const QString sha256Key = QStringLiteral("sha256");

// Every cue carries a clip in each of these, checked in this order.
inline const QString englishCode = QStringLiteral("en");
inline const QString filipinoCode = QStringLiteral("tl");
inline const QString cebuanoCode = QStringLiteral("cb");

// A clip shorter than this cannot be a real recording.
constexpr qint64 minimumClipBytes = 1024;
// A guidance clip is a spoken sentence or two: a file larger than this is no
// clip and is refused before it is read.
constexpr qint64 maximumClipBytes = 32 * 1024 * 1024; // bytes
// The manifest names a few hundred clips in three languages.
constexpr qint64 maximumManifestBytes = 4 * 1024 * 1024; // bytes
// A clip is hashed in pieces of this size.
constexpr qint64 hashPieceBytes = 256 * 1024; // bytes
constexpr int sha256HexLength = 64;

} // namespace narration

// Playback, settings and cue keys of the voice guide.
namespace narration {

// Logging: the category's name is the tag its lines show.
inline constexpr char logCategoryNarrator[] = "Narrator";

// Per-user settings keys (application's default settings store).
inline const QString enabledSetting = QStringLiteral("narration/enabled");
inline const QString languageSetting = QStringLiteral("narration/language");
inline const QString volumeSetting = QStringLiteral("narration/volume");
inline const QString playbackRateSetting = QStringLiteral("narration/playback_rate");
inline const QString automaticGuidanceSetting = QStringLiteral("narration/automatic_guidance");

constexpr int defaultVolume = 92;
constexpr int minimumVolume = 0;
constexpr int maximumVolume = 100;
constexpr double defaultPlaybackRate = 1.0;
constexpr double minimumPlaybackRate = 0.8;
constexpr double maximumPlaybackRate = 1.2;

// Cue keys the guide's owners play.
inline const QString appReadyCue = QStringLiteral("app_ready");
inline const QString voiceSettingsGuideCue = QStringLiteral("voice_settings_guide");

// The spoken result.
inline const QString resultsOverviewIntroCue = QStringLiteral("results_overview_intro");
inline const QString resultsAllSystemsIntroCue = QStringLiteral("results_all_systems_intro");
inline const QString resultsNoFocusCue = QStringLiteral("results_no_focus");
inline const QString resultsLifestyleCue = QStringLiteral("results_lifestyle");
inline const QString resultsClosingCue = QStringLiteral("results_closing");
inline const QString systemCuePrefix = QStringLiteral("system_");
inline const QString statusPriorityCue = QStringLiteral("status_priority");
inline const QString statusSupportCue = QStringLiteral("status_support");
inline const QString statusMonitorCue = QStringLiteral("status_monitor");
inline const QString statusBaselineCue = QStringLiteral("status_baseline");

// Keys of the scan result record read by the spoken result.
inline const QString wellnessConsultationKey = QStringLiteral("wellness_consultation");
inline const QString bodySystemsKey = QStringLiteral("body_systems");
inline const QString bodySystemIdKey = QStringLiteral("id");
inline const QString bodySystemStatusKey = QStringLiteral("status");
inline const QString discussionPriorityStatus = QStringLiteral("discussion_priority");
inline const QString wellnessSupportStatus = QStringLiteral("wellness_support");
inline const QString contextAvailableStatus = QStringLiteral("context_available");

// The voice dock's caption while no clip plays (the result workspace's
// dock shows it too).
inline const QString dockIdleCaption = QStringLiteral(
    "These offline guide clips explain report topics. The operator discusses the client's exact values and plan.");
constexpr int dockProgressMaximum = 1000;

} // namespace narration
