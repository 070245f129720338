/*
 * Holds one process-wide settings object and moves it to and from the application config. Loading
 * fills the object from the config, and dialogs then read and change it in memory. The two save
 * functions run in opposite directions: the device save writes what memory already holds, while
 * the printer save writes its argument first and updates memory only once that succeeded. Both go
 * through updateAppConfig and set just their own key. Icon loading at the end stands apart and
 * touches no settings.
 */
#include "storage/WorkstationSettings.h"

#include "platform/HexId.h"
#include "storage/AppConfigStore.h"
#include "storage/JsonValues.h"
#include "storage/SecretStore.h"
#include "storage/StorageConstants.h"
#include "storage/StorageLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPixmap>

namespace {
using namespace storage;

// Trimming and hex normalizing apply to the written copy only; the settings in memory keep the
// text as entered until the next load.
QJsonObject wellnessDeviceObject(const WorkstationSettings &settings)
{
    QJsonObject vorn;
    vorn.insert(QLatin1String(kKeyDeviceName), settings.configuredDeviceName.trimmed());
    vorn.insert(QLatin1String(kKeyModel), settings.configuredDeviceModel.trimmed());
    vorn.insert(QLatin1String(kKeyConnectionMode), settings.connectionMode);
    vorn.insert(QLatin1String(kKeyUsbDeviceId), settings.configuredDeviceEndpoint.trimmed());
    vorn.insert(QLatin1String(kKeyImportFolder), settings.reportImportFolder.trimmed());
    vorn.insert(QLatin1String(kKeyOnPacketHex), normalizeHexId(settings.configuredOnPacketHex));
    vorn.insert(QLatin1String(kKeyOffPacketHex), normalizeHexId(settings.configuredOffPacketHex));
    QJsonObject device;
    device.insert(QLatin1String(kKeyMode), settings.deviceMode);
    device.insert(QLatin1String(kKeyVorn), vorn);
    return device;
}
} // namespace

WorkstationSettings &workstationSettings()
{
    // Built on the first call and shared by reference from then on, so a change made through one
    // caller is seen by the others.
    static WorkstationSettings settings;
    return settings;
}

void loadWorkstationSettings()
{
    QString error;
    const QJsonObject config = readAppConfig(&error);
    // Returning before the first assignment leaves the settings as they were when the config
    // cannot be read.
    if (!error.isEmpty()) {
        qCWarning(lcSettings) << error;
        return;
    }
    WorkstationSettings &s = workstationSettings();
    // The key is only tested for presence, for the warning at the end; it is not stored in the
    // settings.
    const QString apiKey = readProtectedSecret(QLatin1String(kOpenAiSecretKey));

    // A key absent from the config keeps the value already in memory; 0 is the fallback for a
    // value that is present.
    if (config.contains(QLatin1String(kKeyFontSize)))
        s.fontPointSize = integralOr(config.value(QLatin1String(kKeyFontSize)), 0);
    if (config.contains(QLatin1String(kKeyLastCameraIndex)))
        s.lastCameraIndex = integralOr(config.value(QLatin1String(kKeyLastCameraIndex)), 0);
    if (config.contains(QLatin1String(kKeyLastCameraResolution))) {
        const QJsonObject resolution = config.value(QLatin1String(kKeyLastCameraResolution)).toObject();
        s.lastCameraResolution = QSize(integralOr(resolution.value(QLatin1String(kKeyWidth)), 0),
                                       integralOr(resolution.value(QLatin1String(kKeyHeight)), 0));
    }

    const QJsonObject device = config.value(QLatin1String(kKeyWellnessDevice)).toObject();
    // Set whatever mode the config names, so the next device save writes this one back.
    s.deviceMode = QLatin1String(kDeviceModeVorn);
    const QJsonObject vorn = device.value(QLatin1String(kKeyVorn)).toObject();
    s.configuredDeviceName = stringMember(vorn, kKeyDeviceName);
    s.configuredDeviceModel = stringMember(vorn, kKeyModel);
    const QJsonValue mode = vorn.value(QLatin1String(kKeyConnectionMode));
    // Unlike the font size or printer, a missing or non-string mode does not keep the value in
    // memory but goes back to the default.
    s.connectionMode = mode.isString() ? mode.toString() : QString::fromUtf8(kDefaultConnectionMode);
    s.configuredDeviceEndpoint = stringMember(vorn, kKeyUsbDeviceId);
    s.reportImportFolder = stringMember(vorn, kKeyImportFolder);
    s.configuredOnPacketHex = normalizeHexId(stringMember(vorn, kKeyOnPacketHex));
    s.configuredOffPacketHex = normalizeHexId(stringMember(vorn, kKeyOffPacketHex));

    if (config.contains(QLatin1String(kKeyDefaultPrinter)))
        s.defaultPrinterName = config.value(QLatin1String(kKeyDefaultPrinter)).toString();

    if (config.contains(QLatin1String(kKeyEnhancement))) {
        const QJsonObject enhancement = config.value(QLatin1String(kKeyEnhancement)).toObject();
        // Supplies the fallback for each member separately, so a partly filled object still gives
        // a full set of values.
        const EnhancementSettings defaults;
        s.enhancementSettings.contrast = integralOr(enhancement.value(QLatin1String(kKeyContrast)), defaults.contrast);
        s.enhancementSettings.sharpness =
            integralOr(enhancement.value(QLatin1String(kKeySharpness)), defaults.sharpness);
        s.enhancementSettings.brightness =
            integralOr(enhancement.value(QLatin1String(kKeyBrightness)), defaults.brightness);
        const QJsonValue enabled = enhancement.value(QLatin1String(kKeyEnabled));
        s.enhancementSettings.enabled = enabled.isBool() ? enabled.toBool() : defaults.enabled;
    }

    // A key that stayed in config.json because the keyring could not take it
    // is configured; the operator hears about the keyring instead.
    const QString keyringNotice = keyringUnavailableNotice();
    if (!keyringNotice.isEmpty())
        qCWarning(lcSettings, "%s", qPrintable(keyringNotice));
    const bool keyInFile = !config.value(QLatin1String(kOpenAiConfigKey)).toString().isEmpty();
    if (apiKey.isEmpty() && !keyInFile)
        qCWarning(lcSettings, "%s", "OpenAI API key is not configured.");
}

bool saveWellnessDeviceConfig(QString *error)
{
    const QJsonObject device = wellnessDeviceObject(workstationSettings());
    QString updateError;
    // Replaces the whole device object: members stored under that key but not built by
    // wellnessDeviceObject are dropped.
    const bool updated = updateAppConfig(
        [&device](QJsonObject &config) { config.insert(QLatin1String(kKeyWellnessDevice), device); }, &updateError);
    if (!updateError.isEmpty())
        qCWarning(lcSettings) << updateError;
    // Written on success too, which clears text left from an earlier call; the printer save leaves
    // error alone when it succeeds.
    if (error)
        *error = updateError;
    return updated && updateError.isEmpty();
}

bool saveDefaultPrinterToConfig(const QString &printerName, QString *error)
{
    QString updateError;
    const bool updated = updateAppConfig(
        [&printerName](QJsonObject &config) { config.insert(QLatin1String(kKeyDefaultPrinter), printerName); },
        &updateError);
    if (!updated) {
        qCWarning(lcSettings) << updateError;
        if (error)
            *error = updateError;
        return false;
    }
    // Reached only after the write succeeded, so a failed save keeps the former printer in memory.
    workstationSettings().defaultPrinterName = printerName;
    return true;
}

QIcon loadScaledIcon(const QString &path, int size)
{
    QString resolved = path;
    if (!path.isEmpty() && QFileInfo(path).isRelative()) {
        const QString inApplicationFolder = QDir(QCoreApplication::applicationDirPath()).filePath(path);
        // A relative path not found beside the program stays as given, and Qt then resolves it
        // against the working directory.
        if (QFileInfo::exists(inApplicationFolder))
            resolved = inApplicationFolder;
    }
    QPixmap pixmap(resolved);
    if (pixmap.isNull())
        return QIcon();
    // The longer side becomes size: a 64 by 32 picture at size 24 gives 24 by 12.
    return QIcon(pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
