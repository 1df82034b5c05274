#include "mabo/aws/awswindow.h"

#include "mabo/aws/awsform.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/system.h"
#include "mabo/com/langman.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;

Window::Window(Component* o, System* s) : ParentControl(o, s) { setrealcontrol(s->createwindow(this)); }

Window::~Window() = default;

void Window::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  // The same word means different codes for the two attributes: "normal"
  // is state 2 but position 1.
  if (element.isvar("state")) {
    string s = element.getvarstring("state");
    if (s == "max" || s == "maximized")
      setstate(1);
    else if (s == "min" || s == "minimized")
      setstate(0);
    else if (s == "normal")
      setstate(2);
  }
  if (element.isvar("position")) {
    string p = element.getvarstring("position");
    if (p == "designed" || p == "normal")
      setposition(1);
    else if (p == "default" || p == "system")
      setposition(0);
    else if (p == "center" || p == "centered")
      setposition(2);
  }
  autoload = element.getvarstring("autoload");
  setstyle(element.getvarstring("style"));
  settext(element.getvarstring("text"));
  Size client = getclientsize();
  if (element.isvar("clientw")) client.w = element.getvarint("clientw");
  if (element.isvar("clienth")) client.h = element.getvarint("clienth");
  getrealwindow()->setclientsize(client);
  onclosehandler.load(element, "onclose");
  onokhandler.load(element, "onok");
  if (isvarset(element, "menu")) {
    XMLNode fragment = system->getxml(element.getvarstring("menu"));
    MenuItem* menu = system->createmenuitem(form);
    menu->loadprops(fragment, form);
    setmenu(menu);
  }
  closeonesc = element.getvarint("closeonesc") != 0;
  if (!autoload.isempty()) loaddata(autoloadnode());
}

XMLNode Window::autoloadnode() { return system->getoptions().forcepath(mabo::XMLPath(autoload)); }

void Window::settext(const string& title) { getrealwindow()->settext(mabo::LanguageManager::translate(title, '$')); }

void Window::onkeydown(awsKey key, awsEvent* message) {
  if (key.isplain(KC_ESC) && closeonesc) close();
  if (key.isplain(KC_ENTER)) fire("onok", onokhandler.ifset());
  Control::onkeydown(key, message);
}

void Window::onclose() {
  fire("onclose", onclosehandler.ifset());
  if (!autoload.isempty()) savedata(autoloadnode());
}

}  // namespace aws
