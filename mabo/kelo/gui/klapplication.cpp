// The natives of the global "Application": the event loop, the options
// document, the XML resources, dialogs described in XML, the title, the
// handler texts of the system object's own events and the modifier keys.
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

using nativeresult::none;
using nativeresult::result;

// Steps 1-3 of the native pattern for the application object: its system,
// or null when the call is not taken (also once the system is gone).
template <class... Args>
aws::System* acceptapp(Interpreter* ip, int argc, klObject**& a) {
  // a is null when acceptlive refuses the call. The caller then returns false with no result.
  a = acceptlive<klApplicationClass, Args...>(ip, argc);
  // getsystem can still give null here, so every caller tests the returned system, not a.
  return a ? thisas<klApplicationClass>(ip, argc)->getsystem() : nullptr;
}

// Argument i as the XML node it wraps.
mabo::XMLNode nodeof(klObject** a, int i) { return klXMLNode::getnode(argas<klXMLNode>(a, i)); }

// The handler texts of the system object's own events.
template <aws::EventValue aws::System::*Text>
bool gettext(Interpreter* ip, int argc) {
  // Text is a pointer to an EventValue member of the system, so one template serves every event
  // property below.
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  return sys && nativeresult::text(ip, argc, (sys->*Text).text);
}

template <aws::EventValue aws::System::*Text>
bool settext(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  (sys->*Text).text = a[0]->tostring();
  return none(ip, argc);
}

}  // namespace

namespace natives {

bool ApplicationClass_run(Interpreter* ip, int argc) {
  klObject** a;
  // The call is refused once the system is gone, even though the loop takes no system argument
  // here.
  if (!acceptapp(ip, argc, a)) return false;
  runapplication_native(ip);
  // The loop runs inside this call. Its null result goes out through unlesserror rather than
  // result.
  return nativeresult::unlesserror(ip, argc, makenull(ip->runtime));
}

bool ApplicationClass_exit(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  if (!sys) return false;
  // The quit goes through the system object; the native itself returns no value.
  sys->quit();
  return none(ip, argc);
}

bool ApplicationClass_loadResource(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp<AnyArg>(ip, argc, a)) return false;
  // The argument is taken as text whatever its script type.
  loadresources(a[0]->tostring());
  return none(ip, argc);
}

bool ApplicationClass_get_options(Interpreter* ip, int argc) {
  klObject** a;
  // wrap is called on every read of the property.
  return acceptapp(ip, argc, a) && result(ip, argc, klXMLNode::wrap(getoptionsnative(), ip->runtime));
}

bool ApplicationClass_addSearchPath(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  // Paths are appended after those already given, and repeats are not filtered out.
  sys->searchpaths.add(a[0]->tostring());
  return none(ip, argc);
}

bool ApplicationClass_setOptionFile(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  sys->setoptionfile(a[0]->tostring());
  return none(ip, argc);
}

bool ApplicationClass_runXMLDialog(Interpreter* ip, int argc) {
  klObject** a;
  // Both arguments must be XML nodes. The dialog's outcome is returned as a truth value.
  return acceptapp<klXMLNode, klXMLNode>(ip, argc, a) &&
         nativeresult::truth(ip, argc, runxmldialognative(nodeof(a, 0), nodeof(a, 1)));
}

// A dialog whose confirmation the callable check must accept; the script
// null checks nothing, as the two-argument form.
bool ApplicationClass_runXMLDialog_Object(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp<klXMLNode, klXMLNode, AnyArg>(ip, argc, a)) return false;
  // Identity with the runtime's null object decides the form; any other value is passed on as the
  // check.
  bool ok = a[2] == ip->runtime->getnull() ? runxmldialognative(nodeof(a, 0), nodeof(a, 1))
                                           : runxmldialognative(nodeof(a, 0), nodeof(a, 1), a[2]);
  return nativeresult::truth(ip, argc, ok);
}

bool ApplicationClass_findResource(Interpreter* ip, int argc) {
  klObject** a;
  // The runtime is passed so that the native can build the script value itself.
  return acceptapp<AnyArg>(ip, argc, a) && result(ip, argc, findresourcenative(a[0]->tostring(), ip->runtime));
}

bool ApplicationClass_runSettingsDialog(Interpreter* ip, int argc) {
  klObject** a;
  // The first argument is taken as text and the second must be an XML node.
  return acceptapp<AnyArg, klXMLNode>(ip, argc, a) &&
         nativeresult::truth(ip, argc, runsettingsdialognative(a[0]->tostring(), nodeof(a, 1)));
}

bool ApplicationClass_get_title(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  return sys && nativeresult::text(ip, argc, sys->gettitle());
}

bool ApplicationClass_set_title(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  sys->settitle(a[0]->tostring());
  return none(ip, argc);
}

bool ApplicationClass_get_systemMenu(Interpreter* ip, int argc) {
  klObject** a;
  return acceptapp(ip, argc, a) && result(ip, argc, getsystemmenunative(ip->runtime));
}

bool ApplicationClass_set_systemMenu(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp<AnyArg>(ip, argc, a)) return false;
  setsystemmenunative(a[0]);
  return none(ip, argc);
}

bool ApplicationClass_get_handler(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp(ip, argc, a)) return false;
  // The handler is stored on the application object, not on the system; a missing one reads as
  // null.
  klObject* h = thisas<klApplicationClass>(ip, argc)->handler;
  // addref gives the result its own reference to the stored handler.
  return result(ip, argc, h ? h->addref() : makenull(ip->runtime));
}

bool ApplicationClass_set_handler(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp<AnyArg>(ip, argc, a)) return false;
  // Any value is accepted here, including null.
  thisas<klApplicationClass>(ip, argc)->sethandler(a[0]);
  return none(ip, argc);
}

// Each event property is one instantiation of gettext or settext with the matching System member.
bool ApplicationClass_get_onIdle(Interpreter* ip, int argc) { return gettext<&aws::System::onidle>(ip, argc); }
bool ApplicationClass_set_onIdle(Interpreter* ip, int argc) { return settext<&aws::System::onidle>(ip, argc); }
bool ApplicationClass_get_onDesktopMouseDown(Interpreter* ip, int argc) {
  return gettext<&aws::System::ondesktopmousedown>(ip, argc);
}
bool ApplicationClass_set_onDesktopMouseDown(Interpreter* ip, int argc) {
  return settext<&aws::System::ondesktopmousedown>(ip, argc);
}
bool ApplicationClass_get_onDesktopMouseUp(Interpreter* ip, int argc) {
  return gettext<&aws::System::ondesktopmouseup>(ip, argc);
}
bool ApplicationClass_set_onDesktopMouseUp(Interpreter* ip, int argc) {
  return settext<&aws::System::ondesktopmouseup>(ip, argc);
}
bool ApplicationClass_get_onDesktopMouseMove(Interpreter* ip, int argc) {
  return gettext<&aws::System::ondesktopmousemove>(ip, argc);
}
bool ApplicationClass_set_onDesktopMouseMove(Interpreter* ip, int argc) {
  return settext<&aws::System::ondesktopmousemove>(ip, argc);
}

bool ApplicationClass_get_desktopW(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  // The desktop size is asked of the system on every read.
  return sys && nativeresult::number(ip, argc, sys->getdesktopwidth());
}

bool ApplicationClass_get_desktopH(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  return sys && nativeresult::number(ip, argc, sys->getdesktopheight());
}

// The modifier keys of the mouse press, release or move being handled.
bool ApplicationClass_get_shiftState(Interpreter* ip, int argc) {
  klObject** a;
  // The state is built from the this object at the time of the call.
  return acceptapp(ip, argc, a) && result(ip, argc, makeshiftstate(ip->getthis(argc)));
}

}  // namespace natives

}  // namespace kelo
