# The printed example, sourced by editor.sh for its case "print" with the
# main window on the example and the spooler's PDF queue the default
# printer: File > Print shows the page setup (A4, margins of an inch),
# whose OK prints. The pages of the PDF file the queue writes must show the
# score as a musician expects it on paper: every mark inside the margins,
# staves about as far apart as on the screen (whose pixels are 96 an inch),
# and whole systems, as many as the score needs.

# The pages are drawn at three times the screen's resolution: a staff's
# spacing to a third of the screen's pixel.
scale=3
dpi=$((96 * scale))
margin=$dpi

# Wine names its page-setup dialog "Setup Page".
setup='^(Page Setup|Setup Page)$'
menu 6
answerbox "$setup" 60 Return
waitgone "$setup" 30 || fail "the page setup stays"
end=$((SECONDS + 90))
until pdf=$(spooler_pdfs | tail -1) && [ -n "$pdf" ] && waitfile "$pdf" 5 && pdfinfo "$pdf" >/dev/null 2>&1; do
  [ $SECONDS -lt $end ] || fail "no PDF file from the queue: $(tail -5 "$spooler_dir/log/error_log" | tr '\n' ' ')"
  kill -0 "$pid" 2>/dev/null || fail "the program ended while printing"
  sleep 1
done
cp "$pdf" "$work/printed.pdf"
pdftoppm -r $dpi -gray "$work/printed.pdf" "$work/page" || fail "pdftoppm cannot read the printed file"
pages=("$work"/page-*.pgm)
[ -f "${pages[0]}" ] || fail "the printed file has no page"

# The staves of page $1 as "top spacing": runs of five rows, evenly spaced,
# that are dark over more than a third of the page's width (the staff
# lines; bar lines and glyphs cover far less of a row).
pagestaves() {
  convert "$1" -negate -scale "1x$(identify -format %h "$1")!" -depth 16 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && $3 > 65535 / 3 { print $2 }' |
    awk 'NR > 1 && $1 > p + 1 { print s / n; s = 0; n = 0 } { s += $1; n++; p = $1 } END { if (n) print s / n }' |
    awk '{ y[NR] = $1 }
      END { for (i = 1; i + 4 <= NR; i++) { d = (y[i + 4] - y[i]) / 4; even = d > 0
              for (k = 1; k <= 4; k++) if (y[i + k] - y[i + k - 1] < d - 1.5 || y[i + k] - y[i + k - 1] > d + 1.5) even = 0
              if (even) { printf "%d %.2f\n", y[i], d; i += 4 } } }'
}

# The paper: A4 (210 x 297 mm).
read -r pw ph < <(identify -format '%w %h\n' "${pages[0]}")
aw=$((2100 * dpi / 254)) ah=$((2970 * dpi / 254))
[ $((pw - aw)) -ge -$scale ] && [ $((pw - aw)) -le $scale ] && [ $((ph - ah)) -ge -$scale ] && [ $((ph - ah)) -le $scale ] ||
  fail "a page of $pw x $ph at $dpi dpi, not A4 ($aw x $ah)"
lines=$(xmllint --xpath 'count(/notepart/lines/line)' "$folder/data/scores/example.xml")
systems=0
for page in "${pages[@]}"; do
  name=$(basename "$page")
  # Every mark inside the margins (a screen pixel's smoothing aside): the
  # box round what is not white.
  read -r bw bh bx by < <(convert "$page" -fuzz 10% -trim -format '%w %h %X %Y\n' info: | tr -d '+')
  [ "$bx" -ge $((margin - scale)) ] && [ "$by" -ge $((margin - scale)) ] &&
    [ $((bx + bw)) -le $((pw - margin + scale)) ] && [ $((by + bh)) -le $((ph - margin + scale)) ] ||
    fail "$name: marks at ${bw}x$bh+$bx+$by reach into the margins of $margin of the page's $pw x $ph"
  # The staff lines run across more than half the width between the
  # margins (a score drawn at the screen's pixels on the printer's is a
  # strip of a few centimetres).
  [ "$bw" -gt $(((pw - 2 * margin) / 2)) ] || fail "$name: the marks are $bw wide of the $((pw - 2 * margin)) between the margins"
  found=$(pagestaves "$page")
  n=$(echo "$found" | grep -c .)
  [ "$n" -gt 0 ] || fail "$name shows no staff"
  [ $((n % lines)) -eq 0 ] || fail "$name shows $n staves, not whole systems of $lines lines"
  systems=$((systems + n / lines))
  # A staff as high on paper as on the screen, within a tenth.
  bad=$(echo "$found" | awk -v g="$gap" -v s=$scale '{ d = $2 / s; if (d < g * 0.9 || d > g * 1.1) print d }' | head -1)
  [ -z "$bad" ] || fail "$name: a staff's spacing is $bad screen pixels, on the screen $gap"
done
# The example needs two systems on the width between the margins.
[ "$systems" -ge 2 ] || fail "the printed example holds $systems systems"
echo "e2e $case: ${#pages[@]} page(s), $systems systems of $lines staves; spacings $(echo "$found" | awk '{ print $2 }' | sort -u | tr '\n' ' ')at $dpi dpi, $gap on the screen"
closemain
waitexit 60
[ "$status" -eq 0 ] || fail "exit status $status"
rm -f "$work"/page-*.pgm
