// Runs one source module, compiled in memory, on the standard natives and
// the prelude, and gives what it printed through the test class Print (a
// compile or load failure gives one line "!" and its message). A test file
// whose modules share a head (the program line and helper functions) runs
// them through a ModuleRunner.
#pragma once

#include <string>
#include <vector>

#include "kelotest.h"
#include "mabo/com/sfile.h"
#include "support/testsupport.h"

namespace kelotest {

// A path as a script's string literal (backslashes doubled).
inline std::string scriptpath(const mabo::sFile& f) {
  std::string s;
  for (const char* p = f.cstr(); *p; ++p) s += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
  return "\"" + s + "\"";
}

using Lines = std::vector<std::string>;

inline Lines runmodule(const std::string& folder, const std::string& source) {
  mabo::sFile dir = mabotest::freshfolder(folder.c_str());
  mabotest::putfile(dir.join("m.kl"), source);
  kelo::Runtime rt;
  rt.adddirectory(dir.cstr());
  try {
    startstd(rt, "");
  } catch (mabo::MException& e) {
    return {std::string("!") + e.getmessage().cstr()};
  }
  return printed();
}

// run(body) runs the module head + body in a fresh folder.
struct ModuleRunner {
  Lines operator()(const std::string& body) const { return runmodule(folder, head + body); }

  std::string folder;
  std::string head;
};

// The source of a script function name(x): the Strings x's iterator hands
// out up to the first other value, each followed by ";".
inline std::string iteratedtexts(const std::string& name) {
  return "function " + name +
         "(x) { var t = \"\"; var i = x.getIterator();\n"
         "  while (i.getValue() is String) { t = t + i.getValue() + \";\"; i.moveNext(); }\n"
         "  return t; }\n";
}

}  // namespace kelotest
