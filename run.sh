#!/usr/bin/env bash
# Builds the desktop client and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target tablora
exec build/release/app/tablora "$@"
