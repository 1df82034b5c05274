/*
 * Places a parent control's children by one of several rules chosen by name: one child over the
 * client area, columns that wrap at the client height, a fixed grid, vertical or horizontal lists
 * with fixed, percent or filling sizes, and a flow that wraps controls into lines. Settings come
 * from form attributes through loadprops and loadchild, and arrange places the controls.
 * HListLayout inherits the list sizing and swaps the two axes only where a control is placed.
 * HFlowLayout builds its lines afresh in each arrange and drops them once they are placed.
 */
#include "mabo/aws/awslayout.h"

#include <cstdint>
#include <cstdlib>

#include "mabo/aws/awsgr.h"

namespace aws {

using mabo::clampint;
using mabo::string;
using mabo::XMLNode;

// Sizes, margins and positions come from form attributes and may lie near
// the ends of the int range: every sum below is taken in 64 bits and held to
// the range where it becomes a coordinate or a size again.

Layout* makelayout(const string& name, ParentControl* parent) {
  if (name == "grid") return new GridLayout(parent);
  if (name == "vlist") return new VListLayout(parent);
  if (name == "hlist") return new HListLayout(parent);
  if (name == "hflow") return new HFlowLayout(parent);
  if (name == "1") return new Layout1(parent);
  if (name == "auto") return new AutoLayout(parent);
  // A name that matches none of the layouts gives null.
  return nullptr;
}

// ---- Layout1, AutoLayout, GridLayout -------------------------------------

void Layout1::arrange() {
  mabo::TCntVec<Control*> childs;
  getcontrols(childs);
  if (childs.count() == 0) return;
  Rect r = parent->getclientrect();
  childs[0]->setbounds(Point(r.left, r.top), Size(r.right, r.bottom));
}

void AutoLayout::arrange() {
  mabo::TCntVec<Control*> childs;
  getcontrols(childs);
  for (Control* c : childs) c->autosize();
  int limit = parent->getclientrect().height();
  int64_t column = 20;
  int64_t pos = 20;
  int columnwidth = 0;
  for (Control* c : childs) {
    Size s = c->getsize();
    // The control would pass the client height, so a new column starts right of the widest control
    // so far. Limit 100 and heights 40, 40: the first goes at 20 and pos becomes 90; 90 + 40 > 100
    // moves the second to the next column. A first control taller than the limit also moves, by
    // 30, since the column width is still 0.
    if (pos + s.h > limit) {
      column += int64_t(columnwidth) + 30;
      columnwidth = 0;
      pos = 20;
    }
    c->setpos(clampint(column), clampint(pos));
    pos += int64_t(s.h) + 30;
    if (s.w > columnwidth) columnwidth = s.w;
  }
}

void GridLayout::loadprops(XMLNode element) {
  cols = element.getvarint("ly.cols");
  rows = element.getvarint("ly.rows");
}

void GridLayout::arrange() {
  // Zero counts (also missing attributes) have no cell size: no grid.
  if (cols <= 0 || rows <= 0) return;
  Rect r = parent->getclientrect();
  // Integer division, so the remainder stays empty: width 100 over 3 columns gives cells of 33.
  int cw = r.width() / cols;
  int ch = r.height() / rows;
  mabo::TCntVec<Control*> childs;
  getcontrols(childs);
  int next = 0;
  // Filled column by column, top to bottom; children beyond cols × rows are not placed.
  for (int col = 0; col < cols; ++col)
    for (int row = 0; row < rows; ++row) {
      if (next >= childs.count()) return;
      childs[next++]->setbounds(Point(addclamped(r.left, int64_t(col) * cw), addclamped(r.top, int64_t(row) * ch)),
                                Size(cw, ch));
    }
}

// ---- VListLayout, HListLayout --------------------------------------------

VListLayout::VListLayout(ParentControl* p) : Layout(p), sizeattr("ll.vsize") {}

HListLayout::HListLayout(ParentControl* p) : VListLayout(p) { sizeattr = "ll.hsize"; }

void VListLayout::loadchild(XMLNode element, Control* child) {
  if (!child) return;
  Item item{child, 0, false, false, 0};
  string text = element.getvarstring(sizeattr);
  // No size or "*" makes the control share what the sized controls leave.
  if (text.isempty() || text == "*") {
    item.fill = true;
  } else {
    // "30%" is percent with value 30, since strtoll stops at the '%'; text with no leading number
    // gives 0.
    item.percent = text.length() > 0 && text.cstr()[text.length() - 1] == '%';
    item.value = truncint(double(std::strtoll(text.cstr(), nullptr, 10)));
    // "fixed" parses as 0 and takes its size from a further attribute instead.
    if (text == "fixed") item.value = element.getvarint(fixedattr());
  }
  items.add(item);
}

void VListLayout::removecontrol(Component* c) {
  // Walked backwards so an erase does not skip the item after it; every item of that control goes.
  for (int i = items.count() - 1; i >= 0; --i)
    if (static_cast<Component*>(items[i].control) == c) items.erase(i);
}

void VListLayout::computesizes(int l) {
  // With a negative length the sizes stay as the last call left them.
  if (l < 0) return;
  int64_t sum = 0;
  int fills = 0;
  for (Item& it : items) {
    if (!it.control->getvisible()) {
      it.size = 0;
    } else if (it.fill) {
      it.size = 0;
      ++fills;
    } else {
      // A percent is of the whole length: 30% of 200 is 60.
      it.size = it.percent ? clampint(int64_t(l) * it.value / 100) : it.value;
      sum += it.size;
    }
  }
  if (fills > 0) {
    // Length 200, fixed sum 60 and two fills give 70 each; fixed sizes over the length make the
    // share negative.
    int share = clampint((int64_t(l) - sum) / fills);
    for (Item& it : items)
      if (it.fill && it.control->getvisible()) it.size = share;
  }
  int64_t total = 0;
  for (const Item& it : items) total += it.size;
  // Everything is scaled down to fit: length 100 and total 200 give ratio 0.5, so 60 becomes 30.
  // Truncation can leave the sum short of the length.
  if (total > l) {
    // The ratio is kept as a 32-bit float, but each product is taken in
    // double precision, where it is exact.
    float ratio = float(double(l) / double(total));
    for (Item& it : items) it.size = truncint(double(it.size) * double(ratio));
  }
}

void VListLayout::arrange() {
  Rect r = parent->getclientrect();
  Size s = r.getsize();
  computesizes(mainlen(s));
  int64_t pos = mainstart(r.topleft());
  for (const Item& it : items) {
    if (!it.control) continue;
    place(it.control, crossstart(r.topleft()), clampint(pos), crosslen(s), it.size);
    pos += it.size;
  }
}

void VListLayout::place(Control* c, int cross, int main, int crosslength, int mainlength) {
  c->setbounds(Point(cross, main), Size(crosslength, mainlength));
}

void HListLayout::place(Control* c, int cross, int main, int crosslength, int mainlength) {
  c->setbounds(Point(main, cross), Size(mainlength, crosslength));
}

// ---- HFlowLayout ---------------------------------------------------------

HFlowLayout::~HFlowLayout() { delete current; }

void HFlowLayout::loadprops(XMLNode element) {
  hcenter = element.getvarint(hcenterattr()) != 0;
  vcenter = element.getvarint(vcenterattr()) != 0;
  left = element.getvarint(leftattr());
  right = element.getvarint(rightattr());
  top = element.getvarint(topattr());
  bottom = element.getvarint(bottomattr());
}

bool HFlowLayout::Line::add(HFlowLayout& flow, Control* c) {
  Size s = c->getsize();
  int length = flow.mainlen(s);
  // A control that does not fit leaves the line unchanged, so the caller can start a new line with
  // it.
  if (flow.avail < int64_t(total) + length) return false;
  controls.add(c);
  total = addclamped(total, length);
  int thick = flow.crosslen(s);
  if (thick > thickness) thickness = thick;
  return true;
}

// The filled line is kept in lines and an empty one takes its place.
void HFlowLayout::newline() {
  Line* line = current;
  current = nullptr;
  lines.add(line);
  current = new Line;
}

void HFlowLayout::droplines() {
  lines.clear();
  delete current;
  current = nullptr;
}

void HFlowLayout::arrange() {
  droplines();
  client = parent->getclientrect();
  avail = clampint(int64_t(mainlen(client.getsize())) - left - right);
  current = new Line;
  mabo::TCntVec<Control*> childs;
  getcontrols(childs);
  // A control longer than avail fits no line: it closes the line it met
  // (even an empty one) and keeps its place.
  for (Control* c : childs)
    if (!current->add(*this, c)) {
      newline();
      current->add(*this, c);
    }
  // A last line is kept only when it holds a control.
  if (current->controls.count() > 0) newline();
  placelines();
  droplines();
}

void HFlowLayout::placelines() {
  if (lines.count() == 0) return;
  int64_t gap = 0;
  int64_t half = 0;
  if (vcenter) {
    int64_t thick = 0;
    for (const Line* l : lines) thick += l->thickness;
    // Spare cross space is shared evenly among lines, half a share before the first. Height 100
    // and two lines of 20 give a gap of 30: lines at 15 and 65.
    gap = (int64_t(crosslen(client.getsize())) - top - bottom - thick) / lines.count();
    half = gap / 2;
  }
  int64_t cross = int64_t(crossof(client.topleft())) + top + half;
  for (Line* l : lines) {
    crosspos = clampint(cross);
    placeline(*l, mainof(client.topleft()));
    cross += gap + l->thickness;
  }
}

void HFlowLayout::placeline(Line& line, int start) {
  int n = line.controls.count();
  if (n == 0) return;
  int64_t gap = 0;
  int64_t half = 0;
  if (hcenter) {
    // Centring along a line works the same way: the spare length goes between the controls, half a
    // share before the first.
    gap = (int64_t(avail) - line.total) / n;
    half = gap / 2;
  }
  int64_t pos = int64_t(left) + half;
  for (Control* c : line.controls) {
    placeat(c, clampint(start + pos), crosspos);
    pos += mainlen(c->getsize()) + gap;
  }
}

}  // namespace aws
