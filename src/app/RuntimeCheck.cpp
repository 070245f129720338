#include "app/RuntimeCheck.h"

#include "app/AppConstants.h"
#include "app/InstanceLock.h"
#include "narration/NarrationConstants.h"
#include "narration/NarrationPackManifest.h"
#include "platform/HidLibraryCandidates.h"
#include "storage/AppConfigStore.h"
#include "storage/ProtectedDataStore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <sys/stat.h>

namespace {

bool iconDecodes()
{
    return !QImage(app::windowIconResource).isNull();
}

bool imageDecodes(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoDetectImageFormat(true);
    return !reader.read().isNull();
}

// Read as start-up reads it: a regular file only, never a blocking open.
bool configurationIsJsonObject(const QString &path)
{
    QString error;
    readJsonObjectFile(path, &error);
    return error.isEmpty();
}

QString withErrorText(const QString &text, const QString &error)
{
    return text + QStringLiteral("\n\n") + error;
}

// The data root made and locked, as start-up would meet them.
void addDataFolderCheck(QJsonObject &report)
{
    QString error;
    const DataFolderState state =
        homeFoldersAreKnown(&error) ? inspectDataFolder(dataRootPath(), &error) : DataFolderState::CannotCreate;
    const QString detail = state == DataFolderState::Usable
                               ? QStringLiteral("The data folder can take the single-instance lock, or can be made")
                               : dataFolderFailureText(state, error);
    addRuntimeCheck(report, app::dataFolderCheckName, state == DataFolderState::Usable, detail);
}

// The workstation's settings file, read as start-up reads it when there is
// one; without one start-up seeds it from the installed default.
void addSettingsFileCheck(QJsonObject &report)
{
    // As start-up meets them: the folder, the file's owner and content, or
    // the installed default it would seed the file from.
    QString error;
    if (homeFoldersAreKnown(&error))
        checkAppConfig(&error);
    addRuntimeCheck(report, app::settingsFileCheckName, error.isEmpty(),
                    error.isEmpty() ? QStringLiteral("The settings file is a JSON object, or none is stored yet")
                                    : withErrorText(app::settingsErrorText, error));
}

bool fileIsReadableAndNotEmpty(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

bool runSqliteProbe(QSqlDatabase &database, const QString &file)
{
    database.setDatabaseName(file);
    if (!database.open())
        return false;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("CREATE TABLE probe(value INTEGER)")))
        return false;
    if (!database.transaction())
        return false;
    if (!query.exec(QStringLiteral("INSERT INTO probe VALUES(1)")))
        return false;
    if (!database.commit())
        return false;
    if (!query.exec(QStringLiteral("SELECT value FROM probe")) || !query.next())
        return false;
    const QVariant value = query.value(0);
    return value.type() == QVariant::LongLong || value.type() == QVariant::Int ? value.toLongLong() == 1 : false;
}

} // namespace

void addRuntimeCheck(QJsonObject &report, const QString &name, bool passed, const QString &detail)
{
    QJsonArray checks = report.value(app::checksKey).toArray();
    checks.append(QJsonObject{{app::nameKey, name}, {app::passedKey, passed}, {app::detailKey, detail}});
    report.insert(app::checksKey, checks);
    report.insert(app::passedKey, report.value(app::passedKey).toBool(true) && passed);
}

bool checkAnatomyArtwork(const QString &path)
{
    QImageReader reader(path);
    const QSize stored = reader.size(); // read from the header, not decoded
    if (stored.width() < app::anatomyMinimumWidth || stored.height() < app::anatomyMinimumHeight)
        return false;
    reader.setScaledSize(QSize(app::anatomyDecodeWidth, app::anatomyDecodeHeight));
    return !reader.read().isNull();
}

bool checkSqliteStorage()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString connection = app::sqliteConnectionPrefix + QUuid::createUuid().toString(QUuid::WithBraces);
    bool passed = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(app::sqliteDriver, connection);
        if (database.isValid())
            passed = runSqliteProbe(database, folder.filePath(app::sqliteFileName));
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return passed;
}

bool checkHidLibrary(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        QLibrary library(candidate);
        if (!library.load())
            continue;
        const bool resolved = library.resolve(app::hidEnumerateSymbol) != nullptr
                              && library.resolve(app::hidReadTimeoutSymbol) != nullptr;
        library.unload();
        if (resolved)
            return true;
    }
    return false;
}

QJsonObject runRuntimeCheck(const QString &baseFolder)
{
    const QDir base(baseFolder);
    QJsonObject report;
    report.insert(app::passedKey, true);
    report.insert(app::checksKey, QJsonArray());

    addRuntimeCheck(report, app::iconCheckName, iconDecodes(), QStringLiteral("Embedded VORNEXA application icon"));
    addRuntimeCheck(report, app::decoderCheckName, imageDecodes(base.filePath(app::logoImagePath)),
                    QStringLiteral("Bundled logo and PNG image decoder"));
    addRuntimeCheck(report, app::configCheckName, configurationIsJsonObject(base.filePath(app::defaultConfigPath)),
                    QStringLiteral("Bundled default configuration is valid JSON"));
    for (const QString &required : {app::welcomeImagePath, app::scanSoundPath})
        addRuntimeCheck(report, required, fileIsReadableAndNotEmpty(base.filePath(required)),
                        QStringLiteral("Required installation file is readable"));
    for (const QString &figure : {QStringLiteral("male"), QStringLiteral("female")})
        addRuntimeCheck(report, app::anatomyCheckPrefix + figure,
                        checkAnatomyArtwork(base.filePath(app::anatomyImagePattern.arg(figure))),
                        QStringLiteral("Bundled educational anatomy artwork is readable and decodes offline"));

    const NarrationPackManifest pack = verifyNarrationPack(base.filePath(narration::packFolder));
    addRuntimeCheck(report, app::voicePackCheckName, pack.valid,
                    pack.valid ? QStringLiteral("%1 audio files verified").arg(pack.fileCount) : pack.error);

    addRuntimeCheck(report, app::sqliteCheckName, checkSqliteStorage(),
                    QStringLiteral("SQLite driver, temporary write, transaction and readback"));
    addRuntimeCheck(report, app::usbLibraryCheckName, checkHidLibrary(hidLibraryCandidates(base.absolutePath())),
                    QStringLiteral("HIDAPI runtime available; a connected sensor is not required"));
    QString keyError;
    const bool keyOpensData = checkProtectedStorage(&keyError);
    addRuntimeCheck(report, app::dataKeyCheckName, keyOpensData,
                    keyOpensData
                        ? QStringLiteral("The data protection key opens the stored client data, or none is stored yet")
                        : withErrorText(app::protectedDataErrorText, keyError));
    addDataFolderCheck(report);
    addSettingsFileCheck(report);

    report.insert(app::schemaKey, app::runtimeCheckSchema);
    report.insert(app::versionKey, app::applicationVersion);
    report.insert(app::platformKey, QSysInfo::prettyProductName());
    report.insert(app::architectureKey, QSysInfo::currentCpuArchitecture());
    report.insert(app::qtVersionKey, QString::fromLatin1(qVersion()));
    report.insert(
        app::scopeKey,
        QStringLiteral("Installation check only. Audio playback, printer and USB hardware require an operator test."));
    return report;
}
