#pragma once

#include "TestChildProcess.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built workstation started as a process on the current X display, with
// HOME, the XDG folders and the data root inside the given home.
// Environment entries "NAME=value" override, a bare "NAME" removes. The
// process is killed when the object goes away, and with the test process
// however it ends.
class WorkstationProcess
{
public:
    // The main window's title: "VORNEXA — <clinic> — <product> v<version>".
    static QString mainWindowTitlePattern() { return QStringLiteral("^VORNEXA — "); }

    // launcher (when given) is a command the program is started through,
    // such as vornexa::test::withoutReadOverrideCommand().
    explicit WorkstationProcess(const QTemporaryDir &home, const QStringList &environment = {},
                                const QStringList &launcher = {});
    ~WorkstationProcess();

    bool waitForStarted();
    // The process id, kept after the process has ended.
    QString pid() const { return startedPid; }

    // Waits up to 20 s for a visible window of this process whose title
    // matches the pattern; returns its id or an empty text.
    QString waitForWindow(const QString &titlePattern) const;
    // Accepts a message box: focuses it and presses Return until the process
    // ends (another test on the same display may take the focus in between).
    // Returns whether the process ended.
    bool acceptBoxAndWait(const QString &window);
    // Writes config.json into the home's configuration folder before start.
    static bool seedConfig(const QTemporaryDir &home, const QByteArray &json);
    // Writes a config.json whose VORN device is a loopback UDP peer on the
    // given port, with the given ON and OFF packets.
    static bool seedLoopbackDevice(const QTemporaryDir &home, quint16 port, const QByteArray &onPacket,
                                   const QByteArray &offPacket);
    // Points this test process at the same home, XDG folders and data root
    // a workstation started on the home uses, so both read and write the
    // same files.
    static void shareHomeWith(const QTemporaryDir &home);

    TestChildProcess process;

private:
    QString startedPid;
};
