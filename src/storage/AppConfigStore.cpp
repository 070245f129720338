#include "storage/AppConfigStore.h"

#include "platform/CredentialStore.h"
#include "platform/PrivateFolders.h"
#include "storage/JsonTextCheck.h"
#include "storage/PrivateFiles.h"
#include "storage/RegularDataFile.h"
#include "storage/SecretStore.h"
#include "storage/StorageConstants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMsgInvalidSettings[] = "Invalid settings JSON: %1";

using namespace storage;

QMutex &appConfigMutex()
{
    static QMutex mutex;
    return mutex;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString credentialTarget(const QString &key)
{
    return QLatin1String(kCredentialTargetPrefix) + key;
}

// Written by the start-up preparation under the configuration mutex.
QStringList &secretsLeftInConfig()
{
    static QStringList keys;
    return keys;
}

// Likewise: the operator's words for secrets left in a second name of the
// settings file, empty when none were.
QString &linkedSettingsText()
{
    static QString text;
    return text;
}

// Moves one plain secret out of the object. The plain value leaves the file
// only once the credential store holds exactly that value, read back, so a
// value is never lost when the store is unavailable (even while the
// environment variable would supply the secret for now). A value in the file
// that differs from the stored one is new (an operator replacing a leaked
// key): it replaces the stored one. False when the value had to stay; it is
// then read instead of the stored one for this run.
bool movePlainSecret(QJsonObject &object, const QString &configKey, const QString &secretKey)
{
    const QString value = object.value(configKey).toString();
    if (value.isEmpty())
        return true;
    const QString target = credentialTarget(secretKey);
    if (CredentialStore::read(target) != value) {
        if (!CredentialStore::write(target, QLatin1String(kCredentialUser), value)
            || CredentialStore::read(target) != value) {
            setSecretLeftInConfig(secretKey, value);
            return false;
        }
    }
    setSecretLeftInConfig(secretKey, QString());
    object.remove(configKey);
    return true;
}

QJsonObject readObjectUnlocked(const QString &path, QString *error)
{
    return readJsonObjectFile(path, error);
}

// A settings file larger than settings can be, named with its size.
QString tooLargeSettings(const QString &path, qint64 size)
{
    return QString::fromUtf8("The settings file %1 is %2 (%3 bytes), larger than settings can be (at most %4 bytes). "
                             "It was neither read nor changed; move it away so that the settings can be stored "
                             "there.")
        .arg(path, QLocale::c().formattedDataSize(size, 1), QString::number(size),
             QString::number(kMaxSettingsFileBytes));
}

QString cannotMakeSettingsFolder(const QString &folder, const QString &why)
{
    return QString::fromUtf8("Cannot create the application settings directory %1: %2.").arg(folder, why);
}

// What start-up reads before it writes anything: the settings folder can be
// this user's (it is, or it can be made), the settings file (when there is
// one) is this user's and a JSON object, else the installed default is.
// object receives what was read.
bool readStartingSettings(const QString &configPath, const QString &installedDefaultPath, QJsonObject *object,
                          QString *error)
{
    const QString folder = QFileInfo(configPath).absolutePath();
    const QString why = whyNoPrivateFolder(folder);
    if (!why.isEmpty()) {
        setError(error, cannotMakeSettingsFolder(folder, why));
        return false;
    }
    // Anything at the name, even a link that leads nowhere, is read (and
    // refused when it is not a regular file) rather than replaced.
    struct stat entry;
    const bool present = ::lstat(QFile::encodeName(configPath).constData(), &entry) == 0;
    if (present && entry.st_uid != ::geteuid()) {
        setError(error, QString::fromUtf8("The settings file %1 belongs to %2, not to the user who runs VORNEXA. It "
                                          "was neither read nor changed; start VORNEXA as that user, or give the file "
                                          "back to this one.")
                            .arg(configPath, userDescription(entry.st_uid)));
        return false;
    }
    QString readError;
    *object =
        present ? readObjectUnlocked(configPath, &readError) : readObjectUnlocked(installedDefaultPath, &readError);
    if (object->isEmpty() && !readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    return true;
}

// One writer of the settings at a time across processes: two workstations
// of one user (on two data roots, say) share the file, and each change is a
// read, a change and a write. A lock on the settings folder (no file of its
// own to leave behind) is held for the whole of it; the system drops it
// when its holder dies.
class SettingsFolderLock
{
public:
    explicit SettingsFolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        QElapsedTimer waited;
        waited.start();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() > kSettingsLockWaitMs) {
                m_reason = errno == EWOULDBLOCK ? QString::fromUtf8("another VORNEXA was writing them all the while")
                                                : QString::fromLocal8Bit(std::strerror(errno));
                return;
            }
            QThread::msleep(kSettingsLockPollMs);
        }
        m_held = true;
    }
    ~SettingsFolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SettingsFolderLock(const SettingsFolderLock &) = delete;
    SettingsFolderLock &operator=(const SettingsFolderLock &) = delete;

    // False with the operator's words when the lock could not be taken; a
    // folder that does not open is left to the read, which names it.
    bool held(const QString &path, QString *error) const
    {
        if (m_fd < 0 || m_held)
            return true;
        setError(error, QString::fromUtf8("The settings in %1 were not changed: %2. Try again.").arg(path, m_reason));
        return false;
    }

private:
    int m_fd;
    bool m_held = false;
    QString m_reason;
};

} // namespace

QString appConfigFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1String(kConfigFileName);
}

QString installedDefaultConfigPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String(kInstalledConfigPath);
}

QJsonObject readJsonObjectFile(const QString &path, QString *error)
{
    // A regular file only, as the data files: a named pipe would block the
    // read before any window shows, a folder or a link is no settings file.
    QFile file;
    struct stat found;
    QString reason;
    switch (openRegularFile(path, &file, &reason, &found)) {
    case StoredOpen::Opened: break;
    case StoredOpen::NotRegular:
        setError(error, QString::fromUtf8("The settings file %1 is %2, not a regular file. It was neither read nor "
                                          "changed; move it away so that the settings can be stored there.")
                            .arg(path, kindOfEntry(found.st_mode)));
        return {};
    case StoredOpen::Missing:
        setError(error,
                 QString::fromUtf8("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(ENOENT))));
        return {};
    case StoredOpen::Failed: {
        QString text = QString::fromUtf8("Cannot open %1: %2").arg(path, reason);
        // A file another user left (a start as root) is named with its owner.
        struct stat entry;
        if (::lstat(QFile::encodeName(path).constData(), &entry) == 0 && entry.st_uid != ::geteuid())
            text += QString::fromUtf8(". It belongs to %1.").arg(userDescription(entry.st_uid));
        setError(error, text);
        return {};
    }
    }
    // A settings file is small: a larger one is refused before it is read,
    // and no more than a settings file can be is read whatever the file
    // does meanwhile, so a huge or growing file costs no time and no memory.
    if (qint64(found.st_size) > kMaxSettingsFileBytes) {
        setError(error, tooLargeSettings(path, qint64(found.st_size)));
        return {};
    }
    const QByteArray bytes = file.read(kMaxSettingsFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, QString::fromUtf8("Cannot read %1: %2").arg(path, file.errorString()));
        return {};
    }
    if (bytes.size() > kMaxSettingsFileBytes) {
        struct stat now;
        setError(error, tooLargeSettings(path, ::fstat(file.handle(), &now) == 0
                                                   ? std::max(qint64(now.st_size), qint64(bytes.size()))
                                                   : qint64(bytes.size())));
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Every refusal names the file and, where the fault has one, its place.
    const auto placed = [&bytes, &path](qint64 offset) {
        int line = 0;
        int column = 0;
        jsonTextPlace(bytes, offset, &line, &column);
        return QString::fromUtf8("%1, line %2, column %3").arg(path, QString::number(line), QString::number(column));
    };
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, QString::fromUtf8(kMsgInvalidSettings)
                            .arg(QString::fromUtf8("%1: %2").arg(placed(parseError.offset), parseError.errorString())));
        return {};
    }
    if (!document.isObject()) {
        setError(error,
                 QString::fromUtf8(kMsgInvalidSettings).arg(QString::fromUtf8("%1: not a JSON object").arg(path)));
        return {};
    }
    // The parser keeps the last of two equal keys: read so, the file would
    // be rewritten without the first.
    DuplicateJsonKey duplicate;
    if (findDuplicateJsonKey(bytes, &duplicate)) {
        int firstLine = 0;
        int column = 0;
        jsonTextPlace(bytes, duplicate.firstOffset, &firstLine, &column);
        setError(error, QString::fromUtf8(kMsgInvalidSettings)
                            .arg(QString::fromUtf8("%1: the key \"%2\" is there twice (the first on line %3). It "
                                                   "was neither read nor changed; keep one of the two, then start "
                                                   "VORNEXA again.")
                                     .arg(placed(duplicate.secondOffset), duplicate.path, QString::number(firstLine))));
        return {};
    }
    return document.object();
}

bool writeJsonObjectFile(const QString &path, const QJsonObject &object, QString *error)
{
    QString fileError;
    switch (commitPrivateFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented), &fileError)) {
    case PrivateCommitResult::Committed: return true;
    case PrivateCommitResult::OpenFailed:
        setError(error, QString::fromUtf8("Cannot write %1: %2").arg(path, fileError));
        return false;
    case PrivateCommitResult::WriteFailed: break;
    }
    setError(error, refusedFileText(QString::fromUtf8("Could not commit settings safely."), path, fileError));
    return false;
}

bool loadAppConfigFrom(const QString &configPath, const QString &installedDefaultPath, QString *error)
{
    QMutexLocker lock(&appConfigMutex());
    // Everything that may refuse is asked before anything is written: a
    // refused start leaves the folder and the file as they were.
    QJsonObject object;
    if (!readStartingSettings(configPath, installedDefaultPath, &object, error))
        return false;
    int reason = 0;
    if (!makePrivateFolder(QFileInfo(configPath).absolutePath(), &reason)) {
        setError(error, cannotMakeSettingsFolder(QFileInfo(configPath).absolutePath(),
                                                 QString::fromLocal8Bit(std::strerror(reason))));
        return false;
    }
    // Read again under the settings lock: another workstation may have
    // changed the file since.
    const SettingsFolderLock writing(QFileInfo(configPath).absolutePath());
    if (!writing.held(configPath, error) || !readStartingSettings(configPath, installedDefaultPath, &object, error))
        return false;
    QStringList left;
    QStringList moved;
    for (const PlainSecret &secret : kPlainSecrets) {
        const QString key = QString::fromLatin1(secret.configKey);
        const bool held = !object.value(key).toString().isEmpty();
        if (!movePlainSecret(object, key, QString::fromLatin1(secret.secretKey)))
            left << key;
        else if (held)
            moved << key;
    }
    secretsLeftInConfig() = left;
    // The write below gives the file a new one of its own; a second name of
    // the old one (a hard link) keeps what it held, the secrets too.
    struct stat entry;
    linkedSettingsText().clear();
    if (!moved.isEmpty() && ::lstat(QFile::encodeName(configPath).constData(), &entry) == 0 && S_ISREG(entry.st_mode)
        && entry.st_nlink > 1)
        linkedSettingsText() =
            QString::fromUtf8("The settings file %1 had another name elsewhere (%2). The secrets %3 were moved out of "
                              "%1 into the keyring, but that other copy still holds them in plain text: remove them "
                              "there, or remove that copy.")
                .arg(configPath, otherNameText(quint64(entry.st_ino)), moved.join(QStringLiteral(", ")));
    return writeJsonObjectFile(configPath, object, error);
}

bool loadAppConfig(QString *error)
{
    return loadAppConfigFrom(appConfigFilePath(), installedDefaultConfigPath(), error);
}

bool checkAppConfig(QString *error)
{
    QMutexLocker lock(&appConfigMutex());
    QJsonObject object;
    return readStartingSettings(appConfigFilePath(), installedDefaultConfigPath(), &object, error);
}

QStringList plainSecretsLeftInConfig()
{
    QMutexLocker lock(&appConfigMutex());
    return secretsLeftInConfig();
}

QString keyringUnavailableNotice()
{
    const QStringList keys = plainSecretsLeftInConfig();
    if (keys.isEmpty())
        return {};
    return QString::fromUtf8("The desktop keyring is not available; %1 remain in config.json.")
        .arg(keys.join(QStringLiteral(", ")));
}

QString linkedSettingsNotice()
{
    QMutexLocker lock(&appConfigMutex());
    return linkedSettingsText();
}

QJsonObject readAppConfig(QString *error)
{
    QMutexLocker lock(&appConfigMutex());
    return readObjectUnlocked(appConfigFilePath(), error);
}

bool updateAppConfig(const std::function<void(QJsonObject &)> &mutator, QString *error)
{
    QMutexLocker lock(&appConfigMutex());
    const QString path = appConfigFilePath();
    const SettingsFolderLock writing(QFileInfo(path).absolutePath());
    if (!writing.held(path, error))
        return false;
    QString readError;
    QJsonObject object = readObjectUnlocked(path, &readError);
    if (object.isEmpty() && !readError.isEmpty()) {
        setError(error, readError);
        return false;
    }
    Q_ASSERT(mutator);
    if (mutator)
        mutator(object);
    return writeJsonObjectFile(path, object, error);
}
