#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (optimised) and runs them all, or
# builds and runs only those whose names are given:
# scripts/bench.sh bench_xml bench_arrays. MABO_BENCH_ARGS goes to each
# benchmark program, e.g. MABO_BENCH_ARGS=--benchmark_filter=Html.
#
# bench_wine measures the Windows program under Wine: for it the program is
# also cross-built with its timing log (win32-timing, beside the Win32 peer),
# and runs on a display and a warm Wine prefix of its own, Wine pinned to one
# core (MABO_WINE_CPU, the last one by default) and the driver kept off it.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MABO_BUILD:-$ROOT/build}
JOBS=${MABO_JOBS:-$(nproc)}
source "$ROOT/scripts/env.sh"
mabo_install_packages || exit 1
cmake -S "$ROOT" -B "$BUILD/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMABO_TESTS=OFF >/dev/null || exit 1
names=("$@")
if [ ${#names[@]} -gt 0 ]; then
  cmake --build "$BUILD/release" -j "$JOBS" --target "${names[@]}" || exit 1
else
  cmake --build "$BUILD/release" -j "$JOBS" || exit 1
fi
[ ${#names[@]} -gt 0 ] || mapfile -t names < <(find "$BUILD/release/bench" -maxdepth 1 -type f -name 'bench_*' -executable -printf '%f\n' | sort)

# Sets up bench_wine's programs, display and Wine; the driver's cores in
# driver_cpus.
wine_setup() {
  local timing=$BUILD/win32-timing
  cmake -S "$ROOT" -B "$timing" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
    -DMABO_TESTS=OFF -DMABO_BENCH=OFF -DMABO_TIMING_LOG=ON >/dev/null || return 1
  cmake --build "$timing" -j "$JOBS" --target app winpeer || return 1
  export MABO_WINE_PROGRAM=$timing/program MABO_WINE_PEER=$timing/bench/winpeer/winpeer.exe
  local last=$(($(nproc) - 1))
  export MABO_WINE_CPU=${MABO_WINE_CPU:-$last}
  unset DISPLAY
  export MABO_WINEPREFIX=$BUILD/wineprefix-bench
  mkdir -p "$MABO_WINEPREFIX"
  # The server runs on the benchmark core from the start and stays warm.
  WINEPREFIX=$MABO_WINEPREFIX taskset -c "$MABO_WINE_CPU" wineserver -p || return 1
  mabo_wine_start
  mabo_wine32_works "$BUILD/probe" || { echo "bench_wine: 32-bit Wine cannot run here"; return 1; }
  driver_cpus=$(seq -s, 0 $((last - 1)) | sed 's/,$//')
  [ "$MABO_WINE_CPU" = "$last" ] && [ -n "$driver_cpus" ] || driver_cpus=0-$last
}

status=0
for b in "${names[@]}"; do
  echo "=== $b ==="
  if [ "$b" = bench_wine ]; then
    if wine_setup; then
      taskset -c "$driver_cpus" "$BUILD/release/bench/$b" ${MABO_BENCH_ARGS:-} || status=1
    else
      echo "bench_wine: set-up failed"; status=1
    fi
    mabo_wine_stop
    continue
  fi
  "$BUILD/release/bench/$b" ${MABO_BENCH_ARGS:-} || status=1
done
exit $status
