/*
 * Runs the workstation settings code against a real config file: a test writes JSON to
 * appConfigFilePath(), calls a load or save function, then compares the shared
 * workstationSettings() object, the file read back or the recorded log lines. Because the object,
 * the file and the environment are shared by the whole process, init() resets them before each
 * test. Two tests start this executable again as a child process to get an environment without an
 * API key or a session bus. The last test covers icon lookup and scaling with images it draws
 * itself.
 */
#include "LogRecorder.h"
#include "TestSupport.h"

#include "storage/AppConfigStore.h"
#include "storage/WorkstationSettings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Creates the parent folder first, because opening a file for writing does not create folders.
// Even an empty object serialises to a few bytes, so a result of 0 or -1 means failure. The file
// closes when it goes out of scope, so the data is flushed before the caller loads it.
bool writeObject(const QString &path, const QJsonObject &object)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(object).toJson()) > 0;
}

// Returns an empty object for a file that cannot be opened, for invalid JSON and for a root that
// is not an object, so a comparison with a non-empty expectation fails in all three cases.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Nests the given keys under wellness_device/vorn and adds no "mode" key.
QJsonObject vornDevice(const QJsonObject &vorn)
{
    return QJsonObject{{QStringLiteral("wellness_device"), QJsonObject{{QStringLiteral("vorn"), vorn}}}};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, apart from the special names:
// init() runs before each test and each data row, cleanupTestCase() once at the end, and
// load_data() supplies the rows for load().
class TestWorkstationSettings : public QObject
{
    Q_OBJECT

    QStringList m_createdFiles;

private Q_SLOTS:
    void init()
    {
        // The settings object outlives a single test, so values left by the previous one are
        // replaced with the defaults.
        workstationSettings() = WorkstationSettings();
        // Tests that write no config rely on the file being absent. The result is ignored because
        // there may be nothing to remove.
        QFile::remove(appConfigFilePath());
        // A configured key keeps the missing-key warning out of these tests.
        qputenv("HALCYRENTIX_OPENAI_API_KEY", "sk-test");
    }
    void cleanupTestCase()
    {
        // These files lie outside any temporary folder, so nothing else deletes them. This also
        // runs after a failed test.
        for (const QString &path : qAsConst(m_createdFiles))
            QFile::remove(path);
    }

    // A row lists just the members it is about; load() does not check the others.
    void load_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QStringList>("expected"); // member=value lines

        // Pins the defaults for absent keys. The four enhancement numbers are contrast, sharpness,
        // brightness and enabled, in that order.
        QTest::newRow("without wellness_device")
            << QJsonObject{{QStringLiteral("default_printer"), QStringLiteral("Front desk")}}
            << QStringList{QStringLiteral("deviceMode=vorn"),
                           QStringLiteral("connectionMode=usb_live"),
                           QStringLiteral("configuredDeviceName="),
                           QStringLiteral("configuredDeviceEndpoint="),
                           QStringLiteral("defaultPrinterName=Front desk"),
                           QStringLiteral("resolution=1280x720"),
                           QStringLiteral("fontPointSize=0"),
                           QStringLiteral("enhancement=100/50/0/0")};
        // The name keeps its outer blanks on load. Packet texts lose every character that is not a
        // hex digit and become upper case: "aa-bb cc" gives AABBCC, and "0x1g2h" drops x, g and h
        // to give 012, an odd number of digits that is kept as it is.
        QTest::newRow("full device, texts as stored, signatures normalised")
            << vornDevice({{QStringLiteral("device_name"), QStringLiteral(" Vorn A ")},
                           {QStringLiteral("model"), QStringLiteral("V2")},
                           {QStringLiteral("connection_mode"), QStringLiteral("tcp")},
                           {QStringLiteral("usb_device_id"), QStringLiteral("tcp://127.0.0.1:5000")},
                           {QStringLiteral("import_folder"), QStringLiteral("/srv/exports")},
                           {QStringLiteral("on_packet_hex"), QStringLiteral("aa-bb cc")},
                           {QStringLiteral("off_packet_hex"), QStringLiteral("0x1g2h")}})
            << QStringList{QStringLiteral("configuredDeviceName= Vorn A "),
                           QStringLiteral("configuredDeviceModel=V2"),
                           QStringLiteral("connectionMode=tcp"),
                           QStringLiteral("configuredDeviceEndpoint=tcp://127.0.0.1:5000"),
                           QStringLiteral("reportImportFolder=/srv/exports"),
                           QStringLiteral("configuredOnPacketHex=AABBCC"),
                           QStringLiteral("configuredOffPacketHex=012")};
        // A value of the wrong type counts as absent and is not converted: the text "12" gives
        // font size 0, and 1.5 gives camera index 0 rather than 1. The stored mode "camera" still
        // ends up as vorn.
        QTest::newRow("wrong types")
            << QJsonObject{{QStringLiteral("wellness_device"),
                            QJsonObject{{QStringLiteral("mode"), QStringLiteral("camera")},
                                        {QStringLiteral("vorn"), QJsonObject{{QStringLiteral("connection_mode"), 3},
                                                                             {QStringLiteral("device_name"), 7}}}}},
                           {QStringLiteral("font_size"), QStringLiteral("12")},
                           {QStringLiteral("last_camera_index"), 1.5}}
            << QStringList{QStringLiteral("deviceMode=vorn"), QStringLiteral("connectionMode=usb_live"),
                           QStringLiteral("configuredDeviceName="), QStringLiteral("fontPointSize=0"),
                           QStringLiteral("lastCameraIndex=0")};
        // Once the resolution object exists, a missing height reads as 0 and does not fall back to
        // the default 720.
        QTest::newRow("camera and font") << QJsonObject{{QStringLiteral("font_size"), 12},
                                                        {QStringLiteral("last_camera_index"), 2},
                                                        {QStringLiteral("last_camera_resolution"),
                                                         QJsonObject{{QStringLiteral("width"), 1920}}}}
                                         << QStringList{QStringLiteral("fontPointSize=12"),
                                                        QStringLiteral("lastCameraIndex=2"),
                                                        QStringLiteral("resolution=1920x0")};
        // The default 1280x720 applies just when the key is missing; a present value of the wrong
        // type gives 0x0.
        QTest::newRow("resolution that is no object")
            << QJsonObject{{QStringLiteral("last_camera_resolution"), QStringLiteral("1920x1080")}}
            << QStringList{QStringLiteral("resolution=0x0")};
        // Unlike the resolution, each absent enhancement member keeps its own default, here 50, 0
        // and 0.
        QTest::newRow("enhancement with contrast only")
            << QJsonObject{{QStringLiteral("enhancement"), QJsonObject{{QStringLiteral("contrast"), 80}}}}
            << QStringList{QStringLiteral("enhancement=80/50/0/0")};
        // Contrast 120 and brightness -5 come through unclamped. The number 1 is not a JSON
        // boolean, so enabled stays false.
        QTest::newRow("enhancement complete, enabled of wrong type")
            << QJsonObject{{QStringLiteral("enhancement"), QJsonObject{{QStringLiteral("contrast"), 120},
                                                                       {QStringLiteral("sharpness"), 10},
                                                                       {QStringLiteral("brightness"), -5},
                                                                       {QStringLiteral("enabled"), 1}}}}
            << QStringList{QStringLiteral("enhancement=120/10/-5/0")};
        QTest::newRow("enhancement enabled")
            << QJsonObject{{QStringLiteral("enhancement"), QJsonObject{{QStringLiteral("enabled"), true}}}}
            << QStringList{QStringLiteral("enhancement=100/50/0/1")};
    }
    void load()
    {
        QFETCH(QJsonObject, config);
        QFETCH(QStringList, expected);
        // Start from values that no row expects, so a row passes only if the load really
        // overwrites both members.
        workstationSettings().deviceMode = QStringLiteral("something else");
        workstationSettings().connectionMode = QStringLiteral("udp");
        QVERIFY(writeObject(appConfigFilePath(), config));
        loadWorkstationSettings();
        const WorkstationSettings &s = workstationSettings();
        const EnhancementSettings &e = s.enhancementSettings;
        // Turning each member into text lets one loop check rows that name different members. A
        // new member must be added here before a row can use it.
        const QMap<QString, QString> actual{
            {QStringLiteral("deviceMode"), s.deviceMode},
            {QStringLiteral("connectionMode"), s.connectionMode},
            {QStringLiteral("configuredDeviceName"), s.configuredDeviceName},
            {QStringLiteral("configuredDeviceModel"), s.configuredDeviceModel},
            {QStringLiteral("configuredDeviceEndpoint"), s.configuredDeviceEndpoint},
            {QStringLiteral("reportImportFolder"), s.reportImportFolder},
            {QStringLiteral("configuredOnPacketHex"), s.configuredOnPacketHex},
            {QStringLiteral("configuredOffPacketHex"), s.configuredOffPacketHex},
            {QStringLiteral("defaultPrinterName"), s.defaultPrinterName},
            {QStringLiteral("fontPointSize"), QString::number(s.fontPointSize)},
            {QStringLiteral("lastCameraIndex"), QString::number(s.lastCameraIndex)},
            {QStringLiteral("resolution"),
             QStringLiteral("%1x%2").arg(s.lastCameraResolution.width()).arg(s.lastCameraResolution.height())},
            {QStringLiteral("enhancement"),
             QStringLiteral("%1/%2/%3/%4").arg(e.contrast).arg(e.sharpness).arg(e.brightness).arg(int(e.enabled))},
        };
        for (const QString &line : expected) {
            // Takes the part before the first '=', so a value may itself contain that character.
            const QString member = line.section(QLatin1Char('='), 0, 0);
            // Without this check a misspelt member would yield an empty value and could pass where
            // the row expects an empty text.
            QVERIFY2(actual.contains(member), qPrintable(member));
            // Compares the whole line so that a failure message shows the member's name as well as
            // both values.
            QCOMPARE(member + QLatin1Char('=') + actual.value(member), line);
        }
    }

    // init() has removed the file, so the load fails to open it. The values set here must survive:
    // a failed load may not fall back to the defaults, and "serial" differs from the default
    // usb_live to show that.
    void unreadableConfigKeepsEverything()
    {
        workstationSettings().defaultPrinterName = QStringLiteral("Kept");
        workstationSettings().connectionMode = QStringLiteral("serial");
        vornexa::test::LogRecorder log;
        loadWorkstationSettings();
        // Comparing the complete list also proves that there is exactly one warning. The escaped
        // quotes are part of the logged text.
        QCOMPARE(
            log.warnings,
            QStringList{
                QStringLiteral("[Settings] \"Cannot open %1: No such file or directory\"").arg(appConfigFilePath())});
        QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("Kept"));
        QCOMPARE(workstationSettings().connectionMode, QStringLiteral("serial"));
    }

    void missingOpenAiKeyIsReported()
    {
        // The variable is set just for the child started below, so the same function plays both
        // roles. init() has already run in the child and set the key, which is why it has to be
        // unset inside this branch.
        if (!qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty()) {
            // Child: no Secret Service and no variable, so no key at all.
            qunsetenv("HALCYRENTIX_OPENAI_API_KEY");
            QVERIFY(writeObject(appConfigFilePath(), {{QStringLiteral("font_size"), 10}}));
            vornexa::test::LogRecorder log;
            loadWorkstationSettings();
            QVERIFY2(log.warnings.contains(QStringLiteral("[Settings] OpenAI API key is not configured.")),
                     qPrintable(log.warnings.join(QLatin1Char('\n'))));
            // Stops the child here; going on would make it start another child, and so on without
            // end.
            return;
        }
        // Passing the function name limits the child to this test. The bus address points to a
        // socket that does not exist, so no keyring can be reached, and the offscreen platform
        // needs no display.
        const auto result = vornexa::test::runProcess(
            QCoreApplication::applicationFilePath(), {QStringLiteral("missingOpenAiKeyIsReported")},
            {QStringLiteral("VORNEXA_CHILD_NO_SERVICE=1"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vornexa-bus")},
            30000);
        // The exit code of a Qt Test program is its number of failures. The child's output serves
        // as the message, since the reason is visible only there.
        QVERIFY2(result.exitCode == 0, result.standardOutput.constData());
        // Exit code 0 alone would also cover a skipped test, so the PASS line is required too.
        QVERIFY(result.standardOutput.contains("PASS   : TestWorkstationSettings::missingOpenAiKeyIsReported"));
        // With the key configured nothing is reported.
        QVERIFY(writeObject(appConfigFilePath(), {{QStringLiteral("font_size"), 10}}));
        vornexa::test::LogRecorder log;
        loadWorkstationSettings();
        QCOMPARE(log.lines, QStringList());
    }

    // The keyring cannot take the key, so it stays in config.json: that is
    // said once, naming the key and not its value, and the key does not
    // count as missing.
    void keyLeftInConfigIsReportedNotMissing()
    {
        if (!qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty()) {
            // As in the test above, init() has set the variable in this child, and a key from the
            // environment would hide the case under test.
            qunsetenv("HALCYRENTIX_OPENAI_API_KEY");
            QVERIFY(writeObject(appConfigFilePath(), {{QStringLiteral("api_key"), QStringLiteral("sk-in-file")},
                                                      {QStringLiteral("font_size"), 10}}));
            QString error;
            // Stops with a readable reason if the config itself cannot be loaded. The recorder
            // does not exist yet, so the message checked below has to come from
            // loadWorkstationSettings(), even after this earlier load.
            QVERIFY2(loadAppConfig(&error), qPrintable(error));
            QStringList warnings;
            {
                vornexa::test::LogRecorder log;
                loadWorkstationSettings();
                // Copied out because the recorder is destroyed at the end of the block.
                warnings = log.lines;
            }
            // The credential store logs its own failure too; what matters
            // here is the settings line naming the key that stays, and no
            // claim that the key is missing.
            QVERIFY2(warnings.contains(QStringLiteral(
                         "[Settings] The desktop keyring is not available; api_key remain in config.json.")),
                     qPrintable(warnings.join(QLatin1Char('\n'))));
            for (const QString &warning : qAsConst(warnings))
                QVERIFY2(!warning.contains(QLatin1String("not configured")), qPrintable(warning));
            return;
        }
        const auto result = vornexa::test::runProcess(
            QCoreApplication::applicationFilePath(), {QStringLiteral("keyLeftInConfigIsReportedNotMissing")},
            {QStringLiteral("VORNEXA_CHILD_NO_SERVICE=1"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vornexa-bus")},
            30000);
        QVERIFY2(result.exitCode == 0, result.standardOutput.constData());
        QVERIFY(
            result.standardOutput.contains("PASS   : TestWorkstationSettings::keyLeftInConfigIsReportedNotMissing"));
        // The parent checks both streams of the child, so the key's value may not appear in any
        // log line or failure message there.
        QVERIFY(!result.standardOutput.contains("sk-in-file"));
        QVERIFY(!result.standardError.contains("sk-in-file"));
    }

    void saveDeviceReplacesOnlyItsSection()
    {
        const QJsonObject others{
            {QStringLiteral("branding"), QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("Lotus")}}},
            {QStringLiteral("ai_services"), QJsonObject{{QStringLiteral("openai_model"), QStringLiteral("m")}}},
            {QStringLiteral("default_printer"), QStringLiteral("P1")}};
        QJsonObject config = others;
        // The old section holds keys that the save does not know, "extra" and "added_by_hand".
        // Neither appears in the expected result, so the section is replaced as a whole and not
        // merged.
        config.insert(QStringLiteral("wellness_device"),
                      QJsonObject{{QStringLiteral("mode"), QStringLiteral("camera")},
                                  {QStringLiteral("extra"), true},
                                  {QStringLiteral("vorn"),
                                   QJsonObject{{QStringLiteral("added_by_hand"), 1},
                                               {QStringLiteral("on_packet_hex"), QStringLiteral("aa-bb cc")}}}});
        QVERIFY(writeObject(appConfigFilePath(), config));
        loadWorkstationSettings();
        // This member is not set again below, so the file later shows the loaded, normalised form
        // being written back.
        QCOMPARE(workstationSettings().configuredOnPacketHex, QStringLiteral("AABBCC"));

        WorkstationSettings &s = workstationSettings();
        s.configuredDeviceName = QStringLiteral("  Vorn A ");
        s.configuredDeviceModel = QStringLiteral(" V2");
        s.connectionMode = QStringLiteral(" serial ");
        s.configuredDeviceEndpoint = QStringLiteral(" serial:///dev/pts/3?baud=115200 ");
        s.reportImportFolder = QStringLiteral(" /srv/exports ");
        s.configuredOffPacketHex = QStringLiteral("0d:0a");
        // A leftover text shows that a successful save clears the error.
        QString error = QStringLiteral("stale");
        QVERIFY(saveWellnessDeviceConfig(&error));
        QVERIFY(error.isEmpty());

        // Saving trims the texts, except for connection_mode, which keeps its blanks. The off
        // packet is normalised at this point as well: "0d:0a" becomes 0D0A. The mode is written as
        // vorn although the file said camera.
        const QJsonObject expectedDevice{
            {QStringLiteral("mode"), QStringLiteral("vorn")},
            {QStringLiteral("vorn"),
             QJsonObject{{QStringLiteral("device_name"), QStringLiteral("Vorn A")},
                         {QStringLiteral("model"), QStringLiteral("V2")},
                         {QStringLiteral("connection_mode"), QStringLiteral(" serial ")},
                         {QStringLiteral("usb_device_id"), QStringLiteral("serial:///dev/pts/3?baud=115200")},
                         {QStringLiteral("import_folder"), QStringLiteral("/srv/exports")},
                         {QStringLiteral("on_packet_hex"), QStringLiteral("AABBCC")},
                         {QStringLiteral("off_packet_hex"), QStringLiteral("0D0A")}}}};
        QJsonObject expected = others;
        expected.insert(QStringLiteral("wellness_device"), expectedDevice);
        QCOMPARE(readObject(appConfigFilePath()), expected);
    }

    void savePrinterKeepsOtherKeys()
    {
        // No load comes first, so the settings object knows nothing of these keys; they can
        // survive only if the save takes them from the file.
        const QJsonObject config{
            {QStringLiteral("branding"), QJsonObject{{QStringLiteral("font_size"), 12}}},
            {QStringLiteral("ai_services"), QJsonObject{{QStringLiteral("cache_speech"), false}}},
            {QStringLiteral("vorn_last_import"), QJsonObject{{QStringLiteral("file"), QStringLiteral("a.csv")}}}};
        QVERIFY(writeObject(appConfigFilePath(), config));
        QString error;
        QVERIFY(saveDefaultPrinterToConfig(QStringLiteral("Receipt 80mm"), &error));
        QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("Receipt 80mm"));
        QJsonObject expected = config;
        expected.insert(QStringLiteral("default_printer"), QStringLiteral("Receipt 80mm"));
        QCOMPARE(readObject(appConfigFilePath()), expected);
    }

    void failedSavesReportTheirError()
    {
        workstationSettings().defaultPrinterName = QStringLiteral("Before");
        // With no file present, both saves must fail with this text rather than create a new
        // config. The log line carries the same text in quotes.
        const QString expected = QStringLiteral("Cannot open %1: No such file or directory").arg(appConfigFilePath());
        const QStringList logged{QStringLiteral("[Settings] \"%1\"").arg(expected)};
        vornexa::test::LogRecorder log;
        QString error;
        QVERIFY(!saveDefaultPrinterToConfig(QStringLiteral("After"), &error));
        QCOMPARE(log.warnings, logged);
        QCOMPARE(error, expected);
        // The printer name in memory changes only if the save succeeds, so memory and file do not
        // drift apart.
        QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("Before"));

        // Clearing both makes sure that the next checks see the second save's own output and not
        // the first one's.
        log.warnings.clear();
        error.clear();
        QVERIFY(!saveWellnessDeviceConfig(&error));
        QCOMPARE(log.warnings, logged);
        QCOMPARE(error, expected);
        QVERIFY(!QFileInfo::exists(appConfigFilePath()));
    }

    void scaledIcons()
    {
        QTemporaryDir cwd;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        // The process id keeps test runs at the same time from overwriting each other's file in
        // the shared application folder.
        const QString name = QStringLiteral("vornexa-icon-test-%1.png").arg(QCoreApplication::applicationPid());
        // The same relative name in the application folder (wide) and in the
        // current folder (tall): the application folder wins.
        QImage wide(200, 100, QImage::Format_ARGB32);
        wide.fill(Qt::red);
        const QString inApplicationFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        QVERIFY(wide.save(inApplicationFolder));
        // Noted directly after the save, so cleanupTestCase() removes the file even if a later
        // check fails.
        m_createdFiles << inApplicationFolder;
        QImage tall(50, 100, QImage::Format_ARGB32);
        tall.fill(Qt::blue);
        QVERIFY(tall.save(cwd.path() + QLatin1Char('/') + name));
        QVERIFY(tall.save(cwd.path() + QStringLiteral("/only-here.png")));

        const QIcon icon = loadScaledIcon(name, 64);
        QVERIFY(!icon.isNull());
        // The longer side becomes 64 and the ratio is kept: 200x100 gives 64x32. The tall image
        // would have given 32x64, so the size already tells which file was used, and the red pixel
        // confirms it.
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 32)});
        QCOMPARE(icon.pixmap(64, 32).toImage().pixelColor(10, 10), QColor(Qt::red));

        // The file exists just in the current folder, which is the fallback. 50x100 with a longer
        // side of 40 gives 20x40.
        const QIcon fromCurrent = loadScaledIcon(QStringLiteral("only-here.png"), 40);
        QCOMPARE(fromCurrent.availableSizes(), QList<QSize>{QSize(20, 40)});

        // A missing file and an empty name both give a null icon.
        QVERIFY(loadScaledIcon(QStringLiteral("assets/images/missing.png"), 32).isNull());
        QVERIFY(loadScaledIcon(QString(), 32).isNull());
        // Leaves the temporary folder before its destructor deletes it, since some platforms
        // refuse to remove the current folder.
        QDir::setCurrent(previous);
    }
};

// The GUI variant is needed because the icon test uses QIcon and QPixmap, which require a
// QGuiApplication.
VORNEXA_TEST_MAIN_GUI(TestWorkstationSettings)
#include "tst_workstationsettings.moc"
