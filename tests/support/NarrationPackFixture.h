#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A narration pack written into a temporary folder: clips in English,
// Filipino and Cebuano for every cue, and a manifest with their SHA-256.
class NarrationPackFixture
{
public:
    NarrationPackFixture();

    // Adds a cue; its clips are `clip` (default: 2048 bytes of filler that
    // differ per clip). Captions are "<key> [<language>]".
    void addCue(const QString &key, int minimumRepeatMs = 0, const QByteArray &clip = QByteArray());
    // Writes the clips and manifest.json; false on a write failure.
    bool write(const QString &version = QStringLiteral("test-1"));

    QString folder() const { return m_folder; }
    QString clipPath(const QString &key, const QString &language) const;
    // Changes one byte of a written clip so its checksum no longer matches.
    bool tamper(const QString &key, const QString &language) const;
    bool removeClip(const QString &key, const QString &language) const;
    // Replaces the caption of one language (remove: drop it from "text").
    void setCaption(const QString &key, const QString &language, const QString &text, bool remove = false);

    static QString caption(const QString &key, const QString &language);
    static const QStringList &languages();

    // A mono 16-bit PCM WAV of a sine tone.
    static QByteArray toneWav(int milliseconds, int frequency = 660, int sampleRate = 22050);

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QStringList m_keys;
    QHash<QString, int> m_repeat;
    QHash<QString, QByteArray> m_clips;
    QHash<QString, QJsonObject> m_captions;
};
