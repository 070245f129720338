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

eval "$(printf 'vornexa-bench' | HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/.local/share" \
    gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID 2>/dev/null || true

display_number=140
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
"$build/bench/bench_firstscan" "$@"
