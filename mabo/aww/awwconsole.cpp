/*
 * Implements the console peer. Each print or read first asks Windows for a console, then checks
 * whether the standard handle is a console window: if it is, text crosses between Windows-1250 and
 * UTF-16 through the wide console calls; if not, raw bytes go through the file calls. trimline
 * strips what trails a read.
 */
#include "mabo/aww/awwconsole.h"

#include <string>

#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"

namespace aww {

namespace {

enum { READSIZE = 4095 };

// GetConsoleMode fails on a redirected handle (a file or pipe), which sends callers to the byte
// path.
bool isconsole(HANDLE h) {
  DWORD mode;
  return GetConsoleMode(h, &mode) != 0;
}

}  // namespace

awwStdConsole::awwStdConsole(awwSystem* system) : Console(system, system) {}

void awwStdConsole::print(const mabo::string& text) {
  // Fails harmlessly when the process has a console already.
  AllocConsole();
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (isconsole(out)) {
    std::wstring w = mabo::cp1250towide(text.cstr(), text.length());
    WriteConsoleW(out, w.c_str(), DWORD(w.size()), &written, nullptr);
  } else {
    WriteFile(out, text.cstr(), DWORD(text.length()), &written, nullptr);
  }
}

mabo::string awwStdConsole::readln() {
  AllocConsole();
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD got = 0;
  if (isconsole(in)) {
    wchar_t buffer[READSIZE + 1];
    if (!ReadConsoleW(in, buffer, READSIZE, &got, nullptr)) return mabo::string();
    // The count read is passed along, so the buffer needs no terminator.
    mabo::string text = mabo::widetocp1250(buffer, int(got));
    return trimline(text.cstr(), text.length());
  }
  char buffer[READSIZE + 1];
  if (!ReadFile(in, buffer, READSIZE, &got, nullptr)) return mabo::string();
  return trimline(buffer, int(got));
}

mabo::string trimline(const char* text, int length) {
  while (length > 0 && (unsigned char)text[length - 1] >= 1 && (unsigned char)text[length - 1] <= 32) --length;
  return mabo::string(text, length);
}

}  // namespace aww
