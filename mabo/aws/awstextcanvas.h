// Running text with word wrapping onto a canvas. Words are measured on the
// target in the current font, gathered line by line and set on a common
// bottom line. Without a height limit each finished line goes straight onto
// the target; with one, finished lines wait in a block until flush, and a
// word that would not fit below what is flushed and waiting is refused, so
// the caller can start a new page.
#pragma once

#include <cstdint>

#include "mabo/aws/awsgr.h"
#include "mabo/com/mstring.h"

namespace aws {

class TextCanvas {
 public:
  // The target's origin is the top-left corner of the text; a negative
  // maxheight means no limit.
  TextCanvas(Canvas target, int width, int maxheight = -1);
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  // Every word of s, one space width apart (also before the first word);
  // false as soon as a word is refused, and the rest of s is dropped.
  bool text(const mabo::string& s);
  // One word after a gap; wraps first when it would pass the width.
  bool textelem(int gap, const mabo::string& word);
  // One word at column col; wraps first when the line has already passed
  // col - mingap.
  bool textelemx(int mingap, int col, const mabo::string& word);
  // Places one word after a gap on the current line; false (and nothing
  // changes) when a line of its height would not fit the limit.
  bool putword(int gap, const mabo::string& word);
  // Ends the current line; an empty line adds no height.
  void wrap();
  // Ends the current line and writes the waiting block onto the target.
  void flush();
  // For the following words; measured on the target, kept in the recording.
  void setfont(Font* f);

  int getx() const { return x; }
  // The height written onto the target so far.
  int getwritten() const { return maxheight < 0 ? directheight : written; }
  int getblockheight() const { return blockheight; }

 private:
  int32_t x = 0;
  int32_t directheight = 0;
  int32_t lineheight = 0;
  int32_t maxheight;
  int32_t width;
  Canvas target;
  MetaCanvas line;   // words relative to the line's bottom
  MetaCanvas block;  // finished lines waiting for flush (with a limit only)
  int32_t written = 0;
  int32_t blockheight = 0;
};

}  // namespace aws
