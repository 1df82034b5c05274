// Windows bitmap files as every back end reads them: uncompressed pixels of
// 1, 4, 8, 16, 24 and 32 bits, and the bit-field forms of 16 and 32 bits;
// the old OS/2 header and the 40-, 52-, 56-, 108- and 124-byte headers;
// rows bottom-up or top-down. The headers are believed only as far as the
// file bears them out: the colour table is as long as the header says, the
// pixels start where the file header says, and a file that does not hold all
// its rows, or is of any other form, is refused as a whole.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/colors.h"
#include "mabo/com/mstring.h"

namespace aws {

struct BitmapData {
  int width = 0;
  int height = 0;
  int bpp = 0;                   // the file's bit count
  mabo::TCntVec<Color> palette;  // the colour table as read; empty above 8 bits
  mabo::TCntVec<Color> pixels;   // row by row from the top
};

// True when the bytes start like a bitmap file ("BM").
bool isbitmapfile(const char* data, int size);

// Decodes a whole bitmap file into out; false (out untouched) when the file
// is not one of the forms above or does not hold all its headers promise.
bool readbitmapfile(const char* data, int size, BitmapData& out);

// The whole file a picture loads from; MError "Cannot open file for read:"
// and the path when it cannot be opened, on every back end alike.
mabo::string readpicturefile(const mabo::string& filename);

}  // namespace aws
