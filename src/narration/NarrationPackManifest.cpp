#include "narration/NarrationPackManifest.h"

#include "narration/NarrationConstants.h"
#include "narration/OfflineNarrationGuide.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

NarrationPackManifest verifyNarrationPack(const QString &folder)
{
    NarrationPackManifest manifest;
    const QString packFolder = QDir::cleanPath(folder);

    QFile file(QDir(packFolder).filePath(narration::manifestFileName));
    if (!file.open(QIODevice::ReadOnly)) {
        manifest.error = QStringLiteral("Offline narration manifest is missing.");
        return manifest;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    file.close();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason = parseError.error != QJsonParseError::NoError
                                   ? parseError.errorString()
                                   : QStringLiteral("the top level is not an object");
        manifest.error = QStringLiteral("Offline narration manifest is invalid: %1").arg(reason);
        return manifest;
    }

    const QJsonObject root = document.object();
    if (root.value(narration::schemaKey).toString() != narration::packSchema) {
        manifest.error = QStringLiteral("Offline narration schema is not supported.");
        return manifest;
    }
    manifest.version = root.value(narration::versionKey).toString();

    const QJsonObject cues = root.value(narration::cuesKey).toObject();
    if (cues.isEmpty()) {
        manifest.error = QStringLiteral("Offline narration pack contains no cues.");
        return manifest;
    }

    const QString languages[] = {narration::englishCode, narration::filipinoCode, narration::cebuanoCode};
    // QJsonObject iterates in ascending key order.
    for (auto cue = cues.constBegin(); cue != cues.constEnd(); ++cue) {
        ++manifest.cueCount;
        const QJsonObject files = cue.value().toObject().value(narration::filesKey).toObject();
        for (const QString &language : languages) {
            QString clipError;
            if (!OfflineNarrationGuide::verifyCueFile(packFolder, files.value(language).toObject(), nullptr,
                                                      &clipError)) {
                manifest.error = QStringLiteral("Cue %1 (%2): %3").arg(cue.key(), language, clipError);
                return manifest;
            }
            ++manifest.fileCount;
        }
    }
    manifest.valid = true;
    return manifest;
}
