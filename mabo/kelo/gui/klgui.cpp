/*
 * Registers the GUI natives and creators, and keeps the process-wide system pointer the natives
 * use. setguisystem stores the pointer and attaches a GuiSystemProp to that system object. When
 * the prop ends, it clears the pointer and the system's timer calls. runapplication_native finds
 * the prop by name and uses its flag to run the loop once.
 */
#include "mabo/kelo/gui/klgui.h"

#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/kltable.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

void registerguimodule(Runtime* rt) {
// Each list entry becomes an addsub or addcreator call, in the list's order.
#define KELO_NATIVE(name, handler) rt->addsub(name, natives::handler);
#define KELO_CREATOR(name, creator) rt->addcreator(name, new creator);
#include "mabo/kelo/gui/klguinames.h"
#undef KELO_CREATOR
#undef KELO_NATIVE
}

namespace {

aws::System* thesystem = nullptr;

// Attached to the system object set: its end unsets it, so no native
// reaches a system object that is gone.
class GuiSystemProp : public aws::awsProp {
 public:
  static constexpr const char* NAME = "klguiSystem";
  explicit GuiSystemProp(aws::System* s) : awsProp(NAME), system(s) {}
  ~GuiSystemProp() override {
    // Clears only if this is still the current system, so a newer setguisystem stays intact.
    if (thesystem == system) thesystem = nullptr;
    forgettimercalls(system);
  }
  aws::System* system;
  bool looprun = false;  // set for good by the first runapplication_native
};

GuiSystemProp* guisystemprop() {
  aws::System* s = guisystem();
  // guisystem throws first when no system is set, so findprop runs only on a set system.
  return static_cast<GuiSystemProp*>(s->props[s->findprop(GuiSystemProp::NAME)]);
}

}  // namespace

aws::System* guisystem() {
  if (!thesystem) throw mabo::MError("No system object for the GUI");
  return thesystem;
}

void setguisystem(aws::System* system) {
  thesystem = system;
  if (system && system->findprop(GuiSystemProp::NAME) < 0) system->addprop(new GuiSystemProp(system));
}

void runapplication_native(Interpreter* ip) {
  GuiSystemProp* p = guisystemprop();
  // The flag lives in the prop, so a new system object starts with it unset.
  if (p->looprun) {
    ip->seterror("Application.run called twice");
    return;
  }
  p->looprun = true;
  p->system->run();
}

void dropapplicationhandler(aws::Component* c) {
  int i = c->findprop(klwProp::NAME);
  if (i < 0) return;
  // Components whose wrapper is not a klApplicationClass leave app null and are skipped.
  auto* link = dynamic_cast<klwProp*>(c->props[i]);
  if (auto* app = link ? dynamic_cast<klApplicationClass*>(link->wrapper) : nullptr)
    guarded([app] { app->sethandler(nullptr); });
}

void registerapplicationobject(Runtime* rt, aws::System* system) {
  setguisystem(system);
  rt->addapplicationinterface("ApplicationClass.instance");
  klApplicationClass* app = new klApplicationClass(rt, klwProp::obtain(system), "ApplicationClass.instance");
  rt->getsystem()->setprop("Application", app);
  app->release();  // the global and the klwProp hold it
}

}  // namespace kelo
