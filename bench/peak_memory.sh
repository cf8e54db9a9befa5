#!/usr/bin/env bash
# Peak memory of the real main window with a series of 1,000,000 weighings open, taking
# weighings at 100 per second: main_window_bench under /usr/bin/time -v. Limit: 150 MB. Fails
# too when the case did not run (a filter that names no case measures a process that did
# nothing).
#   bench/peak_memory.sh [build-folder]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
case_name='MainWindowOpenLoop/series:1/rows:1000000/hold_ms:0'
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
report="$(/usr/bin/time -v "$build/bench/main_window_bench" \
    --benchmark_filter="^$case_name/" 2>&1)"
if ! grep -q "^$case_name/.*stored=" <<<"$report"; then
    echo "the case $case_name did not run:" >&2
    echo "$report" >&2
    exit 1
fi
kbytes="$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' <<<"$report")"
echo "peak memory with 1,000,000 rows open: $((kbytes / 1024)) MB (limit 150 MB)"
[ "$kbytes" -le $((150 * 1024)) ]
