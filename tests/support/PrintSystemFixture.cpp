/*
 * Runs a private CUPS scheduler out of a temporary folder, with queues whose devices are socat
 * listeners or small shell backends that fail, wait or cut a job short. start() writes the
 * configuration once and launches cupsd; the queue methods then drive it through the CUPS
 * command-line tools, pointed at its own socket. A job travels from the scheduler through a
 * backend to a listener, which writes it as a file in jobs/<queue>, where the tests count it.
 * Helpers share one process group, led by a keeper that ends them with the test process. A
 * scheduler loss plays out on a thread of its own.
 */
#include "PrintSystemFixture.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace vornexa::test {

namespace {

// A short write counts as a failure, just like a file that does not open. Old content is replaced.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Gone, or a zombie waiting for whoever adopted it. One of this process's
// children is reaped here.
bool processEnded(qint64 pid)
{
    // With WNOHANG the call returns 0 for a child that still runs and -1 for a process that is no
    // child of ours; both go on to the checks below.
    if (::waitpid(pid_t(pid), nullptr, WNOHANG) == pid_t(pid))
        return true;
    // Signal 0 delivers nothing and just asks whether the process can be signalled.
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the program name, which stands in parentheses and may hold spaces
    // or a ')' itself, so the last ')' is the one to look for. In "123 (cupsd) Z 1" it is at index
    // 10 and the state at index 12.
    const int close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

// A process may have been adopted by another (a backend whose scheduler was
// killed): wait for it by looking.
void stopProcess(qint64 pid)
{
    // kill() takes 0 as the caller's own process group and negative numbers as other groups, so
    // such a value must not get through. A pid of 0 is also how the fixture marks a scheduler that
    // is not running.
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), SIGTERM);
    // 250 looks 20 ms apart give the process about five seconds to end by itself before it is
    // killed. The end after SIGKILL is not waited for.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (processEnded(pid))
            return;
        QThread::msleep(20);
    }
    ::kill(pid_t(pid), SIGKILL);
}

// Whether any process still has the file open (the listener's cat writing
// a job), read from the kernel's table of open files.
bool fileHeldOpen(const QString &filePath)
{
    // The links under /proc name the real file, so the path is resolved first; a symbolic link in
    // the temporary folder's path would otherwise never compare equal.
    const QString target = QFileInfo(filePath).canonicalFilePath();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool isPid = false;
        // Folders of /proc with a number for a name are processes; the rest are other kernel data.
        pid.toLongLong(&isPid);
        if (!isPid)
            continue;
        // A process that has ended meanwhile, or whose folder may not be read, lists nothing and
        // is passed over.
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : entries) {
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
                return true;
        }
    }
    return false;
}

// Starts program with its standard input on inputFd (or /dev/null) and its
// output appended to outputPath (or /dev/null), in the process group
// group (0: a group of its own); false with why.
bool spawnProcess(const QString &program, const QStringList &arguments, int inputFd, const QString &outputPath,
                  pid_t group, pid_t *pid, QString *error)
{
    const QByteArray file = QFile::encodeName(program);
    // The words own the bytes argv points into, so they must stay alive and unchanged until
    // posix_spawnp returns. The program itself is the first word, and a null pointer ends the
    // array.
    QList<QByteArray> words{file};
    for (const QString &argument : arguments)
        words << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray output = outputPath.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(outputPath);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not carry close-on-exec, so the keeper can read its pipe although
    // both ends were opened with that flag.
    if (inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The actions run in the order they were added: standard output is already the log file here,
    // so errors land in the same file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Every signal as a program expects it: this process ignores some
    // (a broken pipe, say), which a program would inherit.
    sigset_t everySignal;
    sigfillset(&everySignal);
    posix_spawnattr_setsigdefault(&attributes, &everySignal);
    // A blocked signal is inherited as well; with an empty mask the SIGTERM of stopProcess reaches
    // the program.
    sigset_t noSignal;
    sigemptyset(&noSignal);
    posix_spawnattr_setsigmask(&attributes, &noSignal);
    // The attributes set here have an effect only with their flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Group 0 makes the new process the leader of a group numbered by its own pid; any other value
    // joins that existing group.
    posix_spawnattr_setpgroup(&attributes, group);
    // posix_spawnp looks the program up in PATH and returns the error number itself instead of
    // setting errno, hence strerror(failed) below.
    const int failed = posix_spawnp(pid, file.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        *error = QStringLiteral("%1 could not be started: %2").arg(program, QString::fromLocal8Bit(strerror(failed)));
        return false;
    }
    return true;
}

} // namespace

PrintSystemFixture::~PrintSystemFixture()
{
    // The loss thread uses this object and may still launch a scheduler, so it has to end before
    // stop(); otherwise that scheduler would come up after the stop.
    if (m_schedulerLoss)
        m_schedulerLoss->wait();
    stop();
    // The keeper reads the end of its pipe and ends what is left of the
    // group: the listeners' connections, a backend the scheduler left.
    if (m_keeperPipe >= 0)
        ::close(m_keeperPipe);
    // The keeper is a child of this process; waiting for it reaps it once it has killed its group.
    if (m_keeperPid > 0)
        ::waitpid(pid_t(m_keeperPid), nullptr, 0);
}

// Starts a helper in the keeper's group, with its output appended to log/<logName>. The first call
// starts the keeper as well, because the group must exist before a program can join it. On failure
// *pid is left as it was.
bool PrintSystemFixture::startHelper(const QString &program, const QStringList &arguments, const QString &logName,
                                     qint64 *pid, QString *error)
{
    if (m_keeperPid <= 0) {
        // The keeper leads a group of its own and waits for the end of a
        // pipe only this process writes to (close-on-exec, so no program
        // started holds it). The pipe ends with this process, whatever ends
        // it; the keeper then kills its whole group, itself last.
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            *error = QStringLiteral("No pipe for the helpers' keeper.");
            return false;
        }
        pid_t keeper = 0;
        // The shell ignores HUP, INT and TERM, and cat inherits that, so an interrupt sent to the
        // group does not end the keeper early. cat returns when the pipe's last write end closes,
        // and "kill -KILL 0" then hits the whole group.
        const bool started =
            spawnProcess(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("trap '' HUP INT TERM; cat > /dev/null; kill -KILL 0")},
                         ends[0], QString(), 0, &keeper, error);
        ::close(ends[0]);
        // Without a keeper nobody reads the pipe, and m_keeperPid stays unset, so the next call
        // tries again.
        if (!started) {
            ::close(ends[1]);
            return false;
        }
        m_keeperPid = keeper;
        m_keeperPipe = ends[1];
    }
    pid_t started = 0;
    if (!spawnProcess(program, arguments, -1, path(QStringLiteral("log/") + logName), pid_t(m_keeperPid), &started,
                      error))
        return false;
    *pid = started;
    return true;
}

QString PrintSystemFixture::path(const QString &name) const
{
    return m_dir.filePath(name);
}

// The same path serves the scheduler's Listen line and the clients' CUPS_SERVER, so both must take
// it from here.
QString PrintSystemFixture::socketPath() const
{
    return path(QStringLiteral("run/cups.sock"));
}

QStringList PrintSystemFixture::environment() const
{
    return {QStringLiteral("CUPS_SERVER=") + socketPath()};
}

// Port 0 lets the system choose a free port. The server closes on return and the port is not
// reserved, so the caller should bind it soon. 0 means that none was found.
int PrintSystemFixture::freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// Runs a CUPS tool against the private scheduler. The output joins standard output and standard
// error, so a refusal's wording can go into the caller's error text; true means exit status 0.
bool PrintSystemFixture::runTool(const QString &program, const QStringList &arguments, QString *output)
{
    const ProcessResult result = runProcess(program, arguments, environment());
    if (output)
        *output = QString::fromUtf8(result.standardOutput + result.standardError);
    return result.exitCode == 0;
}

// Also the second half of every restart: the configuration is written on the first successful call
// and kept afterwards, so queues and jobs on disk outlive the scheduler.
bool PrintSystemFixture::start(QString *error)
{
    if (!m_configured && !configure(error))
        return false;
    m_configured = true;
    return launchScheduler(error);
}

bool PrintSystemFixture::configure(QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("No temporary folder for the print system.");
        return false;
    }
    // The scheduler's filters and backends run as the lp user: they need to
    // reach the spool and temporary folders.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther);
    // The "jobs" folder is the listeners' and not the scheduler's: each queue gets a folder of its
    // own in it.
    for (const char *folder : {"spool", "cache", "state", "tmp", "log", "run", "jobs"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    ::chmod(QFile::encodeName(path(QStringLiteral("tmp"))).constData(), 01777);

    // The scheduler's programs, with a backend folder of our own beside the
    // system's: the socket backend and one whose device always fails. The
    // scheduler runs a backend only from a root-owned folder that others
    // cannot write to.
    const QString serverBin = path(QStringLiteral("bin"));
    QDir().mkpath(serverBin + QStringLiteral("/backend"));
    const QString systemBin = QStringLiteral("/usr/lib/cups");
    // Everything but "backend" is linked to the system's folder; "backend" must be a real folder
    // here so that the test devices can be added beside the socket backend.
    for (const QString &folder : QDir(systemBin).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder != QLatin1String("backend"))
            QFile::link(systemBin + QLatin1Char('/') + folder, serverBin + QLatin1Char('/') + folder);
    }
    QFile::link(systemBin + QStringLiteral("/backend/socket"), serverBin + QStringLiteral("/backend/socket"));
    // For failing:/2/4 the script strips the scheme, leaving "2/4": it sleeps 2 seconds, then
    // exits with 4. The "ERROR:" line on standard error is how a backend hands the scheduler a
    // message.
    const QString failing = serverBin + QStringLiteral("/backend/failing");
    // Without arguments a backend lists its devices: none. Its device URI
    // is failing:/<seconds>/<exit status>. Owner-only, the scheduler runs it
    // as root.
    if (!writeFile(failing, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nset -- ${DEVICE_URI#failing:/}\nsleep \"${1%%/*}\"\n"
                            "echo 'ERROR: The receipt printer does not answer.' >&2\nexit \"${1#*/}\"\n")) {
        *error = QStringLiteral("Could not write the failing backend.");
        return false;
    }
    ::chmod(QFile::encodeName(failing).constData(), 0700);
    // A slow device: its URI is slow:/<seconds>/<port>; it waits, and
    // then for as long as its queue is held (loseSchedulerWhilePrinting
    // holds it until the scheduler is lost, so a busy machine's slower
    // turns never let the job end before that), then hands the job to the
    // socket backend for the listener on that port. Stopped (the job
    // cancelled, the scheduler going), it ends at once and sends nothing.
    QDir().mkpath(path(QStringLiteral("holds")));
    const QString slow = serverBin + QStringLiteral("/backend/slow");
    // The sleeps run in the background under "wait" because a shell runs a trap only after a
    // foreground command ends, while a signal breaks off "wait" at once. For slow:/3/40123 it
    // sleeps 3 seconds, loops while holds/<queue> exists, then becomes the socket backend for port
    // 40123. With exec no shell is left between the scheduler and that backend.
    if (!writeFile(slow, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nrest=${DEVICE_URI#slow:/}\n"
                         "trap 'kill $waiting 2>/dev/null; exit 1' TERM\n"
                         "sleep \"${rest%%/*}\" & waiting=$!\nwait $waiting\n"
                         "while [ -e '"
                             + QFile::encodeName(path(QStringLiteral("holds")))
                             + "'/\"$PRINTER\" ]; do sleep 0.1 & waiting=$!; wait $waiting; done\n"
                               "DEVICE_URI=\"socket://127.0.0.1:${rest#*/}\" exec '"
                             + QFile::encodeName(serverBin) + "/backend/socket' \"$@\"\n")) {
        *error = QStringLiteral("Could not write the slow backend.");
        return false;
    }
    ::chmod(QFile::encodeName(slow).constData(), 0700);
    // A device that takes part of a job: its URI is
    // partial:/<port>/<exit status>; it passes the job's first bytes to the
    // listener on that port, says it failed, and exits a second later.
    const QString partial = serverBin + QStringLiteral("/backend/partial");
    // A backend gets the job's file as its sixth argument, or the job on standard input when there
    // is none; both are cut to 2048 bytes. For partial:/40123/1 the port is the part before the
    // slash and the exit status the part after it.
    if (!writeFile(partial, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nrest=${DEVICE_URI#partial:/}\n"
                            "if [ -n \"$6\" ]; then head -c 2048 \"$6\"; else head -c 2048; fi"
                            " | socat -u - \"TCP:127.0.0.1:${rest%%/*}\"\n"
                            "echo 'ERROR: The printer cut the receipt.' >&2\nsleep 1\nexit \"${rest#*/}\"\n")) {
        *error = QStringLiteral("Could not write the partial backend.");
        return false;
    }
    ::chmod(QFile::encodeName(partial).constData(), 0700);
    // A device that prints the whole job and then fails: its URI is
    // printsfail:/<port>; the job reaches the listener on that port, its
    // page is counted, and the device reports an error and exits 1.
    const QString printsThenFails = serverBin + QStringLiteral("/backend/printsfail");
    // "PAGE: 1 1" on standard error reports page 1 in one copy, so the scheduler counts the page
    // although the backend then fails.
    if (!writeFile(printsThenFails, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\nport=${DEVICE_URI#printsfail:/}\n"
                                    "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi"
                                    " | socat -u - \"TCP:127.0.0.1:$port\"\n"
                                    "echo 'PAGE: 1 1' >&2\necho 'ERROR: The printer ran out of paper.' >&2\n"
                                    "exit 1\n")) {
        *error = QStringLiteral("Could not write the printing and failing backend.");
        return false;
    }
    ::chmod(QFile::encodeName(printsThenFails).constData(), 0700);
    for (const QString &folder : {serverBin, serverBin + QStringLiteral("/backend")})
        ::chmod(QFile::encodeName(folder).constData(), 0755);

    // Chosen once and written into the configuration, so restarts listen on the same port. The
    // fixture's own tools use the socket instead.
    const int port = freePort();
    // No authentication and an open policy let lpadmin and the other tools change queues without
    // asking for a password. The scheduler listens on its socket and the loopback address, not on
    // the network.
    const QByteArray cupsd = "Listen " + QFile::encodeName(socketPath())
                             + "\nListen 127.0.0.1:" + QByteArray::number(port)
                             + "\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                               // Queues and jobs are written to disk at once, so a
                               // killed scheduler comes back with them.
                               "DirtyCleanInterval 0\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                               "</Policy>\n";
    // Spool, cache, state, temporary files and logs all lie under the temporary folder, apart from
    // those of a system scheduler on the same machine.
    const QByteArray root = QFile::encodeName(m_dir.path());
    // SystemGroup must differ from Group, or cupsd refuses to start.
    const QByteArray files = "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nCacheDir " + root
                             + "/cache\nStateDir " + root + "/state\nTempDir " + root + "/tmp\nErrorLog " + root
                             + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root
                             + "/log/page_log\nServerBin " + QFile::encodeName(serverBin)
                             + "\nGroup lp\nSystemGroup root\n";
    if (!writeFile(path(QStringLiteral("cupsd.conf")), cupsd)
        || !writeFile(path(QStringLiteral("cups-files.conf")), files)) {
        *error = QStringLiteral("Could not write the print system configuration.");
        return false;
    }

    return true;
}

// The configuration and the backends are written once: a backend that
// outlived a killed scheduler may still be reading its script.
bool PrintSystemFixture::launchScheduler(QString *error)
{
    // -f keeps cupsd in the foreground. Otherwise it would detach, and m_cupsdPid would name a
    // process that has already ended.
    if (!startHelper(QStringLiteral("cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))},
                     QStringLiteral("cupsd.out"), &m_cupsdPid, error)) {
        *error += QStringLiteral(" (is the cups package installed?)");
        return false;
    }
    // A restart may run beside threads that read the environment: it is
    // set only once.
    if (qgetenv("CUPS_SERVER") != QFile::encodeName(socketPath()))
        qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));

    // A started process does not answer yet, so lpstat -r is asked every 100 ms until the
    // scheduler replies.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < waitBoundMs()) {
        QString output;
        runTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output);
        if (output.contains(QStringLiteral("scheduler is running")))
            return true;
        QThread::msleep(100);
    }
    // The log is read for the error text, and stop() then ends the listeners too: after a failed
    // start nothing receives jobs any more.
    QFile log(path(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    *error = QStringLiteral("The private print system did not start: ") + QString::fromLocal8Bit(log.readAll());
    stop();
    return false;
}

// Ends the listeners and the scheduler but leaves the keeper running, so helpers can be started
// again in its group. A second call finds no listeners and a pid of 0, and does nothing.
void PrintSystemFixture::stop()
{
    for (const qint64 pid : qAsConst(m_listenerPids))
        stopProcess(pid);
    m_listenerPids.clear();
    stopProcess(m_cupsdPid);
    m_cupsdPid = 0;
}

// Starts a receiver for the queue's jobs and returns its port, or 0 with *error set. Files go to
// jobs/<name>, the folder receivedJobs and waitForJobs read, so the name must be the queue's.
int PrintSystemFixture::startListener(const QString &name, QString *error)
{
    const int port = freePort();
    const QString jobs = path(QStringLiteral("jobs/") + name);
    QDir().mkpath(jobs);
    // One file per connection, named by time so they sort oldest first.
    qint64 pid = 0;
    // "fork" gives each connection a child with its own cat while the parent goes on listening;
    // the pid kept is the parent's. The nanoseconds in the file name keep jobs of the same second
    // apart.
    if (!startHelper(QStringLiteral("socat"),
                     {QStringLiteral("-u"), QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork").arg(port),
                      QStringLiteral("SYSTEM:cat > %1/job-$(date +%s%N).pdf").arg(jobs)},
                     QStringLiteral("listeners.out"), &pid, error)) {
        *error = QStringLiteral("The job listener: ") + *error;
        return 0;
    }
    m_listenerPids.insert(name, pid);
    QElapsedTimer timer;
    timer.start();
    // The kernel's socket table is read (0A is the listening state) instead of trying a
    // connection, because a connection would make the listener write an empty job file that counts
    // as received.
    while (!loopbackSocketInTable(QStringLiteral("/proc/net/tcp"), port, "0A")) {
        // A socat that has already ended, for instance because the port was taken, fails at once
        // instead of using up the whole wait.
        if (processEnded(pid) || timer.elapsed() > waitBoundMs()) {
            *error = QStringLiteral("The job listener (socat) did not start listening on port %1.").arg(port);
            return 0;
        }
        QThread::msleep(20);
    }
    return port;
}

// The listener comes first, since the device URI needs its port.
bool PrintSystemFixture::addQueue(const QString &name, const QString &description, const QString &location,
                                  QString *error)
{
    const int port = startListener(name, error);
    if (port == 0)
        return false;
    return createQueue(name, QStringLiteral("socket://127.0.0.1:%1").arg(port), description, location, error);
}

// Adds many queues in one go by appending them to printers.conf instead of running lpadmin for
// each. They are there to be listed: no listener is started for them.
bool PrintSystemFixture::addListedQueues(const QString &prefix, int count, QString *error)
{
    // cupsd reads printers.conf when it starts and writes it back from memory, so it must be down
    // while entries are appended, or they could be overwritten.
    stopScheduler();
    QFile printers(path(QStringLiteral("printers.conf")));
    if (!printers.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = QStringLiteral("Could not write the print system's queues: ") + printers.errorString();
        return false;
    }
    QByteArray entries;
    for (int i = 0; i < count; ++i) {
        // Padding to four digits keeps name order equal to number order: prefix "Q" and i = 7 give
        // Q0007.
        const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
        entries += "<Printer " + prefix.toUtf8() + number + ">\nInfo Listed queue " + number + "\nLocation Room "
                   + number + "\nDeviceURI socket://127.0.0.1:9\nState Idle\nAccepting Yes\nShared No\n</Printer>\n";
    }
    if (printers.write(entries) != entries.size()) {
        *error = QStringLiteral("Could not write the print system's queues: ") + printers.errorString();
        return false;
    }
    // Closing writes out what is still buffered before the scheduler reads the file.
    printers.close();
    return restartScheduler(error);
}

bool PrintSystemFixture::createQueue(const QString &name, const QString &device, const QString &description,
                                     const QString &location, QString *error)
{
    // The place of -E matters: after -p it enables the queue and makes it accept jobs, while
    // before -p it would ask for encryption.
    QString output;
    if (!runTool(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device, QStringLiteral("-D"),
                  description, QStringLiteral("-L"), location},
                 &output)) {
        *error = QStringLiteral("lpadmin refused the queue %1: %2").arg(device, output);
        return false;
    }
    return true;
}

bool PrintSystemFixture::addFailingQueue(const QString &name, int failAfterSeconds, int exitStatus, QString *error)
{
    // No listener writes here, so receivedJobs stays 0 until mendQueue gives the queue one.
    QDir().mkpath(path(QStringLiteral("jobs/") + name));
    return createQueue(name, QStringLiteral("failing:/%1/%2").arg(failAfterSeconds).arg(exitStatus),
                       QStringLiteral("Thermal receipt 80 mm"), QStringLiteral("Counter"), error);
}

bool PrintSystemFixture::setQueueDriver(const QString &name, bool twoSided, QString *error)
{
    // The driver knows one paper size, A4 as 595 x 842 points. Its cupsFilter line takes PDF at
    // cost 0 with "-", meaning no filter program, so jobs reach the device as PDF.
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TESTA4.PPD\"\n"
                     "*Manufacturer: \"Test\"\n*Product: \"(Test A4)\"\n*ModelName: \"Test A4\"\n"
                     "*ShortNickName: \"Test A4\"\n*NickName: \"Test A4\"\n*PSVersion: \"(3010.000) 0\"\n"
                     "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                     "*cupsFilter: \"application/pdf 0 -\"\n"
                     "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
                     "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                     "*CloseUI: *PageSize\n"
                     "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
                     "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                     "*CloseUI: *PageRegion\n"
                     "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                     "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
    // The option's default is None, so a job is printed on both sides only when it asks for that.
    if (twoSided)
        ppd += "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 10 AnySetup *Duplex\n"
               "*DefaultDuplex: None\n*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
               "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
               "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n"
               "*CloseUI: *Duplex\n";
    // Each variant has its own file, such as counter-duplex.ppd and counter-simplex.ppd.
    const QString file =
        path(QStringLiteral("%1-%2.ppd").arg(name, twoSided ? QStringLiteral("duplex") : QStringLiteral("simplex")));
    if (!writeFile(file, ppd)) {
        *error = QStringLiteral("Could not write the queue's driver.");
        return false;
    }
    QString output;
    if (runTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-P"), file}, &output))
        return true;
    *error = QStringLiteral("lpadmin refused the driver: ") + output;
    return false;
}

bool PrintSystemFixture::addSlowQueue(const QString &name, int delaySeconds, QString *error)
{
    // The port goes into the URI for the slow backend to use later: a delay of 3 and port 40123
    // give slow:/3/40123.
    const int port = startListener(name, error);
    if (port == 0)
        return false;
    return createQueue(name, QStringLiteral("slow:/%1/%2").arg(delaySeconds).arg(port),
                       QStringLiteral("Thermal receipt 80 mm"), QStringLiteral("Counter"), error);
}

bool PrintSystemFixture::addPartialQueue(const QString &name, int exitStatus, bool retryCurrentJob, QString *error)
{
    const int port = startListener(name, error);
    if (port == 0)
        return false;
    // Here the port stands before the exit status, the order the partial backend's script takes
    // them apart in.
    if (!createQueue(name, QStringLiteral("partial:/%1/%2").arg(port).arg(exitStatus),
                     QStringLiteral("Thermal receipt 80 mm"), QStringLiteral("Counter"), error))
        return false;
    // Without the option the queue keeps the scheduler's default error policy. With it, a failed
    // job is tried again, so one job may leave several cut files with the listener.
    if (!retryCurrentJob)
        return true;
    QString output;
    if (runTool(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), name, QStringLiteral("-o"),
                 QStringLiteral("printer-error-policy=retry-current-job")},
                &output))
        return true;
    *error = QStringLiteral("lpadmin refused the error policy: ") + output;
    return false;
}

bool PrintSystemFixture::addPrintsThenFailsQueue(const QString &name, QString *error)
{
    const int port = startListener(name, error);
    if (port == 0)
        return false;
    return createQueue(name, QStringLiteral("printsfail:/%1").arg(port), QStringLiteral("Thermal receipt 80 mm"),
                       QStringLiteral("Counter"), error);
}

// Gives an existing queue a working device. Only the device URI changes; a queue that has stopped
// stays stopped until resumeQueue. The new listener writes to the same jobs folder, so earlier
// files still count.
bool PrintSystemFixture::mendQueue(const QString &name, QString *error)
{
    const int port = startListener(name, error);
    if (port == 0)
        return false;
    QString output;
    if (runTool(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("socket://127.0.0.1:%1").arg(port)},
                &output))
        return true;
    *error = QStringLiteral("lpadmin refused the new device: ") + output;
    return false;
}

// cupsdisable stops the printing, but the queue still takes new jobs and keeps them waiting;
// rejectQueue does the reverse.
bool PrintSystemFixture::stopQueue(const QString &name, QString *error, const QString &reason)
{
    QStringList arguments;
    if (!reason.isEmpty())
        arguments << QStringLiteral("-r") << reason;
    QString output;
    if (runTool(QStringLiteral("cupsdisable"), arguments << name, &output))
        return true;
    *error = output;
    return false;
}

bool PrintSystemFixture::rejectQueue(const QString &name, const QString &reason, QString *error)
{
    QString output;
    if (runTool(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name}, &output)) {
        // Remembered for restartScheduler, and only once the scheduler has accepted the refusal.
        m_rejectReasons.insert(name, reason);
        return true;
    }
    *error = output;
    return false;
}

// Undoes both stopQueue and rejectQueue. cupsaccept runs only if cupsenable succeeded, so on
// failure the output is that of the tool that failed.
bool PrintSystemFixture::resumeQueue(const QString &name, QString *error)
{
    QString output;
    if (runTool(QStringLiteral("cupsenable"), {name}, &output)
        && runTool(QStringLiteral("cupsaccept"), {name}, &output)) {
        m_rejectReasons.remove(name);
        return true;
    }
    *error = output;
    return false;
}

// Unlike stop(), this leaves the listeners running, so the queues' ports stay valid for the next
// scheduler.
void PrintSystemFixture::stopScheduler()
{
    stopProcess(m_cupsdPid);
    m_cupsdPid = 0;
}

// A frozen scheduler keeps its sockets open: clients can still connect but get no answer, whereas
// a stopped one refuses them.
void PrintSystemFixture::pauseScheduler()
{
    if (m_cupsdPid > 0)
        ::kill(pid_t(m_cupsdPid), SIGSTOP);
}

// Call this before stopping a paused scheduler. SIGTERM stays pending while it is frozen, so
// stopProcess would wait its full five seconds and then kill it.
void PrintSystemFixture::resumeScheduler()
{
    if (m_cupsdPid > 0)
        ::kill(pid_t(m_cupsdPid), SIGCONT);
}

bool PrintSystemFixture::restartSchedulerOnEmptySpool(int nextJobId, QString *error)
{
    // The scheduler must be down first, since it keeps its jobs in memory and could write the
    // cache again on its way out.
    stopScheduler();
    QDir spool(path(QStringLiteral("spool")));
    // In a CUPS spool, the c files describe the jobs and the d files hold their documents.
    for (const QString &file : spool.entryList({QStringLiteral("c*"), QStringLiteral("d*")}, QDir::Files))
        spool.remove(file);
    // Written after the spool changed, so the scheduler takes the number
    // from it rather than from the spool's files.
    if (!writeFile(path(QStringLiteral("cache/job.cache")), "# Job cache file for CUPS\n# Written by cupsd\nNextJobId "
                                                                + QByteArray::number(nextJobId) + "\n")) {
        *error = QStringLiteral("Could not write the job cache.");
        return false;
    }
    return restartScheduler(error);
}

// SIGKILL leaves cupsd no chance to save its state or to stop its backends, so a running backend
// goes on without it. The process is then waited for up to about five seconds, so that a restart
// does not meet the old one.
void PrintSystemFixture::killScheduler()
{
    if (m_cupsdPid <= 0)
        return;
    ::kill(pid_t(m_cupsdPid), SIGKILL);
    for (int attempt = 0; attempt < 250 && !processEnded(m_cupsdPid); ++attempt)
        QThread::msleep(20);
    m_cupsdPid = 0;
}

bool PrintSystemFixture::waitUntilPrinting(const QString &queue, int timeoutMs)
{
    // The queue may still name a job that has just ended.
    const QRegularExpression printing(QStringLiteral("now printing (%1-\\d+)").arg(QRegularExpression::escape(queue)));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QString state;
        runTool(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}, &state);
        const QRegularExpressionMatch match = printing.match(state);
        // The job named as printing must also be in the list of open jobs. The added space keeps
        // counter-1 from matching a line for counter-12.
        if (match.hasMatch()) {
            QString held;
            runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &held);
            if (held.contains(match.captured(1) + QLatin1Char(' ')))
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// Returns at once; the thread waits for a job to reach the device and then takes the scheduler
// away in the manner asked for. waitForSchedulerBack collects the outcome.
void PrintSystemFixture::loseSchedulerWhilePrinting(const QString &queue, SchedulerLoss loss)
{
    // An earlier loss must be over, because its thread object is replaced below and a QThread may
    // not be destroyed while it runs.
    if (m_schedulerLoss)
        m_schedulerLoss->wait();
    m_schedulerLossError.clear();
    // Counted before the thread starts, so that a delivery shows as a change, from 2 to 3 for
    // example.
    const int received = receivedJobs(queue);
    // A slow device of the queue holds the job, once its own time is up,
    // until the scheduler is lost: the loss falls while the job prints
    // however slowly a busy machine turns.
    const QString hold = path(QStringLiteral("holds/") + queue);
    writeFile(hold, QByteArray());
    // The arguments are captured by value because this method returns while the thread still needs
    // them.
    m_schedulerLoss.reset(QThread::create([this, queue, loss, received, hold] {
        // Each way out of the thread has to call this, or a slow backend would go on looping on
        // the hold file.
        const auto release = [&hold] { QFile::remove(hold); };
        if (!waitUntilPrinting(queue, waitBoundMs())) {
            release();
            m_schedulerLossError = QStringLiteral("No job of %1 reached the device.").arg(queue);
            return;
        }
        if (loss == SchedulerLoss::RestartedWithAJobQueued) {
            QElapsedTimer queued;
            queued.start();
            // pendingJobs counts the printing job too, so 2 means one at the device and one
            // waiting behind it.
            while (pendingJobs(queue) < 2 && queued.elapsed() < waitBoundMs())
                QThread::msleep(50);
            if (pendingJobs(queue) < 2) {
                release();
                m_schedulerLossError = QStringLiteral("No second job waited on %1.").arg(queue);
                return;
            }
            // The hold is lifted only after the stop; lifted before, the job could finish while
            // the scheduler still ran.
            stopScheduler();
            release();
            QThread::msleep(4000);
            restartScheduler(&m_schedulerLossError);
            return;
        }
        // Nothing is restarted here: waitForSchedulerBack then reports success although the
        // scheduler is down, and the test has to start it itself.
        if (loss == SchedulerLoss::KilledAndLeftDown) {
            killScheduler();
            release();
            return;
        }
        if (loss == SchedulerLoss::KilledAndBackSoon) {
            // Down for a second, as a service manager restarts a crashed
            // scheduler; the old device still works until it is back.
            killScheduler();
            QThread::msleep(1000);
            restartScheduler(&m_schedulerLossError);
            release();
            return;
        }
        if (loss == SchedulerLoss::Killed) {
            killScheduler();
            release();
            QElapsedTimer delivered;
            delivered.start();
            // The backend outlives the killed scheduler and delivers the job alone. The restart
            // waits for that file, so the new scheduler meets a job that was printed without its
            // knowledge. If no file comes in time, it restarts all the same.
            while (receivedJobs(queue) == received && delivered.elapsed() < waitBoundMs())
                QThread::msleep(50);
        } else {
            // The remaining case is an orderly stop, where the scheduler can save its state before
            // it goes.
            stopScheduler();
            release();
            QThread::msleep(1000);
        }
        restartScheduler(&m_schedulerLossError);
    }));
    m_schedulerLoss->start();
}

// Waits for the loss thread while the caller's event loop keeps turning, so windows and timers go
// on working. Without a loss under way it returns true and leaves *error alone.
bool PrintSystemFixture::waitForSchedulerBack(QString *error, int timeoutMs)
{
    if (!m_schedulerLoss)
        return true;
    QElapsedTimer timer;
    timer.start();
    while (!m_schedulerLoss->isFinished() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // On a timeout the thread goes on and stays recorded, so the call can be repeated.
    if (!m_schedulerLoss->isFinished()) {
        *error = QStringLiteral("The scheduler is not back.");
        return false;
    }
    // The thread has finished by now, so its error text can be read without both threads touching
    // it at once.
    m_schedulerLoss.reset();
    *error = m_schedulerLossError;
    return error->isEmpty();
}

bool PrintSystemFixture::restartScheduler(QString *error)
{
    // Does nothing when the scheduler is already down, as after killScheduler.
    stopScheduler();
    if (!start(error))
        return false;
    // A copy, because rejectQueue inserts into m_rejectReasons while this loop runs.
    const QHash<QString, QString> reasons = m_rejectReasons;
    for (auto reason = reasons.cbegin(); reason != reasons.cend(); ++reason) {
        if (!rejectQueue(reason.key(), reason.value(), error))
            return false;
    }
    return true;
}

QStringList PrintSystemFixture::queuedJobs()
{
    QString output;
    runTool(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &output);
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A file counts as soon as its connection opens, even while the job is still arriving; waitForJobs
// is the one that waits for complete files.
int PrintSystemFixture::receivedJobs(const QString &queue) const
{
    return QDir(path(QStringLiteral("jobs/") + queue)).entryList(QDir::Files).size();
}

// Counts the jobs not yet completed, including the one being printed. The filter keeps lines with
// "<queue>-", the start of a job's name, and drops other output.
int PrintSystemFixture::pendingJobs(const QString &queue)
{
    QString output;
    runTool(QStringLiteral("lpstat"),
            {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), queue}, &output);
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(queue + QLatin1Char('-')).size();
}

QStringList PrintSystemFixture::waitForJobs(const QString &queue, int count, int timeoutMs)
{
    const QString jobs = path(QStringLiteral("jobs/") + queue);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QString output;
        runTool(QStringLiteral("lpstat"),
                {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue}, &output);
        const int completed =
            output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(queue + QLatin1Char('-')).size();
        // Both counts are checked, because a job can be completed without leaving a file and a
        // file can exist before its job is completed.
        if (completed >= count) {
            QStringList files;
            // The names carry the arrival time, so name order puts the oldest job first.
            for (const QString &file : QDir(jobs).entryList(QDir::Files, QDir::Name))
                files << QDir(jobs).filePath(file);
            if (files.size() >= count) {
                // The listener may still be writing the last bytes.
                const bool written = std::none_of(files.cbegin(), files.cend(), fileHeldOpen);
                if (written)
                    return files;
            }
        }
        QThread::msleep(100);
    }
    // Time ran out: a caller that asked for at least one job can tell this by the empty list.
    return {};
}

} // namespace vornexa::test
