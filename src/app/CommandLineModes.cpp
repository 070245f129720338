/*
 * Answers the command-line words that stop the workstation from opening, and prints what those
 * modes report. The wants functions scan the raw argv, so runVornexa can pick a mode and a display
 * platform before it builds the QApplication. The run functions do the work afterwards, and their
 * return value becomes the process exit code. Text for standard output goes through one writer
 * that ends it with a line break and flushes it, while refusals go to standard error, so
 * redirected output holds only results.
 */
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
    // Indented JSON from QJsonDocument already ends with a line break and gets no second one; a
    // printLine text without one gets it here, and an empty text prints a blank line.
    if (!bytes.endsWith('\n'))
        std::fputc('\n', stdout);
    // Output to a pipe or file is block-buffered, so without the flush a reader would see lines
    // late.
    std::fflush(stdout);
}

// refusal is written only on failure and must not be null, unlike the optional pointer of
// runSelfCheckMode.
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

// Matches whole arguments, case included: "--self-check" counts, "--self-check=1" does not.
// Position does not matter.
bool rawArgumentIs(int argc, char **argv, const QStringList &words)
{
    // Starts at 1 because argv[0] is the program path, which must not count as a mode word.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && words.contains(QString::fromLocal8Bit(argv[i])))
            return true;
    }
    return false;
}

} // namespace

bool wantsHelp(int argc, char **argv)
{
    return rawArgumentIs(argc, argv, {app::helpOption, app::shortHelpOption});
}

int runHelpMode()
{
    printLine(QString::fromUtf8(
        "Usage: vornexa [--self-check [--output <file>] | --usb-devices | --vorn-devices | --vorn-probe | -h | --help]\n"
        "\n"
        "The VORNEXA wellness consultation workstation. Without arguments it opens\n"
        "full screen: the client intake, the timed session with the VORN sensor, the\n"
        "consultation document, its printouts and its exports. One workstation runs\n"
        "at a time on a data folder.\n"
        "\n"
        "Arguments (each is found after other arguments too; none needs a display,\n"
        "and none takes the lock or writes the data folder or the settings file):\n"
        "  --self-check      checks the installation and prints the report as JSON;\n"
        "                    it reads the data folder as start-up would (whether the\n"
        "                    lock could be taken, whether the data-protection key\n"
        "                    opens the stored client data) and the settings file\n"
        "  --output <file>   with --self-check: writes the report to the file as well\n"
        "                    (a relative name is taken in the program's folder)\n"
        "  --usb-devices     prints \"<name> <instance id>\" for every present USB device\n"
        "  --vorn-devices    the same as --usb-devices\n"
        "  --vorn-probe      watches the VORN sensor's connection for 5 s and prints it\n"
        "  -h, --help        prints this text and does nothing else\n"
        "\n"
        "Environment:\n"
        "  HALCYRENTIX_DATA_ROOT  the data folder: the client data, the lock and the\n"
        "                         knowledge base (default\n"
        "                         ~/.local/share/Halcyrentix/Halcyrentix/data)\n"
        "\n"
        "Exit status:\n"
        "  the workstation   0 closed, 1 a start-up failure, 2 another workstation runs\n"
        "                    on the data folder, 4 the data folder cannot be made, made\n"
        "                    private or locked\n"
        "  --self-check      0 every check passed, 1 a check failed, 2 the report file\n"
        "                    was not written, 64 --output without a file (nothing is\n"
        "                    checked)\n"
        "  --usb-devices     0 a device was listed, 2 no device is present\n"
        "  --vorn-probe      0 the sensor is connected, 3 it is not\n"
        "  -h, --help        0\n"));
    return app::exitOk;
}

bool wantsSelfCheck(int argc, char **argv)
{
    return rawArgumentIs(argc, argv, {app::selfCheckOption});
}

// The help words are not listed because runVornexa answers them before it asks this. A mode word
// missing here would leave its mode on the normal display platform, and a start-up failure would
// then wait in a message box.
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
    // A report file that is not named is refused before anything is checked.
    const int outputAt = arguments.indexOf(app::outputOption);
    // indexOf gives -1 without the option, which skips this test. With "vornexa --self-check
    // --output" the option is at 2 and the size is 3, so 2 + 1 >= 3 refuses it.
    if (outputAt >= 0 && outputAt + 1 >= arguments.size()) {
        std::fprintf(stderr, "--output needs a file name. Run vornexa --help for its arguments.\n");
        return app::exitUsage;
    }
    const QJsonObject report = runRuntimeCheck(applicationFolder);
    const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Indented);

    if (outputAt >= 0) {
        // An absolute name passes through unchanged; only a relative one is joined to the
        // program's folder.
        const QString path = QDir(applicationFolder).absoluteFilePath(arguments.at(outputAt + 1));
        QString refused;
        if (!writeReportFile(path, text, &refused)) {
            std::fprintf(stderr, "%s\n", refused.toLocal8Bit().constData());
            if (refusal)
                *refusal = refused;
            return app::exitSelfCheckOutputFailed;
        }
    }
    // Printed only after the file is written, so a caller that gets a report on standard output
    // also has the requested file.
    writeStandardOutput(text);
    // A report without the passed key, or with a value there that is not a boolean, reads as false
    // and counts as a failed check.
    return report.value(app::passedKey).toBool() ? app::exitOk : app::exitFailure;
}

int runUsbDeviceListMode()
{
    const QVector<UsbDeviceEntry> devices = listPresentUsbDevices();
    for (const UsbDeviceEntry &device : devices)
        printLine(device.first + QLatin1Char(' ') + device.second);
    // With no device nothing is printed, so the exit code alone tells a script that the list was
    // empty.
    return devices.isEmpty() ? app::exitNoUsbDevices : app::exitOk;
}
