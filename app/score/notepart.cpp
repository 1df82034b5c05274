#include "app/score/notepart.h"

#include <cstdint>

#include "mabo/com/pool.h"
#include "mabo/com/utils.h"

using mabo::string;

namespace notes {

// ---- viewers ----

void NotePartViewer::detach() {
  if (part) part->removeviewer(this);
}

// ---- score ----

NotePart::~NotePart() {
  // In one pass over the score, each part in the order it was made: the
  // index goes at once, the systems, then the lines, each with its notes
  // and rests front to back and then its bar lines, which is the order all
  // of them lie in their pools. While the score closes, an element dies
  // without leaving its line's list or the list of all elements and
  // without an edit (NPElem::leave): that touched its neighbours and its
  // line once more each, in memory far larger than the caches.
  closing = true;
  byid.clear();
  tempdrawables.clear();
  barlist.clear();
  systems.clear();
  // Viewers are not told, but they must not reach back into a dead score.
  for (NotePartViewer* v : viewers) v->part = nullptr;
  viewers.clear();
  // Each line's records lie in several pools, far apart, and one depends on
  // another (the line, its list, its elements): a score larger than the
  // caches waits for memory at every step unless the lines a few places on
  // are asked for ahead, one link of the chain per distance.
  NoteLine* const* ls = lines.items;
  int n = lines.count();
  for (int i = 0; i < n; ++i) {
    if (i + 8 < n) mabo::prefetch(ls[i + 8]);
    if (i + 4 < n) ls[i + 4]->prefetchrecords();
    if (i + 2 < n) ls[i + 2]->prefetchelems();
    delete ls[i];
    lines.items[i] = nullptr;
  }
  lines.clear();
  // Every element the score had is gone with its line or system.
  allelems.head.forget();
}

void NotePart::changed() {
  firepartchanged();
  state = 0;
}

void NotePart::invalidate() {
  state = 0;
  layoutall = true;
  firepartchanged();
}

void NotePart::firepartchanged() {
  // By index: a viewer may leave the list while it is told.
  for (int i = 0; i < viewers.count(); ++i) viewers.items[i]->partchanged();
}

void NotePart::firepartresized() {
  for (int i = 0; i < viewers.count(); ++i) viewers.items[i]->partresized();
}

void NotePart::addviewer(NotePartViewer* v) {
  v->detach();
  v->part = this;
  viewers.add(v);
}

void NotePart::removeviewer(NotePartViewer* v) {
  int i = viewers.find(v);
  if (i < 0) return;
  viewers.quickerase(i);
  v->part = nullptr;
}

NoteLine* NotePart::insertline(int index) {
  mabo::PtrTo<NoteLine> l(new NoteLine(this));
  lines._insert(index, l.get());
  NoteLine* r = l.detach();
  changed();
  return r;
}

void NotePart::removeline(int index) {
  if (index >= 0 && index < lines.count()) {
    // The gap closes before the line goes, so the viewers told of each of
    // its elements see a consistent score.
    NoteLine* dead = lines.items[index];
    lines.items[index] = nullptr;
    lines.erase(index);
    letgo(dead);
  }
  changed();
}

void NotePart::letgo(NoteLine* line) {
  leaving = line;
  delete line;
  leaving = nullptr;
}

bool NotePart::exchangelines(int i, int j) {
  if (i < 0 || i >= lines.count() || j < 0 || j >= lines.count()) return false;
  lines.exchange(i, j);
  changed();
  return true;
}

void NotePart::clear() {
  mabo::IObjArray<NoteLine> old;
  old.swap(lines);
  for (int i = 0; i < old.count(); ++i) {
    NoteLine* line = old.items[i];
    old.items[i] = nullptr;
    letgo(line);
  }
  old.clear();
  changed();
}

NPElem* NotePart::getelembyid(int id) const {
  if (NPElem* e = byid.find(id)) return e;
  // A bar line: its line's bar lines have ids one after another.
  auto bar = [id](const NoteLine* l) -> NPElem* {
    int n = l->tempelems.count();
    if (!l->barsnumbered || n == 0) return nullptr;
    uint32_t k = uint32_t(id) - uint32_t(l->tempelems.items[0]->id);
    return k < uint32_t(n) && l->tempelems.items[k]->id == id ? l->tempelems.items[k] : nullptr;
  };
  for (NoteLine* l : lines)
    if (NPElem* b = bar(l)) return b;
  return leaving ? bar(leaving) : nullptr;
}

int NotePart::indexof(const NoteLine* line) const {
  int i = line->index;
  if (i >= 0 && i < lines.count() && lines.items[i] == line) return i;
  for (i = lines.count() - 1; i >= 0 && lines.items[i] != line; --i) {
  }
  return i;
}

void NotePart::settacttype(const string& name) {
  if (!name.isempty() && tacttypefromname(name) == TACTUNKNOWN)
    mabo::throwreported(EMusic(string("Unknown time signature:") + name));
  tacttype = name;
  changed();
}

string NotePart::getactivetacttype(int) const { return tacttype.isempty() ? string("4/4") : tacttype; }

int NotePart::getactivetempo(int) const {
  int t = mabo::strtoint(tempo.cstr());
  return t > 0 ? t : 120;
}

void NotePart::registerelem(NPElem* e) {
  e->id = idcounter;
  // Wraps instead of overflowing; a score would need 2^32 elements made.
  idcounter = int(uint32_t(idcounter) + 1u);
  e->insertbefore(&allelems.head);
  byid.insert(e);
  state = 0;
}

void NotePart::numberbar(NPElem* bar) {
  bar->id = idcounter;
  idcounter = int(uint32_t(idcounter) + 1u);
  state = 0;
}

void NotePart::unregisterelem(NPElem* e) {
  forgetelem(e);
  state = 0;
}

void NotePart::forgetelem(NPElem* e) {
  if (e->islinked()) {
    e->unlink();
    byid.erase(e);
  }
  if (lastinserted == e) lastinserted = nullptr;
  if (markedelems.count() > 0) {
    int i = markedelems.find(e);
    if (i >= 0) markedelems.erase(i);
  }
}

// ---- line ----

NoteLine::NoteLine(NotePart* part) : part(part) {}

void* NoteLine::operator new(size_t n) { return mabo::FixedPool<sizeof(NoteLine)>::alloc(n); }

void NoteLine::operator delete(void* p, size_t n) noexcept {
  mabo::prefetchnext(p, n);
  mabo::FixedPool<sizeof(NoteLine)>::free(p, n);
}

NoteLine::~NoteLine() {
  if (part->closing) {
    // Nothing is told and nothing is kept in order (~NotePart).
    for (NPElem* e : elems) delete e;
    elems.forget();
    tempelems.clear();
    return;
  }
  clear();
  clearbars();
}

void NoteLine::prefetchrecords() const {
  mabo::prefetch(elems.begin());
  mabo::prefetch(tempelems.items);
  if (memo) mabo::prefetch(memo.get());
}

void NoteLine::prefetchelems() const {
  for (NPElem* e : elems) mabo::prefetch(e);
  for (NPElem* e : tempelems) mabo::prefetch(e);
}

void NoteLine::clear() {
  // From the back: each element leaves the end of the list, so a long line
  // clears in linear time, and the viewers told of each deletion find the
  // elements left in their order.
  while (elems.count() > 0) delete elems[elems.count() - 1];
}

void NoteLine::clearbars() {
  // Taken from the back, the bar lines left keep their run of ids, so the
  // viewers told of each one's end still find the others by id.
  while (tempelems.count() > 0) {
    // Out of the list before it dies, so the viewers it tells never meet a
    // dead bar line there.
    int last = tempelems.count() - 1;
    NPElem* bar = tempelems.items[last];
    tempelems.items[last] = nullptr;
    tempelems.eraselast(1);
    delete bar;
  }
  barsnumbered = false;
}

void NoteLine::changed() { part->changed(); }

void NoteLine::setpr(const string& s) {
  pr = s;
  changed();
}

void NoteLine::setcleftype(const string& s) {
  cleftype = s;
  changed();
}

void NoteLine::setdoctava(const string& s) {
  doctava = s;
  changed();
}

int NoteLine::getactivepr(int) const {
  int k = mabo::strtoint(pr.cstr());
  checkkey(k);
  return k;
}

int NoteLine::getactivedoctava(int) const { return mabo::strtoint(doctava.cstr()); }

int NoteLine::getactivevelocity(int) const {
  int v = mabo::strtoint(velocity.cstr());
  return v == 0 ? 127 : v;
}

string NoteLine::getactivecleftype(int) const { return cleftype.isempty() ? string("violin") : cleftype; }

Tone NoteLine::getcleftone(int tick) const {
  // The stored type read directly (an empty one is the treble clef): the
  // layout asks for every note.
  Tone t = cleftype == "bas" ? Tone(2, 0) : Tone(11, 1);
  // Refused here, before anything is placed by it: whatever the text, only
  // a shift the layout draws reaches the pitch arithmetic.
  int octaves = getactivedoctava(tick);
  checkdoctava(octaves);
  return Tone(int(t) + 12 * octaves);
}

string NoteLine::gettacttype(int tick) const { return part->getactivetacttype(tick); }

void NoteLine::addcopy(NPElem* elem) {
  if (NPNote* n = elem->asnote()) {
    if (!isheadlen(n->len)) mabo::throwreported(EMusic(mabo::fmtstr("Note length without a head:%d", n->len)));
    if (n->tone < 0 || n->tone > 127) mabo::throwreported(EMusic(mabo::fmtstr("Tone out of range:%d", int(n->tone))));
  } else if (NPPause* p = elem->aspause()) {
    if (p->len <= 0) mabo::throwreported(EMusic(mabo::fmtstr("Rest length not positive:%d", p->len)));
  } else {
    mabo::throwreported(EMusic("Only notes and rests are copied"));
  }
  if (thirdvoices(elem).count() > 0) mabo::throwreported(EMusic("The copy would make a third voice"));
  mabo::PtrTo<NPElem> copy(elem->clone(this));
  elems.add(copy.get());
  copy.detach();
  part->changed();
}

void NoteLine::removecolumn(int column) {
  mabo::TCntVec<NPElem*> doomed;
  for (NPElem* e : elems)
    if (e->column == column) doomed.add(e);
  for (NPElem* e : doomed) delete e;  // each leaves the list
  part->changed();
}

int NoteLine::getcolumnat(int tick) const {
  if (tick == 0) return 0;
  for (NPElem* e : elems)
    if (e->start == tick) return e->column;
  return maxcolumn();
}

int NoteLine::maxcolumn() const {
  int m = -1;
  for (NPElem* e : elems)
    if (e->column > m) m = e->column;
  return m;
}

}  // namespace notes
