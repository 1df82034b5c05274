# Shared set-up of the build and run scripts: packages, Wine and a display.

MABO_PACKAGES=(cmake ninja-build g++ ccache libgtest-dev libgmock-dev googletest libbenchmark-dev
  libpugixml-dev liblua5.4-dev libxml2-utils libxml2-dev lilypond-fonts python3-freetype byacc g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine64 wine32:i386 xvfb xauth)
# clang: the second compiler of the test command.
MABO_PACKAGES+=(clang)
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
        wine32:i386) ;;  # optional where 32-bit code cannot run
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

mabo_wine32_works() {  # scratch folder: runs a tiny 32-bit program under Wine
  local dir=$1 cxx
  cxx=$(command -v i686-w64-mingw32-g++-posix || command -v i686-w64-mingw32-g++) || return 1
  mkdir -p "$dir"
  printf 'int main() { return 0; }\n' > "$dir/probe.cpp"
  "$cxx" -static -o "$dir/probe.exe" "$dir/probe.cpp" || return 1
  timeout 120 wine "$dir/probe.exe" >/dev/null 2>&1
}
