#include "app/edit/noteeditor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "app/layout/layout.h"
#include "mabo/com/msystem.h"

using notes::NoteLine;
using notes::NotePart;
using notes::NPElem;

namespace aws {

namespace {

const Color BACKGROUND = 0xFFFFFF;
const Color SELECTIONCOLOR = 0xC0C0C0;

}  // namespace

NoteEditor::NoteEditor(Component* owner, System* system) : ScrolledPainter(owner, system) {
  setnotepart(new NotePart);
  setdoublebuffer(2);
  options.setsize(viewsize);
  setkbcursor(true);
}

NoteEditor::~NoteEditor() { detach(); }

// ---- for the scripts ----

void NoteEditor::setnotepart(NotePart* p) {
  mabo::RefTo<NotePart> keep(p ? p : new NotePart);
  detach();
  score = keep;
  score->addviewer(this);
  // Nothing of the score shown before applies to this one: not a layout
  // that failed on its values, not the selection or the requests of keys
  // not yet carried out, not the cursor's place or the scrolled offset.
  paintfailed = false;
  mouseselecting = false;
  extendselection = false;
  deleterequest = backspacerequest = insertionadjust = false;
  linemove = columnmove = 0;
  pendingtick = -1;
  cursorline = cursorcolumn = 0;
  anchorline = endline = anchorcolumn = endcolumn = 0;
  innersizedirty = true;
  setscrollpos(Point(0, 0));
  repaintall();
  updatecursor();
}

void NoteEditor::setimages(notes::NoteImages* set) {
  images = set;
  options.setimages(set);
  if (set) options.makeimages();
  score->invalidate();
  repaintall();
}

void NoteEditor::updateviewopts() {
  options.setsize(viewsize);
  // The scaled glyphs follow the size, so drawing copies instead of
  // stretching every glyph.
  if (images) options.makeimages();
  options.wrapwi = wrap ? getsize().w - 20 : -1;
  score->invalidate();
  applykbcursor();
  repaintall();
}

void NoteEditor::setviewsize(int size) {
  viewsize = size;
  updateviewopts();
}

void NoteEditor::setwrap(bool on) {
  wrap = on;
  updateviewopts();
}

void NoteEditor::updatecursor() {
  if (relayoutpending)
    updatepending = true;
  else
    applycursor();
}

int NoteEditor::clampedline() const {
  int n = score->count();
  return cursorline < 0 ? 0 : cursorline >= n ? n - 1 : cursorline;
}

void NoteEditor::applycursor() {
  updatepending = false;
  bool hadselection = hasselection();
  // Without lines there is nothing to move over.
  if (score->count() == 0) return;
  cursorline = clampedline();
  int last = score->maxcolumn() + 1;
  if (cursorcolumn < 0) cursorcolumn = 0;
  if (cursorcolumn > last) cursorcolumn = last;
  NoteLine* line = score->getline(cursorline);
  if (deleterequest) {
    // The rest runs at the next update, on the new layout.
    deleterequest = false;
    // An edit only when the column held something: on an empty line or
    // past a line's end the deletion changes nothing.
    int held = line->elems.count();
    line->removecolumn(cursorcolumn);
    if (line->elems.count() != held) modified = true;
    updatepending = true;
    return;
  }
  if (backspacerequest) {
    backspacerequest = false;
    deleterequest = true;
    columnmove = -1;
    updatepending = true;
    relayout();
  }
  if (linemove != 0) {
    score->movelines(cursorline, cursorcolumn, linemove, options);
    linemove = 0;
    line = score->getline(cursorline);
  }
  if (insertionadjust) {
    insertionadjust = false;
    int next = line->nextcolumn(cursorcolumn);
    if (next < 0) {
      columnmove = 1;
    } else {
      int prev = line->prevcolumn(next);
      if (prev >= 0) cursorcolumn += next - prev;
    }
  }
  if (columnmove < 0) {
    cursorcolumn = line->prevcolumn(cursorcolumn);
  } else if (columnmove > 0) {
    cursorcolumn = line->nextcolumn(cursorcolumn);
    if (cursorcolumn == -1) cursorcolumn = line->maxcolumn() + 1;
  }
  columnmove = 0;
  if (pendingtick >= 0) {
    cursorcolumn = line->getcolumnat(pendingtick);
    pendingtick = -1;
  }
  last = score->maxcolumn() + 1;
  if (cursorcolumn < 0) cursorcolumn = 0;
  if (cursorcolumn > last) cursorcolumn = last;

  Point p = score->getcursorpos(cursorline, cursorcolumn, options);
  int ld = options.linedist;
  if (scrollcursor) {
    if (cursorcolumn != 0)
      scrollinview(Rect(p - Point(ld, 0), Size(5 * ld, options.rowhi)));
    else
      scrollinview(Rect(Point(0, p.y), Size(4 * ld, options.rowhi)));
  }
  setcaretpos(p + Point(0, options.midy - 3 * ld));
  endline = cursorline;
  endcolumn = cursorcolumn;
  if (keyboardmoved && (!extendselection || scorechanged)) {
    anchorline = endline;
    anchorcolumn = endcolumn;
  }
  if (keyboardmoved || extendselection || (hadselection && !hasselection())) relayout();
  extendselection = false;
  scorechanged = false;
  keyboardmoved = false;
  scrollcursor = false;
}

int NoteEditor::getkbstart() {
  if (score->count() == 0) return 0;
  return score->getline(clampedline())->getcolumnstart(cursorcolumn);
}

void NoteEditor::setkbstart(int tick) {
  pendingtick = tick;
  scrollcursor = true;
  updatecursor();
}

void NoteEditor::setkbline(int line) {
  cursorline = line;
  scrollcursor = true;
  updatecursor();
}

bool NoteEditor::hasselection() const { return !(anchorline == endline && anchorcolumn == endcolumn); }

void NoteEditor::beginmouseselect(int x, int y) {
  int line = 0, column = 0;
  mouseselecting = score->columnat(x, y, line, column, options);
  if (!mouseselecting) return;
  anchorline = endline = line;
  anchorcolumn = endcolumn = column;
  // The cursor goes to the pressed line at once: the update below makes
  // the selection end the cursor's place, which must not be the old line.
  cursorline = line;
  cursorcolumn = column;
  updatecursor();
}

void NoteEditor::kbinsert(NPElem* e, bool join) {
  if (!e) mabo::throwreported(notes::EMusic("No element to insert"));
  int tick = getkbstart();
  NoteLine* line = score->getline(clampedline());
  int oldstart = e->start;
  // The line's starts as they were, so that a refused copy leaves the line
  // as it found it.
  mabo::TCntVec<int> starts;
  for (NPElem* el : line->elems) starts.add(el->start);
  if (!join)
    for (NPElem* el : line->elems)
      if (el->start >= tick) el->start = notes::clampint(int64_t(el->start) + 1);
  e->start = tick;
  try {
    line->addcopy(e);
  } catch (...) {
    for (int i = 0; i < starts.count(); ++i) line->elems[i]->start = starts.items[i];
    e->start = oldstart;
    throw;
  }
  insertionadjust = !join;
  updatecursor();
}

NPElem* NoteEditor::elemat(int x, int y) { return score->elemat(x, y, options); }

void NoteEditor::mouseinsert(int x, int y, int mode, int length) {
  notes::MouseRequest request;
  request.mode = mode;
  request.len = length;
  // Every change of the score tells its viewers; a click past a staff's end
  // or outside the systems tells nothing and changes nothing.
  int before = changes;
  score->mouseinsert(x, y, request, options);
  if (changes != before) modified = true;
}

void NoteEditor::mouseinsertnote(int x, int y, int length) { mouseinsert(x, y, notes::MOUSEINSNOTE, length); }

void NoteEditor::mouseinsertpause(int x, int y, int length) { mouseinsert(x, y, notes::MOUSEINSPAUSE, length); }

void NoteEditor::sortselection() {
  selbeginline = anchorline;
  selbegincolumn = anchorcolumn;
  selendline = endline;
  selendcolumn = endcolumn;
  if (selendline < selbeginline) {
    std::swap(selbeginline, selendline);
    std::swap(selbegincolumn, selendcolumn);
  }
  if (selbeginline == selendline && selendcolumn < selbegincolumn) std::swap(selbegincolumn, selendcolumn);
}

int NoteEditor::getselbeginstart() {
  sortselection();
  return score->getcolumnstart(selbegincolumn);
}

int NoteEditor::getselendstart() {
  sortselection();
  return score->getcolumnstart(selendcolumn);
}

void NoteEditor::relayout() {
  relayoutpending = true;
  picturestale = true;
  // Inside a paint its own loop draws the new layout; invalidating the
  // control there would only paint it all over again afterwards.
  if (painting) return;
  // What changes is known only after the layout, which the paint runs: one
  // pixel of the view asks for the paint, and the paint invalidates what
  // changed.
  probe = Rect(getscrollpos(), Size(1, 1));
  probing = true;
  repaintrect(probe);
}

void NoteEditor::repaintall() {
  shownvalid = false;
  relayoutpending = true;
  // A paint compares with no earlier picture and asks for the rest itself.
  if (!painting) repaint();
}

void NoteEditor::setkbcursor(bool on) {
  if (on == careton) return;
  careton = on;
  applykbcursor();
}

void NoteEditor::applykbcursor() {
  if (!careton) {
    setcaretsize(-1);
    return;
  }
  setcaretsize(6 * options.linedist);
  score->clearmarks();
  cursorcolumn = 0;
  cursorline = 0;
  setfocus();
  relayout();
  updatecursor();
}

// ---- overrides ----

void NoteEditor::loadprops(mabo::XMLNode element, Form* form) { ScrolledPainter::loadprops(element, form); }

void NoteEditor::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  setfocus();
}

void NoteEditor::onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmouseup(x, y, button, shift, message);
  if (!mouseselecting) return;
  cursorcolumn = endcolumn;
  cursorline = endline;
  mouseselecting = false;
}

void NoteEditor::onmousemove(int x, int y, ShiftState shift, awsEvent* message) {
  Control::onmousemove(x, y, shift, message);
  if (mouseselecting) {
    int line = 0, column = 0;
    if (score->columnat(x, y, line, column, options)) {
      endline = line;
      endcolumn = column;
    } else {
      endcolumn = anchorcolumn;
    }
  }
  notes::MouseRequest request;
  if (!mouseselecting) {
    if (mousemovemode == "insnote")
      request.mode = notes::MOUSEINSNOTE;
    else if (mousemovemode == "inspause")
      request.mode = notes::MOUSEINSPAUSE;
    else if (mousemovemode == "selnote")
      request.mode = notes::MOUSESELECT;
  }
  hovering = true;
  try {
    if (request.mode != notes::MOUSENONE)
      score->markat(x, y, request, options);
    else
      score->clearmarks();
  } catch (...) {
    hovering = false;
    throw;
  }
  hovering = false;
  relayout();
}

void NoteEditor::onkeydown(awsKey key, awsEvent* message) {
  extendselection = false;
  keyboardmoved = true;
  scrollcursor = true;
  Control::onkeydown(key, message);
  if (key.shift.contains(SS_SHIFT)) {
    key.shift.remove(SS_SHIFT);
    extendselection = true;
  }
  // Without lines no key has anything to act on.
  int lines = score->count();
  if (lines == 0) return;
  int64_t perpage = int64_t(lines) * options.rowhi;
  int page = perpage > 0 ? int(getsize().h / perpage) : 0;
  if (key.isplain(KC_LEFT))
    columnmove = -1;
  else if (key.isplain(KC_RIGHT))
    columnmove = 1;
  else if (key.isplain(KC_UP))
    linemove = -1;
  else if (key.isplain(KC_DOWN))
    linemove = 1;
  else if (key.isplain(KC_DELETE))
    deleterequest = true;
  else if (key.isplain(KC_BACK))
    backspacerequest = true;
  else if (key.isplain(KC_HOME))
    cursorcolumn = 0;
  else if (key.isplain(KC_PGUP))
    linemove = -page;
  else if (key.isplain(KC_PGDN))
    linemove = page;
  else if (key.isplain(KC_END))
    cursorcolumn = score->segmentendcolumn(cursorline, cursorcolumn);
  else
    return;
  updatecursor();
}

void NoteEditor::onchar(char ch, awsEvent* message) {
  // Set first, so that a handler inserting at the cursor makes the next
  // update collapse the selection and scroll to the cursor.
  keyboardmoved = true;
  scrollcursor = true;
  Control::onchar(ch, message);
}

void NoteEditor::onresize(int w, int h) {
  Control::onresize(w, h);
  score->invalidate();
  options.wrapwi = wrap ? w - 20 : -1;
  repaintall();
}

void NoteEditor::background(Canvas& k) {
  k.setfgcolor(NOCOLOR).setbgcolor(BACKGROUND);
  k.drawrect(k.getcliprect());
}

std::array<int, 5> NoteEditor::selectionkey() {
  if (!hasselection()) return {0, 0, 0, 0, 0};
  sortselection();
  return {1, selbeginline, selbegincolumn, selendline, selendcolumn};
}

void NoteEditor::paintpass(Canvas& k) {
  // Laid out before the selection is drawn: until then the systems are the
  // previous layout's, whose rows may list elements an edit deleted.
  inlayout = true;
  score->completelayout(options);
  inlayout = false;
  background(k);
  if (probeonly) {
    // The paint only asks what changed; its pixel is painted with that.
    finishpass();
    return;
  }
  if (hasselection()) {
    sortselection();
    score->drawselection(k, selbeginline, selendline, selbegincolumn, selendcolumn, SELECTIONCOLOR, options);
  }
  inlayout = true;
  // Only what the paint updates: a glyph costs a blit on a real screen.
  score->draw(k, options, k.getcliprect());
  inlayout = false;
  ++fulldraws;
  finishpass();
}

void NoteEditor::finishpass() {
  if (innersizedirty) {
    innersizedirty = false;
    setinsize(Size(score->getwi(), score->gethi()));
  }
  if (updatepending) applycursor();
}

namespace {

// Set for the life of a paint, also when it leaves by an exception; a
// paint inside it (a message box's loop) gives it back as it was.
class Flag {
 public:
  explicit Flag(bool& flag) : flag(flag), was(flag) { flag = true; }
  ~Flag() { flag = was; }
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

 private:
  bool& flag;
  bool was;
};

}  // namespace

void NoteEditor::paint(Canvas* canvas, awsEvent* message) {
  ScrolledPainter::paint(canvas, message);
  Canvas& k = *canvas;
  if (paintfailed) {
    relayoutpending = false;
    shownvalid = false;
    background(k);
    return;
  }
  Flag inpaint(painting);
  Point scrolled = getscrollpos();
  // A paint of no more than the pixel a relayout invalidated draws nothing
  // yet: what it finds changed is painted next, its clip with it. A
  // platform's clip may hold a margin around the invalid area (Win32 gives
  // a pixel on every side and counts the far edges in), so a few pixels
  // around the probe still count as the probe.
  Rect clip = k.getcliprect();
  Rect nearprobe = probe;
  nearprobe.inflate(2, 2);
  probeonly = probing && clip.left >= nearprobe.left && clip.top >= nearprobe.top && clip.right <= nearprobe.right &&
              clip.bottom <= nearprobe.bottom;
  probing = false;
  do {
    relayoutpending = false;
    changedoutside = false;
    ++paintpasses;
    bool failed = true;
    // The selection this pass draws.
    std::array<int, 5> drawn = selectionkey();
    try {
      paintpass(k);
      failed = false;
    } catch (notes::EMusic&) {
      // The layout refuses a value of the score (a key, an octave shift or
      // a tone out of range). It stays refused until the score changes, so
      // a report here would come back with every paint and every zoom: the
      // program tells the user which line holds it, and the editor shows
      // no score meanwhile.
    } catch (mabo::XError&) {
      // Reported where it was raised.
    } catch (mabo::MException& e) {
      mabo::showexception(e);
    }
    if (failed) {
      inlayout = false;
      paintfailed = true;
      relayoutpending = false;
      shownvalid = false;
      probeonly = false;
      background(k);
      return;
    }
    // What was drawn stays right unless the score changed after its layout,
    // a cursor update waits or the selection moved.
    if (coalesce && relayoutpending && !changedoutside && !updatepending && selectionkey() == drawn)
      relayoutpending = false;
  } while (relayoutpending);
  // A paint that scrolled (the cursor brought into view) drew at the old
  // position: all of it again.
  if (getscrollpos() != scrolled) {
    shownvalid = false;
    repaint();
  }
  if (probeonly) {
    // Whatever else is found, what this paint could touch shows no score.
    repaintrect(clip);
  }
  repaintchanged(probeonly ? clip : k.getcliprect());
  probeonly = false;
}

Rect NoteEditor::visiblearea() {
  Size s = getsize();
  return Rect(getscrollpos(), Size(s.w, s.h));
}

std::vector<notes::PicturePart> NoteEditor::pictureof(const Rect& area) {
  // As a paint of the area draws: its background leaves no outline and a
  // white fill, then the selection, then the rows and begin lines.
  notes::PictureKeys keys(area, BACKGROUND);
  Canvas k = keys.canvas();
  if (hasselection()) {
    keys.beginpart();
    sortselection();
    score->drawselection(k, selbeginline, selendline, selbegincolumn, selendcolumn, SELECTIONCOLOR, options);
  }
  inlayout = true;
  try {
    score->draw(k, options, area, &keys);
  } catch (...) {
    inlayout = false;
    throw;
  }
  inlayout = false;
  return keys.takeparts();
}

namespace {

bool overlap(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Rect intersection(const Rect& a, const Rect& b) {
  return Rect::corners(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
}

}  // namespace

void NoteEditor::repaintchanged(const Rect& clip) {
  Rect area = visiblearea();
  // Nothing asked for a relayout since the picture was last taken (a paint
  // of what an earlier one invalidated): it is the same.
  if (!picturestale && shownvalid && area == shownarea) return;
  picturestale = false;
  std::vector<notes::PicturePart> now;
  try {
    now = pictureof(area);
  } catch (...) {
    // Drawn already in this paint, so it lays out; were it to fail, all of
    // the control is painted again, where the failure is told.
    shownvalid = false;
    repaint();
    return;
  }
  bool covered = clip.contains(area.topleft()) && clip.contains(Point(area.right, area.bottom));
  if (!shownvalid) {
    if (!covered) repaint();
  } else if (overlap(area, shownarea)) {
    // Parts that are in one picture and not in the other changed, in the
    // area both paints showed; what came into view since was painted then.
    Rect common = intersection(area, shownarea);
    Rect damage;
    bool any = false;
    auto add = [&](const notes::PicturePart& p) {
      if (!overlap(p.box, common)) return;
      Rect r = intersection(p.box, common);
      if (any)
        damage.unite(r);
      else
        damage = r;
      any = true;
    };
    size_t i = 0, j = 0;
    while (i < shown.size() || j < now.size()) {
      if (j == now.size() || (i < shown.size() && shown[i] < now[j])) {
        add(shown[i++]);
      } else if (i == shown.size() || now[j] < shown[i]) {
        add(now[j++]);
      } else {
        ++i, ++j;
      }
    }
    if (any && !(clip.contains(damage.topleft()) && clip.contains(Point(damage.right, damage.bottom))))
      repaintrect(damage);
  }
  shown.swap(now);
  shownarea = area;
  shownvalid = true;
}

void NoteEditor::partchanged() {
  ++changes;
  relayout();
  updatecursor();
  scorechanged = true;
  if (!inlayout) changedoutside = true;
  if (!hovering) paintfailed = false;
}

void NoteEditor::partresized() { innersizedirty = true; }

}  // namespace aws
