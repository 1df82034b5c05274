// The MenuItem and WaitWindow natives. A menu item that no form receives
// (one made by a script, or loaded by one) sends its events to the system
// object, so its handler texts run against the Application's handler
// object instead of never running.
#include "mabo/aws/awsdefs.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::result;

aws::MenuItem* thisitem(Interpreter* ip, int argc) { return thisas<klMenuItem>(ip, argc)->getmenuitem(); }

// Every item of the tree without a receiver gets the system object.
void toapplication(aws::MenuItem* item) {
  item->forall(item->system, [](void* sys, aws::Component* c) {
    if (dynamic_cast<aws::MenuItem*>(c) && c->handlers.count() == 0)
      c->addeventhandler(static_cast<aws::System*>(sys));
  });
}

aws::WaitWindow* thiswait(Interpreter* ip, int argc) { return thisas<klWaitWindow>(ip, argc)->getwaitwindow(); }

}  // namespace

// ---- MenuItem ----

bool MenuItem_get_text(Interpreter* ip, int argc) {
  if (!acceptlive<klMenuItem>(ip, argc)) return false;
  return nativeresult::text(ip, argc, thisitem(ip, argc)->gettext());
}

bool MenuItem_set_text(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klMenuItem, AnyArg>(ip, argc);
  if (!a) return false;
  thisitem(ip, argc)->settext(a[0]->tostring());
  return none(ip, argc);
}

bool MenuItem_get_checked(Interpreter* ip, int argc) {
  if (!acceptlive<klMenuItem>(ip, argc)) return false;
  return nativeresult::truth(ip, argc, thisitem(ip, argc)->getchecked());
}

bool MenuItem_set_checked(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klMenuItem, AnyArg>(ip, argc);
  if (!a) return false;
  thisitem(ip, argc)->setchecked(a[0]->tobool());
  return none(ip, argc);
}

bool MenuItem_get_shortcut(Interpreter* ip, int argc) {
  if (!acceptlive<klMenuItem>(ip, argc)) return false;
  return nativeresult::text(ip, argc, thisitem(ip, argc)->getshortcut());
}

// A text that names no key leaves the shortcut as it was.
bool MenuItem_set_shortcut(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klMenuItem, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string text = a[0]->tostring();
  if (aws::awsKey::parse(text.cstr()).isvalid()) thisitem(ip, argc)->setshortcut(text);
  return none(ip, argc);
}

bool MenuItem_load(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klMenuItem, klXMLNode>(ip, argc);
  if (!a) return false;
  aws::MenuItem* item = thisitem(ip, argc);
  item->loadprops(klXMLNode::getnode(argas<klXMLNode>(a, 0)), nullptr);
  toapplication(item);
  return none(ip, argc);
}

bool MenuItem_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  klMenuItem* w = newmenuitem(ip->runtime);
  toapplication(w->getmenuitem());
  return result(ip, argc, w);
}

// ---- WaitWindow ----

bool WaitWindow_show(Interpreter* ip, int argc) {
  if (!acceptlive<klWaitWindow>(ip, argc)) return false;
  thiswait(ip, argc)->show();
  return none(ip, argc);
}

bool WaitWindow_hide(Interpreter* ip, int argc) {
  if (!acceptlive<klWaitWindow>(ip, argc)) return false;
  thiswait(ip, argc)->hide();
  return none(ip, argc);
}

bool WaitWindow_get_msg(Interpreter* ip, int argc) {
  if (!acceptlive<klWaitWindow>(ip, argc)) return false;
  return nativeresult::text(ip, argc, thiswait(ip, argc)->msg);
}

// Repaints and lets the system handle its pending messages once, so the
// text shows while the script keeps the loop busy.
bool WaitWindow_set_msg(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klWaitWindow, AnyArg>(ip, argc);
  if (!a) return false;
  thiswait(ip, argc)->setmsg(a[0]->tostring());
  return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
}

bool WaitWindow_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, newwaitwindow(ip->runtime));
}

bool WaitWindow_destroy(Interpreter* ip, int argc) {
  if (!acceptlive<klWaitWindow>(ip, argc)) return false;
  aws::Component::destroy(thiswait(ip, argc));
  return none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
