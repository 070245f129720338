#include "platform/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

bool keepOutOfCoreDumps()
{
    struct rlimit none;
    none.rlim_cur = 0;
    none.rlim_max = 0;
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Not dumpable also keeps other processes of the same user from reading
    // this one's memory (ptrace, /proc/<pid>/mem).
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}
