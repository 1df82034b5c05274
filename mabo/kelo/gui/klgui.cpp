#include "mabo/kelo/gui/klgui.h"

#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/kltable.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

void registerguimodule(Runtime* rt) {
#define KELO_NATIVE(name, handler) rt->addsub(name, natives::handler);
#define KELO_CREATOR(name, creator) rt->addcreator(name, new creator);
#include "mabo/kelo/gui/klguinames.h"
#undef KELO_CREATOR
#undef KELO_NATIVE
}

void registerapplicationobject(Runtime* rt, aws::System* system) {
  rt->addapplicationinterface("ApplicationClass.instance");
  klApplicationClass* app = new klApplicationClass(rt, klwProp::obtain(system), "ApplicationClass.instance");
  rt->getsystem()->setprop("Application", app);
  app->release();  // the global and the klwProp hold it
}

}  // namespace kelo
