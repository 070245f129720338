#include "TestChildProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void TestChildProcess::setupChildProcess()
{
    // In the child, before its program runs: only calls safe after a fork.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The test process went before the request was made.
    if (::getppid() != parent)
        ::_exit(127);
}
