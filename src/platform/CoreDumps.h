#pragma once

// A crash of a process that holds client data or secrets must not leave
// them on the disk in a core file: client records, intake answers and the
// secrets read from the configuration are held in plain text in memory.

// Turns core dumps off for this process and the programs it starts: no
// core file limit (which a core file pattern honours) and not dumpable
// (which every core handler honours, a piped one too). Call first in every
// program that reads client data or secrets. False when the system refused
// either.
bool keepOutOfCoreDumps();
