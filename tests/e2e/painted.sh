#!/bin/bash
# End-to-end runs of the painted controls: a paint box drawn by a script's
# onpaint handler inside a scroll box (fixture folder "painted").
#
#   painted.sh PROGRAMDIR FIXTUREDIR WORKDIR CASE
#
# CASE: staves (five equally spaced lines per staff and the note heads),
#       scroll (the scroll bar down and back gives the first picture again),
#       click (a click on a staff, through the handler, shows a new note).
set -u
program=$1 fixture=$2 work=$3 case=$4
source "$(dirname "$0")/e2elib.sh"

startprogram
win=$(waitwindow '^painted$' 90) || fail "no window"
source "$(dirname "$0")/picturelib.sh"

# Where the paint box's (0, 0) is in the window's picture, from the first
# staff (its top line at 30, from x = 10): "$ox $oy".
findorigin() {
  local x=$(($(identify -format %w "$1") / 2)) top
  top=$(stafftops "$1" "$x" | awk '$2 == 10 { print $1; exit }')
  [ -n "$top" ] || fail "no staff in the picture"
  local left
  left=$(row "$1" "$top" | awk '$2 + $3 + $4 < 60 { run = run + 1; if (run == 100) { print $1 - 99; exit } } $2 + $3 + $4 >= 60 { run = 0 }')
  [ -n "$left" ] || fail "no staff line in row $top"
  ox=$((left - 10)) oy=$((top - 30))
}

# The first staff drawn, and the paint over.
paintedstaff() { stafftops "$last" $(($(identify -format %w "$last") / 2)) | awk '$2 == 10' | grep -q . && settled; }
waitfor 60 paintedstaff || fail "no staff in the window"
first=$last
findorigin "$first"

case $case in
  staves)
    tops=$(stafftops "$first" $((ox + 200)) | awk '$2 == 10 { print $1 }' | tr '\n' ' ')
    set -- $tops
    [ $# -ge 2 ] || fail "fewer than two whole staves: $tops"
    [ $(($2 - $1)) = 120 ] || fail "staves not 120 apart: $tops"
    # The note heads of the first two staves.
    for s in 0 1; do
      p=$(pixel "$first" $((ox + 66 + s * 12)) $((oy + 30 + s * 120 + 19)))
      [ "$p" = "0 0 0" ] || fail "no note head on staff $((s + 1)): $p"
    done
    ;;
  scroll)
    # The box's client area is 396 x 296 with the vertical bar at its right.
    barroundtrip $((ox + 388)) "$oy"
    ;;
  click)
    x=$((ox + 200)) y=$((oy + 150 + 20))
    [ "$(pixel "$first" "$x" "$y")" != "0 0 255" ] || fail "blue before the click"
    press "$x" "$y"
    blue() { [ "$(pixel "$last" "$x" "$y")" = "0 0 255" ]; }
    waitfor 10 blue || fail "no note where the click was: $(pixel "$last" "$x" "$y")"
    ;;
  *) fail "unknown case" ;;
esac
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -f "$work"/shot*.png "$work"/win*.png "$work"/area*.png
echo "e2e $case: ok"
