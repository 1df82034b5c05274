#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (optimised) and runs them all, or
# those whose names are given: scripts/bench.sh bench_xml bench_arrays
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MABO_BUILD:-$ROOT/build}
source "$ROOT/scripts/env.sh"
mabo_install_packages || exit 1
cmake -S "$ROOT" -B "$BUILD/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMABO_TESTS=OFF >/dev/null || exit 1
cmake --build "$BUILD/release" -j "$(nproc)" || exit 1
names=("$@")
[ ${#names[@]} -gt 0 ] || mapfile -t names < <(find "$BUILD/release/bench" -maxdepth 1 -type f -name 'bench_*' -executable -printf '%f\n' | sort)
status=0
for b in "${names[@]}"; do
  echo "=== $b ==="
  "$BUILD/release/bench/$b" || status=1
done
exit $status
