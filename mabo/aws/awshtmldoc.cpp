/*
 * Lays out and draws the parsed markup: each node renders itself onto an HTMLCanvas, which places
 * words, spaces, pictures and bullets on the current line as buffered ops and draws them onto the
 * target at the next newline, once the line's height and centring are known. Styles from the sheet
 * change the canvas font through a stack that pushstyle and popfont keep balanced. Text sizes come
 * from HTMLMeasures, one open-addressing table of copied texts per font key, so a text is measured
 * on the device once per key. Lines the canvas does not show draw only their last font and colour
 * ops, and lines drawn are noted as bands of the recording.
 */
#include "mabo/aws/awshtmldoc.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "mabo/aws/system.h"
#include "mabo/com/colors.h"
#include "mabo/com/xerror.h"

namespace aws {

using mabo::string;

namespace {

const char* const UNIT = "aws/awshtmldoc";

// The rectangle of a single point.
Rect pointrect(Point p) { return Rect::corners(p.x, p.y, p.x, p.y); }

// Made once: a layout measures and records them for every space and bullet.
const string& spacetext() {
  static const string s(" ");
  return s;
}
const string& bullettext() {
  // Only its height is used: the bullet sits at half this letter's height above the baseline.
  static const string s("A");
  return s;
}

}  // namespace

// ---- HTMLStyle -------------------------------------------------------------

void HTMLStyle::load(const mabo::XMLNode& e) {
  static const struct {
    const char* attr;
    int HTMLStyle::*field;
  } numbers[] = {{"font.bold", &HTMLStyle::bold},
                 {"font.italic", &HTMLStyle::italic},
                 {"font.underline", &HTMLStyle::underline},
                 {"font.strikeout", &HTMLStyle::strikeout},
                 {"font.size", &HTMLStyle::size}};
  // An attribute missing from e leaves its field as it was; apply treats -1 as leaving the font's
  // setting alone.
  for (const auto& n : numbers)
    if (e.isvar(n.attr)) this->*n.field = e.getvarint(n.attr);
  if (e.isvar("font.color")) {
    hascolor = 1;
    color = gr::strtocolor(e.getvarstring("font.color"));
  }
  link = e.getvarstring("link");
  fontname = e.getvarstring("font.name");
  name = e.getvarstring("name");
  wrap = e.getvarint("wrap") != 0;
}

// Example: the sheet's h1 sets bold 1 and size 24, so the font turns bold at 24 while italic,
// unset, keeps whatever the enclosing element gave.
void HTMLStyle::apply(Font* f) const {
  if (bold != -1) f->setbold(bold != 0);
  if (italic != -1) f->setitalic(italic != 0);
  if (underline != -1) f->setunderline(underline != 0);
  if (strikeout != -1) f->setstrikeout(strikeout != 0);
  if (size != -1) f->setsize(size);
  if (!fontname.isempty()) f->setname(fontname);
  if (hascolor) f->setcolor(color);
}

// ---- nodes -----------------------------------------------------------------

void HTMLPoly::add(HTMLNode* n) {
  // add clears nospace, so addspace keeps a space only once some child has been added since
  // nospace was last set.
  children.add(n);
  nospace = false;
}

void HTMLPoly::addspace(HTMLCursor& c) {
  if (!nospace) children.add(new (c) HTMLSpace(data));
}

void HTMLPoly::render(HTMLCanvas& cv) {
  // The area starts as the point where the poly begins, so an empty poly still has a place; each
  // child's area widens it.
  rect = pointrect(cv.getpos());
  for (HTMLNode* n : children) {
    n->render(cv);
    rect.unite(n->rect);
  }
}

// Children are asked in document order, and the first non-empty link wins.
string HTMLPoly::getlinkat(int px, int py) {
  for (HTMLNode* n : children) {
    string link = n->getlinkat(px, py);
    if (!link.isempty()) return link;
  }
  return string();
}

HTMLFmt::HTMLFmt(HTMLData* d, const string& t) : HTMLNode(d), tag(t), style(d->findstyle(t)), content(d) {}

// A tag with no style in the sheet renders its content unchanged; a styled one must pair pushstyle
// with popfont so the enclosing font comes back.
void HTMLFmt::render(HTMLCanvas& cv) {
  if (!style) {
    content.render(cv);
    rect = content.rect;
    return;
  }
  cv.pushstyle(*style);
  if (style->wrap) cv.newline();
  content.render(cv);
  if (style->wrap) cv.newline();
  cv.popfont();
  rect = content.rect;
}

// The link attribute is the one the style names: the sheet's a style names href, so a press inside
// an a answers its href, and an empty one falls through to the content.
string HTMLFmt::getlinkat(int px, int py) {
  if (!rect.contains(Point(px, py))) return string();
  if (style && !style->link.isempty()) {
    string target = attributes.get(style->link);
    if (!target.isempty()) return target;
  }
  return content.getlinkat(px, py);
}

// Example: at margin 0 items start at x 16 and drawbullet puts the bullet between x 5 and 11; the
// margin is restored before the last newline so following text starts at the old margin.
void HTMLList::render(HTMLCanvas& cv) {
  rect = pointrect(cv.getpos());
  int m = cv.getmargin();
  cv.setmargin(m + 16);
  cv.newline();
  for (HTMLPoly* item : items) {
    cv.drawbullet();
    item->render(cv);
    rect.unite(item->rect);
    cv.newline();
  }
  cv.setmargin(m);
  cv.newline();
}

string HTMLList::getlinkat(int px, int py) {
  for (HTMLPoly* item : items) {
    string link = item->getlinkat(px, py);
    if (!link.isempty()) return link;
  }
  return string();
}

void HTMLWord::render(HTMLCanvas& cv) { rect = cv.addword(text); }
void HTMLSpace::render(HTMLCanvas& cv) { rect = cv.addspace(); }

void HTMLImage::render(HTMLCanvas& cv) {
  if (picture)
    rect = cv.addimage(picture);
  else
    rect = pointrect(cv.getpos());
}

void HTMLWrap::render(HTMLCanvas& cv) {
  cv.newline();
  rect = pointrect(cv.getpos());
}

// The rule and the centring marks take the point where they begin as their
// area, so a link around one answers for its own content only.
void HTMLLine::render(HTMLCanvas& cv) {
  cv.newline();
  rect = pointrect(cv.getpos());
  cv.drawrule();
}

void HTMLCenterOn::render(HTMLCanvas& cv) {
  cv.newline();
  rect = pointrect(cv.getpos());
  cv.centeron();
}

void HTMLCenterOff::render(HTMLCanvas& cv) {
  cv.newline();
  rect = pointrect(cv.getpos());
  cv.centeroff();
}

// ---- HTMLMeasures ----------------------------------------------------------

HTMLMeasures::Table::~Table() {
  for (char* c : chunks) delete[] c;
}

// 32-bit FNV-1a; bytes are read unsigned so characters above 127 hash alike whatever char's
// signedness.
uint32_t HTMLMeasures::Table::hashof(const char* text, int n) {
  uint32_t h = 2166136261u;
  for (int i = 0; i < n; ++i) h = (h ^ uint8_t(text[i])) * 16777619u;
  return h;
}

// Linear probing over a power-of-two table: an empty slot ends the search, and add keeps at least
// half the slots empty, so the loop always stops.
const Size* HTMLMeasures::Table::find(const char* text, int n, uint32_t hash) const {
  if (slots.empty()) return nullptr;
  size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots[i];
    if (!s.text) return nullptr;
    if (s.hash == hash && s.length == n && std::memcmp(s.text, text, size_t(n)) == 0) return &s.size;
  }
}

// Texts are packed into 16384-byte chunks; one needing more than 4096 bytes, say 5000 characters,
// gets a chunk of exactly its size and leaves the current chunk filling, while a short text that
// no longer fits starts a new chunk and abandons the old one's rest.
const char* HTMLMeasures::Table::keep(const char* text, int n) {
  enum { CHUNK = 16384 };
  size_t need = size_t(n) + 1;
  if (need > room) {
    size_t bytes = need > CHUNK / 4 ? need : size_t(CHUNK);
    // Reserving first means push_back cannot throw once the array has been allocated.
    chunks.reserve(chunks.size() + 1);
    chunks.push_back(new char[bytes]);
    // A long text gets a chunk of its own; the one being filled goes on.
    if (bytes != size_t(CHUNK)) {
      std::memcpy(chunks.back(), text, size_t(n));
      chunks.back()[n] = 0;
      return chunks.back();
    }
    fresh = chunks.back();
    room = bytes;
  }
  char* p = fresh;
  std::memcpy(p, text, size_t(n));
  p[n] = 0;
  fresh += need;
  room -= need;
  return p;
}

// Only the slots move: their texts stay in the chunks, so the kept pointers remain valid.
void HTMLMeasures::Table::rehash(size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(slots);
  size_t mask = capacity - 1;
  for (const Slot& s : old) {
    if (!s.text) continue;
    size_t i = s.hash & mask;
    while (slots[i].text) i = (i + 1) & mask;
    slots[i] = s;
  }
}

void HTMLMeasures::Table::add(const char* text, int n, uint32_t hash, Size size) {
  // The table is at most half full: with 256 slots, adding the 129th text grows it to 512.
  if ((used + 1) * 2 > slots.size()) rehash(slots.empty() ? 256 : slots.size() * 2);
  Slot s;
  s.text = keep(text, n);
  s.length = n;
  s.hash = hash;
  s.size = size;
  size_t mask = slots.size() - 1;
  size_t i = hash & mask;
  while (slots[i].text) i = (i + 1) & mask;
  slots[i] = s;
  ++used;
}

// A table per name and six font numbers; fonts that agree on all of them share one, found by a
// linear search.
HTMLMeasures::Table* HTMLMeasures::table(Font* f) {
  string name = f->getname();
  int32_t numbers[] = {f->getsize(), f->getbold(), f->getitalic(), f->getunderline(), f->getstrikeout(),
                       int32_t(f->getcolor())};
  for (Keyed& k : tables)
    if (std::memcmp(k.numbers, numbers, sizeof numbers) == 0 && k.name == name) return k.table.get();
  Keyed k{name, {}, std::make_unique<Table>()};
  std::memcpy(k.numbers, numbers, sizeof numbers);
  tables.push_back(std::move(k));
  return tables.back().table.get();
}

void HTMLMeasures::clear() {
  tables.clear();
  entries = 0;
}

// ---- HTMLCanvas ------------------------------------------------------------

HTMLCanvas::HTMLCanvas(SPCanvas m, Canvas t, int w, System* s, HTMLData* d, HTMLMeasures* sz)
    : target(t), measure(m), sizes(sz ? sz : &ownsizes), system(s), data(d), width(w) {
  // The base style is applied to a fresh device font before the first text, so every layout starts
  // from the sheet's basestyle.
  Font* f = system->createfont();
  data->basestyle()->apply(f);
  setfont(f);
}

HTMLCanvas::~HTMLCanvas() = default;

// Each font change is also an op on the line, holding its own clone; lastfont lets a line left out
// still pass the font on, and spaced is reset because the space width depends on the font.
void HTMLCanvas::setfont(Font* f) {
  font = f;
  sized = sizes->table(f);
  spaced = false;
  LineOp& o = op(LineOp::FONT);
  o.font.reset(f->clone());
  lastfont = lineops - 1;
}

// The ops are kept from line to line, so a long document reuses a few.
HTMLCanvas::LineOp& HTMLCanvas::op(LineOp::Kind k) {
  // The vector grows only past the most ops a line has had; lineops counts those in use.
  if (lineops == int(line.size())) line.emplace_back();
  LineOp& o = line[size_t(lineops++)];
  o.kind = k;
  return o;
}

void HTMLCanvas::drawop(Canvas& at, const LineOp& o) {
  switch (o.kind) {
    case LineOp::TEXT:
      at.drawtext(o.x1, o.y1, o.text);
      break;
    case LineOp::FONT:
      at.setfont(o.font.get());
      break;
    case LineOp::FG:
      at.setfgcolor(o.color);
      break;
    case LineOp::ELLIPSE:
      at.drawellipse(o.x1, o.y1, o.x2, o.y2);
      break;
    case LineOp::PICTURE:
      at.drawpicture(o.x1, o.y1, o.picture.get());
      break;
  }
}

// Without a measuring device every text is zero-sized and nothing is cached.
Size HTMLCanvas::measured(const string& text) {
  RealCanvas* m = measure.get();
  if (!m) return Size();
  const char* s = text.cstr();
  int n = text.length();
  uint32_t hash = HTMLMeasures::Table::hashof(s, n);
  if (const Size* found = sized->find(s, n, hash)) return *found;
  // Selected on the device when a text must be measured in it; a font of
  // the same table measures alike and stays.
  if (selected != sized) {
    m->setfont(font.get());
    selected = sized;
  }
  Size size(m->gettextwi(text), m->gettexthi(text));
  sized->add(s, n, hash, size);
  sizes->added();
  return size;
}

void HTMLCanvas::notebands(MetaCanvas* r, std::vector<HTMLBand>* out) {
  recording = r;
  bands = out;
}

// linetop and linebottom are offsets from the baseline, both starting at 0, widened by every item
// of the line.
void HTMLCanvas::reach(int top, int bottom) {
  if (top < linetop) linetop = top;
  if (bottom > linebottom) linebottom = bottom;
}

// A band is noted only when the line recorded something after the mark.
void HTMLCanvas::band(int top, int bottom, const MetaCanvas::Mark& from) {
  if (bands && recording->getcount() > from.at) bands->push_back(HTMLBand{top, bottom, from, recording->getcount()});
}

void HTMLCanvas::pushfont() { fonts.add(font->clone()); }

// The current font itself goes on the stack: one copy per styled element.
void HTMLCanvas::pushstyle(const HTMLStyle& style) {
  // The old font moves onto the stack without a copy (detach keeps it from being deleted), and the
  // styled clone becomes current; popfont hands it back.
  std::unique_ptr<Font> f(font->clone());
  style.apply(f.get());
  fonts.add(font.get());
  font.detach();
  setfont(f.release());
}

void HTMLCanvas::popfont() {
  if (fonts.count() <= 0) mabo::raiseassert(UNIT, "HTMLCanvas::popfont", __LINE__, "count>0");
  Font* f = fonts.last();
  fonts[fonts.count() - 1] = nullptr;  // handed on, not deleted
  fonts.eraselast(1);
  setfont(f);
}

// Example of centring: width 600 and a line ending at x 200 give an offset of 200, so the line
// spans 200 to 400; the baseline is the line's bottom and ops sit above it at negative y.
void HTMLCanvas::newline() {
  int offset = center > 0 ? (width - x) / 2 : 0;
  int base = y + lineheight;
  if (lineops > 0) {
    Canvas at(target, offset, base);
    // A line outside what the canvas shows draws only its last font and colour ops, counted in
    // statesonly, so later lines start in the right state.
    if (shows(base + linetop, base + linebottom)) {
      MetaCanvas::Mark from;
      if (bands) from = recording->mark();
      for (int i = 0; i < lineops; ++i) drawop(at, line[size_t(i)]);
      band(base + linetop, base + linebottom, from);
    } else {
      // A line left out passes on the state it ends with.
      for (int i = 0; i < lineops; ++i)
        if (i == lastfont || i == lastfg) {
          drawop(at, line[size_t(i)]);
          ++statesonly;
        }
    }
    // Releases the texts, fonts and pictures the ops hold while keeping the slots for the next
    // line.
    for (int i = 0; i < lineops; ++i) {
      LineOp& o = line[size_t(i)];
      o.text = mabo::string();
      o.font.reset();
      o.picture = nullptr;
    }
    lineops = 0;
    lastfont = lastfg = -1;
  }
  x = margin;
  y += lineheight;
  lineheight = 0;
  linestart = true;
  linetop = linebottom = 0;
}

// The item is already recorded at x; it moves the cursor past itself.
Rect HTMLCanvas::additem(int w, int h) {
  Rect r;
  r.left = x;
  r.top = y;
  x += w;
  if (h > lineheight) lineheight = h;
  linestart = false;
  r.right = x;
  r.bottom = y + lineheight;
  return r;
}

Rect HTMLCanvas::addword(const string& text) {
  Size size = measured(text);
  // A word wider than the whole width still goes on a line of its own and overflows it.
  if (x + size.w > width) newline();
  LineOp& o = op(LineOp::TEXT);
  o.x1 = x;
  o.y1 = -size.h;
  o.text = text;
  reach(-size.h, 0);
  return additem(size.w, size.h);
}

Rect HTMLCanvas::addspace() {
  Rect r = Rect::corners(x, y, x, y + lineheight);
  // A space at the start of a line takes no room, so wrapped lines never begin with a gap; its
  // text op is placed at the line's top.
  if (!linestart) {
    LineOp& o = op(LineOp::TEXT);
    o.x1 = x;
    o.y1 = -lineheight;
    o.text = spacetext();
    if (!spaced) {
      space = measured(spacetext());
      spaced = true;
    }
    reach(-lineheight, space.h - lineheight);
    x += space.w;
  }
  r.right = x;
  return r;
}

Rect HTMLCanvas::addimage(Picture* p) {
  int w = p->getwi(), h = p->gethi();
  if (x + w > width) newline();
  LineOp& o = op(LineOp::PICTURE);
  o.x1 = x;
  o.y1 = -h;
  o.picture = p;
  reach(-h, 0);
  return additem(w, h);
}

void HTMLCanvas::drawbullet() {
  // Example: a letter 16 high gives hh 8, so the 6-pixel bullet spans -11 to -5 above the
  // baseline; colour 0 is kept as lastfg for lines left out.
  int h = measured(bullettext()).h, hh = h / 2;
  op(LineOp::FG).color = 0;
  lastfg = lineops - 1;
  LineOp& o = op(LineOp::ELLIPSE);
  o.x1 = x - 11;
  o.y1 = -hh - 3;
  o.x2 = x - 5;
  o.y2 = -hh + 3;
  reach(-hh - 3, -hh + 3);
  // The bullet's line is a line of text even when its item shows nothing,
  // so the bullet never rises into the line above.
  if (lineheight < h) lineheight = h;
}

void HTMLCanvas::drawrule() {
  MetaCanvas::Mark from;
  if (bands) from = recording->mark();
  // The rule goes straight to the target, not through the line ops; it follows a newline, so the
  // line buffer is empty, and the colour is set even when the rule is left out.
  target.setfgcolor(0);
  if (shows(y + 10, y + 10)) {
    target.drawline(10, y + 10, width - 10, y + 10);
    band(y + 10, y + 10, from);
  } else {
    ++statesonly;
  }
  y += 20;
}

// Centring nests by count, and centeroff at zero stays at zero.
void HTMLCanvas::centeron() {
  newline();
  ++center;
}

void HTMLCanvas::centeroff() {
  newline();
  if (center > 0) --center;
}

int HTMLCanvas::finish() {
  // Flushes the last line; y is then the document's height.
  newline();
  return y;
}

}  // namespace aws
