// The chart gallery tool run as a separate program on the checked-in
// documents: its pictures, its index against the charts' fixed heights and
// texts, and its exit codes.

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const QString kGallery = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-chart-gallery");

// The path is built from the source directory fixed at compile time, so the test finds its
// documents from whatever working directory it is started in.
QString fixture(const QString &name)
{
    return QStringLiteral(VORNEXA_SOURCE_DIR "/tests/charts/fixtures/%1.json").arg(name);
}

vornexa::test::ProcessResult gallery(const QStringList &arguments)
{
    return vornexa::test::runProcess(kGallery, arguments, {QStringLiteral("QT_QPA_PLATFORM=")});
}

// Keys the index entries by their file name. The map sorts its keys, which the comparison with the
// expected file list depends on, and entries that share a name collapse into one. An index that is
// absent or is not a JSON array gives an empty map, so the checks on its entries then fail.
QMap<QString, QJsonObject> readIndex(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("index.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QJsonObject> entries;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array())
        entries.insert(value.toObject().value(QStringLiteral("file")).toString(), value.toObject());
    return entries;
}

// Creates or overwrites a file in the temporary folder and returns its full path. The QFile closes
// when the function returns, so the bytes are written out before the gallery is started on them.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

// Runs the gallery program once per case in a fresh temporary folder and judges it from outside,
// by its exit code, error output, index and pictures. No chart class is called here, so a change
// in a chart's height or accessible text shows up as a difference in the index.
class TestChartGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The heights follow the per-row sums spelled out in the runaway test below. Twelve systems
    // give 27 * 12 + 76 = 400, and six highlighted ones give 47 * 6 + 64 = 346. With one system
    // the same sums would give just 103 and 111, so 350 and 270 are the least heights of those
    // charts. A driver height of 360 equals 37 * 8 + 64, and 330 is what remains without drivers.
    void writesOnePictureAndIndexEntryPerChart_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("profileHeight");
        QTest::addColumn<int>("traceHeight");
        QTest::addColumn<int>("driverHeight");
        QTest::addColumn<QString>("profileText");
        QTest::addColumn<QString>("traceText");
        QTest::addColumn<QString>("radarText");
        QTest::addColumn<QString>("bmiText");
        QTest::newRow("full") << "full" << 400 << 346 << 360 << "12 intake-mapped body systems"
                              << "coverage for 6 highlighted"
                              << "is 66 percent across 6"
                              << "BMI 25.0 shown across";
        QTest::newRow("minimal") << "minimal" << 350 << 270 << 360 << "1 intake-mapped body systems"
                                 << "coverage for 1 highlighted"
                                 << "is 15 percent across 6"
                                 << "BMI range chart unavailable";
        QTest::newRow("empty") << "empty" << 350 << 270 << 330 << "0 intake-mapped body systems"
                               << "coverage for 0 highlighted"
                               << "is 0 percent across 0"
                               << "BMI range chart unavailable";
    }
    void writesOnePictureAndIndexEntryPerChart()
    {
        QFETCH(QString, document);
        QFETCH(int, profileHeight);
        QFETCH(int, traceHeight);
        QFETCH(int, driverHeight);
        QFETCH(QString, profileText);
        QFETCH(QString, traceText);
        QFETCH(QString, radarText);
        QFETCH(QString, bmiText);
        QTemporaryDir out;
        const auto result = gallery({fixture(document), out.path()});
        // On failure the message is the tool's own error output, which tells more than the exit
        // code alone.
        QVERIFY2(result.finished && result.exitCode == 0, result.standardError.constData());

        const QMap<QString, QJsonObject> index = readIndex(out.path());
        const QStringList files{"bmi-range.png",           "overview-gauge.png", "body-system-profile.png",
                                "result-traceability.png", "domain-compass.png", "coverage-radar.png",
                                "wellness-drivers.png",    "case-visuals.png",   "scanner-panel-idle.png",
                                "scanner-panel-live.png",  "activity-chart.png"};
        // Comparing the whole key list catches a missing picture as well as an unexpected extra
        // one. The expected names are sorted in a copy because the map returns its keys in sorted
        // order.
        QCOMPARE(index.keys(), [files] {
            QStringList sorted = files;
            sorted.sort();
            return sorted;
        }());
        for (const QString &file : files) {
            const QJsonObject entry = index.value(file);
            // The picture is loaded back from disk, so the width and height in the index are held
            // against the real file and not against what the tool meant to write.
            const QImage picture(QDir(out.path()).filePath(file));
            QVERIFY2(!picture.isNull(), qPrintable(file));
            QCOMPARE(picture.width(), entry.value(QStringLiteral("width")).toInt());
            QCOMPARE(picture.height(), entry.value(QStringLiteral("height")).toInt());
            QVERIFY2(!entry.value(QStringLiteral("object_name")).toString().isEmpty(), qPrintable(file));
            // Pictures of a client's chart are the owner's alone.
            QCOMPARE(vornexa::test::modeOf(QDir(out.path()).filePath(file)), 0600);
        }
        // The index repeats the charts' accessible descriptions, which contain values from the
        // document, so it needs the same owner-only mode as the pictures.
        QCOMPARE(vornexa::test::modeOf(QDir(out.path()).filePath(QStringLiteral("index.json"))), 0600);

        const QJsonObject profile = index.value(QStringLiteral("body-system-profile.png"));
        QCOMPARE(profile.value(QStringLiteral("object_name")).toString(), QStringLiteral("vornBodySystemProfileChart"));
        QCOMPARE(profile.value(QStringLiteral("width")).toInt(), 1000);
        QCOMPARE(profile.value(QStringLiteral("height")).toInt(), profileHeight);
        QVERIFY(profile.value(QStringLiteral("accessible_description")).toString().startsWith(profileText));
        const QJsonObject trace = index.value(QStringLiteral("result-traceability.png"));
        QCOMPARE(trace.value(QStringLiteral("height")).toInt(), traceHeight);
        QVERIFY(trace.value(QStringLiteral("accessible_description")).toString().contains(traceText));
        QCOMPARE(index.value(QStringLiteral("wellness-drivers.png")).value(QStringLiteral("height")).toInt(),
                 driverHeight);
        QVERIFY(index.value(QStringLiteral("coverage-radar.png"))
                    .value(QStringLiteral("accessible_description"))
                    .toString()
                    .contains(radarText));
        QVERIFY(index.value(QStringLiteral("bmi-range.png"))
                    .value(QStringLiteral("accessible_description"))
                    .toString()
                    .startsWith(bmiText));
        const QJsonObject gauge = index.value(QStringLiteral("overview-gauge.png"));
        QCOMPARE(gauge.value(QStringLiteral("accessible_name")).toString(),
                 QStringLiteral("Recorded intake coverage overview"));
        QCOMPARE(gauge.value(QStringLiteral("width")).toInt(), 225);
        QCOMPARE(index.value(QStringLiteral("domain-compass.png")).value(QStringLiteral("accessible_name")).toString(),
                 QStringLiteral("Wellness consultation domain compass"));
    }

    // Wraps the full document as engine.document beside an assessment object, the shape this test
    // expects the tool to unpack. The outer object has no chart data of its own, so the 72 percent
    // in the gauge's description has to come from the nested document.
    void takesTheDocumentOutOfTheIntakeReportToolsOutput()
    {
        QTemporaryDir dir;
        QFile full(fixture(QStringLiteral("full")));
        QVERIFY(full.open(QIODevice::ReadOnly));
        const QJsonObject wrapped{
            {QStringLiteral("engine"),
             QJsonObject{{QStringLiteral("ok"), true},
                         {QStringLiteral("document"), QJsonDocument::fromJson(full.readAll()).object()}}},
            {QStringLiteral("assessment"), QJsonObject{}}};
        const QString input = write(dir, QStringLiteral("report.json"), QJsonDocument(wrapped).toJson());
        // The out folder does not exist yet at this point, so the tool has to create it.
        const auto result = gallery({input, dir.filePath(QStringLiteral("out"))});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject gauge =
            readIndex(dir.filePath(QStringLiteral("out"))).value(QStringLiteral("overview-gauge.png"));
        QVERIFY(
            gauge.value(QStringLiteral("accessible_description")).toString().contains(QStringLiteral("72 percent")));
    }

    // Feeds 500 systems and 500 drivers, with names of 10000 characters, to show that heights
    // depend on the number of rows and not on the length of the text. The BMI profile is a string
    // where an object belongs, and the tool must still exit with 0.
    void aRunawayDocumentIsDrawnWithTheFixedHeightsInBoundedTime()
    {
        QTemporaryDir dir;
        const QString name(10000, QLatin1Char('N'));
        QJsonArray systems;
        QJsonArray drivers;
        for (int i = 0; i < 500; ++i) {
            systems.append(
                QJsonObject{{QStringLiteral("id"), QString::number(i)},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("status"), QStringLiteral("wellness_support")},
                            {QStringLiteral("evidence"),
                             QJsonArray{QJsonObject{{QStringLiteral("field"), QStringLiteral("f%1").arg(i % 9)}}}}});
            drivers.append(QJsonObject{{QStringLiteral("label"), name},
                                       {QStringLiteral("field"), QStringLiteral("f%1").arg(i)},
                                       {QStringLiteral("recorded_value"), name},
                                       {QStringLiteral("recorded"), true},
                                       {QStringLiteral("attention_level"), i % 6}});
        }
        const QJsonObject document{
            {QStringLiteral("body_systems"), systems},
            {QStringLiteral("routine_driver_profile"), QJsonObject{{QStringLiteral("drivers"), drivers}}},
            {QStringLiteral("bmi_profile"), QStringLiteral("not an object")}};
        const QString input = write(dir, QStringLiteral("runaway.json"), QJsonDocument(document).toJson());
        const auto result = gallery({input, dir.filePath(QStringLiteral("out"))});
        QVERIFY2(result.finished, "the gallery finished within a minute");
        QCOMPARE(result.exitCode, 0);
        const QMap<QString, QJsonObject> index = readIndex(dir.filePath(QStringLiteral("out")));
        // One row of 27 pixels per system plus 76 gives 13576 here, and the drivers below take 37
        // * 500 + 64 = 18564, so neither chart drops rows.
        QCOMPARE(index.value(QStringLiteral("body-system-profile.png")).value(QStringLiteral("height")).toInt(),
                 27 * 500 + 76);
        QCOMPARE(index.value(QStringLiteral("wellness-drivers.png")).value(QStringLiteral("height")).toInt(),
                 37 * 500 + 64);
        // The traceability chart stops at seven rows however many systems there are: 47 * 7 + 64 =
        // 393.
        QCOMPARE(index.value(QStringLiteral("result-traceability.png")).value(QStringLiteral("height")).toInt(),
                 47 * 7 + 64);
    }

    // Code 2 stands for arguments or a document the tool cannot use, and code 1 for a good
    // document whose output folder cannot be made.
    void exitCodesSayWhatWentWrong_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("code");
        QTest::newRow("no output folder") << "full"
                                          << "" << 2;
        QTest::newRow("a missing document") << "missing"
                                            << "out" << 2;
        QTest::newRow("an array document") << "array"
                                           << "out" << 2;
        QTest::newRow("broken JSON") << "broken"
                                     << "out" << 2;
        QTest::newRow("an engine without a document") << "engine"
                                                      << "out" << 2;
        // The parent of this folder is a regular file, so creating the folder fails whatever
        // rights the user running the test has.
        QTest::newRow("an output folder under a file") << "full"
                                                       << "file/out" << 1;
    }
    void exitCodesSayWhatWentWrong()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(int, code);
        QTemporaryDir dir;
        // These files back the rows of the same names: valid JSON that is not an object, JSON cut
        // off inside an array, and an engine object that lacks its document. Nothing is written
        // for the missing row, so its path leads nowhere.
        write(dir, QStringLiteral("array.json"), "[1, 2]");
        write(dir, QStringLiteral("broken.json"), "{\"body_systems\": [");
        write(dir, QStringLiteral("engine.json"), "{\"engine\": {\"ok\": false}}");
        write(dir, QStringLiteral("file"), "not a folder");
        const QString document = input == QLatin1String("full") ? fixture(input) : dir.filePath(input + ".json");
        QStringList arguments{document};
        // A row without an output passes the document as the sole argument, which is how the
        // missing folder argument is tested.
        if (!output.isEmpty())
            arguments << dir.filePath(output);
        const auto result = gallery(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, code);
        // Every failing case must also say something on standard error, not just return a code.
        QVERIFY(!result.standardError.isEmpty());
    }
};

// The moc file has to be included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
VORNEXA_TEST_MAIN_CORE(TestChartGallery)
#include "tst_chartgallery.moc"
