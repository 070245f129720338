#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <atomic>

// The result of checking an offline narration pack.
struct NarrationPackManifest
{
    bool valid = false;
    int cueCount = 0;  // cues reached, the failing one included
    int fileCount = 0; // clips verified before the check ended
    QString version;   // the manifest's version once its schema was accepted
    QString error;     // first failure; empty when valid
};

Q_DECLARE_METATYPE(NarrationPackManifest)

// A pack's check together with the manifest it read, so that the guide
// made with it reads nothing again.
struct NarrationPackCheck
{
    NarrationPackManifest status;
    QJsonObject manifest; // the manifest's top-level object; empty when unread
};

// Checks <folder>/manifest.json and every clip of every cue in English,
// Filipino and Cebuano (path safety, size, SHA-256). Reads only; stops at
// the first failure. Only regular files are read: a named pipe or a device
// at the manifest's or a clip's name, a manifest larger than a manifest can
// be and a clip larger than a clip can be are refused, naming the file.
NarrationPackManifest verifyNarrationPack(const QString &folder);

// The same check, with the manifest it read. It can take long on a large
// pack (every clip is hashed): run it off the window's thread. cancelled,
// when given and set, ends it before the next clip.
NarrationPackCheck checkNarrationPack(const QString &folder, const std::atomic<bool> *cancelled = nullptr);
