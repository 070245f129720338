/*
 * Checks a narration pack in stages: it reads the manifest within a size limit, parses it,
 * compares the schema, then verifies one clip for each cue and language. The first failure ends
 * the check with a message in the status, and the pack is marked valid only after the last clip
 * has passed. The parsed manifest is returned beside the status.
 */
#include "narration/NarrationPackManifest.h"

#include "narration/NarrationConstants.h"
#include "narration/NarrationPackFile.h"
#include "narration/OfflineNarrationGuide.h"
#include "storage/RegularDataFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <sys/stat.h>

namespace {

// Reads the manifest's bytes, or says why not.
bool readManifest(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file;
    PackFileEntry entry;
    // Every outcome except Opened sets the error and returns, so the file is open once the switch
    // is left.
    switch (openNarrationPackFile(path, narration::maximumManifestBytes, &file, &entry)) {
    case PackFileOpen::Opened: break;
    case PackFileOpen::Missing: *error = QStringLiteral("Offline narration manifest is missing."); return false;
    case PackFileOpen::NotRegular:
        // A folder at its name is no manifest; anything else is said.
        *error = S_ISDIR(entry.mode) ? QStringLiteral("Offline narration manifest is missing.")
                                     : QStringLiteral("Offline narration manifest %1 is %2, not a regular file; it was "
                                                      "not read.")
                                           .arg(QDir::toNativeSeparators(path), kindOfEntry(entry.mode));
        return false;
    case PackFileOpen::TooLarge:
        *error = QStringLiteral("Offline narration manifest %1 is larger than a manifest can be (%2 bytes; at most "
                                "%3 bytes); it was not read.")
                     .arg(QDir::toNativeSeparators(path), QString::number(entry.size),
                          QString::number(narration::maximumManifestBytes));
        return false;
    case PackFileOpen::Failed:
        *error = QStringLiteral("Offline narration manifest %1 cannot be read: %2")
                     .arg(QDir::toNativeSeparators(path), entry.reason);
        return false;
    }
    // Read no more than a manifest can be, whatever the file does meanwhile.
    *bytes = file.read(narration::maximumManifestBytes + 1);
    // A failed read can look like a short file, so the error is asked for before the size is
    // judged.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Offline narration manifest %1 cannot be read: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    // The extra byte asked for above makes growth visible: with a limit of 4194304 bytes, a file
    // of exactly that size passes, while 4194305 bytes read means it has outgrown the limit since
    // it was opened.
    if (bytes->size() > narration::maximumManifestBytes) {
        *error = QStringLiteral("Offline narration manifest %1 is larger than a manifest can be (at most %2 bytes); "
                                "it was not read.")
                     .arg(QDir::toNativeSeparators(path), QString::number(narration::maximumManifestBytes));
        return false;
    }
    return true;
}

} // namespace

NarrationPackManifest verifyNarrationPack(const QString &folder)
{
    // Without a cancel flag the check runs until it succeeds or meets its first failure.
    return checkNarrationPack(folder).status;
}

NarrationPackCheck checkNarrationPack(const QString &folder, const std::atomic<bool> *cancelled)
{
    NarrationPackCheck check;
    // A reference into check, so each early return carries the error and the counts written so
    // far.
    NarrationPackManifest &manifest = check.status;
    const QString packFolder = QDir::cleanPath(folder);

    QByteArray bytes;
    if (!readManifest(QDir(packFolder).filePath(narration::manifestFileName), &bytes, &manifest.error))
        return check;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The document holds its own parsed data, so the raw bytes, up to 4 MiB, need not stay in
    // memory while the clips are hashed.
    bytes.clear();
    // A top-level array parses without an error, so it needs its own test and its own reason text.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason = parseError.error != QJsonParseError::NoError
                                   ? parseError.errorString()
                                   : QStringLiteral("the top level is not an object");
        manifest.error = QStringLiteral("Offline narration manifest is invalid: %1").arg(reason);
        return check;
    }

    const QJsonObject root = document.object();
    // Stored before the schema test, so a caller gets the manifest even when a later stage refuses
    // the pack.
    check.manifest = root;
    // A missing schema, or one that is not a string, reads as an empty string and is refused here
    // too.
    if (root.value(narration::schemaKey).toString() != narration::packSchema) {
        manifest.error = QStringLiteral("Offline narration schema is not supported.");
        return check;
    }
    manifest.version = root.value(narration::versionKey).toString();

    const QJsonObject cues = root.value(narration::cuesKey).toObject();
    // A missing "cues" entry, or one that is not an object, also reads as empty. Without this test
    // the loop below would run zero times and a pack with nothing to play would count as valid.
    if (cues.isEmpty()) {
        manifest.error = QStringLiteral("Offline narration pack contains no cues.");
        return check;
    }

    const QString languages[] = {narration::englishCode, narration::filipinoCode, narration::cebuanoCode};
    // QJsonObject iterates in ascending key order.
    for (auto cue = cues.constBegin(); cue != cues.constEnd(); ++cue) {
        // A cue is counted before its clips are checked, a file only after it has passed. If the
        // second cue fails at "tl", two cues and four files have been counted: three for the first
        // cue and the "en" clip of the second.
        ++manifest.cueCount;
        // Missing or mistyped entries turn into empty objects, so a language without a clip still
        // reaches verifyCueFile instead of being skipped.
        const QJsonObject files = cue.value().toObject().value(narration::filesKey).toObject();
        for (const QString &language : languages) {
            // Asked before each clip, so a stop waits for at most the clip being verified. A null
            // flag means the check cannot be stopped.
            if (cancelled && cancelled->load()) {
                manifest.error = QStringLiteral("The offline narration pack check was stopped.");
                return check;
            }
            QString clipError;
            if (!OfflineNarrationGuide::verifyCueFile(packFolder, files.value(language).toObject(), nullptr,
                                                      &clipError)) {
                manifest.error = QStringLiteral("Cue %1 (%2): %3").arg(cue.key(), language, clipError);
                return check;
            }
            ++manifest.fileCount;
        }
    }
    manifest.valid = true;
    return check;
}
