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
#             exists after the run),
#       scripted (a score made from New, saved, exported and reopened in a
#             second run: scripted.sh),
#       damagedlast (options.xml names a truncated score: one error box
#             says in a sentence which file could not be read, where, and
#             that the example opened instead; the file is forgotten),
#       noprogram (no data/lib/editor.kl: an error box says so and the run
#             ends with a status other than 0),
#       replace (Save As of "base" typed in a folder that holds base.xml
#             asks whether to replace base.xml; No, then Cancel in the
#             dialog, keep the file byte for byte and the edits),
#       print (the example printed to the PDF queue of a spooler of the
#             run's own: print.sh; skipped, status 77, where no spooler
#             can run).
set -u
program=$1 work=$2 case=$3
if [ "$case" = print ]; then
  source "$(dirname "$0")/spooler.sh"
  spooler_usable || { echo "e2e $case: skipped: $spooler_why"; exit 77; }
fi
fixture=$(mktemp -d)
source "$(dirname "$0")/e2elib.sh"
rmdir "$fixture"

# The first run's options, whatever an earlier run left in the folder.
cp "$(dirname "$0")/../../data/options.xml" "$folder/options.xml"
[ "$case" = nooptions ] && rm -f "$folder/options.xml"
if [ "$case" = damagedlast ]; then
  printf '<?xml version="1.0"?>\n<notepart tempo="100"><lines><line pr="0"><elems>\n<note ton=' >"$folder/last.xml"
  printf '<?xml version="1.0" encoding="Windows-1250"?>\n<options lang="english" lastfile="%s"/>\n' \
    "$(winpath "$folder/last.xml")" >"$folder/options.xml"
fi
[ "$case" = noprogram ] && rm -f "$folder/data/lib/editor.kl"
[ "$case" = replace ] && cp "$folder/data/scores/example.xml" "$work/base.xml"
# Wine's trace of its message boxes gives their text in the log.
case $case in damagedlast | replace) export WINEDEBUG=-all,trace+msgbox ;; esac
# Wine lists the spooler's printers as the program starts.
if [ "$case" = print ]; then
  trap 'spooler_stop; cleanup' EXIT
  spooler_start "$work/cups" || fail "no spooler: $spooler_why"
fi
startprogram
case $case in
  damagedlast)
    answerbox '^Error$' 120 Return
    said="The score $(winpath "$folder/last.xml") could not be read (line 4, column 1: Attribute value in quotes"
    said="$said expected); the example score opened instead."
    grep -F 'msgbox:' "$work/wine.log" | grep -qF "$(echo "$said" | sed 's/\\/\\\\/g')" ||
      fail "the box does not say: $said ($(grep -F 'msgbox:' "$work/wine.log" | head -3))"
    ;;
  noprogram)
    answerbox '^Error$' 120 Return
    waitexit 60
    [ "$status" -ne 0 ] || fail "exit status 0 without a program"
    grep -q 'No program to run' "$folder/stderr" || fail "stderr does not say what is missing"
    echo "e2e $case: ok"
    exit 0
    ;;
esac

main=$(waitwindow '^example\.xml - Mabo$' 120)
if [ -z "$main" ]; then
  [ -s "$folder/stderr" ] && fail "the main window could not be made: $(head -1 "$folder/stderr")"
  kill -0 "$pid" 2>/dev/null || fail "the program ended at its start"
  fail "no main window on the example"
fi
win=$main
source "$(dirname "$0")/picturelib.sh"
eval "$(xdotool getwindowgeometry --shell "$main")"

waitstaves 60 || fail "no staves in the main window"
# Without a window manager the X window holds the menu bar and the client
# area, no frame. The bar ends where the editor's sunken edge begins: the
# first row of the left column unlike the bar's own first row.
bar=$(column "$last" 3 | awk 'NR == 1 { c = $2 " " $3 " " $4 } $2 " " $3 " " $4 != c { print $1; exit }')
[ -n "$bar" ] && [ "$bar" -gt 8 ] || fail "no menu bar above the editor"
menuy=$((bar / 2))
# The menus' captions: runs of dark columns in the bar, more than eight
# columns apart; the x of each one's first column.
captions=($(convert "$last" -crop "${WIDTH}x${bar}+0+0" +repage -depth 8 txt:- |
  awk -F'[ ,:()]+' 'NR > 1 && $3 + $4 + $5 < 200 { print $1 }' | sort -nu | awk 'NR == 1 || $1 > p + 8 { print } { p = $1 }'))
[ ${#captions[@]} -gt 0 ] || fail "no menu caption in the bar"
set -- $staves
stafftop=$1 gap=$2 first=$last

visible() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
# Opens menu $2 of the bar (1, the default, is File) and chooses its item
# $1 (1 = the first, separators not counted). The menu is a popup window of
# its own.
menu() {
  local before end m=${2:-1}
  [ "$m" -le ${#captions[@]} ] || fail "no menu $m in the bar"
  before=$(visible)
  xdotool windowfocus --sync "$main" >/dev/null 2>&1
  xdotool mousemove --window "$main" $((captions[m - 1] + 4)) $menuy click 1
  end=$((SECONDS + 10))
  until [ "$(visible)" -gt "$before" ]; do
    [ $SECONDS -lt $end ] || fail "menu $m did not open"
    sleep 0.2
  done
  [ "$1" -gt 0 ] || return 0
  xdotool key --repeat "$1" --delay 100 Down
  xdotool key Return
}
# Waits up to $2 seconds for a message box named $1; answers it with key $3.
answer() {
  answerbox "$1" "$2" "$3"
  waitgone "$1" 30 || fail "the message box $1 stays"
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
      answer '^Error$' 5 Return
      return 0
    fi
    other=$(xdotool getactivewindow 2>/dev/null)
    [ -n "$other" ] && [ "$other" != "$main" ] && xdotool key --window "$other" Escape
    sleep 1
  done
  fail "no error box"
}
typenotes() {
  xdotool windowfocus --sync "$main" >/dev/null 2>&1
  xdotool type --delay 150 -- "$1"
}
# Waits up to $2 seconds for file $1 to be there and keep its size.
waitfile() {
  local end=$((SECONDS + $2)) size=-1 now
  while [ $SECONDS -lt $end ]; do
    now=$(stat -c %s "$1" 2>/dev/null || echo -1)
    [ "$now" -gt 0 ] && [ "$now" = "$size" ] && return 0
    size=$now
    sleep 0.5
  done
  return 1
}

# A click on the top staff's middle line, halfway between its left end and
# its first bar line (a bar line is dark in every row of the staff): the
# editor takes the keyboard focus and inserts a note.
clickstaff() {
  local left barx
  left=$(row "$first" "$stafftop" | awk '$2 + $3 + $4 < 60 { print $1; exit }')
  barx=$(convert "$first" -crop "${WIDTH}x$((4 * gap + 1))+0+$stafftop" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' -v l=$((left + 4 * gap)) -v h=$((4 * gap + 1)) 'NR > 1 && $1 > l && $3 + $4 + $5 < 60 { n[$1]++ }
      END { for (x in n) if (n[x] == h && (min == "" || x + 0 < min)) min = x + 0; print min }')
  [ -n "$left" ] && [ -n "$barx" ] || fail "no bar on the top staff"
  xdotool windowfocus --sync "$main" >/dev/null 2>&1
  xdotool mousemove --window "$main" $(((left + barx) / 2)) $((stafftop + 2 * gap)) click 1
  waitwindow ' \* - Mabo$' 20 >/dev/null || fail "the click on the staff inserted nothing"
}
# Save As work/out.xml, which must be well-formed and hold $1 notes.
saveas() {
  local notes
  menu 4
  dialogpath '^Save' "$(winpath "$work/out.xml")"
  waitwindow '^out\.xml - Mabo$' 60 >/dev/null || fail "the title does not show the saved file"
  xmllint --noout "$work/out.xml" || fail "out.xml is not well-formed"
  notes=$(xmllint --xpath 'count(//note)' "$work/out.xml")
  [ "$notes" -eq "$1" ] || fail "out.xml holds $notes notes, not the example's 39 and $(($1 - 39)) inserted"
}

case $case in
  start)
    menu 0
    screenshot
    xdotool key Escape Escape
    ;;
  edit)
    clickstaff
    typenotes "cdef"
    screenshot
    saveas 44
    ;;
  midi)
    menu 5
    dialogpath '^Save' "$(winpath "$work/out.mid")"
    waitfile "$work/out.mid" 30 || fail "no out.mid"
    ons=$(midicsv "$work/out.mid" 2>/dev/null | grep -c 'Note_on_c, [0-9]*, [0-9]*, [1-9]')
    [ "$ons" -eq 39 ] || fail "midicsv lists $ons notes, not 39"
    ;;
  devices)
    xdotool windowfocus --sync "$main" >/dev/null 2>&1
    xdotool key F5
    untilerror 60
    grep -q 'Midi Device Error' "$folder/stderr" || fail "Play reported no missing device"
    clickstaff
    menu 6
    untilerror 90
    grep -q 'No printer available' "$folder/stderr" || fail "Print reported no missing printer"
    typenotes "d"
    saveas 41
    ;;
  close)
    clickstaff
    closemain
    answer '^Question$' 60 Escape
    xdotool search --name '^example\.xml \* - Mabo$' >/dev/null || fail "Cancel did not keep the window"
    closemain
    answer '^Question$' 60 n
    waitexit 60
    [ "$status" -eq 0 ] || fail "exit status $status"
    ;;
  scripted)
    source "$(dirname "$0")/scripted.sh"
    ;;
  print)
    source "$(dirname "$0")/print.sh"
    ;;
  damagedlast)
    closemain
    waitexit 60
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -q 'lastfile=' "$folder/options.xml" && fail "options.xml still names the damaged file"
    ;;
  replace)
    clickstaff
    cp "$work/base.xml" "$work/before.xml"
    menu 4
    d=$(waitwindow '^Save' 60) || fail "no dialog Save"
    xdotool windowfocus --sync "$d" >/dev/null 2>&1
    xdotool key ctrl+a
    xdotool type --delay 20 "$(winpath "$work/base")"
    shown=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
    xdotool key Return
    # The question is the dialog's own or the editor's, a window that was
    # not there before; its text is in the trace of the message boxes.
    end=$((SECONDS + 60)) box=
    until [ -n "$box" ] && grep -F 'msgbox:' "$work/wine.log" | grep -qF 'already exists'; do
      [ $SECONDS -lt $end ] || fail "no question before base.xml was replaced"
      kill -0 "$pid" 2>/dev/null || fail "the program ended"
      sleep 0.3
      box=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort | comm -13 <(echo "$shown") - | head -1)
    done
    screenshot
    xdotool windowfocus --sync "$box" >/dev/null 2>&1
    xdotool key --window "$box" n
    # No goes back to the dialog, whose Cancel ends the save.
    end=$((SECONDS + 30))
    while xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$box"; do
      [ $SECONDS -lt $end ] || fail "the question stays"
      sleep 0.2
    done
    d=$(waitwindow '^Save' 60) || fail "No did not go back to the dialog"
    xdotool windowfocus --sync "$d" >/dev/null 2>&1
    xdotool key --window "$d" Escape
    waitgone '^Save' 30 || fail "the dialog Save stays"
    cmp -s "$work/base.xml" "$work/before.xml" || fail "base.xml changed"
    [ "$(ls "$work" | grep '^base')" = base.xml ] || fail "files beside base.xml: $(ls "$work" | grep '^base')"
    xdotool search --name '^example\.xml \* - Mabo$' >/dev/null || fail "the edits are no longer marked"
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
rm -f "$work"/shot*.png "$work"/win*.png
echo "e2e $case: ok"
