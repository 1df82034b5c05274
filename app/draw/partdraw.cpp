// Drawing and printing a laid-out score: systems stacked by their heights,
// each row drawn as staff lines, elements, beams and the hover preview; on
// paper whole systems placed one under another, a new page where the next
// one does not fit.
#include <algorithm>
#include <cstdint>

#include "app/draw/picturekeys.h"
#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "app/score/notepart.h"
#include "mabo/aws/awsprint.h"

using aws::Canvas;

namespace notes {

namespace {

// Heads, stems and beams stay inside a system's band; flags, ties,
// accidentals, ledger lines and the marks may reach a little past it, so a
// system counts as meeting the clip within two rows' height of it.
int drawreach(const NoteViewOpts& opts) { return 2 * std::max(opts.rowhi, opts.staffhi); }

}  // namespace

bool LineSegmentItem::clearsfill() const {
  if (markcolor != NOCOLOR && markrest) return true;
  for (NPElem* e : elems)
    if (const NPNote* n = e->asnote())
      if (n->selmark && n->image) return true;
  return false;
}

bool NotePart::clearsfillbefore(int systemindex) const {
  // The systems are compared, not read through the marks: a marked element
  // may still name a system of an earlier layout.
  auto before = [&](const LineSegment* s) {
    for (int k = 0; k < systemindex && k < systems.count(); ++k)
      if (systems.items[k] == s) return true;
    return false;
  };
  for (NPElem* e : markedelems)
    if (const NPNote* n = e->asnote())
      if (n->selmark && n->image && before(n->segment)) return true;
  for (const LineSegmentItem* row : markedrows)
    if (row->markcolor != NOCOLOR && row->markrest && before(row->segment)) return true;
  return false;
}

void NotePart::draw(Canvas canvas, const NoteViewOpts& opts) {
  completelayout(opts);
  // Each system starts where the band of the one before ends, not at its
  // own y: on a canvas that spreads bands over pages, a band is a page part.
  Canvas band = canvas;
  for (LineSegment* s : systems) {
    s->draw(band, opts);
    band = band.nextband(s->gethi(opts), "");
  }
  for (NotePartElem* d : tempdrawables) d->draw(canvas, opts);
}

void NotePart::draw(Canvas canvas, const NoteViewOpts& opts, const aws::Rect& clip, PictureParts* parts) {
  completelayout(opts);
  int reach = drawreach(opts);
  int n = systems.count();
  // The systems stack by their heights, so on a screen each band begins
  // at its system's y less its room above: the first system that reaches
  // the clip is found by halving, and only those that meet it are walked.
  auto bandtop = [&](int k) { return int64_t(systems.items[k]->y) - systems.items[k]->top; };
  auto meets = [&](int64_t top, int64_t bottom) { return top - reach <= clip.bottom && bottom + reach >= clip.top; };
  int first = 0;
  for (int hi = n; first < hi;) {
    int mid = first + (hi - first) / 2;
    if (bandtop(mid) + systems.items[mid]->gethi(opts) + reach < clip.top)
      first = mid + 1;
    else
      hi = mid;
  }
  int end = first;
  while (end < n && bandtop(end) - reach <= clip.bottom) ++end;
  // Each system has its begin line, in the same order; one that does not
  // meet the clip has none that does.
  bool paired = tempdrawables.count() == n;
  int beginfrom = paired ? first : 0, beginto = paired ? end : tempdrawables.count();
  auto beginmeets = [&](NotePartElem* d) {
    auto* begin = dynamic_cast<NotePartBeginLine*>(d);
    if (!begin) return true;
    int64_t rows = begin->span >= 0 ? int64_t(begin->span) + opts.rowhi : int64_t(count()) * opts.rowhi;
    return meets(begin->y, begin->y + rows);
  };
  // The begin lines draw with the pen the last system leaves, so that one
  // is drawn whenever one of them is.
  bool beginlines = false;
  for (int k = beginfrom; k < beginto && !beginlines; ++k) beginlines = beginmeets(tempdrawables.items[k]);
  // Every row sets its colour and pen before it draws, but the fill colour
  // runs on from system to system: a system above the clip that would clear
  // it still clears it.
  if (first < end && clearsfillbefore(first)) canvas.setbgcolor(NOCOLOR);
  auto drawsystem = [&](int k, bool last) {
    int64_t dy = bandtop(k);
    systems.items[k]->draw(Canvas(canvas, 0, int(dy)), opts, int64_t(clip.top) - reach - dy,
                           int64_t(clip.bottom) + reach - dy, last, parts);
  };
  // A system of many lines is taller than any window: only its rows that
  // meet the clip are drawn.
  for (int k = first; k < end; ++k) drawsystem(k, beginlines && k == n - 1);
  if (beginlines && end < n) drawsystem(n - 1, true);
  for (int k = beginfrom; k < beginto; ++k)
    if (beginmeets(tempdrawables.items[k])) {
      if (parts) parts->beginpart();
      tempdrawables.items[k]->draw(canvas, opts);
    }
}

void NotePart::print(aws::Pageable& pages, const NoteViewOpts& opts) {
  bool inpage = false;
  try {
    setstate(0);
    completelayout(opts);
    int pagehi = pages.getpghi();
    int top = 0;
    Canvas page = pages.beginpage();
    inpage = true;
    bool holdssystem = false;
    for (LineSegment* s : systems) {
      int h = s->gethi(opts);
      int band = s->y - s->top;  // the system's band begins above its rows
      // A page that holds nothing yet takes the system even when it is too
      // tall for it, rather than being left blank.
      if (holdssystem && int64_t(pagehi) < int64_t(h) + band - top) {
        inpage = false;
        pages.endpage();
        page = pages.beginpage();
        inpage = true;
        top = band;
      }
      s->draw(Canvas(page, opts.leftmargin, band - top), opts);
      holdssystem = true;
    }
    inpage = false;
    pages.endpage();
  } catch (...) {
    if (inpage) {
      // The failure that stopped printing is the one to pass on; a page
      // source failing again here has reported itself already.
      try {
        pages.endpage();
      } catch (...) {
      }
    }
    invalidate();
    throw;
  }
  // The score is laid out for paper now: the viewers lay it out again.
  invalidate();
}

void LineSegment::draw(Canvas canvas, const NoteViewOpts& opts) {
  Canvas k(canvas, opts.leftmargin, 0);
  for (LineSegmentItem* item : items) item->draw(Canvas(k, 0, top + item->gettop(opts)), opts);
}

void LineSegment::draw(Canvas canvas, const NoteViewOpts& opts, int64_t cliptop, int64_t clipbottom, bool last,
                       PictureParts* parts) {
  Canvas k(canvas, opts.leftmargin, 0);
  int n = items.count();
  for (int i = 0; i < n; ++i) {
    LineSegmentItem* item = items.items[i];
    int64_t rowtop = int64_t(top) + item->gettop(opts);
    // The row's band: what it draws reaches above its top and below its
    // height by the room the layout gave it.
    bool meets = rowtop - item->above <= clipbottom && rowtop + opts.rowhi + item->below >= cliptop;
    // Each row sets its pen and colour before it draws, but the fill colour
    // runs on, and the begin lines take the pen of the last row.
    if (meets || (last && i == n - 1)) {
      if (parts) parts->beginpart();
      item->draw(Canvas(k, 0, int(rowtop)), opts);
    }
    else if (item->clearsfill())
      k.setbgcolor(NOCOLOR);
  }
}

void LineSegmentItem::draw(Canvas canvas, const NoteViewOpts& opts) {
  drawstafflines(canvas, opts, segment->width);
  for (NPElem* e : elems) e->draw(e->getcanvas(canvas), opts);
  for (DrawableElem* d : drawables) d->draw(canvas, opts);
  if (markcolor == NOCOLOR) return;
  // The preview keeps the pen width and, for a note, the fill colour that
  // the drawing before it left.
  canvas.setfgcolor(markcolor);
  if (markrest) {
    canvas.setbgcolor(NOCOLOR);
    canvas.drawrect(markx - opts.insrestwi / 2, opts.midy - opts.insresthi / 2, markx + opts.insrestwi / 2,
                    opts.midy + opts.insresthi / 2);
    return;
  }
  canvas.drawellipse(markx - opts.insheadwi / 2, marky - opts.insheadhi / 2, markx + opts.insheadwi / 2,
                     marky + opts.insheadhi / 2);
  canvas.setfgcolor(0);
  int x1 = markx - opts.insheadwi / 2 - opts.ledgerext, x2 = markx + opts.insheadwi / 2 + opts.ledgerext;
  for (int64_t k = 6; k <= markstep; k += 2) {
    int y = int(opts.linehi2 * k + opts.midy);
    canvas.drawline(x1, y, x2, y);
  }
  for (int64_t k = -6; k >= markstep; k -= 2) {
    int y = int(opts.linehi2 * k + opts.midy);
    canvas.drawline(x1, y, x2, y);
  }
}

}  // namespace notes
