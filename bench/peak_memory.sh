#!/usr/bin/env bash
# Peak memory of the real main window with a series of 1,000,000 weighings open, taking
# weighings at 25 per second: main_window_bench under /usr/bin/time -v. Limit: 150 MB.
#   bench/peak_memory.sh [build-folder]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
report="$(/usr/bin/time -v "$build/bench/main_window_bench" \
    --benchmark_filter='per_s:25/rows:1000000' 2>&1)"
kbytes="$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' <<<"$report")"
echo "peak memory with 1,000,000 rows open: $((kbytes / 1024)) MB (limit 150 MB)"
[ "$kbytes" -le $((150 * 1024)) ]
