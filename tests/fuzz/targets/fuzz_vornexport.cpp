// libFuzzer target for the device report reader: the first byte picks the
// file suffix ('j' json, 'c' csv, 't' txt, anything else "log"), the rest
// is the file. Every
// reading that comes back must be four trimmed strings with a name and a
// value, and the import must agree with the reader.

#include "storage/VornSessionStore.h"

#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *name = "log";
    if (data[0] == 'j')
        name = "json";
    else if (data[0] == 'c')
        name = "csv";
    else if (data[0] == 't')
        name = "txt";
    const QString suffix = QString::fromLatin1(name);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));

    QString error;
    const QJsonArray readings = VornSessionStore::parseVornExport(bytes, suffix, &error);
    if (readings.isEmpty() == error.isEmpty())
        std::abort(); // a result without a reason, or a reason with a result
    for (const QJsonValue &value : readings) {
        const QJsonObject reading = value.toObject();
        if (reading.size() != 4)
            std::abort();
        for (const QJsonValue &member : reading) {
            if (!member.isString() || member.toString() != member.toString().trimmed())
                std::abort();
        }
    }

    const VornSessionImport import = VornSessionStore::importVornSession(
        bytes, QStringLiteral("export.") + suffix, QJsonObject{{QStringLiteral("name"), QStringLiteral("ANA")}}, {});
    if (import.ok != (!readings.isEmpty() && !bytes.contains('\0')))
        std::abort();
    return 0;
}
