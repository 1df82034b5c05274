// A portable system object over the standard library's file system, and the
// process start that installs a system object. The Win32 back end has its
// own; native runs and the tests use this one.
#pragma once

#include "mabo/com/msystem.h"

namespace mabo {

// Windows wildcard match: '*' any run, '?' one character, letters without
// regard to case; "*.*" matches every name, also one without a dot.
bool wildcardmatch(const char* mask, const char* name);

class StdSystem : public MSystem {
 public:
  StdSystem() = default;
  string listfiles(const char* pattern) override;
  string listfolders(const char* pattern) override;
  void findfiles(const char* pattern, TCntVec<FileRec>& list) override;
  bool copyfile(const char* source, const char* target) override;
};

// Installs sys as the system object, routes reports to it, sets the program
// folder from the executable's path (argv0) and creates the global
// translation table.
void startsystem(MSystem* sys, const char* argv0);

}  // namespace mabo
