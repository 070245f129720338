#!/usr/bin/env bash
# Runs bench_firstscan on a private virtual display with an unlocked keyring
# in a private D-Bus session.
#
#   bench/workspace/firstscan.sh [bench arguments...]
#
# VORNEXA_BUILD names the build folder (default: build in the checkout).
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${VORNEXA_FIRSTSCAN_SESSION:-}" ]; then
    export VORNEXA_FIRSTSCAN_SESSION=1
    exec dbus-run-session -- bash "$0" "$@"
fi
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${VORNEXA_BUILD:-$checkout/build}

source "$checkout/scripts/test-environment.sh"
start_test_keyring vornexa-bench
start_virtual_display 140
"$build/bench/bench_firstscan" "$@"
