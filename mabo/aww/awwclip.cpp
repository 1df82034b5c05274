// The clipboard and the popup menus of the system object. The clipboard
// holds Unicode text; the program's texts are Windows-1250.
#include <cstring>

#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"

namespace aww {

mabo::string awwSystem::getclipboardtext() {
  if (!OpenClipboard(appwindow)) return string();
  string out;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      out = mabo::widetocp1250(text);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return out;
}

void awwSystem::setclipboardtext(const mabo::string& text) {
  if (!OpenClipboard(appwindow)) return;
  // Emptied first, or the window does not own the clipboard it writes.
  EmptyClipboard();
  std::wstring wide = mabo::cp1250towide(text.cstr());
  size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = GlobalLock(block)) {
      std::memcpy(p, wide.c_str(), bytes);
      GlobalUnlock(block);
      if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

int awwSystem::popupmenu(const mabo::string& entries, int x, int y) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return -1;
  const char* p = entries.cstr();
  int id = 1024;
  while (*p) {
    const char* end = std::strchr(p, ';');
    size_t n = end ? size_t(end - p) : std::strlen(p);
    // Items longer than 4095 characters are cut there.
    string item(p, int(n > 4095 ? 4095 : n));
    if (item == "-")
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(menu, MF_STRING, UINT_PTR(id++), mabo::cp1250towide(item.cstr()).c_str());
    if (!end) break;
    p = end + 1;
  }
  lastcommand = -1;
  // Without the foreground and the message after it the menu does not close
  // when the user clicks elsewhere.
  SetForegroundWindow(appwindow);
  TrackPopupMenu(menu, TPM_LEFTBUTTON, x, y, 0, appwindow, nullptr);
  PostMessageW(appwindow, WM_NULL, 0, 0);
  try {
    drain();
  } catch (...) {
    reportcaught();
  }
  DestroyMenu(menu);
  return lastcommand < 1024 ? -1 : lastcommand - 1024;
}

int awwSystem::popupmenuatcursor(const mabo::string& entries) {
  POINT pt = {};
  GetCursorPos(&pt);
  return popupmenu(entries, pt.x, pt.y);
}

}  // namespace aww
