#!/usr/bin/env bash
# Builds the Windows program and runs the editor's random-input soak alone,
# for MABO_SOAK_MINUTES (10 by default) with MABO_SOAK_SEED (random by
# default). A failed soak prints the command that repeats it; its
# screenshots, "stderr" and logs stay in the build's soak folder.
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MABO_BUILD:-$ROOT/build}
JOBS=${MABO_JOBS:-$(nproc)}
source "$ROOT/scripts/env.sh"
export MABO_SOAK_MINUTES=${MABO_SOAK_MINUTES:-10}

mabo_install_packages || exit 1

# The 32-bit program as shipped; where 32-bit Wine cannot start, the 64-bit
# build of the same program.
mabo_wine_start
if mabo_wine32_works "$BUILD/probe"; then
  dir=$BUILD/win32 toolchain=mingw-i686
else
  echo "32-bit Wine cannot run on this machine; the soak runs the 64-bit program"
  dir=$BUILD/win64 toolchain=mingw-x86_64
fi
mabo_wine_stop
cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain.cmake" >/dev/null || exit 1
cmake --build "$dir" -j "$JOBS" --target app programfolder || exit 1
exec bash "$ROOT/tests/e2e/soak.sh" "$dir/program" "$dir/soak"
