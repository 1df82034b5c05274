/*
 * Implements the table control: TableContent paints and hit-tests the rows in the scrolled area,
 * while Table paints the header band, runs column resize and reorder drags and keyboard selection,
 * and keeps one item per column matched to the model. Columns and row count go from the model
 * through layoutcolumns into items; placecolumns then derives order, viscount and totalwidth,
 * which setdims turns into the content's scroll extent. Cell texts and line colors are asked for
 * during the paint. Because the model and handlers can update the table, each such call is
 * followed by a check of the updates counter, and the paint stops when it moved. Column state
 * loaded from the data XML is kept in columnstate and offered again on every layout.
 */
#include "mabo/aws/awstable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "mabo/aws/awsgr.h"
#include "mabo/aws/system.h"

namespace aws {

using mabo::string;

namespace {

// Fill of the whole header band painted by Table::paint.
const Color HEADERCOLOR = makergb(192, 192, 192);

// Floor and ceiling of a / b for b > 0, for clip edges left of or above 0.
int floordiv(int64_t a, int b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }
// Example with b = 20: floordiv(-1, 20) is -1 and ceildiv(-1, 20) is 0, while ceildiv(21, 20) is
// 2; plain division would round both negatives toward 0.
int ceildiv(int64_t a, int b) { return -floordiv(-a, b); }

// The top of a row: rows and their count come from scripts and models.
int rowtop(int64_t row, int rowheight) { return mabo::clampint(row * rowheight); }

}  // namespace

// ---- columns ---------------------------------------------------------------

TableCol::TableCol(const char* t, const char* i, int c) : check(c) {
  copyfield(title, t);
  copyfield(id, i);
}

TableColItem::TableColItem(const TableCol& col, int w) : width(w), check(col.check) {
  copyfield(title, col.title);
  copyfield(id, col.id);
}

// Linear scan with exact strcmp; layoutcolumns relies on the first match so each table item
// consumes one model entry.
int findtablecol(const mabo::TCntVec<TableCol>& list, const char* id) {
  for (int i = 0; i < list.count(); ++i)
    if (std::strcmp(list[i].id, id) == 0) return i;
  return -1;
}

// ---- records ---------------------------------------------------------------

rtti::Class colclickeventclass;
rtti::Class cellclickeventclass;
rtti::Class getlinecoloreventclass;

// Each record is bound to its rtti class, whose fields inittableevents fills in.
ColClickEvent::ColClickEvent() : BaseEvent(&colclickeventclass) {}
CellClickEvent::CellClickEvent() : BaseEvent(&cellclickeventclass) {}
GetLineColorEvent::GetLineColorEvent() : BaseEvent(&getlinecoloreventclass) {}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

namespace {
// Set by inittableevents and cleared by exittableevents, so the field lists are never added twice.
bool tableevents = false;
}  // namespace

void inittableevents() {
  if (tableevents) return;
  tableevents = true;
  // The basic types come first because the field types below refer to rtti::intclass and
  // rtti::charclass.
  rtti::initbasictypes();
  colclickeventclass.define<ColClickEvent>("ColClickEvent");
  // Field offsets come from offsetof on types derived from BaseEvent, which is why the
  // invalid-offsetof warning is silenced around this block.
  colclickeventclass.addfield("id", int(offsetof(ColClickEvent, id)), rtti::charclass.maketype(TABLETEXTSIZE));
  cellclickeventclass.define<CellClickEvent>("CellClickEvent");
  cellclickeventclass.addfield("id", int(offsetof(CellClickEvent, id)), rtti::charclass.maketype(TABLETEXTSIZE));
  cellclickeventclass.addfield("line", int(offsetof(CellClickEvent, line)), &rtti::intclass);
  cellclickeventclass.addfield("shift", int(offsetof(CellClickEvent, shift)), &shiftstateclass);
  getlinecoloreventclass.define<GetLineColorEvent>("GetLineColorEvent");
  getlinecoloreventclass.addfield("line", int(offsetof(GetLineColorEvent, line)), &rtti::intclass);
  getlinecoloreventclass.addfield("color", int(offsetof(GetLineColorEvent, color)), &colorclass);
  // getlinecolor reads color back from the record after firing, so this field carries the
  // handler's answer.
  getlinecoloreventclass.setflags("color", rtti::FLD_RESULT);
}

// Empties the field lists and resets the guard, so a later inittableevents defines the fields
// again from scratch.
void exittableevents() {
  colclickeventclass.fields.clear();
  cellclickeventclass.fields.clear();
  getlinecoloreventclass.fields.clear();
  tableevents = false;
}

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the record layouts are pinned: any change of member order or size fails the
// build.
static_assert(offsetof(ColClickEvent, id) == 24 && sizeof(ColClickEvent) == 56, "ColClickEvent");
static_assert(offsetof(CellClickEvent, line) == 56 && offsetof(CellClickEvent, shift) == 60 &&
                  sizeof(CellClickEvent) == 64,
              "CellClickEvent");
static_assert(offsetof(GetLineColorEvent, color) == 28 && sizeof(GetLineColorEvent) == 32, "GetLineColorEvent");
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// Adds inittableevents to System's record setup during static initialization; the comma expression
// yields true so the call can initialize a const.
const bool registered = (System::addrecordsetup(&inittableevents), true);

}  // namespace

// ---- TableContent ----------------------------------------------------------

TableContent::TableContent(Component* o, System* s, Table* t) : ScrolledPainter(o, s), table(t) {}

// Extent is totalwidth plus cellinsetx wide and rows times rowheight plus cellinsety high, each
// clamped; for 3 rows of 20 the height is 61.
void TableContent::setdims(int rows, int cols) {
  rowcount = rows;
  viscount = cols;
  setinsize(Size(addclamped(table->totalwidth, cellinsetx), addclamped(rowtop(rowcount, rowheight), cellinsety)));
}

// Tests order's count as well, because the content's viscount is only refreshed by setdims and can
// lag the table's.
bool TableContent::hascol(int v) const { return v >= 0 && v < viscount && v < table->order.count(); }
// v must index table->order; both lookups go through order into items.
int TableContent::colleft(int v) const { return table->items[table->order[v]].left; }
int TableContent::colwidth(int v) const { return table->items[table->order[v]].width; }

Rect TableContent::cellrect(int v, int row) const {
  return Rect(colleft(v), rowtop(row, rowheight), colwidth(v), rowheight);
}

// When x sits on a border, both neighbours match and the later one wins: with widths 50 and 30, x
// = 50 gives column 1.
void TableContent::cellat(int x, int y, int& col, int& row) const {
  col = -1;
  for (int v = 0; v < viscount; ++v)
    if (colleft(v) <= x && x <= int64_t(colleft(v)) + colwidth(v)) col = v;
  // With rowheight 20, y = 45 gives row 2; negative y or a row at or past rowcount gives -1.
  row = y >= 0 ? y / rowheight : -1;
  if (row >= rowcount) row = -1;
}

// Spans the whole extent width, not just the visible columns.
void TableContent::repaintline(int row) { repaintrect(Rect(0, rowtop(row, rowheight), getinsize().w, rowheight)); }

void TableContent::paint(Canvas* canvas, awsEvent* message) {
  Rect clip = canvas->getcliprect();
  canvas->setfgcolor(NOCOLOR).setbgcolor(table->bgcolor);
  canvas->drawrect(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
  canvas->setfgcolor(0);
  // The grid is drawn only when paintrows ran to its end without the table being updated in
  // between.
  paintdata(table->paintfailed, [&] {
    if (paintrows(*canvas, clip)) paintgrid(*canvas, clip);
  });
}

bool TableContent::paintrows(Canvas& canvas, const Rect& clip) {
  TableModel* model = table->tablemodel();
  // Snapshot of the update counter; a change means items, order or the model may no longer be the
  // ones this paint started with.
  const unsigned mark = table->updates;
  // Rows touched by the clip: with rowheight 20 and a clip from -5 to 45, first is 0 and last is
  // min(rowcount - 1, 3).
  int first = std::max(0, floordiv(clip.top, rowheight));
  int last = std::min(rowcount - 1, floordiv(clip.bottom, rowheight) + 1);
  for (int r = first; r <= last; ++r) {
    const int y = rowtop(r, rowheight);
    const int yb = addclamped(y, rowheight);
    Color color = table->getlinecolor(r);
    // The ongetlinecolor handler can update the table, so the check comes before any item is read.
    if (table->updates != mark) return false;
    int x = 0;
    for (int v = 0; v < viscount; ++v) {
      const int w = colwidth(v);
      // A copy: the handlers and the model may change the items meanwhile.
      const TableColItem item = table->items[table->order[v]];
      // NOCOLOR, the answer when no handler sets a color, leaves the table background showing.
      if (color != NOCOLOR) {
        canvas.setfgcolor(NOCOLOR).setbgcolor(color);
        // Starting at the insets keeps the grid lines at x and y from being covered.
        canvas.drawrect(addclamped(x, cellinsetx), addclamped(y, cellinsety), addclamped(x, w), yb);
        canvas.setfgcolor(0);
      }
      // selcol indexes visible columns, so the highlight follows the column when it is moved.
      if (v == table->selcol && r == table->selrow) {
        canvas.setfgcolor(0).setbgcolor(table->selcolor).setpenwi(2);
        canvas.drawrect(addclamped(x, cellinsetx), addclamped(y, cellinsety), addclamped(x, w), yb);
        canvas.setfgcolor(0).setpenwi(0);
      }
      string text = model ? model->getcelltext(item.id, r) : string("");
      // The model may have rebound the table: it is no longer asked.
      if (table->updates != mark) return false;
      // A check cell is checked when its text parses to a non-zero number: "1" checks, "0" or ""
      // does not.
      if (item.check)
        canvas.drawcheck(addclamped(x, textinset + 8), addclamped(y, rowheight / 2), std::atol(text.cstr()) != 0);
      else
        canvas.drawalignedtext(Rect(addclamped(x, textinset), y, w, rowheight), text, false, true, true);
      // x is summed from 0 over the visible widths, which matches the lefts placecolumns gave the
      // same items.
      x = addclamped(x, w);
    }
  }
  return true;
}

void TableContent::paintgrid(Canvas& canvas, const Rect& clip) {
  int x = 0;
  const int bottom = std::min(rowtop(rowcount, rowheight), clip.bottom);
  // One vertical line per border, viscount + 1 in all, including the right edge of the last
  // column.
  for (int k = 0; k <= viscount; ++k) {
    if (clip.left <= x && x <= clip.right) canvas.drawline(x, clip.top, x, bottom);
    if (k < viscount) x = addclamped(x, colwidth(k));
  }
  // Only the lines inside the clip: a long table is not walked row by row.
  const int right = std::min(x, clip.right);
  // Row borders within the clip: with rowheight 20 and a clip from 5 to 45, lines at 20 and 40; l
  // may reach rowcount to close the last row.
  const int first = std::max(0, ceildiv(clip.top, rowheight));
  const int last = std::min(rowcount, floordiv(clip.bottom, rowheight));
  for (int l = first; l <= last; ++l) canvas.drawline(clip.left, l * rowheight, right, l * rowheight);
}

void TableContent::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  if (button != MB_LEFT) return;
  int v, r;
  cellat(x, y, v, r);
  // The selection is set before the events, so handlers see the clicked cell selected; check
  // columns get "oncellcheck" after "oncellclick".
  if (v >= 0 && r >= 0) {
    table->setselection(v, r);
    // A copy, since the click handler may change the items before the check event reads the id.
    const TableColItem item = table->items[table->order[v]];
    table->firecellclick(item.id, r, shift);
    if (item.check) table->firecellcheck(item.id, r, shift);
  }
  table->setfocus();
}

// ---- Table -----------------------------------------------------------------

Table::Table(Component* o, System* s) : PaintControl(o, s) {
  (void)registered;
  // The table also listens to the content's events, which is how namedevent sees "onhscroll".
  content = addpart(new TableContent(this, s, this));
  content->setpos(hmargin, vmargin);
  content->addeventhandler(this);
}

Table::~Table() {
  // Leaves the model without the update a binding change runs: the content
  // is about to go.
  if (model) {
    model->removeview(this);
    model->detach();
    model = nullptr;
  }
}

void Table::loadprops(mabo::XMLNode element, Form* form) {
  PaintControl::loadprops(element, form);
  oncolclick.load(element, "oncolclick");
  oncellclick.load(element, "oncellclick");
  ongetlinecolor.load(element, "ongetlinecolor");
  oncellcheck.load(element, "oncellcheck");
}

// Replaces the node's children with one "col" per item in items order, hidden items included, so
// the count matches what applycolumnstate requires.
void Table::savedata(mabo::XMLNode data) {
  mabo::XMLPath path = getdatapath(data);
  if (!path.haselement()) return;
  mabo::XMLNode n = data.forcepath(path);
  n.clear();
  for (const TableColItem& item : items) {
    mabo::XMLNode c = n.add("col");
    c.setvarint("w", item.width);
    c.setvar("id", item.id);
    c.setvar("visible", item.visible ? "1" : "0");
  }
}

void Table::loaddata(mabo::XMLNode data) {
  mabo::XMLPath path = getdatapath(data);
  if (!path.haselement()) return;
  // The node is kept so that layoutcolumns can apply it again after the model's columns change.
  columnstate = data.forcepath(path);
  applycolumnstate(path);
}

void Table::applycolumnstate(const mabo::XMLPath& path) {
  if (!path.haselement()) return;
  // Applied only when the saved count equals the item count; otherwise the items keep their order
  // and widths and are just placed again.
  if (columnstate.getcount() == items.count()) {
    for (int i = 0; i < items.count(); ++i) {
      mabo::XMLNode c = columnstate.child(i);
      int k = findcolumn(c.getvarstring("id").cstr());
      // An entry for a column the table does not know says nothing of the
      // item at its place.
      if (k < 0) continue;
      // Moves the item with the saved id into place i; items before i have already been placed by
      // earlier entries.
      if (k != i) items.exchange(k, i);
      // Width is held to mincolwidth through MAXCOLWIDTH: a saved width of 5 becomes 20.
      items[i].width = std::min(std::max(c.getvarint("w"), mincolwidth), MAXCOLWIDTH);
      items[i].visible = c.getvarint("visible") != 0;
    }
  }
  placecolumns();
  // Hidden or shown columns change the cells' extent too.
  content->setdims(content->rowcount, viscount);
  repaintheader();
}

// Hidden items keep their old left. With widths 50, 30 (hidden) and 70, the lefts become 0 and 50,
// order is [0, 2], and totalwidth is 120.
void Table::placecolumns() {
  int total = 0;
  order.clear();
  for (int i = 0; i < items.count(); ++i) {
    TableColItem& item = items[i];
    if (!item.visible) continue;
    item.left = total;
    total = addclamped(total, item.width);
    order.add(i);
  }
  viscount = order.count();
  totalwidth = total;
}

int Table::findcolumn(const char* id) const {
  for (int i = 0; i < items.count(); ++i)
    if (std::strcmp(items[i].id, id) == 0) return i;
  return -1;
}

void Table::layoutcolumns() {
  TableModel* m = tablemodel();
  if (!m) {
    content->setdims(0, 0);
    return;
  }
  const unsigned mark = updates;
  mabo::TCntVec<TableCol> cols;
  m->getcols(cols);
  // A model that rebinds the table while it lists its columns leaves the
  // table to the update that binding ran.
  if (updates != mark) return;
  // Items whose id the model no longer lists are dropped; kept ones take the model's current
  // title, and each matched entry is removed from cols.
  for (int i = 0; i < items.count();) {
    int k = findtablecol(cols, items[i].id);
    if (k < 0) {
      items.erase(i);
      continue;
    }
    std::memcpy(items[i].title, cols[k].title, sizeof items[i].title);
    cols.erase(k);
    ++i;
  }
  // Whatever is left in cols is new to the table and is appended at a width of 50.
  for (const TableCol& c : cols) items.add(TableColItem(c, 50));
  applycolumnstate(rootpath());
  placecolumns();
  // Asking for the row count can also rebind the table, hence the second check before setdims.
  int rows = m->getrowcount();
  if (updates != mark) return;
  content->setdims(rows, viscount);
}

void Table::update() {
  // Bumping the counter makes any paint or layout still in progress stop at its next check.
  ++updates;
  paintfailed = false;
  layoutcolumns();
  // The titles may have changed too: a model bound after the window showed
  // would otherwise leave the header as it was painted, without columns.
  repaintheader();
  content->repaint();
}

void Table::namedevent(BaseEvent* e) {
  if (e->isfrom(content, "onhscroll")) repaintheader();
}

void Table::onresize(int w, int h) {
  // Held within the int range: a form may give any size.
  content->setbounds(Point(addclamped(leftband, hmargin), addclamped(headerheight, vmargin)),
                     Size(mabo::clampint(int64_t(w) - leftband - 2 * int64_t(hmargin)),
                          mabo::clampint(int64_t(h) - headerheight - 2 * int64_t(vmargin))));
}

void Table::paint(Canvas* canvas, awsEvent* message) {
  Rect r(Point(0, 0), getsize());
  canvas->setbgcolor(HEADERCOLOR);
  canvas->drawrect(r);
  canvas->drawframe(r, true);
  const int sx = content->getscrollpos().x;
  for (const TableColItem& item : items) {
    if (!item.visible) continue;
    // Header cells are shifted by the band and margin and moved left by the horizontal scroll, so
    // they stay above their columns.
    Rect cell(mabo::clampint(int64_t(item.left) + leftband + hmargin - sx), vmargin, item.width, headerheight);
    cell.top += 2;
    canvas->drawframe(cell, false);
    canvas->drawalignedtext(cell, item.title, true, true, false);
  }
}

// The inverse of the header's shift: with scroll 100, leftband 0 and hmargin 2, window x 52
// becomes 150.
int Table::headerx(int x) { return x + content->getscrollpos().x - leftband - hmargin; }

void Table::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  // The press point is kept for every button, so the click distance is measured from any press.
  pressx = x;
  pressy = y;
  clickpending = true;
  if (button != MB_LEFT) return;
  setfocus();
  if (y < vmargin || y >= vmargin + headerheight) return;
  x = headerx(x);
  // Border zones are tested first: with right 50 and grab 2, x from 48 to 52 starts a resize
  // rather than a move.
  for (int v = 0; v < viscount; ++v) {
    int right = visitem(v).right();
    if (right - grab <= x && x <= right + grab) {
      resizecol = v;
      return;
    }
  }
  for (int v = 0; v < viscount; ++v)
    if (visitem(v).left <= x && x < visitem(v).right()) {
      movecol = v;
      return;
    }
}

void Table::onmousemove(int x, int y, ShiftState shift, awsEvent* message) {
  Control::onmousemove(x, y, shift, message);
  // Once the pointer has gone farther than clickdistance from the press, releasing it no longer
  // counts as a column click.
  if (std::hypot(double(x - pressx), double(y - pressy)) > clickdistance) clickpending = false;
  x = headerx(x);
  if (resizecol >= 0) {
    TableColItem& item = visitem(resizecol);
    // The width follows the pointer but stays at least mincolwidth.
    item.width = std::max(x - item.left, mincolwidth);
    placecolumns();
    repaintheader();
  } else if (movecol >= 0) {
    const TableColItem& item = visitem(movecol);
    // Swaps left once the pointer reaches the span the column would take after the swap: with the
    // neighbour at 0 and this column 30 wide, that means x below 30.
    if (movecol > 0 && x < item.left && x < visitem(movecol - 1).left + item.width) {
      items.exchange(order[movecol], order[movecol - 1]);
      --movecol;
    } else if (movecol < viscount - 1 && item.right() < x && visitem(movecol + 1).right() - item.width < x) {
      items.exchange(order[movecol], order[movecol + 1]);
      ++movecol;
    } else {
      return;
    }
    placecolumns();
    repaintheader();
  }
}

void Table::onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmouseup(x, y, button, shift, message);
  // Cells are not repainted during a drag, only once it ends; a resize also changes the extent.
  if (movecol >= 0 || resizecol >= 0) content->repaint();
  if (resizecol >= 0) content->setdims(content->rowcount, viscount);
  // A header press that never moved beyond clickdistance, and never swapped away, reports
  // "oncolclick" for its column.
  int clicked = movecol >= 0 && clickpending ? movecol : -1;
  resizecol = movecol = -1;
  if (clicked >= 0) firecolclick(visitem(clicked).id);
}

void Table::onmousewheel(int x, int y, int delta, ShiftState shift, awsEvent* message) {
  Point p = content->getscrollpos();
  // The wheel delta is subtracted from the vertical scroll position directly.
  content->setscrollpos(Point(p.x, p.y - delta));
}

void Table::onkeydown(awsKey key, awsEvent* message) {
  // Without a visible column there is no cell to move to or to report.
  if (viscount == 0) {
    Control::onkeydown(key, message);
    return;
  }
  // The selection survives updates that took columns away.
  selcol = std::min(std::max(selcol, 0), viscount - 1);
  const Rect old = content->cellrect(selcol, selrow);
  // Number of whole rows the content shows; page keys move by one less, so 200 pixels of rows 20
  // high moves 9 rows.
  const int page = content->getsize().h / content->rowheight;
  bool moved = true;
  // The selected row may be anywhere a script put it.
  if (key.isplain(KC_DOWN))
    selrow = addclamped(selrow, 1);
  else if (key.isplain(KC_UP))
    selrow = addclamped(selrow, -1);
  else if (key.isplain(KC_RIGHT))
    ++selcol;
  else if (key.isplain(KC_LEFT))
    --selcol;
  else if (key.isplain(KC_PGUP))
    selrow = addclamped(selrow, 1 - int64_t(page));
  else if (key.isplain(KC_PGDN))
    selrow = addclamped(selrow, int64_t(page) - 1);
  else if (key.isplain(KC_HOME))
    selcol = 0;
  else if (key.isplain(KC_END))
    selcol = viscount - 1;
  else if (key.iswith(KC_PGUP, SS_CTRL))
    selrow = 0;
  else if (key.iswith(KC_PGDN, SS_CTRL))
    selrow = content->rowcount - 1;
  else
    moved = false;
  // Space on a check column fires "oncellcheck" and counts as a move, so the cell is shown and
  // repainted.
  if (key.isplain(KC_SPACE) && visitem(selcol).check) {
    const TableColItem item = visitem(selcol);
    firecellcheck(item.id, selrow, ShiftState());
    moved = true;
  }
  // A handler may have taken the columns away meanwhile.
  if (viscount > 0) {
    if (moved) {
      // The upper bounds come before the lower ones, so with no rows selrow goes to -1 and then to
      // 0.
      if (selrow > content->rowcount - 1) selrow = content->rowcount - 1;
      if (selcol > viscount - 1) selcol = viscount - 1;
      if (selcol < 0) selcol = 0;
      if (selrow < 0) selrow = 0;
      Rect now = content->cellrect(selcol, selrow);
      content->scrollinview(now);
      content->repaintrect(old);
      content->repaintrect(now);
    }
    selcol = std::min(selcol, viscount - 1);
    const TableColItem item = visitem(selcol);
    // "oncellclick" fires for every key while a column is visible, whether or not the selection
    // moved.
    firecellclick(item.id, selrow, ShiftState());
  }
  Control::onkeydown(key, message);
}

void Table::repaint() {
  PaintControl::repaint();
  content->repaint();
}

void Table::repaintline(int row) { content->repaintline(row); }

void Table::repaintheader() { repaintrect(Rect(0, vmargin, getsize().w, headerheight)); }

void Table::setselection(int col, int row) {
  // Both the old and the new cell are repainted only when their column is visible; no scrolling
  // and no event.
  if (content->hascol(selcol)) content->repaintrect(content->cellrect(selcol, selrow));
  selcol = col;
  selrow = row;
  if (content->hascol(selcol)) content->repaintrect(content->cellrect(selcol, selrow));
}

void Table::setselrow(int row) {
  setselection(selcol, row);
  // Unlike setselection, the new cell is also scrolled into view.
  if (content->hascol(selcol)) content->scrollinview(content->cellrect(selcol, selrow));
}

void Table::setselcol(const char* id) {
  for (int v = 0; v < viscount; ++v)
    if (std::strcmp(visitem(v).id, id) == 0) {
      setselection(v, selrow);
      if (content->hascol(v)) content->scrollinview(content->cellrect(v, selrow));
      return;
    }
}

string Table::getselcolid() const {
  // An empty string when selcol points at no visible column.
  if (selcol < 0 || selcol >= viscount) return "";
  return items[order[selcol]].id;
}

Color Table::getlinecolor(int row) {
  GetLineColorEvent e;
  e.line = row;
  e.color = NOCOLOR;
  firenamed(&e, "ongetlinecolor", ongetlinecolor.ifset());
  return e.color;
}

void Table::firecolclick(const char* id) {
  ColClickEvent e;
  copyfield(e.id, id);
  firenamed(&e, "oncolclick", oncolclick.ifset());
}

void Table::firecellclick(const char* id, int row, ShiftState shift) {
  firecell("oncellclick", oncellclick, id, row, shift);
}

void Table::firecellcheck(const char* id, int row, ShiftState shift) {
  firecell("oncellcheck", oncellcheck, id, row, shift);
}

// The shared body of "oncellclick" and "oncellcheck": the same record, told apart only by the
// event name and handler.
void Table::firecell(const char* name, EventValue& handler, const char* id, int row, ShiftState shift) {
  CellClickEvent e;
  copyfield(e.id, id);
  e.line = row;
  e.shift = shift;
  firenamed(&e, name, handler.ifset());
}

}  // namespace aws
