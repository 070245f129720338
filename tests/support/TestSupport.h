#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QtTest/QtTest>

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

// Runs a program to completion; returns its exit code, or -1 when it could
// not start or did not finish within timeoutMs. Output is captured.
struct ProcessResult {
    int exitCode = -1;
    bool finished = false;
    QByteArray standardOutput;
    QByteArray standardError;
};
ProcessResult runProcess(const QString &program, const QStringList &arguments,
                         const QStringList &extraEnvironment = {}, int timeoutMs = 60000,
                         const QString &workingDirectory = {});

} // namespace vornexa::test

#define VORNEXA_TEST_MAIN_IMPL(AppClass, TestObject)                                    \
    int main(int argc, char **argv)                                                       \
    {                                                                                     \
        vornexa::test::isolateEnvironment();                                              \
        AppClass app(argc, argv);                                                         \
        vornexa::test::applyApplicationIdentity();                                        \
        TestObject tc;                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                        \
        return QTest::qExec(&tc, argc, argv);                                             \
    }

// A test without any GUI classes.
#define VORNEXA_TEST_MAIN_CORE(TestObject) VORNEXA_TEST_MAIN_IMPL(QCoreApplication, TestObject)
// A test that paints (QGuiApplication; include <QGuiApplication>).
#define VORNEXA_TEST_MAIN_GUI(TestObject) VORNEXA_TEST_MAIN_IMPL(QGuiApplication, TestObject)
// A test with widgets (QApplication; include <QApplication>).
#define VORNEXA_TEST_MAIN_WIDGETS(TestObject) VORNEXA_TEST_MAIN_IMPL(QApplication, TestObject)
