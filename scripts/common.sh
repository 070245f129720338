#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs what is missing, then builds.
# Source it; it defines install_packages and build_tree.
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
