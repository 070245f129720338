// The narration pack check over real files: each row is a manifest over a
// fixed set of clips written into a temporary pack folder.

#include "TestSupport.h"
#include "Watchdog.h"
#include "narration/NarrationPackManifest.h"
#include "narration/OfflineNarrationGuide.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The order matters: the check goes through the languages as en, tl, cb, and the expected file
// counts below tell how many clips passed before the first failure.
const char *const languages[] = {"en", "tl", "cb"};
// These keys are in alphabetical order because a QJsonObject keeps its keys sorted, so the check
// meets the cues in this same order.
const char *const cueKeys[] = {"app_ready", "scan_complete", "system_heart"};

// Deterministic clip bytes, different for every path.
QByteArray clipBytes(const QString &path, int size)
{
    QByteArray bytes;
    // The path is part of the repeated text, so two clips of equal size still have different
    // digests and a swapped file is noticed.
    const QByteArray seed = "RIFF" + path.toUtf8() + '|';
    while (bytes.size() < size)
        bytes += seed;
    // The loop overshoots, and the cut makes the size exact. For "x.wav" the seed has 10 bytes:
    // 205 rounds give 2050 bytes, which are cut to 2048.
    bytes.truncate(size);
    return bytes;
}

// The digest is worked out from the path and size without reading a file. The size must therefore
// be the one writeClips() used, which is why the rows for short.wav and exact.wav pass their own.
QString sha(const QString &path, int size = 2048)
{
    return QString::fromLatin1(QCryptographicHash::hash(clipBytes(path, size), QCryptographicHash::Sha256).toHex());
}

QJsonObject entry(const QString &path, const QString &digest)
{
    return QJsonObject{{"path", path}, {"sha256", digest}};
}

QString clipPath(const QString &cue, const QString &language)
{
    // The path is relative to the pack folder. It serves both as the manifest entry and as the
    // seed of the clip's bytes, so file and digest stay in step.
    return language + QLatin1Char('/') + cue + QStringLiteral(".wav");
}

QJsonObject goodFiles(const QString &cue)
{
    QJsonObject files;
    for (const char *language : languages)
        files.insert(language, entry(clipPath(cue, language), sha(clipPath(cue, language))));
    return files;
}

QJsonObject goodCues()
{
    QJsonObject cues;
    // Each cue has a caption in English only. The complete pack is still expected to be valid, so
    // the check does not ask for captions in the other languages.
    for (const char *cue : cueKeys)
        cues.insert(cue, QJsonObject{{"text", QJsonObject{{"en", "Ready."}}},
                                     {"files", goodFiles(cue)},
                                     {"minimum_repeat_ms", 4000}});
    return cues;
}

QJsonObject withFile(const QString &cue, const QString &language, const QJsonValue &value)
{
    // JSON objects are values, and toObject() returns a copy. Changing the inner copy alone would
    // have no effect, so each level is put back into its parent on the way out.
    QJsonObject cues = goodCues();
    QJsonObject cueObject = cues.value(cue).toObject();
    QJsonObject files = cueObject.value("files").toObject();
    // An undefined value removes the language altogether, which is a different case from an entry
    // that is present but wrong.
    if (value.isUndefined())
        files.remove(language);
    else
        files.insert(language, value);
    cueObject.insert("files", files);
    cues.insert(cue, cueObject);
    return cues;
}

QByteArray manifest(const QJsonValue &cues, const QJsonValue &schema = "halcyrentix.offline-narration-pack.v1",
                    const QJsonValue &version = "2026.12")
{
    QJsonObject root{{"version", version}};
    // Undefined leaves the key out, so one helper can build both a manifest with a wrong value and
    // one with no value at all.
    if (!schema.isUndefined())
        root.insert("schema", schema);
    if (!cues.isUndefined())
        root.insert("cues", cues);
    return QJsonDocument(root).toJson();
}

using vornexa::test::writeBytes;

// The clips every row can refer to.
bool writeClips(const QString &pack)
{
    bool ok = true;
    // The results are collected with &=, which does not short-circuit, so the remaining clips are
    // still written after a failure and the caller gets one answer for all of them.
    for (const char *cue : cueKeys)
        for (const char *language : languages)
            ok &= writeBytes(pack + '/' + clipPath(cue, language), clipBytes(clipPath(cue, language), 2048));
    ok &= writeBytes(pack + "/x.wav", clipBytes("x.wav", 2048));
    // The smallest clip accepted has 1024 bytes. These two files lie on either side of that limit.
    ok &= writeBytes(pack + "/short.wav", clipBytes("short.wav", 1023));
    ok &= writeBytes(pack + "/exact.wav", clipBytes("exact.wav", 1024));
    // A folder with the name of a clip passes a test for mere existence but is no file. Its parent
    // sub is also the folder that some rows step into and out of again.
    ok &= QDir().mkpath(pack + "/sub/folder.wav");
    // A well-formed clip outside the pack: reachable only through "..".
    ok &= writeBytes(pack + "/../outside.wav", clipBytes("../outside.wav", 2048));
    return ok;
}

QString cueError(const QString &cue, const QString &language, const QString &message)
{
    // The three values are filled in by a single call, so a percent sign followed by a digit
    // inside one of them is not taken for another placeholder.
    return QStringLiteral("Cue %1 (%2): %3").arg(cue, language, message);
}

const QString unsafe = QStringLiteral("Audio path is unsafe or missing.");
const QString incomplete = QStringLiteral("Audio file is missing or incomplete.");
const QString checksumMissing = QStringLiteral("Audio checksum is missing.");
const QString mismatch = QStringLiteral("Audio checksum validation failed.");
const QString noCues = QStringLiteral("Offline narration pack contains no cues.");

} // namespace

// The tests change one thing at a time in a pack that is otherwise good, so a refusal can be
// traced to that change. They compare the exact error text as well as the result, because several
// faults would otherwise look alike. The last one also checks that damage is found without reading
// the file.
class TestNarrationPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packCheck_data();
    void packCheck();
    void missingManifest();
    void cueFileOutParameters();
    void damagedFilesAreRefusedUnreadNamingThem_data();
    void damagedFilesAreRefusedUnreadNamingThem();
};

void TestNarrationPack::packCheck_data()
{
    QTest::addColumn<QByteArray>("manifestBytes");
    QTest::addColumn<bool>("valid");
    // The cue in which the check fails is already counted, while a file counts only after it has
    // passed. A failure at the first clip therefore gives 1 cue and 0 files.
    QTest::addColumn<int>("cueCount");
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("error"); // a text ending in ": " is a prefix

    const QString v = QStringLiteral("2026.12");
    // Three cues in three languages make nine files.
    QTest::newRow("complete pack") << manifest(goodCues()) << true << 3 << 9 << v << QString();
    QTest::newRow("version not a string reads empty")
        << manifest(goodCues(), "halcyrentix.offline-narration-pack.v1", 7) << true << 3 << 9 << QString() << QString();

    // The schema is compared with case, and it is checked before anything else is taken from the
    // manifest: the version stays empty and both counts are 0.
    QTest::newRow("schema differs in case")
        << manifest(goodCues(), "Halcyrentix.Offline-Narration-Pack.v1") << false << 0 << 0 << QString()
        << QStringLiteral("Offline narration schema is not supported.");
    QTest::newRow("schema missing") << manifest(goodCues(), QJsonValue::Undefined) << false << 0 << 0 << QString()
                                    << QStringLiteral("Offline narration schema is not supported.");
    // The text after the colon comes from the JSON parser and can differ between Qt versions, so
    // only the fixed beginning is compared.
    QTest::newRow("not json") << QByteArray("{\"schema\": ") << false << 0 << 0 << QString()
                              << QStringLiteral("Offline narration manifest is invalid: ");
    // This is well-formed JSON, but its top level is not an object. It is reported in the same way
    // as a parse error, with a reason after the colon.
    QTest::newRow("top level array") << QByteArray("[1, 2]") << false << 0 << 0 << QString()
                                     << QStringLiteral("Offline narration manifest is invalid: ");

    // The schema was accepted here, so the version is already filled in although the pack is
    // refused.
    QTest::newRow("cues empty") << manifest(QJsonObject()) << false << 0 << 0 << v << noCues;
    QTest::newRow("cues missing") << manifest(QJsonValue::Undefined) << false << 0 << 0 << v << noCues;
    QTest::newRow("cues array") << manifest(QJsonArray{goodCues()}) << false << 0 << 0 << v << noCues;

    // The en and tl clips pass before cb is found missing, hence two files in the first cue.
    QTest::newRow("cebuano missing") << manifest(withFile("app_ready", "cb", QJsonValue::Undefined)) << false << 1 << 2
                                     << v << cueError("app_ready", "cb", unsafe);
    // A value of the wrong type reads as an empty object, so the first language, en, is the one
    // reported missing.
    QTest::newRow("files not an object") << manifest(
        QJsonObject{{"app_ready", QJsonObject{{"files", "en/app_ready.wav"}}}})
                                         << false << 1 << 0 << v << cueError("app_ready", "en", unsafe);
    // The three files of app_ready and the English one of scan_complete passed, which makes four.
    // The entry has a proper path and digest, but no such file exists.
    QTest::newRow("second cue fails in filipino")
        << manifest(withFile("scan_complete", "tl", entry("tl/none.wav", sha("tl/none.wav")))) << false << 2 << 4 << v
        << cueError("scan_complete", "tl", incomplete);

    // The file outside exists and its digest is right, so the path rule alone can refuse this
    // entry.
    QTest::newRow("parent step") << manifest(
        withFile("app_ready", "en", entry("../outside.wav", sha("../outside.wav"))))
                                 << false << 1 << 0 << v << cueError("app_ready", "en", unsafe);
    // The path begins harmlessly, but cleaning turns it into "../outside.wav". The check has to
    // judge the cleaned path and not just the first characters.
    QTest::newRow("parent step after cleaning")
        << manifest(withFile("app_ready", "en", entry("./sub/../../outside.wav", sha("../outside.wav")))) << false << 1
        << 0 << v << cueError("app_ready", "en", unsafe);
    QTest::newRow("parent alone") << manifest(withFile("app_ready", "en", entry("..", sha("x.wav")))) << false << 1 << 0
                                  << v << cueError("app_ready", "en", unsafe);
    // The path leads to a good clip inside the pack and is refused all the same, because entries
    // have to be relative.
    QTest::newRow("absolute path") << manifest(withFile("app_ready", "en", entry("@PACK@/x.wav", sha("x.wav"))))
                                   << false << 1 << 0 << v << cueError("app_ready", "en", unsafe);
    QTest::newRow("empty path") << manifest(withFile("app_ready", "en", entry("", sha("x.wav")))) << false << 1 << 0
                                << v << cueError("app_ready", "en", unsafe);
    // Not each ".." is refused. This path cleans to "x.wav", which stays within the pack.
    QTest::newRow("down and up again is safe")
        << manifest(withFile("app_ready", "en", entry("sub/../x.wav", sha("x.wav")))) << true << 3 << 9 << v
        << QString();
    QTest::newRow("doubled separators and dots")
        << manifest(withFile("system_heart", "cb", entry(".//cb//./system_heart.wav", sha("cb/system_heart.wav"))))
        << true << 3 << 9 << v << QString();

    // Digests are compared without regard to letter case, since both ways of writing the
    // hexadecimal digits mean the same bytes.
    QTest::newRow("upper-case digest") << manifest(
        withFile("app_ready", "tl", entry("tl/app_ready.wav", sha("tl/app_ready.wav").toUpper())))
                                       << true << 3 << 9 << v << QString();
    // A SHA-256 digest has 64 hexadecimal digits. One digit short counts as having no checksum,
    // not as a mismatch.
    QTest::newRow("63-character digest") << manifest(
        withFile("app_ready", "tl", entry("tl/app_ready.wav", sha("tl/app_ready.wav").left(63))))
                                         << false << 1 << 1 << v << cueError("app_ready", "tl", checksumMissing);
    QTest::newRow("digest missing") << manifest(withFile("app_ready", "tl", QJsonObject{{"path", "tl/app_ready.wav"}}))
                                    << false << 1 << 1 << v << cueError("app_ready", "tl", checksumMissing);
    // The digest is well formed but belongs to the English clip, so the contents have to be hashed
    // to notice it.
    QTest::newRow("digest of another clip")
        << manifest(withFile("app_ready", "tl", entry("tl/app_ready.wav", sha("en/app_ready.wav")))) << false << 1 << 1
        << v << cueError("app_ready", "tl", mismatch);

    // The digest is right for the 1023 bytes, so the size is the sole reason for the refusal.
    QTest::newRow("1023-byte clip") << manifest(withFile("app_ready", "en", entry("short.wav", sha("short.wav", 1023))))
                                    << false << 1 << 0 << v << cueError("app_ready", "en", incomplete);
    QTest::newRow("1024-byte clip") << manifest(withFile("app_ready", "en", entry("exact.wav", sha("exact.wav", 1024))))
                                    << true << 3 << 9 << v << QString();
    QTest::newRow("folder in place of a clip")
        << manifest(withFile("app_ready", "en", entry("sub/folder.wav", sha("x.wav")))) << false << 1 << 0 << v
        << cueError("app_ready", "en", incomplete);
}

void TestNarrationPack::packCheck()
{
    QFETCH(QByteArray, manifestBytes);
    QFETCH(bool, valid);
    QFETCH(int, cueCount);
    QFETCH(int, fileCount);
    QFETCH(QString, version);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The pack is a folder inside the temporary one, so that outside.wav, one level up, is still
    // removed with it at the end of the row.
    const QString pack = dir.filePath("guidance");
    QVERIFY(writeClips(pack));
    // The rows are made before the temporary folder exists, so they carry a marker, and the real
    // path has to be put in before the manifest is written.
    manifestBytes.replace("@PACK@", QFile::encodeName(pack));
    QVERIFY(writeBytes(pack + "/manifest.json", manifestBytes));

    // A trailing separator and dot segments in the folder are cleaned away.
    const NarrationPackManifest result = verifyNarrationPack(pack + "/./");
    QCOMPARE(result.valid, valid);
    QCOMPARE(result.cueCount, cueCount);
    QCOMPARE(result.fileCount, fileCount);
    QCOMPARE(result.version, version);
    // For a prefix the error must also be longer than the prefix, so a message with no reason
    // after the colon fails.
    if (error.endsWith(QLatin1String(": "))) {
        QVERIFY2(result.error.startsWith(error) && result.error.size() > error.size(), qPrintable(result.error));
    } else {
        QCOMPARE(result.error, error);
    }
}

void TestNarrationPack::missingManifest()
{
    QTemporaryDir dir;
    const NarrationPackManifest result = verifyNarrationPack(dir.path());
    QVERIFY(!result.valid);
    QCOMPARE(result.error, QStringLiteral("Offline narration manifest is missing."));
    QCOMPARE(result.cueCount, 0);
    QCOMPARE(result.version, QString());

    // A folder named manifest.json cannot be read as the manifest.
    QVERIFY(QDir(dir.path()).mkdir("manifest.json"));
    // The name exists now, so a check for existence alone would give a different answer from the
    // one expected.
    QCOMPARE(verifyNarrationPack(dir.path()).error, QStringLiteral("Offline narration manifest is missing."));
}

void TestNarrationPack::cueFileOutParameters()
{
    QTemporaryDir dir;
    const QString pack = dir.filePath("guidance");
    QVERIFY(writeClips(pack));

    QString path = QStringLiteral("untouched");
    QString error = QStringLiteral("untouched");
    // On success the path receives the cleaned absolute form, without "sub/..", and the error is
    // left as it was. A caller must look at the return value and not at whether the error is
    // empty.
    QVERIFY(OfflineNarrationGuide::verifyCueFile(pack, entry("sub/../en/app_ready.wav", sha("en/app_ready.wav")), &path,
                                                 &error));
    QCOMPARE(path, QDir(pack).absoluteFilePath("en/app_ready.wav"));
    QCOMPARE(error, QStringLiteral("untouched"));

    path = QStringLiteral("untouched");
    QVERIFY(!OfflineNarrationGuide::verifyCueFile(pack, entry("en/app_ready.wav", sha("x.wav")), &path, &error));
    // On failure it is the other way round: only the error is written, so a caller never receives
    // the path of a clip that was refused.
    QCOMPARE(path, QStringLiteral("untouched"));
    QCOMPARE(error, mismatch);

    // Both out-parameters are optional.
    QVERIFY(OfflineNarrationGuide::verifyCueFile(pack, entry("x.wav", sha("x.wav"))));
    // An entry with no path and no digest must be refused even when the caller gives no place for
    // the reason.
    QVERIFY(!OfflineNarrationGuide::verifyCueFile(pack, QJsonObject()));
}

void TestNarrationPack::damagedFilesAreRefusedUnreadNamingThem_data()
{
    // What takes the place of a file of a good pack; a named pipe would hold
    // a reader that opened it for good, and a sparse file of gigabytes would
    // hold it for a minute.
    QTest::addColumn<QString>("file");  // in the pack folder
    QTest::addColumn<QString>("kind");  // "pipe" or a size in bytes (sparse)
    QTest::addColumn<QString>("error"); // @PACK@: the pack folder
    QTest::addColumn<QString>("folder"); // the pack folder's name; empty: guidance
    // The manifest is named by its full path, while the clip rows further down expect the relative
    // path as it stands in the manifest.
    QTest::newRow("named pipe as the manifest")
        << "manifest.json"
        << "pipe"
        << "Offline narration manifest @PACK@/manifest.json is a named pipe, not a regular file; it was not read."
        << QString();
    // 64 MiB is 67108864 bytes, sixteen times the limit of 4194304. The size is known from the
    // file's metadata, so the refusal needs no reading.
    QTest::newRow("manifest larger than a manifest can be")
        << "manifest.json" << QString::number(64LL << 20)
        << "Offline narration manifest @PACK@/manifest.json is larger than a manifest can be (67108864 bytes; at "
           "most 4194304 bytes); it was not read."
        << QString();
    // A "%1" in the folder's name stays in it, and the sizes stay theirs.
    QTest::newRow("manifest larger than a manifest can be, in a folder guidance%1x")
        << "manifest.json" << QString::number(64LL << 20)
        << "Offline narration manifest @PACK@/manifest.json is larger than a manifest can be (67108864 bytes; at "
           "most 4194304 bytes); it was not read."
        << "guidance%1x";
    // The clips ahead of this one are good, so the check gets as far as the second cue and must
    // not open the pipe there.
    QTest::newRow("named pipe as a clip")
        << "tl/scan_complete.wav"
        << "pipe"
        << "Cue scan_complete (tl): Audio file tl/scan_complete.wav is a named pipe, not a regular file; it was not "
           "read."
        << QString();
    // 4 GiB is 4294967296 bytes, one more than 32 bits can hold. A size narrowed to 32 bits would
    // become 0, and the message would be wrong. The LL suffix keeps the shift itself from
    // overflowing.
    QTest::newRow("clip of 4 GiB") << "en/app_ready.wav" << QString::number(4LL << 30)
                                   << "Cue app_ready (en): Audio file en/app_ready.wav is larger than a clip can be "
                                      "(4294967296 bytes; at most 33554432 bytes); it was not read."
                                   << QString();
    // The limit of 32 MiB is 33554432 bytes, and this clip has one byte more. It is also the last
    // language of the last cue, so all the others pass first.
    QTest::newRow("clip just over the largest")
        << "cb/system_heart.wav" << QString::number((32LL << 20) + 1)
        << "Cue system_heart (cb): Audio file cb/system_heart.wav is larger than a clip can be (33554433 bytes; at "
           "most 33554432 bytes); it was not read."
        << QString();
}

void TestNarrationPack::damagedFilesAreRefusedUnreadNamingThem()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pack = dir.filePath(folder.isEmpty() ? QStringLiteral("guidance") : folder);
    QVERIFY(writeClips(pack));
    QVERIFY(writeBytes(pack + "/manifest.json", manifest(goodCues())));
    // The pack must be valid before the damage; otherwise the refusal below could have a different
    // cause.
    QVERIFY(verifyNarrationPack(pack).valid);

    const QString path = pack + '/' + file;
    // The good file has to go first, because mkfifo() fails when the name is already taken.
    QVERIFY(QFile::remove(path));
    if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile sparse(path);
        // Extending the file with resize() writes no data, so on file systems with sparse files
        // even 4 GiB take hardly any space or time. The file is closed at the end of this block,
        // before the check looks at it.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(kind.toLongLong()));
    }

    NarrationPackManifest result;
    {
        // A check that opened the pipe would wait for a writer that never comes. The watchdog
        // covers the check alone, and the inner scope ends it before the comparisons.
        const vornexa::test::Watchdog watchdog(vornexa::test::waitBoundMs(), "the check of a damaged pack");
        result = verifyNarrationPack(pack);
    }
    QVERIFY(!result.valid);
    // The message shows the folder with the platform's own separators, so the expected text is
    // filled in the same way. The replacement works on a copy, because replace() changes the
    // string it is called on.
    QCOMPARE(result.error, QString(error).replace("@PACK@", QDir::toNativeSeparators(pack)));
    // The guide's clip check before a playback refuses the clip alike.
    if (file != QLatin1String("manifest.json")) {
        // The file name is taken apart again: "tl/scan_complete.wav" gives the cue scan_complete
        // and the language tl, from which the digest of the original clip is rebuilt.
        const QString cue = QFileInfo(file).baseName();
        const QString language = QFileInfo(file).path();
        QString clipError;
        QVERIFY(!OfflineNarrationGuide::verifyCueFile(pack, entry(file, sha(clipPath(cue, language))), nullptr,
                                                      &clipError));
        // The pack check puts "Cue ... (..): " in front of the clip's own message, so the two
        // texts agree from the end and not from the start.
        QVERIFY2(result.error.endsWith(clipError), qPrintable(clipError));
    }
}

VORNEXA_TEST_MAIN_CORE(TestNarrationPack)
#include "tst_narrationpack.moc"
