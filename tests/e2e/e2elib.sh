# Shared part of the end-to-end runs of app.exe under Wine: sourced by each
# run script after it has set program, fixture, work and case. It copies the
# program folder and the fixture into a fresh work folder, starts an Xvfb
# display of its own and a throw-away Wine prefix with the crash dialog off
# (a crash is an exit status), and gives bounded waits. A failed run keeps
# its screenshots and its "stderr" in the work folder.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/env.sh"
MABO_PACKAGES=(xdotool imagemagick x11-utils locales libxml2-utils midicsv)
mabo_install_packages || { echo "e2e: packages missing"; exit 1; }

rm -rf "$work" && mkdir -p "$work"
folder=$work/program
mkdir -p "$folder"
cp -r "$program/." "$folder/"
# What an earlier run in the program folder reported is not this run's.
rm -f "$folder/stderr"
# A fixture with a program of its own runs it in place of the editor's.
[ -d "$fixture/data/lib" ] && rm -f "$folder"/data/lib/*.kl
cp -r "$fixture/." "$folder/"
# The Wine loader that fits the folder's app.exe, 32 or 64 bits: it runs the
# prefix's tools and the program.
wine=$(mabo_wine_loader "$folder/app.exe")
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The server chooses a free display itself and names it: runs that start
# together would otherwise pick the same number and share one display.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.2; done
[ -s "$work/display" ] || { echo "e2e $case: no display"; kill $xvfb; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
# The prefix (over a gigabyte) goes with the run; a failed run keeps its
# screenshots, "stderr" and logs, which are outside it.
cleanup() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  kill $xvfb 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
timeout 180 "$wine" wineboot --init >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# A caret that does not blink: pictures of a control with the keys settle.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null 2>&1

shot=0
screenshot() { shot=$((shot + 1)); import -window root "$work/shot$shot.png" >/dev/null 2>&1; }
fail() {
  echo "e2e $case: $*"
  screenshot
  [ -f "$folder/stderr" ] && { echo "--- stderr"; cat "$folder/stderr"; }
  # A run of random input says how to repeat it.
  [ -n "${repeat:-}" ] && echo "repeat it with: $repeat"
  exit 1
}
# Waits up to $2 seconds for a window whose name matches $1; prints its id.
waitwindow() {
  local end=$((SECONDS + $2)) id
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.3
  done
  return 1
}
# Waits up to $1 seconds for the program to end; its status in $status.
waitexit() {
  local end=$((SECONDS + $1))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $end ] && { kill "$pid"; wait "$pid"; fail "did not end in $1 s"; }
    sleep 0.3
  done
  wait "$pid"
  status=$?
}

# Waits up to $2 seconds for a box whose name matches $1, keeps a
# screenshot of it and answers it with key $3 (Return by default).
answerbox() {
  local box
  box=$(waitwindow "$1" "$2") || fail "no box $1"
  screenshot
  xdotool windowfocus --sync "$box" >/dev/null 2>&1
  xdotool key --window "$box" "${3:-Return}" 2>/dev/null
}
# Starts app.exe in the program folder; its process id in $pid.
startprogram() {
  (cd "$folder" && exec "$wine" ./app.exe "$@") >"$work/wine.log" 2>&1 &
  pid=$!
}
# Waits up to $2 seconds until no window's name matches $1.
waitgone() {
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    xdotool search --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}
# Types a path into the file dialog (named "Save..." or "Open...", $1) and
# confirms it; waits for the dialog to go. $3: milliseconds between the
# typed keys (20), more where the machine is busy.
dialogpath() {
  local d
  d=$(waitwindow "$1" 60) || fail "no dialog $1"
  xdotool windowfocus --sync "$d" >/dev/null 2>&1
  xdotool key ctrl+a
  xdotool type --delay "${3:-20}" "$2"
  xdotool key Return
  waitgone "$1" 30 || fail "the dialog $1 stays"
}
# The Windows form of a path, on Wine's drive Z:.
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
