#include "mabo/aws/awshtmldoc.h"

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

// The pooled sizes are the classes' own, or the pools would be passed by.
static_assert(sizeof(HTMLSpace) == 2 * sizeof(void*) + sizeof(Rect), "pooled node size");
static_assert(sizeof(HTMLWord) == sizeof(HTMLNode) + sizeof(string), "pooled word size");

void HTMLPoly::add(HTMLNode* n) {
  children.add(n);
  nospace = false;
}

void HTMLPoly::addspace() {
  if (!nospace) children.add(new HTMLSpace(data));
}

void HTMLPoly::render(HTMLCanvas& cv) {
  rect = pointrect(cv.getpos());
  for (HTMLNode* n : children) {
    n->render(cv);
    rect.unite(n->rect);
  }
}

string HTMLPoly::getlinkat(int px, int py) {
  for (HTMLNode* n : children) {
    string link = n->getlinkat(px, py);
    if (!link.isempty()) return link;
  }
  return string();
}

HTMLFmt::HTMLFmt(HTMLData* d, const string& t) : HTMLNode(d), tag(t), style(d->findstyle(t)), content(d) {}

void HTMLFmt::render(HTMLCanvas& cv) {
  if (!style) {
    content.render(cv);
    rect = content.rect;
    return;
  }
  Font* f = cv.clonefont();
  style->apply(f);
  cv.pushfont();
  cv.setfont(f);
  if (style->wrap) cv.newline();
  content.render(cv);
  if (style->wrap) cv.newline();
  cv.popfont();
  rect = content.rect;
}

string HTMLFmt::getlinkat(int px, int py) {
  if (!rect.contains(Point(px, py))) return string();
  if (style && !style->link.isempty()) {
    string target = attributes.get(style->link);
    if (!target.isempty()) return target;
  }
  return content.getlinkat(px, py);
}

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

// ---- HTMLCanvas ------------------------------------------------------------

HTMLCanvas::HTMLCanvas(SPCanvas m, Canvas t, int w, System* s, HTMLData* d)
    : target(t), measure(m), system(s), data(d), width(w) {
  Font* f = system->createfont();
  data->basestyle()->apply(f);
  setfont(f);
}

HTMLCanvas::~HTMLCanvas() = default;

void HTMLCanvas::setfont(Font* f) {
  font = f;
  if (RealCanvas* m = measure.get()) m->setfont(f);
  line.setfont(f);
}

void HTMLCanvas::pushfont() { fonts.add(font->clone()); }

void HTMLCanvas::popfont() {
  if (fonts.count() <= 0) mabo::raiseassert(UNIT, "HTMLCanvas::popfont", __LINE__, "count>0");
  Font* f = fonts.last();
  fonts[fonts.count() - 1] = nullptr;  // handed on, not deleted
  fonts.eraselast(1);
  setfont(f);
}

void HTMLCanvas::newline() {
  int offset = center > 0 ? (width - x) / 2 : 0;
  Canvas at(target, offset, y + lineheight);
  line.draw(&at);
  line.clear();
  x = margin;
  y += lineheight;
  lineheight = 0;
  linestart = true;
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
  RealCanvas* m = measure.get();
  int w = m ? m->gettextwi(text) : 0;
  if (x + w > width) newline();
  int h = m ? m->gettexthi(text) : 0;
  line.drawtext(x, -h, text);
  return additem(w, h);
}

Rect HTMLCanvas::addspace() {
  Rect r = Rect::corners(x, y, x, y + lineheight);
  if (!linestart) {
    line.drawtext(x, -lineheight, spacetext());
    RealCanvas* m = measure.get();
    x += m ? m->gettextwi(spacetext()) : 0;
  }
  r.right = x;
  return r;
}

Rect HTMLCanvas::addimage(Picture* p) {
  int w = p->getwi(), h = p->gethi();
  if (x + w > width) newline();
  Canvas(line.getsmartptr(), 0, 0).drawpicture(x, -h, p);
  return additem(w, h);
}

void HTMLCanvas::drawbullet() {
  RealCanvas* m = measure.get();
  int hh = (m ? m->gettexthi(bullettext()) : 0) / 2;
  line.setfgcolor(0);
  line.drawellipse(x - 11, -hh - 3, x - 5, -hh + 3);
}

void HTMLCanvas::drawrule() {
  target.setfgcolor(0);
  target.drawline(10, y + 10, width - 10, y + 10);
  y += 20;
}

void HTMLCanvas::centeron() {
  newline();
  ++center;
}

void HTMLCanvas::centeroff() {
  newline();
  if (center > 0) --center;
}

int HTMLCanvas::finish() {
  newline();
  return y;
}

}  // namespace aws
