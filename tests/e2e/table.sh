#!/bin/bash
# End-to-end runs of the table view: 100,000 rows from a script model that
# is bound after the window's first paint and held only by the table
# (fixture folder "table"). The window's title shows the row of the last chosen cell.
#
#   table.sh PROGRAMDIR FIXTUREDIR WORKDIR CASE
#
# CASE: rows (the header's titles and the rows' grid and texts are drawn),
#       keys (PgDn moves a page and again a page; PgUp back gives the first
#       picture again),
#       click (a click in a row selects its cell, and the row is reported).
set -u
program=$1 fixture=$2 work=$3 case=$4
source "$(dirname "$0")/e2elib.sh"

startprogram
win=$(waitwindow '^table$' 90) || fail "no window"
source "$(dirname "$0")/picturelib.sh"

# The rows' horizontal grid lines in picture $1: of the picture's rows with a
# dark run of 200 pixels or more (frames and edges among them), the longest
# evenly spaced series, at the most common spacing.
gridlines() {
  convert "$1" -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { y = $2
      if (y != last) { run = 0; last = y }
      run = $3 + $4 + $5 < 100 ? run + 1 : 0
      if (run == 200) print y }' |
    awk '{ ys[n++] = $1 } END {
      for (i = 1; i < n; i++) count[ys[i] - ys[i - 1]]++
      for (d in count) if (d > 1 && count[d] > best) { best = count[d]; pitch = d }
      if (!pitch) exit
      for (i = 0; i < n; i++) { len[i] = 1; for (j = 0; j < i; j++) if (ys[i] - ys[j] == pitch) len[i] = len[j] + 1 }
      top = 0
      for (i = 1; i < n; i++) if (len[i] > len[top]) top = i
      for (k = len[top] - 1; k >= 0; k--) print ys[top] - k * pitch }'
}
# For each whole row between grid lines $4... of picture $1, its number and
# the dark pixels between columns $2 and $3, off the grid lines themselves:
# one pass over the picture, however many rows it shows (a process per
# pixel row took minutes on a loaded machine).
darkrows() {
  local picture=$1 a=$2 b=$3
  shift 3
  convert "$picture" -depth 8 txt:- |
    awk -F'[ ,:()]+' -v a="$a" -v b="$b" -v lines="$*" '
      BEGIN { n = split(lines, l, " ")
              for (r = 2; r < n; r++) for (y = l[r] + 2; y < l[r + 1] - 1; y++) of[y] = r - 1 }
      NR > 1 && ($2 in of) && $1 >= a && $1 <= b && $3 + $4 + $5 < 200 { dark[of[$2]]++ }
      END { for (r = 1; r + 1 < n; r++) print r, dark[r] + 0 }'
}
title() { xdotool getwindowname "$win" 2>/dev/null; }
waittitle() { waitwindow "^$1\$" 10 >/dev/null || fail "title '$(title)', not '$1'"; }

# Rows drawn: ten grid lines at least, and the paint over.
drawn() { [ "$(gridlines "$last" | wc -l)" -ge 10 ] && settled; }
waitfor 60 drawn || fail "no rows in the window: grid lines at $(gridlines "$last" | tr '\n' ' ')"
first=$last
set -- $(gridlines "$first")
lines=("$@")
pitch=$((lines[1] - lines[0]))
for ((i = 2; i < ${#lines[@]}; i++)); do
  [ $((lines[i] - lines[i - 1])) = "$pitch" ] || fail "grid lines not evenly spaced: ${lines[*]}"
done
[ "$pitch" -ge 12 ] || fail "rows $pitch pixels high"
# The borders of the first two columns: the dark columns of the row just
# under the second grid line, beyond the window's frame.
set -- $(row "$first" $((lines[1] + 2)) | awk '$2 + $3 + $4 < 100 && $1 > 3 { print $1 }' | head -3)
[ $# -ge 3 ] || fail "no column borders in the rows"
colleft=$1 colright=$2 secondright=$3
# A point of cell (row r in the picture) in the first column, the middle of
# its row, and a point of its fill above the text and inside the selection's
# outline, at the right of a column whose right border is $2.
cellx=$(((colleft + colright) / 2))
celly() { echo $((lines[0] + $1 * pitch + pitch / 2)); }
fillat() { pixel "$last" $(($2 - 4)) $((lines[0] + $1 * pitch + 4)); }

case $case in
  rows)
    # Texts in the first column of every whole row: dark pixels between the
    # grid lines, off the lines themselves.
    while read -r r n; do
      [ "$n" -ge 5 ] || fail "no text in row $r (between rows ${lines[r]} and ${lines[r + 1]})"
    done < <(darkrows "$first" $((colleft + 2)) $((colright - 2)) "${lines[@]}")
    # The header band, above the first grid line: a row through its titles
    # crosses, darker than its gray, the frame's two edges, and each of the
    # four cells' title and border; without columns only the two edges.
    hy=$((lines[0] / 2))
    groups=$(row "$first" "$hy" | awk '$2 + $3 + $4 < 450 { if (!n || $1 > lastx + 6) n++; lastx = $1 } END { print n + 0 }')
    [ "$groups" -ge 8 ] || fail "the header shows $groups marks, not its four titles"
    ;;
  keys)
    # A click on the selected cell gives the table the focus and changes
    # nothing in the picture.
    press "$cellx" "$(celly 0)"
    waittitle "table row 0"
    waitback || fail "a click on the selected cell changed the picture"
    xdotool windowfocus --sync "$win" >/dev/null 2>&1
    xdotool key --window "$win" Next
    waitmoved || fail "PgDn did not move"
    t=$(title)
    page=${t#table row }
    [ "$page" -ge 10 ] 2>/dev/null || fail "PgDn went to '$t'"
    xdotool key --window "$win" Next
    waittitle "table row $((2 * page))"
    waitmoved || fail "the second PgDn did not move"
    xdotool key --window "$win" Prior
    waittitle "table row $page"
    xdotool key --window "$win" Prior
    waittitle "table row 0"
    waitback || fail "PgUp back does not give the first picture"
    ;;
  click)
    cyan="0 255 255"
    [ "$(fillat 0 "$colright")" = "$cyan" ] || fail "the first cell is not selected: $(fillat 0 "$colright")"
    [ "$(fillat 3 "$secondright")" != "$cyan" ] || fail "selected before the click"
    press $((secondright - 8)) "$(celly 3)"
    waittitle "table row 3"
    selected() { [ "$(fillat 3 "$secondright")" = "$cyan" ] && [ "$(fillat 0 "$colright")" != "$cyan" ]; }
    waitfor 10 selected || fail "the clicked cell is not selected: $(fillat 3 "$secondright")"
    ;;
  *) fail "unknown case" ;;
esac
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -f "$work"/shot*.png "$work"/win*.png
echo "e2e $case: ok"
