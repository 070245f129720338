/*
 * Secrets are looked up in the environment, then in a process-wide table behind one mutex, then in
 * the credential store. Writes go to the credential store alone, so an entry left in the table
 * keeps hiding a newly written value until it is cleared with an empty one.
 */
#include "storage/SecretStore.h"

#include "platform/CredentialStore.h"
#include "storage/StorageConstants.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
using namespace storage;

QMutex &leftInConfigMutex()
{
    static QMutex mutex;
    return mutex;
}

// Hold leftInConfigMutex for as long as the returned reference is used.
QHash<QString, QString> &leftInConfig()
{
    static QHash<QString, QString> values;
    return values;
}

} // namespace

void setSecretLeftInConfig(const QString &key, const QString &value)
{
    QMutexLocker lock(&leftInConfigMutex());
    if (value.isEmpty())
        leftInConfig().remove(key);
    else
        leftInConfig().insert(key, value);
}

QString secretEnvironmentName(const QString &key)
{
    QString name = QString::fromUtf8(kSecretEnvironmentPattern).arg(key.toUpper());
    for (QChar &c : name) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        // "ftp-user" and "ftp_user" both give HALCYRENTIX_FTP_USER; the result is pure ASCII, so
        // toLatin1 loses nothing.
        if (!allowed)
            c = QLatin1Char('_');
    }
    return name;
}

QString readProtectedSecret(const QString &key)
{
    const QByteArray fromEnvironment = qgetenv(secretEnvironmentName(key).toLatin1().constData());
    // A variable that is set but empty counts as unset.
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    {
        // The inner scope frees the mutex before the credential store is asked.
        QMutexLocker lock(&leftInConfigMutex());
        const QString fromConfig = leftInConfig().value(key);
        if (!fromConfig.isEmpty())
            return fromConfig;
    }
    return CredentialStore::read(QLatin1String(kCredentialTargetPrefix) + key);
}

bool writeProtectedSecret(const QString &key, const QString &value)
{
    return CredentialStore::write(QLatin1String(kCredentialTargetPrefix) + key, QLatin1String(kCredentialUser), value);
}
