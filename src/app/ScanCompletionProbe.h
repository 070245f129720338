#pragma once

class CameraViewer;

// A benchmark aid, off unless VORNEXA_SCAN_PROBE=1: when a live scan
// completes, prints one line
//   VORNEXA_SCAN_PROBE completed_monotonic_ms=<ms>
// to standard output at the moment the completing tick begins its work, on
// the system's monotonic clock (CLOCK_MONOTONIC), which a watching process
// reads too. The watcher measures everything else (the window answering,
// the result workspace appearing) from outside, against this moment.
bool scanCompletionProbeRequested();
void watchScanCompletions(CameraViewer *window);
