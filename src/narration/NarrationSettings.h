#pragma once

#include <QString>

// Narration preferences shared by the guide, its dialog and the main window.

// "tl" for tl, tagalog, fil, filipino; "cb" for cb, ceb, cebuano, bisaya;
// "en" for anything else (trimmed, case-insensitive).
QString normalizeNarrationLanguage(const QString &word);

// A fresh read of narration/automatic_guidance (default true).
bool automaticGuidanceEnabled();
// Writes narration/automatic_guidance.
void setAutomaticGuidanceEnabled(bool on);
