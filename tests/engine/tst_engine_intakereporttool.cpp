// vornexa-intake-report run as a process: output shape and exit codes.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// VORNEXA_BIN_DIR must be a string literal supplied by the build, since it is joined to the next
// literal at compile time.
const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-intake-report");
const QString kIntakes = QStringLiteral(VORNEXA_SOURCE_DIR "/tests/engine/intakes");

// Returns the full path of the written file, or an empty string when it cannot be opened. The
// local QFile closes on return, so the bytes are flushed before a child process reads them.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return file.fileName();
}

} // namespace

class IntakeReportToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void builtDocument();
    void underUmask000WhatItCreatesIsOwnerOnly();
    void refusedIntake();
    void badArguments_data();
    void badArguments();

private:
    // Shared by all the tests and removed with the test object, so file and folder names must not
    // clash between tests.
    QTemporaryDir m_dir;
    // Points the tool's data root at "root" inside the temporary folder, keeping its database out
    // of the user's real data.
    QStringList environment() const
    {
        return {QStringLiteral("HALCYRENTIX_DATA_ROOT=") + m_dir.filePath(QStringLiteral("root"))};
    }
};

void IntakeReportToolTest::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the remaining tests, so a missing binary is
    // reported once with its path.
    QVERIFY2(QFile::exists(kTool), qPrintable(kTool));
}

void IntakeReportToolTest::builtDocument()
{
    const auto result =
        vornexa::test::runProcess(kTool, {kIntakes + QStringLiteral("/full-intake.json")}, environment());
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    QJsonParseError error;
    const QJsonObject output = QJsonDocument::fromJson(result.standardOutput, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject::keys() returns sorted keys, so this is an exact match: an added, renamed or
    // missing key fails, and expected names must be listed alphabetically.
    QCOMPARE(output.keys(), (QStringList{QStringLiteral("assessment"), QStringLiteral("engine")}));
    const QJsonObject engine = output.value(QStringLiteral("engine")).toObject();
    QCOMPARE(engine.keys(), (QStringList{QStringLiteral("databasePath"), QStringLiteral("document"),
                                         QStringLiteral("message"), QStringLiteral("ok")}));
    QVERIFY(engine.value(QStringLiteral("ok")).toBool());
    QCOMPARE(engine.value(QStringLiteral("databasePath")).toString(),
             m_dir.filePath(QStringLiteral("root/knowledge/philippines-wellness.sqlite")));
    QCOMPARE(engine.value(QStringLiteral("document")).toObject().value(QStringLiteral("schema")).toString(),
             QStringLiteral("halcyrentix-intake-wellness-v10"));
    QVERIFY(!output.value(QStringLiteral("assessment")).toObject().isEmpty());
    // Compact JSON has no line breaks, so a newline, four spaces and a quote can only come from
    // indented output.
    QVERIFY(result.standardOutput.contains("\n    \"")); // indented
}

// With umask 0 nothing is masked off, so owner-only modes must come from the tool itself. A folder
// requested as 0777 would stay 0777 here and fail.
void IntakeReportToolTest::underUmask000WhatItCreatesIsOwnerOnly()
{
    // None of these levels exists yet, so the tool has to create each one and its mode can be
    // checked.
    const QString root = m_dir.filePath(QStringLiteral("fresh/clinic/root"));
    // The child process inherits the umask. It is restored before the first check because a
    // failing QCOMPARE returns from the function at once.
    const mode_t previous = ::umask(0);
    const auto result = vornexa::test::runProcess(kTool, {kIntakes + QStringLiteral("/full-intake.json")},
                                                  {QStringLiteral("HALCYRENTIX_DATA_ROOT=") + root});
    ::umask(previous);
    QCOMPARE(result.exitCode, 0);
    for (const char *folder : {"fresh", "fresh/clinic", "fresh/clinic/root", "fresh/clinic/root/knowledge"})
        QVERIFY2(vornexa::test::modeOf(m_dir.filePath(QLatin1String(folder))) == 0700, folder);
    const QFileInfoList files = QDir(root + QStringLiteral("/knowledge")).entryInfoList(QDir::Files | QDir::Hidden);
    // Without this, an empty folder would let the loop below pass without checking anything.
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &file : files)
        QVERIFY2(vornexa::test::modeOf(file.absoluteFilePath()) == 0600, qPrintable(file.fileName()));
}

void IntakeReportToolTest::refusedIntake()
{
    // Valid JSON with a name of two spaces gets past argument handling and is refused by the
    // engine, hence exit code 1 with a report rather than 2.
    const QString path = writeFile(m_dir, QStringLiteral("nameless.json"), "{\"age\": 40, \"name\": \"  \"}");
    const auto result = vornexa::test::runProcess(kTool, {path}, environment());
    QCOMPARE(result.exitCode, 1);
    const QJsonObject engine =
        QJsonDocument::fromJson(result.standardOutput).object().value(QStringLiteral("engine")).toObject();
    // The default of true makes a missing "ok" fail instead of passing as false.
    QCOMPARE(engine.value(QStringLiteral("ok")).toBool(true), false);
    QCOMPARE(engine.value(QStringLiteral("message")).toString(), QStringLiteral("A client intake record is required."));
    QVERIFY(engine.value(QStringLiteral("document")).toObject().isEmpty());
}

// Each row is a command line that must end in exit code 2, from wrong argument counts to a file
// whose top level is an array, not an object.
void IntakeReportToolTest::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    QTest::newRow("two files") << QStringList{kIntakes + QStringLiteral("/minimal-adult.json"),
                                              kIntakes + QStringLiteral("/under-20.json")};
    QTest::newRow("option") << QStringList{QStringLiteral("--bogus")};
    QTest::newRow("missing file") << QStringList{m_dir.filePath(QStringLiteral("absent.json"))};
    QTest::newRow("folder") << QStringList{m_dir.path()};
    QTest::newRow("not json") << QStringList{writeFile(m_dir, QStringLiteral("bad.json"), "{name: oops")};
    QTest::newRow("array") << QStringList{writeFile(m_dir, QStringLiteral("array.json"), "[{\"name\":\"A\"}]")};
}

void IntakeReportToolTest::badArguments()
{
    QFETCH(QStringList, arguments);
    const auto result = vornexa::test::runProcess(kTool, arguments, environment());
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 2);
    // Errors go to standard error only, so a caller parsing standard output never sees a partial
    // report.
    QVERIFY(result.standardOutput.isEmpty());
    QVERIFY(!result.standardError.isEmpty());
}

VORNEXA_TEST_MAIN_CORE(IntakeReportToolTest)
#include "tst_engine_intakereporttool.moc"
