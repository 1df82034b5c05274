#!/usr/bin/env bash
# Builds and runs every test: natively (with AddressSanitizer and UBSan) and,
# cross-built for Windows, under Wine. Installs what is missing first.
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MABO_BUILD:-$ROOT/build}
JOBS=${MABO_JOBS:-$(nproc)}
source "$ROOT/scripts/env.sh"

status=0
summary=()
times=()

# phase NAME command...: runs the command and keeps its wall time for the
# summary, so every run shows where the time goes.
phase() {
  local name=$1 start=$SECONDS rc
  shift
  "$@"
  rc=$?
  local t=$((SECONDS - start))
  times+=("$(printf '%3dm%02ds  %s' $((t / 60)) $((t % 60)) "$name")")
  return $rc
}

phase "package check" mabo_install_packages || exit 1

# The test trees are built for checking, not for shipping: optimised just
# enough to keep the sanitized and emulated runs quick, with little or no
# debug information. scripts/run.sh and scripts/bench.sh build the shipped
# program and the benchmarks with release flags in trees of their own.
# The test programs' own code is not optimised at all: that halves their
# build, and the libraries under test stay at -O1.
NATIVE_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  -DMABO_TEST_PROGRAM_FLAGS=-O0)
WINDOWS_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g0 -DNDEBUG")
WINDOWS_TEST_FLAGS=("${WINDOWS_FLAGS[@]}" -DMABO_TEST_PROGRAM_FLAGS=-O0)
# A 32-bit program whose tests cannot run here is only proved to build: no
# optimiser, which nothing would run.
WINDOWS_BUILD_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g0 -DNDEBUG")
# The native trees link some two hundred test programs: lld where it is
# installed takes half the time of the default linker.
NATIVE_LINK=(-DCMAKE_EXE_LINKER_FLAGS=)
command -v ld.lld >/dev/null && NATIVE_LINK=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)

run_ctest() {  # name builddir [ctest-args...]
  local name=$1 dir=$2 log
  shift 2
  log=$(mktemp)
  echo "=== tests: $name ==="
  local start=$SECONDS
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" --timeout 900 "$@") 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]} t=$((SECONDS - start))
  times+=("$(printf '%3dm%02ds  %s' $((t / 60)) $((t % 60)) "tests $name")")
  summary+=("$name: $(grep -E 'tests passed|tests failed' "$log" | tail -1)")
  rm -f "$log"
  [ "$rc" -eq 0 ] || status=1
}

configure_build() {  # name builddir cmake-args...
  local name=$1 dir=$2
  shift 2
  phase "configure $name" cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null || return 1
  phase "build $name" cmake --build "$dir" -j "$JOBS" || return 1
}

# Native build and tests.
# No benchmarks here: built with sanitizers they would measure nothing.
if configure_build native "$BUILD/native" -DMABO_SANITIZE=ON -DMABO_BENCH=OFF "${NATIVE_FLAGS[@]}" "${NATIVE_LINK[@]}"; then
  ASAN_OPTIONS=detect_leaks=1 run_ctest native "$BUILD/native"
else
  echo "native build failed"; status=1; summary+=("native: build failed")
fi

# Builds that no test waits for run beside the Windows tests, which wait on
# their programs more than they compute, at the lowest priority so that no
# test waits for a build. Their output and phase times join the run's when
# they are collected.
besidedir=$(mktemp -d)
declare -A besidepid
beside() {  # name command...
  local name=$1
  shift
  (
    renice -n 19 -p $BASHPID >/dev/null 2>&1
    times=()
    "$@"
    rc=$?
    printf '%s\n' "${times[@]}" >"$besidedir/$name.times"
    exit $rc
  ) >"$besidedir/$name.log" 2>&1 &
  besidepid[$name]=$!
}
collect() {  # name: waits for it, shows its output and returns its status
  local name=$1 rc
  wait "${besidepid[$name]}"
  rc=$?
  echo "=== build: $name ==="
  if [ "$rc" -eq 0 ]; then tail -n 3 "$besidedir/$name.log"; else cat "$besidedir/$name.log"; fi
  [ -s "$besidedir/$name.times" ] && mapfile -t -O "${#times[@]}" times <"$besidedir/$name.times"
  return $rc
}

# A second compiler: clang builds every library and runs the foundation's
# and the toolkit's tests, unoptimised and without sanitizers, which keeps
# it to a few minutes; the sanitized run above covers the behaviour.
CLANG_TARGETS=(mabo/com/all mabo/aws/all mabo/ext/all mabo/kelo/all templates/all app/all
  tests/mabo/com/all tests/mabo/aws/all)
build_clang() {
  phase "configure clang" cmake -S "$ROOT" -B "$BUILD/clang" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DMABO_BENCH=OFF "${NATIVE_LINK[@]}" >/dev/null &&
    phase "build clang (beside)" cmake --build "$BUILD/clang" -j "$JOBS" --target "${CLANG_TARGETS[@]}"
}
beside clang build_clang

# The Windows program: 32-bit, as shipped. Where 32-bit Wine cannot start
# (a kernel that cannot execute 32-bit code), the 32-bit build is compiled
# without its tests, and the tests are built for 64-bit Windows and run under
# 64-bit Wine instead.
# Under Wine a test program now and then fails to start at all (no output,
# a few hundredths of a second); a failed program is run again before it
# counts. The native run has no retry, so a real failure still shows there.
WINE_RETRY=(--repeat until-pass:3)
# The Windows test trees are folders of their own, apart from scripts/run.sh's
# shipped program.
phase "wine start" mabo_wine_start
if mabo_wine32_works "$BUILD/probe"; then
  if configure_build win32 "$BUILD/win32-test" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DMABO_BENCH=OFF \
       "${WINDOWS_TEST_FLAGS[@]}"; then
    run_ctest "wine (32-bit)" "$BUILD/win32-test" "${WINE_RETRY[@]}"
  else
    echo "win32 build failed"; status=1; summary+=("win32: build failed")
  fi
else
  echo "32-bit Wine cannot run on this machine; running the Windows tests as 64-bit programs"
  beside win32 configure_build "win32 (program, beside)" "$BUILD/win32-test" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DMABO_TESTS=OFF -DMABO_BENCH=OFF "${WINDOWS_BUILD_FLAGS[@]}"
  if configure_build win64 "$BUILD/win64-test" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" -DMABO_BENCH=OFF \
       "${WINDOWS_TEST_FLAGS[@]}"; then
    run_ctest "wine (64-bit)" "$BUILD/win64-test" "${WINE_RETRY[@]}"
  else
    echo "win64 build failed"; status=1; summary+=("wine (64-bit): build failed")
  fi
  if collect win32; then
    summary+=("win32: built (tests not runnable here)")
  else
    echo "win32 build failed"; status=1; summary+=("win32: build failed")
  fi
fi

if collect clang; then
  run_ctest "clang (foundation)" "$BUILD/clang/tests/mabo/com"
  run_ctest "clang (toolkit)" "$BUILD/clang/tests/mabo/aws"
else
  echo "clang build failed"; status=1; summary+=("clang: build failed")
fi
rm -rf "$besidedir"

# Where 32-bit Wine runs, the 64-bit road of the machines without it is still
# taken once: the 64-bit program alone (not its tests) and one end-to-end
# case on its program folder, started with the 64-bit loader.
if mabo_wine32_works "$BUILD/probe"; then
  if cmake -S "$ROOT" -B "$BUILD/win64" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" \
       -DMABO_BENCH=OFF >/dev/null &&
     cmake --build "$BUILD/win64" -j "$JOBS" --target programfolder; then
    echo "=== tests: wine (64-bit program) ==="
    if timeout 400 bash "$ROOT/tests/e2e/editor.sh" "$BUILD/win64/program" "$BUILD/win64/e2e_editor_edit" edit; then
      summary+=("wine (64-bit program): end-to-end case editor edit passed")
    else
      status=1; summary+=("wine (64-bit program): end-to-end case editor edit FAILED")
    fi
  else
    echo "win64 build failed"; status=1; summary+=("wine (64-bit program): build failed")
  fi
fi
mabo_wine_stop

echo
echo "=== summary ==="
for line in "${summary[@]}"; do echo "$line"; done
echo "--- time per phase (total $((SECONDS / 60))m$(printf %02d $((SECONDS % 60)))s)"
for line in "${times[@]}"; do echo "$line"; done
exit $status
