#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Warnings fail the build, as in CI. With --sanitize first, the suite is
# built and run with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build tree of its own (build-sanitize). Other arguments go to ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=ON
    shift
    VORNEXA_BUILD="${VORNEXA_SANITIZE_BUILD:-$VORNEXA_ROOT/build-sanitize}"
    # Qt and the system libraries leak by design at exit; report errors only.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
fi
export VORNEXA_BUILD

install_packages
build_tree -DVORNEXA_WERROR=ON -DVORNEXA_SANITIZE=$sanitize -DVORNEXA_FUZZ=ON

# The tests get their own D-Bus session (with a keyring daemon) and their
# own X display; scripts/test-session.sh starts both and runs ctest.
exec dbus-run-session -- bash "$VORNEXA_ROOT/scripts/test-session.sh" "$@"
