#!/bin/bash
# Random mouse and keyboard input into the editor on its own program folder:
# clicks, drags, the wheel, editing keys, letters, digits and shortcuts in
# the main window and in the boxes and dialogs it opens.
#
#   soak.sh PROGRAMDIR WORKDIR
#
# MABO_SOAK_SEED chooses the input (a random seed by default; the run logs
# it) and MABO_SOAK_MINUTES its length (2 by default). The example is saved
# as soak.xml in the fresh program folder first; the input's Ctrl+S and the
# close boxes may save over it. The run fails on an exit status other than
# 0, a "Fatal error" box, an assertion, index or memory report in "stderr",
# a window that does not repaint after a resize (checked once a minute),
# and a soak.xml afterwards that is no score or does not open in a fresh
# run. An exit of the editor's own starts it again.
#
# Wine's file dialogs get letters and digits only, then Escape: typed paths
# are never confirmed, so nothing outside the work folder can be written.
set -u
program=$1 work=$2 case=soak
seed=${MABO_SOAK_SEED:-$(((RANDOM << 15) | RANDOM))}
minutes=${MABO_SOAK_MINUTES:-2}
here=$(cd "$(dirname "$0")" && pwd)
# The program folder is <build>/win32/program (or win64).
repeat="MABO_BUILD=$(cd "$program/../.." && pwd) MABO_SOAK_SEED=$seed MABO_SOAK_MINUTES=$minutes $(cd "$here/../.." && pwd)/scripts/soak.sh"
fixture=$(mktemp -d)
source "$here/e2elib.sh"
source "$here/picturelib.sh"
rmdir "$fixture"
echo "e2e soak: seed $seed, $minutes minutes"

cp "$here/../../data/options.xml" "$folder/options.xml"
score=$folder/soak.xml

# What "stderr" may hold after random input: the missing MIDI device and
# printer, and the errors of the input itself. Reports of the failures
# below are never among them.
reports='XAssertionFailed|XIndexError|XNoMemory|XMemoryOverwrited|XCallingOfAbstractMethod|GC Error|index out of bounds|Stack overflow|Unhandled exception'
checkreports() {
  [ -f "$folder/stderr" ] && grep -qE "$reports" "$folder/stderr" && fail "a report in stderr"
  return 0
}

# The place of window $1 in X, Y, WIDTH and HEIGHT; fails for one that is gone.
place() {
  local g
  g=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) && [ -n "$g" ] && eval "$g"
}
# Starts the editor and waits for its main window with staves (none on a
# score without lines); the window in $main and $win, its size in $WIDTH
# and $HEIGHT.
starteditor() {
  startprogram
  main=$(waitwindow ' - Mabo$' 120) || fail "no main window"
  win=$main
  # The title comes before the window shows.
  local end=$((SECONDS + 60))
  until xwininfo -id "$main" 2>/dev/null | grep -q IsViewable; do
    [ $SECONDS -lt $end ] || fail "the main window does not show"
    sleep 0.3
  done
  place "$main" || fail "the main window went"
  if [ "$(xmllint --xpath 'count(//line)' "$score" 2>/dev/null || echo 1)" -gt 0 ]; then
    waitstaves 60 || fail "no staves in the main window"
  fi
}
starteditor

# The example opens untitled: its first Ctrl+S asks for a file, in the
# program folder, the dialog's first folder. The short name is typed
# slowly: the soak runs beside other tests.
xdotool windowfocus --sync "$main" >/dev/null 2>&1
xdotool key ctrl+s
dialogpath '^Save' soak.xml 150
waitwindow '^soak\.xml - Mabo$' 60 >/dev/null || fail "the title does not show the saved file"
xmllint --noout "$score" || fail "soak.xml is not well-formed"

root=$(xwininfo -root -int | awk '/Window id:/ { print $4 }')
# The window the next action goes to: a message box, then a dialog of
# Wine's own, then one of the editor's forms, then an open menu, else the
# main window. Sets $target, its $kind ("common" for Wine's dialogs, "menu"
# for a menu, else "program"), its $targetname and its place $tx $ty $tw
# $th on the screen.
pickwindow() {
  local id name rank best=0 X Y WIDTH HEIGHT
  target=$main kind=program targetname=main
  for id in $(xdotool search --maxdepth 1 --onlyvisible --name '' 2>/dev/null); do
    [ "$id" = "$main" ] || [ "$id" = "$root" ] && continue
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    case $name in
      "Fatal error") fail "a Fatal error box" ;;
      Question | Error | Information | Warning) rank=4 ;;
      "Line properties" | "Score properties" | Input | Settings) rank=2 ;;
      "") rank=1 ;;
      *) rank=3 ;;
    esac
    [ $rank -gt $best ] || continue
    place "$id" || continue
    [ "$WIDTH" -gt 4 ] && [ "$HEIGHT" -gt 4 ] || continue
    best=$rank target=$id targetname=${name:-menu}
    case $rank in 1) kind=menu ;; 3) kind=common ;; *) kind=program ;; esac
  done
  place "$target" || return 1
  tx=$X ty=$Y tw=$WIDTH th=$HEIGHT
}
# The screen position of fractions $1 $2 of the target window.
at() { awk -v fx="$1" -v fy="$2" -v x=$tx -v y=$ty -v w=$tw -v h=$th \
  'BEGIN { printf "%d %d", x + 1 + fx * (w - 3), y + 1 + fy * (h - 3) }'; }
# Modifier keys "$1" ("-" for none) down or up ($2).
mods() { [ "$1" = - ] || xdotool "key$2" $(echo "$1" | tr + ' ') 2>/dev/null; }
focustarget() { timeout 5 xdotool windowfocus --sync "$target" >/dev/null 2>&1; }

# One line of soakinput.py on the target window. Wine's dialogs only get
# the letters typed and an Escape for any other action.
apply() {
  local what=$1
  shift
  if [ $kind = common ]; then
    focustarget
    if [ "$what" = type ]; then xdotool type --delay 30 "$1"; else xdotool key Escape; fi
    return
  fi
  case $what in
    click)
      xdotool mousemove $(at "$1" "$2") 2>/dev/null || return
      mods "$4" down
      xdotool click "$3" 2>/dev/null
      mods "$4" up
      ;;
    double)
      xdotool mousemove $(at "$1" "$2") click --repeat 2 --delay 80 1 2>/dev/null
      ;;
    drag)
      xdotool mousemove $(at "$1" "$2") 2>/dev/null || return
      mods "$6" down
      xdotool mousedown "$5" 2>/dev/null
      xdotool mousemove $(at "$(awk "BEGIN { print ($1 + $3) / 2 }")" "$(awk "BEGIN { print ($2 + $4) / 2 }")") \
        sleep 0.05 mousemove $(at "$3" "$4") 2>/dev/null
      xdotool mouseup "$5" 2>/dev/null
      mods "$6" up
      ;;
    wheel)
      xdotool mousemove $(at "$1" "$2") click --repeat "$4" --delay 30 "$3" 2>/dev/null
      ;;
    key)
      # An open menu takes keys without the focus.
      [ $kind = menu ] || focustarget
      xdotool key "$1" 2>/dev/null
      ;;
    type)
      [ $kind = menu ] || focustarget
      xdotool type --delay 30 "$1" 2>/dev/null
      ;;
  esac
}

# A hang: the main window, made larger, must paint its new part within 30
# seconds; a program that does not answer leaves it black (its corner, where
# a score may draw black too but never a whole square). Then the window
# gets its size back.
hangcheck() {
  local X Y WIDTH HEIGHT w h
  # The grown window must fit the screen: beyond its edge a picture is black.
  xdotool windowmove "$main" 0 0 2>/dev/null || return 0
  place "$main" || return 0
  w=$WIDTH h=$HEIGHT
  repainted() {
    local size
    place "$main" || return 1
    size=$(identify -format '%w %h' "$last")
    [ "$size" = "$WIDTH $HEIGHT" ] && [ "$size" != "$w $h" ] &&
      [ "$(convert "$last" -crop "20x20+$((WIDTH - 23))+$((HEIGHT - 23))" +repage -format '%[fx:maxima]' info:)" != 0 ] &&
      settled
  }
  xdotool windowsize "$main" $((w + 120)) $((h + 80)) 2>/dev/null || return 0
  # Input still queued may end the editor meanwhile, which is no hang (and
  # a picture of a window that is gone fails).
  local end=$((SECONDS + 30))
  previous=
  until kill -0 "$pid" 2>/dev/null && grab && repainted; do
    kill -0 "$pid" 2>/dev/null || return 0
    [ $SECONDS -lt $end ] || fail "the window did not repaint after a resize: a hang"
    sleep 0.3
  done
  xdotool windowsize "$main" $w $h 2>/dev/null
}

# The input runs for the minutes asked; the editor's own exit starts it again.
exec 3< <(python3 "$here/soakinput.py" "$seed")
end=$((SECONDS + minutes * 60)) check=$((SECONDS + 60)) actions=0 starts=1
declare -A got
while [ $SECONDS -lt $end ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    [ $status -eq 0 ] || fail "exit status $status after $actions actions"
    checkreports
    xdotool keyup shift ctrl alt 2>/dev/null
    starteditor
    starts=$((starts + 1))
    continue
  fi
  checkreports
  pickwindow || continue
  read -r line <&3 || fail "no input"
  apply $line
  actions=$((actions + 1)) got[$targetname]=$((${got[$targetname]:-0} + 1))
  sleep 0.1
  if [ $SECONDS -ge $check ] && kill -0 "$pid" 2>/dev/null; then
    hangcheck
    check=$((SECONDS + 60))
  fi
done
echo "e2e soak: $actions actions, $starts starts; actions by window:"
for name in "${!got[@]}"; do echo "  $name: ${got[$name]}"; done

# The end: the editor goes as a killed program does; soak.xml must be a
# score whatever the input saved, and open in a fresh run.
wineserver -k >/dev/null 2>&1
wait "$pid" 2>/dev/null
checkreports
xmllint --noout "$score" || fail "soak.xml is not well-formed"
[ "$(xmllint --xpath 'name(/*)' "$score")" = notepart ] || fail "soak.xml is no score"
printf '<?xml version="1.0" encoding="Windows-1250"?>\n<options lang="english" lastfile="%s"/>\n' \
  "$(winpath "$score")" >"$folder/options.xml"
starteditor
[ "$(xdotool getwindowname "$main")" = "soak.xml - Mabo" ] || fail "the fresh run did not open soak.xml"
checkreports
rm -f "$work"/shot*.png "$work"/win*.png
echo "e2e soak: ok"
