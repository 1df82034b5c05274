// The property list: an editable two-column grid of name/value rows in a
// scrolling box. A click opens an in-place edit over a value; Down and Up
// move it between rows, Esc restores the value, Enter confirms. Every
// commit writes the text into the row, marks the list modified and fires
// "onchange".
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/com/varlist.h"

namespace aws {

class PropertyList;
class PropertyListInner;

// The in-place editor; it fires no key or focus events of its own.
class PropertyEdit : public Edit {
 public:
  PropertyEdit(PropertyListInner* inner, System* system);

  // Plain Down, Up, Esc and Enter move, cancel and confirm; they are marked
  // handled so the field does not act on them.
  void onkeydown(awsKey key, awsEvent* message) override;
  // Commits and hides.
  void onkillfocus(awsEvent* message) override;

  PropertyListInner* inner;
};

// The painted rows.
class PropertyListInner : public PaintControl {
 public:
  PropertyListInner(PropertyList* owner, System* system);

  // A left click selects the row under it (committing twice, as a click
  // leaves and enters the row); before the first layout it selects nothing.
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  void paint(Canvas* canvas, awsEvent* message) override;

  // Commits, then puts the editor on row (-1 hides it).
  void select(int row);
  // The editor's text into the current row; fires "onchange" every time.
  void commit();
  void relayout();
  void next();
  void previous();
  void cancel();
  void enter();

  PropertyList* list;
  mabo::VarList vars;
  int rowheight = 0;
  int namecol = 0;
  int width = 0;
  PropertyEdit* edit = nullptr;
  int current = -1;
};

class PropertyList : public ScrollBox {
 public:
  PropertyList(Component* owner, System* system);

  // The rows from the attributes of the child "vars", unsorted; "onchange".
  void loadprops(mabo::XMLNode element, Form* form) override;
  bool readschild(const mabo::XMLNode& element) override { return element.hasname("vars"); }
  void onresize(int w, int h) override;

  // The rows become copies of v's, sorted by name in byte order when asked.
  void load(const mabo::VarList& v, bool sort);
  void save(mabo::VarList& out);
  // Sets or appends the row and makes it current.
  void addvar(const mabo::string& name, const mabo::string& value, bool sort);
  // Removes the current row.
  void erasevar();
  // No row current (the edit is dropped), rows laid out and repainted.
  void refresh();
  void fireonchange() { fire("onchange", onchange.ifset()); }
  void sortbyname();
  int getcurrent() const { return inner->current; }

  EventValue onchange;
  bool modified = false;
  PropertyListInner* inner = nullptr;
};

}  // namespace aws
