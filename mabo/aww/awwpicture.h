// Bitmaps of the Win32 back end: awwBmp, a GDI bitmap with its size and
// depth and the memory DCs opened on it (also the back buffer of painting
// controls), and awwPicture, the toolkit's picture on one awwBmp. Files are
// read by the toolkit's reader (mabo/aws/awsbitmap.h) and written as 24-bit
// bottom-up bitmaps. A bitmap is selected into one DC at a time, so every
// picture operation but the size and depth queries first releases the
// canvas it handed out; Canvas handles kept on it then draw nothing.
//
// Blits read from one memory DC kept for the program's life, in which the
// last bitmap blitted stays selected: a paint of a few thousand glyphs
// opens no DC per glyph (under Wine a DC opened and closed costs far more
// than the blit). Whatever else needs a bitmap (a canvas on it, its pixels
// read or written, its replacement or deletion) first takes it out there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mabo/aws/awsgr.h"
#include "mabo/aww/winapi.h"

namespace aws {
struct BitmapData;
}

namespace aww {

class awwCanvas;

// Pixels as the transforms see them: 32-bit words, row 0 at the bottom.
struct PixelArray {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> words;

  uint32_t& at(int x, int row) { return words[size_t(row) * size_t(width) + size_t(x)]; }
};

// The four pixel operations of the transforms.
void mirrorrows(PixelArray& p);
void mirrorroworder(PixelArray& p);
// A pixel's distance from the left becomes its distance from the bottom.
void transpose(PixelArray& p);
void invertcolors(PixelArray& p);

class awwBmp {
 public:
  awwBmp() = default;
  ~awwBmp() { free(); }
  awwBmp(const awwBmp&) = delete;
  awwBmp& operator=(const awwBmp&) = delete;

  // A new bitmap of the stored size, filled black: monochrome at depth 1,
  // else compatible with the screen (a DC takes no colour bitmap of another
  // depth). MError "Cannot create bitmap" when the system cannot make it;
  // the old bitmap is then kept, and resize keeps its size too.
  void create();
  void resize(int w, int h);
  // Resizes only to grow.
  void grow(int w, int h);
  // A new memory DC with the bitmap selected, for drawing into it.
  HDC opendc();
  void closedc(HDC dc);
  // The kept blit DC with the bitmap selected, to copy from; valid until
  // the next blit source or any other use of a bitmap.
  HDC sourcedc();
  // Deletes the bitmap; the depth is kept.
  void free();
  // MError "Cannot load picture:" and the name when the file is not a
  // bitmap the reader takes, "Cannot create bitmap" when the system refuses
  // it; either way the bitmap is kept as it was.
  void load(const mabo::string& filename);
  // A 24-bit bottom-up file; the errors are those of the file writer.
  void save(const mabo::string& filename);
  void blit(HDC target, int x, int y);
  // Runs op over the pixels; op may change the size.
  void transform(void (*op)(PixelArray&));

  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  int bpp = -1;

 private:
  // Replaces the bitmap by one made from the pixels; the old one stays when
  // the system refuses.
  void take(HBITMAP made, int w, int h);
  // Takes the bitmap out of the kept blit DC when it is selected there.
  void unshare();
  // Deletes the bitmap handle, out of the blit DC first.
  void deletebitmap();

  HGDIOBJ saved = nullptr;
};

// A bitmap GDI makes from decoded file pixels: monochrome when the file is
// 1 bit deep with a black and white table (so that blits take the target's
// text and background colours, as with GDI's own loading), else
// screen-compatible. Null when the system refuses.
HBITMAP makebitmap(const aws::BitmapData& data);

class awwPicture : public aws::Picture {
 public:
  awwPicture() = default;
  ~awwPicture() override;

  aws::Canvas getcanvas() override;
  void releasecanvas() override;
  // Onto a GDI canvas only, modes "copy" and "and" (compared exactly). The
  // picture's own canvas is refused: releasing it would end the target.
  bool drawon(const aws::PictureDraw& req, aws::RealCanvas* device) override;
  bool stretchon(const aws::PictureStretch& req, aws::RealCanvas* device) override;
  int getwi() override { return bmp.width; }
  void setwi(int w) override;
  int gethi() override { return bmp.height; }
  void sethi(int h) override;
  int getbpp() override { return bmp.bpp; }
  void setbpp(int b) override;
  // "bmp" files (any case); any other extension raises MError "Unsupported
  // picture format:" and the name, the picture unchanged.
  void load(const mabo::string& filename) override;
  void save(const mabo::string& filename) override;
  void hflip() override;
  void vflip() override;
  void transp() override;
  void invert() override;

  awwBmp bmp;

 private:
  // Releases the canvas and blits onto the GDI canvas behind the device
  // with the mode's raster operation; false, drawing nothing, for another
  // device, another mode or the picture's own canvas.
  bool drawwith(aws::RealCanvas* device, const char* mode,
                const std::function<void(HDC target, HDC mem, DWORD rop)>& blit);
  void apply(void (*op)(PixelArray&));

  awwCanvas* canvas = nullptr;
  HDC canvasdc = nullptr;
};

}  // namespace aww
