#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest/QtTest>

#include "WaitBound.h"

namespace vornexa::test {

// Points HOME and the XDG data, configuration and cache folders at a fresh
// temporary folder that lives as long as the process, and clears the
// program's own environment variables, so no test reads or writes the real
// user's files. Returns the temporary home.
QString isolateEnvironment();

// The isolated home of this process (empty before isolateEnvironment()).
QString homePath();

// Sets the application identity the program itself uses, so standard
// locations and settings resolve exactly as in the workstation.
void applyApplicationIdentity();

// The environment for a child process: this process's environment, with
// HOME and the XDG data, configuration and cache folders under home when it
// is given, then each "NAME=value" entry set and each bare "NAME" removed.
QProcessEnvironment childEnvironment(const QStringList &entries = {}, const QString &home = {});

// A file's bytes (empty when it cannot be read).
QByteArray readBytes(const QString &path);
// Writes the bytes, making the folder first; true when all were written.
bool writeBytes(const QString &path, const QByteArray &bytes);
// Every entry under folder (recursively, hidden ones and folders too) with
// its type, mode and owner and, for a regular file, its bytes: two of them
// compare equal when nothing there changed (without reading a pipe).
QMap<QString, QByteArray> entriesUnder(const QString &folder);
// The permission bits of a file or folder (as 0600), or -1 when it is
// missing.
int modeOf(const QString &path);

// Something that is not a regular file at path, as another program may leave
// one: kind "named pipe", "socket" (one nothing listens on any more),
// "symbolic link" (to linkTarget) or "hard link" (a second name of the
// regular file linkTarget). True when it is there.
bool makeSpecialFileAt(const QString &kind, const QString &path, const QString &linkTarget = {});

// A file of mode 000 stops a user, not root, which these tests run as. For
// as long as this lives, the calling thread does without the capabilities
// that let root read and search any file, as a user without read permission
// would. active() is false where they could not be dropped.
class WithoutReadOverride
{
public:
    WithoutReadOverride();
    ~WithoutReadOverride();
    WithoutReadOverride(const WithoutReadOverride &) = delete;
    WithoutReadOverride &operator=(const WithoutReadOverride &) = delete;
    bool active() const { return m_dropped; }

private:
    bool m_dropped = false;
};
// The same for a child process: the command (setpriv with both capabilities
// out of its bounding set) to put before the program and its arguments.
QStringList withoutReadOverrideCommand();

// Whether the kernel's socket table ("/proc/net/tcp" or "/proc/net/udp")
// holds a socket bound to this loopback port, in that state when one is
// given ("0A": listening). Read from the table, not probed: a probe bind
// would share the address, a probe connection would reach the listener.
bool loopbackSocketInTable(const QString &table, int port, const QByteArray &state = QByteArray());

// Runs a program to completion; returns its exit code, or -1 when it could
// not start or did not finish within timeoutMs. Output is captured.
struct ProcessResult
{
    int exitCode = -1;
    bool finished = false;
    QByteArray standardOutput;
    QByteArray standardError;
};
ProcessResult runProcess(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment = {},
                         int timeoutMs = waitBoundMs(), const QString &workingDirectory = {});

// The child of parent with that object name. A missing one stops the test
// program with its name: a renamed widget fails there, not as a crash later.
template<typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("No child %s", name);
    return found;
}

} // namespace vornexa::test

#define VORNEXA_TEST_MAIN_IMPL(AppClass, TestObject)                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        vornexa::test::isolateEnvironment();                                                                           \
        AppClass app(argc, argv);                                                                                      \
        vornexa::test::applyApplicationIdentity();                                                                     \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// A test without any GUI classes.
#define VORNEXA_TEST_MAIN_CORE(TestObject) VORNEXA_TEST_MAIN_IMPL(QCoreApplication, TestObject)
// A test that paints (QGuiApplication; include <QGuiApplication>).
#define VORNEXA_TEST_MAIN_GUI(TestObject) VORNEXA_TEST_MAIN_IMPL(QGuiApplication, TestObject)
// A test with widgets (QApplication; include <QApplication>).
#define VORNEXA_TEST_MAIN_WIDGETS(TestObject) VORNEXA_TEST_MAIN_IMPL(QApplication, TestObject)
