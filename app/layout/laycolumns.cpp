// Layout stage 6: the columns. Every element of the score (notes, rests and
// bar lines of all lines) with one start tick and one kind order forms a
// column; the columns stand side by side in one unbroken row, each as wide
// as its widest element, so that what sounds together in different lines
// stands one above the other.
#include <algorithm>
#include <vector>

#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

void NoteLine::getallelems(mabo::TCntVec<NPElem*>& list) const {
  for (NPElem* e : elems) list.add(e);
  for (NPElem* e : tempelems) list.add(e);
}

namespace {

// An element with its sort keys beside it, so sorting reads no element.
struct ColumnEntry {
  int start;
  int kindorder;
  NPElem* elem;
};

int comparecolumns(const ColumnEntry& a, const ColumnEntry& b) {
  if (a.start != b.start) return a.start < b.start ? -1 : 1;
  return (a.kindorder > b.kindorder) - (a.kindorder < b.kindorder);
}

using Key = LineMemo::Key;
using Column = JoinMemo::Column;

// Column order of anything with a start and a kind order.
template <class A, class B>
bool before(const A& a, const B& b) {
  return a.start < b.start || (a.start == b.start && a.kindorder < b.kindorder);
}

bool samekey(const Key& a, const Key& b) { return a.start == b.start && a.kindorder == b.kindorder && a.wi == b.wi; }

// The first of the items [from, end) not before p, searched from from on
// with growing steps: a line's elements find their columns one after
// another.
template <class T, class P>
int seek(const std::vector<T>& v, int from, const P& p) {
  int n = int(v.size());
  if (from >= n || !before(v[size_t(from)], p)) return from;
  int lo = from, step = 1, hi = from + 1;
  while (hi < n && before(v[size_t(hi)], p)) {
    lo = hi;
    step *= 2;
    hi = lo + step;
  }
  hi = std::min(hi, n);
  auto less = [](const T& a, const P& b) { return before(a, b); };
  return int(std::lower_bound(v.begin() + lo + 1, v.begin() + hi, p, less) - v.begin());
}

// The whole row of columns from the lines' runs merged.
void joinall(NotePart& part, std::vector<std::vector<ColumnEntry>>& runs, const NoteViewOpts& opts) {
  auto before = [](const ColumnEntry& a, const ColumnEntry& b) { return comparecolumns(a, b) < 0; };
  while (runs.size() > 1) {
    std::vector<std::vector<ColumnEntry>> merged;
    for (size_t i = 0; i + 1 < runs.size(); i += 2) {
      merged.emplace_back(runs[i].size() + runs[i + 1].size());
      std::merge(runs[i].begin(), runs[i].end(), runs[i + 1].begin(), runs[i + 1].end(), merged.back().begin(),
                 before);
    }
    if (runs.size() % 2) merged.push_back(std::move(runs.back()));
    runs.swap(merged);
  }
  std::vector<ColumnEntry> all;
  if (!runs.empty()) all.swap(runs[0]);
  std::vector<Column>& columns = memoof(part).join.columns;
  columns.clear();
  int column = 0, x = 0;
  int count = int(all.size());
  for (int i = 0; i < count;) {
    int j = i + 1;
    while (j < count && comparecolumns(all[size_t(i)], all[size_t(j)]) == 0) ++j;
    int w = 0;
    for (int k = i; k < j; ++k) {
      NPElem* e = all[size_t(k)].elem;
      w = std::max(w, e->getwi(opts));
      e->column = column;
      e->columnx = x;
      e->x = x;
    }
    columns.push_back(Column{all[size_t(i)].start, all[size_t(i)].kindorder, x, w});
    ++column;
    x += w;
    i = j;
  }
}

// The columns again only where the lines laid out again changed what they
// read: oldkeys holds, for those lines, the keys of their last layout. False
// when a line's element finds no column, which leaves the fields for a whole
// join to write.
bool joinchanged(NotePart& part, const std::vector<LineMemo::Vec<Key>>& oldkeys) {
  JoinMemo& jm = memoof(part).join;
  std::vector<Column>& columns = jm.columns;
  int nl = part.lines.count();
  // The stretch of positions [lo, hi] where some line's columns differ.
  bool changed = false;
  Key lo{0, 0, 0}, hi{0, 0, 0};
  auto widen = [&](const Key& k) {
    if (!changed || before(k, lo)) lo = k;
    if (!changed || before(hi, k)) hi = k;
    changed = true;
  };
  for (int li = 0; li < nl; ++li) {
    NoteLine* l = part.lines.items[li];
    if (!layoutagain(l)) continue;
    const LineMemo::Vec<Key>& o = oldkeys[size_t(li)];
    const LineMemo::Vec<Key>& r = memoof(l).keys;
    size_t p = 0, q = 0;
    while (p < o.size() && p < r.size() && samekey(o[p], r[p])) ++p;
    while (q < o.size() - p && q < r.size() - p && samekey(o[o.size() - 1 - q], r[r.size() - 1 - q])) ++q;
    if (p < o.size() - q) {
      widen(o[p]);
      widen(o[o.size() - 1 - q]);
    }
    if (p < r.size() - q) {
      widen(r[p]);
      widen(r[r.size() - 1 - q]);
    }
  }
  int count = int(columns.size());
  int a = count, dc = 0, dx = 0, tail = count;
  if (changed) {
    auto colless = [](const Column& c, const Key& k) { return before(c, k); };
    auto keyless = [](const Key& k, const Column& c) { return before(k, c); };
    a = int(std::lower_bound(columns.begin(), columns.end(), lo, colless) - columns.begin());
    int b = int(std::upper_bound(columns.begin(), columns.end(), hi, keyless) - columns.begin());
    // Every line's elements in the stretch, grouped into columns again.
    struct Entry {
      Key key;
      NPElem* elem;
    };
    std::vector<Entry> stretch;
    std::vector<std::pair<size_t, size_t>> ranges(static_cast<size_t>(nl));
    auto kless = [](const Key& a, const Key& b) { return before(a, b); };
    for (int li = 0; li < nl; ++li) {
      LineMemo& m = memoof(part.lines.items[li]);
      size_t f = size_t(std::lower_bound(m.keys.begin(), m.keys.end(), lo, kless) - m.keys.begin());
      size_t t = size_t(std::upper_bound(m.keys.begin(), m.keys.end(), hi, kless) - m.keys.begin());
      ranges[size_t(li)] = {f, t};
      for (size_t k = f; k < t; ++k) stretch.push_back(Entry{m.keys[k], m.bytime[k]});
    }
    std::sort(stretch.begin(), stretch.end(), [](const Entry& a, const Entry& b) { return before(a.key, b.key); });
    std::vector<Column> made;
    int x = a > 0 ? columns[size_t(a - 1)].x + columns[size_t(a - 1)].wi : 0;
    for (size_t i = 0; i < stretch.size();) {
      size_t j = i + 1;
      while (j < stretch.size() && !before(stretch[i].key, stretch[j].key)) ++j;
      int w = 0;
      for (size_t k = i; k < j; ++k) {
        NPElem* e = stretch[k].elem;
        w = std::max(w, stretch[k].key.wi);
        e->column = a + int(made.size());
        e->columnx = e->x = x;
      }
      made.push_back(Column{stretch[i].key.start, stretch[i].key.kindorder, x, w});
      x += w;
      i = j;
    }
    dc = int(made.size()) - (b - a);
    tail = a + int(made.size());
    dx = b < count ? x - columns[size_t(b)].x : 0;
    // The kept lines' columns past the stretch move; their elements in kept
    // systems keep their x inside the system, which moves with them.
    if (dc != 0 || dx != 0)
      for (int li = 0; li < nl; ++li) {
        NoteLine* l = part.lines.items[li];
        if (layoutagain(l)) continue;
        LineMemo& m = memoof(l);
        for (size_t k = ranges[size_t(li)].second; k < m.bytime.size(); ++k) {
          NPElem* e = m.bytime[k];
          e->column += dc;
          e->columnx += dx;
          if (!e->segment) e->x = e->columnx;
        }
      }
    columns.erase(columns.begin() + a, columns.begin() + b);
    columns.insert(columns.begin() + a, made.begin(), made.end());
    for (size_t i = size_t(a) + made.size(); i < columns.size(); ++i) columns[i].x += dx;
  }
  jm.from = a;
  jm.dx = dx;
  jm.tail = tail;
  // Every element of a line laid out again takes its column's place: its
  // bar lines are new. A line spliced with its own bar lines kept has its
  // elements before the changed stretch in the columns they had.
  auto kless = [](const Key& a, const Key& b) { return before(a, b); };
  for (NoteLine* l : part.lines) {
    if (!layoutagain(l)) continue;
    LineMemo& m = memoof(l);
    size_t k0 = 0;
    if (m.keptcolumns) {
      k0 = changed ? size_t(std::lower_bound(m.keys.begin(), m.keys.end(), lo, kless) - m.keys.begin()) : m.keys.size();
      k0 = std::min(k0, m.keptprefix);
    }
    int c = 0;
    for (size_t k = k0; k < m.bytime.size(); ++k) {
      c = seek(columns, c, m.keys[k]);
      if (c >= int(columns.size()) || before(m.keys[k], columns[size_t(c)])) return false;
      NPElem* e = m.bytime[k];
      e->column = c;
      e->columnx = e->x = columns[size_t(c)].x;
    }
  }
  return true;
}

// A line redone in a window: its column order and keys are those of the
// last layout outside the window's ticks, with its new bar lines there, and
// the window's elements sorted in between. False, having changed nothing,
// when the line has no window or its bar lines do not match the old ones.
bool splicecolumns(NoteLine* l, LineMemo::Vec<Key>& oldkeys, const NoteViewOpts& opts) {
  LineMemo& m = memoof(l);
  int barlen = tacttypelen(tacttypefromname(l->gettacttype(0)));
  if (m.from == INT_MIN || barlen <= 0 || m.keys.size() != m.bytime.size()) return false;
  int64_t lo = int64_t(m.from) * barlen;
  int64_t hi = m.to == INT_MAX ? INT64_MAX : int64_t(m.to) * barlen;
  LineMemo::Vec<Key>& keys = m.keys;
  auto below = [](int64_t t) { return [t](const Key& k) { return k.start < t; }; };
  size_t a = size_t(std::partition_point(keys.begin(), keys.end(), below(lo)) - keys.begin());
  size_t b = size_t(std::partition_point(keys.begin() + a, keys.end(), below(hi)) - keys.begin());
  // The kept parts' bar lines are gone; the new ones outside the window take
  // their places one by one.
  LineMemo::Vec<NPElem*> bytime(m.bytime.begin(), m.bytime.begin() + a);
  LineMemo::Vec<Key> newkeys(keys.begin(), keys.begin() + a);
  NPElem* const* bars = l->tempelems.items;
  int nbars = l->tempelems.count(), nb = 0;
  auto nextbar = [&](int start) -> NPElem* {
    while (nb < nbars && bars[nb]->start >= lo && bars[nb]->start < hi) ++nb;
    return nb < nbars && bars[nb]->start == start ? bars[nb++] : nullptr;
  };
  for (size_t k = 0; k < a; ++k)
    if (keys[k].kindorder == KINDBAR && !(bytime[k] = nextbar(keys[k].start))) return false;
  std::vector<ColumnEntry> run;
  for (NPElem* e : m.inside) run.push_back(ColumnEntry{e->start, e->kindorder, e});
  for (int i = 0; i < nbars; ++i)
    if (bars[i]->start >= lo && bars[i]->start < hi) run.push_back(ColumnEntry{bars[i]->start, KINDBAR, bars[i]});
  layoutsort(run.data(), int(run.size()), comparecolumns, false);
  for (const ColumnEntry& c : run) {
    bytime.push_back(c.elem);
    newkeys.push_back(Key{c.start, c.kindorder, c.elem->getwi(opts)});
  }
  size_t tail = bytime.size();
  bytime.insert(bytime.end(), m.bytime.begin() + b, m.bytime.end());
  newkeys.insert(newkeys.end(), keys.begin() + b, keys.end());
  for (size_t k = b; k < keys.size(); ++k)
    if (keys[k].kindorder == KINDBAR && !(bytime[tail + (k - b)] = nextbar(keys[k].start))) return false;
  while (nb < nbars && bars[nb]->start >= lo && bars[nb]->start < hi) ++nb;
  if (nb != nbars) return false;
  m.bytime.swap(bytime);
  oldkeys.swap(keys);
  keys.swap(newkeys);
  m.keptprefix = a;
  return true;
}

}  // namespace

void NotePart::makecolumns(const NoteViewOpts& opts) {
  // The chords' accidentals and heads widen their columns.
  for (NoteLine* l : lines) {
    if (!layoutagain(l)) continue;
    l->makeallnearpr(opts);
    l->spacechords(opts);
  }
  bool incremental = mayjoinincrementally(*this);
  // Each line in column order, as its memo keeps it when the line was not
  // laid out again, then the lines merged pairwise: equal items share a
  // column, whatever their order.
  std::vector<std::vector<ColumnEntry>> runs;
  std::vector<LineMemo::Vec<Key>> oldkeys(size_t(lines.count()));
  for (int li = 0; li < lines.count(); ++li) {
    NoteLine* l = lines.items[li];
    LineMemo& m = memoof(l);
    runs.emplace_back();
    std::vector<ColumnEntry>& run = runs.back();
    if (!layoutagain(l)) {
      if (incremental) continue;
      run.reserve(m.bytime.size());
      for (NPElem* e : m.bytime) run.push_back(ColumnEntry{e->start, e->kindorder, e});
      continue;
    }
    m.keptcolumns = false;
    if (splicecolumns(l, oldkeys[size_t(li)], opts)) {
      m.keptcolumns = m.barskept;
      if (!incremental)
        for (NPElem* e : m.bytime) run.push_back(ColumnEntry{e->start, e->kindorder, e});
      continue;
    }
    run.reserve(size_t(l->elems.count() + l->tempelems.count()));
    for (NPElem* e : l->elems) run.push_back(ColumnEntry{e->start, e->kindorder, e});
    for (NPElem* e : l->tempelems) run.push_back(ColumnEntry{e->start, e->kindorder, e});
    layoutsort(run.data(), int(run.size()), comparecolumns, false);
    m.bytime.clear();
    oldkeys[size_t(li)].swap(m.keys);
    m.keys.clear();
    for (const ColumnEntry& c : run) {
      m.bytime.push_back(c.elem);
      m.keys.push_back(Key{c.start, c.kindorder, c.elem->getwi(opts)});
    }
  }
  if (!incremental || !joinchanged(*this, oldkeys)) {
    JoinMemo& jm = memoof(*this).join;
    jm.incremental = false;
    if (incremental) {
      // Gathered lazily above: the runs of the kept lines and of those
      // spliced in a window.
      for (int li = 0; li < lines.count(); ++li) {
        if (!runs[size_t(li)].empty()) continue;
        for (NPElem* e : memoof(lines.items[li]).bytime)
          runs[size_t(li)].push_back(ColumnEntry{e->start, e->kindorder, e});
      }
    }
    joinall(*this, runs, opts);
  }
  setstate(7);
}

}  // namespace notes
