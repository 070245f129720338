#!/usr/bin/env bash
# Shared by test-session.sh and the benchmarks that drive the workstation on
# a display: an unlocked keyring daemon and a virtual X display, both ended
# when the calling script exits. Source it inside a private D-Bus session,
# then call start_test_keyring and start_virtual_display. Run by itself
# (with --help or anything else) it only prints this text.
#
#   source scripts/test-environment.sh
#
# Exit status: 0 when run by itself.

# Run rather than sourced: it only explains itself.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
    print_help "$0"
    exit 0
fi

test_environment_keyring_home=""
test_environment_xvfb_pid=""

stop_test_environment() {
    if [ -n "$test_environment_xvfb_pid" ]; then
        kill "$test_environment_xvfb_pid" 2>/dev/null || true
    fi
    if [ -n "${GNOME_KEYRING_PID:-}" ]; then
        kill "$GNOME_KEYRING_PID" 2>/dev/null || true
    fi
    if [ -n "$test_environment_keyring_home" ]; then
        rm -rf "$test_environment_keyring_home"
    fi
}
trap stop_test_environment EXIT

# start_test_keyring PASSWORD: the keyring keeps its files under a home of its
# own, away from the user's.
start_test_keyring() {
    test_environment_keyring_home=$(mktemp -d)
    eval "$(printf '%s' "$1" | HOME="$test_environment_keyring_home" \
        XDG_DATA_HOME="$test_environment_keyring_home/.local/share" \
        gnome-keyring-daemon --unlock --components=secrets)"
    export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID 2>/dev/null || true
}

# start_virtual_display FIRST_NUMBER: a 1920 x 1080 display on the first free
# number from FIRST_NUMBER on, exported as DISPLAY.
start_virtual_display() {
    local number=$1
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    test_environment_xvfb_pid=$!
    # Up within a second on an idle machine; two minutes is for a hang only.
    local waited=$SECONDS
    while [ $((SECONDS - waited)) -lt 120 ]; do
        [ -e "/tmp/.X11-unix/X$number" ] && break
        sleep 0.1
    done
    export DISPLAY=":$number"
}
