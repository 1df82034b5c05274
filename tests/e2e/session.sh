#!/usr/bin/env bash
# The display and the Wine prefix of the end-to-end runs. Booting a fresh
# prefix takes a quarter of a minute, so the cases that run one at a time
# share one prefix and one display, set up once by the ctest fixture:
#
#   session.sh start DIR    a display and a booted prefix in DIR
#   session.sh stop DIR     ends them and removes the prefix
#   session.sh run DIR CMD  runs CMD in them (test programs that must be
#                           the only program on their display)
#
# Sourced (by e2elib.sh), it only defines the functions; a case run on its
# own, or one that runs beside others (the soak), makes a session of its own.

# Starts an Xvfb display, which chooses a free number itself and names it
# in file $1; its process id in $xvfb, DISPLAY set once it answers.
session_display() {
  local file=$1
  setsid Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$file" 2>/dev/null </dev/null &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$file" ] && break; sleep 0.2; done
  [ -s "$file" ] || { kill $xvfb 2>/dev/null; return 1; }
  export DISPLAY=:$(head -1 "$file")
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
}

# The Wine probe and loaders; e2elib.sh has them already.
declare -F mabo_wine_tools >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"

# Boots the prefix in $WINEPREFIX with the crash dialog off (a crash is an
# exit status) and a caret that does not blink (pictures of a control with
# the keys settle). $1: the scratch folder of the probe that chooses the
# loader of Wine's tools (mabo_wine_tools), kept between runs.
session_prefix() {
  local tools
  tools=$(mabo_wine_tools "$1")
  session_wine "$tools" timeout 180 wineboot --init
  session_wine "$tools" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  session_wine "$tools" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f
}
# Wine's own tools with loader $1, quietly.
session_wine() {
  local loader=$1 t=()
  shift
  [ "$1" = timeout ] && { t=(timeout "$2"); shift 2; }
  "${t[@]}" "$loader" "$@" >/dev/null 2>&1
  return 0
}

session_env() {  # DIR: the shared session's prefix
  export WINEPREFIX=$1/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# Joins the shared session in DIR if it is up: its display and prefix.
# The pointer goes back to the middle of the screen, where a fresh display
# has it.
session_join() {
  local dir=$1
  [ -s "$dir/display" ] && [ -d "$dir/wineprefix" ] || return 1
  export DISPLAY=:$(head -1 "$dir/display")
  xdpyinfo >/dev/null 2>&1 || return 1
  session_env "$dir"
  xdotool mousemove 512 384 >/dev/null 2>&1
  return 0
}

# What a case leaves in the shared session ends with it; the prefix stays.
session_leave() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
}

session_start() {
  local dir=$1
  session_stop "$dir"
  mkdir -p "$dir"
  session_display "$dir/display" || { echo "e2e: no display"; return 1; }
  echo "$xvfb" >"$dir/xvfb.pid"
  session_env "$dir"
  session_prefix "$(dirname "$dir")/probe"
  # The registry is on disk once the server has ended.
  wineserver -w >/dev/null 2>&1
  [ -f "$WINEPREFIX/system.reg" ] || { echo "e2e: the Wine prefix did not boot"; return 1; }
}

session_stop() {
  local dir=$1
  [ -d "$dir" ] || return 0
  if [ -d "$dir/wineprefix" ]; then
    session_env "$dir"
    session_leave
  fi
  [ -s "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
  rm -rf "$dir"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  case ${1:-} in
    start) session_start "$2" ;;
    stop) session_stop "$2" ;;
    run)
      dir=$2
      shift 2
      session_join "$dir" || { echo "e2e: the session in $dir is not up"; exit 1; }
      "$@"
      rc=$?
      session_leave
      exit $rc ;;
    *) echo "usage: session.sh start|stop|run DIR [CMD...]" >&2; exit 2 ;;
  esac
fi
