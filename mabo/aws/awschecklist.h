// The check list: a list of text items, each with a check box, drawn by the
// toolkit on a scrolled painter, so it also stands in for a list box (boxes
// hidden) where the back end has none. The user moves the current item with
// the mouse and the arrow and page keys and toggles a box with a press left
// of the text or with Space; "onchange" follows every such move, "oncheck"
// (a CheckedEvent) every toggle. The check states travel as one text of 0
// and 1, each followed by ';', which is also the control's data.
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/com/arrays.h"

namespace aws {

// "oncheck": the item at line is now checked (1) or not (0).
struct CheckedEvent : BaseEvent {
  CheckedEvent();
  int32_t line = 0;
  int32_t checked = 0;
};

extern rtti::Class checkedeventclass;

// Registers the record class once; every system object runs it through
// System::addrecordsetup.
void initchecklistevents();

class CheckList : public ScrolledPainter {
 public:
  // Texts start this many pixels right of the row's start when the boxes
  // are shown, and a press left of it toggles the row.
  static const int BOXWIDTH = 16;

  CheckList(Component* owner, System* system);

  // One item per line (a final line break starts none); every item starts
  // unchecked and the current item is kept within the new items.
  void setitems(const mabo::string& text);
  // Every item followed by a line break.
  mabo::string getitems() const;
  // The n-th ';' piece checks the n-th item when atol reads it as not 0;
  // items past the pieces keep their states, pieces past the items are
  // ignored.
  void setchecked(const mabo::string& text);
  mabo::string getchecked() const;
  // Kept within the items (-1 without any); raises nothing.
  void setcur(int index);
  int getcur() const { return cur; }
  // Inverts a state and raises "oncheck"; an index outside the items does
  // nothing.
  void toggle(int index);
  void setvisiblecheck(bool on);
  // The control's width less the system's reserved width, by all rows.
  void updateinsize();

  // The painter's own, "onchange", "oncheck", "visiblecheck" when present,
  // then "items" with ';' between them, translated.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // The check-state text at the data path.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;
  void onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  // Only unmodified keys move the list; every key then goes on as
  // "onkeydown".
  void onkeydown(awsKey key, awsEvent* message) override;
  void onresize(int w, int h) override;
  // White, the current row green, texts and boxes; raises no "onpaint".
  void paint(Canvas* canvas, awsEvent* message) override;

  mabo::Strings items;
  int cur = -1;
  bool visiblecheck = true;
  int rowheight = 1;  // never below 1: rows are found by dividing by it
  mabo::TCntVec<bool> states;
  EventValue onchange;
  EventValue oncheck;

 private:
  // cur within 0 ... items - 1 (-1 without items).
  void clampcur();
  void setrowheight(int h);
};

}  // namespace aws
