#!/usr/bin/env bash
# Builds the program and starts it from its program folder (build/Pomiar/).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"

folder="$root/build/Pomiar"
if [ ! -x "$folder/Pomiar" ]; then
    echo "The program is not built yet."
    exit 0
fi
cd "$folder"
exec ./Pomiar
