#include "mabo/aws/component.h"

#include "mabo/aws/system.h"
#include "mabo/com/gram.h"
#include "mabo/com/utils.h"

namespace aws {

namespace {
const char* const UNIT = "component";
}

awsProp::awsProp(const char* n) { rtti::copyname(name, n, UNIT, "awsProp::awsProp", 20); }

int awsHaveProps::findprop(const char* n) const {
  for (int i = 0; i < props.count(); ++i)
    if (mabo::strequal(props[i]->name, n)) return i;
  return -1;
}

void awsHaveProps::removeprop(const char* n) {
  int i = findprop(n);
  if (i >= 0) props.erase(i);
}

void awsHaveProps::addprop(awsProp* p) {
  // The very object already held stays as it is: replacing it by itself
  // would delete it and keep a dangling entry.
  if (!p || props.find(p) >= 0) return;
  removeprop(p->name);
  try {
    props.add(p);
  } catch (...) {
    delete p;
    throw;
  }
}

Component::Component(Component* o, System* s) : system(s), owner(o) {
  if (owner) owner->components.add(this);
}

Component::~Component() {
  deletecomponents();
  if (system) static_cast<Component*>(system)->removecomponent(this);
  // Without a system (or when the owner is not in the system's tree) the
  // owner still has to drop this component.
  if (owner) {
    int i = owner->components.find(this);
    if (i >= 0) owner->components.quickerase(i);
  }
}

void Component::deletecomponents() {
  // Taken out the way its own removal would take it out (the last entry moves
  // into its place), so the order is first, last, last but one ...
  while (components.count() > 0) {
    Component* c = components[0];
    components.quickerase(0);
    delete c;
  }
}

void Component::setprop(const mabo::string&, const mabo::string&) {}
mabo::string Component::getprop(const mabo::string&) { return mabo::string(); }
bool Component::hasprop(const mabo::string&) { return false; }

void Component::removecomponent(Component* c) {
  int i = components.find(c);
  if (i >= 0) components.quickerase(i);
  for (int j = 0; j < components.count(); ++j) components[j]->removecomponent(c);
}

void Component::loadprops(mabo::XMLNode node, Form*) {
  root = node.getvarstring("root");
  for (int i = 0; i < node.varcount(); ++i) {
    mabo::string n = node.varname(i);
    if (n.beginswith("sdp.")) setprop(mabo::string(n.cstr() + 4), node.varvalue(i));
  }
}

void Component::loaddata(mabo::XMLNode) {}
void Component::savedata(mabo::XMLNode) {}

void Component::destroy(Component* c) {
  if (!c) return;
  if (c->system)
    c->system->deletelater(c);
  else
    delete c;
}

void Component::forall(ForallFn fn, void* arg) {
  fn(arg, this);
  for (int i = 0; i < components.count(); ++i) components[i]->forall(fn, arg);
}

void Component::addeventhandler(EventHandler* h) {
  if (h && handlers.find(h) < 0) handlers.add(h);
}

void Component::fireevent(BaseEvent* e) {
  e->source = this;
  dispatch(e);
}

void Component::firenamed(BaseEvent* e, const char* n, EventValue* h) {
  e->initnamed(n, h);
  fireevent(e);
}

void Component::fire(const char* n, EventValue* h) {
  BaseEvent e;
  firenamed(&e, n, h);
}

void Component::firecommand(const mabo::string& cmd) {
  CommandEvent e;  // type and name are the record's own
  EventValue value(cmd);
  e.handler = value.ifset();
  e.command = cmd;
  fireevent(&e);
}

void Component::dispatch(BaseEvent* e) {
  // Counts are read again at every step: a receiver added during delivery
  // gets the event too.
  for (int i = 0; i < handlers.count(); ++i) handlers[i]->handleevent(e);
  for (int i = 0; i < props.count(); ++i)
    if (EventHandler* h = props[i]->handler) h->handleevent(e);
}

mabo::string Component::resolveroot(mabo::XMLNode data) {
  if (!root.beginswith("?")) return root;
  gram::TextCursor cur(root.cstr());
  if (*cur.cur != '?') cur.error(mabo::fmtstr("%c expected", '?'));
  ++cur.cur;
  mabo::string key;
  if (*cur.cur == '>') {
    ++cur.cur;
    if (data.getnode()) key = data.getname();
  } else {
    mabo::string attr = cur.getuntil(">", true);
    if (data.getnode()) key = data.getvarstring(attr);
  }
  while (*cur.cur) {
    mabo::string value = cur.getuntil("=", true);
    mabo::string result = cur.getuntil(";", true);
    if (value == key) return result;
  }
  return mabo::string();
}

}  // namespace aws
