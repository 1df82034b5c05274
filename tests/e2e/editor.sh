#!/bin/bash
# End-to-end runs of the editor itself: the program folder as the build lays
# it out (data/ with the editor's program), a fresh copy for every case.
#
#   editor.sh PROGRAMDIR WORKDIR CASE
#
# CASE: start (the main window opens on the example with its menu bar),
#       edit (clicks on the staff and typed note letters insert notes; Save As
#             through the Wine dialog writes a file xmllint accepts),
#       midi (Export MIDI writes a file whose notes midicsv lists),
#       devices (Play without a MIDI device and Print without a printer show
#             their message and editing goes on),
#       close (closing with unsaved changes asks; Cancel keeps the window, No
#             ends the run),
#       nooptions (without options.xml the editor starts, and the file
#             exists after the run).
# Exits 77 (skipped) while the program folder has no note editor control.
set -u
program=$1 work=$2 case=$3
fixture=$(mktemp -d)
source "$(dirname "$0")/e2elib.sh"
rmdir "$fixture"

# The first run's options, whatever an earlier run left in the folder.
cp "$(dirname "$0")/../../data/options.xml" "$folder/options.xml"
[ "$case" = nooptions ] && rm -f "$folder/options.xml"
startprogram

main=""
for _ in $(seq 400); do
  main=$(xdotool search --name '^example\.xml - Mabo$' 2>/dev/null | head -1)
  [ -n "$main" ] && break
  if grep -q 'no creator knows the element "brevist"' "$folder/stderr" 2>/dev/null; then
    echo "e2e $case: skipped, the program has no note editor control"
    exit 77
  fi
  kill -0 "$pid" 2>/dev/null || fail "the program ended at its start"
  sleep 0.3
done
[ -n "$main" ] || fail "no main window on the example"
xdotool windowactivate --sync "$main" >/dev/null 2>&1
sleep 2

# The window's frame and menu bar are drawn by Wine inside its X window:
# the client area starts below them.
eval "$(xdotool getwindowgeometry --shell "$main")"
menux=$((X + 20)) menuy=$((Y + 32))
clientx=$((X + 8)) clienty=$((Y + 60))

# Opens the menu at $1 (x offset from the window) and chooses its item $2
# (1 = the first, separators not counted).
menu() {
  xdotool mousemove $((X + $1)) $menuy click 1
  sleep 0.5
  xdotool key --repeat "$2" --delay 100 Down
  xdotool key Return
}
# Types a path into the focused file dialog of name $1 and confirms it.
dialogpath() {
  local d
  d=$(waitwindow "$1" 60) || fail "no dialog $1"
  xdotool windowactivate --sync "$d" >/dev/null 2>&1
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
}
# Waits up to $2 seconds for a message box named $1; answers it with key $3.
answer() {
  local box
  box=$(waitwindow "$1" "$2") || fail "no message box $1"
  screenshot
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key --window "$box" "$3"
  sleep 1
}
# A window manager's close request, which the program may refuse.
closemain() { /usr/bin/python3 "$(dirname "$0")/closewindow.py" "$main" || fail "no close request"; }
# Answers dialogs until an error box shows (Wine may first show a dialog of
# its own, such as the page setup), then closes that box with Return.
untilerror() {
  local end=$((SECONDS + $1)) box other
  while [ $SECONDS -lt $end ]; do
    box=$(xdotool search --name '^Error$' 2>/dev/null | head -1)
    if [ -n "$box" ]; then
      screenshot
      xdotool windowactivate --sync "$box" >/dev/null 2>&1
      xdotool key --window "$box" Return
      sleep 1
      return 0
    fi
    other=$(xdotool getactivewindow 2>/dev/null)
    [ -n "$other" ] && [ "$other" != "$main" ] && xdotool key --window "$other" Escape
    sleep 1
  done
  fail "no error box"
}
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
modified() { waitwindow '^example\.xml \* - Mabo$' "$1" >/dev/null; }
typenotes() {
  xdotool mousemove $((clientx + 5)) $((clienty + 5))
  xdotool type --delay 150 "$1"
}

case $case in
  start)
    screenshot
    # The menu bar: its first menu opens a popup window of its own.
    before=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
    xdotool mousemove $menux $menuy click 1
    sleep 1
    after=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
    screenshot
    [ "$after" -gt "$before" ] || fail "the File menu did not open"
    xdotool key Escape Escape
    ;;
  edit)
    # A note on the top staff under the first bar, then four typed letters.
    xdotool mousemove $((clientx + 200)) $((clienty + 60)) click 1
    sleep 1
    typenotes "cdef"
    modified 20 || fail "no modified mark after the edits"
    screenshot
    menu 20 4
    dialogpath 'Save' "$(winpath "$work/out.xml")"
    waitwindow '^out\.xml - Mabo$' 60 >/dev/null || fail "the title does not show the saved file"
    xmllint --noout "$work/out.xml" || fail "out.xml is not well-formed"
    notes=$(xmllint --xpath 'count(//note)' "$work/out.xml")
    [ "$notes" -ge 43 ] || fail "out.xml holds $notes notes, not the example's 39 and the inserted ones"
    ;;
  midi)
    menu 20 5
    dialogpath 'Save' "$(winpath "$work/out.mid")"
    for _ in $(seq 60); do [ -s "$work/out.mid" ] && break; sleep 0.5; done
    ons=$(midicsv "$work/out.mid" 2>/dev/null | grep -c 'Note_on_c, [0-9]*, [0-9]*, [1-9]')
    [ "$ons" -eq 39 ] || fail "midicsv lists $ons notes, not 39"
    ;;
  devices)
    xdotool key F5
    untilerror 60
    typenotes "c"
    modified 20 || fail "editing stopped after Play"
    menu 20 6
    untilerror 90
    typenotes "d"
    xdotool search --name '^example\.xml \* - Mabo$' >/dev/null || fail "the window is gone after Print"
    ;;
  close)
    typenotes "c"
    modified 20 || fail "no modified mark"
    closemain
    answer '^Question$' 60 Escape
    sleep 2
    xdotool search --name '^example\.xml \* - Mabo$' >/dev/null || fail "Cancel did not keep the window"
    closemain
    answer '^Question$' 60 n
    waitexit 60
    [ "$status" -eq 0 ] || fail "exit status $status"
    ;;
  nooptions)
    closemain
    waitexit 60
    [ "$status" -eq 0 ] || fail "exit status $status"
    xmllint --noout "$folder/options.xml" || fail "no options.xml after the run"
    ;;
  *) fail "unknown case" ;;
esac
[ -s "$folder/stderr" ] && [ "$case" != devices ] && fail "reports in stderr"
rm -f "$work"/shot*.png
echo "e2e $case: ok"
