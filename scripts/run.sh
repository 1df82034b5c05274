#!/bin/bash
# Starts the editor under Wine on the caller's display: installs what it
# needs, cross-builds the Windows program, lays out its program folder
# (data/, the binding preludes and, only where none is there yet, a default
# options.xml) and runs app.exe there in the build's Wine prefix. The score
# of the last run opens, or the bundled example on the first.
#
#   scripts/run.sh [arguments of app.exe, e.g. -language:czech]
#
# MABO_BUILD chooses the build folder (default: build/ in the source tree),
# as for scripts/test.sh.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MABO_BUILD:-$ROOT/build}
source "$ROOT/scripts/env.sh"

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: the editor needs a display: set DISPLAY (an X server, or Xvfb for a virtual one)" >&2
  exit 2
fi

mabo_install_packages
cmake -S "$ROOT" -B "$BUILD/win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD/win32" --target programfolder

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${MABO_WINEPREFIX:-$BUILD/wineprefix}"
mkdir -p "$WINEPREFIX"
cd "$BUILD/win32/program"
exec wine ./app.exe "$@"
