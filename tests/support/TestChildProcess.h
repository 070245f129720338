#pragma once

#include <QProcess>

// A QProcess whose program ends with the test process however that ends (a
// failed check, an abort, a crash, a kill): the kernel kills it when this
// process's thread that started it is gone (PR_SET_PDEATHSIG), so a window
// or server a test started never outlives it or holds its output. Start it
// from the thread that lives as long as it should: the main thread.
class TestChildProcess : public QProcess
{
public:
    using QProcess::QProcess;

protected:
    void setupChildProcess() override;
};
