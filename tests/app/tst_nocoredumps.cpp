// A crash of the workstation or of one of its tools, holding a client's
// words, leaves no core file: each is started with core files allowed (as a
// shell with "ulimit -c unlimited" starts it), reads a client record, and is
// aborted (SIGABRT) while it holds it. A plain program in the same setting
// leaves a core file with the client's words in it, so the setting would
// show one.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kClientWords = "MARIA SANTOS-CORE-WITNESS";

// Starts the program after it with core files allowed.
const QStringList kCoreFilesAllowed = {"sh", "-c", "ulimit -c unlimited && exec \"$0\" \"$@\""};

// What the system names a core file, when it writes one into the crashed
// process's folder; empty when it hands cores elsewhere (a handler, a
// folder of its own).
QString coreFileStart()
{
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    if (!pattern.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLocal8Bit(pattern.readAll()).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('|')) || text.contains(QLatin1Char('/')))
        return {};
    return text.section(QLatin1Char('%'), 0, 0);
}

QStringList coreFilesIn(const QString &folder)
{
    return QDir(folder).entryList({coreFileStart() + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

// A named pipe holding a client record whose writing end stays open: a
// program reading it holds the words and waits for the rest.
class HeldRecord
{
public:
    explicit HeldRecord(const QString &path)
        : m_path(path)
    {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return;
        // Read and write: opening never waits for the reader.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        const QByteArray record = "{\"name\":\"" + kClientWords + "\",\"age\":\"41\",\"concerns\":\"" + kClientWords
                                  + "\",\"client\":{\"name\":\"" + kClientWords + "\"}}";
        m_ready = m_fd >= 0 && ::write(m_fd, record.constData(), std::size_t(record.size())) == record.size();
    }
    ~HeldRecord()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldRecord(const HeldRecord &) = delete;
    HeldRecord &operator=(const HeldRecord &) = delete;

    bool ready() const { return m_ready; }
    // True once the reader has taken every byte.
    bool waitUntilRead(int timeoutMs) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            int unread = -1;
            if (::ioctl(m_fd, FIONREAD, &unread) == 0 && unread == 0)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

private:
    QString m_path;
    int m_fd = -1;
    bool m_ready = false;
};

// Aborts the process as a crash would, and waits for its end.
bool abortAndWait(QProcess &process)
{
    if (::kill(pid_t(process.processId()), SIGABRT) != 0)
        return false;
    return process.waitForFinished(vornexa::test::waitBoundMs());
}

} // namespace

class TestNoCoreDumps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aPlainProgramHereLeavesACoreFileWithTheClientsWords();
    void aToolReadingClientDataLeavesNoCoreFile_data();
    void aToolReadingClientDataLeavesNoCoreFile();
    void theWorkstationLeavesNoCoreFile();

private:
    bool m_coresShown = false;
};

void TestNoCoreDumps::initTestCase()
{
    if (coreFileStart().isEmpty())
        QSKIP("This system hands core files to a handler or a folder of its own; none would show here.");
}

void TestNoCoreDumps::aPlainProgramHereLeavesACoreFileWithTheClientsWords()
{
    QTemporaryDir folder;
    HeldRecord record(folder.filePath("intake.json"));
    QVERIFY(record.ready());
    QProcess plain;
    plain.setWorkingDirectory(folder.path());
    plain.setStandardOutputFile(QProcess::nullDevice());
    plain.start(kCoreFilesAllowed.first(), kCoreFilesAllowed.mid(1) << "cat" << folder.filePath("intake.json"));
    QVERIFY(plain.waitForStarted(vornexa::test::waitBoundMs()));
    QVERIFY(record.waitUntilRead(30000));
    QVERIFY(abortAndWait(plain));
    QCOMPARE(plain.exitStatus(), QProcess::CrashExit);
    const QStringList cores = coreFilesIn(folder.path());
    if (cores.isEmpty())
        QSKIP("This system writes no core file for a crashed program here (core files are off).");
    QVERIFY(vornexa::test::readBytes(folder.filePath(cores.first())).contains(kClientWords));
    m_coresShown = true;
}

void TestNoCoreDumps::aToolReadingClientDataLeavesNoCoreFile_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments"); // @IN@: the client record, @OUT@: an output folder
    QTest::newRow("intake report") << "vornexa-intake-report" << QStringList{"@IN@"};
    QTest::newRow("body report summary") << "vornexa-body-report" << QStringList{"summary", "@IN@"};
    QTest::newRow("consultation summary") << "vornexa-consultation-docs" << QStringList{"summary", "@IN@", "en"};
    QTest::newRow("chart gallery") << "vornexa-chart-gallery" << QStringList{"@IN@", "@OUT@"};
}

void TestNoCoreDumps::aToolReadingClientDataLeavesNoCoreFile()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    if (!m_coresShown)
        QSKIP("No core file would show here.");

    QTemporaryDir folder;
    const QString input = folder.filePath("intake.json");
    HeldRecord record(input);
    QVERIFY(record.ready());
    arguments.replaceInStrings("@IN@", input).replaceInStrings("@OUT@", folder.filePath("out"));
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setProcessEnvironment(vornexa::test::childEnvironment(
        {"HALCYRENTIX_DATA_ROOT=" + folder.filePath("data-root"), "QT_QPA_PLATFORM=offscreen"}, folder.path()));
    process.start(kCoreFilesAllowed.first(), kCoreFilesAllowed.mid(1)
                                                 << QStringLiteral(VORNEXA_BIN_DIR "/") + tool << arguments);
    QVERIFY(process.waitForStarted(vornexa::test::waitBoundMs()));
    QVERIFY2(record.waitUntilRead(60000), "the tool did not read the client record");
    QVERIFY(abortAndWait(process));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(coreFilesIn(folder.path()), QStringList());
}

void TestNoCoreDumps::theWorkstationLeavesNoCoreFile()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (scripts/test.sh provides one).");
    if (!m_coresShown)
        QSKIP("No core file would show here.");
    // The workstation makes its own folder its working folder: a core file
    // would be written there.
    const QString programFolder = QStringLiteral(VORNEXA_BIN_DIR);
    const QStringList coresBefore = coreFilesIn(programFolder);

    QTemporaryDir home;
    // A client list and a password in the settings: what it holds once up.
    QVERIFY(vornexa::test::writeBytes(home.filePath("data-root/clients.json"),
                                      "[{\"name\":\"" + kClientWords + "\",\"age\":\"41\"}]"));
    QVERIFY(WorkstationProcess::seedConfig(home, "{\"font_size\": 10, \"ftp_pass\": \"" + kClientWords + "\"}"));
    WorkstationProcess workstation(home, {}, kCoreFilesAllowed);
    QVERIFY(workstation.waitForStarted());
    QVERIFY2(!workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern()).isEmpty(), "no main window");
    QVERIFY(abortAndWait(workstation.process));
    QCOMPARE(workstation.process.exitStatus(), QProcess::CrashExit);

    QStringList cores = coreFilesIn(programFolder);
    for (const QString &core : coresBefore)
        cores.removeAll(core);
    // A core file of hundreds of megabytes is not left in the build.
    for (const QString &core : cores)
        QFile::remove(programFolder + QLatin1Char('/') + core);
    QCOMPARE(cores, QStringList());
    QCOMPARE(coreFilesIn(home.path()), QStringList());
}

VORNEXA_TEST_MAIN_CORE(TestNoCoreDumps)
#include "tst_nocoredumps.moc"
