#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need:
#   install-deps.sh           the program's packages (what ./run.sh needs)
#   install-deps.sh --tests   those and the packages of the tests and benchmarks (./test.sh)
# Safe to run again.
set -euo pipefail

# Real package names only: a name that another package merely provides never reads as
# installed, and would send every run to the package manager.
packages=(
    build-essential cmake ninja-build ccache pkg-config python3
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev
    qt6-translations-l10n
    libsqlite3-dev sqlite3
)
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils xvfb xauth xdotool imagemagick
)
[ "${1:-}" = "--tests" ] && packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
