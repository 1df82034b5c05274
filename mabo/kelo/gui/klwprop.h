// The link between a toolkit component and its script wrapper: a property
// named "klwProp" that the component owns and that holds one reference on
// the wrapper. A component has at most one; the wrapper points back at it
// and so learns when its component is gone (the link turns null and every
// native called on the wrapper then reports no match).
#pragma once

#include "mabo/aws/component.h"

namespace kelo {

class klComponent;

class klwProp : public aws::awsProp {
 public:
  static constexpr const char* NAME = "klwProp";

  explicit klwProp(aws::Component* c) : awsProp(NAME), component(c) {}
  // Detaches the wrapper and drops the property's reference on it.
  ~klwProp() override;

  // The component's klwProp, made and attached when missing. Only the first
  // property of that exact name counts; one that is not a klwProp (a
  // foreign property of the same name) is replaced.
  static klwProp* obtain(aws::Component* c);

  aws::Component* component;  // not owned
  klComponent* wrapper = nullptr;  // one reference; null until linked
};

}  // namespace kelo
