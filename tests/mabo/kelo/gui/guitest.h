// Helpers of the GUI binding tests: a runtime on the standard and GUI
// natives and their preludes, and a headless system whose first creator is
// the toolkit's standard one.
#pragma once

#include <string>
#include <vector>

#include "mabo/aws/awsstdcreator.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klint.h"
#include "tests/mabo/kelo/kelotest.h"

namespace guitest {

inline std::string guipreludetext() { return mabo::readfile(MABO_KELO_GUIPRELUDE, "r").cstr(); }

// With gui false, the GUI prelude is not loaded: no wrapper finds its
// interface.
inline void startgui(kelo::Runtime& rt, bool gui = true) {
  kelo::registerklstd(&rt);
  kelo::registerklobjectnatives(&rt);
  kelo::registerguimodule(&rt);
  kelotest::loadtext(rt, kelotest::preludetext().c_str());
  if (gui) kelotest::loadtext(rt, guipreludetext().c_str());
  rt.loadall();
}

// A runtime as the start-up makes it: the global "Application" of system
// exists before anything loads, and source (a module's text, written as a
// file into a fresh folder named folder) loads with the preludes.
inline void startapp(kelo::Runtime& rt, aws::System& system, const char* folder, const char* source) {
  mabo::sFile dir = mabotest::freshfolder(folder);
  mabotest::putfile(dir.join("main.kl"), source);
  rt.adddirectory(dir.cstr());
  kelo::registerklstd(&rt);
  kelo::registerklobjectnatives(&rt);
  kelo::registerguimodule(&rt);
  kelo::registerapplicationobject(&rt, &system);
  kelotest::loadtext(rt, kelotest::preludetext().c_str());
  kelotest::loadtext(rt, guipreludetext().c_str());
  try {
    rt.loadall();
  } catch (mabo::MException& e) {
    ADD_FAILURE() << e.getmessage().cstr();
  }
}

struct Installed {
  Installed() { aws::installstdcreator(); }
};

// Declared after the runtime, so its components (and their klwProps) go
// while the runtime still exists.
struct System : Installed, awh::HSystem {};

// Natives called directly on a runtime with the GUI preludes and a system.
struct NativeCalls : testing::Test {
  NativeCalls() {
    startgui(rt);
    kelo::setguisystem(&sys);
    ip.runtime = &rt;
  }
  ~NativeCalls() override { kelo::freecomponenttypes(); }

  // Calls the native on self with the arguments (none: a call without
  // arguments); the references stay the caller's. True when it was taken.
  bool call(kelo::NativeHandler native, kelo::klObject* self, std::vector<kelo::klObject*> args = {}) {
    for (kelo::klObject* a : args) ip.push(a);
    ip.push(self);  // "this" above the arguments
    bool taken = native(&ip, int(args.size()));
    ip.dopop(taken ? 1 : int(args.size()) + 1);  // the result, or all that was pushed
    return taken;
  }

  kelo::Runtime rt;
  System sys;
  kelo::Interpreter ip;
};

}  // namespace guitest
