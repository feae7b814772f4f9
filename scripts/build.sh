#!/usr/bin/env bash
# Configures and builds one preset (default: "default"). CHITIN_WERROR=ON makes warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
extra=()
[ "${CHITIN_WERROR:-OFF}" = "ON" ] && extra+=(-DCHITIN_WERROR=ON)
cmake --preset "$preset" "${extra[@]}" >/dev/null
jobs="${CHITIN_JOBS:-$(nproc)}"
cmake --build --preset "$preset" -j "$jobs"
