# Shared part of the end-to-end runs of app.exe under Wine: sourced by each
# run script after it has set program, fixture, work and case. It copies the
# program folder and the fixture into a fresh work folder, starts an Xvfb
# display and a Wine prefix (session.sh), and gives bounded waits. A failed
# run keeps its screenshots and its "stderr" in the work folder.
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
# The Wine loader that fits the folder's app.exe, 32 or 64 bits.
wine=$(mabo_wine_loader "$folder/app.exe")
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
# The cases that run one at a time share the session of the ctest fixture
# (MABO_E2E_SESSION); others make their own display and a throw-away prefix
# (over half a gigabyte). A failed run keeps its screenshots, "stderr" and
# logs, which are outside the prefix.
if [ -n "${MABO_E2E_SESSION:-}" ] && session_join "$MABO_E2E_SESSION"; then
  cleanup() { session_leave; }
  trap cleanup EXIT
else
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  session_display "$work/display" || { echo "e2e $case: no display"; exit 1; }
  cleanup() {
    session_leave
    kill $xvfb 2>/dev/null
    rm -rf "$WINEPREFIX"
  }
  trap cleanup EXIT
  session_prefix "$(dirname "$work")/probe"
fi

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
