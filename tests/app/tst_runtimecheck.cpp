// Pieces of the installation self-check run in this process: the SQLite
// probe (twice, without clashing), the HID library candidates, the
// verdict folding of the report, and the single-instance lock as start-up
// takes it and as the self-check looks at it.

#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "Watchdog.h"
#include "app/InstanceLock.h"
#include "app/RuntimeCheck.h"
#include "platform/HidLibraryCandidates.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>

#include <sys/stat.h>

namespace {

// Calls the functions behind the self-check and the start-up lock directly in the test process,
// then compares their verdicts, their texts and what they leave on disk. Table-driven tests get
// their rows from the method with the _data suffix; markers such as @ROOT@ stand in the rows
// because the temporary folders exist only once a row runs. Changes to the whole process (message
// handler, environment, file size limit, given-up rights) are undone before the final comparisons,
// because a failing QVERIFY or QCOMPARE returns at once. This list is filled by the handler below
// while the SQLite test has it installed.
QStringList capturedWarnings;

// Qt takes a plain function pointer as message handler, so the messages have to go into a list
// outside the class. Warnings and anything graver are kept; debug and info messages are dropped.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        capturedWarnings << message;
}

} // namespace

// Holds no state between tests. A test that needs files makes its own QTemporaryDir, which is
// removed when the method ends, on an early return too.
class TestRuntimeCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sqliteCheckRunsTwiceWithoutClash();
    // Qt Test pairs this slot with hidLibrary by the _data suffix; renaming only one of the two
    // leaves QFETCH without its columns.
    void hidLibrary_data();
    void hidLibrary();
    void hidCandidatesPreferTheApplicationFolder();
    void verdictsFoldIntoThePassedFlag();
    void theLockIsAlreadyRunningOnlyWhenAnotherInstanceHoldsIt_data();
    void theLockIsAlreadyRunningOnlyWhenAnotherInstanceHoldsIt();
    void folderVariablesAreReadAsGiven_data();
    void folderVariablesAreReadAsGiven();
    void aDataRootThatLinksNowhereIsToldAsALink();
};

void TestRuntimeCheck::sqliteCheckRunsTwiceWithoutClash()
{
    // A connection of the program's own stays untouched.
    {
        // The handle lives only in this block, since removeDatabase at the end warns when a handle
        // is still in use. The named connection stays registered and open after the block.
        QSqlDatabase mine = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("knowledge"));
        mine.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(mine.open());
    }

    capturedWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    // No check stands between the two runs: a failing one would return with the capturing handler
    // still installed.
    const bool first = checkSqliteStorage();
    const bool second = checkSqliteStorage();
    qInstallMessageHandler(previous);

    QVERIFY(first);
    QVERIFY(second);
    // Qt tells of a reused connection name, or of one removed while in use, only by a warning, so
    // two true verdicts alone would not show a clash.
    QCOMPARE(capturedWarnings, QStringList());
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{QStringLiteral("knowledge")});
    // The false keeps database() from opening the connection itself, which would hide that a probe
    // had closed it.
    QVERIFY(QSqlDatabase::database(QStringLiteral("knowledge"), false).isOpen());
    QSqlDatabase::removeDatabase(QStringLiteral("knowledge"));
}

// The rows pin two rules: one usable candidate is enough wherever it stands in the list, and a
// library that lacks the HID functions does not count. A bare name is looked up by the dynamic
// loader, while a name with a slash is taken as that very file.
void TestRuntimeCheck::hidLibrary_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<bool>("passes");

    QTest::newRow("no candidates") << QStringList() << false;
    QTest::newRow("missing files") << QStringList{"@DIR@/libhidapi-hidraw.so.0", "@DIR@/libhidapi-libusb.so.0"}
                                   << false;
    QTest::newRow("library without the HID entry points") << QStringList{"libz.so.1"} << false;
    // This row and the next two need the hidapi libraries installed on the machine; without them
    // they fail, they are not skipped.
    QTest::newRow("system hidraw library") << QStringList{"libhidapi-hidraw.so.0"} << true;
    // Two failures come before the usable library: a file that is no valid library, then a real
    // library without HID functions. Neither may end the search.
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
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one.
    broken.write("\x7f"
                 "ELF not really a library");
    // Closing writes out the buffered bytes, so the loader meets the broken content and not an
    // empty file.
    broken.close();

    // The folder with the broken file plays the application folder, so the program's own list
    // starts with a file that cannot be loaded and has to go on to the system names.
    if (candidates == QStringList{"@CANDIDATES@"})
        candidates = hidLibraryCandidates(dir.filePath("broken"));
    candidates.replaceInStrings("@DIR@", dir.path());
    QCOMPARE(checkHidLibrary(candidates), passes);
}

// The folder is not created here, yet all four names are expected: the list is built from the path
// alone and does not leave out missing files.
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
    // A missing value would read as false, so this also shows that the first call on an empty
    // report creates the flag.
    QCOMPARE(report.value("passed").toBool(), true);
    addRuntimeCheck(report, "second", false, "two");
    // A passing check after a failing one: if only the latest verdict were stored, the flag would
    // be true again. The sequence true, false, true has to end in false.
    addRuntimeCheck(report, "third", true, "three");
    QCOMPARE(report.value("passed").toBool(), false);
    const QJsonArray checks = report.value("checks").toArray();
    QCOMPARE(checks.size(), 3);
    // The whole object is compared, so an added key fails too, and index 1 shows that the checks
    // keep the order of the calls.
    QCOMPARE(checks.at(1).toObject(), (QJsonObject{{"name", "second"}, {"passed", false}, {"detail", "two"}}));
}

// QTest columns and QFETCH carry values as QVariant, which needs these declarations, at global
// scope and before the first use.
Q_DECLARE_METATYPE(InstanceLockResult)
Q_DECLARE_METATYPE(DataFolderState)

// Only a lock that another holder keeps is "already running". Anything else
// that stops the lock is a failure naming the data folder or the lock file
// and the system's reason; nothing is left at the lock's name, and what was
// there stays. The self-check's look at the folder, which creates nothing,
// says the same in the same words wherever it can see the cause without
// writing (a full disk it sees only as a file system without free blocks,
// not as this process's file size limit).
void TestRuntimeCheck::theLockIsAlreadyRunningOnlyWhenAnotherInstanceHoldsIt_data()
{
    // Selects the branch that builds the situation in the test below; the row's name serves only
    // the test output.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<InstanceLockResult>("result");
    QTest::addColumn<QString>("error");             // @ROOT@: the data root
    QTest::addColumn<DataFolderState>("inspected"); // the self-check's look, with the same error when not usable

    const QString notAFile = QStringLiteral("The lock file @ROOT@/Halcyrentix.lock is %1, not a regular file. It was "
                                            "neither read nor changed; move it out of the data folder so that "
                                            "VORNEXA can start.");
    const QString cannotWrite = QStringLiteral("The data folder @ROOT@ cannot take the lock file: %1.");
    QTest::newRow("free") << "free" << InstanceLockResult::Taken << QString() << DataFolderState::Usable;
    // A held lock is no defect of the folder, so the look still calls it usable.
    QTest::newRow("held by another") << "held" << InstanceLockResult::HeldByAnother << QString()
                                     << DataFolderState::Usable;
    QTest::newRow("a folder at the lock's name")
        << "folder" << InstanceLockResult::Failed << notAFile.arg("a folder") << DataFolderState::CannotLock;
    QTest::newRow("a named pipe at the lock's name")
        << "pipe" << InstanceLockResult::Failed << notAFile.arg("a named pipe") << DataFolderState::CannotLock;
    // The text has to name the link and not the pipe behind it, so the lock's name is examined
    // without following it.
    QTest::newRow("a link at the lock's name to a pipe")
        << "link" << InstanceLockResult::Failed << notAFile.arg("a symbolic link") << DataFolderState::CannotLock;
    QTest::newRow("a folder that cannot be written")
        << "read-only" << InstanceLockResult::Failed << cannotWrite.arg("Permission denied")
        << DataFolderState::CannotLock;
    QTest::newRow("no room for the lock file")
        << "full" << InstanceLockResult::Failed << cannotWrite.arg("File too large") << DataFolderState::Usable;
    // A lock file no running instance holds that the lock cannot take over:
    // what a killed run as another user (sudo) leaves. Told with the file,
    // its owner and what to do; one that another user's running instance
    // holds is still "already running".
    QTest::newRow("a lock left behind by another user")
        << "foreign left" << InstanceLockResult::Failed
        << QStringLiteral("The lock file @ROOT@/Halcyrentix.lock belongs to user id 4242 and no running VORNEXA holds "
                          "it: it was left behind by a VORNEXA started as that user. VORNEXA cannot take it over "
                          "(Permission denied). Remove that file as that user or with administrator rights, then "
                          "start VORNEXA again.")
        << DataFolderState::CannotLock;
    QTest::newRow("another user's lock that a running instance holds")
        << "foreign held" << InstanceLockResult::HeldByAnother << QString() << DataFolderState::Usable;
    // Start-up makes the data root before it takes the lock; the self-check
    // sees that it could be made.
    QTest::newRow("a data root that is gone")
        << "missing" << InstanceLockResult::Failed << cannotWrite.arg("No such file or directory")
        << DataFolderState::Usable;
}

// Runs in a fixed order: build the situation, record the entries, give up rights or room, look,
// take the lock, get everything back, compare. The settings "free", "full" and "missing" need no
// branch in the first part.
void TestRuntimeCheck::theLockIsAlreadyRunningOnlyWhenAnotherInstanceHoldsIt()
{
    QFETCH(QString, setting);
    QFETCH(InstanceLockResult, result);
    QFETCH(QString, error);
    QFETCH(DataFolderState, inspected);

    QTemporaryDir home;
    const QString root = home.filePath("data");
    const QString lockPath = root + "/Halcyrentix.lock";
    error.replace("@ROOT@", root);
    if (setting != QLatin1String("missing"))
        QVERIFY(QDir().mkpath(root));
    // Declared for the whole method, because a QLockFile removes its file when it is destroyed;
    // released sooner, the held lock would be absent from the last comparison.
    std::unique_ptr<QLockFile> other;
    if (setting == QLatin1String("held")) {
        other.reset(new QLockFile(lockPath));
        QVERIFY(other->tryLock(0));
    } else if (setting == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(lockPath));
    } else if (setting == QLatin1String("pipe")) {
        QVERIFY(vornexa::test::makeSpecialFileAt("named pipe", lockPath));
    } else if (setting == QLatin1String("link")) {
        QVERIFY(vornexa::test::makeSpecialFileAt("named pipe", home.filePath("pipe")));
        QVERIFY(vornexa::test::makeSpecialFileAt("symbolic link", lockPath, home.filePath("pipe")));
    } else if (setting == QLatin1String("read-only")) {
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0500) == 0);
    } else if (setting == QLatin1String("foreign held")) {
        other.reset(new QLockFile(lockPath));
        QVERIFY(other->tryLock(0));
    } else if (setting == QLatin1String("foreign left")) {
        // The lock's own content, naming a process that has ended.
        QProcess ended;
        // A real process is started and waited for, so that the id in the lock file belongs to one
        // that has ended.
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted(vornexa::test::waitBoundMs()));
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished(vornexa::test::waitBoundMs()));
        // QLockFile judges a lock by its process id only when the host name in it is this
        // machine's, so the real host name is written.
        QVERIFY(vornexa::test::writeBytes(lockPath, QByteArray::number(pid) + "\nHalcyrentix\n"
                                                        + QSysInfo::machineHostName().toUtf8() + '\n'));
    }
    if (setting.startsWith(QLatin1String("foreign"))) {
        // Giving a file to another user id needs root. In "foreign held" the lock was taken before
        // this, and its holder keeps it through the change of owner.
        QVERIFY(::chown(QFile::encodeName(lockPath).constData(), 4242, 4242) == 0);
        QVERIFY(::chmod(QFile::encodeName(lockPath).constData(), 0600) == 0);
    }
    // Recorded after the situation is complete and before any rights are given up, so that the
    // test's own preparations do not count as changes.
    const QMap<QString, QByteArray> before = vornexa::test::entriesUnder(home.path());

    QString lockError, inspectError;
    InstanceLockResult taken = InstanceLockResult::Failed;
    DataFolderState state = DataFolderState::CannotLock;
    {
        // Opening a named pipe can wait without end for its other side, so the look and the lock
        // get a time bound.
        vornexa::test::Watchdog watchdog(vornexa::test::waitBoundMs(), "the lock meeting " + setting.toStdString());
        std::unique_ptr<vornexa::test::WithoutReadOverride> asAUser;
        if (setting == QLatin1String("read-only") || setting.startsWith(QLatin1String("foreign"))) {
            // Root passes over file modes, so without this the modes 0500 and 0600 set above would
            // stop nothing.
            asAUser.reset(new vornexa::test::WithoutReadOverride);
            QVERIFY2(asAUser->active(), "could not give up writing files regardless of their mode");
        }
        std::unique_ptr<vornexa::test::FileSizeLimit> full;
        if (setting == QLatin1String("full")) {
            // The limit holds for the whole process until the block ends; the comparisons come
            // after it, where output can be written to a file again.
            full.reset(new vornexa::test::FileSizeLimit(0));
            QVERIFY(full->active());
        }
        // The look comes first, since it creates nothing and leaves the lock attempt the same
        // starting point.
        state = inspectDataFolder(root, &inspectError);
        QLockFile lock(lockPath);
        // The lock files here are moments old, far below 30 seconds, so age alone makes none of
        // them stale; the ended process has to decide.
        lock.setStaleLockTime(30000);
        taken = takeInstanceLock(lock, lockPath, &lockError);
        if (taken == InstanceLockResult::Taken) {
            QVERIFY(QFileInfo(lockPath).isFile());
            // Unlocking removes the file, which "free" needs for its entries to match those from
            // before.
            lock.unlock();
        }
    }
    QCOMPARE(taken, result);
    QCOMPARE(lockError, error);
    QCOMPARE(state, inspected);
    // In "full" the lock fails with "File too large" while the look finds the folder usable, so
    // the look's text has to be empty there.
    QCOMPARE(inspectError, inspected == DataFolderState::Usable ? QString() : error);
    // Nothing was left at the lock's name, and what was there (the other
    // holder's lock too) stays.
    QCOMPARE(vornexa::test::entriesUnder(home.path()), before);
}

void TestRuntimeCheck::folderVariablesAreReadAsGiven_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value"); // @T@: a private folder of the test
    QTest::addColumn<QString>("refusal");  // empty: accepted; @E@: the locale's encoding
    // Bytes that are not text are shown as percent codes: 0xE9 becomes %E9. This text must not go
    // through arg(), which could take a percent sign with digits for a place to fill.
    const QString undecodable = QStringLiteral(
        "HALCYRENTIX_DATA_ROOT names a folder whose name is not text in this system's encoding (@E@): "
        "@T@/d%E9j%E0. VORNEXA would keep its client data in another folder than the one it names, so it does not "
        "start. Set HALCYRENTIX_DATA_ROOT to a folder whose name is @E@ text, then start VORNEXA again.");
    const QString relative = QStringLiteral(
        "%1 is a relative path (%2), which names no one folder: VORNEXA would keep %3 inside whatever folder it "
        "starts in, so it does not start. Set %1 to the folder's whole path, starting with /, or leave it unset, "
        "then start VORNEXA again.");
    QTest::newRow("a data root that is not UTF-8")
        << QByteArray("HALCYRENTIX_DATA_ROOT") << QByteArray("@T@/d\xe9j\xe0") << undecodable;
    QTest::newRow("a relative data root") << QByteArray("HALCYRENTIX_DATA_ROOT") << QByteArray("data")
                                          << relative.arg(QStringLiteral("HALCYRENTIX_DATA_ROOT"),
                                                          QStringLiteral("data"), QStringLiteral("its client data"));
    QTest::newRow("a relative settings home")
        << QByteArray("XDG_CONFIG_HOME") << QByteArray("./cfg")
        << relative.arg(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("./cfg"), QStringLiteral("its settings"));
    // The value itself contains %1. The arg() call with several strings fills all places in one
    // pass; chained calls would put the next argument into the value.
    QTest::newRow("a relative data home") << QByteArray("XDG_DATA_HOME") << QByteArray("share/%1")
                                          << relative.arg(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("share/%1"),
                                                          QStringLiteral("its data protection key"));
    // The bytes C3 A9 and C3 A0 are whole UTF-8 letters, so the name is accepted, percent sign
    // included.
    QTest::newRow("a data root in UTF-8 with a percent sign")
        << QByteArray("HALCYRENTIX_DATA_ROOT") << QByteArray("@T@/d\xc3\xa9j\xc3\xa0 %1") << QString();
}

void TestRuntimeCheck::folderVariablesAreReadAsGiven()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, refusal);
    // The sessions run in a UTF-8 locale, where a lone Latin-1 byte is no
    // text; a Latin-1 locale would read it as a letter.
    if (QTextCodec::codecForLocale()->mibEnum() != 106)
        QSKIP("The locale's encoding is not UTF-8.");
    QTemporaryDir folder;
    value.replace("@T@", QFile::encodeName(folder.path()));
    refusal.replace(QLatin1String("@T@"), folder.path());
    refusal.replace(QLatin1String("@E@"), QString::fromLatin1(QTextCodec::codecForLocale()->name()));
    const QByteArray saved = qgetenv(variable.constData());
    // qgetenv gives an empty value both for an unset variable and for one set to nothing; this
    // tells them apart, so that the right state is put back.
    const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
    qputenv(variable.constData(), value);
    QString error;
    // The variable is restored right after this call and before any comparison, or a failing row
    // would pass its folder on to the tests that follow.
    const bool known = homeFoldersAreKnown(&error);
    if (wasSet)
        qputenv(variable.constData(), saved);
    else
        qunsetenv(variable.constData());
    QCOMPARE(error, refusal);
    // Accepted exactly when no refusal is told: a false result without a text fails here.
    QCOMPARE(known, refusal.isEmpty());
    // Nothing was made anywhere.
    QVERIFY(vornexa::test::entriesUnder(folder.path()).isEmpty());
}

void TestRuntimeCheck::aDataRootThatLinksNowhereIsToldAsALink()
{
    QTemporaryDir home;
    const QString root = home.filePath(QStringLiteral("data"));
    const QString target = home.filePath(QStringLiteral("gone/data"));
    // A link can be made to a path that does not exist; here even the target's parent folder is
    // missing.
    QVERIFY(QFile::link(target, root));
    const QString told = QStringLiteral("The data folder %1 is a symbolic link to %2, which cannot be reached: No "
                                        "such file or directory. Make the folder it leads to, or name the folder "
                                        "itself, then start VORNEXA again.")
                             .arg(root, target);
    QString made;
    // Start-up's call runs first, and the look after it has to give the same state and words, so
    // the failed attempt may not have changed what the look sees.
    QCOMPARE(makeDataFolder(root, &made), DataFolderState::CannotCreate);
    QCOMPARE(made, told);
    QString inspected;
    QCOMPARE(inspectDataFolder(root, &inspected), DataFolderState::CannotCreate);
    QCOMPARE(inspected, told);
    QVERIFY(QFileInfo(root).isSymLink());
    // Making the folder through the link would have created this parent, so its absence shows that
    // the link was not followed to make anything.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("gone"))));
}

// The include after this line has to stay: the Q_OBJECT class is defined in this source file, so
// the code moc generates for it is compiled in here.
VORNEXA_TEST_MAIN_GUI(TestRuntimeCheck)
#include "tst_runtimecheck.moc"
