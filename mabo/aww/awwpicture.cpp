/*
 * Turns decoded picture data into GDI bitmaps and back, and runs the picture's canvas, blits, file
 * saving and pixel transforms. awwBmp holds one bitmap handle with its size and depth. opendc and
 * closedc lend the bitmap to a fresh memory DC for drawing. sourcedc leaves it selected in the one
 * kept DC that all bitmaps share, and blitsource records which one is there. Every other use of a
 * bitmap calls unshare first, so the bitmap sits in one DC at a time. awwPicture wraps one awwBmp,
 * hands out at most one canvas on it, and releases that canvas before any change, file operation
 * or blit.
 */
#include "mabo/aww/awwpicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "mabo/aws/awsbitmap.h"
#include "mabo/aww/awwcanvas.h"
#include "mabo/com/bms.h"
#include "mabo/com/sfile.h"
#include "mabo/com/xerror.h"

namespace aww {

using mabo::MError;
using mabo::string;

namespace {

// The screen DC for the time of one call.
class ScreenDC {
 public:
  // GetDC(nullptr) gives the whole-screen DC; the destructor releases it on every exit path,
  // including an exception thrown while it is held.
  ScreenDC() : dc(GetDC(nullptr)) {}
  ~ScreenDC() { ReleaseDC(nullptr, dc); }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  // The conversion lets a ScreenDC be passed straight where an HDC is expected.
  operator HDC() const { return dc; }  // NOLINT

 private:
  HDC dc;
};

// An uncompressed DIB header; a negative height stores the rows top-down.
BITMAPINFOHEADER dibheader(int w, int h, int bpp) {
  BITMAPINFOHEADER ih;
  // Zeroing leaves biSizeImage, biClrUsed and the resolution fields at zero, which an uncompressed
  // header allows.
  std::memset(&ih, 0, sizeof ih);
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = WORD(bpp);
  ih.biCompression = BI_RGB;
  return ih;
}

// A DIB header with room for a two-entry colour table behind it.
struct MonoInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[2];
};

[[noreturn]] void cannotcreate() { throw MError(string("Cannot create bitmap")); }

// Counts an inclusive range, so 10 to 19 gives 10. It works in double so that to - from + 1 cannot
// overflow int before truncint.
int span(int from, int to) { return aws::truncint(double(to) - double(from) + 1); }

// The bitmap selected in the kept DC for blits (none: the DC's own
// one-pixel bitmap, kept in original). Plain data, so it outlives every
// awwBmp that may still look at it while the program ends.
struct BlitSource {
  // The kept DC's bitmap from before any awwBmp took it, put back when none holds it.
  HGDIOBJ original;
  // The awwBmp whose bitmap is selected in the kept DC, or null when none is.
  const awwBmp* holder;
};
BlitSource blitsource = {nullptr, nullptr};

}  // namespace

// ---- the pixel operations ----------------------------------------------------

void mirrorrows(PixelArray& p) {
  // Swaps each pixel with its mirror in the same row; for width 5, columns 0 and 1 swap with 4 and
  // 3, and column 2 stays.
  for (int r = 0; r < p.height; ++r)
    for (int x = 0; x < p.width / 2; ++x) std::swap(p.at(x, r), p.at(p.width - 1 - x, r));
}

void mirrorroworder(PixelArray& p) {
  // Swaps row r with row height-1-r; for an odd height the middle row stays.
  for (int r = 0; r < p.height / 2; ++r)
    for (int x = 0; x < p.width; ++x) std::swap(p.at(x, r), p.at(x, p.height - 1 - r));
}

void transpose(PixelArray& p) {
  // Builds a separate array with width and height swapped, since in-place swapping fails for
  // non-square sizes; a 3x2 array becomes 2x3 with the same word count.
  PixelArray t;
  t.width = p.height;
  t.height = p.width;
  t.words.resize(p.words.size());
  for (int r = 0; r < p.height; ++r)
    for (int x = 0; x < p.width; ++x) t.at(r, x) = p.at(x, r);
  p = std::move(t);
}

void invertcolors(PixelArray& p) {
  // Complements the 24 colour bits and clears the top byte: 0x00ff0000 becomes 0x0000ffff.
  for (uint32_t& w : p.words) w = ~w & 0xffffff;
}

// ---- awwBmp ----------------------------------------------------------------

HBITMAP makebitmap(const aws::BitmapData& data) {
  int w = data.width, h = data.height;
  ScreenDC screen;
  const mabo::TCntVec<Color>& px = data.pixels;
  // Only a 1-bit file whose table is exactly black then white becomes monochrome; any other table
  // goes the colour path.
  bool mono = data.bpp == 1 && data.palette.count() == 2 && data.palette[0] == 0 && data.palette[1] == 0xffffff;
  if (mono) {
    HBITMAP b = CreateBitmap(w, h, 1, 1, nullptr);
    if (!b) return nullptr;
    MonoInfo info;
    // A negative height makes the rows top-down, so row y of bits is row y of px.
    info.header = dibheader(w, -h, 1);
    info.colors[0] = RGBQUAD{0, 0, 0, 0};
    info.colors[1] = RGBQUAD{255, 255, 255, 0};
    // DIB rows are padded to 32 bits: width 10 gives (10+31)/32*4 = 4 bytes a row.
    size_t stride = size_t(w + 31) / 32 * 4;
    std::vector<unsigned char> bits(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[y * w + x]) bits[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    SetDIBits(screen, b, 0, UINT(h), bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    return b;
  }
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  if (!b) return nullptr;
  BITMAPINFOHEADER ih = dibheader(w, -h, 32);
  std::vector<uint32_t> words(size_t(w) * size_t(h));
  // A DIB word holds blue in its low byte, a colour red.
  for (size_t i = 0; i < words.size(); ++i) {
    Color c = px[int(i)];
    // For example, red 0x12, green 0x34 and blue 0x56 give 0x00123456.
    words[i] = uint32_t(getred(c)) << 16 | uint32_t(getgreen(c)) << 8 | getblue(c);
  }
  SetDIBits(screen, b, 0, UINT(h), words.data(), reinterpret_cast<BITMAPINFO*>(&ih), DIB_RGB_COLORS);
  return b;
}

void awwBmp::create() {
  HBITMAP b;
  if (bpp == 1) {
    b = CreateBitmap(width, height, 1, 1, nullptr);
  } else {
    // A colour bitmap of another depth than the screen's could not be
    // selected into a memory DC, and nothing could draw into it.
    ScreenDC screen;
    // The requested bpp is not used here; any depth other than 1 gives the screen's depth.
    b = CreateCompatibleBitmap(screen, width, height);
  }
  // The old bitmap goes only once the new one exists.
  if (!b) cannotcreate();
  // deletebitmap also takes the old bitmap out of the kept blit DC before deleting it.
  deletebitmap();
  bitmap = b;
  // The fill goes through opendc and closedc, so the new bitmap is selected only for the time of
  // the fill.
  HDC dc = opendc();
  RECT r{0, 0, width, height};
  HBRUSH black = CreateSolidBrush(0);
  FillRect(dc, &r, black);
  DeleteObject(black);
  closedc(dc);
}

void awwBmp::resize(int w, int h) {
  const int oldw = width, oldh = height;
  // create reads width and height, so they are set first and put back on failure to keep matching
  // the kept bitmap.
  width = w;
  height = h;
  try {
    create();
  } catch (...) {
    width = oldw;
    height = oldh;
    throw;
  }
}

void awwBmp::grow(int w, int h) {
  if (width < w || height < h) resize(w, h);
}

HDC awwBmp::opendc() {
  // The bitmap cannot stay in the kept blit DC while it is selected here.
  unshare();
  HDC dc;
  {
    ScreenDC screen;
    dc = CreateCompatibleDC(screen);
  }
  ++drawcounts.memorydcs;
  // saved holds the DC's own bitmap for closedc; there is one slot, so one DC is open per awwBmp
  // at a time.
  saved = SelectObject(dc, bitmap);
  return dc;
}

void awwBmp::closedc(HDC dc) {
  // Putting the original back deselects the bitmap before the DC is deleted.
  if (saved) SelectObject(dc, saved);
  saved = nullptr;
  DeleteDC(dc);
}

HDC awwBmp::sourcedc() {
  BlitSource& s = blitsource;
  HDC dc = keptdc();
  if (!dc) return nullptr;
  // Already selected by the last blit: no SelectObject call is made.
  if (s.holder == this) return dc;
  // SelectObject returns the previous object, or null on failure; a bitmap-less awwBmp also yields
  // null here.
  HGDIOBJ old = bitmap ? SelectObject(dc, bitmap) : nullptr;
  if (old) {
    // Only the first selection since the DC was free records its own bitmap; later the previous
    // object is another awwBmp's bitmap.
    if (!s.holder) s.original = old;
    s.holder = this;
  } else if (s.holder) {
    // Not selectable: the blit reads an empty DC, as from a DC of its own,
    // not the bitmap of the last blit.
    SelectObject(dc, s.original);
    s.holder = nullptr;
  }
  return dc;
}

void awwBmp::unshare() {
  BlitSource& s = blitsource;
  if (s.holder != this) return;
  SelectObject(keptdc(), s.original);
  s.holder = nullptr;
}

void awwBmp::deletebitmap() {
  if (!bitmap) return;
  // The handle leaves the kept DC first, so it is never deleted while selected there.
  unshare();
  DeleteObject(bitmap);
  bitmap = nullptr;
}

void awwBmp::free() {
  deletebitmap();
  width = height = 0;
}

void awwBmp::take(HBITMAP made, int w, int h) {
  // Throwing before deletebitmap keeps the old bitmap and size when the new one could not be made.
  if (!made) cannotcreate();
  deletebitmap();
  bitmap = made;
  width = w;
  height = h;
}

void awwBmp::load(const string& filename) {
  aws::BitmapData data;
  {
    // The file bytes live only in this block, so they are freed before the bitmap is built.
    string bytes = aws::readpicturefile(filename);
    if (!aws::readbitmapfile(bytes.cstr(), bytes.length(), data))
      throw MError(string("Cannot load picture:") + filename);
  }
  take(makebitmap(data), data.width, data.height);
  // The depth changes only after take succeeds, so a failed load keeps the old depth.
  bpp = data.bpp;
}

void awwBmp::save(const string& filename) {
  // 24-bit rows are padded to 4 bytes: width 10 gives (30+3)/4*4 = 32; a negative width counts as
  // 0.
  int64_t stride = (int64_t(std::max(width, 0)) * 3 + 3) / 4 * 4;
  int64_t datasize = stride * std::max(height, 0);
  // 54 is the 14-byte file header plus the 40-byte info header; the whole file must stay within 31
  // bits.
  if (datasize > 0x7fffffff - 54) throw MError(string("Cannot save picture:") + filename);
  BITMAPINFOHEADER ih = dibheader(width, height, 24);
  std::vector<char> pixels(size_t(datasize), 0);
  // Without a bitmap the file holds zero bytes, a black image of the stored size.
  if (bitmap && datasize > 0) {
    // GDI reads no bitmap that a DC holds.
    unshare();
    // GetDIBits may fill in fields of the header it is given, so it gets a copy and the file keeps
    // ih.
    BITMAPINFOHEADER copy = ih;
    ScreenDC screen;
    GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&copy), DIB_RGB_COLORS);
  }
  // The file header, little-endian: "BM", the file size, two reserved words
  // and the offset of the pixels.
  unsigned char head[14] = {'B', 'M'};
  // The same loop writes the file size at bytes 2..5 and the pixel offset 54 at bytes 10..13, low
  // byte first.
  uint32_t filesize = uint32_t(datasize + 54);
  for (int i = 0; i < 4; ++i) {
    head[2 + i] = uint8_t(filesize >> (8 * i));
    head[10 + i] = uint8_t(54u >> (8 * i));
  }
  mabo::BINWFILE f(filename.cstr());
  f.writedata(head, 14);
  f.writedata(&ih, 40);
  if (datasize > 0) f.writedata(pixels.data(), int(datasize));
  f.close();
}

void awwBmp::blit(HDC target, int x, int y) { BitBlt(target, x, y, width, height, sourcedc(), 0, 0, SRCCOPY); }

void awwBmp::transform(void (*op)(PixelArray&)) {
  // A missing bitmap or an empty size gives nothing to read, and the call does nothing.
  if (!bitmap || width <= 0 || height <= 0) return;
  unshare();
  PixelArray p;
  p.width = width;
  p.height = height;
  p.words.resize(size_t(width) * size_t(height));
  // A positive height reads bottom-up, so words start with the bottom row, as PixelArray expects.
  BITMAPINFOHEADER ih = dibheader(width, height, 32);
  ScreenDC screen;
  GetDIBits(screen, bitmap, 0, UINT(height), p.words.data(), reinterpret_cast<BITMAPINFO*>(&ih), DIB_RGB_COLORS);
  // The header is rebuilt because GetDIBits may have changed it.
  ih = dibheader(width, height, 32);
  op(p);
  // An unchanged size writes back into the same bitmap, keeping the handle.
  if (p.width == width && p.height == height) {
    SetDIBits(screen, bitmap, 0, UINT(height), p.words.data(), reinterpret_cast<BITMAPINFO*>(&ih), DIB_RGB_COLORS);
    return;
  }
  ih = dibheader(p.width, p.height, 32);
  // A changed size, such as a non-square transpose, needs a new screen-compatible bitmap built
  // from the words; take throws on failure and keeps the old one.
  take(CreateDIBitmap(screen, &ih, CBM_INIT, p.words.data(), reinterpret_cast<BITMAPINFO*>(&ih), DIB_RGB_COLORS),
       p.width, p.height);
}

// ---- awwPicture ------------------------------------------------------------

awwPicture::~awwPicture() { releasecanvas(); }

aws::Canvas awwPicture::getcanvas() {
  // The canvas is made once and reused; canvasdc is kept so releasecanvas can close it.
  if (!canvas) {
    canvasdc = bmp.opendc();
    canvas = new awwCanvas(canvasdc);
  }
  return aws::Canvas(canvas->getsmartptr(), 0, 0);
}

void awwPicture::releasecanvas() {
  if (!canvas) return;
  // The canvas draws on canvasdc, so it goes before that DC is closed.
  delete canvas;
  canvas = nullptr;
  bmp.closedc(canvasdc);
  canvasdc = nullptr;
}

bool awwPicture::drawwith(aws::RealCanvas* device, const char* mode,
                          const std::function<void(HDC target, HDC mem, DWORD rop)>& blit) {
  awwCanvas* c = gdicanvas(device);
  // The picture's own canvas is refused before releasing, because releasing it would end the
  // target.
  if (c && c == canvas) return false;
  // The canvas is released even when the mode or device later makes the call return false.
  releasecanvas();
  DWORD rop;
  if (!c) return false;
  if (std::strcmp(mode, "copy") == 0)
    rop = SRCCOPY;
  else if (std::strcmp(mode, "and") == 0)
    rop = SRCAND;
  else
    return false;
  ++drawcounts.blits;
  // sourcedc comes after the release, so the bitmap is no longer in the canvas DC.
  blit(c->getdc(), bmp.sourcedc(), rop);
  return true;
}

bool awwPicture::drawon(const aws::PictureDraw& req, aws::RealCanvas* device) {
  return drawwith(device, req.mode, [&](HDC dc, HDC mem, DWORD rop) {
    // The source rectangle is inclusive: left 0 and right 15 copy 16 pixels.
    BitBlt(dc, req.pos.x, req.pos.y, span(req.src.left, req.src.right), span(req.src.top, req.src.bottom), mem,
           req.src.left, req.src.top, rop);
  });
}

bool awwPicture::stretchon(const aws::PictureStretch& req, aws::RealCanvas* device) {
  return drawwith(device, req.mode, [&](HDC dc, HDC mem, DWORD rop) {
    StretchBlt(dc, req.dst.left, req.dst.top, span(req.dst.left, req.dst.right), span(req.dst.top, req.dst.bottom),
               mem, req.src.left, req.src.top, span(req.src.left, req.src.right), span(req.src.top, req.src.bottom),
               rop);
  });
}

void awwPicture::setwi(int w) {
  // Resizing replaces the bitmap, which the canvas DC may still hold selected.
  releasecanvas();
  bmp.resize(w, bmp.height);
}

void awwPicture::sethi(int h) {
  releasecanvas();
  bmp.resize(bmp.width, h);
}

void awwPicture::setbpp(int b) {
  releasecanvas();
  const int old = bmp.bpp;
  // create reads bpp, so it is set first and restored if create throws.
  bmp.bpp = b;
  try {
    bmp.create();
  } catch (...) {
    bmp.bpp = old;
    throw;
  }
}

void awwPicture::load(const string& filename) {
  releasecanvas();
  // The extension is checked before anything is read, so an unsupported name leaves the picture as
  // it was.
  if (!mabo::sFile(filename).hasext("bmp")) throw MError(string("Unsupported picture format:") + filename);
  bmp.load(filename);
}

void awwPicture::save(const string& filename) {
  releasecanvas();
  bmp.save(filename);
}

void awwPicture::apply(void (*op)(PixelArray&)) {
  releasecanvas();
  bmp.transform(op);
}

// hflip mirrors each row left to right; vflip reverses the order of the rows.
void awwPicture::hflip() { apply(mirrorrows); }
void awwPicture::vflip() { apply(mirrorroworder); }
void awwPicture::transp() { apply(transpose); }
void awwPicture::invert() { apply(invertcolors); }

}  // namespace aww
