/*
 * Turns user actions on standard controls into HSystem messages. Each is a lambda posted with
 * postcall and tagged with its control, so the queue drops it if the control goes first. The
 * lambdas hold raw control pointers and run only when the loop delivers them, doing the change and
 * then the control's event. The paint helpers work at once instead: they call Paintable::paint
 * directly, inside the invalid rectangle.
 */
#include "mabo/aws/headless/huser.h"

#include "mabo/aws/awslist.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/headless/hmenu.h"
#include "mabo/aws/headless/hpeer.h"

namespace awh {

using aws::Control;

bool paintnow(Control* c, HCanvas& device, const Rect& invalid) {
  aws::Paintable* p = dynamic_cast<aws::Paintable*>(c);
  if (!p) return false;
  Point origin;
  if (aws::ScrolledPainter* sp = dynamic_cast<aws::ScrolledPainter*>(c)) origin = sp->getscrollpos();
  Rect keep = device.clip;
  device.clip = invalid;
  aws::Canvas canvas(device.canvas(), -origin.x, -origin.y);
  // The clip is restored on both paths, so a throwing paint does not leave later paints clipped to
  // this rectangle.
  try {
    p->paint(&canvas, nullptr);
  } catch (...) {
    device.clip = keep;
    throw;
  }
  device.clip = keep;
  return true;
}

bool paintnow(Control* c, HCanvas& device) {
  Size s = c->getsize();
  return paintnow(c, device, Rect(0, 0, s.w, s.h));
}

int paintinvalid(HSystem& sys, Control* c, HCanvas& device) {
  Peer* peer = sys.peerof(c);
  Rect r;
  int paints = 0;
  // A control without a peer paints nothing and returns 0. The cap of 100 stops a paint that keeps
  // invalidating its control from looping for ever.
  while (peer && paints < 100 && peer->takeinvalid(r)) {
    paintnow(c, device, r);
    ++paints;
  }
  return paints;
}

void postpaint(HSystem& sys, Control* c, HCanvas& device) {
  // The device is captured by reference, so it must outlive the delivery of this message.
  sys.postcall([c, &device] { paintnow(c, device); }, c);
}

void postclick(HSystem& sys, aws::Button* b) {
  sys.postcall([b] { b->onclick(); }, b);
}

void postclick(HSystem& sys, aws::CheckBox* b) {
  sys.postcall(
      [b] {
        // The mark toggles before "onclick" fires, so the handler reads the new state.
        b->setchecked(!b->getchecked());
        b->fire("onclick", b->onclick.ifset());
      },
      b);
}

void postclick(HSystem& sys, aws::MenuItem* item) {
  sys.postcall([item] { item->click(); }, item);
}

bool postshortcut(HSystem& sys, HMenuItem* menu, const aws::awsKey& key) {
  HMenuItem* item = menu ? menu->findshortcut(key) : nullptr;
  if (item) postclick(sys, item);
  return item != nullptr;
}

void postchoose(HSystem& sys, aws::ListControl* list, int index) {
  sys.postcall(
      [list, index] {
        // The entry becomes current first, so onchange sees the chosen index.
        list->setcur(index);
        list->onchange();
      },
      list);
}

void postselect(HSystem& sys, aws::ListBox* list, const mabo::string& selected) {
  sys.postcall(
      [list, selected] {
        list->setselected(selected);
        list->onchange();
      },
      list);
}

namespace {

// The change the user made (set), then "onchange" with the control's text.
template <class T, class F>
void changed(HSystem& sys, T* c, F set) {
  // set runs before "onchange", so the handler reads the changed text, position or page.
  sys.postcall(
      [c, set] {
        set(c);
        c->fire("onchange", c->onchange.ifset());
      },
      c);
}

template <class T>
void typeinto(HSystem& sys, T* c, const mabo::string& text) {
  changed(sys, c, [text](T* t) {
    t->settext(text);
    t->setmodified(true);
  });
}

// A new position, page or button.
template <class T>
void movecur(HSystem& sys, T* c, int index) {
  changed(sys, c, [index](T* t) { t->setcur(index); });
}

// The peer clamps the position; the events fire for the offsets that moved.
template <class T>
void scrollto(HSystem& sys, T* c, Point pos) {
  sys.postcall(
      [c, pos] {
        // Old and new offsets are compared after the peer clamps them. A y already at its limit
        // fires no "onvscroll" even when pos asks for more.
        Point old = c->getscrollpos();
        c->setscrollpos(pos);
        Point now = c->getscrollpos();
        if (now.y != old.y) c->onvscroll();
        if (now.x != old.x) c->onhscroll();
      },
      c);
}

}  // namespace

void posttype(HSystem& sys, aws::Edit* edit, const mabo::string& text) { typeinto(sys, edit, text); }
void posttype(HSystem& sys, aws::Memo* memo, const mabo::string& text) { typeinto(sys, memo, text); }

void postslide(HSystem& sys, aws::TrackBar* bar, int pos) { movecur(sys, bar, pos); }
void postpage(HSystem& sys, aws::PageControl* pc, int index) { movecur(sys, pc, index); }
void postchoose(HSystem& sys, aws::RadioGroup* group, int index) { movecur(sys, group, index); }
void postscroll(HSystem& sys, aws::ScrolledPainter* sp, Point pos) { scrollto(sys, sp, pos); }
void postscroll(HSystem& sys, aws::ScrollBox* box, Point pos) { scrollto(sys, box, pos); }

void postwheel(HSystem& sys, Control* c, int delta, aws::ShiftState shift) {
  // The wheel event carries position 0,0, not a mouse position.
  sys.postcall([c, delta, shift] { c->onmousewheel(0, 0, delta, shift, nullptr); }, c);
}

}  // namespace awh
