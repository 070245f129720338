#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// The offline voice guide: plays prerecorded, checksummed clips of the
// narration pack.
class OfflineNarrationGuide : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Checks one clip entry ({"path", "sha256"}) of a cue against the pack
    // folder: a safe relative path, a regular file of at least 1024 bytes
    // and a matching SHA-256. On success the clip's absolute path goes to
    // absolutePath; on failure the reason goes to error.
    static bool verifyCueFile(const QString &folder, const QJsonObject &entry,
                              QString *absolutePath = nullptr, QString *error = nullptr);
};
