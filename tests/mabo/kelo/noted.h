// An instance that logs its name when it is destroyed: tests see what the
// collector and the reference counts free, and when.
#pragma once

#include <string>
#include <vector>

#include "mabo/kelo/vm/klobj.h"

namespace kelotest {

struct Noted : kelo::klInstance {
  Noted(kelo::Runtime* rt, std::vector<std::string>* l, const char* n)
      : kelo::klInstance(rt, "Object.instance"), log(l), name(n) {}
  ~Noted() override { log->push_back(name); }
  std::vector<std::string>* log;
  std::string name;
};

}  // namespace kelotest
