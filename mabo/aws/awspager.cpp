/*
 * Makes the tab strip at construction and one page per child element on load, and places the pages
 * below the strip. Painting the strip measures and stores each tab's width, and a mouse release is
 * hit-tested against those widths and passed to setpage. Pager, pages and strip each clear their
 * pointer to the other in removecomponent when it goes.
 */
#include "mabo/aws/awspager.h"

#include "mabo/aws/awsgr.h"
#include "mabo/com/langman.h"

namespace aws {

using mabo::XMLNode;

// ---- awsPageSheet ----------------------------------------------------------

awsPageSheet::awsPageSheet(awsPager* p, System* s) : Place(p, s), pager(p) {}

void awsPageSheet::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  text = mabo::LanguageManager::translate(element.getvarstring("text"), '$');
}

void awsPageSheet::removecomponent(Component* c) {
  ParentControl::removecomponent(c);
  if (c == pager) pager = nullptr;
}

// ---- awsHeader -------------------------------------------------------------

awsHeader::awsHeader(awsPager* p, System* s) : PaintControl(p, s), pager(p) {}

void awsHeader::onmouseup(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmouseup(x, y, button, shift, message);
  if (!pager) return;
  int x0 = 0;
  // Tabs are summed left to right from 0. With widths 40 and 60, a release at x=50, y=5 misses
  // [0,40) and lands in [40,100), choosing page 1. Before the first paint every width is -1, so
  // every range is empty.
  for (int i = 0; i < pager->sheets.count(); ++i) {
    int w = pager->sheets[i]->tabwidth;
    if (x0 <= x && x < x0 + w && 0 <= y && y < pager->tabheight) {
      pager->setpage(i);
      return;
    }
    x0 += w;
  }
}

void awsHeader::paint(Canvas* canvas, awsEvent* message) {
  PaintControl::paint(canvas, message);
  if (!pager) return;
  Size s = getsize();
  pager->drawtabs(canvas, s.w, s.h);
}

void awsHeader::removecomponent(Component* c) {
  ParentControl::removecomponent(c);
  if (c == pager) pager = nullptr;
}

// ---- awsPager --------------------------------------------------------------

awsPager::awsPager(Component* o, System* s) : Place(o, s) {
  header = addpart(new awsHeader(this, s));
}

void awsPager::setpage(int index) {
  if (current >= 0) sheets[current]->setvisible(false);
  // With 3 pages, setpage(3) or setpage(-5) leaves no page shown.
  current = index >= 0 && index < sheets.count() ? index : -1;
  if (current >= 0) sheets[current]->setvisible(true);
  if (header) header->repaint();
}

void awsPager::drawtabs(Canvas* canvas, int w, int h) {
  canvas->setfgcolor(NOCOLOR);
  canvas->setbgcolor(0x00FF00);
  canvas->drawrect(0, 0, w, h);
  int x = 0;
  for (int i = 0; i < sheets.count(); ++i) {
    awsPageSheet* sheet = sheets[i];
    // Each width is measured again at every paint: text 30 wide with 5 padding on each side gives
    // a tab 40 wide.
    sheet->textwidth = canvas->gettextwi(sheet->text);
    sheet->tabwidth = sheet->textwidth + padleft + padright;
    Rect r(x, 0, sheet->tabwidth, tabheight);
    canvas->drawframe(r, i == current);
    canvas->drawalignedtext(r, sheet->text, true, true, true);
    x += sheet->tabwidth;
  }
}

int awsPager::findsheet(const Component* c) const {
  for (int i = 0; i < sheets.count(); ++i)
    if (static_cast<const Component*>(sheets[i]) == c) return i;
  return -1;
}

void awsPager::loadprops(XMLNode element, Form* form) {
  // The child elements are pages, not controls for the form to make.
  ownchilds = true;
  ParentControl::loadprops(element, form);
  for (int i = 0; i < element.getcount(); ++i) {
    // This is set inside the loop, so a pager element without children keeps current at -1.
    current = 0;
    awsPageSheet* sheet = new awsPageSheet(this, system);
    sheets.add(sheet);
    sheet->setvisible(i == 0);
    sheet->loadprops(element.child(i), form);
    sheet->setparent(this);
  }
  Size s = getsize();
  onresize(s.w, s.h);
}

void awsPager::onresize(int w, int h) {
  ParentControl::onresize(w, h);
  // addclamped does the subtraction without overflowing an int; h=100 gives pages 80 high.
  for (awsPageSheet* sheet : sheets) sheet->setbounds(0, tabheight, w, addclamped(h, -int64_t(tabheight)));
  if (header) header->setbounds(0, 0, w, tabheight);
}

void awsPager::removecomponent(Component* c) {
  ParentControl::removecomponent(c);
  if (c == header) header = nullptr;
  int i = findsheet(c);
  if (i < 0) return;
  sheets.erase(i);
  // Later pages shift down by one: removing page 1 while page 3 is current makes current 2.
  if (i < current)
    --current;
  else if (i == current)
    current = -1;
}

}  // namespace aws
