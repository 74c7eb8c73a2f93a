#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# Sourced or run by ./run.sh and ./test.sh; safe to run again.
set -euo pipefail

TABLORA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  asn1c libcurl4-openssl-dev libtinyxml2-dev rapidjson-dev libsodium-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev libclang-rt-14-dev clang-format-14
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev libxtst-dev xvfb python3-pil
)

missing=()
for p in "${TABLORA_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Tablora needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
