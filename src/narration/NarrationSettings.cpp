/*
 * Reduces language words to the codes narration uses and keeps the automatic guidance switch in
 * QSettings, with no copy held in memory.
 */
#include "narration/NarrationSettings.h"

#include "narration/NarrationConstants.h"

#include <QSettings>

QString normalizeNarrationLanguage(const QString &word)
{
    const QString value = word.trimmed().toLower();
    if (value == QLatin1String("tl") || value == QLatin1String("tagalog") || value == QLatin1String("fil")
        || value == QLatin1String("filipino"))
        return narration::filipinoCode;
    if (value == QLatin1String("cb") || value == QLatin1String("ceb") || value == QLatin1String("cebuano")
        || value == QLatin1String("bisaya"))
        return narration::cebuanoCode;
    // Empty and unknown words end here, so callers need no error path.
    return narration::englishCode;
}

bool automaticGuidanceEnabled()
{
    return QSettings().value(narration::automaticGuidanceSetting, true).toBool();
}

void setAutomaticGuidanceEnabled(bool on)
{
    QSettings().setValue(narration::automaticGuidanceSetting, on);
}
