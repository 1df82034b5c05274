#!/bin/bash
# End-to-end runs of the process entry.
#
#   e2e.sh PROGRAMDIR FIXTUREDIR WORKDIR CASE
#
# CASE: idle (the idle handler counts into the options and exits),
#       badoptions (a malformed options.xml: the "Fatal error" box),
#       xerror (an index error in the idle handler is reported, the run goes on),
#       timerfault (a timer whose handler raises is called once, while its
#             report's box is open no other box comes, then the notice).
set -u
program=$1 fixture=$2 work=$3 case=$4
source "$(dirname "$0")/e2elib.sh"

case $case in
  badoptions)
    printf '<?xml version="1.0"?>\n<options><unclosed></options>\n' >"$folder/options.xml"
    cp "$folder/options.xml" "$work/options.before"
    ;;
  xerror)
    printf '<?xml version="1.0"?>\n<options fault="yes"/>\n' >"$folder/options.xml"
    ;;
  timerfault)
    printf '<?xml version="1.0"?>\n<options timerfault="yes"/>\n' >"$folder/options.xml"
    ;;
esac

startprogram

case $case in
  idle)
    waitexit 120
    [ "$status" -eq 0 ] || fail "exit status $status"
    count=$(xmllint --xpath 'string(/options/@idles)' "$folder/options.xml" 2>/dev/null)
    [ "$count" = 5 ] || fail "options.xml holds idles='$count'"
    ;;
  badoptions)
    answerbox '^Fatal error$' 90
    waitexit 60
    [ "$status" -eq 0 ] || fail "exit status $status"
    cmp -s "$work/options.before" "$folder/options.xml" || fail "options.xml changed"
    ;;
  xerror)
    # The report's box: Return closes it and the run goes on.
    answerbox 'rror' 90
    waitexit 90
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -q 'index=8' "$folder/stderr" || fail "the error is not in stderr"
    count=$(xmllint --xpath 'string(/options/@idles)' "$folder/options.xml" 2>/dev/null)
    [ "$count" = 5 ] || fail "options.xml holds idles='$count'"
    ;;
  timerfault)
    # The report's box stays open a while: the timer's ticks meanwhile
    # must not call the handler again, nor open more boxes.
    waitwindow '^Error$' 90 >/dev/null || fail "no report of the timer's error"
    sleep 3
    boxes=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | wc -l)
    [ "$boxes" -eq 1 ] || fail "$boxes error boxes open"
    answerbox '^Error$' 10
    # Then the notice that the timer was stopped, in a box of its own.
    sleep 2
    answerbox '^Error$' 60
    waitexit 90
    [ "$status" -eq 0 ] || fail "exit status $status"
    reports=$(grep -c 'index=8' "$folder/stderr")
    [ "$reports" -eq 1 ] || fail "$reports reports in stderr"
    ticks=$(xmllint --xpath 'string(/options/@ticks)' "$folder/options.xml" 2>/dev/null)
    [ "$ticks" = 1 ] || fail "the handler ran $ticks times"
    ;;
  *) fail "unknown case" ;;
esac
rm -f "$work"/shot*.png
echo "e2e $case: ok"
