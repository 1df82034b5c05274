// Recording bands into panes, flowing them onto logical pages, and placing
// logical pages on the sides of sheets.
#include "mabo/aws/awsprint.h"

#include <climits>
#include <memory>

#include "mabo/com/xerror.h"

namespace aws {

using mabo::string;

namespace {
// The unit name that the assertions and index errors of this file report.
const char* const UNIT = "awsprint";
}

// ---- RedirectCanvas -----------------------------------------------------------

// Each forwarding operation takes its canvas first; when that canvas is gone
// it does nothing.
#define CANVAS_OR(handle, result) \
  RealCanvas* to = handle.get();  \
  if (!to) return result

// Releases the target handle, then the device handle, before the base class is destroyed.
RedirectCanvas::~RedirectCanvas() {
  target = SPCanvas();
  device = SPCanvas();
}

Rect RedirectCanvas::getcliprect() {
  CANVAS_OR(target, Rect());
  return to->getcliprect();
}

void RedirectCanvas::setfgcolor(Color c) {
  CANVAS_OR(target, );
  to->setfgcolor(c);
}

void RedirectCanvas::setbgcolor(Color c) {
  CANVAS_OR(target, );
  to->setbgcolor(c);
}

void RedirectCanvas::setpenwi(int width) {
  CANVAS_OR(target, );
  to->setpenwi(width);
}

void RedirectCanvas::drawpixel(int x, int y, Color c) {
  CANVAS_OR(target, );
  to->drawpixel(x, y, c);
}

Color RedirectCanvas::getpixel(int x, int y) {
  CANVAS_OR(device, NOCOLOR);
  return to->getpixel(x, y);
}

void RedirectCanvas::drawline(int x1, int y1, int x2, int y2) {
  CANVAS_OR(target, );
  to->drawline(x1, y1, x2, y2);
}

void RedirectCanvas::drawrect(int x1, int y1, int x2, int y2) {
  CANVAS_OR(target, );
  to->drawrect(x1, y1, x2, y2);
}

void RedirectCanvas::drawellipse(int x1, int y1, int x2, int y2) {
  CANVAS_OR(target, );
  to->drawellipse(x1, y1, x2, y2);
}

void RedirectCanvas::drawpolygon(const Point* points, int count) {
  CANVAS_OR(target, );
  to->drawpolygon(points, count);
}

int RedirectCanvas::gettextwi(const string& text) {
  CANVAS_OR(device, 0);
  return to->gettextwi(text);
}

int RedirectCanvas::gettexthi(const string& text) {
  CANVAS_OR(device, 0);
  return to->gettexthi(text);
}

void RedirectCanvas::setfont(Font* f) {
  // Unlike the other operations, this one works with either canvas missing: each canvas that is
  // present gets the font.
  if (RealCanvas* d = device.get()) d->setfont(f);
  if (RealCanvas* t = target.get()) t->setfont(f);
}

void RedirectCanvas::drawtext(int x, int y, const string& text) {
  CANVAS_OR(target, );
  to->drawtext(x, y, text);
}

bool RedirectCanvas::drawpicture(const PictureDraw& req, Picture* p) {
  CANVAS_OR(target, false);
  // The picture draws itself only when the target's own operation returned false, and it draws
  // onto the target, never the device.
  return to->drawpicture(req, p) || p->drawon(req, to);
}

bool RedirectCanvas::stretchpicture(const PictureStretch& req, Picture* p) {
  CANVAS_OR(target, false);
  return to->stretchpicture(req, p) || p->stretchon(req, to);
}

void RedirectCanvas::drawchar(int x, int y, char ch, int extra) {
  CANVAS_OR(target, );
  to->drawchar(x, y, ch, extra);
}

void RedirectCanvas::cliptext(int x, int y, int left, int top, int right, int bottom, const string& text) {
  CANVAS_OR(target, );
  to->cliptext(x, y, left, top, right, bottom, text);
}

void RedirectCanvas::drawframe(const Rect& r, bool sunken) {
  CANVAS_OR(target, );
  to->drawframe(r, sunken);
}

void RedirectCanvas::drawradio(int x, int y, bool on) {
  CANVAS_OR(target, );
  to->drawradio(x, y, on);
}

void RedirectCanvas::drawcheck(int x, int y, bool on) {
  CANVAS_OR(target, );
  to->drawcheck(x, y, on);
}

#undef CANVAS_OR

// ---- PaneGrpCanvas --------------------------------------------------------------

PaneGrpCanvas::PaneGrpCanvas(PaneGrp* grp, Pane* first, SPCanvas device)
    : RedirectCanvas(first->canvas.getsmartptr(), device), grp(grp) {}

// The new pane is made first, which closes the current one with hi. It then becomes the target, so
// later drawing records into it.
void PaneGrpCanvas::nextband(Canvas&, int hi, const string& name) {
  Pane* p = grp->newpane(hi, name);
  settarget(p->canvas.getsmartptr());
}

// ---- Pane -------------------------------------------------------------------------

Pane::Pane(PaneGrp* g) : grp(g), hi(0) {}

// An own height of 50 with a linked pane 10 high gives 60.
int Pane::gethi() const {
  Pane* l = link.get();
  return l ? hi + l->hi : hi;
}

bool Pane::isfirst() const {
  PaneGrp* g = grp.get();
  if (!g) return true;
  return g->panes[0] == this;
}

bool Pane::islast() const {
  PaneGrp* g = grp.get();
  if (!g) return true;
  return g->panes.last() == this;
}

// ---- PaneGrp ----------------------------------------------------------------------

PaneGrp::~PaneGrp() {
  // Every pane made here reads a null group from now on, also those that
  // live on only on pages or as a link.
  self.invalidate();
  cnv = nullptr;
  panes.clear();
}

void PaneGrp::begindoc(SPCanvas device) {
  panes.clear();
  newpane(0, "");
  // Pane 0's recording receives the drawing, while measuring goes to the device.
  setcanvas(new PaneGrpCanvas(this, panes[0], device));
}

Canvas PaneGrp::getcnv() {
  if (!cnv.get()) throw mabo::MError("callink PaneGrp::getcnv() without PaneGrp::begindoc()");
  return Canvas(cnv->getsmartptr(), 0, 0);
}

Pane* PaneGrp::newpane(int hi, const string& name) {
  int n = panes.count();
  // List A (closed, 50 high) and B (open): newpane(10, "optional") gives B height 10, links it
  // under A and drops it from the list. The list becomes A and the new C, and A's gethi is 60.
  // With fewer than two panes, an optional band is closed like any other.
  if (name == "optional" && n >= 2) {
    Pane* last = panes[n - 1];
    last->sethi(hi);
    panes[n - 2]->setlink(last);
    panes.erase(n - 1);  // the link keeps it alive
  } else if (n > 0) {
    panes[n - 1]->sethi(hi);
  }
  mabo::RefTo<Pane> p(new Pane(this));
  panes.add(p.get());
  return p.get();
}

void PaneGrp::enddoc() {
  int n = panes.count();
  // The open last pane still has the height 0 it was made with, which is how an unclosed band is
  // recognised.
  if (n > 0 && panes[n - 1]->gethi() == 0) panes.erase(n - 1);
  setcanvas(nullptr);
}

// ---- LogPage ----------------------------------------------------------------------

LogPage::LogPage(LogPages* owner) : logpages(owner), hi(0) {}

int LogPage::pageheight() const {
  LogPages* s = logpages.get();
  return s ? s->getpagehi() : 0;
}

void LogPage::draw(Canvas c) {
  int y = 0;
  for (int i = 0; i < panes.count(); ++i) {
    Pane* p = panes[i];
    // Each pane replays at its own offset. After a first pane of 50 linked to a pane 10 high, the
    // second pane starts at y=60.
    Canvas at(c, 0, y);
    p->canvas.draw(&at);
    y += p->gethi();
  }
}

// With a page height of 100 and 80 used, a pane of own height 20 with a link 10 high fits, and the
// page's hi becomes 110, past the foot.
bool LogPage::canaddpane(Pane* p) const { return p->getownhi() + hi <= pageheight(); }

void LogPage::addpane(Pane* p) {
  panes.add(p);
  updatehi();
}

void LogPage::insertpane(int index, Pane* p) {
  if (p->gethi() + hi > pageheight()) throw mabo::MError("Cannot insert pane");
  panes._insert(index, p);
  updatehi();
}

void LogPage::erasepane(int index, int n) {
  panes.erase(index, n);
  updatehi();
}

void LogPage::updatehi() {
  int h = 0;
  for (int i = 0; i < panes.count(); ++i) h += panes[i]->gethi();
  hi = h;
}

void LogPage::addpanegrp(PaneGrp* g) {
  LogPages* set = logpages.get();
  if (!set) mabo::raiseassert(UNIT, "LogPage::addpanegrp", 232, "logpages", &typeid(*this));
  LogPage* cur = this;
  for (int i = 0; i < g->panes.count(); ++i) {
    Pane* p = g->panes[i];
    // The fresh page is taken without a fitting test, so a pane taller than a page still lands
    // alone on it.
    if (!cur->canaddpane(p)) cur = set->addpage();
    cur->addpane(p);
  }
}

// This simulates addpanegrp without changing anything. Take page height 100, 70 used and three
// panes of 40: the first does not fit (110), so n becomes 1 and used 40; the second fits (80); the
// third does not (120), giving 2.
int LogPage::getextrapagecount(PaneGrp* g) const {
  int used = hi;
  int n = 0;
  int limit = pageheight();
  for (int i = 0; i < g->panes.count(); ++i) {
    Pane* p = g->panes[i];
    if (p->getownhi() + used > limit) {
      ++n;
      used = 0;
    }
    used += p->gethi();
  }
  return n;
}

int LogPage::getindex() const {
  LogPages* s = logpages.get();
  return s ? s->pages.find(const_cast<LogPage*>(this)) : -1;
}

bool LogPage::isfreebegin() const { return panes.count() == 0 || panes[0]->isfirst(); }

bool LogPage::isfreeend() const { return panes.count() == 0 || panes.last()->islast(); }

// ---- LogPages ---------------------------------------------------------------------

LogPages::~LogPages() {
  self.invalidate();  // the pages are detached before they are released
  pages.clear();
}

void LogPages::loadpropsfrom(Pageable& p) {
  pagewi = p.getpgwi();
  pagehi = p.getpghi();
}

LogPage* LogPages::addpage() {
  mabo::RefTo<LogPage> page(new LogPage(this));
  pages.add(page.get());
  return page.get();
}

void LogPages::add(PaneGrp* g) {
  // An empty set gets its first page here.
  if (pages.count() == 0) addpage();
  const int n = g->panes.count();
  int i = 0;
  // Take page height 100 and panes of 60, 150 and 30. Page 0 takes 60. 150 does not fit and page 0
  // is not empty, so page 1 is added. 150 still does not fit there, but the page is empty, so it
  // goes alone and page 2 follows and takes 30.
  while (i < n) {
    LogPage* last = pages.last();
    while (i < n && last->canaddpane(g->panes[i])) {
      last->addpane(g->panes[i]);
      ++i;
    }
    if (i < n) {
      if (last->gethi() == 0) {  // taller than a page: alone on it
        last->addpane(g->panes[i]);
        ++i;
      }
      addpage();
    }
  }
}

void LogPages::print(Pageable& p) {
  for (int i = 0; i < pages.count(); ++i) {
    Canvas c = p.beginpage();
    pages[i]->draw(c);
    p.endpage();
  }
}

int LogPages::searchpane(Pane* p) const {
  for (int i = 0; i < pages.count(); ++i)
    if (pages[i]->panes.find(p) >= 0) return i;
  return -1;
}

// ---- PageDistrib ------------------------------------------------------------------

int pageslot(int slot, int count, int first) {
  // With count 5 and first 2, slots 2 to 6 show pages 0 to 4, and slots 0, 1 and 7 are blank.
  return slot >= first && slot - first < count ? slot - first : -1;
}

PageDistrib::PageDistrib(int h, int v, int c, int f, bool sequential) : hcnt(h), vcnt(v), first(f), count(c) {
  static const char* const FUNC = "PageDistrib::PageDistrib";
  // Below 1 (not only 0) the table would get a nonsense size.
  if (hcnt <= 0) mabo::raiseassert(UNIT, FUNC, 299, "hcnt");
  if (vcnt <= 0) mabo::raiseassert(UNIT, FUNC, 299, "vcnt");
  if (count < 0) mabo::raiseassert(UNIT, FUNC, 299, "count>=0");
  if (first < 0) mabo::raiseassert(UNIT, FUNC, 299, "first>=0");
  // Each sheet has two sides. With hcnt 2, vcnt 1, count 5 and first 0, persheet is 4 and total
  // rounds 5 up to 8: 2 sheets, 3 trailing blanks.
  const int64_t ps = int64_t(2) * hcnt * vcnt;
  const int64_t t = (int64_t(count) + first + ps - 1) / ps * ps;  // the next multiple of persheet
  if (ps > INT_MAX || t > INT_MAX) mabo::raiseerror<mabo::XNoMemory>(UNIT, FUNC, 299);
  persheet = int32_t(ps);
  total = int32_t(t);
  sheets = total / persheet;
  table.setcapa(total);
  for (int n = 0; n < total; ++n) table.add(-1);

  // In the leaves branch, slots 2m and 2m+1, the two faces of one cell, get consecutive pages:
  // with hcnt 1, page 0 is on side 0 and page 1 behind it.
  if (sequential) {
    // Each side left to right, top to bottom as seen on that side.
    int n = 0;
    // setpage maps through slotof. With hcnt 2 and vcnt 1, side 0 gets page 0 at slot 2 (column 0)
    // and page 1 at slot 0 (column 1), and side 1 gets page 2 at slot 1 and page 3 at slot 3.
    for (int sheet = 0; sheet < sheets; ++sheet)
      for (int side = 0; side < 2; ++side)
        for (int row = 0; row < vcnt; ++row)
          for (int col = 0; col < hcnt; ++col) setpage(sheet, col, row, side, pageslot(n++, count, first));
  } else if (hcnt % 2) {
    // Leaves: each physical cell carries two consecutive pages back to back.
    for (int n = 0; n < total; ++n) table[n] = pageslot(n, count, first);
  } else {
    // Booklet: the outermost sheet carries the first and the last pages.
    int k = 0;
    // With total 8, m=0 fills slots 0 to 3 with pages 0, 1, 7, 6, and m=2 fills slots 4 to 7 with
    // 2, 3, 5, 4. Sheet 0 then reads 7|0 on side 0 and 1|6 on side 1.
    for (int m = 0; m < total / 2; m += 2) {
      table[k++] = pageslot(m, count, first);
      table[k++] = pageslot(m + 1, count, first);
      table[k++] = pageslot(total - m - 1, count, first);
      table[k++] = pageslot(total - m - 2, count, first);
    }
  }
}

// Out-of-range arguments give a slot outside the table (or -1), which the
// table's own index check refuses.
int PageDistrib::slotof(int sheet, int col, int row, int side) const {
  // With hcnt 2 and row 0 of sheet 0, side 0 gives slot 2 for column 0 and slot 0 for column 1,
  // and side 1 gives 1 and 3.
  int64_t s = int64_t(persheet) * sheet + int64_t(2) * hcnt * row;
  s += side == 1 ? int64_t(2) * col + 1 : int64_t(2) * (int64_t(hcnt) - 1 - col);
  // The slot is computed in 64 bits, so a huge argument yields -1 instead of wrapping.
  return s >= 0 && s <= INT_MAX ? int(s) : -1;
}

int PageDistrib::getpage(int sheet, int col, int row, int side) const {
  static const char* const FUNC = "PageDistrib::getpage";
  if (sheet < 0 || sheet >= sheets) mabo::raiseindex(sheet, sheets, UNIT, FUNC, 272);
  if (col < 0 || col >= hcnt) mabo::raiseindex(col, hcnt, UNIT, FUNC, 273);
  if (row < 0 || row >= vcnt) mabo::raiseindex(row, vcnt, UNIT, FUNC, 274);
  if (side < 0 || side >= 2) mabo::raiseindex(side, 2, UNIT, FUNC, 275);
  int s = slotof(sheet, col, row, side);
  if (s < 0 || s >= total) mabo::raiseindex(s, total, UNIT, FUNC, 278);
  return table[s];
}

// ---- RealPages ----------------------------------------------------------------------

void RealPages::complete(const mabo::TCntVec<int>& xs, const mabo::TCntVec<int>& ys, VirtualPages& from,
                         bool sequential) {
  PageDistrib d(xs.count(), ys.count(), from.getcount(), 0, sequential);
  pages.clear();
  // Index i is 2*sheet+side, so i=3 is side 1 of sheet 1.
  for (int i = 0; i < 2 * d.getsheetcount(); ++i) {
    const int sheet = i / 2, side = i % 2;
    // hold owns the new page until add has stored it, so a failing add still deletes it. After
    // release, the array entry is its only pointer.
    std::unique_ptr<RealPage> hold(new RealPage);
    pages.add(hold.get());
    RealPage* rp = hold.release();
    for (int j = 0; j < ys.count(); ++j)
      for (int k = 0; k < xs.count(); ++k) {
        int p = d.getpage(sheet, k, j, side);
        // Each logical page replays at its cell's left and top edges, and blank slots draw
        // nothing.
        if (p >= 0) from.getpage(p)->draw(Canvas(rp->canvas.getsmartptr(), xs[k], ys[j]));
      }
  }
}

}  // namespace aws
