#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

namespace vornexa::test {
namespace {
QTemporaryDir *isolatedHome = nullptr;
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
    QFile::setPermissions(QFile::decodeName(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CACHE_HOME", cache);
    qputenv("XDG_RUNTIME_DIR", runtime);
    for (const char *name : {"HALCYRENTIX_DATA_ROOT", "HALCYRENTIX_LEGACY_DATA_ROOT",
                             "HALCYRENTIX_OPENAI_API_KEY", "HALCYRENTIX_FTP_USER",
                             "HALCYRENTIX_FTP_PASSWORD"})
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

ProcessResult runProcess(const QString &program, const QStringList &arguments,
                         const QStringList &extraEnvironment, int timeoutMs,
                         const QString &workingDirectory)
{
    ProcessResult result;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : extraEnvironment) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return result;
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace vornexa::test
