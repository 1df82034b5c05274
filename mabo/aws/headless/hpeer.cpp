/*
 * Implements the in-memory peer behind every headless control kind. Each peer registers with its
 * HSystem when built and leaves it when destroyed, and it links to its parent, its children and,
 * for page controls, its sheets. The setters keep the stored state consistent: selections are held
 * to the text, a single-select list's selection follows its current index, and scroll positions
 * stay inside the range the content allows. Repaints gather into one pending invalid rectangle
 * that takeinvalid hands out once. Closing takes two steps: close queues a message, and
 * performclose, run from the queue, may still be denied.
 */
#include "mabo/aws/headless/hpeer.h"

#include <algorithm>
#include <cstdlib>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"

namespace awh {

const char* kindname(int kind) {
  static const char* const names[PK_COUNT] = {
      "Window", "Edit",  "ListBox",  "PackedList", "Button",    "Place",        "PageControl",  "PageSheet",       "Label",
      "CheckBox", "RadioGroup", "GroupBox", "ScrollBox", "Memo", "WrapLabel", "PaintControl", "ScrolledPainter", "TrackBar"};
  // Indexed by PeerKind, so the table's order must follow the enum; any other value gives an empty
  // name.
  return kind >= 0 && kind < PK_COUNT ? names[kind] : "";
}

Peer::Peer(HSystem* s, int k, const void* o) : sys(s), kind(k), owner(o) {
  // A track bar starts at its minimum rather than at the default of -1.
  if (kind == PK_TRACKBAR) cur = minimum;
  font = new HFont;
  if (sys) sys->addpeer(this);
}

Peer::~Peer() {
  // Unlinks in both directions before the system forgets the peer, so no other peer keeps a
  // pointer to this one: children lose their parent, the page control loses this sheet, and the
  // sheets lose this page control.
  detachfromparent();
  for (Peer* c : childs) {
    c->parent = nullptr;
    c->parentcontrol = nullptr;
  }
  if (pagecontrol) {
    int i = pagecontrol->pages.find(this);
    if (i >= 0) pagecontrol->pages.erase(i);
  }
  for (Peer* p : pages) p->pagecontrol = nullptr;
  if (sys) sys->removepeer(this);
  delete font;
}

// Casts to the interface base that matches kind, so this pointer and the factory's typed pointer
// address the same subobject; any kind not listed gives the track bar part.
aws::RealControl* Peer::part() {
  switch (kind) {
    case PK_WINDOW: return static_cast<aws::RealWindow*>(this);
    case PK_EDIT: return static_cast<aws::RealEdit*>(this);
    case PK_LISTBOX: return static_cast<aws::RealListBox*>(this);
    case PK_PACKEDLIST: return static_cast<aws::RealPackedList*>(this);
    case PK_BUTTON: return static_cast<aws::RealButton*>(this);
    case PK_PLACE: return static_cast<aws::RealPlace*>(this);
    case PK_PAGECONTROL: return static_cast<aws::RealPageControl*>(this);
    case PK_PAGESHEET: return static_cast<aws::RealPageSheet*>(this);
    case PK_LABEL: return static_cast<aws::RealLabel*>(this);
    case PK_CHECKBOX: return static_cast<aws::RealCheckBox*>(this);
    case PK_RADIOGROUP: return static_cast<aws::RealRadioGroup*>(this);
    case PK_GROUPBOX: return static_cast<aws::RealGroupBox*>(this);
    case PK_SCROLLBOX: return static_cast<aws::RealScrollBox*>(this);
    case PK_MEMO: return static_cast<aws::RealMemo*>(this);
    case PK_WRAPLABEL: return static_cast<aws::RealWrapLabel*>(this);
    case PK_PAINTCONTROL: return static_cast<aws::RealPaintControl*>(this);
    case PK_SCROLLEDPAINTER: return static_cast<aws::RealScrolledPainter*>(this);
    default: return static_cast<aws::RealTrackBar*>(this);
  }
}

aws::Control* Peer::control() const { return static_cast<aws::Control*>(const_cast<void*>(owner)); }

// Runs when component c goes away: child peers owned by c are cut loose, this peer detaches if its
// parent belongs to c, and a menu that is c is forgotten. The children are walked from the end so
// that erase skips none.
void Peer::removecomponent(aws::Component* c) {
  const void* key = c;
  for (int i = childs.count() - 1; i >= 0; --i)
    if (childs[i]->owner == key) {
      childs[i]->parent = nullptr;
      childs[i]->parentcontrol = nullptr;
      childs.erase(i);
    }
  if (parent && parent->owner == key) detachfromparent();
  if (menu && static_cast<const void*>(menu) == key) menu = nullptr;
}

void Peer::show() {
  shown = true;
  // Showing once marks the native window as existing until performclose clears it, and a shown
  // window becomes the active one.
  created = true;
  if (iswindow() && sys) sys->activewindow = this;
}

void Peer::hide() { shown = false; }

void Peer::setbounds(Point p, Size s) {
  pos = p;
  size = s;
  clampscroll();
  // This child's new bounds may change the parent's content extent, so the parent's scroll
  // position is held to the new range as well.
  if (parent) parent->clampscroll();
}

Point Peer::getscreenpos() {
  Point p = pos;
  // Each ancestor adds its position less its scroll offset; a child at 10,10 in a top-level box at
  // 100,50 that is scrolled by 0,30 lands at 110,30.
  for (Peer* q = parent; q; q = q->parent) p += q->pos - q->scrollpos;
  return p;
}

void Peer::detachfromparent() {
  if (!parent) return;
  int i = parent->childs.find(this);
  if (i >= 0) parent->childs.erase(i);
  parent = nullptr;
  parentcontrol = nullptr;
}

void Peer::setparent(aws::ParentControl* p) {
  detachfromparent();
  if (!p || !sys) return;
  Peer* q = sys->peerof(p);
  // A control without a peer, or this peer itself, leaves the peer with no parent, because the old
  // parent is already detached.
  if (!q || q == this) return;
  parent = q;
  parentcontrol = p;
  q->childs.add(this);
}

aws::Font* Peer::getfont() { return font; }

void Peer::setfont(aws::Font* f) {
  // The peer keeps its own font and copies f's settings into it, so f stays with the caller; the
  // repaint happens even when f is null or is the same font.
  if (f && f != font) font->assign(f);
  repaint();
}

void Peer::unlockupdate() {
  if (locks > 0) --locks;
  // Every unlock that leaves no lock counts as a rebuild, including one made while already
  // unlocked.
  if (locks == 0) ++rebuilds;
}

Rect Peer::getclientrect() {
  if (size.w <= 0 || size.h <= 0) return Rect();
  return Rect(0, 0, size.w, size.h);
}

Size Peer::getprefsize() { return prefsize == Size() ? size : prefsize; }

void Peer::setfocus() {
  if (sys) sys->focus = this;
}

void Peer::getchilds(mabo::TCntVec<aws::Control*>& out) {
  out.clear();
  for (Peer* c : childs) out.add(c->control());
}

void Peer::settext(string t) {
  text = t;
  int n = text.length();
  // The selection is held within the new text so that its offsets never point past the end.
  if (selstart > n) selstart = n;
  if (selend > n) selend = n;
}

void Peer::selectall() {
  selstart = 0;
  selend = text.length();
}

// ---- lists ----

string Peer::getitems() {
  string r;
  for (int i = 0; i < items.count(); ++i) {
    if (i) r << "\n";
    r << items[i];
  }
  return r;
}

void Peer::setitems(string t) {
  items.clear();
  selected.clear();
  const char* p = t.cstr();
  // Splits the text on newlines and drops a carriage return before each one; a trailing newline
  // adds no empty item, but two newlines in a row give an empty item between them.
  while (*p) {
    const char* e = p;
    while (*e && *e != '\n') ++e;
    const char* end = e;
    if (end > p && end[-1] == '\r') --end;
    items.add(string(p, int(end - p)));
    p = *e ? e + 1 : e;
  }
  // The new items make the old index and selection meaningless, so no item is current.
  cur = -1;
}

int Peer::getcur() {
  if (kind == PK_MEMO) return selstart < selend ? selstart : selend;
  return cur;
}

void Peer::setcur(int index) {
  switch (kind) {
    case PK_MEMO:
    case PK_EDIT: {
      int n = text.length();
      // Offsets are clamped to 0..length; an edit of 5 characters given 9 puts the caret at 5 with
      // an empty selection.
      int c = index < 0 ? 0 : index > n ? n : index;
      selstart = selend = c;
      return;
    }
    case PK_TRACKBAR:
      cur = index < minimum ? minimum : index > maximum ? maximum : index;
      return;
    case PK_PAGECONTROL:
      // An index outside the pages shows none.
      cur = index >= 0 && index < pages.count() ? index : -1;
      // Only the chosen sheet is shown; with cur at -1 every sheet is hidden.
      for (int i = 0; i < pages.count(); ++i) pages[i]->shown = i == cur;
      return;
    default:
      cur = index >= 0 && index < items.count() ? index : -1;
      // A single-select list box's selection follows the current item; multiselect lists and the
      // other kinds keep their selection separate from cur.
      if (kind == PK_LISTBOX && !multiselect) {
        selected.clear();
        if (cur >= 0) selected.add(cur);
      }
  }
}

void Peer::setmultiselect(bool on) {
  multiselect = on;
  // Leaving multiselect keeps the earliest-added selected index.
  if (!on && selected.count() > 1) {
    int keep = selected[0];
    selected.clear();
    selected.add(keep);
  }
}

bool Peer::isselected(int i) const { return selected.find(i) >= 0; }

string Peer::getselected() {
  string r;
  for (int i = 0; i < items.count(); ++i)
    if (isselected(i)) r << mabo::inttostr(i) << ";";
  return r;
}

void Peer::setselected(string s) {
  selected.clear();
  const char* p = s.cstr();
  while (*p) {
    const char* e = p;
    while (*e && *e != ';') ++e;
    string part(p, int(e - p));
    part = part.trim();
    if (!part.isempty()) {
      char* stop = nullptr;
      // Parses in base 10, and stop must reach the end, so "2x" or "1.5" is not taken as an index.
      long v = std::strtol(part.cstr(), &stop, 10);
      // Entries that are no index of an item are ignored.
      if (stop && *stop == 0 && v >= 0 && v < items.count() && !isselected(int(v))) {
        // In single select each valid entry replaces the previous one, so "1;3" leaves only 3
        // selected and makes it current.
        if (!multiselect) selected.clear();
        selected.add(int(v));
      }
    }
    p = *e ? e + 1 : e;
  }
  // cur follows the selection only in single select; an empty or wholly invalid text leaves it at
  // -1.
  if (!multiselect) cur = selected.count() ? selected[0] : -1;
}

// ---- page control ----

void Peer::getpages(mabo::TCntVec<aws::PageSheet*>& out) {
  out.clear();
  for (Peer* p : pages) out.add(p->sheet);
}

// ---- scrolling ----

Size Peer::scrollrange() {
  Size extent;
  // A scrolled painter's content is its virtual size. The other kinds measure the farthest right
  // and bottom edges of their children, adding with clamping so that large coordinates cannot
  // overflow.
  if (kind == PK_SCROLLEDPAINTER) {
    extent = insize;
  } else {
    for (Peer* c : childs) {
      extent.w = std::max(extent.w, aws::addclamped(c->pos.x, c->size.w));
      extent.h = std::max(extent.h, aws::addclamped(c->pos.y, c->size.h));
    }
  }
  // A child reaching x = 500 in a view 200 wide gives a range of 300; content smaller than the
  // view gives 0.
  Size r(aws::addclamped(extent.w, -int64_t(size.w)), aws::addclamped(extent.h, -int64_t(size.h)));
  if (r.w < 0) r.w = 0;
  if (r.h < 0) r.h = 0;
  return r;
}

void Peer::clampscroll() {
  // Only scroll boxes and scrolled painters scroll. The upper limit is applied first, then the
  // lower one, so any position ends up within 0..range.
  if (kind != PK_SCROLLBOX && kind != PK_SCROLLEDPAINTER) return;
  Size r = scrollrange();
  if (scrollpos.x > r.w) scrollpos.x = r.w;
  if (scrollpos.y > r.h) scrollpos.y = r.h;
  if (scrollpos.x < 0) scrollpos.x = 0;
  if (scrollpos.y < 0) scrollpos.y = 0;
}

void Peer::setscrollpos(Point p) {
  scrollpos = p;
  clampscroll();
}

namespace {
// The new start of a visible span [pos, pos + visible) so that [a, b] shows.
int scrollspan(int pos, int visible, int a, int b) {
  if (b - a + 1 > visible) return a;  // too large: its start comes into view
  if (a < pos) return a;
  if (b >= pos + visible) return b - visible + 1;
  return pos;
}
}  // namespace

bool Peer::scrollinview(const Rect& r) {
  Point old = scrollpos;
  // In a view at 0 that is 100 wide, the span 150..180 moves the start to 81 so that 180 is the
  // last visible pixel; a span that is already visible keeps the position.
  Point p(scrollspan(scrollpos.x, size.w, r.left, r.right), scrollspan(scrollpos.y, size.h, r.top, r.bottom));
  setscrollpos(p);
  return scrollpos != old;
}

void Peer::setinsize(Size s) {
  insize = s;
  clampscroll();
}

namespace {

// The part of r inside the client area c; false for none.
bool inside(const Rect& c, Rect& r) {
  r = Rect::corners(std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right),
                    std::min(c.bottom, r.bottom));
  return r.left <= r.right && r.top <= r.bottom;
}

}  // namespace

void Peer::repaint(const Rect& r) {
  // Counted and recorded even when the rectangle misses the client area, so every request is
  // visible to tests.
  ++repaints;
  lastrepaint = r;
  Rect w = r;
  if (kind == PK_SCROLLEDPAINTER) w -= scrollpos;
  // A rectangle with nothing visible leaves any pending invalid area unchanged.
  if (!inside(getclientrect(), w) || size.w <= 0 || size.h <= 0) return;
  if (invalidpending)
    invalid.unite(w);
  else
    invalid = w;
  invalidpending = true;
}

void Peer::repaint() {
  ++repaints;
  lastrepaint = getclientrect();
  if (size.w <= 0 || size.h <= 0) return;
  // The whole client area replaces whatever was pending.
  invalid = getclientrect();
  invalidpending = true;
}

bool Peer::takeinvalid(Rect& r) {
  if (!invalidpending) return false;
  r = invalid;
  invalidpending = false;
  return true;
}

void Peer::setdoublebuffer(int mode) {
  // A scrolled painter has only off and on: any positive mode becomes 1 and anything else becomes
  // 0.
  if (kind == PK_SCROLLEDPAINTER) mode = mode > 0 ? 1 : 0;
  doublebuffer = mode;
}

// ---- track bar ----

void Peer::setmin(int v) {
  minimum = v;
  // Raising the minimum drags the maximum and the current value up with it; min 0, max 100 and cur
  // 50 followed by setmin(150) give 150 for all three.
  if (maximum < minimum) maximum = minimum;
  if (cur < minimum) cur = minimum;
}

void Peer::setmax(int v) {
  maximum = v;
  if (minimum > maximum) minimum = maximum;
  if (cur > maximum) cur = maximum;
}

// ---- window ----

void Peer::setstyle(string s) {
  style = s;
  // Before the first show there is no native control to rebuild.
  if (created) ++rebuilds;
}

Peer* Peer::toplevel() {
  Peer* p = this;
  while (p && !p->iswindow()) p = p->parent;
  return p;
}

void Peer::close() {
  // A close is queued only for an existing window that has no close already queued, and only when
  // there is a system.
  if (!created || closepending || !sys) return;
  closepending = true;
  sys->postclose(this);
}

void Peer::performclose() {
  // Cleared first so that a denied close can be asked for again.
  closepending = false;
  if (!created) return;
  closedenied = false;
  if (sys) sys->windowclosing(*this);
  if (closedenied) {
    closedenied = false;
    return;
  }
  // The window stops existing, and windowclosed then quits the loop if this was the main window.
  created = false;
  shown = false;
  if (sys) sys->windowclosed(*this);
}

void Peer::showmodal() {
  if (!sys) return;
  ++modalruns;
  // runmodal returns once this window is hidden or destroyed, or once the system quits.
  sys->runmodal(this);
}

}  // namespace awh
