#!/bin/bash
# Starts the editor under Wine on the caller's display: installs what it
# needs, cross-builds the Windows program (32-bit, or 64-bit where 32-bit
# Wine cannot start a program), lays out its program folder
# (data/, the binding preludes and, only where none is there yet, a default
# options.xml) and runs app.exe there in the build's Wine prefix. The score
# of the last run opens, or the bundled example on the first.
#
#   scripts/run.sh [arguments of app.exe, e.g. -language:czech]
#
# MABO_BUILD chooses the build folder (default: build/ in the source tree)
# and MABO_JOBS the build's parallel jobs (default: every core), as for
# scripts/test.sh.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MABO_BUILD:-$ROOT/build}
JOBS=${MABO_JOBS:-$(nproc)}
source "$ROOT/scripts/env.sh"

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: the editor needs a display: set DISPLAY (an X server, or Xvfb for a virtual one)" >&2
  exit 2
fi

mabo_install_packages
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${MABO_WINEPREFIX:-$BUILD/wineprefix}"
mkdir -p "$WINEPREFIX"
# A fresh prefix is made first, quietly: its set-up talks (a 64-bit loader
# alone misses syswow64's rundll32), which is none of the user's business.
[ -f "$WINEPREFIX/system.reg" ] ||
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || wine wineboot --init >/dev/null 2>&1 || true
# The 32-bit program as shipped; where 32-bit Wine cannot start a program
# (a kernel without 32-bit code), the 64-bit build of the same program.
if mabo_wine32_works "$BUILD/probe"; then
  dir=$BUILD/win32 toolchain=mingw-i686
else
  echo "run.sh: 32-bit Wine cannot run on this machine; building and running the 64-bit program"
  dir=$BUILD/win64 toolchain=mingw-x86_64
fi
# The first start compiles the whole program, minutes to over half an hour
# by the cores: the user is told why no window shows yet.
[ -f "$dir/program/app.exe" ] ||
  echo "run.sh: the first start builds the program in $dir ($JOBS jobs, MABO_JOBS sets them): this takes minutes, on few cores over half an hour"
cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain.cmake" >/dev/null
cmake --build "$dir" -j "$JOBS" --target programfolder

cd "$dir/program"
exec "$(mabo_wine_loader app.exe)" ./app.exe "$@"
