#!/usr/bin/env bash
# Sets up a fresh machine, builds, and plays: the desktop window where there is a display,
# the autoplay bot where there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/chitin ]; then
  exec build/bin/chitin "$@"
fi
echo "No display here: the autoplay bot plays twelve levels headless."
exec build/bin/chitin-sim play --levels 12 --seed 1 "$@"
