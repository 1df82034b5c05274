#!/bin/bash
# End-to-end run of modal windows and message boxes on the fixture program in
# modal/: a main window with a button, an edit and a menu; a second window
# opened modally by a shortcut; a third opened modally from the second; boxes
# from the menu, from the third window and from a timer.
#
#   modal.sh PROGRAMDIR FIXTUREDIR WORKDIR
#
# 1. While a modal window or a box is up, clicks and shortcuts on every
#    window below it run no handler (the handlers' log in the options).
# 2. A box takes its answer from the keyboard, without a click, also after
#    the window below it was resized.
# 3. When a modal window goes, the window below it is active again and the
#    control that had the keys has them again.
# 4. The second window, position "center", has its frame centred on the
#    screen.
set -u
program=$1 fixture=$2 work=$3 case=modal
source "$(dirname "$0")/e2elib.sh"

# Waits up to $2 seconds for the main window's title to end in the note $1.
waitnote() {
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "e2e modal main $1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.3
  done
  return 1
}
# Waits for note $1 or fails with what the title shows.
expectnote() { waitnote "$1" 30 || fail "no note $1: the title reads '$(xdotool getwindowname "$main")'"; }
# A click at $2 $3 in window $1's X window (the menu bar and client area,
# no frame without a window manager).
clickat() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
# Keys typed into X window $1; Wine gives them to the window that Windows
# has active, whichever X window has the focus.
keys() {
  xdotool windowfocus --sync "$1" >/dev/null 2>&1
  shift
  xdotool key --delay 150 "$@"
  sleep 0.3
}
# Input that must run no handler: a click on the main window's button and
# its edit, its shortcuts, and clicks on the windows $@ above it.
blocked() {
  clickat "$main" 60 45
  clickat "$main" 40 92
  keys "$main" ctrl+b ctrl+w ctrl+m ctrl+t
  local w
  for w in "$@"; do clickat "$w" 60 75; done
}

startprogram
main=$(waitwindow '^e2e modal main$' 120) || fail "no main window"
sleep 1
# The button sits under the menu bar at client (10, 10), the edit at (10, 60),
# which has the keys when the second window opens.
clickat "$main" 60 45
expectnote bt
clickat "$main" 40 92
keys "$main" a
screenshot

# 1 and 3: the second window, modal over the main one.
keys "$main" ctrl+w
expectnote w2
second=$(waitwindow '^e2e modal second$' 30) || fail "no second window"
sleep 1
screenshot
blocked
clickat "$second" 40 22
keys "$second" n
expectnote w3
third=$(waitwindow '^e2e modal third$' 30) || fail "no third window"
sleep 1
blocked "$second"
# A box from the third window blocks it too.
clickat "$third" 60 25
expectnote box3
screenshot
blocked "$second" "$third"
answerbox '^Question$' 30 y
expectnote y
clickat "$third" 60 75
expectnote w3end
# Keys typed while Wine still closes a window may go to it.
waitgone '^e2e modal third$' 30 || fail "the third window stays"
keys "$second" x
expectnote w2:X
clickat "$second" 60 75
expectnote back
waitgone '^e2e modal second$' 30 || fail "the second window stays"

# 1 and 2: boxes from the menu and from a timer. A window resized below a
# box leaves the keys with the box.
keys "$main" z ctrl+m
expectnote box
xdotool windowsize "$main" 320 240
blocked
answerbox '^Question$' 30 n
expectnote n
keys "$main" ctrl+t
expectnote timerbox
blocked
answerbox '^Question$' 30 Escape
expectnote c
clickat "$main" 60 45
expectnote bt
screenshot

/usr/bin/python3 "$(dirname "$0")/closewindow.py" "$main" || fail "no close request"
waitexit 60
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$folder/stderr" ] && fail "errors were reported"
option() { xmllint --xpath "string(/options/@$1)" "$folder/options.xml" 2>/dev/null; }
[ "$(option ended)" = yes ] || fail "the run did not end normally"
log=$(option log)
[ "$log" = 'bt;w2;w3;box3;y;w3end;w2:X;w2end;back;box;n;timerbox;c;bt;' ] || fail "handlers run: '$log'"
# Wine's edits select their text when they get the focus back.
[[ "$(option typed)" =~ ^a?z$ ]] || fail "typed into the main window: '$(option typed)'"
[[ "$(option typed2)" =~ ^n?x$ ]] || fail "typed into the second window: '$(option typed2)'"

# 4. The frame as the program read it, against the screen.
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
IFS=, read -r x y w h <<<"$(option second)"
[ -n "$h" ] || fail "no place of the second window: '$(option second)'"
dx=$((2 * x + w - sw)) dy=$((2 * y + h - sh))
[ ${dx#-} -le 6 ] && [ ${dy#-} -le 6 ] ||
  fail "the second window's frame ${w}x$h+$x+$y is not centred on the ${sw}x$sh screen"
rm -f "$work"/shot*.png
echo "e2e $case: ok"
