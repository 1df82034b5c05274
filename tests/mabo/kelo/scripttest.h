// Runs one source module, compiled in memory, on the standard natives and
// the prelude, and gives what it printed through the test class Print (a
// compile or load failure gives one line "!" and its message).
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

inline std::vector<std::string> runmodule(const std::string& folder, const std::string& source) {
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

}  // namespace kelotest
