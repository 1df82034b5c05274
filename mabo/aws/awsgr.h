// The drawing interface of the toolkit: the device RealCanvas, the value
// handle Canvas, pictures and fonts, and the two devices of the toolkit
// itself, the recording MetaCanvas and the scaling ResizeCanvas.
#pragma once

#include <cstdint>

#include "mabo/aws/awsdefs.h"
#include "mabo/com/arrays.h"
#include "mabo/com/colors.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xerror.h"

namespace mabo {
class XMLNode;
}

namespace aws {

class RealCanvas;
class Canvas;
class Picture;
class Font;

typedef mabo::SmartPtr<RealCanvas> SPCanvas;

// A picture request as it reaches a device: src inside the picture, pos in
// device pixels. extra is carried along for recording canvases only.
struct PictureDraw {
  Rect src;
  Point pos;
  char mode[16];
  int32_t extra;
};

struct PictureStretch {
  Rect src;
  Rect dst;
  char mode[16];
  int32_t extra;
};

// Copies a raster mode name into a 16-character field; longer names are cut
// at 15 characters so the field always stays terminated.
void setpicturemode(char (&field)[16], const char* mode);

// Every float-to-int conversion of the graphics code: truncation toward zero,
// with values beyond the int range held at its ends (and NaN giving 0) so a
// zero or absurd scale factor cannot produce an undefined conversion.
int truncint(double v);

// Kept on the declaration's line: the raised text carries that line.
#define AWS_GR_ABSTRACT(FUNC) ::mabo::raiseabstract("aws/awsgr", FUNC, __LINE__, this)

// The drawing device. No operation is pure: the defaults either derive their
// result or raise XCallingOfAbstractMethod naming "RealCanvas::<operation>".
// A device is destroyed only by an owner that knows its concrete class, so the
// destructor is not virtual; it is protected to keep deletion through the
// interface from compiling.
class RealCanvas {
 public:
  RealCanvas();
  RealCanvas(const RealCanvas&) = delete;
  RealCanvas& operator=(const RealCanvas&) = delete;

  virtual Rect getcliprect() { AWS_GR_ABSTRACT("RealCanvas::getcliprect"); }
  virtual void setfgcolor(Color c) { AWS_GR_ABSTRACT("RealCanvas::setfgcolor"); }
  virtual void setbgcolor(Color c) { AWS_GR_ABSTRACT("RealCanvas::setbgcolor"); }
  virtual void setpenwi(int width) { AWS_GR_ABSTRACT("RealCanvas::setpenwi"); }
  virtual void drawpixel(int x, int y, Color c) { AWS_GR_ABSTRACT("RealCanvas::drawpixel"); }
  virtual Color getpixel(int x, int y) { AWS_GR_ABSTRACT("RealCanvas::getpixel"); }
  virtual void drawline(int x1, int y1, int x2, int y2) { AWS_GR_ABSTRACT("RealCanvas::drawline"); }
  virtual void drawrect(int x1, int y1, int x2, int y2) { AWS_GR_ABSTRACT("RealCanvas::drawrect"); }
  virtual void drawellipse(int x1, int y1, int x2, int y2) { AWS_GR_ABSTRACT("RealCanvas::drawellipse"); }
  virtual void drawpolygon(const Point* points, int count) { AWS_GR_ABSTRACT("RealCanvas::drawpolygon"); }
  virtual int gettextwi(const mabo::string& text) { AWS_GR_ABSTRACT("RealCanvas::gettextwi"); }
  virtual int gettexthi(const mabo::string& text) { AWS_GR_ABSTRACT("RealCanvas::gettexthi"); }
  virtual void setfont(Font* f) { AWS_GR_ABSTRACT("RealCanvas::setfont"); }
  virtual void drawtext(int x, int y, const mabo::string& text) { AWS_GR_ABSTRACT("RealCanvas::drawtext"); }
  virtual bool drawpicture(const PictureDraw& req, Picture* p) { return false; }
  virtual bool stretchpicture(const PictureStretch& req, Picture* p) { return false; }
  virtual void drawchar(int x, int y, char ch, int extra);
  // (x, y, clip left, top, right, bottom, text)
  virtual void cliptext(int, int, int, int, int, int, const mabo::string&) { AWS_GR_ABSTRACT("RealCanvas::cliptext"); }
  virtual void drawframe(const Rect& r, bool sunken) { AWS_GR_ABSTRACT("RealCanvas::drawframe"); }
  virtual void drawradio(int x, int y, bool on) { AWS_GR_ABSTRACT("RealCanvas::drawradio"); }
  virtual void drawcheck(int x, int y, bool on) { AWS_GR_ABSTRACT("RealCanvas::drawcheck"); }
  virtual void floodfill(int x, int y, const mabo::string& mode, Color c) { AWS_GR_ABSTRACT("RealCanvas::floodfill"); }
  virtual void nextband(Canvas& cnv, int height, const mabo::string& name);
  virtual int getcharwi(char ch) { AWS_GR_ABSTRACT("RealCanvas::getcharwi"); }
  virtual RealCanvas* getdevice() { return this; }
  // The device pixels where drawing can show, in device coordinates. The
  // pixel walks keep to them once a walk grows too long to take whole. By
  // default a square no screen, bitmap or page of this system outgrows: a
  // recording cannot tell where it will be replayed.
  virtual Rect getextent() { return Rect::corners(-32768, -32768, 32767, 32767); }

  // A new handle on this canvas, sharing its proxy.
  SPCanvas getsmartptr() const { return self; }

 protected:
  ~RealCanvas();

 private:
  SPCanvas self;
};

#undef AWS_GR_ABSTRACT

// The value handle everybody draws through: a device plus an origin that is
// added to the coordinates of every drawing operation (floodfill excepted).
// A handle whose device is gone (a released picture canvas kept by a script)
// draws nothing and answers neutral values.
class Canvas {
 public:
  Canvas() : x(0), y(0) {}
  Canvas(SPCanvas real, int x, int y) : x(x), y(y), real(real) {}
  // Sub-canvas on the same device.
  Canvas(const Canvas& c, int dx, int dy) : x(addclamped(c.x, dx)), y(addclamped(c.y, dy)), real(c.real) {}

  RealCanvas* getreal() const { return real.get(); }
  bool isnull() const { return real.isnull(); }

  Canvas& setfgcolor(Color c);
  Canvas& setbgcolor(Color c);
  Canvas& setpenwi(int width);
  Canvas& setfont(Font* f);
  Canvas& drawpixel(int px, int py, Color c);
  Color getpixel(int px, int py) const;
  Canvas& drawline(int x1, int y1, int x2, int y2);
  Canvas& drawrect(int x1, int y1, int x2, int y2);
  Canvas& drawrect(const Rect& r) { return drawrect(r.left, r.top, r.right, r.bottom); }
  Canvas& drawellipse(int x1, int y1, int x2, int y2);
  Canvas& drawpolygon(const Point* points, int n);
  int gettextwi(const mabo::string& text) const;
  int gettexthi(const mabo::string& text) const;
  Canvas& drawtext(int px, int py, const mabo::string& text);
  Canvas& drawchar(int px, int py, char ch, int extra);
  void drawalignedtext(const Rect& r, const mabo::string& text, bool hcenter, bool vcenter, bool clip);
  void drawframe(const Rect& r, bool sunken);
  Canvas& drawradio(int px, int py, bool on);
  Canvas& drawcheck(int px, int py, bool on);
  // The origin is not added here, unlike every other drawing operation.
  Canvas& floodfill(int px, int py, const mabo::string& mode, Color c);
  Canvas nextband(int height, const mabo::string& name) const;
  Rect getcliprect() const;

  Canvas& drawpicture(int px, int py, Picture* p);
  Canvas& drawpicture(int px, int py, const Rect& src, Picture* p, const char* mode = "copy", int extra = 0);
  Canvas& stretchpicture(const Rect& dst, const Rect& src, Picture* p, const char* mode = "copy", int extra = 0);

  // Both walk pixel by pixel. A walk of more than WALKLIMIT pixels skips
  // those outside the device's extent, so any rectangle or line of the int
  // range is drawn at once; a shorter one is drawn whole, as given.
  void randomline(int x1, int y1, int x2, int y2);
  void drawselection(const Rect& r);
  static constexpr int64_t WALKLIMIT = 1 << 16;
  static Color randomcolor();
  static void resetrandom();

  int32_t x;
  int32_t y;
  SPCanvas real;

 private:
  // A point of this canvas in device coordinates. Held to the int range:
  // scripts give origins and coordinates anywhere in it, and a device
  // clips whatever lies beyond its pixels.
  int ax(int px) const { return addclamped(px, x); }
  int ay(int py) const { return addclamped(py, y); }
  Rect extent(RealCanvas* dev) const;
};

// A bitmap, shared by counted references.
class Picture : public mabo::RCObject {
 public:
  ~Picture() override = default;
  // A canvas drawing into the bitmap, valid until releasecanvas or any
  // operation other than the size and depth queries.
  virtual Canvas getcanvas() = 0;
  virtual void releasecanvas() = 0;
  // The picture's half of the drawing dispatch: true when it drew itself.
  virtual bool drawon(const PictureDraw& req, RealCanvas* device);
  virtual bool stretchon(const PictureStretch& req, RealCanvas* device);
  virtual int getwi() = 0;
  virtual void setwi(int w) = 0;
  virtual int gethi() = 0;
  virtual void sethi(int h) = 0;
  virtual int getbpp() = 0;
  virtual void setbpp(int bpp) = 0;
  virtual void load(const mabo::string& filename) = 0;
  virtual void save(const mabo::string& filename) = 0;
  virtual void hflip() = 0;
  virtual void vflip() = 0;
  virtual void transp() = 0;
  virtual void invert() = 0;

  // The whole picture at c's origin.
  void drawto(Canvas c);
  void stretch(Canvas c, const Rect& dst, const Rect& src, const char* mode = "copy", int extra = 0);
};

// Both end in a request to the device and, when the device declines, to the
// picture; when neither draws, MError "Cannot draw <picture> on <device>".
// A null picture draws nothing.
bool picturedraw(RealCanvas* device, int x, int y, const Rect& src, Picture* p, const char* mode, int extra);
bool picturestretch(RealCanvas* device, const Rect& dst, const Rect& src, Picture* p, const char* mode, int extra);

// A font of the back end; sizes in points. Owned by whoever made or cloned it.
class Font {
 public:
  virtual int gethi() = 0;
  virtual int getwi(const mabo::string& text) = 0;
  virtual int gethi(RealCanvas* device) = 0;
  virtual int getwi(RealCanvas* device, const mabo::string& text) = 0;
  virtual int getsize() = 0;
  virtual void setsize(int points) = 0;
  virtual Color getcolor() = 0;
  virtual void setcolor(Color c) = 0;
  virtual mabo::string getname() = 0;
  virtual void setname(const mabo::string& name) = 0;
  virtual bool getunderline() = 0;
  virtual void setunderline(bool on) = 0;
  virtual bool getbold() = 0;
  virtual void setbold(bool on) = 0;
  virtual bool getitalic() = 0;
  virtual void setitalic(bool on) = 0;
  virtual bool getstrikeout() = 0;
  virtual void setstrikeout(bool on) = 0;
  virtual void assign(Font* other) = 0;
  virtual bool edit() = 0;
  virtual Font* clone() = 0;
  virtual ~Font() = default;

  // Attributes "name", "size", "bold", "underline", "italic", "strikeout"
  // and "color" of one element.
  void save(mabo::XMLNode node);
  void load(mabo::XMLNode node);
};

// Records every drawing call and replays the recording onto any canvas.
class MetaCanvas : public RealCanvas {
 public:
  struct Item {
    virtual ~Item() = default;
    virtual void draw(Canvas* target) = 0;
    // Moves what it draws by dx, dy.
    virtual void shift(int dx, int dy) {}
    // The kind of drawing state it sets (Mark::state's index), -1 for none.
    virtual int statekind() const { return -1; }
  };
  struct FgItem;
  struct BgItem;
  struct SetPenWiItem;
  struct PixelItem;
  struct LineItem;
  struct RectItem;
  struct EllItem;
  struct PolygonItem;
  struct FontItem;
  struct TextItem;
  struct PictureItem;
  struct StretchPictureItem;
  struct CharItem;

  MetaCanvas() = default;
  ~MetaCanvas();

  void setfgcolor(Color c) override;
  void setbgcolor(Color c) override;
  void setpenwi(int width) override;
  void drawpixel(int x, int y, Color c) override;
  void drawline(int x1, int y1, int x2, int y2) override;
  void drawrect(int x1, int y1, int x2, int y2) override;
  void drawellipse(int x1, int y1, int x2, int y2) override;
  void drawpolygon(const Point* points, int count) override;
  // A null font is recorded as such and replayed as "no font".
  void setfont(Font* f) override;
  void drawtext(int x, int y, const mabo::string& text) override;
  bool drawpicture(const PictureDraw& req, Picture* p) override;
  bool stretchpicture(const PictureStretch& req, Picture* p) override;
  void drawchar(int x, int y, char ch, int extra) override;
  void cliptext(int x, int y, int left, int top, int right, int bottom, const mabo::string& text) override;
  void drawframe(const Rect& r, bool sunken) override;

  // Replays the items present when it begins, in recording order; only a
  // replay onto this canvas itself adds to the recording.
  void draw(Canvas* target);
  // Where the recording stands: its item count and, for each kind of
  // drawing state (colours, pen width, font), the last item that set it
  // (-1 for none).
  struct Mark {
    int at = 0;
    int state[4] = {-1, -1, -1, -1};
  };
  Mark mark() const;
  // Replays the items from the mark up to (not including) item to, after
  // the state items the mark names, in their order: they draw what a replay
  // of the whole recording draws.
  void draw(Canvas* target, const Mark& from, int to);
  // Moves the items to the end of dest, shifted by dx, dy, and leaves this
  // recording empty: what a replay onto dest at that offset records,
  // without copying. dest must be another recording.
  void moveinto(MetaCanvas& dest, int dx, int dy);
  void clear();
  // Text items whose whole text equals from get the text to.
  void replacetext(const mabo::string& from, const mabo::string& to);
  int getcount() const { return items.count(); }

 private:
  void additem(Item* it);
  // Adds a state item.
  void addstate(Item* it);
  mabo::IObjArray<Item> items;
  int laststate[4] = {-1, -1, -1, -1};
};

// Stands in front of another device and scales every coordinate and size by
// fx horizontally and fy vertically. When the device behind is gone, drawing
// does nothing and queries answer neutral values.
class ResizeCanvas : public RealCanvas {
 public:
  ResizeCanvas(SPCanvas inner, float fx, float fy) : fx(fx), fy(fy), inner(inner) {}
  ~ResizeCanvas();

  Rect getcliprect() override;
  void setfgcolor(Color c) override;
  void setbgcolor(Color c) override;
  void setpenwi(int width) override;
  void drawpixel(int x, int y, Color c) override;
  Color getpixel(int x, int y) override;
  void drawline(int x1, int y1, int x2, int y2) override;
  void drawrect(int x1, int y1, int x2, int y2) override;
  void drawellipse(int x1, int y1, int x2, int y2) override;
  void drawpolygon(const Point* points, int count) override;
  int gettextwi(const mabo::string& text) override;
  int gettexthi(const mabo::string& text) override;
  // The font reaches the device behind as a copy scaled by fy; a null font
  // is forwarded as "no font".
  void setfont(Font* f) override;
  void drawtext(int x, int y, const mabo::string& text) override;
  bool drawpicture(const PictureDraw& req, Picture* p) override;
  bool stretchpicture(const PictureStretch& req, Picture* p) override;
  void drawchar(int x, int y, char ch, int extra) override;
  void cliptext(int x, int y, int left, int top, int right, int bottom, const mabo::string& text) override;
  void drawframe(const Rect& r, bool sunken) override;
  void drawradio(int x, int y, bool on) override;
  void drawcheck(int x, int y, bool on) override;
  void nextband(Canvas& cnv, int height, const mabo::string& name) override;
  int getcharwi(char ch) override;

  float getfx() const { return fx; }
  float getfy() const { return fy; }

 private:
  int sx(int v) const { return truncint(float(v) * fx); }
  int sy(int v) const { return truncint(float(v) * fy); }
  Rect scaled(const Rect& r) const { return Rect::corners(sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)); }
  bool offerstretch(const PictureStretch& req, Picture* p);

  mabo::PtrTo<Font> font;
  float fx;
  float fy;
  SPCanvas inner;
};

}  // namespace aws
