# Reading the program's window from pictures, for the run scripts of
# painted controls: sourced after e2elib.sh and after $win is known. Colours
# are "r g b" with 0 to 255 each; "dark" is nearly black.

# A picture of the program's window; its name in $last. grab fails for a
# window that is gone (import would wait for ever), take ends the run.
grab() {
  screenshot
  last=$work/win$shot.png
  timeout 20 import -window "$win" "$last" >/dev/null 2>&1
}
take() { grab || fail "no picture of the window"; }
# Takes pictures of the window until the command "$2..." (which reads
# $last) succeeds, for up to $1 seconds: a paint shows some time after the
# input that asks for it.
waitfor() {
  local end=$((SECONDS + $1))
  shift
  while :; do
    take
    "$@" && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.3
  done
}
# Whether the last picture equals the one before it (after waitfor: the
# paint is over).
settled() {
  local r=1
  [ -n "${previous:-}" ] && same "$previous" "$last" && r=0
  previous=$last
  return $r
}
# "y r g b" for every pixel of column $2 of picture $1.
column() {
  convert "$1" -crop "1x$(identify -format %h "$1")+$2+0" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { print $2, $3, $4, $5 }'
}
# "x r g b" for every pixel of row $2.
row() {
  convert "$1" -crop "$(identify -format %w "$1")x1+0+$2" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { print $1, $3, $4, $5 }'
}
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | awk -F'[ ,:()]+' 'NR == 2 { print $3, $4, $5 }'; }
# The rule for a whole staff, on lines "x y" of dark pixels: a dark pixel
# with dark ones 1 to 4 spacings below and none a spacing above or five
# below, for spacings of 4 to 20 rows; "x top spacing" for each.
staffrule='{ dark[$1, $2] = 1 }
  END { for (k in dark) { split(k, p, SUBSEP); x = p[1]; y = p[2]
          for (g = 4; g <= 20; g++)
            if (dark[x, y+g] && dark[x, y+2*g] && dark[x, y+3*g] && dark[x, y+4*g] && !dark[x, y-g] && !dark[x, y+5*g])
              print x, y, g } }'
# The first rows of the whole staves in column $2 as "top spacing".
stafftops() {
  column "$1" "$2" | awk '$2 + $3 + $4 < 60 { print 0, $1 }' | awk "$staffrule" | cut -d' ' -f2- | sort -n
}
# The whole staves of picture $1 as "top spacing", wherever they end: those
# found in at least half as many columns of its left half as the most
# frequent one (a glyph over the lines hides a staff in a few columns only,
# and a few columns of glyphs look like staves).
staves() {
  convert "$1" -crop "$(($(identify -format %w "$1") / 2))x$(identify -format %h "$1")+0+0" +repage -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $3 + $4 + $5 < 60 { print $1, $2 }' | awk "$staffrule" |
    awk '{ n[$2 " " $3]++ } END { for (k in n) if (n[k] > m) m = n[k]; for (k in n) if (2 * n[k] >= m) print k }' | sort -n
}
# Whether two pictures are the same pixel for pixel.
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# A press and release of mouse button $3 (1 left, 4 wheel up, 5 wheel down)
# at ($1, $2) in the window.
press() {
  xdotool mousemove --window "$win" "$1" "$2" click "${3:-1}" 2>/dev/null
  sleep 0.4
}
# Where the pointer rests before the case's first input, as in $first. A
# control under the pointer may draw itself hot: Wine's scroll bar lights
# its arrows while the pointer is on it, or not, by whether a move is
# handled after the last click, which varies with the load. A picture
# measured against $first is taken with the pointer back at rest.
eval "$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^\([XY]\)=/rest\1=/p')"
rest() { xdotool mousemove "${restX:-0}" "${restY:-0}" 2>/dev/null; }
# The vertical scroll bar at column $1 of a box whose client area starts at
# row $2 and is 296 rows high: ten line steps down and back up, then a
# page down and back up in the trough. Each way down moves the picture;
# each way back gives $first again.
barroundtrip() {
  local barx=$1 top=$2
  for _ in $(seq 10); do press "$barx" $((top + 288)); done
  waitmoved || fail "the line steps did not scroll"
  stepback 10 press "$barx" $((top + 8)) || fail "line steps down and back differ from the first picture"
  press "$barx" $((top + 270))
  waitmoved || fail "the page step did not scroll"
  stepback 1 press "$barx" $((top + 20)) || fail "a page down and back differs from the first picture"
}
# Gives the input "$2..." (a step back towards the top) as often as the way
# out took ($1), then on until the picture is $first again, up to three
# times as often and three more. A way out of n inputs may take more than
# n steps: a scroll bar repeats the step of an arrow held down, and a slow
# program may see a click held that long. The top clamps, so stepping back
# until the first picture shows comes back however far the way out went.
stepback() {
  local out=$1 i
  shift
  for ((i = 1; i <= 3 * out + 3; i++)); do
    "$@"
    [ "$i" -ge "$out" ] || continue
    rest
    grab && same "$first" "$last" && return 0
  done
  waitback
}
# Waits for a settled picture other than $first, or for $first again.
waitmoved() {
  previous=
  rest
  moved() { ! same "$first" "$last" && settled; }
  waitfor 10 moved
}
waitback() {
  rest
  back() { same "$first" "$last"; }
  waitfor 10 back
}
# Waits up to $1 seconds for whole staves in the window's picture ($last);
# "top spacing" of the first in $staves.
waitstaves() {
  firststaff() { staves=$(stafftops "$last" $((WIDTH / 8)) | head -1); [ -n "$staves" ]; }
  waitfor "$1" firststaff
}
