#!/usr/bin/env bash
# Runs a Windows test program under Wine (the loader and the program are
# the arguments) and passes on its output and exit status. The output goes
# through a file, not ctest's pipe: a process Wine starts for the program
# (a console host, a service) inherits its handles and can outlive it until
# the last program of the prefix ends, and ctest would wait for all of them.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
