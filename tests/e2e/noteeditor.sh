#!/bin/bash
# End-to-end runs of the note editor on its scrolled painter (fixture
# folder "noteeditor": a long score in a "brevist" element).
#
#   noteeditor.sh PROGRAMDIR FIXTUREDIR WORKDIR CASE
#
# CASE: staves (five equally spaced lines per staff, and glyphs),
#       scroll (wheel and scroll bar down and back give the first picture),
#       click (a click on the empty staff, through the handler, shows a note).
set -u
program=$1 fixture=$2 work=$3 case=$4
source "$(dirname "$0")/e2elib.sh"

startprogram
win=$(waitwindow '^noteeditor$' 90) || fail "no window"
source "$(dirname "$0")/picturelib.sh"

# The editor's client area starts inside its 2-pixel edge and is 396 x 296
# less the scroll bars.
ox=2 oy=2

# The whole staves "top spacing" of the first column (from the left, every
# 17 pixels) that shows two of the same spacing.
findstaves() {
  local x tops
  for ((x = ox + 40; x < ox + 370; x += 17)); do
    tops=$(stafftops "$1" "$x" | awk '{ n[$2]++; t[$2] = t[$2] " " $1 } END { for (g in n) if (n[g] >= 2) { print g t[g]; exit } }')
    [ -n "$tops" ] && { echo "$x $tops"; return 0; }
  done
  return 1
}
# The columns holding a run of four dark rows (a note head, a stem, a clef:
# staff lines alone never stack so).
glyphcolumns() {
  convert "$1" -depth 8 txt:- | awk -F'[ ,:()]+' 'NR > 1 && $3 + $4 + $5 < 60 { d[$1 "," $2] = 1 }
    END { for (k in d) { split(k, p, ","); if (d[p[1] "," p[2]+1] && d[p[1] "," p[2]+2] && d[p[1] "," p[2]+3]) c[p[1]] = 1 }
          n = 0; for (x in c) n++; print n }'
}

# Two staves drawn, and the paint over.
twostaves() { findstaves "$last" >/dev/null && settled; }
waitfor 60 twostaves || fail "no two whole staves of one spacing"
first=$last
staves=$(findstaves "$first")
set -- $staves
col=$1 g=$2 top1=$3 top2=$4

case $case in
  staves)
    [ $((top2 - top1)) -gt $((4 * g)) ] || fail "staves overlap: $staves"
    n=$(glyphcolumns "$first")
    [ "$n" -ge 10 ] || fail "no glyphs: $n columns"
    ;;
  scroll)
    x=$((ox + 150)) y=$((oy + 150))
    for _ in $(seq 4); do press "$x" "$y" 5; done
    waitmoved || fail "the wheel did not scroll"
    stepback 4 press "$x" "$y" 4 || fail "wheel down and back differs from the first picture"
    barroundtrip $((ox + 388)) "$oy"
    ;;
  click)
    # The middle of the second (empty) staff; the note goes where the
    # editor puts the first note of an empty line.
    x=$((ox + 120)) y=$((top2 + 2 * g))
    # A note head stacks dark rows in several columns; the caret is one.
    area="300x$((12 * g))+$ox+$((top2 - 4 * g))"
    convert "$first" -crop "$area" +repage "$work/area1.png"
    before=$(glyphcolumns "$work/area1.png")
    press "$x" "$y"
    noteshown() {
      convert "$last" -crop "$area" +repage "$work/area2.png"
      after=$(glyphcolumns "$work/area2.png")
      [ "$after" -ge $((before + 5)) ]
    }
    waitfor 10 noteshown || fail "no note on the clicked staff ($before, then $after glyph columns)"
    ;;
  *) fail "unknown case" ;;
esac
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -f "$work"/shot*.png "$work"/win*.png "$work"/area*.png
echo "e2e $case: ok"
