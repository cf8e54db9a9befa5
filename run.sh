#!/usr/bin/env bash
# Usage: ./run.sh
# Installs the program's packages, builds the program folder (build/Pomiar/) and the tools this
# script and the README call, without the tests and benchmarks, and starts the program from its
# folder. On the first start (no ustawienia.ini in the program folder yet) a simulated balance is
# started on loopback and the settings file points the link at it; the simulator stops when the
# program ends.
#   ./run.sh --help  prints this and does nothing else
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/usage.sh"
case "$#:${1:-}" in
0:) ;;
1:-h | 1:--help)
    usage
    exit 0
    ;;
*) refuse_option "$@" ;;
esac
"$root/scripts/install-deps.sh"
# A fresh build folder is configured without the tests and benchmarks; one that ./test.sh
# configured keeps them.
configure=()
[ -f "$root/build/CMakeCache.txt" ] || configure=(-DPOMIAR_TESTS=OFF)
"$root/scripts/build.sh" "$root/build" --target run_program "${configure[@]}"

folder="$root/build/Pomiar"
if [ ! -x "$folder/Pomiar" ]; then
    echo "The program is not built yet."
    exit 0
fi

# The user's registry must name this folder's control library, whichever build registered last.
"$root/build/controls/regsvr" "$folder/Portlynx2.1.ocx"

# The simulated balance serves the first start (no ustawienia.ini yet) and every later start whose
# settings still point the link at it on loopback.
settings="$folder/ustawienia.ini"
sim_port=""
if [ ! -f "$settings" ]; then
    sim_port=0
elif grep -q '^Type=1' "$settings" && grep -q '^HostIP=127\.0\.0\.1' "$settings"; then
    sim_port="$(sed -n 's/^HostPort=\([0-9]*\).*/\1/p' "$settings" | head -n 1)"
fi
if [ -n "$sim_port" ]; then
    sim_output="$(mktemp)"
    "$root/build/tools/balance-sim/balance-sim" --tcp "$sim_port" >"$sim_output" &
    sim_pid=$!
    trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$sim_output"' EXIT
    port=""
    for _ in $(seq 100); do
        port="$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$sim_output")"
        [ -n "$port" ] && break
        kill -0 "$sim_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$port" ]; then
        echo "The simulated balance did not start."
    elif [ ! -f "$settings" ]; then
        printf '[ustawienia]\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=%s\r\n' "$port" >"$settings"
    fi
    [ -n "$port" ] && echo "Simulated balance on 127.0.0.1:$port"
fi

cd "$folder"
./Pomiar
