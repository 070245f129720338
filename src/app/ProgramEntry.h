#pragma once

// The program entry: sets the application identity, runs a command-line
// mode (--self-check [--output file], --usb-devices / --vorn-devices,
// --vorn-probe) or starts the workstation, and returns the exit code (listed
// with the exit codes in app/AppConstants.h).
int runVornexa(int argc, char **argv);
