#!/bin/bash
# End-to-end runs of the devices under Wine, which has no printer and no
# MIDI device.
#
#   devices.sh PROGRAMDIR FIXTUREDIR WORKDIR CASE
#
# CASE: print (the missing printer is reported, the run goes on),
#       midi (playing a score is a script exception, the run goes on),
#       console (the console opens on the first print; a typed line
#       reaches readln).
set -u
program=$1 fixture=$2 work=$3 case=$4
source "$(dirname "$0")/e2elib.sh"

printf '<?xml version="1.0"?>\n<options case="%s"/>\n' "$case" >"$folder/options.xml"
option() { xmllint --xpath "string(/options/@$1)" "$folder/options.xml" 2>/dev/null; }
before=$(xdotool search --name '.' 2>/dev/null | sort)

startprogram

case $case in
  print)
    answerbox 'rror' 90
    waitexit 90
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -q 'No printer available' "$folder/stderr" || fail "the missing printer is not in stderr"
    [ "$(option printer)" = made ] || fail "printer='$(option printer)'"
    [ "$(option idles)" = 5 ] || fail "options.xml holds idles='$(option idles)'"
    ;;
  midi)
    waitexit 120
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ "$(option midi)" = "Midi Device Error" ] || fail "midi='$(option midi)'"
    [ "$(option midiout)" = "Midi device cannot be opened" ] || fail "midiout='$(option midiout)'"
    [ "$(option idles)" = 5 ] || fail "options.xml holds idles='$(option idles)'"
    ;;
  console)
    # The console is the window that appears after the program's own.
    end=$((SECONDS + 90)) console=""
    while [ -z "$console" ] && [ $SECONDS -lt $end ]; do
      sleep 1
      kill -0 "$pid" 2>/dev/null || fail "ended before its console opened"
      console=$(comm -13 <(echo "$before") <(xdotool search --name '.' 2>/dev/null | sort) |
        while read -r id; do
          name=$(xdotool getwindowname "$id" 2>/dev/null)
          case $name in *onsole* | *app.exe* | *conhost*) echo "$id"; break ;; esac
        done)
    done
    [ -n "$console" ] || fail "no console window"
    screenshot
    xdotool windowactivate --sync "$console" >/dev/null 2>&1
    xdotool type --delay 50 'hello devices' 2>/dev/null
    xdotool key Return 2>/dev/null
    waitexit 90
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ "$(option typed)" = "hello devices" ] || fail "typed='$(option typed)'"
    [ "$(option idles)" = 5 ] || fail "options.xml holds idles='$(option idles)'"
    ;;
  *) fail "unknown case" ;;
esac
rm -f "$work"/shot*.png
echo "e2e $case: ok"
