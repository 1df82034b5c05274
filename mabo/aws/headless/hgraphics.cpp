/*
 * Implements the headless graphics: each canvas call appends one text line to the log through add
 * and, when the canvas keeps pixels, is then rasterised into them. A picture holds its own pixels;
 * getcanvas copies them into a fresh pixel-keeping canvas and releasecanvas copies that canvas's
 * pixels back, so every picture operation that reads or replaces pixels releases the canvas first.
 * A print job owns one logging canvas per page between begindoc and enddoc.
 */
#include "mabo/aws/headless/hgraphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mabo/aws/awsbitmap.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace awh {

using mabo::fmtstr;

namespace {
string quoted(const string& s) {
  string r("'");
  r << s << "'";
  return r;
}
string colortext(Color c) { return fmtstr("%08x", unsigned(c)); }
string recttext(const Rect& r) { return fmtstr("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom); }
// The part of a picture request after the picture: shared by the canvas log
// and the picture's own log.
string requesttext(const aws::PictureDraw& r) {
  return fmtstr("at %d,%d src ", r.pos.x, r.pos.y) + recttext(r.src) + fmtstr(" %s %d", r.mode, r.extra);
}
string requesttext(const aws::PictureStretch& r) {
  return string("dst ") + recttext(r.dst) + " src " + recttext(r.src) + fmtstr(" %s %d", r.mode, r.extra);
}
// The offset in a source side of s pixels under the centre of pixel i of a
// target side of d pixels. Exact while the product fits; sides near the int
// limits on both ends take doubles, close enough for a test device.
int64_t nearestsource(int64_t i, int64_t s, int64_t d) {
  // Maps the centre of target pixel i, at (2i+1)/2, back into the source: halving a side of 4 to 2
  // gives 1*4/4 = 1 and 3*4/4 = 3, and equal sides give (2i+1)/2 = i.
  int64_t n = 2 * i + 1;
  if (n <= (int64_t(1) << 30) || s <= (int64_t(1) << 30)) return n * s / (2 * d);
  return int64_t(double(n) * double(s) / double(2 * d));
}
}  // namespace

// ---- HCanvas -------------------------------------------------------------

HCanvas::HCanvas(int w, int h, bool keeppixels)
    : clip(0, 0, w > 0 ? w : 1, h > 0 ? h : 1), width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
  // Kept pixels start as NOCOLOR; a zero side keeps none, and an empty pixels list is what every
  // drawing method takes to mean not kept.
  if (keeppixels)
    for (int i = 0; i < width * height; ++i) pixels.add(NOCOLOR);
}

HCanvas::~HCanvas() { delete font; }

string HCanvas::logtext() const {
  string r;
  for (int i = 0; i < log.count(); ++i) r << log[i] << "\n";
  return r;
}

void HCanvas::setfgcolor(Color c) {
  fg = c;
  add(string("fg ") + colortext(c));
}

void HCanvas::setbgcolor(Color c) {
  bg = c;
  add(string("bg ") + colortext(c));
}

void HCanvas::setpenwi(int w) {
  penwi = w;
  add(fmtstr("penwi %d", w));
}

void HCanvas::drawpixel(int x, int y, Color c) {
  add(fmtstr("pixel %d,%d %08x", x, y, unsigned(c)));
  // The call is logged even off the device; pixels are stored row by row, so on a 640-wide canvas
  // (3,2) is entry 2*640+3 = 1283.
  if (pixels.count() && inside(x, y)) pixels[y * width + x] = c;
}

Color HCanvas::getpixel(int x, int y) {
  add(fmtstr("getpixel %d,%d", x, y));
  if (pixels.count() && inside(x, y)) return pixels[y * width + x];
  return NOCOLOR;
}

void HCanvas::drawline(int x1, int y1, int x2, int y2) {
  add(fmtstr("line %d,%d,%d,%d", x1, y1, x2, y2));
  rasterline(x1, y1, x2, y2);
}

void HCanvas::drawrect(int x1, int y1, int x2, int y2) {
  add(fmtstr("rect %d,%d,%d,%d", x1, y1, x2, y2));
  rasterrect(x1, y1, x2, y2);
}

void HCanvas::drawellipse(int x1, int y1, int x2, int y2) {
  add(fmtstr("ellipse %d,%d,%d,%d", x1, y1, x2, y2));
  rasterellipse(x1, y1, x2, y2);
}

void HCanvas::drawpolygon(const Point* p, int n) {
  string s = fmtstr("polygon %d", n);
  for (int i = 0; i < n; ++i) s << fmtstr(" %d,%d", p[i].x, p[i].y);
  add(s);
}

// The width ignores which characters are used: with no font and the default charwi, "abc" is 3*8 =
// 24 pixels.
int HCanvas::gettextwi(const string& text) { return font ? font->getwi(text) : charwi * text.length(); }
int HCanvas::gettexthi(const string& text) { return font ? font->gethi() : texthi; }
int HCanvas::getcharwi(char ch) { return font ? font->size / 2 : charwi; }

void HCanvas::setfont(aws::Font* f) {
  // The old copy is deleted and the new font copied through assign, so the canvas never depends on
  // the caller's font staying alive; a null font logs "font none".
  delete font;
  font = nullptr;
  if (f) {
    font = new HFont;
    font->assign(f);
  }
  add(font ? string("font ") + font->describe() : string("font none"));
}

void HCanvas::drawtext(int x, int y, const string& text) { add(fmtstr("text %d,%d ", x, y) + quoted(text)); }

void HCanvas::drawchar(int x, int y, char ch, int extra) {
  add(fmtstr("char %d,%d %d %d", x, y, (unsigned char)ch, extra));
}

void HCanvas::cliptext(int x, int y, int l, int t, int r, int b, const string& text) {
  add(fmtstr("cliptext %d,%d [%d,%d,%d,%d] ", x, y, l, t, r, b) + quoted(text));
}

void HCanvas::drawframe(const Rect& r, bool sunken) {
  add(fmtstr("frame %d,%d,%d,%d %s", r.left, r.top, r.right, r.bottom, sunken ? "sunken" : "raised"));
}

void HCanvas::drawradio(int x, int y, bool on) { add(fmtstr("radio %d,%d %d", x, y, on ? 1 : 0)); }
void HCanvas::drawcheck(int x, int y, bool on) { add(fmtstr("check %d,%d %d", x, y, on ? 1 : 0)); }

void HCanvas::floodfill(int x, int y, const string& mode, Color c) {
  add(fmtstr("flood %d,%d ", x, y) + mode + " " + colortext(c));
}

void HCanvas::nextband(aws::Canvas& cnv, int h, const string& name) {
  add(fmtstr("nextband %d ", h) + quoted(name));
  RealCanvas::nextband(cnv, h, name);
}

bool HCanvas::drawpicture(const aws::PictureDraw& r, aws::Picture* p) {
  add(fmtstr("picture %dx%d ", p->getwi(), p->gethi()) + requesttext(r));
  // The request is logged before takespictures is checked, so a declined picture still leaves its
  // line.
  if (!takespictures) return false;
  blit(Rect(r.pos, r.src.getsize()), r.src, p, r.mode);
  return true;
}

bool HCanvas::stretchpicture(const aws::PictureStretch& r, aws::Picture* p) {
  add(fmtstr("stretch %dx%d ", p->getwi(), p->gethi()) + requesttext(r));
  if (!takespictures) return false;
  blit(r.dst, r.src, p, r.mode);
  return true;
}

void HCanvas::blit(const Rect& dst, const Rect& src, aws::Picture* p, const char* mode) {
  // A headless picture lands on a canvas that keeps pixels, in the modes
  // the glyphs use; other modes are only logged.
  HPicture* hp = dynamic_cast<HPicture*>(p);
  bool copy = std::strcmp(mode, "copy") == 0;
  if (!hp || !pixels.count() || (!copy && std::strcmp(mode, "and") != 0)) return;
  // Sides count inclusively, so a rectangle from 0 to 9 is 10 wide, and are computed in 64 bits so
  // rectangles spanning the int range do not overflow; an empty or inverted rectangle draws
  // nothing.
  int64_t dw = int64_t(dst.right) - dst.left + 1, dh = int64_t(dst.bottom) - dst.top + 1;
  int64_t sw = int64_t(src.right) - src.left + 1, sh = int64_t(src.bottom) - src.top + 1;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Nearest neighbour: each target pixel takes the source pixel under its
  // centre, so an equal size copies one to one. Only the target pixels on
  // the device are visited, however far the rectangle reaches beyond it.
  int64_t jfrom = std::max<int64_t>(0, -int64_t(dst.top)), jto = std::min<int64_t>(dh, int64_t(height) - dst.top);
  int64_t ifrom = std::max<int64_t>(0, -int64_t(dst.left)), ito = std::min<int64_t>(dw, int64_t(width) - dst.left);
  for (int64_t j = jfrom; j < jto; ++j) {
    int64_t ty = dst.top + j;
    // The source row depends only on j, so it is found once per target row.
    int sy = int(src.top + nearestsource(j, sh, dh));
    for (int64_t i = ifrom; i < ito; ++i) {
      int64_t tx = dst.left + i;
      Color c = hp->pixel(int(src.left + nearestsource(i, sw, dw)), sy);
      if (c == NOCOLOR) continue;  // outside the picture
      Color& t = pixels[int(ty * width + tx)];
      // "and" keeps only bits set in both colours, so a white target takes the source colour and a
      // black one stays black.
      t = copy ? c : Color(t & c);
    }
  }
}

// ---- HPicture ------------------------------------------------------------

HPicture::HPicture(int w, int h) : width(0), height(0) { resize(w, h); }

HPicture::~HPicture() { releasecanvas(); }

void HPicture::resize(int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  // What a bitmap of this back end can hold; a larger one is refused as
  // the system refuses it on Win32, and the picture stays as it was.
  if (w > MAXSIDE || h > MAXSIDE || int64_t(w) * h > MAXPIXELS) throw mabo::MError(string("Cannot create bitmap"));
  // The size is checked before the canvas is released, so a refused size leaves the picture and
  // any handed-out canvas untouched.
  releasecanvas();
  mabo::TCntVec<Color> np;
  np.setcapa(w * h);
  // Old pixels keep their coordinates and new ones are white: resizing 2x2 to 3x1 keeps (0,0) and
  // (1,0) and adds a white (2,0); a zero width builds no rows.
  for (int y = 0; y < (w ? h : 0); ++y)
    for (int x = 0; x < w; ++x) np.add(x < width && y < height ? pixels[y * width + x] : Color(0xffffff));
  pixels.swap(np);
  width = w;
  height = h;
}

Color HPicture::pixel(int x, int y) const {
  // Off the picture the answer is NOCOLOR, which blit takes as leaving the target pixel alone.
  if (x < 0 || y < 0 || x >= width || y >= height) return NOCOLOR;
  return pixels[y * width + x];
}

void HPicture::setpixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[y * width + x] = c;
}

aws::Canvas HPicture::getcanvas() {
  // One canvas at a time: releasing the previous one folds its drawing in, so the new canvas
  // starts from the current pixels.
  releasecanvas();
  device = new HCanvas(width, height, true);
  for (int i = 0; i < pixels.count(); ++i) device->pixels[i] = pixels[i];
  return device->canvas();
}

void HPicture::releasecanvas() {
  if (!device) return;
  // What was drawn becomes the picture's content.
  if (device->pixels.count() == pixels.count())
    for (int i = 0; i < pixels.count(); ++i) pixels[i] = device->pixels[i];
  HCanvas* d = device;
  device = nullptr;
  delete d;
}

bool HPicture::drawon(const aws::PictureDraw& r, aws::RealCanvas*) {
  asked.add(string("drawon ") + requesttext(r));
  return drawsitself;
}

bool HPicture::stretchon(const aws::PictureStretch& r, aws::RealCanvas*) {
  asked.add(string("stretchon ") + requesttext(r));
  return drawsitself;
}

void HPicture::hflip() {
  // Swaps mirror pairs in place; with an odd width the middle column stays.
  releasecanvas();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) {
      Color t = pixel(x, y);
      setpixel(x, y, pixel(width - 1 - x, y));
      setpixel(width - 1 - x, y, t);
    }
}

void HPicture::vflip() {
  releasecanvas();
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) {
      Color t = pixel(x, y);
      setpixel(x, y, pixel(x, height - 1 - y));
      setpixel(x, height - 1 - y, t);
    }
}

void HPicture::invert() {
  releasecanvas();
  for (int i = 0; i < pixels.count(); ++i)
    if (pixels[i] != NOCOLOR) pixels[i] = ~pixels[i] & 0xffffff;
}

void HPicture::save(const string& filename) {
  releasecanvas();
  // The text form load reads back: a header, then each row on one line of eight-digit hexadecimal
  // pixels.
  string text = fmtstr("HPIC %d %d %d\n", width, height, bpp);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x) text << " ";
      text << fmtstr("%08x", unsigned(pixel(x, y)));
    }
    text << "\n";
  }
  mabo::SafeFile f;
  if (!f.open(filename.cstr(), "wb") || !f.write(text.cstr(), text.length()) || !f.commit())
    throw mabo::MError(string("Cannot save picture:") + filename);
}

void HPicture::load(const string& filename) {
  string text = aws::readpicturefile(filename);
  const char* p = text.cstr();
  auto fail = [&]() { throw mabo::MError(string("Cannot load picture:") + filename); };
  if (aws::isbitmapfile(p, text.length())) {
    aws::BitmapData bmp;
    if (!aws::readbitmapfile(p, text.length(), bmp)) fail();
    // Released before the swap: releasing afterwards would copy the old canvas's pixels over the
    // loaded ones whenever the counts agreed.
    releasecanvas();
    pixels.swap(bmp.pixels);
    width = bmp.width;
    height = bmp.height;
    bpp = bmp.bpp;
    return;
  }
  if (std::strncmp(p, "HPIC ", 5) != 0) fail();
  p += 5;
  char* e = const_cast<char*>(p);
  auto number = [&]() {
    char* start = e;
    long v = std::strtol(start, &e, 10);
    if (e == start) fail();
    return v;
  };
  long w = number();
  long h = number();
  long b = number();
  // Sizes are held to the limits resize keeps before any pixel is read.
  if (w < 0 || h < 0 || w > MAXSIDE || h > MAXSIDE || w * h > MAXPIXELS) fail();
  mabo::TCntVec<Color> np;
  // Exactly w*h hexadecimal values are read, spaces and line feeds between them skipped; too few
  // raise MError, and text after the last is ignored.
  for (long i = 0; i < w * h; ++i) {
    while (*e == ' ' || *e == '\n') ++e;
    char* stop = nullptr;
    unsigned long v = std::strtoul(e, &stop, 16);
    if (stop == e) fail();
    np.add(Color(v));
    e = stop;
  }
  // As with a bitmap, the canvas is released before the new pixels go in; bpp is taken as written.
  releasecanvas();
  pixels.swap(np);
  width = int(w);
  height = int(h);
  bpp = int(b);
}

// ---- HFont ---------------------------------------------------------------

void HFont::assign(aws::Font* o) {
  if (!o || o == this) return;
  name = o->getname();
  size = o->getsize();
  color = o->getcolor();
  underline = o->getunderline();
  bold = o->getbold();
  italic = o->getitalic();
  strikeout = o->getstrikeout();
}

bool HFont::edit() {
  // The size changes only when the dialog answers true with a positive editsize.
  if (editanswer && editsize > 0) size = editsize;
  return editanswer;
}

string HFont::describe() const {
  string r = name;
  r << fmtstr(" %d", size);
  if (bold) r << " b";
  if (underline) r << " u";
  if (italic) r << " i";
  if (strikeout) r << " s";
  r << " " << colortext(color);
  return r;
}

// ---- PrintJob ------------------------------------------------------------

void PrintJob::begindoc(const string& name, const string& f) {
  // Starting a job ends a running one and clears the previous job's pages; jobs counts every
  // start.
  if (running) enddoc();
  pages.clear();
  docname = name;
  file = f;
  running = true;
  ++jobs;
}

aws::Canvas PrintJob::beginpage() {
  if (!running) throw mabo::MError("Page outside a print job");
  // A page still open is ended first; each new page is a canvas of the page size that only logs,
  // keeping no pixels.
  if (inpage) endpage();
  HCanvas* c = new HCanvas(pagewi, pagehi);
  pages.add(c);
  inpage = true;
  return c->canvas();
}

void PrintJob::endpage() { inpage = false; }

void PrintJob::enddoc() {
  if (inpage) endpage();
  running = false;
}

}  // namespace awh
