/*
 * Implements the helpers declared in testsupport.h: the one TestSystem of the process, folders
 * under the run's program folder, the diagnostics file "stderr", binary file reads and writes,
 * and, off Windows, running a function in a forked child under a lowered resource limit. Every
 * path helper builds on mabo::programfolder, so it works only after the test entry has set that
 * folder.
 */
#include "support/testsupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "mabo/com/utils.h"

namespace fs = std::filesystem;

namespace mabotest {

TestSystem& testsystem() {
  // Allocated on first use and never deleted, so the reference stays valid until the process ends.
  static TestSystem* sys = new TestSystem;
  return *sys;
}

mabo::sFile testfolder() { return mabo::programfolder; }

mabo::sFile freshfolder(const char* name) {
  mabo::sFile f = testfolder().join(name);
  std::error_code ec;
  // Errors go into ec and are ignored, so a missing folder is fine; a folder left by an earlier
  // test of the same name is emptied.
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

#ifndef _WIN32
int inchildunder(int resource, uint64_t bytes, const std::function<int()>& f) {
  pid_t pid = fork();
  if (pid == 0) {
    struct rlimit r;
    // The exit code left when the limit cannot be read or set, in which case f never runs.
    int code = 126;
    if (getrlimit(resource, &r) == 0) {
      // An unlimited hard limit takes bytes as it stands; otherwise bytes is clamped to the hard
      // limit, since a soft limit above it cannot be set.
      r.rlim_cur = r.rlim_max == RLIM_INFINITY ? bytes : std::min<rlim_t>(bytes, r.rlim_max);
      if (setrlimit(resource, &r) == 0) code = f();
    }
    _exit(code);  // no exit handlers: they belong to the parent
  }
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal all give -1.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace mabotest
