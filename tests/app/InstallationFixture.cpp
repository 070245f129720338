/*
 * Builds a small installation inside a temporary folder. The constructor links or copies the built
 * program there, then generates the pictures, sounds, configuration and narration pack; callers
 * check isValid before relying on any of it. The manifest stores the SHA-256 of the very bytes
 * written as clips, so a test that rewrites one clip breaks that clip's checksum and nothing else.
 * Relative names are resolved against the folder, which goes away with the object.
 */
#include "InstallationFixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the lowest size bytes of value, least significant first, as RIFF fields need: 44100
// (0xAC44) in four bytes becomes 44 AC 00 00.
void appendLe(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

} // namespace

QByteArray makeWav(int totalBytes, int seed)
{
    // 44 is the header length: 12 bytes of RIFF head, 24 of format chunk and 8 of data chunk head.
    // A total of 2048 leaves 2004 data bytes; a total below 44 still gives a whole header with no
    // data.
    const int dataBytes = qMax(0, totalBytes - 44);
    QByteArray wav;
    wav.append("RIFF");
    // The RIFF size counts what follows its own field: 44 - 8 = 36 header bytes plus the data.
    appendLe(wav, quint32(36 + dataBytes), 4);
    wav.append("WAVEfmt ");
    appendLe(wav, 16, 4);
    appendLe(wav, 1, 2);     // PCM
    appendLe(wav, 1, 2);     // mono
    appendLe(wav, 22050, 4); // sample rate
    appendLe(wav, 44100, 4); // byte rate
    appendLe(wav, 2, 2);     // block align
    appendLe(wav, 16, 2);    // bits per sample
    wav.append("data");
    appendLe(wav, quint32(dataBytes), 4);
    for (int i = 0; i < dataBytes; ++i)
        wav.append(char((i * (seed + 3)) & 0x7f));
    return wav;
}

InstallationFixture::InstallationFixture()
    : dir(QDir::tempPath() + QStringLiteral("/vornexa-install-XXXXXX"))
{
    valid = dir.isValid() && copyProgram() && writeAssets();
}

QString InstallationFixture::program() const
{
    return filePath(QStringLiteral("vornexa"));
}

QString InstallationFixture::filePath(const QString &relative) const
{
    return dir.filePath(relative);
}

QStringList InstallationFixture::cueKeys()
{
    return {QStringLiteral("app_ready"), QStringLiteral("scan_complete")};
}

bool InstallationFixture::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString path = filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool InstallationFixture::writeImage(const QString &relative, int width, int height, const char *format) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xf5, 0xe9));
    QPainter painter(&image);
    painter.setPen(QColor(0x2e, 0x7d, 0x32));
    painter.drawEllipse(QRect(width / 4, height / 6, width / 2, height * 2 / 3));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) && writeFile(relative, bytes);
}

bool InstallationFixture::remove(const QString &relative) const
{
    return QFile::remove(filePath(relative));
}

bool InstallationFixture::replaceWithDamaged(const QString &relative, qint64 size) const
{
    const QString path = filePath(relative);
    // The old file has to go first, because mkfifo fails on a path that exists.
    if (!QFile::remove(path))
        return false;
    if (size == 0)
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    QFile sparse(path);
    return sparse.open(QIODevice::WriteOnly) && sparse.resize(size);
}

bool InstallationFixture::copyProgram()
{
    // A hard link when the temporary folder shares the file system, else a copy.
    const QString source = QStringLiteral(VORNEXA_BIN_DIR "/vornexa");
    const QString target = program();
    // A hard link shares its contents with the built program, so writing into the target in place
    // would change the build's own binary.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target) && QFile::setPermissions(target, QFile::permissions(source));
}

bool InstallationFixture::writeAssets()
{
    // Results are joined with &= rather than &&, so a failed step does not keep the later ones
    // from running.
    bool ok = writeImage(QStringLiteral("assets/images/logo.png"), 128, 128);
    ok &= writeFile(
        QStringLiteral("assets/json/config.json"),
        QJsonDocument(QJsonObject{{"device_mode", "vorn"}, {"connection_mode", "usb_live"}, {"font_size", 10}})
            .toJson());
    ok &= writeImage(QStringLiteral("assets/images/scan-anatomy/wellness-welcome-v1.png"), 320, 200);
    ok &= writeFile(QStringLiteral("assets/audio/scanner/scan-active-v3.wav"), makeWav(2048, 1));
    ok &= writeImage(QStringLiteral("assets/images/scan-anatomy/consultation/male-anatomy-v1.png"), 600, 900);
    ok &= writeImage(QStringLiteral("assets/images/scan-anatomy/consultation/female-anatomy-v1.png"), 600, 900);

    QJsonObject cues;
    int seed = 10;
    for (const QString &cue : cueKeys()) {
        QJsonObject files;
        QJsonObject texts;
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("tl"), QStringLiteral("cb")}) {
            const QString clip = language + QLatin1Char('/') + cue + QStringLiteral(".wav");
            const QByteArray bytes = makeWav(1500 + seed, seed);
            // The seed runs on across cues and languages, from 10 to 15, so the six clips have
            // lengths of 1510 to 1515 bytes and differing contents.
            ++seed;
            ok &= writeFile(QStringLiteral("assets/audio/guidance/") + clip, bytes);
            files.insert(
                language,
                QJsonObject{{"path", clip},
                            {"sha256", QString::fromLatin1(
                                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}});
            texts.insert(language, cue);
        }
        cues.insert(cue, QJsonObject{{"text", texts}, {"files", files}});
    }
    ok &= writeFile(
        QStringLiteral("assets/audio/guidance/manifest.json"),
        QJsonDocument(
            QJsonObject{{"schema", "halcyrentix.offline-narration-pack.v1"}, {"version", "test-1"}, {"cues", cues}})
            .toJson());
    return ok;
}
