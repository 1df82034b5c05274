// Helpers of the GUI binding tests: a runtime on the standard and GUI
// natives and their preludes, and a headless system whose first creator is
// the toolkit's standard one.
#pragma once

#include <string>

#include "mabo/aws/awsstdcreator.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/kelo/gui/klgui.h"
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

struct Installed {
  Installed() { aws::installstdcreator(); }
};

// Declared after the runtime, so its components (and their klwProps) go
// while the runtime still exists.
struct System : Installed, awh::HSystem {};

}  // namespace guitest
