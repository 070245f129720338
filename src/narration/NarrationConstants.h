#pragma once

#include <QString>

// Keys, schema, file names and fixed texts of the offline narration pack.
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
constexpr int sha256HexLength = 64;

inline const QString manifestMissingError = QStringLiteral("Offline narration manifest is missing.");
inline const QString manifestInvalidError = QStringLiteral("Offline narration manifest is invalid: %1");
inline const QString schemaUnsupportedError = QStringLiteral("Offline narration schema is not supported.");
inline const QString noCuesError = QStringLiteral("Offline narration pack contains no cues.");
inline const QString cueFailedError = QStringLiteral("Cue %1 (%2): %3");

inline const QString unsafePathError = QStringLiteral("Audio path is unsafe or missing.");
inline const QString incompleteFileError = QStringLiteral("Audio file is missing or incomplete.");
inline const QString checksumMissingError = QStringLiteral("Audio checksum is missing.");
inline const QString unreadableFileError = QStringLiteral("Audio file cannot be read.");
inline const QString checksumMismatchError = QStringLiteral("Audio checksum validation failed.");

} // namespace narration
