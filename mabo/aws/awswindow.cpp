/*
 * Reads a top-level window's state, position, title, style, client size, menu, Esc behaviour and
 * handlers from its XML element, and keeps its data under an autoload path in the system options:
 * loaded after the properties, saved on close. State and position words are looked up in
 * null-terminated tables.
 */
#include "mabo/aws/awswindow.h"

#include "mabo/aws/awsform.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/system.h"
#include "mabo/com/langman.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;

namespace {

struct Word {
  const char* text;
  int code;
};

// Each table ends with a null entry, which stops wordcode.
const Word statewords[] = {{"max", 1}, {"maximized", 1}, {"min", 0}, {"minimized", 0}, {"normal", 2}, {nullptr, -1}};
const Word positionwords[] = {{"designed", 1}, {"normal", 1}, {"default", 0}, {"system", 0},
                              {"center", 2},   {"centered", 2}, {nullptr, -1}};

// The code of the word (compared case-sensitively), -1 when none.
int wordcode(const string& w, const Word* table) {
  for (; table->text; ++table)
    if (w == table->text) return table->code;
  return -1;
}

}  // namespace

// The peer is created at construction, so every accessor that reaches the real window can be used
// from then on.
Window::Window(Component* o, System* s) : ParentControl(o, s) { setrealcontrol(s->createwindow(this)); }

Window::~Window() = default;

void Window::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  // The same word means different codes for the two attributes: "normal"
  // is state 2 but position 1. Other words change nothing.
  if (element.isvar("state"))
    if (int code = wordcode(element.getvarstring("state"), statewords); code >= 0) setstate(code);
  if (element.isvar("position"))
    if (int code = wordcode(element.getvarstring("position"), positionwords); code >= 0) setposition(code);
  autoload = element.getvarstring("autoload");
  setstyle(element.getvarstring("style"));
  settext(element.getvarstring("text"));
  // Starts from the current client size, so clientw or clienth alone changes only that side.
  Size client = getclientsize();
  if (element.isvar("clientw")) client.w = element.getvarint("clientw");
  if (element.isvar("clienth")) client.h = element.getvarint("clienth");
  getrealwindow()->setclientsize(client);
  onclosehandler.load(element, "onclose");
  onokhandler.load(element, "onok");
  // The menu attribute names an XML fragment that the system supplies, loaded into a new menu
  // item.
  if (isvarset(element, "menu")) {
    XMLNode fragment = system->getxml(element.getvarstring("menu"));
    MenuItem* menu = system->createmenuitem(form);
    menu->loadprops(fragment, form);
    setmenu(menu);
  }
  closeonesc = element.getvarint("closeonesc") != 0;
  // Runs last, after every property and the menu are set.
  if (!autoload.isempty()) loaddata(autoloadnode());
}

XMLNode Window::autoloadnode() { return system->getoptions().forcepath(mabo::XMLPath(autoload)); }

void Window::settext(const string& title) { getrealwindow()->settext(mabo::LanguageManager::translate(title, '$')); }

void Window::onkeydown(awsKey key, awsEvent* message) {
  // The checks do not exclude each other: Esc closes, Enter fires "onok", and the base handling
  // runs after either.
  if (key.isplain(KC_ESC) && closeonesc) close();
  if (key.isplain(KC_ENTER)) fire("onok", onokhandler.ifset());
  Control::onkeydown(key, message);
}

void Window::onclose() {
  fire("onclose", onclosehandler.ifset());
  // Saved whether or not a handler denied the close.
  if (!autoload.isempty()) savedata(autoloadnode());
}

}  // namespace aws
