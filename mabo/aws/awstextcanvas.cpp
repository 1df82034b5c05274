#include "mabo/aws/awstextcanvas.h"

#include <cstdint>

namespace aws {

using mabo::string;

TextCanvas::TextCanvas(Canvas t, int w, int maxh) : maxheight(maxh), width(w), target(t) {}

bool TextCanvas::putword(int gap, const string& word) {
  int h = target.gettexthi(word);
  // The waiting block counts, the current line does not: a line of this
  // word's height must fit below the flushed part and the block.
  if (maxheight >= 0 && int64_t(h) + written + blockheight > maxheight) return false;
  // Gaps and columns come from scripts, so positions are held to the int
  // range rather than wrapped.
  line.drawtext(addclamped(x, gap), mabo::clampint(-int64_t(h)), word);
  x = mabo::clampint(int64_t(x) + gap + target.gettextwi(word));
  if (h > lineheight) lineheight = h;
  return true;
}

bool TextCanvas::textelem(int gap, const string& word) {
  int w = target.gettextwi(word);
  if (int64_t(x) + gap + w > width) {
    wrap();
    return putword(0, word);
  }
  return putword(gap, word);
}

bool TextCanvas::textelemx(int mingap, int col, const string& word) {
  if (int64_t(x) + mingap > col) wrap();
  return putword(addclamped(col, -int64_t(x)), word);
}

static bool isblank(char c) { return (unsigned char)c >= 1 && (unsigned char)c <= 32; }

bool TextCanvas::text(const string& s) {
  const int gap = target.gettextwi(" ");
  const char* p = s.cstr();
  for (;;) {
    while (isblank(*p)) ++p;
    if (!*p) return true;
    const char* start = p;
    while (*p && !isblank(*p)) ++p;
    if (!textelem(gap, string(start, int(p - start)))) return false;
  }
}

void TextCanvas::wrap() {
  if (maxheight < 0) {
    directheight = addclamped(directheight, lineheight);
    Canvas at(target, 0, directheight);
    line.draw(&at);
  } else {
    blockheight = addclamped(blockheight, lineheight);
    Canvas at(block.getsmartptr(), 0, blockheight);
    line.draw(&at);
  }
  line.clear();
  x = 0;
  lineheight = 0;
}

void TextCanvas::flush() {
  wrap();
  Canvas at(target, 0, written);
  block.draw(&at);
  written = addclamped(written, blockheight);
  block.clear();
  blockheight = 0;
}

void TextCanvas::setfont(Font* f) {
  line.setfont(f);
  target.setfont(f);
}

}  // namespace aws
