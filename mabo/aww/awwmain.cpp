/*
 * Starts the process: the library's services are made once and given the program's path, the Win32
 * layer and language manager start, then one system object is made and the application's main gets
 * it with an argv split from the command line after the program's name. The services point at the
 * system object only while it lives, and a guard clears that link even when main throws. An
 * awsError from the run is shown through the services, and winmain shows anything else in a
 * message box.
 */
#include "mabo/aww/awwmain.h"

#include <memory>

#include "mabo/aww/awwsystem.h"
#include "mabo/aww/w32gr.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/langman.h"
#include "mabo/com/msystem.h"
#include "mabo/com/stdsystem.h"
#include "mabo/com/xerror.h"

namespace aww {

namespace {

// Any control character or space counts as blank; the zero byte does not, so the skipping loop
// stops at the end of the text.
bool isblank(char c) { return (unsigned char)c >= 1 && (unsigned char)c <= 32; }

// Reported errors go to the services' error box.
void showreported(const char* text) {
  if (mabo::MSystem::systemobject) mabo::MSystem::systemobject->showerror(text);
}

void fatalbox(const mabo::string& text) {
  MessageBoxW(nullptr, mabo::cp1250towide(text.cstr()).c_str(), L"Fatal error", MB_ICONHAND);
}

}  // namespace

void splitcommandline(char* text, std::vector<char*>& argv) {
  char* p = text;
  for (;;) {
    while (isblank(*p)) ++p;
    if (!*p) break;
    // A quoted argument ends only at its closing quote, and an unclosed one runs to the end. For
    // example, a "b c" d gives a, b c and d, then the null entry.
    char stop = ' ';
    if (*p == '"') {
      stop = '"';
      ++p;
    }
    argv.push_back(p);
    while (*p && *p != stop) ++p;
    // The text ended inside an argument, which is already pushed, so there is nothing to cut.
    if (!*p) break;
    *p++ = 0;
  }
  argv.push_back(nullptr);
}

mabo::string commandarguments(const wchar_t* commandline) {
  const wchar_t* p = commandline ? commandline : L"";
  while (*p == L' ' || *p == L'\t') ++p;
  // The program's name is skipped: up to its closing quote when quoted, else up to the first
  // blank. Blanks after it are left for splitcommandline to skip.
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  return mabo::widetocp1250(p);
}

int runapplication(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show, const AppEntry& entry) {
  // Made once, never deleted: the services outlive everything.
  auto* services = new awwWinSystem;
  wchar_t path[512] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, 511);
  mabo::string exe = mabo::widetocp1250(path, int(n));
  mabo::startsystem(services, exe.cstr());
  mabo::messagecallback = showreported;
  wlib::w32init(instance, previous, cmdline, show);
  mabo::LanguageManager::init();
  int status = 0;
  try {
    initobjectatom();
    if (entry.prepare) entry.prepare();
    std::unique_ptr<awwSystem> system(new awwSystem);
    // Boxes belong to the system's windows while it lives, also when the
    // application's main ends in an exception.
    struct Link {
      awwWinSystem* services;
      // Runs on every way out of the try block, also when main throws, so the services never hold
      // a pointer to a deleted system object.
      ~Link() { services->system = nullptr; }
    } link{services};
    services->system = system.get();
    mabo::string args = commandarguments(GetCommandLineW());
    // A writable copy with its terminating zero, since splitcommandline cuts it in place; argv
    // points into it, so it must live until main returns.
    std::vector<char> text(args.cstr(), args.cstr() + args.length() + 1);
    std::vector<char*> argv;
    splitcommandline(text.data(), argv);
    // argc leaves out the closing null entry that splitcommandline adds.
    if (entry.main) status = entry.main(system.get(), int(argv.size()) - 1, argv.data());
    services->system = nullptr;
    system.reset();
    freeobjectatom();
  } catch (const aws::awsError& e) {
    services->showerror(e.getmessage());
  }
  wlib::w32exit();
  return status;
}

int winmain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show, const AppEntry& entry) {
  try {
    return runapplication(instance, previous, cmdline, show, entry);
  } catch (const mabo::MException& e) {
    fatalbox(e.getmessage());
  } catch (...) {
    fatalbox("Fatal unknown error");
  }
  return 0;
}

}  // namespace aww
