#!/usr/bin/env bash
# Configures and builds into the given folder:
#   build.sh <build-folder> [--target <target>] [cmake options...]
# Without a target it builds everything, the tests and benchmarks included.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
targets=()
if [ "${1:-}" = "--target" ]; then
    targets=(--target "$2")
    shift 2
fi
# ccache keys its cache on the compiler's command line and folder: paths under the clone's own
# folder are taken relative to it and the working folder is left out, so every clone of the
# project on this machine reuses what another has compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
