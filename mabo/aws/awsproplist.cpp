/*
 * Shows name/value rows as a painted two-column grid inside a scroll box and edits values through
 * one in-place editor. PropertyList owns the rows (in its inner control's vars) and its modified
 * flag. PropertyListInner lays out, paints and moves the editor. PropertyEdit turns keys and focus
 * loss into inner calls. Row changes go through select, which always commits the row being left
 * first; so refresh clears current before relayout, or stale text would land in another row.
 */
#include "mabo/aws/awsproplist.h"

#include <cstring>

#include "mabo/aws/awsgr.h"
#include "mabo/com/colors.h"
#include "mabo/com/sorting.h"

namespace aws {

using mabo::string;
using mabo::VarList;
using mabo::XMLNode;

// ---- PropertyEdit -------------------------------------------------------------

PropertyEdit::PropertyEdit(PropertyListInner* in, System* s) : Edit(in, s), inner(in) {}

// Only unmodified keys match, so at most one action is chosen. The event is marked handled before
// the action runs.
void PropertyEdit::onkeydown(awsKey key, awsEvent* message) {
  void (PropertyListInner::*action)() = nullptr;
  if (key.isplain(KC_DOWN)) action = &PropertyListInner::next;
  if (key.isplain(KC_UP)) action = &PropertyListInner::previous;
  if (key.isplain(KC_ESC)) action = &PropertyListInner::cancel;
  if (key.isplain(KC_ENTER)) action = &PropertyListInner::enter;
  if (!action) return;
  if (message) message->sethandled();
  (inner->*action)();
}

// select(-1) commits the edited row, then hides the editor.
void PropertyEdit::onkillfocus(awsEvent*) { inner->select(-1); }

// ---- PropertyListInner --------------------------------------------------------

PropertyListInner::PropertyListInner(PropertyList* o, System* s) : PaintControl(o, s), list(o) {
  edit = addpart(new PropertyEdit(this, s));
  edit->hide();
}

// Out of range, nothing is written, but onchange still fires; so does each relayout, since it ends
// in select.
void PropertyListInner::commit() {
  if (current >= 0 && current < vars.count()) {
    vars[current]->value = edit->gettext();
    list->modified = true;
  }
  list->fireonchange();
}

// Precondition: row is -1 or below vars.count(). For rowheight 20 and row 3, the editor sits at x
// = namecol, y = 60.
void PropertyListInner::select(int row) {
  commit();
  current = row;
  if (row < 0) {
    edit->hide();
    return;
  }
  edit->setpos(namecol, row * rowheight);
  edit->settext(vars[row]->value);
  edit->show();
  edit->setfocus();
  edit->selectall();
  list->scrollinview(Rect(edit->getpos(), edit->getsize()));
}

// The client rect is inclusive, hence the +1. A 12-pixel font gives rowheight 20, or 16 with no
// font; five rows then make the control 100 high.
void PropertyListInner::relayout() {
  width = list->getclientrect().right - list->getclientrect().left + 1;
  Font* f = getfont();
  rowheight = f ? f->gethi() + 8 : 16;
  namecol = width / 2;
  setsize(width, rowheight * vars.count());
  edit->setsize(width / 2 - 2, rowheight);
  select(current);
}

// Does nothing on the last row or when no row is current.
void PropertyListInner::next() {
  if (current >= 0 && current < vars.count() - 1) select(current + 1);
}

void PropertyListInner::previous() {
  if (current > 0) select(current - 1);
}

// Puts back the stored value without committing.
void PropertyListInner::cancel() {
  if (current < 0) return;
  edit->settext(vars[current]->value);
  edit->selectall();
}

void PropertyListInner::enter() {
  if (current < 0) return;
  commit();
  edit->selectall();
  list->modified = true;
}

void PropertyListInner::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  if (button != MB_LEFT) return;
  // Before the first layout there are no rows to hit.
  if (rowheight <= 0) return;
  // Integer division: y = 45 with rowheight 20 hits row 2.
  int row = y / rowheight;
  if (row < 0 || row >= vars.count()) return;
  select(row);
  select(row);
}

void PropertyListInner::paint(Canvas* canvas, awsEvent* message) {
  PaintControl::paint(canvas, message);
  canvas->setfont(getfont());
  canvas->setfgcolor(NOCOLOR).setbgcolor(makergb(192, 192, 192));
  canvas->drawrect(canvas->getcliprect());
  canvas->setfgcolor(makergb(128, 128, 128));
  int n = vars.count();
  for (int i = 0; i < n; ++i) {
    canvas->drawtext(2, i * rowheight + 4, vars[i]->name);
    canvas->drawtext(namecol + 2, i * rowheight + 4, vars[i]->value);
    canvas->drawline(0, i * rowheight, width, i * rowheight);
  }
  // The divider between the name and value columns runs only as far as the last row.
  canvas->drawline(namecol, 0, namecol, rowheight * n);
  canvas->drawline(0, rowheight * n - 1, width, rowheight * n - 1);
}

// ---- PropertyList -------------------------------------------------------------

PropertyList::PropertyList(Component* o, System* s) : ScrollBox(o, s) {
  inner = addpart(new PropertyListInner(this, s));
}

// Rows are added to any already present.
void PropertyList::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  XMLNode vars = element.getsubnode("vars");
  for (int i = 0; i < vars.varcount(); ++i) inner->vars.add(vars.varname(i), vars.varvalue(i));
  onchange.load(element, "onchange");
}

void PropertyList::onresize(int, int) { inner->relayout(); }

void PropertyList::load(const VarList& v, bool sort) {
  inner->vars.assign(v);
  if (sort) sortbyname();
  refresh();
}

void PropertyList::save(VarList& out) { out.assign(inner->vars); }

// The index is looked up after the sort because sorting may move the row. refresh has already set
// current to -1, so select's commit writes nothing.
void PropertyList::addvar(const string& name, const string& value, bool sort) {
  modified = true;
  inner->vars.set(name, value);
  if (sort) sortbyname();
  refresh();
  inner->select(inner->vars.indexof(name));
}

// refresh drops current, so the editor's text is not committed into the row that shifts into the
// erased index.
void PropertyList::erasevar() {
  if (inner->current < 0) return;
  modified = true;
  inner->vars.erase(inner->current);
  refresh();
}

void PropertyList::refresh() {
  inner->current = -1;
  inner->relayout();
  inner->repaint();
}

void PropertyList::sortbyname() {
  // The comparator returns strcmp's signed result, not a bool.
  mabo::heapsort(inner->vars.items, inner->vars.count(), [](const mabo::VarRecord* a, const mabo::VarRecord* b) {
    return std::strcmp(a->name.cstr(), b->name.cstr());
  });
}

}  // namespace aws
