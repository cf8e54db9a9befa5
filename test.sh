#!/usr/bin/env bash
# Builds everything and runs all tests on the offscreen Qt platform.
#   ./test.sh             the normal build (build/)
#   ./test.sh --sanitize  with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh" --tests

build="$root/build"
options=(-DPOMIAR_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
    build="$root/build-sanitize"
    options+=(-DPOMIAR_SANITIZE=ON)
    export ASAN_OPTIONS="detect_leaks=0"
    export UBSAN_OPTIONS="print_stacktrace=1"
fi

"$root/scripts/build.sh" "$build" "${options[@]}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)"
