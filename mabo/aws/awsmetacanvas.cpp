// The toolkit's own devices: the recording MetaCanvas and the scaling
// ResizeCanvas.
#include <algorithm>
#include <cstring>
#include <memory>

#include "mabo/aws/awsgr.h"
#include "mabo/com/pool.h"

namespace aws {

using mabo::string;

// Unit name passed to the raise calls below.
static const char* const UNIT = "aws/awsgr";

// ---- MetaCanvas items -------------------------------------------------------

namespace {

// As a replay through a canvas at that offset adds it.
void move(int32_t& x, int32_t& y, int dx, int dy) {
  // Uses Point addition, so a shifted item lands where a replay through a canvas at that offset
  // would draw it.
  Point p = Point(x, y) + Point(dx, dy);
  x = p.x;
  y = p.y;
}

void move(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int dx, int dy) {
  move(x1, y1, dx, dy);
  move(x2, y2, dx, dy);
}

}  // namespace

// Each state item's statekind (0 foreground, 1 background, 2 pen width, 3 font) indexes laststate.
// The drawing items leave statekind to the base, and moveinto records only kinds of zero or more.
struct MetaCanvas::FgItem : Item {
  Color color;
  explicit FgItem(Color c) : color(c) {}
  void draw(Canvas* t) override { t->setfgcolor(color); }
  int statekind() const override { return 0; }
};

struct MetaCanvas::BgItem : Item {
  Color color;
  explicit BgItem(Color c) : color(c) {}
  void draw(Canvas* t) override { t->setbgcolor(color); }
  int statekind() const override { return 1; }
};

struct MetaCanvas::SetPenWiItem : Item {
  int32_t width;
  explicit SetPenWiItem(int w) : width(w) {}
  void draw(Canvas* t) override { t->setpenwi(width); }
  int statekind() const override { return 2; }
};

struct MetaCanvas::PixelItem : Item {
  int32_t x, y;
  Color color;
  PixelItem(int x, int y, Color c) : x(x), y(y), color(c) {}
  void draw(Canvas* t) override { t->drawpixel(x, y, color); }
  void shift(int dx, int dy) override { move(x, y, dx, dy); }
};

struct MetaCanvas::LineItem : Item {
  int32_t x1, y1, x2, y2;
  LineItem(int x1, int y1, int x2, int y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
  void draw(Canvas* t) override { t->drawline(x1, y1, x2, y2); }
  void shift(int dx, int dy) override { move(x1, y1, x2, y2, dx, dy); }
};

struct MetaCanvas::RectItem : Item {
  int32_t x1, y1, x2, y2;
  RectItem(int x1, int y1, int x2, int y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
  void draw(Canvas* t) override { t->drawrect(x1, y1, x2, y2); }
  void shift(int dx, int dy) override { move(x1, y1, x2, y2, dx, dy); }
};

struct MetaCanvas::EllItem : Item {
  int32_t x1, y1, x2, y2;
  EllItem(int x1, int y1, int x2, int y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
  void draw(Canvas* t) override { t->drawellipse(x1, y1, x2, y2); }
  void shift(int dx, int dy) override { move(x1, y1, x2, y2, dx, dy); }
};

struct MetaCanvas::PolygonItem : Item {
  std::unique_ptr<Point[]> points;
  int32_t count;
  // Copies the points, so the caller's array need not outlive the recording.
  PolygonItem(const Point* p, int n) : points(new Point[n > 0 ? n : 0]), count(n) {
    for (int i = 0; i < n; ++i) points[i] = p[i];
  }
  void draw(Canvas* t) override { t->drawpolygon(points.get(), count); }
  void shift(int dx, int dy) override {
    for (int i = 0; i < count; ++i) points[i] = points[i] + Point(dx, dy);
  }
};

struct MetaCanvas::FontItem : Item {
  std::unique_ptr<Font> font;  // own copy; null records "no font"
  // Cloned, so the caller may change or delete its font after the call.
  explicit FontItem(Font* f) : font(f ? f->clone() : nullptr) {}
  void draw(Canvas* t) override { t->setfont(font.get()); }
  int statekind() const override { return 3; }
};

// A recorded page of text holds one per word and space: they come from a
// pool rather than one heap block each.
struct MetaCanvas::TextItem : Item {
  int32_t x, y;
  string text;
  TextItem(int x, int y, const string& s) : x(x), y(y), text(s) {}
  static void* operator new(size_t n) { return mabo::FixedPool<POOLED>::alloc(n); }
  static void operator delete(void* p, size_t n) noexcept { mabo::FixedPool<POOLED>::free(p, n); }
  // On a 64-bit build this is 2*8 + 2*4 = 24 bytes; the static_assert below ties it to the item's
  // real size.
  enum : size_t { POOLED = sizeof(void*) * 2 + sizeof(int32_t) * 2 };
  void draw(Canvas* t) override { t->drawtext(x, y, text); }
  void shift(int dx, int dy) override { move(x, y, dx, dy); }
};
// Another size would pass the pool by.
static_assert(sizeof(MetaCanvas::TextItem) == MetaCanvas::TextItem::POOLED, "pooled text item size");

struct MetaCanvas::PictureItem : Item {
  PictureDraw req;
  // Holds the picture through RefTo until the item is replayed or deleted.
  mabo::RefTo<Picture> picture;
  PictureItem(const PictureDraw& r, Picture* p) : req(r), picture(p) {}
  void draw(Canvas* t) override {
    t->drawpicture(req.pos.x, req.pos.y, req.src, picture.get(), req.mode, req.extra);
  }
  void shift(int dx, int dy) override { req.pos = req.pos + Point(dx, dy); }
};

struct MetaCanvas::StretchPictureItem : Item {
  PictureStretch req;
  mabo::RefTo<Picture> picture;
  StretchPictureItem(const PictureStretch& r, Picture* p) : req(r), picture(p) {}
  void draw(Canvas* t) override { t->stretchpicture(req.dst, req.src, picture.get(), req.mode, req.extra); }
  // Shifts both corners of the destination rectangle.
  void shift(int dx, int dy) override { req.dst += Point(dx, dy); }
};

struct MetaCanvas::CharItem : Item {
  int32_t x, y;
  char ch;
  int32_t extra;
  CharItem(int x, int y, char ch, int extra) : x(x), y(y), ch(ch), extra(extra) {}
  void draw(Canvas* t) override { t->drawchar(x, y, ch, extra); }
  void shift(int dx, int dy) override { move(x, y, dx, dy); }
};

// ---- MetaCanvas --------------------------------------------------------------

MetaCanvas::~MetaCanvas() { items.clear(); }

// The item is made before the array grows; should the growth fail, the item
// is freed and the recording stays as it was.
void MetaCanvas::additem(Item* it) {
  std::unique_ptr<Item> hold(it);
  items.add(it);
  hold.release();
}

void MetaCanvas::addstate(Item* it) {
  additem(it);
  // Remembers where the newest item of this kind sits, so mark() can capture the state in force at
  // any point of the recording.
  laststate[it->statekind()] = items.count() - 1;
}

void MetaCanvas::setfgcolor(Color c) { addstate(new FgItem(c)); }
void MetaCanvas::setbgcolor(Color c) { addstate(new BgItem(c)); }
void MetaCanvas::setpenwi(int width) { addstate(new SetPenWiItem(width)); }
void MetaCanvas::drawpixel(int x, int y, Color c) { additem(new PixelItem(x, y, c)); }
void MetaCanvas::drawline(int x1, int y1, int x2, int y2) { additem(new LineItem(x1, y1, x2, y2)); }
void MetaCanvas::drawrect(int x1, int y1, int x2, int y2) { additem(new RectItem(x1, y1, x2, y2)); }
void MetaCanvas::drawellipse(int x1, int y1, int x2, int y2) { additem(new EllItem(x1, y1, x2, y2)); }
void MetaCanvas::drawpolygon(const Point* points, int count) { additem(new PolygonItem(points, count)); }
void MetaCanvas::setfont(Font* f) { addstate(new FontItem(f)); }
void MetaCanvas::drawtext(int x, int y, const string& text) { additem(new TextItem(x, y, text)); }

// A recording accepts every picture, so the caller's dispatch stops here.
bool MetaCanvas::drawpicture(const PictureDraw& req, Picture* p) {
  additem(new PictureItem(req, p));
  return true;
}

bool MetaCanvas::stretchpicture(const PictureStretch& req, Picture* p) {
  additem(new StretchPictureItem(req, p));
  return true;
}

void MetaCanvas::drawchar(int x, int y, char ch, int extra) { additem(new CharItem(x, y, ch, extra)); }

void MetaCanvas::cliptext(int, int, int, int, int, int, const string&) {
  // Clipped text is not recorded: the call raises.
  mabo::raiseabstract(UNIT, "MetaCanvas::cliptext", __LINE__, this);
}

void MetaCanvas::drawframe(const Rect&, bool) { mabo::raiseabstract(UNIT, "MetaCanvas::drawframe", __LINE__, this); }

// Only the items present when the replay begins are replayed: a target that
// records into this same canvas (directly or through a canvas in front of it)
// appends as it goes, and re-reading the count would never end.
void MetaCanvas::draw(Canvas* target) {
  const int n = items.count();
  for (int i = 0; i < n; ++i) items[i]->draw(target);
}

// A mark holds the current item count and the indexes of the newest state items, so a later
// partial replay can start there with the right colors, pen and font.
MetaCanvas::Mark MetaCanvas::mark() const {
  Mark m;
  m.at = items.count();
  for (int k = 0; k < 4; ++k) m.state[k] = laststate[k];
  return m;
}

// First replays the state items in force at the mark, then the items from the mark up to to, which
// is cut down to the count. Example: state {5,-1,2,-1} sorts to {-1,-1,2,5}, so items 2 and 5 are
// drawn in recorded order and the -1 entries are skipped. The checks against from.at and n skip
// indexes that no longer exist after a clear.
void MetaCanvas::draw(Canvas* target, const Mark& from, int to) {
  const int n = items.count();
  if (to > n) to = n;
  int state[4];
  for (int k = 0; k < 4; ++k) state[k] = from.state[k];
  std::sort(state, state + 4);
  for (int i : state)
    if (i >= 0 && i < from.at && i < n) items[i]->draw(target);
  // A negative mark position replays from the first item.
  for (int i = from.at < 0 ? 0 : from.at; i < to; ++i) items[i]->draw(target);
}

void MetaCanvas::moveinto(MetaCanvas& dest, int dx, int dy) {
  // Moving into itself would append to the array while it is being read.
  if (&dest == this) mabo::raiseassert(UNIT, "MetaCanvas::moveinto", __LINE__, "&dest!=this");
  const int n = items.count();
  for (int i = 0; i < n; ++i) {
    Item* it = items[i];
    dest.items.add(it);
    // Owned by dest from here on; this array deletes null.
    items[i] = nullptr;
    // The shift happens after the move, and dest's laststate then points at the moved item, so
    // dest's newest state is the moved one.
    it->shift(dx, dy);
    int kind = it->statekind();
    if (kind >= 0) dest.laststate[kind] = dest.items.count() - 1;
  }
  // Resets laststate; the item slots already hold null, so no moved item is deleted.
  clear();
}

void MetaCanvas::clear() {
  items.clear();
  for (int& k : laststate) k = -1;
}

// Changes only text items whose whole text equals from; char items and partial matches stay as
// they are.
void MetaCanvas::replacetext(const string& from, const string& to) {
  for (int i = 0; i < items.count(); ++i)
    if (TextItem* t = dynamic_cast<TextItem*>(items[i]))
      if (t->text == from) t->text = to;
}

// ---- ResizeCanvas --------------------------------------------------------------

ResizeCanvas::~ResizeCanvas() {
  // The device is released before the font copy that it was given.
  inner = SPCanvas();
  font.set(nullptr);
}

Rect ResizeCanvas::getcliprect() {
  RealCanvas* in = inner.get();
  if (!in) return Rect();
  Rect r = in->getcliprect();
  // Device coordinates become logical ones by dividing by the factors: with fx 2, a device right
  // edge of 200 gives 100.
  return Rect::corners(truncint(r.left / fx), truncint(r.top / fy), truncint(r.right / fx), truncint(r.bottom / fy));
}

void ResizeCanvas::setfgcolor(Color c) {
  if (RealCanvas* in = inner.get()) in->setfgcolor(c);
}

void ResizeCanvas::setbgcolor(Color c) {
  if (RealCanvas* in = inner.get()) in->setbgcolor(c);
}

void ResizeCanvas::setpenwi(int width) {
  // The pen width scales with the horizontal factor.
  if (RealCanvas* in = inner.get()) in->setpenwi(sx(width));
}

void ResizeCanvas::drawpixel(int x, int y, Color c) {
  if (RealCanvas* in = inner.get()) in->drawpixel(sx(x), sy(y), c);
}

Color ResizeCanvas::getpixel(int x, int y) {
  RealCanvas* in = inner.get();
  // Without a device there is no pixel to read, so NOCOLOR comes back.
  return in ? in->getpixel(sx(x), sy(y)) : NOCOLOR;
}

void ResizeCanvas::drawline(int x1, int y1, int x2, int y2) {
  if (RealCanvas* in = inner.get()) in->drawline(sx(x1), sy(y1), sx(x2), sy(y2));
}

void ResizeCanvas::drawrect(int x1, int y1, int x2, int y2) {
  if (RealCanvas* in = inner.get()) in->drawrect(sx(x1), sy(y1), sx(x2), sy(y2));
}

void ResizeCanvas::drawellipse(int x1, int y1, int x2, int y2) {
  if (RealCanvas* in = inner.get()) in->drawellipse(sx(x1), sy(y1), sx(x2), sy(y2));
}

void ResizeCanvas::drawpolygon(const Point* points, int count) {
  RealCanvas* in = inner.get();
  if (!in) return;
  // A negative count allocates no points; the device still receives the count as given.
  int k = count > 0 ? count : 0;
  std::unique_ptr<Point[]> scaledpts(new Point[k]);
  for (int i = 0; i < k; ++i) scaledpts[i] = Point(sx(points[i].x), sy(points[i].y));
  in->drawpolygon(scaledpts.get(), count);
}

int ResizeCanvas::gettextwi(const string& text) {
  RealCanvas* in = inner.get();
  // Device widths are divided back into logical units, as in getcliprect.
  return in ? truncint(in->gettextwi(text) / fx) : 0;
}

int ResizeCanvas::gettexthi(const string& text) {
  RealCanvas* in = inner.get();
  return in ? truncint(in->gettexthi(text) / fy) : 0;
}

void ResizeCanvas::setfont(Font* f) {
  RealCanvas* in = inner.get();
  if (!in) return;
  // A scaled copy is handed on, so the caller's font keeps its size: size 10 with fy 1.5 becomes
  // 15. A null font is passed through as null.
  font.set(f ? f->clone() : nullptr);
  if (Font* copy = font.get()) copy->setsize(truncint(copy->getsize() * fy));
  in->setfont(font.get());
}

void ResizeCanvas::drawtext(int x, int y, const string& text) {
  if (RealCanvas* in = inner.get()) in->drawtext(sx(x), sy(y), text);
}

// The two asking steps of the stretch dispatch, without its error: when both
// decline, the caller's dispatch goes on with this canvas. Without a device
// behind there is nothing to draw on, and the request counts as settled like
// every other drawing call here.
bool ResizeCanvas::offerstretch(const PictureStretch& req, Picture* p) {
  RealCanvas* in = inner.get();
  if (!in) return true;
  // The device is asked first; only when it declines does the picture try to stretch itself onto
  // the device.
  return in->stretchpicture(req, p) || p->stretchon(req, in);
}

bool ResizeCanvas::drawpicture(const PictureDraw& req, Picture* p) {
  // A plain draw becomes a stretch of the picture's own size at req.pos, so that the factors apply
  // to the picture as well as to its position.
  if (inner.isnull()) return true;
  PictureStretch s;
  s.src = req.src;
  s.dst = scaled(Rect(req.pos, Size(p->getwi(), p->gethi())));
  // The mode is copied as raw bytes, whatever its contents.
  std::memcpy(s.mode, req.mode, sizeof s.mode);
  s.extra = req.extra;
  return offerstretch(s, p);
}

bool ResizeCanvas::stretchpicture(const PictureStretch& req, Picture* p) {
  PictureStretch s = req;
  s.dst = scaled(req.dst);
  return offerstretch(s, p);
}

void ResizeCanvas::drawchar(int x, int y, char ch, int extra) {
  if (RealCanvas* in = inner.get()) in->drawchar(sx(x), sy(y), ch, extra);
}

void ResizeCanvas::cliptext(int x, int y, int left, int top, int right, int bottom, const string& text) {
  if (RealCanvas* in = inner.get()) in->cliptext(sx(x), sy(y), sx(left), sy(top), sx(right), sy(bottom), text);
}

void ResizeCanvas::drawframe(const Rect& r, bool sunken) {
  if (RealCanvas* in = inner.get()) in->drawframe(scaled(r), sunken);
}

void ResizeCanvas::drawradio(int x, int y, bool on) {
  if (RealCanvas* in = inner.get()) in->drawradio(sx(x), sy(y), on);
}

void ResizeCanvas::drawcheck(int x, int y, bool on) {
  if (RealCanvas* in = inner.get()) in->drawcheck(sx(x), sy(y), on);
}

// The band height is divided by the vertical factor, not multiplied.
void ResizeCanvas::nextband(Canvas& cnv, int height, const string& name) {
  if (RealCanvas* in = inner.get()) in->nextband(cnv, truncint(height / fy), name);
}

int ResizeCanvas::getcharwi(char ch) {
  // Like gettextwi, the device width divided by fx.
  RealCanvas* in = inner.get();
  return in ? truncint(in->getcharwi(ch) / fx) : 0;
}

}  // namespace aws
