#!/usr/bin/env bash
# Set-up, then a release build, then starts Skicco in the caller's working
# directory (the program keeps its state files there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSKICCO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/Skicco"
