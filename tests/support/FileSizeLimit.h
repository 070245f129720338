#pragma once

// A full disk within one process: while the object lives, every write that
// would take a regular file beyond limit bytes fails with EFBIG ("File too
// large"). SIGXFSZ is ignored, so the write call reports the failure
// instead of ending the process.

#include <csignal>
#include <sys/resource.h>

namespace vornexa::test {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit narrowed = m_previous;
        narrowed.rlim_cur = limit;
        m_active = ::setrlimit(RLIMIT_FSIZE, &narrowed) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set.
    bool active() const { return m_active; }

private:
    struct rlimit m_previous
    { };
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace vornexa::test
