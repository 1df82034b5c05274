/*
 * Loads form descriptions into components: loadelement follows includes under a nesting guard,
 * make asks the system's creators, and initcomponent sets the parent, the properties, the form as
 * event receiver and the child layout, in that order. Named inline components and models are kept
 * in owned record arrays and found by first match.
 */
#include "mabo/aws/awsform.h"

#include <memory>

#include "mabo/aws/awswindow.h"
#include "mabo/aws/system.h"
#include "mabo/com/utils.h"

namespace aws {

using mabo::MError;
using mabo::string;
using mabo::XMLNode;

Form::~Form() {
  // The components go first, while the form can still forget them.
  deletecomponents();
}

void Form::removecomponent(Component* c) {
  Component::removecomponent(c);
  // Walked backwards so erasing a record does not skip the one after it; every record naming c
  // goes.
  for (int i = inlines.count() - 1; i >= 0; --i)
    if (inlines[i]->component == c) inlines.erase(i);
}

Window* Form::loadwindow(XMLNode element) {
  Window* w = dynamic_cast<Window*>(loadcomponent(element));
  if (!w) throw MError("Form::loadwindow:loaded object is not window");
  return w;
}

Component* Form::make(XMLNode element) {
  Component* c = system->create(element.getname(), this);
  if (!c) {
    string text = "Form load: no creator knows the element \"";
    text << element.getname() << "\"";
    if (element.isvar("name")) text << " named \"" << element.getvarstring("name") << "\"";
    text << "\n";
    mabo::errwrite(text.cstr());
  }
  return c;
}

Component* Form::loadcomponent(XMLNode element) {
  Component* c = make(element);
  if (c) {
    c->loadprops(element, this);
    c->addeventhandler(this);
  }
  return c;
}

void Form::loadchildren(XMLNode element, ParentControl* parent) {
  for (int i = 0; i < element.getcount(); ++i) {
    XMLNode child = element.child(i);
    // A parent that reads the child element itself takes it, and no component is made for it.
    if (!parent || !parent->readschild(child)) loadelement(child, parent);
  }
}

namespace {

// Keeps the include chain and the depth right however the load ends.
struct NestingGuard {
  // Counts this element's level and remembers how long the include chain was on entry.
  NestingGuard(int& n, mabo::Strings& chain) : nesting(n), including(chain), count(chain.count()) { ++nesting; }
  ~NestingGuard() {
    --nesting;
    // Drops the fragment names added below this level, so a later sibling may include the same
    // fragment again.
    if (including.count() > count) including.eraselast(including.count() - count);
  }
  int& nesting;
  mabo::Strings& including;
  int count;
};

}  // namespace

Component* Form::loadelement(XMLNode element, ParentControl* parent) {
  NestingGuard guard(nesting, including);
  // The guard has already counted this element, so the 257th level is the first to fail.
  if (nesting > MAXNESTING)
    throw MError(mabo::fmtstr("Form::loadelement:nested too deeply:%s", element.getname().cstr()));
  if (element.getname() == "rep.include") {
    string name = element.getvarstring("name");
    // A fragment that includes itself, directly or through others, would
    // never end.
    if (including.indexof(name) >= 0)
      throw MError(mabo::fmtstr("Form::loadelement:fragment includes itself:%s", name.cstr()));
    XMLNode fragment = system->getxml(name);
    // Added before the fragment loads so the fragment's own includes see it; the guard of this
    // call removes it afterward.
    including.add(name);
    return loadelement(fragment, parent);
  }
  Component* c = make(element);
  initcomponent(c, element, parent);
  return c;
}

void Form::initcomponent(Component* c, XMLNode element, ParentControl* parent) {
  if (!c) return;
  Control* control = dynamic_cast<Control*>(c);
  // The parent is set before the properties load, and the parent's layout reads the element last,
  // after them.
  if (parent && control) control->setparent(parent);
  c->loadprops(element, this);
  c->addeventhandler(this);
  if (parent) parent->loadchildlayout(element, control);
}

void Form::addinline(const string& name, Component* c) {
  // The array owns the record once it holds it.
  std::unique_ptr<InlinePacker> p(new InlinePacker{name, c});
  inlines.add(p.get());
  p.release();
}

Component* Form::findinline(const string& name) {
  // With duplicate names the first one registered wins.
  for (InlinePacker* p : inlines)
    if (p->name == name) return p->component;
  return nullptr;
}

void Form::addmodel(const string& name, AbstractModel* model) {
  std::unique_ptr<FormModel> m(new FormModel{name, model});
  models.add(m.get());
  m.release();
}

AbstractModel* Form::findmodel(const string& name) {
  for (FormModel* m : models)
    if (m->name == name) return m->model;
  return nullptr;
}

Control* Form::findcontrol(Component* from, const string& name) {
  for (Component* c : from->components) {
    Control* control = dynamic_cast<Control*>(c);
    if (control && control->name == name) return control;
    // A control is tested before anything it owns, and its descendants before its later siblings.
    if (Control* found = findcontrol(c, name)) return found;
  }
  return nullptr;
}

}  // namespace aws
