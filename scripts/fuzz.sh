#!/usr/bin/env bash
# Runs the fuzz targets (tests/fuzz) built by clang with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [--seconds N | --runs N] [--max-len N] [--build DIR] [target...]
#
# --seconds N  fuzz each target for N seconds (default 60); new inputs are
#              kept in <build>/fuzz-corpus/<target>, crashes in
#              <build>/fuzz-artifacts/<target>.
# --runs N     try exactly N inputs per target from a fresh scratch corpus
#              (what ctest does); nothing is kept.
# --max-len N  the largest input in bytes (default 65536; 4096 with --runs,
#              which keeps a ctest run short on an idle machine). Inputs may take
#              any length up to it from the first run on (-len_control=0):
#              libFuzzer's own slow growth keeps a short run under a few
#              hundred bytes, below the sizes the parsers meet in use.
# --build DIR  the build tree (default: VORNEXA_BUILD, else build in the
#              checkout); without --runs it is configured with
#              -DVORNEXA_FUZZ=ON and the targets are built first.
# -h, --help   prints this text and the targets, and does nothing else
#
# Targets: every tests/fuzz/targets/fuzz_<target>.cpp (default: all; the
# list is printed below by --help). A crash is minimised with the target's
# -minimize_crash=1, checked in under tests/fuzz/corpus/<target>/ as a
# regression case, and fixed.
#
# Exit status: 0 no target failed (and 0 for --help), 1 a target found a
# crash, a leak or a time-out, 2 a target is not built (clang missing), 64 a
# wrong argument (a number that is no whole number of 1 or more, an option
# without its value, an unknown option or a name that is no target), before
# anything is built or run; a failed configure or build ends the script with
# that step's status.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
source scripts/common.sh

seconds=60
runs=
max_len=
all_targets=()
for source in "$source_dir"/tests/fuzz/targets/fuzz_*.cpp; do
  name=${source##*/fuzz_}
  all_targets+=("${name%.cpp}")
done
build=${VORNEXA_BUILD:-$source_dir/build}
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$(count_value "$0" "$1" "${@:2:1}"); shift 2 ;;
    --runs) runs=$(count_value "$0" "$1" "${@:2:1}"); shift 2 ;;
    --max-len) max_len=$(count_value "$0" "$1" "${@:2:1}"); shift 2 ;;
    --build)
      [[ $# -ge 2 && -n $2 ]] || refuse_argument "$0" "--build needs a folder."
      build=$2; shift 2 ;;
    -h|--help)
      print_help "$0"
      echo "Targets here: ${all_targets[*]}"
      exit 0 ;;
    -*) refuse_argument "$0" "unknown option '$1'." ;;
    *)
      [[ " ${all_targets[*]} " == *" $1 "* ]] \
        || refuse_argument "$0" "no target is named '$1' (targets here: ${all_targets[*]})."
      targets+=("$1"); shift ;;
  esac
done
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=("${all_targets[@]}")
fi

if [[ -z $max_len ]]; then
  if [[ -n $runs ]]; then max_len=4096; else max_len=65536; fi
fi

if [[ -z $runs ]]; then
  # By hand: make sure the targets are configured, built and current (a
  # build of the program alone leaves them out).
  if ! grep -q '^VORNEXA_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$source_dir" -B "$build" -DVORNEXA_FUZZ=ON >/dev/null
  fi
  cmake --build "$build" --target vornexa_fuzz >/dev/null
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tests/fuzz/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for target in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$target
  seeds=$source_dir/tests/fuzz/corpus/$target
  if [[ ! -x $binary ]]; then
    echo "fuzz_$target is not built (is clang installed?)" >&2
    exit 2
  fi
  if [[ -n $runs ]]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    echo "== fuzz_$target: $runs runs"
    if ! "$binary" -runs="$runs" -seed=1 -max_len="$max_len" -len_control=0 -artifact_prefix="$scratch/" "$scratch" "$seeds"; then
      status=1
      for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-*; do
        [[ -e $crash ]] && { echo "failing input:"; base64 "$crash"; }
      done
    fi
    rm -rf "$scratch"
    trap - EXIT
  else
    corpus=$build/fuzz-corpus/$target
    artifacts=$build/fuzz-artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    echo "== fuzz_$target: $seconds s, corpus $corpus"
    "$binary" -max_total_time="$seconds" -max_len="$max_len" -len_control=0 -artifact_prefix="$artifacts/" "$corpus" "$seeds" || status=1
  fi
done
exit $status
