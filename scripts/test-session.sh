#!/usr/bin/env bash
# Runs inside a private D-Bus session (see test.sh): starts an unlocked
# keyring daemon and a virtual X display, then runs ctest in the build tree.
# Builds and installs nothing.
#
#   dbus-run-session -- bash scripts/test-session.sh [ctest arguments...]
#   scripts/test-session.sh -h | --help
#
# Arguments go to ctest; -h or --help as the first prints this text and
# does nothing else. VORNEXA_BUILD names the build tree (default: build in the
# checkout).
#
# Exit status: ctest's (0 every test passed); 0 for --help.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    print_help "$0"
    exit 0
fi
source "$(dirname "${BASH_SOURCE[0]}")/test-environment.sh"

start_test_keyring vornexa-test
start_virtual_display 90

jobs=$(nproc 2>/dev/null || echo 2)
cd "$VORNEXA_BUILD"
ctest --output-on-failure --parallel "$jobs" "$@"
