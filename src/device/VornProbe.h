#pragma once

// The --vorn-probe command-line mode: watches the sensor's HID interface
// (vendor 0x5608, product 0x0808) for 5 seconds, prints every connection
// change and the final status on standard output, and returns the exit code
// (0 connected, 3 not connected). Needs a running QCoreApplication.
int runVornProbeMode();
