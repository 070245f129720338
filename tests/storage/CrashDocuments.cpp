/*
 * Builds large JSON documents that depend only on their seed, cycle and sequence, and checks a
 * document without needing those inputs. The three numbers are mixed into one state, which sets
 * the filler's length and letters. The digest stored beside the filler lets selfConsistent compare
 * the two later.
 */
#include "CrashDocuments.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace crashtest {

namespace {

quint64 mix(quint64 x)
{
    // splitmix64: a fast, well-spread sequence from any start value.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

QByteArray filler(quint64 state, int size)
{
    QByteArray text(size, Qt::Uninitialized);
    char *out = text.data();
    for (int i = 0; i < size; i += 8) {
        state = mix(state);
        quint64 bits = state;
        for (int k = 0; k < 8 && i + k < size; ++k, bits >>= 8)
            out[i + k] = char('a' + (bits & 0xff) % 26);
    }
    return text;
}

} // namespace

QJsonDocument document(quint64 seed, int cycle, int sequence)
{
    // The quint32 cast keeps a negative sequence from spreading its sign bits into the cycle's
    // upper half.
    const quint64 state = mix(seed ^ mix(quint64(cycle) << 32 | quint32(sequence)));
    // The remainder lies between 0 and 4999999, so the filler has 5000000 to 9999999 bytes.
    const int size = 5 * 1000 * 1000 + int(mix(state) % (5 * 1000 * 1000));
    const QByteArray text = filler(state, size);
    return QJsonDocument(QJsonObject{
        {QStringLiteral("cycle"), cycle},
        {QStringLiteral("sequence"), sequence},
        {QStringLiteral("filler"), QString::fromLatin1(text)},
        {QStringLiteral("digest"),
         QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex())},
    });
}

bool selfConsistent(const QJsonDocument &document, int *cycle, int *sequence)
{
    const QJsonObject object = document.object();
    const QByteArray text = object.value(QStringLiteral("filler")).toString().toLatin1();
    *cycle = object.value(QStringLiteral("cycle")).toInt(-1);
    *sequence = object.value(QStringLiteral("sequence")).toInt(-1);
    // Both out values are set even when this returns false; a missing number gives -1.
    return !text.isEmpty()
           && QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()
                  == object.value(QStringLiteral("digest")).toString().toLatin1();
}

} // namespace crashtest
