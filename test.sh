#!/usr/bin/env bash
# Usage: ./test.sh [--sanitize]
# Installs the packages of the program and its tests, builds everything and runs all tests on the
# offscreen Qt platform.
#   ./test.sh             the normal build (build/)
#   ./test.sh --sanitize  with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
#   ./test.sh --help      prints this and does nothing else
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/usage.sh"
sanitize=""
case "$#:${1:-}" in
0:) ;;
1:--sanitize) sanitize=yes ;;
1:-h | 1:--help)
    usage
    exit 0
    ;;
*) refuse_option "$@" ;;
esac
"$root/scripts/install-deps.sh" --tests

build="$root/build"
options=(-DPOMIAR_TESTS=ON)
if [ -n "$sanitize" ]; then
    build="$root/build-sanitize"
    options+=(-DPOMIAR_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=0"
    export UBSAN_OPTIONS="print_stacktrace=1"
fi

"$root/scripts/build.sh" "$build" "${options[@]}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
