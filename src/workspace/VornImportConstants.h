#pragma once

// Keys, object names, sizes, colours and the shared texts of the device
// report import and its review dialog.

namespace VornImportConstants {

inline constexpr char kDeviceModeVorn[] = "vorn";
inline constexpr char kLogTag[] = "REPORT";
inline constexpr char kReportLanguage[] = "en";

inline constexpr char kJsonSuffix[] = "json";
inline constexpr qint64 kMaxReportBytes = 2097152; // 2 MiB, inclusive
// A report changed this recently may still be being written: it is looked
// at again once it has stood still this long, and taken only when it did.
inline constexpr int kReportSettleMs = 400; // ms
// The review shows at most this much of the source text, which keeps laying
// out a huge single-line export from holding the window.
inline constexpr int kReviewMaxBytes = 262144; // 256 KiB of UTF-8
inline constexpr int kBytesPerKilobyte = 1024;
// A longer line of the review is shown in pieces of this many characters:
// the text view lays out one paragraph whole before it shows anything (a
// 256 KB line takes seconds), but many short ones a screenful at a time.
inline constexpr int kReviewPieceChars = 1024;

inline constexpr char kTitleNotAccepted[] = "VORN data not accepted";
// A record of a made report that the store did not take.
inline constexpr char kStoreLogTag[] = "STORE";

inline constexpr char kRecordsFailedJoin[] = "\n\n";

// A close while an import is still being saved: the close waits this long,
// then is refused.
inline constexpr int kSaveWaitOnCloseMs = 3500; // ms

// Keys of the objects handed to the session import and of vorn_last_import.
inline constexpr char kKeyName[] = "name";
inline constexpr char kKeyAge[] = "age";
inline constexpr char kKeyGender[] = "gender";
inline constexpr char kKeyHeight[] = "height";
inline constexpr char kKeyWeight[] = "weight";
inline constexpr char kKeyConcerns[] = "concerns";
inline constexpr char kKeyWellnessGoals[] = "wellness_goals";
inline constexpr char kKeyDeviceName[] = "device_name";
inline constexpr char kKeyModel[] = "model";
inline constexpr char kKeyUsbDeviceId[] = "usb_device_id";
inline constexpr char kKeyConnectionMode[] = "connection_mode";
inline constexpr char kKeySessionId[] = "session_id";
inline constexpr char kKeyClient[] = "client";
inline constexpr char kKeyLastImport[] = "vorn_last_import";
inline constexpr char kKeyFileName[] = "file_name";
inline constexpr char kKeySha256[] = "sha256";
inline constexpr char kKeyImportedAt[] = "imported_at";

// The review dialog.
inline constexpr char kDialogObjectName[] = "vornReportDialog";
inline constexpr int kDialogWidth = 920;
inline constexpr int kDialogHeight = 680;
inline constexpr int kDialogMinimumWidth = 700;
inline constexpr int kDialogMinimumHeight = 520;
inline constexpr int kDialogMargins[] = {18, 16, 18, 16};
inline constexpr int kDialogSpacing = 10;
inline constexpr char kObjectNoViewer[] = "vornReportNoViewer";
inline constexpr char kObjectPdfPath[] = "vornReportPdfPath";
inline constexpr char kObjectReviewCut[] = "vornReportReviewCut";
inline constexpr char kObjectTitle[] = "vornReportTitle";
inline constexpr char kPropertyRole[] = "role";
inline constexpr char kPropertyVariant[] = "variant";
inline constexpr char kRoleEyebrow[] = "eyebrow";
inline constexpr char kRoleTitle[] = "title";
inline constexpr char kRoleSubtitle[] = "subtitle";
inline constexpr char kVariantSuccess[] = "success";

} // namespace VornImportConstants
