// The script side of the interpreter benchmarks: a runtime with the
// standard natives and the binding prelude, and one source module compiled
// in memory and loaded into it.
#pragma once

#include <memory>

#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

namespace benchkelo {

// Loads the source as a module named name (its header's name wins); the
// caller fetches the module object from the system object by that name.
inline void loadsource(kelo::Runtime& rt, const char* source, const char* name) {
  kelo::registerklstd(&rt);
  kelo::registerklobjectnatives(&rt);
  mabo::string prelude = mabo::readfile(MABO_KELO_PRELUDE, "r");
  gram::TextCursor p(prelude.cstr());
  rt.loadsections(p);
  std::unique_ptr<kelo::P_Module> m(kelo::parsemodule(mabo::string(source)));
  mabo::string text = kelo::compilemodule(m.get(), name);
  gram::TextCursor c(text.cstr());
  rt.loadsections(c);
  rt.loadall();
}

}  // namespace benchkelo
