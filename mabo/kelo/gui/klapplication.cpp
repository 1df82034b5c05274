// The natives of the global "Application": the event loop, the options
// document, the XML resources, dialogs described in XML, the title, the
// handler texts of the system object's own events and the modifier keys.
#include "mabo/aws/awsdialogs.h"
#include "mabo/com/strlist.h"
#include "mabo/com/xmlrep.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

// Steps 1-3 of the native pattern for the application object: its system,
// or null when the call is not taken (also once the system is gone).
template <class... Args>
aws::System* acceptapp(Interpreter* ip, int argc, klObject**& a) {
  a = acceptnative<klApplicationClass, Args...>(ip, argc);
  return a ? static_cast<klApplicationClass*>(ip->getthis(argc))->getsystem() : nullptr;
}

klApplicationClass* appof(Interpreter* ip, int argc) { return static_cast<klApplicationClass*>(ip->getthis(argc)); }

klObject* wrapxml(const mabo::XMLNode& node, Runtime* rt) {
  klObject* o = klXMLNode::wrap(node, rt);
  return o ? o : makenull(rt);
}

mabo::XMLNode nodeof(klObject* o) { return klXMLNode::getnode(static_cast<klXMLNode*>(o)); }

// Set by the first run and never cleared: the loop runs once per program.
bool applicationran = false;

// The handler texts of the system object's own events.
template <aws::EventValue aws::System::*Text>
bool gettext(Interpreter* ip, int argc) {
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
  return nativeresult::none(ip, argc);
}

}  // namespace

namespace natives {

bool ApplicationClass_run(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  if (!sys) return false;
  if (applicationran) {
    ip->seterror(mabo::string("Application.run called twice"));
    return true;
  }
  applicationran = true;
  sys->run();
  return nativeresult::none(ip, argc);
}

bool ApplicationClass_exit(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  if (!sys) return false;
  sys->quit();
  return nativeresult::none(ip, argc);
}

// One file a line; a file that cannot be loaded is left out.
bool ApplicationClass_loadResource(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  for (mabo::lineiter it(a[0]->tostring(), '\n'); it.valid; it.next())
    sys->getrepositary()->loadfile(it.get(), "rep.name");
  return nativeresult::none(ip, argc);
}

bool ApplicationClass_get_options(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  return sys && nativeresult::result(ip, argc, wrapxml(sys->getoptions(), ip->runtime));
}

bool ApplicationClass_addSearchPath(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  sys->searchpaths.add(a[0]->tostring());
  return nativeresult::none(ip, argc);
}

bool ApplicationClass_setOptionFile(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  sys->setoptionfile(a[0]->tostring());
  return nativeresult::none(ip, argc);
}

bool ApplicationClass_runXMLDialog(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<klXMLNode, klXMLNode>(ip, argc, a);
  return sys && nativeresult::truth(ip, argc, aws::runxmldialog(sys, nodeof(a[0]), nodeof(a[1])));
}

bool ApplicationClass_findResource(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  return sys && nativeresult::result(ip, argc, wrapxml(sys->getxml(a[0]->tostring()), ip->runtime));
}

bool ApplicationClass_runSettingsDialog(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg, klXMLNode>(ip, argc, a);
  if (!sys) return false;
  mabo::XMLNode settings = sys->getxml(a[0]->tostring());
  return nativeresult::truth(ip, argc, aws::runsettingsdialog(sys, settings, nodeof(a[1])));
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
  return nativeresult::none(ip, argc);
}

bool ApplicationClass_get_systemMenu(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  return sys && nativeresult::result(ip, argc, wrapcomponent(sys->getsystemmenu(), ip->runtime));
}

bool ApplicationClass_set_systemMenu(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp<AnyArg>(ip, argc, a);
  if (!sys) return false;
  klMenuItem* item = dynamic_cast<klMenuItem*>(a[0]);
  sys->setsystemmenu(item ? item->getmenuitem() : nullptr);
  return nativeresult::none(ip, argc);
}

bool ApplicationClass_get_handler(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp(ip, argc, a)) return false;
  klObject* h = appof(ip, argc)->handler;
  return nativeresult::result(ip, argc, h ? h->addref() : makenull(ip->runtime));
}

bool ApplicationClass_set_handler(Interpreter* ip, int argc) {
  klObject** a;
  if (!acceptapp<AnyArg>(ip, argc, a)) return false;
  appof(ip, argc)->sethandler(a[0]);
  return nativeresult::none(ip, argc);
}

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
  return sys && nativeresult::number(ip, argc, sys->getdesktopwidth());
}

bool ApplicationClass_get_desktopH(Interpreter* ip, int argc) {
  klObject** a;
  aws::System* sys = acceptapp(ip, argc, a);
  return sys && nativeresult::number(ip, argc, sys->getdesktopheight());
}

// No ShiftState objects exist yet: the call is not taken.
bool ApplicationClass_get_shiftState(Interpreter*, int) { return false; }

}  // namespace natives

}  // namespace kelo
