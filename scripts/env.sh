# Shared set-up of the build and run scripts: packages, Wine and a display.

MABO_PACKAGES=(cmake ninja-build g++ ccache libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpugixml-dev liblua5.4-dev libxml2-utils libxml2-dev lilypond-fonts python3-freetype byacc g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine64 wine32:i386 xvfb xauth)
# clang: the second compiler of the test command.
MABO_PACKAGES+=(clang)
# lld: the native test trees' linker.
MABO_PACKAGES+=(lld)
# PCRE2: the peer of the regular-expression benchmark.
MABO_PACKAGES+=(libpcre2-dev)
# MIDI: midicsv checks written files in the tests; abc2midi is the peer of the
# MIDI export benchmark, abcm2ps that of the layout benchmark.
MABO_PACKAGES+=(midicsv abcmidi abcm2ps)
# The end-to-end runs of the Windows program: windows by name, screenshots,
# the display's state.
MABO_PACKAGES+=(xdotool imagemagick x11-utils locales)
# A window manager's close request in the end-to-end runs.
MABO_PACKAGES+=(python3-xlib)
# Printing to a spooler's PDF queue in the end-to-end runs, and drawing
# the printed pages.
MABO_PACKAGES+=(cups-daemon printer-driver-cups-pdf poppler-utils)
# 32-bit Wine reaches the spooler through the 32-bit CUPS library; without
# it the 32-bit program sees no printer.
MABO_PACKAGES+=(libcups2:i386)

mabo_install_packages() {
  local missing=()
  for p in "${MABO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -q >/dev/null || return 1
  # Post-install triggers of i386 packages may fail where the kernel cannot
  # execute 32-bit code; the packages themselves are still installed.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/mabo-apt.log 2>&1
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || {
      case "$p" in
        wine32:i386 | libcups2:i386) ;;  # optional where 32-bit code cannot run
        *) echo "could not install $p (see /tmp/mabo-apt.log)"; return 1 ;;
      esac
    }
  done
}

mabo_wine_start() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="${MABO_WINEPREFIX:-$BUILD/wineprefix}"
  mkdir -p "$WINEPREFIX"
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    local n=97
    while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    MABO_XVFB_PID=$!
    export DISPLAY=:$n
    sleep 1
  fi
  # Create the prefix once, before tests run in parallel.
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || wine wineboot --init >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || true
}

mabo_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${MABO_XVFB_PID:-}" ]; then kill "$MABO_XVFB_PID" 2>/dev/null; unset MABO_XVFB_PID; unset DISPLAY; fi
}

# Whether 32-bit Wine can start a program here: it cannot where the kernel
# does not execute 32-bit code. The argument is a scratch folder, which also
# keeps the answer for this kernel and loader, so the test command and the
# first command do not ask again. MABO_WINE32=0 (or 1) gives the answer
# instead, to try the 64-bit road on a machine that has both.
mabo_wine32_works() {
  local dir=$1 cxx key
  case ${MABO_WINE32:-} in
    0) return 1 ;;
    1) return 0 ;;
  esac
  key="$(uname -srvm) $(ls -lL /usr/lib/wine/wine 2>/dev/null)"
  if [ -f "$dir/answer" ] && [ "$(head -1 "$dir/answer")" = "$key" ]; then
    [ "$(sed -n 2p "$dir/answer")" = yes ]
    return
  fi
  cxx=$(command -v i686-w64-mingw32-g++-posix || command -v i686-w64-mingw32-g++) || return 1
  mkdir -p "$dir"
  # Files of this shell's own: runs that start at once may ask together.
  local probe=$dir/probe.$$
  printf 'int main() { return 0; }\n' > "$probe.cpp"
  "$cxx" -static -o "$probe.exe" "$probe.cpp" || { rm -f "$probe".*; return 1; }
  timeout 120 wine "$probe.exe" >/dev/null 2>&1
  local rc=$?
  # Kept: a run, and a loader the kernel cannot execute (126); a slow or
  # odd failure is asked again next time.
  case $rc in
    0) printf '%s\nyes\n' "$key" > "$probe.answer" ;;
    126) printf '%s\nno\n' "$key" > "$probe.answer" ;;
  esac
  [ -f "$probe.answer" ] && mv "$probe.answer" "$dir/answer"
  rm -f "$probe".*
  [ $rc -eq 0 ]
}

# The loader of Wine's own tools (wineboot, reg): "wine" where 32-bit Wine
# starts programs, the 64-bit loader where the kernel cannot execute the
# 32-bit one. The argument is mabo_wine32_works's scratch folder.
mabo_wine_tools() {
  if [ -x /usr/lib/wine/wine64 ] && ! mabo_wine32_works "$1"; then
    echo /usr/lib/wine/wine64
  else
    echo wine
  fi
}

# The Wine loader for a Windows program, from its PE header: Debian's "wine"
# takes the 32-bit loader whenever it is installed, so a 64-bit program
# needs the 64-bit loader by its own name.
mabo_wine_loader() {  # program.exe
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$offset" ] && machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  if [ "${machine:-}" = 8664 ] && [ -x /usr/lib/wine/wine64 ]; then
    echo /usr/lib/wine/wine64
  else
    echo wine
  fi
}
