// The tabbed pager the toolkit draws itself, for back ends without a native
// tab control: every child element of its form element becomes a page
// (awsPageSheet), stacked below a strip of tabs (awsHeader) that the pager
// makes itself. Releasing the mouse over a tab shows that page. The tabs
// are measured when the strip paints, so a release before the first paint
// chooses nothing. The sheet list only refers to the pages; they and the
// strip are owned as child components.
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsstdctrls.h"

namespace aws {

class awsPager;

// One page and its tab caption.
class awsPageSheet : public Place {
 public:
  awsPageSheet(awsPager* pager, System* system);

  // The container's layout and children, then the caption "text",
  // translated.
  void loadprops(mabo::XMLNode element, Form* form) override;
  void removecomponent(Component* c) override;

  awsPager* pager;  // null once the pager is gone
  mabo::string text;
  int textwidth = -1;  // both -1 until the strip first paints
  int tabwidth = -1;
};

// The strip of tabs.
class awsHeader : public PaintControl {
 public:
  awsHeader(awsPager* pager, System* system);

  // "onmouseup", then the page of the tab under the pointer.
  void onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) override;
  // "onpaint", then the tabs.
  void paint(Canvas* canvas, awsEvent* message) override;
  void removecomponent(Component* c) override;

  awsPager* pager;  // null once the pager is gone
};

class awsPager : public Place {
 public:
  awsPager(Component* owner, System* system);

  // Hides the shown page and shows the one at index (none when the index
  // is outside the pages), then repaints the strip.
  void setpage(int index);
  // The strip's look: green, one framed tab per page, the current one
  // pressed; stores each page's caption and tab widths.
  void drawtabs(Canvas* canvas, int w, int h);
  // Index of the page, -1 when it is none of them.
  int findsheet(const Component* c) const;

  // The pager's own attributes, then one page per child element (the
  // first shown), then the placing.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // The pages below the strip, the strip across the top.
  void onresize(int w, int h) override;
  // A page that goes leaves the list, and current keeps naming the page
  // it named (-1 when that page is the one that went).
  void removecomponent(Component* c) override;

  int padleft = 5;
  int padright = 5;
  int tabheight = 20;
  awsHeader* header;  // null once it is gone
  mabo::TCntVec<awsPageSheet*> sheets;
  int current = -1;
};

}  // namespace aws
