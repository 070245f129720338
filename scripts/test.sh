#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_tree

# The tests get their own D-Bus session (with a keyring daemon) and their
# own X display; scripts/test-session.sh starts both and runs ctest.
exec dbus-run-session -- bash "$VORNEXA_ROOT/scripts/test-session.sh" "$@"
