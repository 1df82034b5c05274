// Shared set-up of the test programs: a quiet system object whose messages
// are recorded, and a fresh program folder per run that holds "stderr".
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "mabo/com/langman.h"
#include "mabo/com/sfile.h"
#include "mabo/com/stdsystem.h"

namespace mabo {
// Readable failure output for strings.
inline void PrintTo(const string& s, std::ostream* os) { *os << '"' << s.cstr() << '"'; }
}  // namespace mabo

namespace mabotest {

class TestSystem : public mabo::StdSystem {
 public:
  void showinfo(mabo::string text) override { shown.push_back(text); }
  void showerror(mabo::string text) override {
    shown.push_back(text);
    errors.push_back(text);
  }
  void showwarning(mabo::string text) override { shown.push_back(text); }
  // Each file dialog is logged as "open pattern@folder" or "save ..." and
  // takes the next answer: a path, or "" (or none left) to cancel.
  bool openfiledialog(mabo::string pattern, const char* folder, mabo::string& out) override {
    return filedialog("open ", pattern, folder, out);
  }
  bool savefiledialog(mabo::string pattern, const char* folder, mabo::string& out) override {
    return filedialog("save ", pattern, folder, out);
  }
  std::vector<mabo::string> shown;
  std::vector<mabo::string> errors;  // those of them shown as errors
  std::vector<std::string> fileanswers;
  std::vector<std::string> filedialogs;

 private:
  bool filedialog(const char* kind, const mabo::string& pattern, const char* folder, mabo::string& out) {
    filedialogs.push_back(kind + std::string(pattern.cstr()) + "@" + folder);
    if (fileanswers.empty()) return false;
    std::string answer = fileanswers.front();
    fileanswers.erase(fileanswers.begin());
    out = mabo::string(answer.c_str());
    return !answer.empty();
  }
};

TestSystem& testsystem();
// The program folder of this run (a fresh temporary folder).
mabo::sFile testfolder();
// A new empty sub-folder of the program folder.
mabo::sFile freshfolder(const char* name);
// The diagnostics file's content; clearing it starts a test afresh.
mabo::string diagnostics();
void cleardiagnostics();
// Writes bytes to a file (binary), creating it.
void putfile(const mabo::sFile& path, const std::string& bytes);
std::string getfile(const mabo::sFile& path);

#ifndef _WIN32
// Runs f in a child process whose soft limit of the resource (RLIMIT_AS,
// RLIMIT_DATA) is bytes: the child's exit code is what f returns, -1 when
// it did not exit. The limit stays in the child; the test goes on unbound.
int inchildunder(int resource, uint64_t bytes, const std::function<int()>& f);
#endif

// A translation table with the given entries for the length of a test.
struct Translations {
  explicit Translations(const char* text) {
    if (!mabo::LanguageManager::instance) mabo::LanguageManager::init();
    mabo::LanguageManager::instance->readfile("");
    mabo::LanguageManager::instance->parse(text, testfolder());
  }
  ~Translations() { mabo::LanguageManager::instance->readfile(""); }
};

}  // namespace mabotest
