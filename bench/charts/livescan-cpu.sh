#!/usr/bin/env bash
# Measures the CPU use of a live 60-second scan on a private virtual display
# of the given size, with an unlocked keyring in a private D-Bus session,
# against a bare 30 fps widget of the scanner panel's size on that screen;
# the X server's CPU is counted on both sides.
#
#   bench/charts/livescan-cpu.sh [WIDTHxHEIGHT] [bench arguments...]
#
# The panel's size on the two workstation screens is known; for another
# screen pass --panel WxH among the bench arguments.
#
# VORNEXA_BUILD names the build folder (default: build in the checkout).
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${VORNEXA_LIVESCAN_SESSION:-}" ]; then
    export VORNEXA_LIVESCAN_SESSION=1
    exec dbus-run-session -- bash "$0" "$@"
fi
checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${VORNEXA_BUILD:-$checkout/build}
screen=${1:-1920x1080}
shift || true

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

display_number=120
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$((display_number + 1))
done
Xvfb ":$display_number" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.1
done
export DISPLAY=":$display_number"
case "$screen" in
    1920x1080) panel=1040x723 ;;
    1366x768) panel=728x395 ;;
    *) panel="" ;;
esac
echo "screen $screen"
"$build/bench/bench_livescan_cpu" --xserver-pid "$xvfb_pid" ${panel:+--panel "$panel"} "$@"
