#pragma once

class QWidget;
class ReportLanguageUi;

// Translates, in place, the texts of a finished workspace that never passed
// through the installed translator: label texts (rich text through the HTML
// translation), button texts, combo items (with signals blocked, so no
// selection handler runs), read-only text views, tool tips and action
// texts. The voice dock and its children, and widgets marked
// keepOriginalLanguage, keep their wording; actions are always translated.
// English changes nothing.
void translateWorkspaceWidgets(const ReportLanguageUi &languageUi, QWidget *root);
