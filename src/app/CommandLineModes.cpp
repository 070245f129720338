#include "app/CommandLineModes.h"

#include "app/AppConstants.h"
#include "app/RuntimeCheck.h"
#include "platform/UsbDeviceList.h"
#include "storage/PrivateFiles.h"

#include <QDir>
#include <QJsonDocument>

#include <cstdio>

namespace {

void writeStandardOutput(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    if (!bytes.endsWith('\n'))
        std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool writeReportFile(const QString &path, const QByteArray &text, QString *refusal)
{
    // Owner-only, like every file the program writes: the report names the
    // installation's folders.
    QString reason;
    if (commitPrivateFile(path, text, &reason) == PrivateCommitResult::Committed)
        return true;
    *refusal = refusedFileText(QString::fromUtf8("The self-check report could not be written."), path, reason);
    return false;
}

bool rawArgumentIs(int argc, char **argv, const QStringList &words)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && words.contains(QString::fromLocal8Bit(argv[i])))
            return true;
    }
    return false;
}

} // namespace

bool wantsSelfCheck(int argc, char **argv)
{
    return rawArgumentIs(argc, argv, {app::selfCheckOption});
}

bool wantsHeadlessMode(int argc, char **argv)
{
    return rawArgumentIs(argc, argv,
                         {app::selfCheckOption, app::usbDevicesOption, app::vornDevicesOption, app::vornProbeOption});
}

void printLine(const QString &text)
{
    writeStandardOutput(text.toUtf8());
}

int runSelfCheckMode(const QStringList &arguments, const QString &applicationFolder, QString *refusal)
{
    const QJsonObject report = runRuntimeCheck(applicationFolder);
    const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Indented);

    const int outputAt = arguments.indexOf(app::outputOption);
    if (outputAt >= 0) {
        if (outputAt + 1 >= arguments.size())
            return app::exitSelfCheckOutputFailed;
        const QString path = QDir(applicationFolder).absoluteFilePath(arguments.at(outputAt + 1));
        QString refused;
        if (!writeReportFile(path, text, &refused)) {
            std::fprintf(stderr, "%s\n", refused.toLocal8Bit().constData());
            if (refusal)
                *refusal = refused;
            return app::exitSelfCheckOutputFailed;
        }
    }
    writeStandardOutput(text);
    return report.value(app::passedKey).toBool() ? app::exitOk : app::exitFailure;
}

int runUsbDeviceListMode()
{
    const QVector<UsbDeviceEntry> devices = listPresentUsbDevices();
    for (const UsbDeviceEntry &device : devices)
        printLine(device.first + QLatin1Char(' ') + device.second);
    return devices.isEmpty() ? app::exitNoUsbDevices : app::exitOk;
}
