#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop game need.
# Idempotent and quiet when nothing is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgl-dev libepoxy-dev libimgui-dev fonts-dejavu-core fonts-font-awesome
  libegl1 libgl1-mesa-dri
  librecast-dev libglm-dev libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libspdlog-dev libcli11-dev libstb-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
