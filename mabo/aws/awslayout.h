// Layouts: the objects that place a container's child controls inside its
// client rectangle. A container owns at most one, chosen by its "layout"
// attribute; the layout reads its own attributes from the container's
// element and, for the list layouts, each child's size attribute while the
// form loads. Layouts move controls only through the control operations.
//
// Names: "grid" GridLayout, "vlist" VListLayout, "hlist" HListLayout,
// "hflow" HFlowLayout, "1" Layout1, "auto" AutoLayout (makelayout).
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/com/arrays.h"

namespace aws {

class Layout {
 public:
  explicit Layout(ParentControl* p) : parent(p) {}
  // The container deletes its layout through this base.
  virtual ~Layout() = default;
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  virtual void arrange() = 0;
  // The layout's own attributes on the container's element.
  virtual void loadprops(mabo::XMLNode element) {}
  // A child's layout attributes, as the form loads the child.
  virtual void loadchild(mabo::XMLNode element, Control* child) {}
  // True when the layout loads the container's child elements itself.
  virtual bool ownschildren() { return false; }
  // c is being deleted: a layout that keeps controls forgets it.
  virtual void removecontrol(Component* c) {}

  ParentControl* parent;

 protected:
  void getcontrols(mabo::TCntVec<Control*>& out) { parent->getcontrols(out); }
};

// The first child fills the client rectangle (its right and bottom values
// taken as width and height).
class Layout1 : public Layout {
 public:
  using Layout::Layout;
  void arrange() override;
};

// Preferred sizes in columns that wrap at the client height, 20 pixels in
// and 30 apart.
class AutoLayout : public Layout {
 public:
  using Layout::Layout;
  void arrange() override;
};

// "ly.cols" by "ly.rows" equal cells, filled column by column.
class GridLayout : public Layout {
 public:
  using Layout::Layout;
  void loadprops(mabo::XMLNode element) override;
  // A grid without cells (a count below 1) arranges nothing.
  void arrange() override;

  int cols = -1;
  int rows = -1;
};

// Children one under the other, each with the length its "ll.vsize" gives:
// "*" (or nothing) shares what is left, "fixed" its own "h", "n%" a share of
// the list's length, a number that many pixels. When the lengths exceed the
// list, all are scaled by one ratio kept as a 32-bit float.
class VListLayout : public Layout {
 public:
  struct Item {
    Control* control;
    int value;
    bool fill;
    bool percent;
    int size;
  };

  explicit VListLayout(ParentControl* p);
  void loadchild(mabo::XMLNode element, Control* child) override;
  void arrange() override;
  void removecontrol(Component* c) override;

  // The direction: a horizontal list swaps each of these.
  virtual int crosslen(const Size& s) { return s.w; }
  virtual int mainlen(const Size& s) { return s.h; }
  virtual int crossstart(const Point& p) { return p.x; }
  virtual int mainstart(const Point& p) { return p.y; }
  virtual const char* fixedattr() { return "h"; }
  virtual void place(Control* c, int cross, int main, int crosslength, int mainlength);

  // Fills each item's size for the length l along the list.
  void computesizes(int l);

  mabo::string sizeattr;
  mabo::TCntVec<Item> items;
};

// The same along the width, with "ll.hsize" and "w".
class HListLayout : public VListLayout {
 public:
  explicit HListLayout(ParentControl* p);
  int crosslen(const Size& s) override { return s.h; }
  int mainlen(const Size& s) override { return s.w; }
  int crossstart(const Point& p) override { return p.y; }
  int mainstart(const Point& p) override { return p.x; }
  const char* fixedattr() override { return "w"; }
  void place(Control* c, int cross, int main, int crosslength, int mainlength) override;
};

// Children left to right in lines that wrap, top to bottom, inside the
// margins "ly.left", "ly.right", "ly.top", "ly.bottom"; "ly.hcenter" spreads
// the free length of each line between its controls, "ly.vcenter" the free
// height between the lines.
class HFlowLayout : public Layout {
 public:
  struct Line {
    mabo::TCntVec<Control*> controls;
    int thickness = 0;
    int total = 0;
    // Takes c when it fits into avail; false otherwise.
    bool add(HFlowLayout& flow, Control* c);
  };

  explicit HFlowLayout(ParentControl* p) : Layout(p) {}
  ~HFlowLayout() override;
  void loadprops(mabo::XMLNode element) override;
  void loadchild(mabo::XMLNode element, Control* child) override {}
  void arrange() override;

  // The direction, given here for the horizontal flow.
  virtual const char* hcenterattr() { return "ly.hcenter"; }
  virtual const char* vcenterattr() { return "ly.vcenter"; }
  virtual const char* leftattr() { return "ly.left"; }
  virtual const char* topattr() { return "ly.top"; }
  virtual const char* rightattr() { return "ly.right"; }
  virtual const char* bottomattr() { return "ly.bottom"; }
  virtual int mainlen(const Size& s) { return s.w; }
  virtual int crosslen(const Size& s) { return s.h; }
  virtual int mainof(const Point& p) { return p.x; }
  virtual int crossof(const Point& p) { return p.y; }
  virtual void placeat(Control* c, int main, int cross) { c->setpos(main, cross); }

  bool hcenter = false;
  bool vcenter = false;
  int avail = 0;
  int crosspos = 0;
  Rect client;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  mabo::IObjArray<Line> lines;
  Line* current = nullptr;

 private:
  void newline();
  void placelines();
  void placeline(Line& line, int start);
  void droplines();
};

// The layout of one of the names above, or null.
Layout* makelayout(const mabo::string& name, ParentControl* parent);

}  // namespace aws
