/*
 * Keeps a sparse list of coloured cells and draws them over a grid whose cell size is recomputed
 * whenever the rows, the columns or the control's size change. Lookups scan the list for the first
 * matching entry. The list goes to and from the data node as one child per entry. A press becomes
 * a cell position by dividing its point by the float cell size.
 */
#include "mabo/aws/awscolortable.h"

#include "mabo/aws/awsgr.h"

namespace aws {

using mabo::XMLNode;

namespace {

// Keeps every row and column count at 1 or more, so calccellsize never divides by zero.
int atleastone(int n) { return n < 1 ? 1 : n; }

}  // namespace

ColorTable::ColorTable(Component* o, System* s) : PaintControl(o, s) {}

Color ColorTable::getcolor(int row, int col) const {
  for (const ctColorDef& d : colors)
    if (d.row == row && d.col == col) return d.color;
  return NOCOLOR;
}

void ColorTable::setcolor(int row, int col, Color color) {
  bool found = false;
  // Only the first matching entry is changed, and setcolor itself never adds a second entry for
  // the same cell.
  for (ctColorDef& d : colors)
    if (d.row == row && d.col == col) {
      d.color = color;
      found = true;
      break;
    }
  if (!found) colors.add(ctColorDef{row, col, color});
  repaint();
}

void ColorTable::setrows(int n) {
  rows = atleastone(n);
  calccellsize();
}

void ColorTable::setcols(int n) {
  cols = atleastone(n);
  calccellsize();
}

void ColorTable::calccellsize() {
  Size s = getsize();
  // Example: a width of 100 and 3 columns give 33.33, so the cells start at 0, 33 and 66 and are
  // 33 wide.
  cellw = float(s.w) / float(cols);
  cellh = float(s.h) / float(rows);
  repaint();
}

void ColorTable::drawcell(Canvas* canvas, int x, int y, int w, int h, bool pressed, Color color) {
  Rect r(x, y, w, h);
  canvas->drawframe(r, pressed);
  // Insets 3 pixels on every side inside the frame: Rect(0, 0, 33, 33) has corners 0 to 32, which
  // become 3 to 29.
  r = Rect::corners(addclamped(r.left, 3), addclamped(r.top, 3), addclamped(r.right, -3), addclamped(r.bottom, -3));
  canvas->setbgcolor(color);
  canvas->setfgcolor(NOCOLOR);
  canvas->drawrect(r);
}

void ColorTable::savecells(XMLNode n) const {
  for (const ctColorDef& d : colors) {
    XMLNode c = n.add("color");
    c.setvarint("row", d.row);
    c.setvarint("col", d.col);
    c.setvar("color", gr::colortostr(d.color));
  }
}

void ColorTable::loadcells(XMLNode n) {
  colors.clear();
  for (int i = 0; i < n.getcount(); ++i) {
    XMLNode c = n.child(i);
    colors.add(ctColorDef{c.getvarint("row"), c.getvarint("col"), gr::strtocolor(c.getvarstring("color"))});
  }
  repaint();
}

void ColorTable::loadprops(XMLNode element, Form* form) {
  PaintControl::loadprops(element, form);
  onselect.load(element, "onselect");
  cols = atleastone(element.getvarint("cols"));
  rows = atleastone(element.getvarint("rows"));
  calccellsize();
}

void ColorTable::loaddata(XMLNode data) {
  ParentControl::loaddata(data);
  mabo::XMLPath p = getdatapath(data);
  if (p.haselement()) loadcells(data.forcepath(p));
}

void ColorTable::savedata(XMLNode data) {
  ParentControl::savedata(data);
  mabo::XMLPath p = getdatapath(data);
  if (!p.haselement()) return;
  XMLNode n = data.forcepath(p);
  // The node is cleared first, so entries dropped from the list do not survive in the saved data.
  n.clear();
  savecells(n);
}

void ColorTable::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  // A table with no area has no cell to choose.
  if (cellw <= 0 || cellh <= 0) return;
  MouseEvent e;
  e.type = EV_MOUSEDOWN;
  e.name = "onselect";
  e.handler = onselect.ifset();
  e.param = message;
  // Example: with cellw 33.33, a press at x 70 gives 2.1, which is truncated to column 2.
  e.x = truncint(float(x) / cellw);
  e.y = truncint(float(y) / cellh);
  e.button = button;
  e.shift = shift;
  fireevent(&e);
}

void ColorTable::onresize(int w, int h) {
  ParentControl::onresize(w, h);
  calccellsize();
}

void ColorTable::paint(Canvas* canvas, awsEvent* message) {
  PaintControl::paint(canvas, message);
  // Each cell runs getcolor's linear scan, so painting costs rows times columns times entries.
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j)
      drawcell(canvas, truncint(float(i) * cellw), truncint(float(j) * cellh), truncint(cellw), truncint(cellh),
               false, getcolor(j, i));
}

}  // namespace aws
