// Pieces of the installation self-check run in this process: the SQLite
// probe (twice, without clashing), the HID library candidates and the
// verdict folding of the report.

#include "TestSupport.h"
#include "app/RuntimeCheck.h"
#include "platform/HidLibraryCandidates.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace {

QStringList capturedWarnings;

void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        capturedWarnings << message;
}

} // namespace

class TestRuntimeCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sqliteCheckRunsTwiceWithoutClash();
    void hidLibrary_data();
    void hidLibrary();
    void hidCandidatesPreferTheApplicationFolder();
    void verdictsFoldIntoThePassedFlag();
};

void TestRuntimeCheck::sqliteCheckRunsTwiceWithoutClash()
{
    // A connection of the program's own stays untouched.
    {
        QSqlDatabase mine = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("knowledge"));
        mine.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(mine.open());
    }

    capturedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    const bool first = checkSqliteStorage();
    const bool second = checkSqliteStorage();
    qInstallMessageHandler(previous);

    QVERIFY(first);
    QVERIFY(second);
    QCOMPARE(capturedWarnings, QStringList());
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{QStringLiteral("knowledge")});
    QVERIFY(QSqlDatabase::database(QStringLiteral("knowledge"), false).isOpen());
    QSqlDatabase::removeDatabase(QStringLiteral("knowledge"));
}

void TestRuntimeCheck::hidLibrary_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<bool>("passes");

    QTest::newRow("no candidates") << QStringList() << false;
    QTest::newRow("missing files") << QStringList{"@DIR@/libhidapi-hidraw.so.0", "@DIR@/libhidapi-libusb.so.0"}
                                   << false;
    QTest::newRow("library without the HID entry points") << QStringList{"libz.so.1"} << false;
    QTest::newRow("system hidraw library") << QStringList{"libhidapi-hidraw.so.0"} << true;
    QTest::newRow("broken file first, then the system library")
        << QStringList{"@DIR@/broken/libhidapi-hidraw.so.0", "libz.so.1", "libhidapi-libusb.so.0"} << true;
    QTest::newRow("the program's own candidates") << QStringList{"@CANDIDATES@"} << true;
}

void TestRuntimeCheck::hidLibrary()
{
    QFETCH(QStringList, candidates);
    QFETCH(bool, passes);

    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("broken")));
    QFile broken(dir.filePath("broken/libhidapi-hidraw.so.0"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\x7f"
                 "ELF not really a library");
    broken.close();

    if (candidates == QStringList{"@CANDIDATES@"})
        candidates = hidLibraryCandidates(dir.filePath("broken"));
    candidates.replaceInStrings("@DIR@", dir.path());
    QCOMPARE(checkHidLibrary(candidates), passes);
}

void TestRuntimeCheck::hidCandidatesPreferTheApplicationFolder()
{
    // The self-check and the HID device monitor rely on this order.
    QCOMPARE(hidLibraryCandidates(QStringLiteral("/opt/vornexa")),
             (QStringList{"/opt/vornexa/libhidapi-hidraw.so.0", "/opt/vornexa/libhidapi-libusb.so.0",
                          "libhidapi-hidraw.so.0", "libhidapi-libusb.so.0"}));
}

void TestRuntimeCheck::verdictsFoldIntoThePassedFlag()
{
    QJsonObject report;
    addRuntimeCheck(report, "first", true, "one");
    QCOMPARE(report.value("passed").toBool(), true);
    addRuntimeCheck(report, "second", false, "two");
    addRuntimeCheck(report, "third", true, "three");
    QCOMPARE(report.value("passed").toBool(), false);
    const QJsonArray checks = report.value("checks").toArray();
    QCOMPARE(checks.size(), 3);
    QCOMPARE(checks.at(1).toObject(), (QJsonObject{{"name", "second"}, {"passed", false}, {"detail", "two"}}));
}

VORNEXA_TEST_MAIN_GUI(TestRuntimeCheck)
#include "tst_runtimecheck.moc"
