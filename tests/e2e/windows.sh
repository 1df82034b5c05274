#!/bin/bash
# End-to-end run of windows, their mouse and key handlers and closing, on the
# fixture program in windows/ (two windows of its forms):
#
#   windows.sh PROGRAMDIR FIXTUREDIR WORKDIR
#
# 1. The main window's form asks a 300 x 200 client area, which is one
#    smaller: exactly 299 x 199 pixels of the window class's light grey.
# 2. Clicks and keys reach the main window's "onmousedown" and "onkeydown"
#    handlers with their client positions, buttons, modifiers and key texts.
# 3. The second window refuses a close request and stays.
# 4. Closing the main window ends the program with options.xml written.
set -u
program=$1 fixture=$2 work=$3 case=windows
source "$(dirname "$0")/e2elib.sh"
MABO_PACKAGES=(python3-xlib)
mabo_install_packages || fail "python3-xlib missing"
closewindow() { /usr/bin/python3 "$(dirname "$0")/closewindow.py" "$1" || fail "no close request to $1"; }

# Waits up to $3 seconds for window $1's title to be $2.
waittitle() {
  local end=$((SECONDS + $3))
  while [ $SECONDS -lt $end ]; do
    [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.3
  done
  return 1
}

LIGHTGREY='#C0C0C0'
# The light grey pixels of the window $1 and a 1-pixel margin around it:
# "count boxwidthxboxheight+left+top" with the box in the margin crop.
greypixels() {
  local info x y w h
  info=$(xwininfo -id "$1" 2>/dev/null) || return
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  import -window root "$work/grey.png" >/dev/null 2>&1
  convert "$work/grey.png" -crop "$((w + 2))x$((h + 2))+$((x - 1))+$((y - 1))" +repage \
    -fill black +opaque "$LIGHTGREY" -fill white -opaque "$LIGHTGREY" \
    -format '%[fx:round(mean*w*h)] %@' info: 2>/dev/null
}

startprogram
main=$(waitwindow '^e2e main$' 120) || fail "no main window"
stay=$(waitwindow '^e2e stay$' 60) || fail "no second window"

# 1. Polled until painted.
end=$((SECONDS + 30))
while :; do
  read -r count box <<<"$(greypixels "$main")"
  [ "$count" = $((299 * 199)) ] && [ "${box%%+*}" = 299x199 ] && break
  [ $SECONDS -ge $end ] && fail "light grey: $count pixels, box $box; 299 x 199 expected"
  sleep 0.3
done
screenshot
# The client area's origin in the window, from the grey box in the margin crop.
IFS=+ read -r _ left top <<<"$box"
ox=$((left - 1)) oy=$((top - 1))

# 2. (298, 198) is the client area's last pixel. The last key shows in the
# title once every event before it has run.
xdotool mousemove --window "$main" $((ox + 40)) $((oy + 30)) click 1
xdotool keydown ctrl mousemove --window "$main" $((ox + 298)) $((oy + 198)) click 3 keyup ctrl
xdotool keydown alt mousemove --window "$main" $((ox + 7)) $((oy + 150)) click 2 keyup alt
xdotool windowfocus --sync "$main" || fail "no focus on the main window"
xdotool key a ctrl+b F5 x
waittitle "$main" 'e2e main X' 30 || fail "the keys did not arrive: title '$(xdotool getwindowname "$main")'"

# 3. The handler shows the refusal in the title before the close goes on; a
# press on the main window after that marks the end of the close's handling.
# (A press, not a key: the close request made the other window active, and
# X focus alone does not activate a Wine window.)
closewindow "$stay"
waittitle "$stay" 'e2e stay 1' 30 || fail "the close request did not reach the handler"
xdotool mousemove --window "$main" $((ox + 100)) $((oy + 100)) click 1
waittitle "$main" 'e2e main 100,100,left,' 30 || fail "the press after the close request did not arrive"
xwininfo -id "$stay" 2>/dev/null | grep -q 'IsViewable' || fail "the refusing window is gone"
kill -0 "$pid" 2>/dev/null || fail "the program ended on a refused close"
screenshot

# 4.
closewindow "$main"
waitexit 60
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$folder/stderr" ] && fail "errors were reported"
option() { xmllint --xpath "string(/options/@$1)" "$folder/options.xml" 2>/dev/null; }
[ "$(option ended)" = yes ] || fail "the run did not end normally: options.xml holds ended='$(option ended)'"
presses=$(option presses)
[ "$presses" = '40,30,left,;298,198,right,C;7,150,middle,A;100,100,left,;' ] || fail "presses recorded: '$presses'"
# A modifier pressed alone is a key of its own with an empty text: left
# out here.
keys=$(option keys | sed -E 's/(^|;);+/\1/g')
[ "$keys" = 'A;Ctrl+B;F5;X;' ] || fail "keys recorded: '$(option keys)'"
[ "$(option refusals)" = 1 ] || fail "refusals recorded: '$(option refusals)'"
rm -f "$work"/shot*.png "$work/grey.png"
echo "e2e $case: ok"
