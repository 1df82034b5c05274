// Test devices for the drawing interface: a device that logs every call it
// receives as a line of text, a picture and a font that keep their settings.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "mabo/aws/awsgr.h"

namespace awstest {

using aws::Point;
using aws::Rect;

// The format attribute lets the compiler check each call's arguments against its printf-style
// string.
inline std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
inline std::string fmt(const char* f, ...) {
  // Output is cut off at 511 characters; vsnprintf always ends the buffer with a terminating nul,
  // so the returned string is never unterminated.
  char buf[512];
  va_list ap;
  va_start(ap, f);
  vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

class TestFont;

// Logs every operation; text measures charwi pixels per character and 10 high.
class LogCanvas : public aws::RealCanvas {
 public:
  // One line per call received, in call order; tests compare this list against the lines they
  // expect.
  std::vector<std::string> log;
  // Corners are inclusive, so the default clip is a 640 by 480 area.
  Rect clip = Rect::corners(0, 0, 639, 479);
  bool takespictures = true;  // answer picture requests itself
  // Used by both gettextwi and getcharwi, so a text's width always equals the sum of its
  // per-character widths.
  int charwi = 6;

  void add(const std::string& s) { log.push_back(s); }

  Rect getcliprect() override { return clip; }
  // Colours are logged as eight hex digits, zero-padded.
  void setfgcolor(Color c) override { add(fmt("fg %08x", unsigned(c))); }
  void setbgcolor(Color c) override { add(fmt("bg %08x", unsigned(c))); }
  void setpenwi(int w) override { add(fmt("penwi %d", w)); }
  void drawpixel(int x, int y, Color c) override { add(fmt("pixel %d,%d %08x", x, y, unsigned(c))); }
  Color getpixel(int x, int y) override {
    add(fmt("getpixel %d,%d", x, y));
    // Whatever the point, the pixel read always returns the same colour, makergb(1, 2, 3).
    return makergb(1, 2, 3);
  }
  void drawline(int x1, int y1, int x2, int y2) override { add(fmt("line %d,%d,%d,%d", x1, y1, x2, y2)); }
  void drawrect(int x1, int y1, int x2, int y2) override { add(fmt("rect %d,%d,%d,%d", x1, y1, x2, y2)); }
  void drawellipse(int x1, int y1, int x2, int y2) override { add(fmt("ellipse %d,%d,%d,%d", x1, y1, x2, y2)); }
  void drawpolygon(const Point* p, int n) override {
    std::string s = fmt("polygon %d", n);
    // Appends each point after the count, e.g. two points give "polygon 2 0,0 5,5"; n of zero logs
    // just "polygon 0".
    for (int i = 0; i < n; ++i) s += fmt(" %d,%d", p[i].x, p[i].y);
    add(s);
  }
  // With the default charwi of 6, "abc" measures 18 pixels.
  int gettextwi(const mabo::string& t) override { return charwi * t.length(); }
  int gettexthi(const mabo::string&) override { return 10; }
  // Defined out of line below TestFont, because its body needs TestFont's full definition for
  // describe().
  void setfont(aws::Font* f) override;
  void drawtext(int x, int y, const mabo::string& t) override { add(fmt("text %d,%d '%s'", x, y, t.cstr())); }
  bool drawpicture(const aws::PictureDraw& r, aws::Picture* p) override;
  bool stretchpicture(const aws::PictureStretch& r, aws::Picture* p) override;
  void drawchar(int x, int y, char ch, int extra) override { add(fmt("char %d,%d %d %d", x, y, ch, extra)); }
  void cliptext(int x, int y, int l, int t, int r, int b, const mabo::string& s) override {
    add(fmt("cliptext %d,%d [%d,%d,%d,%d] '%s'", x, y, l, t, r, b, s.cstr()));
  }
  void drawframe(const Rect& r, bool sunken) override {
    // The bool is promoted to int when passed, so it is logged as 0 or 1.
    add(fmt("frame %d,%d,%d,%d %d", r.left, r.top, r.right, r.bottom, sunken));
  }
  void drawradio(int x, int y, bool on) override { add(fmt("radio %d,%d %d", x, y, on)); }
  void drawcheck(int x, int y, bool on) override { add(fmt("check %d,%d %d", x, y, on)); }
  void floodfill(int x, int y, const mabo::string& m, Color c) override {
    add(fmt("flood %d,%d %s %08x", x, y, m.cstr(), unsigned(c)));
  }
  void nextband(aws::Canvas& cnv, int h, const mabo::string& name) override {
    add(fmt("nextband %d '%s'", h, name.cstr()));
    // After logging, the base class still carries out the band change.
    RealCanvas::nextband(cnv, h, name);
  }
  int getcharwi(char) override { return charwi; }
};

// Records each draw or stretch request in asked and answers with drawsitself, so by default it
// reports that it did not draw itself.
class TestPicture : public aws::Picture {
 public:
  TestPicture(int w, int h, bool drawsitself = false) : w(w), h(h), drawsitself(drawsitself) {}
  // Returns an empty canvas, and releasecanvas does nothing, so drawing onto this picture has no
  // effect.
  aws::Canvas getcanvas() override { return aws::Canvas(); }
  void releasecanvas() override {}
  bool drawon(const aws::PictureDraw& r, aws::RealCanvas* dev) override {
    asked.push_back(fmt("drawon %d,%d", r.pos.x, r.pos.y));
    return drawsitself;
  }
  bool stretchon(const aws::PictureStretch& r, aws::RealCanvas* dev) override {
    asked.push_back(fmt("stretchon %d,%d,%d,%d", r.dst.left, r.dst.top, r.dst.right, r.dst.bottom));
    return drawsitself;
  }
  int getwi() override { return w; }
  void setwi(int v) override { w = v; }
  int gethi() override { return h; }
  void sethi(int v) override { h = v; }
  // Depth is fixed at 24; setbpp does not change it.
  int getbpp() override { return 24; }
  void setbpp(int) override {}
  void load(const mabo::string&) override {}
  void save(const mabo::string&) override {}
  void hflip() override {}
  void vflip() override {}
  void transp() override {}
  void invert() override {}

  int w, h;
  bool drawsitself;
  std::vector<std::string> asked;
};

class TestFont : public aws::Font {
 public:
  int gethi() override { return size; }
  // Half the size per character, with integer division: "ab" at size 11 gives 11.
  int getwi(const mabo::string& t) override { return t.length() * size / 2; }
  int gethi(aws::RealCanvas*) override { return size; }
  int getwi(aws::RealCanvas*, const mabo::string& t) override { return t.length() * size / 2; }
  int getsize() override { return size; }
  void setsize(int v) override { size = v; }
  Color getcolor() override { return color; }
  void setcolor(Color c) override { color = c; }
  mabo::string getname() override { return name; }
  void setname(const mabo::string& n) override { name = n; }
  bool getunderline() override { return underline; }
  void setunderline(bool v) override { underline = v; }
  bool getbold() override { return bold; }
  void setbold(bool v) override { bold = v; }
  bool getitalic() override { return italic; }
  void setitalic(bool v) override { italic = v; }
  bool getstrikeout() override { return strikeout; }
  void setstrikeout(bool v) override { strikeout = v; }
  void assign(aws::Font* o) override {
    // Copies every setting only when o is a TestFont; any other font leaves this one unchanged.
    if (TestFont* t = dynamic_cast<TestFont*>(o)) *this = *t;
  }
  bool edit() override { return false; }
  aws::Font* clone() override { return new TestFont(*this); }
  // Name, size, then " b", " u", " i", " s" for each flag that is set, in that order, then the
  // colour in hex, e.g. "sans 12 b i 00ff0000".
  std::string describe() const {
    return fmt("%s %d%s%s%s%s %08x", name.cstr(), size, bold ? " b" : "", underline ? " u" : "", italic ? " i" : "",
               strikeout ? " s" : "", unsigned(color));
  }

  mabo::string name;
  int size = 0;
  Color color = 0;
  bool underline = false, bold = false, italic = false, strikeout = false;
};

inline void LogCanvas::setfont(aws::Font* f) {
  // Any non-null font is cast statically to TestFont, so only TestFont objects may be passed; null
  // logs "font none".
  add(f ? "font " + static_cast<TestFont*>(f)->describe() : std::string("font none"));
}

inline bool LogCanvas::drawpicture(const aws::PictureDraw& r, aws::Picture* p) {
  // Logs the picture's size, the target position, the source rectangle, the mode and the extra
  // value.
  add(fmt("picture %dx%d at %d,%d src %d,%d,%d,%d %s %d", p->getwi(), p->gethi(), r.pos.x, r.pos.y, r.src.left,
          r.src.top, r.src.right, r.src.bottom, r.mode, r.extra));
  // The return value tells the caller whether this device handled the request itself.
  return takespictures;
}

inline bool LogCanvas::stretchpicture(const aws::PictureStretch& r, aws::Picture* p) {
  // Same as drawpicture, but with the destination rectangle in place of a position.
  add(fmt("stretch %dx%d dst %d,%d,%d,%d src %d,%d,%d,%d %s %d", p->getwi(), p->gethi(), r.dst.left, r.dst.top,
          r.dst.right, r.dst.bottom, r.src.left, r.src.top, r.src.right, r.src.bottom, r.mode, r.extra));
  return takespictures;
}

}  // namespace awstest
