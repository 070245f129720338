#pragma once

#include <QByteArray>
#include <QString>

// What every fuzz target needs before its first input: an application
// object with the workstation's names, and a private scratch folder that is
// removed at exit. HOME and the XDG folders point into the scratch folder,
// so no target reads or writes the real user's files.
namespace fuzzsupport {

// Call once from LLVMFuzzerInitialize. Returns the scratch folder.
QString start(int *argc, char ***argv);

// Stops the run with a message when a property does not hold: libFuzzer
// records the input as a crash.
void require(bool condition, const char *what);

} // namespace fuzzsupport
