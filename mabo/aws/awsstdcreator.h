// The toolkit's own vocabulary of form elements: StdCreator turns element
// names into the standard controls (native or drawn ones, as the back end's
// capability flags say) and "layout" values into layouts; InlineControl, the
// element "inline", hosts a component the loading form registered by name.
// Any other name makes nothing, so a form load names the element it could
// not create.
#pragma once

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/system.h"

namespace aws {

class StdCreator : public Creator {
 public:
  // Names are compared exactly; the first matching row of the table wins.
  Component* create(const mabo::string& name, Component* owner, System* system) override;
  // "grid", "vlist", "hlist", "hflow", "1", "auto"; null for any other.
  Layout* createlayout(const mabo::string& name, ParentControl* parent) override;
};

// Registers StdCreator as the creator every system object makes first.
void installstdcreator();

// A container whose one child fills it: "inlined" names the component,
// registered in the loading form with Form::addinline, that moves in.
class InlineControl : public Place {
 public:
  InlineControl(Component* owner, System* system);
  // The container's own properties, then the move of the inlined component
  // (an unknown name leaves the container empty). The component keeps its
  // owner and is sized at the next arrangement.
  void loadprops(mabo::XMLNode element, Form* form) override;
};

}  // namespace aws
