#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds, and starts the
# workstation full screen. Without a desktop the workstation runs on a
# virtual display that is served by VNC on 127.0.0.1 only; Ctrl-C stops it.
#
#   scripts/run.sh [program arguments...]
#   scripts/run.sh -h | --help
#
# Arguments go to the program (scripts/run.sh --self-check runs the
# installation self-check; build/bin/vornexa --help lists them). -h or
# --help as the first argument prints this text and does nothing else.
# VORNEXA_BUILD names the build tree (default: build in the checkout);
# VORNEXA_DISPLAY_NUMBER, VORNEXA_VNC_PORT and VORNEXA_SCREEN (WxH) set the
# virtual display's first number (77), port (5900) and size (1920x1080).
#
# Exit status: the program's (see its --help); a failed install or build
# ends the script with that step's status; 0 for --help.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    print_help "$0"
    exit 0
fi

install_packages
build_tree

program="$VORNEXA_BUILD/bin/vornexa"

# The command-line modes need no display.
for arg in "$@"; do
    case "$arg" in
        --self-check|--usb-devices|--vorn-devices|--vorn-probe) exec "$program" "$@" ;;
    esac
done

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$program" "$@"
fi
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program" "$@"
fi

display_number=${VORNEXA_DISPLAY_NUMBER:-77}
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$((display_number + 1))
done
vnc_port=${VORNEXA_VNC_PORT:-5900}
geometry=${VORNEXA_SCREEN:-1920x1080}

pids=()
cleanup() {
    trap - INT TERM EXIT
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup INT TERM EXIT

Xvfb ":$display_number" -screen 0 "${geometry}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.1
done
export DISPLAY=":$display_number"
x11vnc -display "$DISPLAY" -localhost -rfbport "$vnc_port" -forever -shared -nopw -quiet >/dev/null 2>&1 &
pids+=($!)

echo "VORNEXA is running on a virtual display ($geometry)."
echo "Connect a VNC viewer to 127.0.0.1:$vnc_port (for example: vncviewer 127.0.0.1:$vnc_port)."
echo "From another machine, tunnel first: ssh -L $vnc_port:127.0.0.1:$vnc_port <this host>."
echo "Press Ctrl-C to stop."

"$program" "$@" &
pids+=($!)
set +e
wait "${pids[-1]}"
status=$?
set -e
exit "$status"
