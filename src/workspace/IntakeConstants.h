#pragma once

// Names, stored values and sizes of the client record dialog and the consent
// checklist. Their texts live with the dialog that shows them.

namespace IntakeConstants {

// ---- Client record dialog -------------------------------------------------------

inline constexpr char kDialogObjectName[] = "patientFormDialog";
inline constexpr char kConfirmIconPath[] = "assets/images/icons/play-button-patient.png";
inline constexpr int kConfirmIconSize = 24;
inline constexpr int kConfirmMinimumWidth = 140;

inline constexpr int kDialogMinimumWidth = 720;
inline constexpr int kDialogMinimumHeight = 480;
inline constexpr int kDialogPreferredWidth = 860;
inline constexpr int kDialogPreferredHeight = 540;
inline constexpr int kDialogScreenAllowance = 64;

inline constexpr char kCueIntakeGuide[] = "intake_guide";
inline constexpr char kCueClientReady[] = "client_ready";

// Dynamic properties the style sheet selects on.
inline constexpr char kPropertyRole[] = "role";
inline constexpr char kPropertyVariant[] = "variant";
inline constexpr char kPropertyInvalid[] = "invalid";
inline constexpr char kPropertyDialogChoice[] = "dialogChoice";
inline constexpr char kPropertyDialogStep[] = "dialogStep";
inline constexpr char kPropertyPatientCondition[] = "patientCondition";
inline constexpr char kPropertyPatientFieldLabel[] = "patientFieldLabel";
inline constexpr char kPropertyCard[] = "card";

// The client tab, the first of the dialog's tabs.
inline constexpr int kClientTabIndex = 0;

// Screening stored values.
inline constexpr char kScreeningYes[] = "Yes";
inline constexpr char kScreeningNo[] = "No";
inline constexpr int kWeightPointsMax = 3;

// ---- Consent checklist ------------------------------------------------------------

inline constexpr int kChecklistWidth = 740;
inline constexpr int kChecklistHeight = 620;
inline constexpr int kChecklistButtonHeight = 44;

} // namespace IntakeConstants
