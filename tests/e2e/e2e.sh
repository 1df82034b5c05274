#!/bin/bash
# End-to-end runs of the process entry.
#
#   e2e.sh PROGRAMDIR FIXTUREDIR WORKDIR CASE
#
# CASE: idle (the idle handler counts into the options and exits),
#       badoptions (a malformed options.xml: the "Fatal error" box),
#       xerror (an index error in the idle handler is reported, the run goes on).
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
  *) fail "unknown case" ;;
esac
rm -f "$work"/shot*.png
echo "e2e $case: ok"
