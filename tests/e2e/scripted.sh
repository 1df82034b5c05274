# The scripted run of the editor, sourced by editor.sh for its case
# "scripted" with the main window on the example: a new score whose second
# line is removed, added again and given the bass clef in the
# line-properties dialog; notes clicked on both staves at rows read from
# the picture and typed as letters; Save As, Export MIDI and Exit; the
# files checked against what was put in; a second run in the same program
# folder reopens the score and shows the same picture.

# The tone written $2 staff steps below the middle line of a line whose
# middle line holds tone $1, without a key signature.
tonebelow() {
  awk -v ref="$1" -v step="$2" 'BEGIN { split("0 2 4 5 7 9 11", s); for (i = 1; i <= 7; i++) at[s[i]] = i - 1
    d = int(ref / 12) * 7 + at[ref % 12] - step; print int(d / 7) * 12 + s[d % 7 + 1] }'
}
# The pointer's offset from the middle line that the editor reads as step
# $1 below it: the middle of the step's band (the editor truncates
# (y + u / 2) / u, u being half the spacing), so that a pixel either way
# gives the same step.
steprow() {
  local k=$1 u=$((gap / 2)) h=$((gap / 4))
  if [ "$k" -eq 0 ]; then
    echo $((-h))
  elif [ "$k" -gt 0 ]; then
    echo $((k * u - h + (u - 1) / 2))
  else
    echo $((k * u - h - (u - 1) / 2))
  fi
}
# Waits up to $1 seconds for a settled picture other than $before.
waitchange() {
  previous=
  changed() { ! same "$before" "$last" && settled; }
  waitfor "$1" changed
}
# Clicks step $2 of staff $1 (1 = the top one) half a spacing before the
# staff's right end, which lies right of every note of the staff (and
# before its system ends), and waits for the note to show. The tone it
# must give goes to the staff's list in $expect1 or $expect2.
clicknote() {
  local top=${tops[$1 - 1]} end
  end=$(row "$last" "$top" | awk '$2 + $3 + $4 < 60 { x = $1 } END { print x }')
  [ -n "$end" ] || fail "no staff $1 in the picture"
  before=$last
  xdotool mousemove --window "$main" $((end - gap / 2)) $((top + 2 * gap + $(steprow "$2"))) click 1
  waitchange 20 || fail "the click on staff $1 shows no note"
  eval "expect$1+=($(tonebelow "${middle[$1 - 1]}" "$2"))"
}
# The bands of rows of picture $1 that hold nearly black pixels (rows at
# most three apart joined): "top bottom left right" of each.
bands() {
  convert "$1" -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $3 + $4 + $5 < 60 { d[$2] = 1; if (!($2 in l) || $1 < l[$2]) l[$2] = $1; if ($1 > r[$2]) r[$2] = $1 }
      END { t = -1; for (y = 0; y <= 10000; y++) if (d[y]) {
              if (t < 0 || y > b + 3) { if (t >= 0) print t, b, m, n; t = y; m = l[y]; n = r[y] }
              b = y; if (l[y] < m) m = l[y]; if (r[y] > n) n = r[y] }
            if (t >= 0) print t, b, m, n }'
}
# Chooses the bass clef in the line-properties dialog and confirms it. The
# dialog's text, top down: the clef group's caption, its two radio
# buttons, then the other fields; OK is the left one of the last row. The
# checked button's dot is its leftmost black, left of the other's text.
bassclef() {
  local d pic=$work/dialog.png end b treble bass ok okx
  d=$(waitwindow '^Line properties$' 30) || fail "no line-properties dialog"
  end=$((SECONDS + 20))
  until import -window "$d" "$pic" 2>/dev/null && b=$(bands "$pic") && [ "$(echo "$b" | wc -l)" -ge 5 ]; do
    [ $SECONDS -lt $end ] || fail "the line-properties dialog shows no fields"
    sleep 0.3
  done
  treble=($(echo "$b" | sed -n 2p)) bass=($(echo "$b" | sed -n 3p)) ok=($(echo "$b" | tail -1))
  [ "${treble[2]}" -lt "${bass[2]}" ] || fail "the dialog does not show the treble clef checked"
  # The dialog's activation must not come between a click's press and
  # release.
  xdotool windowfocus --sync "$d" >/dev/null 2>&1
  xdotool mousemove --window "$d" $((bass[2] + 4)) $(((bass[0] + bass[1]) / 2)) click 1
  until import -window "$d" "$pic" 2>/dev/null && b=$(bands "$pic") &&
    [ "$(echo "$b" | sed -n 3p | cut -d' ' -f3)" -lt "$(echo "$b" | sed -n 2p | cut -d' ' -f3)" ]; do
    [ $SECONDS -lt $end ] || fail "the bass clef's button is not checked"
    sleep 0.3
  done
  okx=$(convert "$pic" -crop "$(($(identify -format %w "$pic") / 2))x$((ok[1] - ok[0] + 1))+0+${ok[0]}" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $3 + $4 + $5 < 60 { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
      END { if (min != "") print int((min + max) / 2) }')
  [ -n "$okx" ] || fail "no OK button in the dialog"
  xdotool mousemove --window "$d" "$okx" $(((ok[0] + ok[1]) / 2)) click 1
  waitgone '^Line properties$' 10 && return
  # A click now and then goes nowhere; the dialog's Return is the same OK.
  echo "e2e $case: the click on OK did not close the dialog; Return instead"
  screenshot
  xdotool windowfocus --sync "$d" >/dev/null 2>&1
  xdotool key --window "$d" Return
  waitgone '^Line properties$' 20 || fail "OK did not close the dialog"
}
# The editor's area of the last picture (below the menu bar) as $1.
editorarea() { convert "$last" -crop "${WIDTH}x$((HEIGHT - bar))+0+$bar" +repage "$1"; }
# The keys leave the program: no control of it has the focus or a caret.
unfocus() { xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')" 2>/dev/null; }

# Waits for $1 whole staves in the window; their tops in $tops, their
# spacing in $gap.
waitstavecount() {
  count() { tops=($(staves "$last" | awk '{ print $1 }')); [ ${#tops[@]} -eq "$n" ]; }
  local n=$1
  waitfor 30 count || fail "no $n staves in the window"
  gap=$(staves "$last" | awk 'NR == 1 { print $2 }')
}
# Makes line $1 (1 = the top one) the cursor's line: a click on its clef in
# select mode.
selectline() {
  local top=${tops[$1 - 1]} left
  left=$(row "$last" $((top + 2 * gap)) | awk '$2 + $3 + $4 < 60 { print $1; exit }')
  menu 7 2
  xdotool mousemove --window "$main" $((left + gap)) $((top + 2 * gap)) click 1
  menu 7 2
}

# 1. A new score (a treble and a bass line); the second line removed and
#    added again, and given the bass clef in the line-properties dialog.
#    Each time the line is chosen by a click, away from the cursor's.
menu 1
waitwindow '^Untitled - Mabo$' 30 >/dev/null || fail "New did not give an untitled score"
waitstavecount 2
selectline 2
menu 2 3
waitwindow '^Untitled \* - Mabo$' 30 >/dev/null || fail "Remove line did not change the score"
waitstavecount 1
menu 1 3
waitstavecount 2
selectline 2
before=$last
menu 3 3
bassclef
waitchange 20 || fail "the bass clef does not show"
middle=(71 50)

# 2. Notes clicked on both staves, then letters typed at the cursor, which
#    is still at the start of the second line: they go before its clicked
#    notes. The pointer waits outside the score meanwhile, which leaves no
#    hover preview after the typed notes' paint.
expect1=() expect2=()
for step in 0 -3 4; do clicknote 1 "$step"; done
for step in 0 2 -4; do clicknote 2 "$step"; done
xdotool mousemove --window "$main" $((WIDTH - 10)) $((HEIGHT - 10))
before=$last
typenotes "-cdef"
expect2=(48 50 52 53 "${expect2[@]}")
waitchange 30 || fail "the typed notes do not show"
before=$last
unfocus
waitchange 5 || true
editorarea "$work/before.png"

# 3. Save As, Export MIDI, Exit (a question, which a saved score should
#    not raise, is answered No).
menu 4
dialogpath '^Save' "$(winpath "$work/out.xml")"
waitwindow '^out\.xml - Mabo$' 60 >/dev/null || fail "the title does not show the saved file"
menu 5
dialogpath '^Save' "$(winpath "$work/out.mid")"
waitfile "$work/out.mid" 30 || fail "no out.mid"
menu 7
end=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null; do
  xdotool search --name '^Question$' >/dev/null 2>&1 && { echo "e2e $case: Exit asked about a saved score"; answer '^Question$' 10 n; }
  [ $SECONDS -lt $end ] || fail "Exit did not end the program"
  sleep 0.3
done
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$folder/stderr" ] && fail "reports in stderr"

# 4. The score file.
xml=$work/out.xml
[ "$(head -1 "$xml")" = '<?xml version="1.0" encoding="Windows-1250"?>' ] || fail "out.xml's first line: $(head -1 "$xml")"
xmllint --noout "$xml" || fail "out.xml is not well-formed"
xpath() { xmllint --xpath "$1" "$xml" 2>/dev/null; }
[ "$(xpath 'name(/*)')" = notepart ] || fail "the root is $(xpath 'name(/*)')"
[ "$(xpath 'count(/notepart/lines/line)')" = 2 ] || fail "out.xml holds $(xpath 'count(/notepart/lines/line)') lines"
# Line 1 comes from File > New with the example's settings; line 2 from
# Score > Add line with those of the example's first line, its clef set in
# the line dialog.
for i in 1 2; do
  want="0||0|100|0|5"; [ $i = 2 ] && want="0|bas|0|100|0|5"
  attrs=$(xpath "concat(/notepart/lines/line[$i]/@pr, '|', /notepart/lines/line[$i]/@cleftype, '|', /notepart/lines/line[$i]/@doactava, '|',
    /notepart/lines/line[$i]/@velocity, '|', /notepart/lines/line[$i]/@instrument, '|', count(/notepart/lines/line[$i]/@*))")
  [ "$attrs" = "$want" ] || fail "line $i's attributes: $attrs"
  [ "$(xpath "count(/notepart/lines/line[$i]/elems/*)")" = "$(xpath "count(/notepart/lines/line[$i]/elems/note[@ligatura = 0])")" ] ||
    fail "line $i holds more than untied notes"
  # The notes in time: the expected tones, a quarter each, one after the other.
  eval "want=(\"\${expect$i[@]}\")"
  got=$(xpath "/notepart/lines/line[$i]/elems/note" | grep -o 'ton="[0-9]*" len="[0-9]*" start="[0-9]*"' |
    tr -dc '0-9 \n' | awk '{ print $3, $1, $2 }' | sort -n | tr '\n' ' ')
  expected=$(for k in "${!want[@]}"; do echo "$((k * 144)) ${want[k]} 144"; done | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "line $i holds (start tone length) $got, not $expected"
done

# 5. The MIDI file against the score file: one track of format 1 at 144
#    ticks a quarter, the tempo of the score (120 when empty), a program
#    per line on its channel, and for every note a Note_on_c and a
#    Note_off_c at its start and end with its tone as key and the line's
#    velocity (127 when empty).
csv=$(midicsv "$work/out.mid") || fail "midicsv cannot read out.mid"
echo "$csv" | grep -q '^0, 0, Header, 1, 1, 144$' || fail "the MIDI header: $(echo "$csv" | head -1)"
tempo=$(xpath 'string(/notepart/@tempo)')
echo "$csv" | grep -q "^1, 0, Tempo, $((60000000 / ${tempo:-120}))\$" || fail "no tempo record of ${tempo:-120} beats"
lines=$(xpath 'count(/notepart/lines/line)')
want=$(for ((i = 1; i <= lines; i++)); do echo "1, 0, Program_c, $((i - 1)), $(xpath "string(/notepart/lines/line[$i]/@instrument)")"; done)
[ "$(echo "$csv" | grep Program_c)" = "$want" ] || fail "the programs: $(echo "$csv" | grep Program_c | tr '\n' ';')"
events() {
  local i velocity
  for ((i = 1; i <= lines; i++)); do
    velocity=$(xpath "string(/notepart/lines/line[$i]/@velocity)")
    xpath "/notepart/lines/line[$i]/elems/note" | grep -o 'ton="[0-9]*" len="[0-9]*" start="[0-9]*"' | tr -dc '0-9 \n' |
      awk -v c=$((i - 1)) -v v="${velocity:-127}" '{ print "1, " $3 ", Note_on_c, " c ", " $1 ", " v
        print "1, " $3 + $2 ", Note_off_c, " c ", " $1 ", " v }'
  done | sort
}
[ "$(echo "$csv" | grep -E 'Note_(on|off)_c' | sort)" = "$(events)" ] ||
  fail "the notes of out.mid differ from out.xml: $(diff <(echo "$csv" | grep -E 'Note_(on|off)_c' | sort) <(events) | tr '\n' ';')"

# 6. A second run in the same folder reopens the score: its editor shows
#    what the first showed before saving.
startprogram
main=$(waitwindow '^out\.xml - Mabo$' 120) || fail "the second run did not reopen out.xml"
win=$main
# The window takes its size some time after it shows.
size="WIDTH=$WIDTH HEIGHT=$HEIGHT "
reopened() {
  [ "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = "$size" ] &&
    editorarea "$work/after.png" && same "$work/before.png" "$work/after.png"
}
waitfor 60 reopened || fail "the reopened score looks different (before.png, after.png), or its window has another size"
closemain
waitexit 60
[ "$status" -eq 0 ] || fail "the second run's exit status $status"
rm -f "$work/before.png" "$work/after.png" "$work/dialog.png"
