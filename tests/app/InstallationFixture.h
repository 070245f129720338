#pragma once

#include <QString>
#include <QTemporaryDir>

// A complete installation generated in a temporary folder: a copy of the
// built program and every asset the self-check looks at (pictures of the
// right sizes, the default configuration, the scan sound and a small
// narration pack with checksummed clips). Tests then break single pieces.
class InstallationFixture
{
public:
    InstallationFixture();

    bool isValid() const { return valid; }
    QString folder() const { return dir.path(); }
    QString program() const;
    QString filePath(const QString &relative) const;

    // The narration pack's cues and languages, for tests that break clips.
    static QStringList cueKeys();

    bool writeFile(const QString &relative, const QByteArray &bytes) const;
    bool writeImage(const QString &relative, int width, int height, const char *format = "PNG") const;
    bool remove(const QString &relative) const;
    // Puts a damaged file in place of one: a named pipe when size is 0, else
    // a sparse file of that size (no data written).
    bool replaceWithDamaged(const QString &relative, qint64 size) const;

private:
    bool copyProgram();
    bool writeAssets();

    QTemporaryDir dir;
    bool valid = false;
};

// A mono 16-bit PCM WAV of the given length in bytes (header included).
QByteArray makeWav(int totalBytes, int seed);
