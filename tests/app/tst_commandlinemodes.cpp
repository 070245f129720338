// The command-line modes as real processes: the self-check against a
// generated installation and single breakages of it, the report file, the
// USB listing, the probe, and the help of the program, its tools and the
// scripts. None of them may need a display or create the lock, the
// configuration or the data folder.

#include "InstallationFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

using Breakage = std::function<bool(const InstallationFixture &)>;

// The names in the order the self-check must report them. fixedDetails is read with the same
// index, and the breakage rows pick entries of both lists by number, so an inserted check shifts
// all of these together.
const QStringList checkNames = {
    "application_icon",
    "image_decoder",
    "default_configuration",
    "assets/images/scan-anatomy/wellness-welcome-v1.png",
    "assets/audio/scanner/scan-active-v3.wav",
    "offline_anatomy_male",
    "offline_anatomy_female",
    "offline_voice_pack",
    "sqlite_storage",
    "usb_library",
    "data_protection_key",
    "data_folder",
    "settings_file",
};

// Details by position, parallel to checkNames. An empty entry is not compared. The same texts
// serve for failed checks too: the breakage rows expect them from a check that did not pass.
const QStringList fixedDetails = {
    "Embedded VORNEXA application icon",
    "Bundled logo and PNG image decoder",
    "Bundled default configuration is valid JSON",
    "Required installation file is readable",
    "Required installation file is readable",
    "Bundled educational anatomy artwork is readable and decodes offline",
    "Bundled educational anatomy artwork is readable and decodes offline",
    QString(), // the voice pack's detail depends on the pack
    "SQLite driver, temporary write, transaction and readback",
    "HIDAPI runtime available; a connected sensor is not required",
    "The data protection key opens the stored client data, or none is stored yet",
    "The data folder can take the single-instance lock, or can be made",
    "The settings file is a JSON object, or none is stored yet",
};

struct ModeRun
{
    vornexa::test::ProcessResult process;
    // Starts as true so that a result nobody filled in fails the tests instead of passing them.
    bool touchedWorkstationFiles = true;
};

// Runs the program without a display, with a home and data root of its
// own, and reports whether it created any workstation folder or lock.
ModeRun runMode(const QString &program, const QStringList &arguments, const QString &workingDirectory = {},
                int timeoutMs = 60000, const QString &shellPrefix = {}, const QStringList &extraEnvironment = {})
{
    // Home, the XDG folders and the data root all lie inside this temporary folder. Whatever the
    // program creates through them therefore lands where the check at the end looks, and not in
    // the home of the person running the tests.
    QTemporaryDir home;
    const QString dataRoot = home.filePath("data-root");
    QStringList environment = {
        "QT_QPA_PLATFORM",
        "DISPLAY",
        "WAYLAND_DISPLAY",
        "HOME=" + home.path(),
        "XDG_CONFIG_HOME=" + home.filePath(".config"),
        "XDG_DATA_HOME=" + home.filePath(".local/share"),
        "XDG_CACHE_HOME=" + home.filePath(".cache"),
        "HALCYRENTIX_DATA_ROOT=" + dataRoot,
    };
    environment += extraEnvironment;
    ModeRun run;
    if (shellPrefix.isEmpty()) {
        run.process = vornexa::test::runProcess(program, arguments, environment, timeoutMs, workingDirectory);
    } else {
        // With sh -c, the word after the command becomes $0 and the following ones $1 onwards. Two
        // arguments give: exec "$0" "$1" "$2". The quotes keep paths with spaces whole without any
        // escaping here. exec puts the program in the shell's place, so limits and ignored signals
        // set by the prefix apply to it, and its exit status is the one that is seen.
        QString command = shellPrefix + " exec \"$0\"";
        for (int i = 0; i < arguments.size(); ++i)
            command += QStringLiteral(" \"$%1\"").arg(i + 1);
        run.process = vornexa::test::runProcess("/bin/sh", QStringList{"-c", command, program} + arguments, environment,
                                                timeoutMs, workingDirectory);
    }
    // Looked up before returning, because the temporary home is deleted when this function ends.
    // The data root must not exist at all, while under .config and .local/share just the
    // Halcyrentix folder counts; files in the cache folder are not considered.
    run.touchedWorkstationFiles = QFileInfo::exists(dataRoot) || QFileInfo::exists(home.filePath(".config/Halcyrentix"))
                                  || QFileInfo::exists(home.filePath(".local/share/Halcyrentix"));
    return run;
}

// A parse error is only logged and gives an empty object. The caller then fails at its next
// comparison, with the reason already in the test log.
QJsonObject parseReport(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("report is not JSON: %s", qPrintable(error.errorString()));
    return document.object();
}

// Gives the names in report order. Callers compare the whole list, so their expected names must
// follow the order of checkNames. An entry without a boolean "passed" counts as failed, since
// toBool falls back to false.
QStringList failedChecks(const QJsonObject &report)
{
    QStringList failed;
    for (const QJsonValue &item : report.value("checks").toArray()) {
        if (!item.toObject().value("passed").toBool())
            failed << item.toObject().value("name").toString();
    }
    return failed;
}

// Takes the first entry of that name. An absent check gives an empty text, just as a check without
// a detail does.
QString detailOf(const QJsonObject &report, const QString &name)
{
    for (const QJsonValue &item : report.value("checks").toArray()) {
        if (item.toObject().value("name").toString() == name)
            return item.toObject().value("detail").toString();
    }
    return {};
}

using vornexa::test::readBytes;

// Whatever would install, build, test or start a display only writes down
// that it was called: a command that only explains itself or refuses its
// arguments calls none of them.
class StandIns
{
public:
    StandIns()
    {
        for (const char *command : {"apt-get", "dpkg-query", "sudo", "cmake", "ninja", "ctest", "stress-ng", "Xvfb",
                                    "x11vnc", "dbus-run-session", "gnome-keyring-daemon", "udevadm"}) {
            const QString path = m_folder.filePath(QString::fromLatin1(command));
            m_valid = m_valid
                      && vornexa::test::writeBytes(path, "#!/bin/sh\necho \"$0 $*\" >> '"
                                                             + m_folder.filePath("calls").toUtf8() + "'\nexit 1\n")
                      && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    bool isValid() const { return m_folder.isValid() && m_valid; }
    QStringList environment() const
    {
        return {"PATH=" + m_folder.path() + ":" + qEnvironmentVariable("PATH"), "VORNEXA_BUILD=" + build(),
                "VORN_UDEV_RULES_DIR=" + m_folder.filePath("rules")};
    }
    QString build() const { return m_folder.filePath("build"); }
    // The file comes into being with the first call, so its absence means that nothing was called.
    QByteArray calls() const
    {
        return QFileInfo::exists(m_folder.filePath("calls")) ? readBytes(m_folder.filePath("calls")) : QByteArray();
    }

private:
    QTemporaryDir m_folder;
    bool m_valid = true;
};

} // namespace

// Lets a std::function travel through a test data column, which stores its values by meta type.
// The macro specialises a Qt template and has to stand at global scope, hence its place after the
// unnamed namespace.
Q_DECLARE_METATYPE(Breakage)

class TestCommandLineModes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completeInstallationPasses();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two must be renamed together.
    void selfCheckBreakages_data();
    void selfCheckBreakages();
    void selfCheckRefusesADamagedVoicePackWithItsReason_data();
    void selfCheckRefusesADamagedVoicePackWithItsReason();
    void reportFile_data();
    void reportFile();
    void usbListingWithoutDevices_data();
    void usbListingWithoutDevices();
    void probeWithoutSensor();
    void helpOnlyExplainsTheCommand_data();
    void helpOnlyExplainsTheCommand();
    void aWrongArgumentIsRefusedWithTheUsageStatus_data();
    void aWrongArgumentIsRefusedWithTheUsageStatus();
};

// The reference run for the breakage tests: the generated installation passes as it is, so a
// failure there comes from the breakage and not from the fixture.
void TestCommandLineModes::completeInstallationPasses()
{
    InstallationFixture installation;
    QVERIFY(installation.isValid());

    // The mode word is found after other arguments and wins over the listing.
    const ModeRun run = runMode(installation.program(), {"--unknown", "--usb-devices", "--self-check"});
    QVERIFY(run.process.finished);
    QCOMPARE(run.process.exitCode, 0);
    QVERIFY(!run.touchedWorkstationFiles);

    const QJsonObject report = parseReport(run.process.standardOutput);
    QCOMPARE(report.value("schema").toString(), QStringLiteral("halcyrentix-runtime-check-v1"));
    // The program's version is repeated here as a literal and has to change along with it.
    QCOMPARE(report.value("version").toString(), QStringLiteral("10.0.0"));
    // This and the next two values are asked of Qt in the test process itself, which ties the test
    // to no particular machine. It does expect the program and the test to load the same Qt.
    QCOMPARE(report.value("platform").toString(), QSysInfo::prettyProductName());
    QCOMPARE(report.value("architecture").toString(), QSysInfo::currentCpuArchitecture());
    QCOMPARE(report.value("qt_version").toString(), QString::fromLatin1(qVersion()));
    QCOMPARE(
        report.value("scope").toString(),
        QStringLiteral("Installation check only. Audio playback, printer and USB hardware require an operator test."));
    QCOMPARE(report.value("passed").toBool(), true);
    // The seven values compared above and "checks" make eight, so a field added to the report
    // fails here until the test covers it.
    QCOMPARE(report.keys().size(), 8);

    const QJsonArray checks = report.value("checks").toArray();
    // The sizes must agree before the loop, which uses one index for the report and for both
    // expected lists.
    QCOMPARE(checks.size(), checkNames.size());
    for (int i = 0; i < checks.size(); ++i) {
        const QJsonObject item = checks.at(i).toObject();
        QCOMPARE(item.value("name").toString(), checkNames.at(i));
        QVERIFY2(item.value("passed").toBool(), qPrintable(checkNames.at(i)));
        if (!fixedDetails.at(i).isEmpty())
            QCOMPARE(item.value("detail").toString(), fixedDetails.at(i));
    }
    // Two cues in three languages make the six clips of the fixture's manifest.
    QCOMPARE(detailOf(report, "offline_voice_pack"), QStringLiteral("6 audio files verified"));

    // Indented JSON, nothing else, on standard output.
    QVERIFY(run.process.standardOutput.startsWith("{\n    \""));
    QVERIFY(run.process.standardOutput.endsWith("}\n"));
}

// Each row damages a fresh installation and lists the checks that must then fail, in report order;
// an empty list means that the installation must still pass. The lambdas run later, in the test
// slot, when the local paths here are gone. That is why those using them capture by value.
void TestCommandLineModes::selfCheckBreakages_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QString>("detail"); // of the first failing check, when set

    const QString welcome = "assets/images/scan-anatomy/wellness-welcome-v1.png";
    const QString sound = "assets/audio/scanner/scan-active-v3.wav";
    const QString male = "assets/images/scan-anatomy/consultation/male-anatomy-v1.png";
    const QString female = "assets/images/scan-anatomy/consultation/female-anatomy-v1.png";

    QTest::newRow("empty scan sound") << Breakage([=](const InstallationFixture &i) { return i.writeFile(sound, {}); })
                                      << QStringList{sound} << fixedDetails.at(4);
    QTest::newRow("welcome picture missing")
        << Breakage([=](const InstallationFixture &i) { return i.remove(welcome); }) << QStringList{welcome}
        << fixedDetails.at(3);
    // A path that exists is not enough, it has to be a file. The picture is removed first because
    // mkpath cannot make a folder where a file stands.
    QTest::newRow("welcome picture is a folder") << Breakage([=](const InstallationFixture &i) {
        return i.remove(welcome) && QDir().mkpath(i.filePath(welcome));
    }) << QStringList{welcome} << QString();
    // This row and the next two pin down the smallest accepted artwork: 512x768 passes, one pixel
    // row less fails, and 500x1000 fails although it is taller. The fixture's own 600x900 lies
    // above that.
    QTest::newRow("male anatomy 500x1000")
        << Breakage([=](const InstallationFixture &i) { return i.writeImage(male, 500, 1000); })
        << QStringList{"offline_anatomy_male"} << fixedDetails.at(5);
    QTest::newRow("female anatomy 512x767")
        << Breakage([=](const InstallationFixture &i) { return i.writeImage(female, 512, 767); })
        << QStringList{"offline_anatomy_female"} << QString();
    QTest::newRow("female anatomy 512x768 passes")
        << Breakage([=](const InstallationFixture &i) { return i.writeImage(female, 512, 768); }) << QStringList{}
        << QString();
    // A PNG begins with an 8-byte signature and a 25-byte header chunk that holds the dimensions.
    // Cutting at 64 bytes keeps the right size readable but loses the picture data, so the row
    // fails only if the check really decodes.
    QTest::newRow("male anatomy header without picture data") << Breakage([=](const InstallationFixture &i) {
        // ReadWrite keeps the existing bytes. WriteOnly alone would empty the file on opening, and
        // resize would then leave 64 zero bytes without a PNG header.
        QFile file(i.filePath(male));
        return file.open(QIODevice::ReadWrite) && file.resize(64);
    }) << QStringList{"offline_anatomy_male"} << QString();
    QTest::newRow("logo is not a picture")
        << Breakage([](const InstallationFixture &i) { return i.writeFile("assets/images/logo.png", "not a picture"); })
        << QStringList{"image_decoder"} << fixedDetails.at(1);
    // JPEG bytes under a .png name: the contents must decide the format, not the file's suffix.
    QTest::newRow("logo in another format still decodes")
        << Breakage([](const InstallationFixture &i) { return i.writeImage("assets/images/logo.png", 64, 64, "JPG"); })
        << QStringList{} << QString();
    // Without a settings file of its own, start-up would seed it from the
    // installed default: the settings check fails with it, as the start
    // would.
    QTest::newRow("configuration not JSON") << Breakage([](const InstallationFixture &i) {
        return i.writeFile("assets/json/config.json", "{\"device_mode\": ");
    }) << QStringList{"default_configuration", "settings_file"}
                                            << fixedDetails.at(2);
    // An array is valid JSON, so this row shows that the two checks ask for an object and not
    // merely for text that parses.
    QTest::newRow("configuration is an array")
        << Breakage([](const InstallationFixture &i) { return i.writeFile("assets/json/config.json", "[]"); })
        << QStringList{"default_configuration", "settings_file"} << QString();
    QTest::newRow("narration manifest missing")
        << Breakage([](const InstallationFixture &i) { return i.remove("assets/audio/guidance/manifest.json"); })
        << QStringList{"offline_voice_pack"} << QStringLiteral("Offline narration manifest is missing.");
    // The replacement is a well-formed WAV, but of 1800 bytes from seed 99, where the manifest
    // describes 1514 bytes from seed 14. The checksum is what has to notice it.
    QTest::newRow("narration clip changed")
        << Breakage([](const InstallationFixture &i) {
               return i.writeFile("assets/audio/guidance/tl/scan_complete.wav", makeWav(1800, 99));
           })
        << QStringList{"offline_voice_pack"}
        << QStringLiteral("Cue scan_complete (tl): Audio checksum validation failed.");
    // Eight of the thirteen checks depend on the assets folder. The other five (icon, SQLite, USB
    // library, protection key and data folder) must still pass without it. The detail belongs to
    // the first failing name, image_decoder, hence index 1.
    QTest::newRow("nothing installed but the program")
        << Breakage([](const InstallationFixture &i) { return QDir(i.filePath("assets")).removeRecursively(); })
        << QStringList{"image_decoder",        "default_configuration",  checkNames.at(3),     checkNames.at(4),
                       "offline_anatomy_male", "offline_anatomy_female", "offline_voice_pack", "settings_file"}
        << fixedDetails.at(1);
}

void TestCommandLineModes::selfCheckBreakages()
{
    QFETCH(Breakage, breakage);
    QFETCH(QStringList, failing);
    QFETCH(QString, detail);

    InstallationFixture installation;
    QVERIFY(installation.isValid());
    // The breakage reports whether it took effect, so a row cannot pass or fail merely because its
    // file operation went wrong.
    QVERIFY(breakage(installation));

    const ModeRun run = runMode(installation.program(), {"--self-check"});
    QVERIFY(run.process.finished);
    QVERIFY(!run.touchedWorkstationFiles);
    const QJsonObject report = parseReport(run.process.standardOutput);
    // Every check runs, whatever the others gave.
    QCOMPARE(report.value("checks").toArray().size(), checkNames.size());
    // Compared as a whole list, so a check that fails in addition to the expected ones is noticed
    // as well.
    QCOMPARE(failedChecks(report), failing);
    QCOMPARE(report.value("passed").toBool(), failing.isEmpty());
    // The exit status and the "passed" field must tell the same: 0 with true, 1 with false.
    QCOMPARE(run.process.exitCode, failing.isEmpty() ? 0 : 1);
    // A row that sets a detail must also name a failing check, because first() needs a list that
    // is not empty.
    if (!detail.isEmpty())
        QCOMPARE(detailOf(report, failing.first()), detail);
}

void TestCommandLineModes::selfCheckRefusesADamagedVoicePackWithItsReason_data()
{
    QTest::addColumn<QString>("file");   // in the installation
    QTest::addColumn<qint64>("size");    // of a sparse file; 0: a named pipe
    QTest::addColumn<QString>("detail"); // @INSTALL@: the installation folder
    // Size 0 makes replaceWithDamaged create a pipe. The full path is part of the expected message
    // but differs with each temporary folder, so the row carries a placeholder for it.
    QTest::newRow("named pipe as the manifest")
        << "assets/audio/guidance/manifest.json" << qint64(0)
        << "Offline narration manifest @INSTALL@/assets/audio/guidance/manifest.json is a named pipe, not a regular "
           "file; it was not read.";
    // 4LL << 30 is 4 x 1073741824 = 4294967296, one more than 32 bits can hold. The LL keeps the
    // shift from overflowing an int, and a size cut to 32 bits in the program would read as 0 and
    // slip under the limit of 33554432 bytes.
    QTest::newRow("clip of 4 GiB") << "assets/audio/guidance/en/app_ready.wav" << qint64(4LL << 30)
                                   << "Cue app_ready (en): Audio file en/app_ready.wav is larger than a clip can be "
                                      "(4294967296 bytes; at most 33554432 bytes); it was not read.";
}

void TestCommandLineModes::selfCheckRefusesADamagedVoicePackWithItsReason()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);
    QFETCH(QString, detail);

    InstallationFixture installation;
    QVERIFY(installation.isValid());
    QVERIFY(installation.replaceWithDamaged(file, size));

    // The check returns (a reader of the pipe would wait for a writer for
    // good) and says which file failed and why.
    const ModeRun run = runMode(installation.program(), {"--self-check"});
    QVERIFY(run.process.finished);
    QCOMPARE(run.process.exitCode, 1);
    const QJsonObject report = parseReport(run.process.standardOutput);
    QCOMPARE(failedChecks(report), QStringList{"offline_voice_pack"});
    // The placeholder is filled in on a copy of the row's text. A detail without it, like the one
    // of the large clip, is compared unchanged.
    QCOMPARE(detailOf(report, "offline_voice_pack"), QString(detail).replace("@INSTALL@", installation.folder()));
}

// Four exit statuses are told apart: 0 for a passing report, 1 for a failing one that is still
// written, 2 for a report that could not be written and 64 for a wrong argument. With 2 and 64 the
// test does not look at expectedFile, so those rows leave it empty.
void TestCommandLineModes::reportFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedFile"); // relative to the installation; empty: none
    QTest::addColumn<bool>("breakInstallation");
    QTest::addColumn<QString>("shellPrefix");
    QTest::addColumn<int>("exitCode");

    // Refused as a wrong argument, before anything is checked.
    QTest::newRow("output without a name")
        << QStringList{"--self-check", "--output"} << QString() << false << QString() << 64;
    // The test starts the program from another directory, so a file found in the installation
    // shows that relative names are resolved against the program's folder.
    QTest::newRow("relative name lands in the application folder")
        << QStringList{"--self-check", "--output", "reports/check.json"} << "reports/check.json" << false << QString()
        << 0;
    QTest::newRow("output given before the mode word")
        << QStringList{"--output", "check.json", "--self-check"} << "check.json" << false << QString() << 0;
    QTest::newRow("first output counts") << QStringList{"--self-check", "--output", "first.json", "--output",
                                                        "second.json"}
                                         << "first.json" << false << QString() << 0;
    QTest::newRow("failed report is still written")
        << QStringList{"--self-check", "--output", "check.json"} << "check.json" << true << QString() << 1;
    // "vornexa" is the program file itself, so no folder of that name can hold the report.
    QTest::newRow("folder under a regular file")
        << QStringList{"--self-check", "--output", "vornexa/check.json"} << QString() << false << QString() << 2;
    // "assets" already exists as a folder and therefore cannot be replaced by a report file.
    QTest::newRow("name of a folder") << QStringList{"--self-check", "--output", "assets"} << QString() << false
                                      << QString() << 2;
    // The report does not fit under a 1 KiB file size limit: the last
    // buffered bytes fail while flushing, which must not count as written.
    QTest::newRow("file size limit") << QStringList{"--self-check", "--output", "check.json"} << QString() << false
                                     << QStringLiteral("trap '' XFSZ; ulimit -f 1;") << 2;
}

void TestCommandLineModes::reportFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedFile);
    QFETCH(bool, breakInstallation);
    QFETCH(QString, shellPrefix);
    QFETCH(int, exitCode);

    InstallationFixture installation;
    QVERIFY(installation.isValid());
    // Made beforehand, so that the row naming reports/check.json does not depend on the program
    // creating the folder.
    QVERIFY(QDir().mkpath(installation.filePath("reports")));
    // An emptied scan sound fails one check and leaves the rest of the self-check working, which
    // is enough for a failed report.
    if (breakInstallation)
        QVERIFY(installation.writeFile("assets/audio/scanner/scan-active-v3.wav", {}));
    // An earlier report under the same name is replaced as a whole.
    QVERIFY(installation.writeFile("check.json", QByteArray(8192, 'x')));

    QTemporaryDir elsewhere; // the directory the program is started from
    // Compared with a second listing after the run: a report written relative to the starting
    // directory would show up as a new entry.
    const QStringList before = QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const ModeRun run = runMode(installation.program(), arguments, elsewhere.path(), 60000, shellPrefix);
    QVERIFY(run.process.finished);
    QCOMPARE(run.process.exitCode, exitCode);
    QVERIFY(!run.touchedWorkstationFiles);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);

    if (exitCode == 2 || exitCode == 64) {
        // Without a written report nothing may appear on standard output either, so a caller
        // cannot take a refused or failed run for a result.
        QCOMPARE(run.process.standardOutput, QByteArray());
        // The row with the file size limit is the one with a prefix. Its write fails part-way, and
        // the earlier 8192 bytes must still be there in full, neither shortened nor mixed with new
        // ones.
        if (!shellPrefix.isEmpty())
            QCOMPARE(readBytes(installation.filePath("check.json")), QByteArray(8192, 'x'));
        return;
    }
    const QByteArray written = readBytes(installation.filePath(expectedFile));
    QVERIFY(!written.isEmpty());
    // Standard output and the file must hold the same bytes. This also catches remains of the
    // longer earlier check.json, which would follow the report if the file were overwritten
    // without being shortened.
    QCOMPARE(run.process.standardOutput, written);
    QCOMPARE(parseReport(written).value("passed").toBool(), exitCode == 0);
    // Matters for the row with two --output options, where the second name must be ignored; the
    // other rows do not mention this file.
    QVERIFY(!QFileInfo::exists(installation.filePath("second.json")));
}

void TestCommandLineModes::usbListingWithoutDevices_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("usb devices") << "--usb-devices";
    QTest::newRow("vorn devices") << "--vorn-devices";
}

void TestCommandLineModes::usbListingWithoutDevices()
{
    QFETCH(QString, option);
    // A missing folder counts as empty too, so the test also runs where the system offers no USB
    // tree at all.
    if (!QDir(QStringLiteral("/sys/bus/usb/devices")).isEmpty())
        QSKIP("This machine has USB devices; the empty listing cannot be shown here.");

    const ModeRun run = runMode(QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), {option});
    QVERIFY(run.process.finished);
    // Finding no device has a status of its own and leaves standard output empty, so a script can
    // tell it from a listing by either sign.
    QCOMPARE(run.process.exitCode, 2);
    QCOMPARE(run.process.standardOutput, QByteArray());
    QVERIFY(!run.touchedWorkstationFiles);
}

void TestCommandLineModes::probeWithoutSensor()
{
    // Started before the process, so the time measured includes its start-up and can only be
    // longer than the watch itself.
    QElapsedTimer timer;
    timer.start();
    // The empty braces keep the default working directory; they are there to reach the time limit,
    // set to 30 seconds, half the default and still far above the watch.
    const ModeRun run = runMode(QStringLiteral(VORNEXA_BIN_DIR "/vornexa"), {"--vorn-probe"}, {}, 30000);
    QVERIFY(run.process.finished);
    QCOMPARE(run.process.exitCode, 3);
    // The 5-second watch may end up to 5 % early (a coarse timer).
    QVERIFY(timer.elapsed() >= 4500);
    QVERIFY(!run.touchedWorkstationFiles);

    // Trimming removes the final line break, which would otherwise leave an empty last element and
    // hide the status line from last().
    const QList<QByteArray> lines = run.process.standardOutput.trimmed().split('\n');
    QCOMPARE(lines.last(), QByteArray("STATUS DISCONNECTED"));
    // Each line must open with one of three words and a space, so stray messages on standard
    // output fail the test, with the line itself as the explanation.
    for (const QByteArray &line : lines) {
        QVERIFY2(line.startsWith("CONNECTED ") || line.startsWith("DISCONNECTED ") || line.startsWith("STATUS "),
                 line.constData());
    }
}

// The usage column holds a fragment that the help must contain, not the full text, so help may be
// reworded around it. Scripts are handed to their shell as an argument and so need no execute
// permission here. The fragments are tied to the wording of each command, and a changed option
// line has to be changed here too.
void TestCommandLineModes::helpOnlyExplainsTheCommand_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage"); // what the help must show of the arguments

    const QString bin = QStringLiteral(VORNEXA_BIN_DIR "/");
    const QString scripts = QStringLiteral(VORNEXA_SOURCE_DIR "/scripts/");
    QTest::newRow("vornexa") << bin + "vornexa" << QStringList{"--help"} << "--self-check [--output <file>]";
    QTest::newRow("vornexa-intake-report")
        << bin + "vornexa-intake-report" << QStringList{"--help"} << "vornexa-intake-report <intake.json>";
    QTest::newRow("vornexa-consultation-docs")
        << bin + "vornexa-consultation-docs" << QStringList{"--help"}
        << "vornexa-consultation-docs summary <record.json> <language> [--extended]";
    QTest::newRow("vornexa-body-report") << bin + "vornexa-body-report" << QStringList{"--help"}
                                         << "vornexa-body-report print-receipt <scan.json> <58|80> <printer>";
    QTest::newRow("vornexa-chart-gallery") << bin + "vornexa-chart-gallery" << QStringList{"--help"}
                                           << "vornexa-chart-gallery <document.json> <output folder>";
    QTest::newRow("run.sh") << "/bin/bash" << QStringList{scripts + "run.sh", "--help"}
                            << "scripts/run.sh [program arguments...]";
    QTest::newRow("test.sh") << "/bin/bash" << QStringList{scripts + "test.sh", "--help"}
                             << "scripts/test.sh [--sanitize] [ctest arguments...]";
    QTest::newRow("test-session.sh") << "/bin/bash" << QStringList{scripts + "test-session.sh", "--help"}
                                     << "bash scripts/test-session.sh [ctest arguments...]";
    QTest::newRow("busy-check.sh") << "/bin/bash" << QStringList{scripts + "busy-check.sh", "--help"}
                                   << "--rounds N   how many runs in a row";
    QTest::newRow("fuzz.sh") << "/bin/bash" << QStringList{scripts + "fuzz.sh", "--help"}
                             << "Targets here: aireviewreply";
    // This script and test-environment.sh name "source" in their usage, yet they are run directly
    // here and must then explain themselves like the others.
    QTest::newRow("common.sh") << "/bin/bash" << QStringList{scripts + "common.sh", "--help"}
                               << "source scripts/common.sh";
    QTest::newRow("test-environment.sh") << "/bin/bash" << QStringList{scripts + "test-environment.sh", "--help"}
                                         << "source scripts/test-environment.sh";
    // -h is the help wherever --help is, never a run.
    QTest::newRow("vornexa -h") << bin + "vornexa" << QStringList{"-h"} << "--self-check [--output <file>]";
    // Builds a -h row for each of the four tools. The joined row name is a temporary, which lives
    // until the end of the statement and thus long enough for newRow to copy it.
    for (const char *tool :
         {"vornexa-intake-report", "vornexa-consultation-docs", "vornexa-body-report", "vornexa-chart-gallery"})
        QTest::newRow((QByteArray(tool) + " -h").constData())
            << bin + QString::fromLatin1(tool) << QStringList{"-h"} << QString::fromLatin1(tool) + " -h | --help";
    QTest::newRow("run.sh -h") << "/bin/bash" << QStringList{scripts + "run.sh", "-h"}
                               << "scripts/run.sh [program arguments...]";
    QTest::newRow("test.sh -h") << "/bin/bash" << QStringList{scripts + "test.sh", "-h"}
                                << "scripts/test.sh [--sanitize] [ctest arguments...]";
    QTest::newRow("test-session.sh -h") << "/bin/bash" << QStringList{scripts + "test-session.sh", "-h"}
                                        << "bash scripts/test-session.sh [ctest arguments...]";
    QTest::newRow("busy-check.sh -h") << "/bin/bash" << QStringList{scripts + "busy-check.sh", "-h"}
                                      << "--rounds N   how many runs in a row";
    QTest::newRow("fuzz.sh -h") << "/bin/bash" << QStringList{scripts + "fuzz.sh", "-h"}
                                << "Targets here: aireviewreply";
    const QString installAccess = QStringLiteral(VORNEXA_SOURCE_DIR "/support/linux/install-vorn-access.sh");
    // Run with /bin/sh and not bash, like the refusal rows for this script further down, so it has
    // to manage with what the system's plain shell offers.
    QTest::newRow("install-vorn-access.sh")
        << "/bin/sh" << QStringList{installAccess, "--help"} << "VORN_UDEV_RULES_DIR names the rules folder";
    QTest::newRow("install-vorn-access.sh -h")
        << "/bin/sh" << QStringList{installAccess, "-h"} << "install-vorn-access.sh [VID:PID]";
}

void TestCommandLineModes::helpOnlyExplainsTheCommand()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);

    // Declared before the run and kept until the end, because its folder holds both the fake
    // commands and the record of calls that is read afterwards.
    StandIns standIns;
    QVERIFY(standIns.isValid());
    // No display either: a program that opened a window would fail.
    const ModeRun run = runMode(program, arguments, {}, 60000, {}, standIns.environment());
    QVERIFY(run.process.finished);
    QCOMPARE(run.process.exitCode, 0);
    // Help that was asked for belongs on standard output. Requiring an empty standard error also
    // catches warnings printed on the way.
    QCOMPARE(run.process.standardError, QByteArray());
    const QString help = QString::fromUtf8(run.process.standardOutput);
    QVERIFY2(help.contains(usage), qPrintable(help));
    // Common to all rows: each help text has to explain its exit statuses as well as its
    // arguments.
    QVERIFY2(help.contains("Exit status"), qPrintable(help));
    QVERIFY(!run.touchedWorkstationFiles);
    // The recorded calls serve as the failure message, so the log shows which command was started
    // and with what arguments.
    QVERIFY2(standIns.calls().isEmpty(), standIns.calls().constData());
    QVERIFY(!QFileInfo::exists(standIns.build()));
}

// The refusal statuses differ by kind of command: 64 for the scripts and the main program, 2 for
// the tools and the install script. Each row names the message that must appear, so a command that
// fails for another reason with the same status does not pass.
void TestCommandLineModes::aWrongArgumentIsRefusedWithTheUsageStatus_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // the usage status the command's help names
    QTest::addColumn<QString>("says"); // on standard error

    const QString bin = QStringLiteral(VORNEXA_BIN_DIR "/");
    const QString busyCheck = QStringLiteral(VORNEXA_SOURCE_DIR "/scripts/busy-check.sh");
    const QString fuzz = QStringLiteral(VORNEXA_SOURCE_DIR "/scripts/fuzz.sh");
    const QString installAccess = QStringLiteral(VORNEXA_SOURCE_DIR "/support/linux/install-vorn-access.sh");
    // A pattern for the option and the refused value: for --rounds and abc it becomes "--rounds
    // takes a whole number of 1 or more, not 'abc'."
    const QString noNumber = QStringLiteral("%1 takes a whole number of 1 or more, not '%2'.");
    const QString noValue = QStringLiteral("%1 needs a number.");

    // The scripts: 64, apart from the statuses of their work (a failed
    // round or target, a failed install or build).
    QTest::newRow("busy-check.sh, rounds no number")
        << "/bin/bash" << QStringList{busyCheck, "--rounds", "abc"} << 64 << noNumber.arg("--rounds", "abc");
    // 0 is a whole number but below the minimum. Accepted, it would mean a check that ran nothing
    // and still reported success.
    QTest::newRow("busy-check.sh, no round")
        << "/bin/bash" << QStringList{busyCheck, "--rounds", "0"} << 64 << noNumber.arg("--rounds", "0");
    QTest::newRow("busy-check.sh, rounds without a value")
        << "/bin/bash" << QStringList{busyCheck, "--rounds"} << 64 << noValue.arg("--rounds");
    // A value that looks like an option: "-2" must be taken as the value of --workers and refused
    // by name. The valid --rounds after it leaves nothing else to complain about.
    QTest::newRow("busy-check.sh, negative workers")
        << "/bin/bash" << QStringList{busyCheck, "--workers", "-2", "--rounds", "1"} << 64
        << noNumber.arg("--workers", "-2");
    QTest::newRow("busy-check.sh, workers without a value")
        << "/bin/bash" << QStringList{busyCheck, "--rounds", "2", "--workers"} << 64 << noValue.arg("--workers");
    QTest::newRow("fuzz.sh, seconds without a value")
        << "/bin/bash" << QStringList{fuzz, "--seconds"} << 64 << noValue.arg("--seconds");
    // The text has to be a number as a whole; reading the leading 1 and dropping the "m" would run
    // for a second where a minute was meant.
    QTest::newRow("fuzz.sh, seconds no number")
        << "/bin/bash" << QStringList{fuzz, "--seconds", "1m"} << 64 << noNumber.arg("--seconds", "1m");
    QTest::newRow("fuzz.sh, no run") << "/bin/bash" << QStringList{fuzz, "--runs", "0", "packets"} << 64
                                     << noNumber.arg("--runs", "0");
    QTest::newRow("fuzz.sh, max-len without a value")
        << "/bin/bash" << QStringList{fuzz, "--runs", "10", "--max-len"} << 64 << noValue.arg("--max-len");
    QTest::newRow("fuzz.sh, build without a folder")
        << "/bin/bash" << QStringList{fuzz, "--build"} << 64 << QStringLiteral("--build needs a folder.");
    // One letter short of --seconds: a shortened option must be refused by name and not completed
    // to the long one.
    QTest::newRow("fuzz.sh, unknown option")
        << "/bin/bash" << QStringList{fuzz, "--second", "5"} << 64 << QStringLiteral("unknown option '--second'.");
    // The option before it is in order, so the refusal has to come from the target's name.
    QTest::newRow("fuzz.sh, no such target") << "/bin/bash" << QStringList{fuzz, "--runs", "10", "packet"} << 64
                                             << QStringLiteral("no target is named 'packet'");
    // Its own usage status, 2, apart from 1 (not root, or not written).
    QTest::newRow("install-vorn-access.sh, no VID:PID")
        << "/bin/sh" << QStringList{installAccess, "5608-0808"} << 2
        << QStringLiteral("Not a VID:PID pair of four hex digits each: 5608-0808");
    // --help counts here only when it stands alone. With a second argument the script refuses both
    // and shows its usage line on standard error.
    QTest::newRow("install-vorn-access.sh, two arguments")
        << "/bin/sh" << QStringList{installAccess, "--help", "1a2b:3c4d"} << 2
        << QStringLiteral("install-vorn-access.sh [VID:PID]");
    // The program: 64, apart from the self-check's 0, 1 and 2.
    QTest::newRow("vornexa, output without a file") << bin + "vornexa" << QStringList{"--self-check", "--output"} << 64
                                                    << QStringLiteral("--output needs a file name.");
    // The tools: 2, apart from 0 done and 1 failed.
    QTest::newRow("vornexa-consultation-docs, unknown language")
        << bin + "vornexa-consultation-docs" << QStringList{"translate", "fr", "Good day"} << 2
        << QStringLiteral("Unknown language \"fr\"");
    QTest::newRow("vornexa-body-report, unknown command")
        << bin + "vornexa-body-report" << QStringList{"print"} << 2
        << QStringLiteral("vornexa-body-report print-a4 <scan.json> <section> <printer>");
    // No arguments at all is a wrong call too: the usage line goes to standard error with status
    // 2, unlike help that was asked for.
    QTest::newRow("vornexa-intake-report, no intake")
        << bin + "vornexa-intake-report" << QStringList{} << 2 << QStringLiteral("vornexa-intake-report <intake.json>");
    QTest::newRow("vornexa-chart-gallery, no folder")
        << bin + "vornexa-chart-gallery" << QStringList{"document.json"} << 2
        << QStringLiteral("vornexa-chart-gallery <document.json> <output folder>");
}

void TestCommandLineModes::aWrongArgumentIsRefusedWithTheUsageStatus()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);

    StandIns standIns;
    QVERIFY(standIns.isValid());
    const ModeRun run = runMode(program, arguments, {}, 60000, {}, standIns.environment());
    QVERIFY(run.process.finished);
    QCOMPARE(run.process.exitCode, exitCode);
    const QString refusal = QString::fromUtf8(run.process.standardError);
    // Looks for the message anywhere in the output, so a command may put its name before it or its
    // usage after it.
    QVERIFY2(refusal.contains(says), qPrintable(refusal));
    // Refused before anything ran: nothing installed, built, tested or
    // started, and no workstation file made.
    QCOMPARE(run.process.standardOutput, QByteArray());
    QVERIFY(!run.touchedWorkstationFiles);
    QVERIFY2(standIns.calls().isEmpty(), standIns.calls().constData());
    QVERIFY(!QFileInfo::exists(standIns.build()));
}

// The test class is declared in this source file, so the code moc generates for Q_OBJECT has to be
// included below, under this file's own name; without it the class does not link.
VORNEXA_TEST_MAIN_GUI(TestCommandLineModes)
#include "tst_commandlinemodes.moc"
