/*
 * Registers the back end's window classes and moves window texts across the Windows-1250 boundary:
 * names and texts are widened before each wide Win32 call and narrowed after reading. w32gettext
 * asks for the length first, then reads into a buffer one character wider to hold the terminator.
 */
#include "mabo/aww/w32dci.h"

#include <cstring>
#include <vector>

#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"

namespace wlib {

bool w32registerclass(const char* name, WNDPROC proc, const char* options) {
  std::wstring wname = mabo::cp1250towide(name);
  bool nobrush = options && std::strstr(options, "[nobrush]");
  WNDCLASSW wc = {};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = w32instance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // With NULL_BRUSH the default background erase paints nothing.
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(nobrush ? NULL_BRUSH : LTGRAY_BRUSH));
  wc.lpszClassName = wname.c_str();
  return RegisterClassW(&wc) != 0;
}

int w32textheight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Eight border heights are added; for example, a tmHeight of 13 with a one-pixel border gives
  // 21.
  return tm.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER);
}

int w32textlength(HWND wnd) { return int(SendMessageW(wnd, WM_GETTEXTLENGTH, 0, 0)); }

mabo::string w32gettext(HWND wnd) {
  int n = w32textlength(wnd);
  if (n <= 0) return mabo::string("");
  std::vector<wchar_t> buf(size_t(n) + 1, L'\0');
  int got = int(SendMessageW(wnd, WM_GETTEXT, WPARAM(n + 1), reinterpret_cast<LPARAM>(buf.data())));
  // The count Windows reports is clamped to 0..n, so the conversion never reads past what was
  // asked for.
  if (got < 0) got = 0;
  if (got > n) got = n;
  return mabo::widetocp1250(buf.data(), got);
}

void w32settext(HWND wnd, const char* text) {
  std::wstring w = mabo::cp1250towide(text);
  SendMessageW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
}

}  // namespace wlib
