/*
 * Helpers that give a test a private home, start child programs, and create or inspect files and
 * sockets with the effects root has on them removed. isolateEnvironment() comes first: it changes
 * this process's environment, which childEnvironment() then copies and runProcess() hands to each
 * program it starts. The temporary home is shared state that isolateEnvironment() sets and
 * homePath() reads. Most helpers report failure through their return value, so the caller has to
 * check it.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

#include <cstring>

#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace vornexa::test {
namespace {
// Null until isolateEnvironment() first runs; later calls find it set and return the same folder.
QTemporaryDir *isolatedHome = nullptr;
}

namespace {

// The calling thread's effective capabilities without (or with) the two
// that override file permissions.
bool setReadOverride(bool on)
{
    // Pid 0 means the calling thread, so other threads keep their capabilities.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // The two are capabilities 1 and 2, so bits is 6 and both lie in the first 32-bit word,
    // data[0].
    const __u32 bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // Only the effective set changes. The permitted set keeps both bits, which is what lets the
    // destructor raise them again; the mask is there because the kernel refuses an effective bit
    // that is not permitted.
    if (on)
        data[0].effective |= bits & data[0].permitted;
    else
        data[0].effective &= ~bits;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

WithoutReadOverride::WithoutReadOverride()
    : m_dropped(setReadOverride(false))
{ }

WithoutReadOverride::~WithoutReadOverride()
{
    if (m_dropped)
        setReadOverride(true);
}

bool makeSpecialFileAt(const QString &kind, const QString &path, const QString &linkTarget)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(encoded.constData(), 0600) == 0;
    if (kind == QLatin1String("symbolic link"))
        return QFile::link(linkTarget, path);
    if (kind == QLatin1String("hard link"))
        return ::link(QFile::encodeName(linkTarget).constData(), encoded.constData()) == 0;
    if (kind != QLatin1String("socket"))
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero that address{} already supplies: with
    // Linux's 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (encoded.size() >= int(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd); // the name stays
    return bound;
}

QStringList withoutReadOverrideCommand()
{
    // Root regains capabilities when it executes a program, but only those in the bounding set, so
    // lowering the effective set as WithoutReadOverride does would not last into a child.
    return {QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search")};
}

QString isolateEnvironment()
{
    if (isolatedHome)
        return isolatedHome->path();
    isolatedHome = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/vornexa-test-XXXXXX"));
    const QByteArray home = QFile::encodeName(isolatedHome->path());
    const QByteArray config = home + "/.config";
    const QByteArray data = home + "/.local/share";
    const QByteArray cache = home + "/.cache";
    const QByteArray runtime = home + "/.runtime";
    for (const QByteArray &dir : {config, data, cache, runtime})
        QDir().mkpath(QFile::decodeName(dir));
    // The XDG rules want the runtime folder open to its owner alone, while mkpath() leaves the
    // mode to the umask.
    QFile::setPermissions(QFile::decodeName(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CACHE_HOME", cache);
    qputenv("XDG_RUNTIME_DIR", runtime);
    for (const char *name : {"HALCYRENTIX_DATA_ROOT", "HALCYRENTIX_LEGACY_DATA_ROOT", "HALCYRENTIX_OPENAI_API_KEY",
                             "HALCYRENTIX_FTP_USER", "HALCYRENTIX_FTP_PASSWORD"})
        qunsetenv(name);
    return isolatedHome->path();
}

QString homePath()
{
    return isolatedHome ? isolatedHome->path() : QString();
}

void applyApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("halcyrentix.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("10.0.0"));
}

QProcessEnvironment childEnvironment(const QStringList &entries, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_RUNTIME_DIR stays as inherited, and the folders under home are not created here.
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    }
    for (const QString &entry : entries) {
        // Split at the first "=": "A=b=c" sets A to "b=c", "A=" sets it empty. Entries come after
        // home, so they can override HOME too.
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QMap<QString, QByteArray> entriesUnder(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // QDir::System brings in pipes, sockets and broken links; links to folders are listed but not
    // entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // A root-owned file of mode 0644 gives "100644 0", then a line feed and its bytes. lstat()
        // describes a link itself, not its target.
        QByteArray state = QByteArray::number(uint(st.st_mode), 8) + ' ' + QByteArray::number(uint(st.st_uid));
        if (S_ISREG(st.st_mode))
            state += '\n' + readBytes(path);
        entries.insert(path, state);
    }
    return entries;
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool loopbackSocketInTable(const QString &table, int port, const QByteArray &state)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Fields 1 and 3 are the local address and the state; simplified() collapses the padding
        // that would otherwise shift them.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields.at(1) == local && (state.isEmpty() || fields.at(3) == state))
            return true;
    }
    return false;
}

ProcessResult runProcess(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment,
                         int timeoutMs, const QString &workingDirectory)
{
    ProcessResult result;
    QProcess process;
    process.setProcessEnvironment(childEnvironment(extraEnvironment));
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForStarted(waitBoundMs()))
        return result;
    // The program sees end of file on its input instead of waiting for some.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    // After a time-out the output so far is still collected, while finished stays false and
    // exitCode -1.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // A crashed program counts as finished but keeps exitCode -1.
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace vornexa::test
