// Checks the generated installation assets in <build>/bin/assets against
// their sources: the narration pack against the cue table, the default
// configuration, the pictures, the scanner sound and the compiled-in icon.

#include "BodySystemIds.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QtEndian>

namespace {

// The expected data comes from the source tree and the checked data from the build output. The cue
// table is read under VORNEXA_SOURCE_DIR, while everything below assetDir must already have been
// built. A test run after changing cues.tsv but before rebuilding the pack therefore compares new
// rows with old clips.
const QString assetDir = QStringLiteral(VORNEXA_BIN_DIR "/assets");
const QString packDir = assetDir + QStringLiteral("/audio/guidance");
const QString cueTablePath = QStringLiteral(VORNEXA_SOURCE_DIR "/assets/narration/cues.tsv");
// The order matters: language i takes its caption from column 2 + i of the cue table, so "en" is
// column 2, "tl" 3 and "cb" 4. The same codes are the manifest's keys and the clip folder names.
const QStringList languages = {QStringLiteral("en"), QStringLiteral("tl"), QStringLiteral("cb")};

// One line of the cue table without its key, which becomes the key of the map that holds the row.
// Captions are stored by language code.
struct CueRow
{
    int minimumRepeatMs = 0;
    QMap<QString, QString> captions;
};

// The cue table as the build reads it: five tab-separated fields a line,
// lines starting with # are notes.
QMap<QString, CueRow> readCueTable(QString *error)
{
    // The error string is written only on failure, so a caller must pass it in empty and test it
    // afterwards. An empty map alone does not tell a failed read from a table that holds only
    // notes.
    QMap<QString, CueRow> rows;
    QFile file(cueTablePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The trimmed copy serves only to spot blank lines and notes, such as the empty piece
        // after the last newline. The split below uses the untrimmed line, because trimming would
        // drop a trailing tab and turn a row with an empty last caption into four fields.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // One malformed line rejects the whole table, so the tests never compare against half of
        // it.
        if (fields.size() != 5) {
            *error = QStringLiteral("malformed line: %1").arg(line);
            return {};
        }
        CueRow row;
        // Text that is not a number becomes 0 here and raises no error.
        row.minimumRepeatMs = fields.at(1).trimmed().toInt();
        for (int i = 0; i < languages.size(); ++i)
            row.captions.insert(languages.at(i), fields.at(2 + i).trimmed());
        // If a key appears twice, the later line replaces the earlier one.
        rows.insert(fields.at(0).trimmed(), row);
    }
    return rows;
}

QJsonObject readJsonObject(const QString &path, QString *error)
{
    // As with the cue table, the error is set only on failure, and then an empty object is
    // returned.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON whose top level is an array is refused too. The parser has no error to report in
    // that case, but the path in the message still keeps it from being empty, which is what
    // callers test.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return {};
    }
    return document.object();
}

// The fields may be read only when valid is true. A file that breaks off after its "fmt " chunk
// leaves the format fields filled in but valid false.
struct WavFormat
{
    bool valid = false;
    int audioFormat = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    // Bytes of sample data really present in the file, which may be fewer than the chunk header
    // claims.
    qint64 dataBytes = 0;
};

// Reads the RIFF header and the "fmt " and "data" chunks of a WAV file.
WavFormat readWavFormat(const QString &path)
{
    WavFormat format;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return format;
    const QByteArray bytes = file.readAll();
    // The RIFF header takes 12 bytes: the "RIFF" mark, a 4-byte length that is not checked here,
    // and "WAVE" at offset 8.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return format;
    bool haveFormat = false;
    int at = 12;
    // Each chunk begins with a 4-byte name and a 4-byte little-endian size, so the walk stops when
    // fewer than 8 bytes remain. Chunks of other names are stepped over.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const int body = at + 8;
        // The basic format fields fill 16 bytes. A shorter or cut-off chunk is passed over, and
        // the file then stays invalid unless a complete one follows before the data.
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
            format.audioFormat = qFromLittleEndian<quint16>(bytes.constData() + body);
            format.channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            format.sampleRate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            format.bitsPerSample = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A truncated clip must not pass for a longer one: a header that claims 4000 bytes
            // with only 3000 left in the file counts as 3000.
            format.dataBytes = qMin<qint64>(size, bytes.size() - body);
            // The walk ends at the first "data" chunk, so the format has to come before it for the
            // file to count as valid.
            format.valid = haveFormat;
            return format;
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte. A chunk at
        // 36 with 5 bytes of content has its body at 44, and the next one starts at 44 + 5 + 1 =
        // 50.
        at = body + int(size) + int(size & 1);
    }
    return format;
}

// Number of samples whose magnitude is above roughly -40 dBFS: tells speech
// or a tone from silence.
int audibleSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0)
        return 0;
    int audible = 0;
    // Skips the 4-byte name and 4-byte size, then steps through 16-bit samples. The caller must
    // have checked the sample width first, since 8-bit data would be read as meaningless pairs. A
    // lone last byte is ignored.
    for (int at = data + 8; at + 1 < bytes.size(); at += 2) {
        const qint16 sample = qFromLittleEndian<qint16>(bytes.constData() + at);
        // 330 of 32768 is about 1 % of full scale, hence the -40 dB. The sample is widened to int
        // first because -32768 has no positive counterpart in 16 bits.
        if (qAbs(int(sample)) > 330)
            ++audible;
    }
    return audible;
}

} // namespace

// Each test reads its files afresh, so the tests share no state and can run singly or in any
// order. The JSON and WAV helpers only report what they found; the judgement lies in the tests.
// The narration pack is checked in three steps: the manifest and clip hashes against the cue
// table, the presence of the cues the program plays, and the sound of one sample clip per
// language.
class InstallationAssetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void applicationIconIsCompiledIn();

    void narrationPackMatchesCueTable();
    void narrationPackHoldsEveryPlayedCue_data();
    void narrationPackHoldsEveryPlayedCue();
    void narrationClipsAreAudibleSpeech_data();
    void narrationClipsAreAudibleSpeech();

    void defaultConfigurationHoldsTheWorkstationDefaults();

    void picturesDecodeAtTheirSize_data();
    void picturesDecodeAtTheirSize();
    void scannerSoundIsASoftOneSecondTone();
};

// The ":/" path reads from the resources linked into the test program, not from the assets folder.
// A resource that was not linked in gives a null image.
void InstallationAssetsTest::applicationIconIsCompiledIn()
{
    const QImage icon(QStringLiteral(":/branding/vornexa.png"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.width(), icon.height());
    QVERIFY(icon.width() >= 128);
    // Transparent corners around an opaque mark.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // For a 128 x 128 icon this is the pixel at 64, 64. The two alpha checks together rule out
    // both a filled square and an empty picture.
    QCOMPARE(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255);
}

void InstallationAssetsTest::narrationPackMatchesCueTable()
{
    QString error;
    const QMap<QString, CueRow> table = readCueTable(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!table.isEmpty());

    const QJsonObject manifest = readJsonObject(packDir + QStringLiteral("/manifest.json"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(manifest.value(QStringLiteral("schema")).toString(),
             QStringLiteral("halcyrentix.offline-narration-pack.v1"));
    QVERIFY(manifest.value(QStringLiteral("version")).isString());
    QVERIFY(!manifest.value(QStringLiteral("version")).toString().isEmpty());

    const QJsonObject cues = manifest.value(QStringLiteral("cues")).toObject();
    // Both lists come back sorted by key, so the order of cues in either file does not matter. A
    // cue missing on one side or extra on the other fails here, before the loop looks at single
    // entries.
    QCOMPARE(QStringList(cues.keys()), QStringList(table.keys()));

    const QDir pack(packDir);
    for (auto row = table.cbegin(); row != table.cend(); ++row) {
        const QString &key = row.key();
        const QJsonObject cue = cues.value(key).toObject();
        const QJsonValue repeat = cue.value(QStringLiteral("minimum_repeat_ms"));
        QVERIFY2(repeat.isDouble(), qPrintable(key));
        QCOMPARE(repeat.toDouble(), double(row->minimumRepeatMs));

        const QJsonObject text = cue.value(QStringLiteral("text")).toObject();
        const QJsonObject files = cue.value(QStringLiteral("files")).toObject();
        for (const QString &language : languages) {
            const QString where = key + QLatin1Char('/') + language;
            QCOMPARE(text.value(language).toString(), row->captions.value(language));

            const QJsonObject entry = files.value(language).toObject();
            const QString path = entry.value(QStringLiteral("path")).toString();
            // The path is fixed by language and key: "en" and "app_ready" must give
            // "en/app_ready.wav".
            QCOMPARE(path, QStringLiteral("%1/%2.wav").arg(language, key));
            const QString clean = QDir::cleanPath(path);
            // The key is part of the path, so a matching path can still lead out of the pack. A
            // key of "../../x" gives "en/../../x.wav", which cleans to "../x.wav" and is refused.
            QVERIFY2(!QDir::isAbsolutePath(clean) && clean != QLatin1String("..")
                         && !clean.startsWith(QLatin1String("../")),
                     qPrintable(where));

            QFile clip(pack.filePath(clean));
            // The minimum size rules out a clip that is little more than a WAV header, and
            // isFile() rules out a folder of that name.
            QVERIFY2(QFileInfo(clip).isFile() && clip.size() >= 1024, qPrintable(where));
            QVERIFY2(clip.open(QIODevice::ReadOnly), qPrintable(where));
            QCryptographicHash hash(QCryptographicHash::Sha256);
            // Reads the open clip to its end, so the hash covers the header as well as the
            // samples. It returns false if the file cannot be read.
            QVERIFY(hash.addData(&clip));
            const QString sha = entry.value(QStringLiteral("sha256")).toString();
            // A SHA-256 is 32 bytes, hence 64 hex digits. The manifest may write them in either
            // case, while toHex() gives lower case.
            QCOMPARE(sha.size(), 64);
            QCOMPARE(sha.toLower(), QString::fromLatin1(hash.result().toHex()));
        }
    }

    // Nothing in the language folders beyond the clips the manifest names.
    for (const QString &language : languages) {
        const QStringList present = QDir(pack.filePath(language)).entryList(QDir::Files);
        // The loop above found a clip in this folder for each row, so an equal count leaves no
        // room for a stray file.
        QCOMPARE(present.size(), table.size());
    }
}

// This list is kept apart from the cue table on purpose of coverage: a cue removed from both table
// and pack would still satisfy the comparison between them, but fails here. A newly played cue
// needs a line in it.
void InstallationAssetsTest::narrationPackHoldsEveryPlayedCue_data()
{
    QTest::addColumn<QString>("key");
    const QStringList played = {QStringLiteral("app_ready"),
                                QStringLiteral("intake_guide"),
                                QStringLiteral("client_ready"),
                                QStringLiteral("device_setup_guide"),
                                QStringLiteral("device_connected"),
                                QStringLiteral("device_disconnected"),
                                QStringLiteral("scan_preparing"),
                                QStringLiteral("scan_started"),
                                QStringLiteral("scan_halfway"),
                                QStringLiteral("scan_complete"),
                                QStringLiteral("scan_interrupted"),
                                QStringLiteral("scan_ready"),
                                QStringLiteral("voice_settings_guide"),
                                QStringLiteral("printer_setup_guide"),
                                QStringLiteral("thermal_ready"),
                                QStringLiteral("print_preview"),
                                QStringLiteral("report_saved"),
                                QStringLiteral("results_overview_intro"),
                                QStringLiteral("results_all_systems_intro"),
                                QStringLiteral("results_no_focus"),
                                QStringLiteral("results_lifestyle"),
                                QStringLiteral("results_closing"),
                                QStringLiteral("status_priority"),
                                QStringLiteral("status_support"),
                                QStringLiteral("status_monitor"),
                                QStringLiteral("status_baseline")};
    // The spoken result names each body system of the knowledge base.
    const QStringList bodySystems = vornexa::test::bodySystemIds();
    for (const QString &key : played)
        QTest::newRow(qPrintable(key)) << key;
    for (const QString &id : bodySystems) {
        // The manifest key is the id behind a fixed prefix, so an id "x" is looked up as
        // "system_x". A body system without a narration cue fails under its own row name.
        const QString key = QStringLiteral("system_") + id;
        QTest::newRow(qPrintable(key)) << key;
    }
}

void InstallationAssetsTest::narrationPackHoldsEveryPlayedCue()
{
    QFETCH(QString, key);
    QString error;
    const QJsonObject manifest = readJsonObject(packDir + QStringLiteral("/manifest.json"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A missing member yields an empty object at each step of this chain, so an absent cue ends at
    // the next check with its key in the message.
    const QJsonObject cue = manifest.value(QStringLiteral("cues")).toObject().value(key).toObject();
    QVERIFY2(!cue.isEmpty(), qPrintable(key));
    for (const QString &language : languages) {
        // A caption of blanks alone counts as missing.
        QVERIFY(!cue.value(QStringLiteral("text")).toObject().value(language).toString().trimmed().isEmpty());
        QVERIFY(cue.value(QStringLiteral("files")).toObject().value(language).isObject());
    }
}

// One clip for each language, each from a different cue. The hash test already reads every clip,
// so this one only samples how they sound.
void InstallationAssetsTest::narrationClipsAreAudibleSpeech_data()
{
    QTest::addColumn<QString>("clip");
    QTest::newRow("en") << QStringLiteral("en/app_ready.wav");
    QTest::newRow("tl") << QStringLiteral("tl/scan_started.wav");
    QTest::newRow("cb") << QStringLiteral("cb/results_closing.wav");
}

void InstallationAssetsTest::narrationClipsAreAudibleSpeech()
{
    QFETCH(QString, clip);
    const QString path = packDir + QLatin1Char('/') + clip;
    const WavFormat format = readWavFormat(path);
    QVERIFY2(format.valid, qPrintable(path));
    // Format 1 is uncompressed PCM. This and the next two checks are what the length formula and
    // audibleSamples() rely on.
    QCOMPARE(format.audioFormat, 1);
    QCOMPARE(format.bitsPerSample, 16);
    QCOMPARE(format.channels, 1);
    QVERIFY(format.sampleRate >= 16000);
    // One mono 16-bit sample takes 2 bytes, so 88200 bytes at 22050 Hz last 88200 / 44100 = 2
    // seconds.
    const double seconds = double(format.dataBytes) / (2.0 * format.sampleRate);
    QVERIFY2(seconds > 1.0 && seconds < 20.0, qPrintable(QString::number(seconds)));
    // Speech has pauses but is mostly sound: at least a third of a second of
    // clearly audible samples.
    QVERIFY(audibleSamples(path) > format.sampleRate / 3);
}

// The secret names fail by their mere presence, even with an empty value. Numbers are compared as
// variants because a missing member becomes an invalid variant, which differs from 0; toInt()
// would let a missing last_camera_index or brightness pass as 0.
void InstallationAssetsTest::defaultConfigurationHoldsTheWorkstationDefaults()
{
    QString error;
    const QJsonObject config = readJsonObject(assetDir + QStringLiteral("/json/config.json"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // No secrets are shipped.
    for (const char *secret : {"api_key", "ftp_user", "ftp_pass", "openai_api_key"})
        QVERIFY2(!config.contains(QLatin1String(secret)), secret);

    QCOMPARE(config.value(QStringLiteral("font_size")).toVariant(), QVariant(10));
    QCOMPARE(config.value(QStringLiteral("last_camera_index")).toVariant(), QVariant(0));
    const QJsonObject resolution = config.value(QStringLiteral("last_camera_resolution")).toObject();
    QCOMPARE(resolution.value(QStringLiteral("width")).toVariant(), QVariant(1280));
    QCOMPARE(resolution.value(QStringLiteral("height")).toVariant(), QVariant(720));
    // Only the type is required here; the printer name may be empty.
    QVERIFY(config.value(QStringLiteral("default_printer")).isString());

    const QJsonObject device = config.value(QStringLiteral("wellness_device")).toObject();
    QCOMPARE(device.value(QStringLiteral("mode")).toString(), QStringLiteral("vorn"));
    const QJsonObject vorn = device.value(QStringLiteral("vorn")).toObject();
    QCOMPARE(vorn.value(QStringLiteral("connection_mode")).toString(), QStringLiteral("usb_live"));
    for (const char *member :
         {"device_name", "model", "usb_device_id", "import_folder", "on_packet_hex", "off_packet_hex"}) {
        // toString() gives an empty string for a missing member too, so the type check is what
        // makes the member itself obligatory.
        QVERIFY2(vorn.value(QLatin1String(member)).isString(), member);
        QVERIFY2(vorn.value(QLatin1String(member)).toString().isEmpty(), member);
    }

    const QJsonObject enhancement = config.value(QStringLiteral("enhancement")).toObject();
    QCOMPARE(enhancement.value(QStringLiteral("contrast")).toVariant(), QVariant(100));
    QCOMPARE(enhancement.value(QStringLiteral("sharpness")).toVariant(), QVariant(50));
    QCOMPARE(enhancement.value(QStringLiteral("brightness")).toVariant(), QVariant(0));
    // Comparing JSON values tells a stored false from a missing member, which toBool() would also
    // report as false.
    QCOMPARE(enhancement.value(QStringLiteral("enabled")), QJsonValue(false));

    const QJsonObject ai = config.value(QStringLiteral("ai_services")).toObject();
    QCOMPARE(ai.value(QStringLiteral("openai_model")).toString(), QStringLiteral("gpt-5-mini"));
    QCOMPARE(ai.value(QStringLiteral("elevenlabs_model")).toString(), QStringLiteral("eleven_flash_v2_5"));
    QCOMPARE(ai.value(QStringLiteral("audio_format")).toString(), QStringLiteral("mp3_44100_128"));
    QVERIFY(ai.value(QStringLiteral("elevenlabs_female_voice_id")).isString());
    QVERIFY(ai.value(QStringLiteral("elevenlabs_male_voice_id")).isString());
    QCOMPARE(ai.value(QStringLiteral("max_output_tokens")).toVariant(), QVariant(1400));
    QCOMPARE(ai.value(QStringLiteral("max_speech_characters")).toVariant(), QVariant(5000));
    QCOMPARE(ai.value(QStringLiteral("cache_speech")), QJsonValue(true));
}

// Paths are relative to the assets folder. The sizes are lower limits, so a larger picture also
// passes.
void InstallationAssetsTest::picturesDecodeAtTheirSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("minimumWidth");
    QTest::addColumn<int>("minimumHeight");
    QTest::newRow("logo") << QStringLiteral("images/logo.png") << 256 << 128;
    QTest::newRow("welcome") << QStringLiteral("images/scan-anatomy/wellness-welcome-v1.png") << 1200 << 750;
    QTest::newRow("male anatomy") << QStringLiteral("images/scan-anatomy/consultation/male-anatomy-v1.png") << 512
                                  << 768;
    QTest::newRow("female anatomy") << QStringLiteral("images/scan-anatomy/consultation/female-anatomy-v1.png") << 512
                                    << 768;
}

void InstallationAssetsTest::picturesDecodeAtTheirSize()
{
    QFETCH(QString, path);
    QFETCH(int, minimumWidth);
    QFETCH(int, minimumHeight);
    QImageReader reader(assetDir + QLatin1Char('/') + path);
    // The file name alone does not settle this: a JPEG saved with a .png ending is reported as a
    // JPEG and fails.
    QCOMPARE(reader.format(), QByteArray("png"));
    // An unreadable picture gives an invalid size of -1 x -1, which fails the limits below. Damage
    // in the pixel data may show only when read() decodes it.
    const QSize size = reader.size();
    QVERIFY2(size.width() >= minimumWidth && size.height() >= minimumHeight,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // A picture, not a blank canvas: the centre region holds several colours.
    QSet<QRgb> colours;
    // Samples every seventh pixel of the middle half in both directions, which keeps large
    // pictures quick. A 512 x 768 picture gives 37 columns by 55 rows, or 2035 samples.
    for (int y = image.height() / 4; y < image.height() * 3 / 4; y += 7)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; x += 7)
            colours.insert(image.pixel(x, y));
    // A single flat colour would leave one entry in the set; at least nine are needed.
    QVERIFY(colours.size() > 8);
}

void InstallationAssetsTest::scannerSoundIsASoftOneSecondTone()
{
    const QString path = assetDir + QStringLiteral("/audio/scanner/scan-active-v3.wav");
    const WavFormat format = readWavFormat(path);
    QVERIFY(format.valid);
    QCOMPARE(format.audioFormat, 1);
    QCOMPARE(format.bitsPerSample, 16);
    // The channel count is not fixed for this sound, so it enters the formula: 88200 bytes of mono
    // at 44100 Hz last one second, and stereo would need twice as many.
    const double seconds = double(format.dataBytes) / (2.0 * format.channels * format.sampleRate);
    QVERIFY(seconds > 0.8 && seconds < 1.5);
    // At 44100 Hz more than 22050 samples must be audible, so a file of the right length that is
    // mostly silence fails.
    QVERIFY(audibleSamples(path) > format.sampleRate / 2);
}

VORNEXA_TEST_MAIN_GUI(InstallationAssetsTest)

#include "tst_installationassets.moc"
