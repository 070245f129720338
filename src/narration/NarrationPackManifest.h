#pragma once

#include <QString>

// The result of checking an offline narration pack.
struct NarrationPackManifest
{
    bool valid = false;
    int cueCount = 0;  // cues reached, the failing one included
    int fileCount = 0; // clips verified before the check ended
    QString version;   // the manifest's version once its schema was accepted
    QString error;     // first failure; empty when valid
};

// Checks <folder>/manifest.json and every clip of every cue in English,
// Filipino and Cebuano (path safety, size, SHA-256). Reads only; stops at
// the first failure.
NarrationPackManifest verifyNarrationPack(const QString &folder);
