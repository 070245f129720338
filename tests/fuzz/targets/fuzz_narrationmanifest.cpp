// The offline narration pack's manifest reader on arbitrary manifest.json
// content, in a scratch pack folder with one real clip.
//
// Properties: a pack is valid or says why, never both; the reader only
// reads (the folder keeps its files).

#include "FuzzSupport.h"

#include "narration/NarrationPackManifest.h"

#include <QDir>
#include <QFile>

#include <cstdint>

using fuzzsupport::require;

namespace {

QString &packFolder()
{
    static QString folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const QString scratch = fuzzsupport::start(argc, argv);
    packFolder() = scratch + QStringLiteral("/pack/guidance");
    require(QDir().mkpath(packFolder() + QStringLiteral("/en")), "pack folder");
    QFile clip(packFolder() + QStringLiteral("/en/welcome.mp3"));
    require(clip.open(QIODevice::WriteOnly) && clip.write("ID3 clip bytes") == 14, "clip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile manifest(packFolder() + QStringLiteral("/manifest.json"));
    require(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate), "manifest");
    manifest.write(reinterpret_cast<const char *>(data), qint64(size));
    manifest.close();

    const NarrationPackManifest result = verifyNarrationPack(packFolder());
    require(result.valid == result.error.isEmpty(), "valid, or a reason, never both");
    require(result.cueCount >= 0 && result.fileCount >= 0, "counts are not negative");
    require(QFile::exists(packFolder() + QStringLiteral("/en/welcome.mp3")), "the reader only reads");
    return 0;
}
