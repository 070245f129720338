#!/usr/bin/env bash
# Runs inside a private D-Bus session (see test.sh): starts an unlocked
# keyring daemon and a virtual X display, then runs ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

keyring_home=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    if [ -n "${GNOME_KEYRING_PID:-}" ]; then
        kill "$GNOME_KEYRING_PID" 2>/dev/null || true
    fi
    rm -rf "$keyring_home"
}
trap cleanup EXIT

# The keyring keeps its files under its own home, away from the user's.
eval "$(printf 'vornexa-test' | HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/.local/share" \
    gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID 2>/dev/null || true

display_number=90
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$((display_number + 1))
done
Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.1
done
export DISPLAY=":$display_number"

jobs=$(nproc 2>/dev/null || echo 2)
cd "$VORNEXA_BUILD"
ctest --output-on-failure --parallel "$jobs" "$@"
