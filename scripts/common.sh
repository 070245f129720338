#!/usr/bin/env bash
# Shared by the scripts here: installs what is missing, builds, and prints a
# script's help. Source it; it defines install_packages, build_tree and
# print_help. Run by itself (with --help or anything else) it only prints
# this text.
#
#   source scripts/common.sh
#
# VORNEXA_BUILD  the build tree (default: build in the checkout)
#
# Exit status: 0 when run by itself.
set -euo pipefail

VORNEXA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORNEXA_BUILD="${VORNEXA_BUILD:-$VORNEXA_ROOT/build}"

install_packages() {
    local wanted missing=()
    wanted=$(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$VORNEXA_ROOT/scripts/packages.txt")
    for pkg in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree [cmake -D options...]: configures on first use (and again when
# options are given), then builds.
build_tree() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [ ! -f "$VORNEXA_BUILD/build.ninja" ] || [ $# -gt 0 ]; then
        cmake -S "$VORNEXA_ROOT" -B "$VORNEXA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$VORNEXA_BUILD" --parallel "$jobs"
}

# print_help SCRIPT: prints the comment block at the top of SCRIPT (after its
# first line, up to the first line that is no comment) without the comment
# marks: what it does, its arguments and its
# exit statuses.
print_help() {
    awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$1"
}

# The status of a script given an argument it cannot use (a value that is no
# number, an option without its value), apart from the statuses of its work.
VORNEXA_EXIT_USAGE=64

# refuse_argument SCRIPT TEXT: says what is wrong and where the help is, on
# standard error, and ends the script with the usage status.
refuse_argument() {
    echo "$1: $2" >&2
    echo "Run $1 --help for its arguments." >&2
    exit "$VORNEXA_EXIT_USAGE"
}

# count_value SCRIPT OPTION [VALUE]: prints VALUE when it is a whole number
# of 1 or more; refuses it otherwise, and refuses a missing one. Called as
# count=$(count_value "$0" "$1" "${@:2:1}") so that a missing value is seen.
count_value() {
    if [[ $# -lt 3 ]]; then
        refuse_argument "$1" "$2 needs a number."
    fi
    if [[ ! $3 =~ ^[0-9]{1,9}$ ]] || (( 10#$3 < 1 )); then
        refuse_argument "$1" "$2 takes a whole number of 1 or more, not '$3'."
    fi
    echo $(( 10#$3 ))
}

# Run rather than sourced: it only explains itself.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    print_help "$0"
    exit 0
fi
