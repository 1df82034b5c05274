#include "mabo/kelo/gui/klcomponent.h"

#include "mabo/kelo/vm/klrt.h"

namespace kelo {

klComponent::klComponent(Runtime* rt, klwProp* prop, const char* interfacename)
    : klObject(rt, interfacename), link(prop) {
  prop->wrapper = this;
  prop->handler = this;
  addref();  // the property's
}

klComponent::~klComponent() {
  // Only a property that let go of this object leads here; nothing else to
  // undo, and the component is never touched.
  if (link && link->wrapper == this) {
    link->wrapper = nullptr;
    link->handler = nullptr;
  }
}

const char* klComponent::classname() const { return "kelo::klComponent"; }

namespace {

// Takes the new reference before dropping the old one: h may be held only
// through the old handler.
void sethandlerref(klObject*& slot, klObject* h) {
  if (h) h->addref();
  klObject* old = slot;
  slot = h;
  if (old) old->release();
}

}  // namespace

// ---- klForm ----

klForm::~klForm() noexcept {
  guarded([this] { sethandler(nullptr); });
}

void klForm::sethandler(klObject* h) { sethandlerref(handler, h); }

void klForm::countrefs() {
  klObject::countrefs();
  if (handler) gccount(handler);
}

void klForm::markrefs() {
  klObject::markrefs();
  if (handler) gcmark(handler);
}

void klForm::droprefs() {
  klObject::droprefs();
  if (handler) gcunref(handler);
  handler = nullptr;
}

// ---- klApplicationClass ----

klApplicationClass::~klApplicationClass() noexcept {
  guarded([this] { sethandler(nullptr); });
}

void klApplicationClass::sethandler(klObject* h) { sethandlerref(handler, h); }

}  // namespace kelo
