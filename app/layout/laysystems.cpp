// Layout stage 7: the unbroken row of columns is cut into systems at bar
// lines, greedily filling each system up to the wrap width. Every system
// gets one staff row per line, each beginning with its own line-start
// element, and a begin line joining its staves; every element gets its x
// inside its system.
//
// The systems are built first and the elements placed afterwards in one walk
// over each line, each element finding its system by its position among the
// systems' closing bar lines, so the work grows with elements plus systems
// rather than with their product.
//
// Once flags and dots are placed, fitsystems spaces the rows of each
// system by what each one draws (NPElem::reach measures what the element
// drawing in npdraw.cpp puts on the canvas) and grows the system's band to
// hold them.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"

namespace notes {

namespace {

int glyphwi(const NoteImage* image, const NoteViewOpts& opts) { return image ? image->getscaledwi(opts) : 0; }

// The width of the time signature a line starts with.
int timewi(const NoteLine* line, int tick, const NoteViewOpts& opts) {
  return glyphwi(imagesof(opts).gettaktimage(tacttypefromname(line->gettacttype(tick))), opts);
}

// Widens [top, bottom] to the pixel rows of a glyph drawn with its anchor
// row y below the middle line (its bottom edge lies past its last row).
void glyphreach(const NoteImage* image, int y, const NoteViewOpts& opts, int& top, int& bottom) {
  if (!image) return;
  top = std::min(top, y + image->gettop(opts));
  bottom = std::max(bottom, y + image->getbottom(opts) - 1);
}

void linereach(int y, int& top, int& bottom) {
  top = std::min(top, y);
  bottom = std::max(bottom, y);
}

}  // namespace

void NPElem::reach(const NoteViewOpts& opts, int& top, int& bottom) const {
  auto* self = const_cast<NPElem*>(this);
  if (NPNote* n = self->asnote())
    n->reach(opts, top, bottom);
  else if (NPPause* p = self->aspause())
    p->reach(opts, top, bottom);
  else if (NPClef* c = self->asclef())
    c->reach(opts, top, bottom);
  else if (self->asbar()) {
    linereach(-2 * opts.linedist, top, bottom);
    linereach(2 * opts.linedist, top, bottom);
  }
}

void NPNote::reach(const NoteViewOpts& opts, int& top, int& bottom) const {
  const NoteImages& images = imagesof(opts);
  bool up = stem > 0;
  glyphreach(image, heady, opts, top, bottom);
  if (stem != 0) {
    // A stem is as wide as its pen, also at its end.
    linereach(heady - stem - opts.stempenwi / 2, top, bottom);
    linereach(heady - stem + opts.stempenwi / 2, top, bottom);
  }
  int fy = heady - stem;
  for (int i = 0; i < flagcount; ++i) {
    glyphreach(up ? images.prapdown : images.prapup, fy, opts, top, bottom);
    fy += up ? opts.flagstep : -opts.flagstep;
  }
  if (tiednext) {
    bool down = stem < 0;
    glyphreach(down ? images.ligup : images.ligdown, down ? heady - opts.tiedy : heady + opts.tiedy, opts, top,
               bottom);
  }
  if (dot) glyphreach(images.tecka, doty, opts, top, bottom);
  // The ledger lines lie between the staff and the head.
  glyphreach(images.getposuvkaimage(shownacc), steps * opts.linehi2, opts, top, bottom);
}

void NPPause::reach(const NoteViewOpts& opts, int& top, int& bottom) const {
  glyphreach(image, -getlift(opts), opts, top, bottom);
}

void NPClef::reach(const NoteViewOpts& opts, int& top, int& bottom) const {
  const NoteImages& images = imagesof(opts);
  int key = getactivepr();
  glyphreach(getactivecleftype() == "bas" ? images.basovy_klic : images.houslovy_klic, 0, opts, top, bottom);
  const NoteImage* acc = key > 0 ? images.krizek : key < 0 ? images.becko : nullptr;
  int sign = key > 0 ? 1 : -1;
  Tone ref = getcleftone();
  for (int i = 1; i <= std::abs(key); ++i)
    glyphreach(acc, countposuvkaline(ref, i * sign) * opts.linehi2, opts, top, bottom);
  glyphreach(images.gettaktimage(tacttypefromname(gettacttype())), 0, opts, top, bottom);
}

int NotePart::rowextent(const NoteViewOpts& opts) const {
  int r = 0;
  bool any = false;
  for (NoteLine* l : lines)
    for (NPElem* e : l->elems) {
      r = std::max(r, e->columnx + e->getwi(opts));
      any = true;
    }
  if (any || lines.count() == 0) return r;
  // Empty lines show one bar of quarter-note columns; a time signature
  // without a bar length counts as 4/4.
  const NoteImages* images = opts.getimages();
  int head = images && images->nota4 ? images->nota4->getscaledwi(opts) : 0;
  int barlen = tacttypelen(tacttypefromname(getactivetacttype(0)));
  if (barlen <= 0) barlen = WHOLETICKS;
  return barlen / QUARTERTICKS * (head + opts.headlspace + opts.headrspace);
}

bool elembefore(const NPElem* a, const NPElem* b) {
  return a->start < b->start || (a->start == b->start && a->kindorder < b->kindorder);
}

bool elemsamepos(const NPElem* a, const NPElem* b) { return a->start == b->start && a->kindorder == b->kindorder; }

int NoteLine::countkeyend(int tick, const NoteViewOpts& opts) const {
  const NoteImages& images = imagesof(opts);
  int k = getactivepr(tick);
  const NoteImage* clef = getactivecleftype(tick) == "bas" ? images.basovy_klic : images.houslovy_klic;
  const NoteImage* acc = k > 0 ? images.krizek : k < 0 ? images.becko : nullptr;
  return glyphwi(clef, opts) + std::abs(k) * glyphwi(acc, opts) + (k != 0 ? opts.linedist : 0);
}

int NoteLine::countclefwi(int tick, const NoteViewOpts& opts) const {
  if (!opts.getimages()) return 0;
  return countkeyend(tick, opts) + timewi(this, tick, opts);
}

int NotePart::maxclefwi(int tick, const NoteViewOpts& opts) const {
  int m = 0;
  for (NoteLine* l : lines) {
    int w = l->countclefwi(tick, opts);
    if (w > m) m = w;
  }
  return m;
}

LineSegment* NotePart::makesegment(NPElem* from, NPElem* to, int barswi, int y, int xoffset,
                                   const NoteViewOpts& opts) {
  mabo::PtrTo<LineSegment> seg(new LineSegment(this));
  seg->y = y;
  seg->width = barswi;
  seg->index = systems.count();
  seg->from = from;
  seg->to = to;
  seg->xoffset = xoffset;
  int tick = from ? from->start : 0;
  int s = maxclefwi(tick, opts);
  for (LineSegmentItem* item : seg->items) {
    NPClef* clef = new NPClef(item->line);
    clef->x = 0;
    clef->barindex = 0;
    // Every row's time signature ends where the widest line start ends:
    // one time signature for the score, so they all line up.
    clef->timex = s - timewi(item->line, tick, opts);
    item->clef = clef;
    item->addelem(clef);
  }
  seg->width += s;
  seg->clefwi = s;
  mabo::PtrTo<NotePartElem> begin(new NotePartBeginLine(this, y));
  tempdrawables.add(begin.get());
  begin.detach();
  systems.add(seg.get());
  return seg.detach();
}

namespace {

// Puts the elements of the line li, given in line order, into the systems
// [lo, hi) that hold their positions, with their x inside them; those past
// the last system's closing bar line go into none.
void placeline(NotePart& part, int li, NPElem* const* elems, int count, int lo, int hi) {
  mabo::IObjArray<LineSegment>& systems = part.systems;
  // Whether e lies past the closing bar line of system k.
  auto past = [&systems](int k, const NPElem* e) {
    NPElem* to = systems.items[k]->to;
    return to && elembefore(to, e);
  };
  int at = lo;
  for (int i = 0; i < count; ++i) {
    NPElem* e = elems[i];
    // The first system whose closing bar line does not come before e; the
    // systems' closing bar lines rise with their index. A line's elements
    // mostly come in time order: the system of the one before, or the
    // next, is tried first.
    auto first = [&](int k) { return k < hi && !past(k, e) && (k == lo || past(k - 1, e)); };
    if (first(at + 1)) {
      ++at;
    } else if (!first(at)) {
      int a = lo, b = hi;
      while (a < b) {
        int mid = (a + b) / 2;
        if (past(mid, e)) a = mid + 1;
        else b = mid;
      }
      at = a;
    }
    if (at == hi) {
      e->segment = nullptr;
      e->x = e->columnx;
      at = lo;
      continue;
    }
    LineSegment* seg = systems.items[at];
    seg->items.items[li]->addelem(e);
    e->x = e->columnx - seg->xoffset + seg->clefwi;
    e->segment = seg;
  }
}

// Rows hold the line start first.
void clearrow(LineSegmentItem* item) {
  item->elems.clear();
  if (item->clef) item->addelem(item->clef);
}

// The elements after an incremental break: a line laid out again goes into
// every system anew; a kept line only into the systems [lo, hi) made anew,
// with those of its elements that fall into them, in its line order.
void placechanged(NotePart& part, int lo, int hi) {
  int n = part.systems.count();
  mabo::TCntVec<NPElem*> all;
  std::vector<std::pair<int64_t, NPElem*>> some;
  for (int li = 0; li < part.lines.count(); ++li) {
    NoteLine* l = part.lines.items[li];
    if (layoutagain(l)) {
      for (int k = 0; k < n; ++k)
        if (k < lo || k >= hi) clearrow(part.systems.items[k]->items.items[li]);
      all.clear();
      l->getallelems(all);
      placeline(part, li, all.items, all.count(), 0, n);
      continue;
    }
    if (lo >= hi) continue;
    LineMemo& m = memoof(l);
    // The positions after the bar line that opens system lo, up to the
    // one that closes system hi - 1 (to the end for the last).
    auto after = [&m](const NPElem* bar) {
      size_t a = 0, z = m.keys.size();
      while (a < z) {
        size_t mid = (a + z) / 2;
        const LineMemo::Key& k = m.keys[mid];
        bool notafter = k.start < bar->start || (k.start == bar->start && k.kindorder <= bar->kindorder);
        if (notafter) a = mid + 1;
        else z = mid;
      }
      return a;
    };
    NPElem* open = lo > 0 ? part.systems.items[lo - 1]->to : nullptr;
    NPElem* close = hi < n ? part.systems.items[hi - 1]->to : nullptr;
    size_t f = open ? after(open) : 0;
    size_t t = close ? after(close) : m.bytime.size();
    // Line order: the notes and rests by their slots, then the bar lines.
    some.clear();
    for (size_t k = f; k < t; ++k) {
      NPElem* e = m.bytime[k];
      some.emplace_back(e->asbar() ? (int64_t(1) << 40) + e->start : e->slot, e);
    }
    using Ordered = std::pair<int64_t, NPElem*>;
    std::sort(some.begin(), some.end(), [](const Ordered& a, const Ordered& b) { return a.first < b.first; });
    all.clear();
    for (const Ordered& p : some) all.add(p.second);
    placeline(part, li, all.items, all.count(), lo, hi);
  }
}

}  // namespace

void NotePart::placeelems() {
  mabo::TCntVec<NPElem*> all;
  for (int li = 0; li < lines.count(); ++li) {
    all.clear();
    lines.items[li]->getallelems(all);
    placeline(*this, li, all.items, all.count(), 0, systems.count());
  }
}

bool remakesegments(NotePart& part, const NoteViewOpts& opts) {
  JoinMemo& jm = memoof(part).join;
  mabo::TCntVec<NPElem*>& barlist = part.barlist;
  mabo::IObjArray<LineSegment>& systems = part.systems;
  int n = barlist.count();
  int ns = systems.count();
  if (opts.wrapwi < 1 || n == 0 || ns == 0 || jm.closing.size() != size_t(ns) || jm.barcount <= 0) return false;
  int db = n - jm.barcount;
  // The first bar line whose column may have moved, and the first past the
  // changed stretch (the same bar line as before, db further on).
  auto firstbar = [&](int column) {
    int a = 0, b = n;
    while (a < b) {
      int mid = (a + b) / 2;
      if (barlist.items[mid]->column < column) a = mid + 1;
      else b = mid;
    }
    return a;
  };
  int changedbar = firstbar(jm.from);
  int tailbar = firstbar(jm.tail);
  // The systems whose breaks read no moved bar line stay; the break after
  // system j reads the bar line after its closing one.
  int r = ns;
  if (jm.from < int(jm.columns.size()) || db != 0) {
    r = 0;
    while (r < ns && jm.closing[size_t(r)] + 1 < changedbar) ++r;
    if (r == ns) r = ns - 1;
  }
  int blockhi = part.lines.count() * opts.rowhi;
  // The kept systems take fresh ids in order, as new ones would.
  auto renew = [&part](LineSegment* s) {
    for (LineSegmentItem* item : s->items)
      if (item->clef) {
        part.forgetelem(item->clef);
        part.registerelem(item->clef);
      }
  };
  for (int k = 0; k < r; ++k) renew(systems.items[k]);
  std::vector<int> closing(jm.closing.begin(), jm.closing.begin() + r);
  int converged = ns;  // the old system the new breaks met
  if (r < ns) {
    int k0 = r > 0 ? jm.closing[size_t(r - 1)] + 1 : 0;
    NPElem* from = r > 0 ? barlist.items[k0 - 1] : nullptr;
    int s = part.maxclefwi(from ? from->start : 0, opts), f = 0, y = r * blockhi;
    int o = from ? from->columnx + opts.barspace : 0;
    bool met = false;
    for (int k = k0; k < n && !met; ++k) {
      NPElem* bk = barlist.items[k];
      int w = k == 0 ? bk->columnx + opts.barspace : bk->columnx - barlist.items[k - 1]->columnx;
      int l = f + s + opts.leftmargin + opts.rightmargin;
      if (f > 0 && l + w > opts.wrapwi) {
        NPElem* to = barlist.items[k - 1];
        part.makesegment(from, to, f, y, o, opts);
        closing.push_back(k - 1);
        if (k - 1 >= tailbar) {
          // A break where the last layout broke, past the stretch: the
          // systems after it come out as they were.
          auto it = std::lower_bound(jm.closing.begin() + r, jm.closing.end(), k - 1 - db);
          if (it != jm.closing.end() && *it == k - 1 - db) {
            converged = int(it - jm.closing.begin()) + 1;
            met = true;
            break;
          }
        }
        from = to;
        s = part.maxclefwi(to->start, opts);
        o = to->columnx + opts.barspace;
        f = 0;
        y += blockhi;
      }
      f += w;
    }
    if (!met && (f > 0 || y == 0)) {
      part.makesegment(from, barlist.items[n - 1], f, y, o, opts);
      closing.push_back(n - 1);
    }
  }
  int made = systems.count() - ns;
  for (int k = converged; k < ns; ++k) {
    LineSegment* s = systems.items[k];
    renew(s);
    s->xoffset += jm.dx;
    closing.push_back(jm.closing[size_t(k)] + db);
  }
  // Into place: the kept ones before, the new ones, the kept ones after;
  // the replaced ones go.
  LineSegment** items = systems.items;
  int gone = converged - r;
  std::rotate(items + r, items + ns, items + ns + made);
  std::rotate(items + r + made, items + r + made + gone, items + ns + made);
  systems.erase(ns + made - gone, gone);
  jm.closing.swap(closing);
  jm.barcount = n;
  jm.madefrom = r;
  jm.madeto = r + made;
  int count = systems.count();
  part.width = 0;
  part.tempdrawables.clear();
  for (int k = 0; k < count; ++k) {
    LineSegment* s = systems.items[k];
    s->index = k;
    s->from = k > 0 ? barlist.items[jm.closing[size_t(k - 1)]] : nullptr;
    s->to = barlist.items[jm.closing[size_t(k)]];
    part.width = std::max(part.width, s->width + opts.leftmargin + opts.rightmargin);
    mabo::PtrTo<NotePartElem> begin(new NotePartBeginLine(&part, s->y));
    part.tempdrawables.add(begin.get());
    begin.detach();
  }
  part.height = count * blockhi;
  placechanged(part, jm.madefrom, jm.madeto);
  return true;
}

void NotePart::makesegments(const NoteViewOpts& opts) {
  JoinMemo& jm = memoof(*this).join;
  int oldwi = width, oldhi = height;
  if (jm.incremental && remakesegments(*this, opts)) {
    if (width != oldwi || int64_t(height) + padheight != oldhi) firepartresized();
    setstate(8);
    return;
  }
  jm.incremental = false;
  // No element may point at a system about to die, even when measuring a
  // line start fails before the new systems exist.
  for (NoteLine* l : lines) {
    for (NPElem* e : l->elems) e->segment = nullptr;
    for (NPElem* e : l->tempelems) e->segment = nullptr;
  }
  systems.clear();
  width = height = 0;
  int blockhi = lines.count() * opts.rowhi;
  int n = barlist.count();
  // Without bar lines (a time signature without a bar length) the score is
  // one bar as wide as its elements reach, so the staff, the score's size
  // and hit-testing cover them all.
  int open = n > 0 ? 0 : rowextent(opts);
  if (opts.wrapwi < 1) {
    int g = n > 0 ? barlist.items[n - 1]->columnx + opts.barspace : open + opts.barspace;
    width = maxclefwi(0, opts) + opts.leftmargin + g + opts.rightmargin + opts.barspace;
    makesegment(nullptr, nullptr, g, 0, 0, opts);
    height = blockhi;
  } else {
    int s = maxclefwi(0, opts), f = 0, y = 0, o = 0;
    NPElem* from = nullptr;
    for (int k = 0; k < n; ++k) {
      NPElem* bk = barlist.items[k];
      int w = k == 0 ? bk->columnx + opts.barspace : bk->columnx - barlist.items[k - 1]->columnx;
      int l = f + s + opts.leftmargin + opts.rightmargin;
      if (f > 0 && l + w > opts.wrapwi) {
        NPElem* to = barlist.items[k - 1];
        makesegment(from, to, f, y, o, opts);
        from = to;
        s = maxclefwi(to->start, opts);
        if (l > width) width = l;
        o = to->columnx + opts.barspace;
        f = 0;
        y += blockhi;
      }
      f += w;
    }
    if (open > 0) f = open + opts.barspace;
    if (f > 0 || y == 0) {
      makesegment(from, n > 0 ? barlist.items[n - 1] : nullptr, f, y, o, opts);
      y += blockhi;
      int l = f + s + opts.leftmargin + opts.rightmargin;
      if (l > width) width = l;
    }
    height = y;
  }
  placeelems();
  // Where each system closes, for the next pass.
  jm.closing.clear();
  for (int k = 0, b = 0; k < systems.count(); ++k) {
    NPElem* to = systems.items[k]->to;
    while (to && b < n && barlist.items[b] != to) ++b;
    jm.closing.push_back(to ? b : -1);
  }
  jm.barcount = n;
  jm.madefrom = 0;
  jm.madeto = systems.count();
  // The room the last layout gave the rows past rowhi each is counted as it
  // was; fitsystems tells the viewers when it changes.
  if (width != oldwi || int64_t(height) + padheight != oldhi) firepartresized();
  setstate(8);
}

int LineSegmentItem::gettop(const NoteViewOpts& opts) const { return lineindex * opts.rowhi + shift; }

int LineSegment::rowshi(const NoteViewOpts& opts) const {
  return items.count() > 0 ? items.last()->gettop(opts) + opts.rowhi : 0;
}

int LineSegment::rowtop(int line, const NoteViewOpts& opts) const {
  return line >= 0 && line < items.count() ? items.items[line]->gettop(opts) : line * opts.rowhi;
}

int LineSegment::gethi(const NoteViewOpts& opts) const { return top + rowshi(opts) + bottom; }

namespace {

// How far above the row's top (negative) and below its bottom (past rowhi)
// what the row draws reaches, from where its line's notes, rests and bar
// lines in it reach (pixels from the middle line, both ends drawn).
void rowreach(const LineSegmentItem* item, const NoteViewOpts& opts, int top, int bottom, int& lowest,
              int& highest, std::pair<int, int>& clef) {
  if (item->clef) {
    // Every line start of a line draws the same.
    if (clef.first > clef.second) item->clef->reach(opts, clef.first, clef.second);
    top = std::min(top, clef.first);
    bottom = std::max(bottom, clef.second);
  }
  for (DrawableElem* d : item->drawables)
    if (const LinkLine* b = dynamic_cast<const LinkLine*>(d)) {
      top = std::min(top, std::min(b->y1, b->y2) - opts.beampenwi);
      bottom = std::max(bottom, std::max(b->y1, b->y2) + opts.beampenwi);
    }
  lowest = opts.midy + top;
  highest = opts.midy + bottom + 1;
}

}  // namespace

void NotePart::fitsystems(const NoteViewOpts& opts) {
  // What each row's elements reach, gathered line by line; the staff itself
  // keeps the row's height. A line not laid out again reaches as far as in
  // the layout that made it, which its memo holds.
  // After an incremental break a kept line's rows reach as before in the
  // kept systems; only those in the new systems are measured.
  const JoinMemo& jm = memoof(*this).join;
  size_t nl = size_t(lines.count());
  std::vector<int> tops(size_t(systems.count()) * nl, -opts.midy);
  std::vector<int> bottoms(tops.size(), opts.rowhi - opts.midy - 1);
  for (size_t li = 0; li < nl; ++li) {
    NoteLine* l = lines.items[li];
    LineMemo::Vec<std::pair<int, int>>& reach = memoof(l).reach;
    if (jm.incremental && !layoutagain(l)) {
      for (int k = jm.madefrom; k < jm.madeto; ++k) {
        LineSegmentItem* item = systems.items[k]->items.items[li];
        size_t row = size_t(k) * nl + li;
        for (NPElem* e : item->elems)
          if (e != item->clef) e->reach(opts, tops[row], bottoms[row]);
      }
      continue;
    }
    LineMemo& m = memoof(l);
    if (layoutagain(l) || reach.size() != size_t(l->elems.count())) {
      // In a window, an element outside it reaches as before unless its
      // tie came or went: the ties are resolved over the whole line.
      bool window = layoutagain(l) && m.from != INT_MIN && reach.size() == size_t(m.count) &&
                    m.tied.size() == reach.size();
      LineMemo::Vec<std::pair<int, int>> old;
      LineMemo::Vec<char> oldtied;
      if (window) {
        old.swap(reach);
        oldtied.swap(m.tied);
      }
      reach.clear();
      m.tied.clear();
      int n = l->elems.count(), i = 0;
      for (NPElem* e : l->elems) {
        NPNote* note = e->asnote();
        char tied = note && note->tiednext;
        int o = i < m.head ? i : i >= n - m.tail ? i - n + m.count : -1;
        ++i;
        m.tied.push_back(tied);
        if (window && o >= 0 && !m.inwindow(e) && oldtied[size_t(o)] == tied) {
          reach.push_back(old[size_t(o)]);
          continue;
        }
        int top = INT_MAX, bottom = INT_MIN;
        e->reach(opts, top, bottom);
        reach.emplace_back(top, bottom);
      }
    }
    const std::pair<int, int>* r = reach.data();
    for (NPElem* e : l->elems) {
      if (e->segment) {
        size_t k = size_t(e->segment->index) * nl + li;
        tops[k] = std::min(tops[k], r->first);
        bottoms[k] = std::max(bottoms[k], r->second);
      }
      ++r;
    }
    for (NPElem* e : l->tempelems)
      if (e->segment) {
        size_t k = size_t(e->segment->index) * nl + li;
        e->reach(opts, tops[k], bottoms[k]);
      }
  }
  int y = 0;
  int pads = 0;
  std::vector<std::pair<int, int>> clefs(nl, {INT_MAX, INT_MIN});
  for (int k = 0; k < systems.count(); ++k) {
    LineSegment* s = systems.items[k];
    // Each row begins where what the row above draws ends and what it
    // draws itself begins, so no symbol of one row reaches another's; rows
    // that keep inside their height stand rowhi apart as before.
    int rowtop = 0;
    bool made = !jm.incremental || (k >= jm.madefrom && k < jm.madeto);
    for (int i = 0; i < s->items.count(); ++i) {
      LineSegmentItem* item = s->items.items[i];
      int lowest, highest;
      if (made || layoutagain(item->line)) {
        size_t row = size_t(k) * nl + size_t(i);
        rowreach(item, opts, tops[row], bottoms[row], lowest, highest, clefs[size_t(i)]);
      } else {
        lowest = -item->above;
        highest = item->below + opts.rowhi;
      }
      if (i > 0) rowtop -= lowest;
      item->shift = rowtop - i * opts.rowhi;
      item->above = -lowest;
      item->below = highest - opts.rowhi;
      rowtop += highest;
    }
    s->top = s->items.count() > 0 ? s->items.items[0]->above : 0;
    s->bottom = s->items.count() > 0 ? s->items.last()->below : 0;
    s->y = y + s->top;
    y += s->gethi(opts);
    pads += s->gethi(opts) - s->items.count() * opts.rowhi;
    // Each system has its begin line, in the same order.
    if (k < tempdrawables.count())
      if (auto* begin = dynamic_cast<NotePartBeginLine*>(tempdrawables.items[k])) {
        begin->y = s->y;
        begin->span = s->rowshi(opts) - opts.rowhi;
      }
  }
  height = y;
  if (pads != padheight) {
    padheight = pads;
    firepartresized();
  }
}

void NotePartBeginLine::draw(aws::Canvas canvas, const NoteViewOpts& opts) {
  // From the top line of the first staff to the bottom line of the last.
  int top = y + opts.midy - 2 * opts.linedist;
  int last = span >= 0 ? span : (part->count() - 1) * opts.rowhi;
  int bottom = y + last + opts.midy + 2 * opts.linedist;
  canvas.drawline(opts.leftmargin, top, opts.leftmargin, bottom);
}

}  // namespace notes
