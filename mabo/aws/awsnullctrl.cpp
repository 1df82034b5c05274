/*
 * Gives each null control a windowless peer of its own, which forgets its parent when that parent
 * goes.
 */
#include "mabo/aws/awsnullctrl.h"

namespace aws {

void RealNullControl::removecomponent(Component* c) {
  if (parent && static_cast<Component*>(parent) == c) parent = nullptr;
}

NullControl::NullControl(Component* owner, System* system) : Control(owner, system) {
  setrealcontrol(new RealNullControl);
}

}  // namespace aws
