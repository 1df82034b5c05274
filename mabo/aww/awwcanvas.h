// The GDI canvas: the toolkit's drawing device on one Win32 device context.
// It does not own the DC; it owns the pens and brushes it makes, and when it
// ends the DC has its earlier pen, brush and font back. Texts are
// Windows-1250 and go to the wide GDI calls, so measuring agrees with drawing
// whatever the machine's code page.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/aww/w32gr.h"

namespace aww {

using aws::Point;
using aws::Rect;
using mabo::string;

// What the GDI canvases did since the start, for measurements that ask
// where the drawing time goes: pens and brushes made, pictures copied or
// stretched onto a canvas (glyphs are pictures), memory DCs opened on
// bitmaps.
struct DrawCounts {
  long pens = 0;
  long brushes = 0;
  long blits = 0;
  long memorydcs = 0;
};
extern DrawCounts drawcounts;

// A memory DC like the screen, made on first use and kept for the
// program's life (the screen DC, fetched per call, costs tens of
// microseconds under Wine): fonts measure on it without a canvas, putting
// their font back, and blits read pictures from it (awwpicture), whose
// last bitmap stays selected. Null only when the system makes no DC.
HDC keptdc();

class awwCanvas : public aws::RealCanvas {
 public:
  explicit awwCanvas(HDC dc) : dc(dc) {}
  // The owner deletes the canvas by its own class, the printer's included.
  virtual ~awwCanvas() = default;

  // The clip rectangle grown by one on every side: (-1, -1, 1, 1) unless the
  // owner stored its update rectangle.
  Rect getcliprect() override;
  // A pen or brush is made only when its value changes.
  void setfgcolor(Color c) override;
  void setbgcolor(Color c) override;
  void setpenwi(int width) override;
  void drawpixel(int x, int y, Color c) override;
  Color getpixel(int x, int y) override;
  void drawline(int x1, int y1, int x2, int y2) override;
  // Inclusive corners in any order.
  void drawrect(int x1, int y1, int x2, int y2) override;
  void drawellipse(int x1, int y1, int x2, int y2) override;
  void drawpolygon(const Point* points, int count) override;
  // -1 when the system cannot measure.
  int gettextwi(const string& text) override;
  int gettexthi(const string& text) override;
  // Only a Win32 font: its handle, and the text colour from its colour.
  void setfont(aws::Font* f) override;
  void drawtext(int x, int y, const string& text) override;
  // Into (x, y, clip right, clip bottom).
  void cliptext(int x, int y, int left, int top, int right, int bottom, const string& text) override;
  void drawframe(const Rect& r, bool sunken) override;
  void drawradio(int x, int y, bool on) override;
  void drawcheck(int x, int y, bool on) override;
  // Modes "border" and "surface", compared exactly; any other does nothing.
  void floodfill(int x, int y, const string& mode, Color c) override;

  HDC getdc() const { return dc.dc; }
  // A handle on this canvas with origin (0, 0).
  aws::Canvas canvas() { return aws::Canvas(getsmartptr(), 0, 0); }

  wlib::WinDC dc;
  Rect cliprect;

 private:
  void makepen();
  // The text's extent in the DC; false when the system cannot measure.
  bool extent(const string& text, SIZE& size);
};

// The printer's canvas: made without a DC, the printer attaches one later.
class awwPrintCanvas : public awwCanvas {
 public:
  awwPrintCanvas() : awwCanvas(nullptr) {}
};

// The GDI canvas behind any device, or null when it is another kind.
awwCanvas* gdicanvas(aws::RealCanvas* device);

// Measures in a DC with the font selected for the time of the call; the
// font's measuring and the canvas's share it.
int textheight(HDC dc, HFONT font);
bool textextent(HDC dc, HFONT font, const string& text, SIZE& size);

}  // namespace aww
