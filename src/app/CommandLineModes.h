#pragma once

#include <QString>
#include <QStringList>

// The command-line modes of the program. Each prints its messages on
// standard output, one line per message, and returns the process exit code.
// They create no lock and read or write no data or configuration file.

// True when a raw argument (after the program path) is one of the
// command-line mode words, so the process needs no display.
bool wantsHeadlessMode(int argc, char **argv);

// True when a raw argument (after the program path) is exactly "--help".
bool wantsHelp(int argc, char **argv);

// Prints what the program does, its arguments and its exit statuses, and
// returns 0. Needs no application object.
int runHelpMode();

// True when a raw argument (after the program path) is exactly "--self-check".
bool wantsSelfCheck(int argc, char **argv);

// Runs the self-check against applicationFolder and prints its JSON. With
// "--output <file>" in arguments the same text is also written atomically
// to the file (a relative name is taken in applicationFolder); a missing
// name or a failed write returns 2 and prints nothing on standard output;
// a refused write is told on standard error, naming the file and the
// system's reason (and given in refusal, when asked). Otherwise 0 when
// every check passed, else 1.
int runSelfCheckMode(const QStringList &arguments, const QString &applicationFolder, QString *refusal = nullptr);

// Prints "<name> <instance id>" for every present USB device; 0 when there
// is at least one, else 2.
int runUsbDeviceListMode();

// Writes text and a line break to standard output and flushes it.
void printLine(const QString &text);
