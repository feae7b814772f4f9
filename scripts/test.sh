#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test. Usage: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup-deps.sh
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "${CHITIN_JOBS:-$(nproc)}"
