#include "support/testsupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mabo/com/utils.h"

namespace fs = std::filesystem;

namespace mabotest {

TestSystem& testsystem() {
  static TestSystem* sys = new TestSystem;
  return *sys;
}

mabo::sFile testfolder() { return mabo::programfolder; }

mabo::sFile freshfolder(const char* name) {
  mabo::sFile f = testfolder().join(name);
  std::error_code ec;
  fs::remove_all(fs::path(mabo::nativepath(f.cstr()).cstr()), ec);
  fs::create_directories(fs::path(mabo::nativepath(f.cstr()).cstr()), ec);
  return f;
}

// Text mode: the file has CRLF line ends on Windows.
mabo::string diagnostics() { return mabo::readfile(testfolder().join("stderr").cstr(), "r"); }

void cleardiagnostics() { std::remove(mabo::nativepath(testfolder().join("stderr").cstr()).cstr()); }

void putfile(const mabo::sFile& path, const std::string& bytes) {
  std::ofstream o(mabo::nativepath(path.cstr()).cstr(), std::ios::binary | std::ios::trunc);
  o << bytes;
}

std::string getfile(const mabo::sFile& path) {
  std::ifstream i(mabo::nativepath(path.cstr()).cstr(), std::ios::binary);
  std::stringstream s;
  s << i.rdbuf();
  return s.str();
}

}  // namespace mabotest
