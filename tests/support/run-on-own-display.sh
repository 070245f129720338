#!/usr/bin/env bash
# Runs one test program on a virtual X display of its own, so a test that
# looks at the screen or drives windows never meets another test's windows
# when ctest runs tests side by side. Xvfb picks a free display number itself.
set -u
screen=${VORNEXA_TEST_SCREEN:-1920x1080x24}
number_file=$(mktemp)
# -noreset: when the last client goes (a test kills the program), the server
# must not reset while the next program connects.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    rm -f "$number_file"
}
trap cleanup EXIT
# Xvfb names its display within a second on an idle machine; the bound is
# for a hang only, as every wait of the tests (tests/support/WaitBound.h),
# and VORNEXA_TEST_TIME_SCALE stretches it alike.
bound=$(awk -v scale="${VORNEXA_TEST_TIME_SCALE:-1}" 'BEGIN { s = scale + 0; if (s < 1) s = 1; print int(120 * s) }')
while [ "$SECONDS" -lt "$bound" ]; do
    [ -s "$number_file" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.05
done
number=$(tr -dc '0-9' <"$number_file")
if [ -z "$number" ]; then
    echo "run-on-own-display: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$number"
"$@"
