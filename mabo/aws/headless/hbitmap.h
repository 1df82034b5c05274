// Windows bitmap files for the headless picture: the uncompressed forms that
// the glyph set and the pictures of scripts use (1, 4, 8 and 24 bits per
// pixel, palettes, rows stored bottom-up or top-down). Anything else, and
// every file cut short, is refused as a whole.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/colors.h"

namespace awh {

struct BitmapData {
  int width = 0;
  int height = 0;
  int bpp = 0;
  mabo::TCntVec<Color> pixels;  // row by row from the top
};

// True when the bytes start like a bitmap file ("BM").
bool isbitmapfile(const char* data, int size);

// Decodes a whole bitmap file into out; false when the file is not one of
// the forms above or does not hold all that its headers promise.
bool readbitmapfile(const char* data, int size, BitmapData& out);

}  // namespace awh
