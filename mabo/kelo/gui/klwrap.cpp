/*
 * Maps toolkit components to script wrappers and lets registered script component types create
 * components by name. wrapcomponent gives a component at most one wrapper, which it finds again
 * through the component's klwProp. A new wrapper comes from the registered ComponentTypes first,
 * then from CLASSROWS, and otherwise is a plain Component wrapper. The type registry is made on
 * first use or by initcomponenttypes and freed by freecomponenttypes; the awsCreator that
 * registercomponenttype installs on a system searches it when a component is asked for by name.
 */
#include "mabo/kelo/gui/klwrap.h"

#include <memory>

#include "mabo/com/arrays.h"
#include "mabo/kelo/gui/kltable.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klint.h"

namespace kelo {

namespace {

struct Registry {
  mabo::IObjArray<ComponentType> types;
  aws::System* creatorsystem = nullptr;  // the system the awsCreator was given to
};

std::unique_ptr<Registry>& registry() {
  // Null until initcomponenttypes or the first use through types(); freecomponenttypes sets it
  // back to null.
  static std::unique_ptr<Registry> r;
  return r;
}

Registry& types() {
  // Makes the registry on demand, so registering works before any init; componenttypecount does
  // not make one and reads 0 instead.
  if (!registry()) initcomponenttypes();
  return *registry();
}

template <class T, class W>
klComponent* wrapas(aws::Component* c, Runtime* rt, klwProp* p, const char* name) {
  // A row matches when c is a T or derives from one, which is why the rows must run from
  // subclasses to bases.
  return dynamic_cast<T*>(c) ? new W(rt, p, name) : nullptr;
}

struct ClassRow {
  klComponent* (*make)(aws::Component*, Runtime*, klwProp*, const char*);
  const char* interfacename;
};

// Subclasses before their bases: Table, ColorTable and SpeedButton
// (PaintControls) before PaintControl; Tree, HTMLView and CheckList
// (ScrolledPainters) before ScrolledPainter; every control before Control.
const ClassRow CLASSROWS[] = {
    {wrapas<aws::Window, klWindow>, "Window.instance"},
    {wrapas<aws::Form, klForm>, "Form.instance"},
    {wrapas<aws::ListBox, klListBox>, "ListBox.instance"},
    {wrapas<aws::PackedList, klPackedList>, "PackedList.instance"},
    {wrapas<aws::RadioGroup, klRadioGroup>, "RadioGroup.instance"},
    {wrapas<aws::ColorTable, klColorTable>, "ColorTable.instance"},
    {wrapas<aws::Button, klButton>, "Button.instance"},
    {wrapas<aws::SpeedButton, klSpeedButton>, "SpeedButton.instance"},
    {wrapas<aws::SpeedGroup, klSpeedGroup>, "SpeedGroup.instance"},
    {wrapas<aws::Edit, klEdit>, "Edit.instance"},
    {wrapas<aws::Memo, klMemo>, "Memo.instance"},
    {wrapas<aws::Label, klLabel>, "Label.instance"},
    {wrapas<aws::WrapLabel, klWrapLabel>, "WrapLabel.instance"},
    {wrapas<aws::Table, klTable>, "Table.instance"},
    {wrapas<aws::Tree, klTree>, "Tree.instance"},
    {wrapas<aws::MenuItem, klMenuItem>, "MenuItem.instance"},
    {wrapas<aws::Printer, klPrinter>, "Printer.instance"},
    {wrapas<aws::PaintControl, klPaintBox>, "PaintBox.instance"},
    {wrapas<aws::Timer, klTimer>, "Timer.instance"},
    {wrapas<aws::PropertyList, klPropertyList>, "PropertyList.instance"},
    {wrapas<aws::Console, klConsole>, "Console.instance"},
    {wrapas<aws::PageControl, klPager>, "Pager.instance"},
    {wrapas<aws::TrackBar, klTrackBar>, "TrackBar.instance"},
    {wrapas<aws::CheckBox, klCheckBox>, "CheckBox.instance"},
    {wrapas<aws::HTMLView, klHTMLView>, "HTMLView.instance"},
    {wrapas<aws::CheckList, klCheckList>, "CheckList.instance"},
    {wrapas<aws::ScrolledPainter, klScrolledPainter>, "ScrolledPainter.instance"},
    {wrapas<aws::Settings, klSettings>, "Settings.instance"},
    {wrapas<aws::Control, klControl>, "Control.instance"},
};

}  // namespace

// Replaces any registry there was, dropping the types registered before.
void initcomponenttypes() { registry().reset(new Registry); }

void freecomponenttypes() { registry().reset(); }

int componenttypecount() { return registry() ? registry()->types.count() : 0; }

void registercomponenttype(ComponentType* type, aws::System* system) {
  Registry& r = types();
  r.types.add(type);
  // Only the last system is remembered: registering with A, then B, then A again gives A a second
  // awsCreator; a null system adds none.
  if (system && r.creatorsystem != system) {
    system->addcreator(new awsCreator);
    r.creatorsystem = system;
  }
}

klObject* wrapcomponent(aws::Component* c, Runtime* rt) {
  if (!c) return makenull(rt);
  klwProp* prop = klwProp::obtain(c);
  // An existing wrapper is shared: the caller gets a new reference on it, never a second wrapper.
  if (prop->wrapper) return prop->wrapper->addref();
  // Registered types come first, so one of them can wrap a component that a built-in row would
  // also match.
  for (ComponentType* t : types().types)
    if (klComponent* w = t->makewrapper(c, rt)) return w;
  for (const ClassRow& row : CLASSROWS)
    if (klComponent* w = row.make(c, rt, prop, row.interfacename)) return w;
  return new klComponent(rt, prop, "Component.instance");
}

aws::Component* awsCreator::create(const mabo::string& name, aws::Component* owner, aws::System* system) {
  for (ComponentType* t : types().types) {
    // Only the first type of that name is tried; a later type of the same name is never reached,
    // even when the first one fails.
    if (!(t->gettypename() == name)) continue;
    aws::Component* c = t->create(owner, system);
    // Anything that is not a Control, including a null from create, yields null; a non-Control
    // component is deleted here.
    if (dynamic_cast<aws::Control*>(c)) return c;
    delete c;
    return nullptr;
  }
  return nullptr;
}

}  // namespace kelo
