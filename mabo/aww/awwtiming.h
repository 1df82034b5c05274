// Timestamps of the message loop for the benchmarks run under Wine. Only a
// build with MABO_TIMING_LOG has them: there the program appends to
// "timing.log" beside app.exe one line per event,
//
//   <100-ns ticks since 1601> dispatch+|dispatch-|paint+|paint- <msg> <class>
//   <100-ns ticks since 1601> pass|idle
//
// in wall-clock time, so the host can measure from the moment it launched
// the program. Without the option the hooks are empty and compile away.
#pragma once

#include "mabo/aww/winapi.h"

#ifdef MABO_TIMING_LOG

#include <cstdio>
#include <cwchar>

namespace aww::timing {

// Opened on first use; a log that cannot be opened leaves the hooks silent.
inline HANDLE logfile() {
  static HANDLE file = [] {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = n > 0 && n < MAX_PATH ? std::wcsrchr(path, L'\\') : nullptr;
    const wchar_t name[] = L"timing.log";
    if (!slash || size_t(slash + 1 - path) + sizeof name / sizeof *name > MAX_PATH) return INVALID_HANDLE_VALUE;
    std::wcscpy(slash + 1, name);
    return CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }();
  return file;
}

inline void note(const char* what, UINT msg, const char* cls) {
  HANDLE f = logfile();
  if (f == INVALID_HANDLE_VALUE) return;
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  char line[128];
  int n = msg || cls ? std::snprintf(line, sizeof line, "%llu %s %04x %s\n", ticks, what, msg, cls ? cls : "-")
                     : std::snprintf(line, sizeof line, "%llu %s\n", ticks, what);
  DWORD written;
  if (n > 0) WriteFile(f, line, DWORD(n < int(sizeof line) ? n : int(sizeof line) - 1), &written, nullptr);
}

// A pass of the loop; of the passes that found no message only the first
// after a busy one, as an idle loop passes twenty times a second or more.
inline void pass(bool taken) {
  static bool idle = false;
  if (!taken && idle) return;
  idle = !taken;
  note(taken ? "pass" : "idle", 0, nullptr);
}

// One dispatch, begin and end; the class is read at the begin, as a handler
// may destroy the window.
class Dispatch {
 public:
  Dispatch(UINT msg, HWND wnd) : msg(msg) {
    if (!GetClassNameA(wnd, cls, sizeof cls)) std::snprintf(cls, sizeof cls, "-");
    note(msg == WM_PAINT ? "paint+" : "dispatch+", msg, cls);
  }
  ~Dispatch() { note(msg == WM_PAINT ? "paint-" : "dispatch-", msg, cls); }
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;

 private:
  UINT msg;
  char cls[64];
};

}  // namespace aww::timing

#define AWW_TIMING_DISPATCH(msg, wnd) aww::timing::Dispatch awwtimingdispatch_(msg, wnd)
#define AWW_TIMING_PASS(taken) aww::timing::pass(taken)

#else

#define AWW_TIMING_DISPATCH(msg, wnd) ((void)0)
#define AWW_TIMING_PASS(taken) ((void)0)

#endif
