#!/usr/bin/env bash
# Runs the whole suite (scripts/test.sh) several times in a row while every
# core is kept busy by other work (stress-ng), as on a clinic machine doing
# updates or a CI runner shared with other builds. Stops at the first
# failing round.
#
#   scripts/busy-check.sh [--rounds N] [--workers N] [ctest arguments...]
#
# --rounds N   how many runs in a row, 1 or more (default 3)
# --workers N  busy processes beside the suite, 1 or more (default twice the
#              cores); the tests' waits and time-outs stretch by the load per
#              core (VORNEXA_TEST_TIME_SCALE)
# -h, --help   prints this text and does nothing else
#
# Exit status: 0 every round passed (and 0 for --help), 1 a round failed, 64
# a wrong argument (a value that is no whole number of 1 or more, or none),
# before anything runs; a failed install ends the script with that step's
# status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

rounds=3
workers=$((2 * $(nproc 2>/dev/null || echo 2)))
while [[ $# -gt 0 ]]; do
    case "$1" in
        --rounds) rounds=$(count_value "$0" "$1" "${@:2:1}"); shift 2 ;;
        --workers) workers=$(count_value "$0" "$1" "${@:2:1}"); shift 2 ;;
        -h|--help) print_help "$0"; exit 0 ;;
        *) break ;;
    esac
done

install_packages

# Each core carries its share of the busy processes and of the suite: the
# tests' waits and time-outs stretch by that share (tests/support/WaitBound.h
# and vornexa_test_timeout; configuring in scripts/test.sh reads it), so
# only a hang reaches them. A whole number, at least 1.
cores=$(nproc 2>/dev/null || echo 2)
export VORNEXA_TEST_TIME_SCALE=$(( (workers + 2 * cores - 1) / cores ))

stress-ng --cpu "$workers" --timeout 0 --quiet &
busy_pid=$!
trap 'kill "$busy_pid" 2>/dev/null || true; wait "$busy_pid" 2>/dev/null || true' EXIT

for round in $(seq 1 "$rounds"); do
    started=$(date +%s)
    echo "== round $round of $rounds beside $workers busy processes"
    if ! bash scripts/test.sh "$@"; then
        echo "== round $round failed after $(( $(date +%s) - started )) s" >&2
        exit 1
    fi
    echo "== round $round passed in $(( $(date +%s) - started )) s"
done
