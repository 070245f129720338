#pragma once

#include <QString>

// Identity, command-line words, file names and timings of the program entry,
// and the names and keys of the installation self-check. A text one file
// shows is written in that file.
namespace app {

// Application identity: these names fix the per-user folders and settings.
inline const QString windowIconResource = QStringLiteral(":/branding/vornexa.png");
inline const QString organizationName = QStringLiteral("Halcyrentix");
inline const QString organizationDomain = QStringLiteral("halcyrentix.example");
inline const QString applicationName = QStringLiteral("Halcyrentix");
inline const QString applicationVersion = QStringLiteral("10.0.0");

// Command-line words (exact, case-sensitive).
inline const QString selfCheckOption = QStringLiteral("--self-check");
inline const QString outputOption = QStringLiteral("--output");
inline const QString usbDevicesOption = QStringLiteral("--usb-devices");
inline const QString vornDevicesOption = QStringLiteral("--vorn-devices");
inline const QString vornProbeOption = QStringLiteral("--vorn-probe");
inline const QString helpOption = QStringLiteral("--help");
inline const QString shortHelpOption = QStringLiteral("-h");

inline const char qpaPlatformVariable[] = "QT_QPA_PLATFORM";
inline const char headlessPlatform[] = "offscreen";

// Exit codes. The workstation ends with 1 on a start-up failure, 2 when
// another running instance holds the lock, 4 when the data folder cannot
// be made, made private or locked (a full disk, a folder that cannot be
// written or is missing, one of another user, something that is not a file
// at the lock's name, a lock file left behind that cannot be taken over),
// else with the event loop's result. The self-check ends with 0 (passed), 1 (failed) or 2
// (report file not written), the USB listing with 0 or 2 (no device), the
// probe with 0 (connected) or 3 (not connected), the help with 0; --output
// without a file is refused with 64 before anything is checked.
constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitSelfCheckOutputFailed = 2;
constexpr int exitNoUsbDevices = 2;
constexpr int exitAlreadyRunning = 2;
constexpr int exitStorageFailure = 4;
constexpr int exitUsage = 64;

// Single-instance lock in the data root.
inline const QString lockFileName = QStringLiteral("Halcyrentix.lock");
constexpr int lockStaleMs = 30000;
constexpr int lockAttemptMs = 250;

// Cache pruning at start-up.
inline const QString visionCacheFolder = QStringLiteral("vision");
constexpr int visionCacheDays = 1;
constexpr qint64 visionCacheBytes = 5242880; // 5 MiB

// The start-up failures that the self-check reports in the same words: the
// data folder (made, then made private and locked), the settings file and
// the protected storage.
inline const QString dataFolderCreateErrorText = QStringLiteral("Cannot create the application data folder.");
inline const QString dataFolderErrorText = QStringLiteral("VORNEXA cannot use its data folder.");
inline const QString settingsErrorText = QStringLiteral("VORNEXA could not initialize its application settings.");
inline const QString protectedDataErrorText = QStringLiteral("VORNEXA could not initialize protected client storage.");

// Activity log tag of start-up notices about the settings.
inline const QString settingsLogTag = QStringLiteral("SETTINGS");
// Activity log tag of start-up notices about the stored client data.
inline const QString storeLogTag = QStringLiteral("STORE");

// Test and benchmark aids (environment switches, off by default).
// VORNEXA_STARTUP_PROBE=1: print the first-paint marker and quit.
inline const char startupProbeVariable[] = "VORNEXA_STARTUP_PROBE";
inline const char startupProbeMarker[] = "VORNEXA_STARTUP_PROBE";
inline constexpr int startupProbePollMs = 5;
inline constexpr int startupProbePictureWaitMs = 20000;
// VORNEXA_RESUME_STORED_CLIENT=1: make the stored intake record
// (last_patient_info.json) the active client right after start-up, as if the
// operator had just saved it in the client record dialog.
inline const char resumeStoredClientVariable[] = "VORNEXA_RESUME_STORED_CLIENT";
// VORNEXA_SCAN_PROBE=1: print the monotonic time of each live scan's
// completion.
inline const char scanProbeVariable[] = "VORNEXA_SCAN_PROBE";
inline const char scanProbeMarker[] = "VORNEXA_SCAN_PROBE";

// Installation self-check report.
inline const QString runtimeCheckSchema = QStringLiteral("halcyrentix-runtime-check-v1");

inline const QString schemaKey = QStringLiteral("schema");
inline const QString versionKey = QStringLiteral("version");
inline const QString platformKey = QStringLiteral("platform");
inline const QString architectureKey = QStringLiteral("architecture");
inline const QString qtVersionKey = QStringLiteral("qt_version");
inline const QString passedKey = QStringLiteral("passed");
inline const QString checksKey = QStringLiteral("checks");
inline const QString scopeKey = QStringLiteral("scope");
inline const QString nameKey = QStringLiteral("name");
inline const QString detailKey = QStringLiteral("detail");

// Installed files, relative to the application folder.
inline const QString logoImagePath = QStringLiteral("assets/images/logo.png");
inline const QString defaultConfigPath = QStringLiteral("assets/json/config.json");
inline const QString welcomeImagePath = QStringLiteral("assets/images/scan-anatomy/wellness-welcome-v1.png");
inline const QString scanSoundPath = QStringLiteral("assets/audio/scanner/scan-active-v3.wav");
inline const QString anatomyImagePattern = QStringLiteral("assets/images/scan-anatomy/consultation/%1-anatomy-v1.png");

inline const QString iconCheckName = QStringLiteral("application_icon");
inline const QString decoderCheckName = QStringLiteral("image_decoder");
inline const QString configCheckName = QStringLiteral("default_configuration");
inline const QString anatomyCheckPrefix = QStringLiteral("offline_anatomy_");
inline const QString voicePackCheckName = QStringLiteral("offline_voice_pack");
inline const QString sqliteCheckName = QStringLiteral("sqlite_storage");
inline const QString usbLibraryCheckName = QStringLiteral("usb_library");

// Anatomy artwork must be at least this large; it is decoded at a small size.
constexpr int anatomyMinimumWidth = 512;
constexpr int anatomyMinimumHeight = 768;
constexpr int anatomyDecodeWidth = 64;
constexpr int anatomyDecodeHeight = 96;

inline const QString sqliteDriver = QStringLiteral("QSQLITE");
inline const QString sqliteConnectionPrefix = QStringLiteral("runtime-check-");
inline const QString sqliteFileName = QStringLiteral("runtime.sqlite");

// The data protection key checked against the stored client data, read
// only: the self-check creates no key and no folder. A failure carries the
// start-up box's text.
inline const QString dataKeyCheckName = QStringLiteral("data_protection_key");
// What start-up meets before the key, read only as well: the data folder
// and its lock's name, and the settings file. A failure carries the
// start-up box's text.
inline const QString dataFolderCheckName = QStringLiteral("data_folder");
inline const QString settingsFileCheckName = QStringLiteral("settings_file");

inline const char hidEnumerateSymbol[] = "hid_enumerate";
inline const char hidReadTimeoutSymbol[] = "hid_read_timeout";

} // namespace app
