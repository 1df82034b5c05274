#include "mabo/kelo/gui/klwprop.h"

#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

klwProp::~klwProp() {
  klComponent* w = wrapper;
  if (!w) return;
  wrapper = nullptr;
  w->link = nullptr;
  // A property is deleted from a component's destructor: an error of the
  // wrapper's destruction is reported there and goes no further.
  guarded([w] { w->release(); });
}

klwProp* klwProp::obtain(aws::Component* c) {
  int at = c->findprop(NAME);
  if (at >= 0)
    if (klwProp* p = dynamic_cast<klwProp*>(c->props[at])) return p;
  klwProp* p = new klwProp(c);
  c->addprop(p);
  return p;
}

}  // namespace kelo
