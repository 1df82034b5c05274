/*
 * Implements the check list: items and states are parallel arrays kept the same length by
 * setitems, with cur the highlighted row or -1. Mouse and key handlers move cur, clamp it and
 * raise "onchange". toggle flips a state and raises "oncheck" with a CheckedEvent, whose record
 * class is described to rtti by byte offsets and registered through System::addrecordsetup. Row
 * height comes from the font and is refreshed on each paint, and the scrollable inner size follows
 * it.
 */
#include "mabo/aws/awschecklist.h"

#include <cstddef>

#include "mabo/aws/awsgr.h"
#include "mabo/aws/system.h"
#include "mabo/com/langman.h"
#include "mabo/com/strlist.h"

namespace aws {

using mabo::string;

// ---- the record ------------------------------------------------------------

rtti::Class checkedeventclass;

// Each record is tied to checkedeventclass, which initchecklistevents fills in.
CheckedEvent::CheckedEvent() : BaseEvent(&checkedeventclass) {}

// The record derives from BaseEvent, which makes it non-standard-layout in
// the language's terms; its layout is still the plain one offsetof gives.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

// Every system object runs this setup; the flag makes the class defined only once per process.
void initchecklistevents() {
  static bool done = false;
  if (done) return;
  done = true;
  rtti::initbasictypes();
  checkedeventclass.define<CheckedEvent>("CheckedEvent");
  // Fields are described by their byte offsets, so the record's layout must match these numbers.
  checkedeventclass.addfield("line", int(offsetof(CheckedEvent, line)), &rtti::intclass);
  checkedeventclass.addfield("checked", int(offsetof(CheckedEvent, checked)), &rtti::intclass);
}

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the base part takes the first 24 bytes and the two int32 fields follow it, 32
// bytes in all.
static_assert(offsetof(CheckedEvent, line) == 24 && offsetof(CheckedEvent, checked) == 28 &&
                  sizeof(CheckedEvent) == 32,
              "CheckedEvent");
#endif
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// Every system object made after this unit is linked registers the record.
const bool registered = (System::addrecordsetup(&initchecklistevents), true);

}  // namespace

// ---- CheckList -------------------------------------------------------------

CheckList::CheckList(Component* o, System* s) : ScrolledPainter(o, s) {
  (void)registered;
  // Without a font the row height falls back to 1.
  Font* f = getfont();
  setrowheight(f ? f->gethi() : 1);
}

// Kept at 1 or more because onmousedown and onkeydown divide by it.
void CheckList::setrowheight(int h) { rowheight = h < 1 ? 1 : h; }

// With no items the first step sets 0 and the second sets count-1 = -1.
void CheckList::clampcur() {
  if (cur < 0) cur = 0;
  if (cur > items.count() - 1) cur = items.count() - 1;
}

void CheckList::setitems(const string& text) {
  items.clear();
  for (mabo::lineiter it(text, '\n'); it.valid; it.next()) items.add(string(it.get()));
  states.clear();
  // One unchecked state per item, so states keeps its indices in step with items.
  for (int i = 0; i < items.count(); ++i) states.add(false);
  // A current item past the new ones would name no row.
  if (cur > items.count() - 1) cur = items.count() - 1;
  updateinsize();
  repaint();
}

string CheckList::getitems() const {
  mabo::TBufStringWriter<256> out;
  for (const string& item : items) out << item << '\n';
  return out.getstring();
}

void CheckList::setchecked(const string& text) {
  int n = 0;
  // Pieces past the last item are never read, so states never grows here.
  for (mabo::lineiter it(text, ';'); it.valid && n < states.count(); it.next(), ++n)
    states[n] = mabo::strtoint(it.get()) != 0;
  repaint();
}

string CheckList::getchecked() const {
  mabo::TBufStringWriter<256> out;
  for (bool on : states) out << (on ? '1' : '0') << ';';
  return out.getstring();
}

void CheckList::setcur(int index) {
  cur = index;
  clampcur();
  repaint();
}

void CheckList::toggle(int index) {
  // Rows below the last item and the -1 of an empty list land here and do nothing.
  if (index < 0 || index >= states.count()) return;
  states[index] = !states[index];
  CheckedEvent e;
  e.line = index;
  e.checked = states[index] ? 1 : 0;
  firenamed(&e, "oncheck", oncheck.ifset());
}

void CheckList::setvisiblecheck(bool on) {
  visiblecheck = on;
  repaint();
}

void CheckList::updateinsize() {
  // Without a system, 32 pixels are reserved; the height is all rows, e.g. 10 items of 16 px give
  // 160.
  int reserved = system ? system->capabilities->reserved : 32;
  setinsize(Size(addclamped(getsize().w, -int64_t(reserved)), mabo::clampint(int64_t(rowheight) * items.count())));
}

void CheckList::loadprops(mabo::XMLNode element, Form* form) {
  ScrolledPainter::loadprops(element, form);
  onchange.load(element, "onchange");
  oncheck.load(element, "oncheck");
  if (element.isvar("visiblecheck")) visiblecheck = element.getvarint("visiblecheck") != 0;
  string text = element.getvarstring("items");
  // The property separates items with ';', while setitems splits on line breaks.
  text.replaceall(";", "\n");
  setitems(mabo::LanguageManager::translate(text, '$'));
}

void CheckList::loaddata(mabo::XMLNode data) {
  Component::loaddata(data);
  if (hasdatapath(data)) setchecked(data.getvalue(getdatapath(data)));
}

void CheckList::savedata(mabo::XMLNode data) {
  Component::savedata(data);
  if (hasdatapath(data)) data.setvalue(getdatapath(data), getchecked());
}

void CheckList::onmousedown(int x, int y, MouseButton button, ShiftState shift, awsEvent* message) {
  Control::onmousedown(x, y, button, shift, message);
  int row = y / rowheight;
  cur = row;
  clampcur();
  // Without boxes there is nothing to press; the unclamped row toggles
  // nothing below the last item.
  if (visiblecheck && x < BOXWIDTH) toggle(row);
  setfocus();
  // Raised on every press, even when the current row stays the same.
  fire("onchange", onchange.ifset());
  repaint();
}

void CheckList::onkeydown(awsKey key, awsEvent* message) {
  // One row less than fits: a height of 100 with rows of 16 gives 6 - 1 = 5.
  int page = getsize().h / rowheight - 1;
  bool handled = true;
  if (key.isplain(KC_DOWN) || key.isplain(KC_RIGHT))
    cur = addclamped(cur, 1);
  else if (key.isplain(KC_UP) || key.isplain(KC_LEFT))
    cur = addclamped(cur, -1);
  else if (key.isplain(KC_SPACE))
    toggle(cur);
  else if (key.isplain(KC_PGUP))
    cur = addclamped(cur, -int64_t(page));
  else if (key.isplain(KC_PGDN))
    cur = addclamped(cur, page);
  else
    handled = false;
  if (handled) {
    clampcur();
    fire("onchange", onchange.ifset());
    // Scrolls so the new current row is shown.
    scrollinview(Rect(0, cur * rowheight, 0, rowheight));
    repaint();
  }
  // Every key, handled or not, is passed on to the base control.
  Control::onkeydown(key, message);
}

void CheckList::onresize(int w, int h) {
  Control::onresize(w, h);
  updateinsize();
}

void CheckList::paint(Canvas* canvas, awsEvent*) {
  Rect clip = canvas->getcliprect();
  canvas->setbgcolor(0xFFFFFF);
  canvas->setfgcolor(NOCOLOR);
  canvas->drawrect(clip);
  canvas->setfont(getfont());
  int old = rowheight;
  // The height of "A" in the canvas font sets the rows, so a font change takes effect at the next
  // paint.
  setrowheight(canvas->gettexthi("A"));
  if (rowheight != old) updateinsize();
  int textx = visiblecheck ? BOXWIDTH : 0;
  for (int i = 0; i < items.count(); ++i) {
    int top = i * rowheight;
    if (i == cur) {
      canvas->setbgcolor(0x00FF00);
      canvas->drawrect(0, top, clip.right, top + rowheight);
    }
    canvas->drawtext(textx, top, items[i]);
    // The box is centred at x = 8, half of BOXWIDTH, and halfway down the row.
    if (visiblecheck) canvas->drawcheck(8, top + rowheight / 2, states[i]);
  }
}

}  // namespace aws
