// Graphics of the headless back end: a canvas that logs every call as one
// line of text and measures text with fixed metrics, pictures and fonts kept
// in memory, and printed pages kept as logging canvases. A canvas that keeps
// its pixels also rasterises what it logs (hraster.cpp), so tests can look
// at a drawing as well as read its calls.
#pragma once

#include "mabo/aws/awsgr.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"

namespace awh {

using ::Color;
using aws::Point;
using aws::Rect;
using mabo::string;

// Text metrics of every headless canvas without a font: each character is
// CHARWI pixels wide, every text TEXTHI pixels high.
enum { CHARWI = 8, TEXTHI = 16 };

class HFont;

class HCanvas final : public aws::RealCanvas {
 public:
  // A canvas of w x h pixels; with keeppixels the pixels are kept and read
  // back by getpixel (NOCOLOR otherwise, and where nothing was drawn).
  // Kept pixels take drawpixel, lines, rectangles, ellipses and pictures.
  HCanvas(int w = 640, int h = 480, bool keeppixels = false);
  ~HCanvas();

  // A handle on this device with origin (0, 0).
  aws::Canvas canvas() { return aws::Canvas(getsmartptr(), 0, 0); }
  // The log as one text, each line ended by a line feed.
  string logtext() const;
  void clearlog() { log.clear(); }

  Rect getcliprect() override { return clip; }
  void setfgcolor(Color c) override;
  void setbgcolor(Color c) override;
  void setpenwi(int width) override;
  void drawpixel(int x, int y, Color c) override;
  Color getpixel(int x, int y) override;
  // Rasterised with kept pixels (hraster.cpp). Corners and end points are
  // inclusive. A line is the run of pixels nearest to the exact line, each
  // widened to a square of the pen width (0 and 1 are both one pixel); a
  // rectangle and an ellipse are filled with the fill colour, then outlined
  // with the drawing colour and the pen; NOCOLOR draws neither part.
  void drawline(int x1, int y1, int x2, int y2) override;
  void drawrect(int x1, int y1, int x2, int y2) override;
  // The ellipse inscribed in the rectangle: the pixels whose centres lie in
  // it (hraster.cpp says how it is fitted); those with a neighbour outside
  // form the outline.
  void drawellipse(int x1, int y1, int x2, int y2) override;
  // Only logged.
  void drawpolygon(const Point* points, int count) override;
  // With a headless font: size / 2 per character and size high; otherwise
  // CHARWI and TEXTHI.
  int gettextwi(const string& text) override;
  int gettexthi(const string& text) override;
  void setfont(aws::Font* f) override;
  void drawtext(int x, int y, const string& text) override;
  // Both log the request and answer takespictures. With kept pixels a
  // headless picture is drawn into them in the modes "copy" and "and"
  // (bitwise AND of the colours), stretched by nearest neighbour.
  bool drawpicture(const aws::PictureDraw& req, aws::Picture* p) override;
  bool stretchpicture(const aws::PictureStretch& req, aws::Picture* p) override;
  void drawchar(int x, int y, char ch, int extra) override;
  void cliptext(int x, int y, int left, int top, int right, int bottom, const string& text) override;
  void drawframe(const Rect& r, bool sunken) override;
  void drawradio(int x, int y, bool on) override;
  void drawcheck(int x, int y, bool on) override;
  void floodfill(int x, int y, const string& mode, Color c) override;
  void nextband(aws::Canvas& cnv, int height, const string& name) override;
  int getcharwi(char ch) override;
  Rect getextent() override { return Rect(0, 0, width, height); }

  mabo::Strings log;
  Rect clip;
  int width;
  int height;
  Color fg = 0;
  Color bg = 0xffffff;
  int penwi = 1;
  int charwi = CHARWI;
  int texthi = TEXTHI;
  HFont* font = nullptr;  // a copy of the font set last; owned
  // false: the canvas declines every picture, as a device declines pictures
  // of another back end, so the picture's own drawing is asked next.
  bool takespictures = true;
  // Pixels, row by row, when kept.
  mabo::TCntVec<Color> pixels;

 private:
  void add(const string& line) { log.add(line); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Raster helpers (hraster.cpp); each does nothing without kept pixels.
  void fillspan(int64_t y, int64_t x1, int64_t x2, Color c);
  void stamp(int64_t x, int64_t y, Color c);
  void rasterline(int x1, int y1, int x2, int y2);
  void rasterrect(int x1, int y1, int x2, int y2);
  void rasterellipse(int x1, int y1, int x2, int y2);
  void blit(const Rect& dst, const Rect& src, aws::Picture* p, const char* mode);
  friend class HPicture;
};

// A bitmap in memory: its canvas draws into its pixels.
class HPicture : public aws::Picture {
 public:
  HPicture(int w = 0, int h = 0);
  ~HPicture() override;

  aws::Canvas getcanvas() override;
  void releasecanvas() override;
  int getwi() override { return width; }
  void setwi(int w) override { resize(w, height); }
  int gethi() override { return height; }
  void sethi(int h) override { resize(width, h); }
  int getbpp() override { return bpp; }
  void setbpp(int b) override { bpp = b; }
  // Files hold "HPIC w h bpp" and one line of hexadecimal pixels per row,
  // or are Windows bitmaps (awsbitmap.h); any other content raises MError and
  // leaves the picture unchanged.
  void load(const string& filename) override;
  void save(const string& filename) override;
  void hflip() override;
  void vflip() override;
  void transp() override { transparent = true; }
  void invert() override;
  // Asked when a device declines the picture: the request is logged in
  // asked and answered with drawsitself, as a picture of another back end
  // that can or cannot draw itself onto a foreign device.
  bool drawon(const aws::PictureDraw& req, aws::RealCanvas* device) override;
  bool stretchon(const aws::PictureStretch& req, aws::RealCanvas* device) override;

  Color pixel(int x, int y) const;
  void setpixel(int x, int y, Color c);

  // The most pixels and the longest side a picture holds, as a system
  // holds only so large a bitmap; sizes beyond raise MError "Cannot create
  // bitmap". Small enough that a picture saves in its text form at once;
  // the side counts for an empty picture too, whose rows are still walked.
  static constexpr int64_t MAXPIXELS = int64_t(1) << 20;
  static constexpr int MAXSIDE = 16384;

  int width;
  int height;
  int bpp = 24;
  bool transparent = false;
  mabo::TCntVec<Color> pixels;
  bool drawsitself = false;
  mabo::Strings asked;

 private:
  void resize(int w, int h);
  HCanvas* device = nullptr;  // while a canvas is handed out
};

class HFont : public aws::Font {
 public:
  HFont() = default;
  HFont(const HFont&) = default;

  int gethi() override { return size; }
  // Held to the int range: a script may set any size.
  int getwi(const string& text) override { return mabo::clampint(int64_t(text.length()) * (size / 2)); }
  int gethi(aws::RealCanvas*) override { return gethi(); }
  int getwi(aws::RealCanvas*, const string& text) override { return getwi(text); }
  int getsize() override { return size; }
  void setsize(int points) override { size = points; }
  Color getcolor() override { return color; }
  void setcolor(Color c) override { color = c; }
  string getname() override { return name; }
  void setname(const string& n) override { name = n; }
  bool getunderline() override { return underline; }
  void setunderline(bool on) override { underline = on; }
  bool getbold() override { return bold; }
  void setbold(bool on) override { bold = on; }
  bool getitalic() override { return italic; }
  void setitalic(bool on) override { italic = on; }
  bool getstrikeout() override { return strikeout; }
  void setstrikeout(bool on) override { strikeout = on; }
  // Takes every setting of another font (of any back end).
  void assign(aws::Font* other) override;
  // The font dialog answers editanswer; true applies editresult first.
  bool edit() override;
  aws::Font* clone() override { return new HFont(*this); }
  // "name size [b][u][i][s] color" as the canvas log shows a font.
  string describe() const;

  string name = "Headless";
  int size = 10;
  Color color = 0;
  bool underline = false;
  bool bold = false;
  bool italic = false;
  bool strikeout = false;
  bool editanswer = false;
  int editsize = 0;  // with editanswer: the size the dialog chooses (0 keeps it)
};

// Printed pages in memory: each page is a logging canvas.
class PrintJob {
 public:
  explicit PrintJob(int pagewi = 2100, int pagehi = 2970) : pagewi(pagewi), pagehi(pagehi) {}
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void begindoc(const string& docname, const string& file);
  // A page of the running job; an MError outside a job.
  aws::Canvas beginpage();
  void endpage();
  void enddoc();
  bool injob() const { return running; }
  int pagecount() const { return pages.count(); }
  HCanvas* page(int i) const { return pages[i]; }

  int pagewi;
  int pagehi;
  string docname;
  string file;
  int jobs = 0;

 private:
  mabo::IObjArray<HCanvas> pages;
  bool running = false;
  bool inpage = false;
};

}  // namespace awh
