#include "storage/SecretStore.h"

#include "platform/CredentialStore.h"
#include "storage/StorageConstants.h"

namespace {
using namespace storage;
}

QString secretEnvironmentName(const QString &key)
{
    QString name = QString::fromLatin1(kSecretEnvironmentPattern).arg(key.toUpper());
    for (QChar &c : name) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!allowed)
            c = QLatin1Char('_');
    }
    return name;
}

QString readProtectedSecret(const QString &key)
{
    const QByteArray fromEnvironment = qgetenv(secretEnvironmentName(key).toLatin1().constData());
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return CredentialStore::read(QLatin1String(kCredentialTargetPrefix) + key);
}

bool writeProtectedSecret(const QString &key, const QString &value)
{
    return CredentialStore::write(QLatin1String(kCredentialTargetPrefix) + key, QLatin1String(kCredentialUser), value);
}
