/*
 * Prepares a fuzz process and checks its properties. The start function makes a private scratch
 * folder, points the home, XDG and data root variables into it, then creates the Qt application,
 * so code under test sees the redirected paths. The folder is deleted at normal exit.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

namespace {

QString &scratchFolder()
{
    static QString folder;
    return folder;
}

void removeScratch()
{
    if (!scratchFolder().isEmpty())
        QDir(scratchFolder()).removeRecursively();
}

} // namespace

QString start(int *argc, char ***argv)
{
    // mkdtemp replaces the XXXXXX in place, so this must be a writable buffer.
    QByteArray scratch = QDir::tempPath().toLocal8Bit() + "/vornexa-fuzz-XXXXXX";
    if (!::mkdtemp(scratch.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    // Runs before atexit so the static string is constructed first and therefore destroyed only
    // after removeScratch has used it.
    scratchFolder() = QString::fromLocal8Bit(scratch);
    std::atexit(removeScratch);
    qputenv("HOME", scratch);
    qputenv("XDG_DATA_HOME", scratch + "/data");
    qputenv("XDG_CONFIG_HOME", scratch + "/config");
    qputenv("XDG_CACHE_HOME", scratch + "/cache");
    qputenv("HALCYRENTIX_DATA_ROOT", scratch + "/root");
    qunsetenv("HALCYRENTIX_LEGACY_DATA_ROOT");
    // Warnings of the code under test are expected for bad input.
    qputenv("QT_LOGGING_RULES", "*=false");
    static QCoreApplication *application = new QCoreApplication(*argc, *argv);
    (void)application;
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    return scratchFolder();
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s\n", what);
    // Abort raises SIGABRT, which fuzzers report as a crash.
    std::abort();
}

} // namespace fuzzsupport
