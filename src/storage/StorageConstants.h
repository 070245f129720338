#pragma once

#include <QtGlobal>

// File names, keys, texts and limits of the storage area.

namespace storage {

// Logging categories; a category's name is the bracketed tag its lines show.
inline constexpr char kLogCategorySettings[] = "Settings";
inline constexpr char kLogCategoryClientSession[] = "Client session";
inline constexpr char kLogCategoryClientData[] = "Client data";
inline constexpr char kLogCategoryReportHistory[] = "Report history";
// A private file that could not be written, with the system's reason.
inline constexpr char kLogCategoryPrivateFiles[] = "Files";
// The protected store's own diagnostics (debug lines, off unless enabled).
inline constexpr char kLogCategoryProtectedData[] = "Protected data";

// Data root and protected store.
inline constexpr char kDataRootVariable[] = "HALCYRENTIX_DATA_ROOT";
inline constexpr char kLegacyDataRootVariable[] = "HALCYRENTIX_LEGACY_DATA_ROOT";
inline constexpr char kDataFolderName[] = "/data";
inline constexpr char kBackupsFolderName[] = "/backups";
inline constexpr char kLegacyAssetFolder[] = "/assets/json";
inline constexpr char kBackupStampFormat[] = "yyyyMMdd-HHmmss-zzz";
inline constexpr int kBackupsKept = 10;
inline constexpr int kBackupNameAttempts = 20;
inline constexpr int kBackupStampLength = 19;
// A backup this store made last changed this long after the stamp in its
// name at most (its data file replaced once the backup was made), and not
// before it beyond a clock's slack.
inline constexpr qint64 kBackupChangedWithinMs = 10 * 60 * 1000; // ms
inline constexpr qint64 kBackupStampSlackMs = 2000;              // ms
// Read size when a backup is compared with the data file's bytes.
inline constexpr int kCompareChunkBytes = 64 * 1024;
// Read size when the key check classifies a stored file from its head.
inline constexpr int kHeadPieceBytes = 4096; // bytes

inline constexpr char kEnvelopeFormatKey[] = "_format";
inline constexpr char kEnvelopePayloadKey[] = "payload";
inline constexpr char kEnvelopeFormat[] = "dpapi-v1";
// The exact compact bytes around the payload; the key order is fixed.
inline constexpr char kEnvelopePrefix[] = "{\"_format\":\"dpapi-v1\",\"payload\":\"";
inline constexpr char kEnvelopeSuffix[] = "\"}";

inline constexpr const char *kLegacyDataFiles[] = {
    "clients.json", "report_logs.json", "last_patient_info.json", "last_patient_markers.json", "dosage_cache.json",
};

inline constexpr char kMsgCannotUnlock[] = "The system could not unlock the protected client data.";
inline constexpr char kMsgDecryptedDamaged[] = "Decrypted client data is damaged: %1";
inline constexpr char kMsgCannotProtect[] = "The system could not protect the client data.";
inline constexpr char kMsgCannotCommit[] = "Could not safely commit protected data: %1";
inline constexpr char kMsgIncompleteWrite[] = "the data could not be written completely";
// The toolkit's JSON parser refuses deeper nesting.
inline constexpr int kMaxJsonNesting = 1024;
// A backup name: base, ".", stamp, an optional "-n" when the clock gave no
// newer stamp than the newest backup's, ".json".
inline constexpr char kBackupStampPattern[] = "^\\d{8}-\\d{6}-\\d{3}(?:-(\\d{1,9}))?$";
// The ending of a data file's name in the data root.
inline constexpr char kDataFileSuffix[] = ".json";
// Where start-up moves a copy a killed save left that holds more than its
// data file: a folder of the data root that no start reads. The copy's name
// there is its data file's, a dot and the time it was moved.
inline constexpr char kSetAsideFolderName[] = "/set-aside";
inline constexpr char kSetAsideStampFormat[] = "yyyyMMdd-HHmmss";
// How many clients a notice of a set-aside copy names at most.
inline constexpr int kNamedClientsInNotice = 5;

// Configuration file.
inline constexpr char kConfigFileName[] = "/config.json";
inline constexpr char kInstalledConfigPath[] = "/assets/json/config.json";
// The largest settings file that is read: a few keys and the branding come
// to a few kilobytes; a larger file is refused before it is read.
inline constexpr qint64 kMaxSettingsFileBytes = 4 * 1024 * 1024; // bytes, inclusive
// How long a change of the settings waits for another process's change to
// end, and how often it looks.
inline constexpr qint64 kSettingsLockWaitMs = 10000;    // ms
inline constexpr unsigned long kSettingsLockPollMs = 5; // ms

// Secrets.
inline constexpr char kSecretEnvironmentPattern[] = "HALCYRENTIX_%1";
inline constexpr char kCredentialTargetPrefix[] = "Halcyrentix/";
inline constexpr char kCredentialUser[] = "Halcyrentix";
struct PlainSecret
{
    const char *configKey;
    const char *secretKey;
};
inline constexpr PlainSecret kPlainSecrets[] = {
    {"api_key", "openai_api_key"},
    {"ftp_user", "ftp_user"},
    {"ftp_pass", "ftp_password"},
};
inline constexpr char kOpenAiSecretKey[] = "openai_api_key";
inline constexpr char kOpenAiConfigKey[] = "api_key";

// AI services.
inline constexpr char kKeyAiServices[] = "ai_services";
inline constexpr char kKeyOpenAiModel[] = "openai_model";
inline constexpr char kKeyElevenLabsModel[] = "elevenlabs_model";
inline constexpr char kKeyElevenLabsFemaleVoice[] = "elevenlabs_female_voice_id";
inline constexpr char kKeyElevenLabsMaleVoice[] = "elevenlabs_male_voice_id";
inline constexpr char kKeyAudioFormat[] = "audio_format";
inline constexpr char kKeyMaxOutputTokens[] = "max_output_tokens";
inline constexpr char kKeyMaxSpeechCharacters[] = "max_speech_characters";
inline constexpr char kKeyCacheSpeech[] = "cache_speech";
inline constexpr char kReasoningEffort[] = "low";

// Workstation settings.
inline constexpr char kKeyFontSize[] = "font_size";
inline constexpr char kKeyLastCameraIndex[] = "last_camera_index";
inline constexpr char kKeyLastCameraResolution[] = "last_camera_resolution";
inline constexpr char kKeyWidth[] = "width";
inline constexpr char kKeyHeight[] = "height";
inline constexpr char kKeyWellnessDevice[] = "wellness_device";
inline constexpr char kKeyMode[] = "mode";
inline constexpr char kKeyVorn[] = "vorn";
inline constexpr char kKeyDeviceName[] = "device_name";
inline constexpr char kKeyModel[] = "model";
inline constexpr char kKeyConnectionMode[] = "connection_mode";
inline constexpr char kKeyUsbDeviceId[] = "usb_device_id";
inline constexpr char kKeyImportFolder[] = "import_folder";
inline constexpr char kKeyOnPacketHex[] = "on_packet_hex";
inline constexpr char kKeyOffPacketHex[] = "off_packet_hex";
inline constexpr char kKeyDefaultPrinter[] = "default_printer";
inline constexpr char kKeyEnhancement[] = "enhancement";
inline constexpr char kKeyContrast[] = "contrast";
inline constexpr char kKeySharpness[] = "sharpness";
inline constexpr char kKeyBrightness[] = "brightness";
inline constexpr char kKeyEnabled[] = "enabled";
inline constexpr char kDeviceModeVorn[] = "vorn";
inline constexpr char kDefaultConnectionMode[] = "usb_live";

// Branding.
inline constexpr char kApplicationName[] = "Halcyrentix";
inline constexpr char kKeyBranding[] = "branding";
inline constexpr char kKeyClinicName[] = "clinic_name";
inline constexpr char kKeyProductName[] = "product_name";
inline constexpr char kKeyTagline[] = "tagline";
inline constexpr char kKeyFooterText[] = "footer_text";
inline constexpr char kKeyAddress[] = "address";
inline constexpr char kKeyPhone[] = "phone";
inline constexpr char kKeyEmail[] = "email";
inline constexpr char kKeyWebsite[] = "website";
inline constexpr char kKeyPrimaryColor[] = "primary_color";
inline constexpr char kKeyAccentColor[] = "accent_color";
inline constexpr char kKeyLogoPath[] = "logo_path";
inline constexpr char kLogoFolder[] = "/assets/images/";

inline constexpr int kDefaultFontSize = 10;
inline constexpr int kMinFontSize = 9;
inline constexpr int kMaxFontSize = 14;

// Device-export session records (vorn_sessions.json).
inline constexpr char kVornSessionsFile[] = "vorn_sessions.json";
inline constexpr int kVornSessionsKept = 500;
inline constexpr qint64 kVornExportMaxBytes = 2097152; // 2 MiB, inclusive
inline constexpr char kVornSessionSchema[] = "halcyrentix-vorn-session-v1";
inline constexpr char kVornStatusCompleted[] = "completed";
inline constexpr char kVornSourceDeviceExport[] = "device_export";
inline constexpr char kKeySchema[] = "schema";
inline constexpr char kKeySessionId[] = "session_id";
inline constexpr char kKeyCreatedAt[] = "created_at";
inline constexpr char kKeyStatus[] = "status";
inline constexpr char kKeySourceType[] = "source_type";
inline constexpr char kKeySourceFile[] = "source_file";
inline constexpr char kKeySourceSha256[] = "source_sha256";
inline constexpr char kKeyClient[] = "client";
inline constexpr char kKeyDevice[] = "device";
inline constexpr char kKeyReadings[] = "readings";
inline constexpr char kKeySourceText[] = "source_text";
inline constexpr char kKeyName[] = "name";
inline constexpr char kKeyParameter[] = "parameter";
inline constexpr char kKeyValue[] = "value";
inline constexpr char kKeyUnit[] = "unit";
inline constexpr char kKeyReference[] = "reference";
inline constexpr char kSuffixJson[] = "json";
inline constexpr char kSuffixCsv[] = "csv";
// A CSV whose first cell holds one of these (any case) starts with a header.
inline constexpr const char *kCsvHeaderWords[] = {"name", "parameter", "item"};
// So does one whose first cell starts with one of these (any case), when the
// word stands alone there ("Test", "Analyte name") or the line names a value
// column ("TestName,Result"); "Testosterone,500" stays a reading.
inline constexpr const char *kCsvHeaderLeadWords[] = {"test", "analyte"};
// What a header cell names (any case, anywhere in the cell). A cell names the
// first of these it matches, reference before unit before value, so
// "Reference value" is a reference column and "Result unit" a unit column.
inline constexpr const char *kCsvReferenceColumnWords[] = {"reference", "range"};
inline constexpr const char *kCsvUnitColumnWords[] = {"unit"};
inline constexpr const char *kCsvValueColumnWords[] = {"value", "result"};
// What a header cell names as the readings' name column (any case, anywhere
// in the cell), after reference, unit and value; a lead word standing alone
// ("Test") names it too. A line with a value column and a name column is a
// header wherever they stand ("Value,Parameter", "Marker,Value").
inline constexpr const char *kCsvNameColumnWords[] = {"name", "parameter", "item", "marker"};
// Refusals of a CSV device report; %1 is always a line of the file.
inline constexpr char kMsgCsvNeverClosed[] =
    "The device report is incomplete: the quoted field that begins on line %1 is never closed. Nothing was stored.";
inline constexpr char kMsgCsvTextAfterQuote[] =
    "The device report cannot be read: the quoted field that begins on line %1 "
    "has text after its closing quote. Nothing was stored.";
inline constexpr char kMsgCsvRowShorterThanHeader[] =
    "The device report is incomplete: line %1 has %2 of the %3 fields its header names. Nothing was stored.";
inline constexpr char kMsgCsvRowLongerThanHeader[] = "The device report does not match its header: line %1 has %2 "
                                                     "fields, more than the %3 its header names. Nothing was stored.";
inline constexpr char kMsgCsvRowsDiffer[] =
    "The device report's rows do not match: line %1 has %2 fields and line %3 has %4. Nothing was stored.";
inline constexpr char kMsgCsvHeaderNamesNoValue[] = "The device report's header on line %1 names no value column "
                                                    "(\"Value\" or \"Result\"). Nothing was stored.";
inline constexpr char kMsgCsvHeaderNamesColumnTwice[] = "The device report's header on line %1 names the %2 column "
                                                        "twice, in columns %3 and %4. Nothing was stored.";
inline constexpr char kMsgCsvHeaderNamesNoName[] = "The device report's header on line %1 names no column for the "
                                                   "readings' names (\"Parameter\" or \"Name\"). Nothing was stored.";
inline constexpr char kMsgCsvHeaderAmongReadings[] =
    "The device report has a header on line %1, where its readings are (they begin on line %2). Nothing was stored.";
inline constexpr char kMsgVornNoClient[] = "Create or select a client before starting a VORN session.";

} // namespace storage
