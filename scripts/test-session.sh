#!/usr/bin/env bash
# Runs inside a private D-Bus session (see test.sh): starts an unlocked
# keyring daemon and a virtual X display, then runs ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/test-environment.sh"

start_test_keyring vornexa-test
start_virtual_display 90

jobs=$(nproc 2>/dev/null || echo 2)
cd "$VORNEXA_BUILD"
ctest --output-on-failure --parallel "$jobs" "$@"
