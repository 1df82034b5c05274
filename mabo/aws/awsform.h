// Forms: turn a form description (XML found in the system's repository by
// name) into live components. Each element name goes to the system's
// creators, the component reads its element, child elements become child
// controls placed by the parent's layout, and "rep.include" elements pull in
// another described fragment by name. The form owns every component it
// loaded and receives all their events, passing them on to its own
// receivers (and so to its script wrapper).
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/com/arrays.h"

namespace aws {

class Window;
class AbstractModel;

// A model registered in a form under a name; the form does not own it.
struct FormModel {
  mabo::string name;
  AbstractModel* model = nullptr;
};

// A component registered in a form under a name, for "inline" elements.
struct InlinePacker {
  mabo::string name;
  Component* component = nullptr;
};

class Form : public Component, public EventHandler {
 public:
  // Fragments may include fragments; a chain deeper than this, or one that
  // comes back to a fragment it is inside of, fails the load.
  static constexpr int MAXNESTING = 256;

  Form(Component* owner, System* system) : Component(owner, system) {}
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // A form has no data of its own.
  void loaddata(mabo::XMLNode) override {}
  void savedata(mabo::XMLNode) override {}
  // Also forgets a registered inline component that is being deleted.
  void removecomponent(Component* c) override;
  // An event of one of the form's components, dispatched again on the form.
  void handleevent(BaseEvent* e) override { dispatch(e); }

  // Loads a top-level element that must make a Window; MError
  // "Form::loadwindow:loaded object is not window" otherwise (a component
  // that was made stays owned by the form).
  Window* loadwindow(mabo::XMLNode element);
  // The component of one top-level element, null when no creator knows its
  // name (as for every element, the name is then written to the diagnostics
  // file); no parent, no layout, "rep.include" not followed.
  Component* loadcomponent(mabo::XMLNode element);
  // loadelement for every child element, in document order.
  void loadchildren(mabo::XMLNode element, ParentControl* parent);
  // One child element: a "rep.include" loads the fragment its "name"
  // attribute names in its place; anything else is created and initialised.
  // An element no creator knows is skipped with everything below it.
  Component* loadelement(mabo::XMLNode element, ParentControl* parent);
  // Parent, properties, the form as receiver, the parent's child layout.
  void initcomponent(Component* c, mabo::XMLNode element, ParentControl* parent);

  // Registrations must precede the load that uses them.
  void addinline(const mabo::string& name, Component* c);
  Component* findinline(const mabo::string& name);
  void addmodel(const mabo::string& name, AbstractModel* model);
  AbstractModel* findmodel(const mabo::string& name);

  // The first control of that name below the form, depth first over the
  // owned lists (so in the order of loading), or null.
  Control* search(const mabo::string& name) { return findcontrol(this, name); }
  static Control* findcontrol(Component* from, const mabo::string& name);

  mabo::IObjArray<FormModel> models;
  mabo::IObjArray<InlinePacker> inlines;

 private:
  // The component the system's creators make for the element, owned by the
  // form; null, reported in the diagnostics file, when none knows the name,
  // so the author of a form learns what it lacks.
  Component* make(mabo::XMLNode element);

  // The fragments being included, outermost first, and the depth of the
  // element being loaded.
  mabo::Strings including;
  int nesting = 0;
};

}  // namespace aws
