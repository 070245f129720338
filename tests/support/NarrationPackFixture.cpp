/*
 * Builds a narration pack in a temporary folder. addCue and setCaption only gather cues in memory;
 * write() puts them on disk as one clip per cue and language, with a manifest holding each clip's
 * SHA-256. tamper and removeClip come after write() and leave the manifest alone, so it no longer
 * fits the files. toneWav makes real audio for cues that need it.
 */
#include "NarrationPackFixture.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QJsonDocument>

#include <cmath>

namespace {

using vornexa::test::writeBytes;

// Gives repeatable bytes that differ by name but are not audio. For "helloen" the 13-byte seed is
// repeated 158 times to 2054 bytes, then cut to 2048.
QByteArray filler(const QString &name)
{
    QByteArray bytes;
    const QByteArray seed = "clip:" + name.toUtf8() + ';';
    while (bytes.size() < 2048)
        bytes += seed;
    bytes.truncate(2048);
    return bytes;
}

} // namespace

NarrationPackFixture::NarrationPackFixture()
    : m_folder(m_dir.filePath(QStringLiteral("guidance")))
{ }

const QStringList &NarrationPackFixture::languages()
{
    static const QStringList codes{QStringLiteral("en"), QStringLiteral("tl"), QStringLiteral("cb")};
    return codes;
}

QString NarrationPackFixture::caption(const QString &key, const QString &language)
{
    return QStringLiteral("%1 [%2]").arg(key, language);
}

void NarrationPackFixture::addCue(const QString &key, int minimumRepeatMs, const QByteArray &clip)
{
    m_keys << key;
    m_repeat.insert(key, minimumRepeatMs);
    // A given clip serves all languages alike; without one, write() makes filler that differs for
    // each language.
    if (!clip.isEmpty())
        m_clips.insert(key, clip);
    QJsonObject text;
    for (const QString &language : languages())
        text.insert(language, caption(key, language));
    m_captions.insert(key, text);
}

void NarrationPackFixture::setCaption(const QString &key, const QString &language, const QString &text, bool remove)
{
    // This is a copy, so it has to be inserted again below. A key never passed to addCue gets
    // captions here but stays out of the manifest, since write() goes by m_keys.
    QJsonObject captions = m_captions.value(key);
    if (remove)
        captions.remove(language);
    else
        captions.insert(language, text);
    m_captions.insert(key, captions);
}

QString NarrationPackFixture::clipPath(const QString &key, const QString &language) const
{
    return m_folder + QLatin1Char('/') + language + QLatin1Char('/') + key + QStringLiteral(".wav");
}

bool NarrationPackFixture::write(const QString &version)
{
    if (!m_dir.isValid())
        return false;
    QJsonObject cues;
    for (const QString &key : m_keys) {
        QJsonObject files;
        for (const QString &language : languages()) {
            const QByteArray bytes = m_clips.contains(key) ? m_clips.value(key) : filler(key + language);
            if (!writeBytes(clipPath(key, language), bytes))
                return false;
            files.insert(
                language,
                QJsonObject{{"path", language + QLatin1Char('/') + key + QStringLiteral(".wav")},
                            {"sha256", QString::fromLatin1(
                                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}});
        }
        cues.insert(
            key,
            QJsonObject{{"text", m_captions.value(key)}, {"files", files}, {"minimum_repeat_ms", m_repeat.value(key)}});
    }
    const QJsonObject root{{"schema", "halcyrentix.offline-narration-pack.v1"}, {"version", version}, {"cues", cues}};
    // Written last: if a clip cannot be written, the function has already returned without
    // touching the manifest.
    return writeBytes(m_folder + QStringLiteral("/manifest.json"), QJsonDocument(root).toJson());
}

bool NarrationPackFixture::tamper(const QString &key, const QString &language) const
{
    QFile file(clipPath(key, language));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return false;
    bytes[100] = char(bytes.at(100) ^ 0x5a);
    // Reading left the position at the end, so it goes back to overwrite in place. The length
    // stays the same and only the content differs from the manifest's hash.
    return file.seek(0) && file.write(bytes) == bytes.size();
}

bool NarrationPackFixture::removeClip(const QString &key, const QString &language) const
{
    return QFile::remove(clipPath(key, language));
}

QByteArray NarrationPackFixture::toneWav(int milliseconds, int frequency, int sampleRate)
{
    // 500 ms at 8000 Hz gives 4000 samples, which take 8000 bytes as 16-bit mono.
    const int samples = sampleRate * milliseconds / 1000;
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // Ramps the volume over 10 ms at both ends so the tone does not click. At 8000 Hz that is
        // 80 samples, so sample 40 has half volume. The peak of 12000 stays well within 16 bits.
        const double fade = std::min(1.0, std::min(i, samples - i) / (sampleRate * 0.01));
        const auto value = qint16(std::lround(12000.0 * fade * std::sin(2.0 * M_PI * frequency * i / sampleRate)));
        data.append(char(value & 0xff));
        data.append(char((value >> 8) & 0xff));
    }
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, while WAV numbers are little-endian, as are the
    // samples above.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts everything after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header, plus the samples.
    out << quint32(36 + data.size());
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    // Chunk size 16, PCM, one channel, sample rate, bytes per second, 2 bytes per sample frame and
    // 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(data.size());
    // Raw, because streaming the QByteArray with << would put an extra length before the samples.
    out.writeRawData(data.constData(), data.size());
    return wav;
}
