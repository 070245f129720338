#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds (warnings fail the
# build, as in CI; the fuzz targets too) and runs the whole test suite in a
# private D-Bus session with a keyring and a virtual display of its own.
#
#   scripts/test.sh [--sanitize] [ctest arguments...]
#   scripts/test.sh -h | --help
#
# --sanitize  first: the suite is built and run with AddressSanitizer and
#             UndefinedBehaviorSanitizer in a build tree of its own
#             (build-sanitize, or VORNEXA_SANITIZE_BUILD)
# -h, --help  first: prints this text and does nothing else
# Other arguments go to ctest (-R tst_name runs the tests it names).
# VORNEXA_BUILD names the build tree (default: build in the checkout).
#
# Exit status: 0 every test passed (and 0 for --help), ctest's status when a
# test failed, a failed install or build ends the script with that step's
# status.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    print_help "$0"
    exit 0
fi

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
