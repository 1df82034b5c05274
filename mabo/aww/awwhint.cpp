/*
 * Shows a hint as a popup under a control: show measures the text with the stock variable font,
 * wrapping at 200 pixels, and creates the window at the control's bottom-left corner in screen
 * coordinates. It then binds this object to the window through a window property. The window
 * procedure finds the object again through that property when it paints the yellow box and text.
 * hide removes the property before it destroys the window.
 */
#include "mabo/aww/awwhint.h"

#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/w32dci.h"
#include "mabo/aww/w32gr.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"

namespace aww {

namespace {

const wchar_t PROPERTY[] = L"awwHintWindow_object";
const UINT TEXTFORMAT = DT_WORDBREAK | DT_NOPREFIX;
const int MAXWIDTH = 200;

}  // namespace

awwHintWindow::awwHintWindow(awwSystem* system) : system(system) {
  wlib::w32registerclass("awwHintWindow", wndproc, "");
}

// With DT_CALCRECT and a fixed right edge, DrawTextW wraps at 200 pixels and sets the bottom to
// the text's height; the 3 extra pixels hold the frame.
SIZE awwHintWindow::measure(const mabo::string& t) {
  std::wstring w = mabo::cp1250towide(t.cstr());
  RECT r = {0, 0, MAXWIDTH, 0};
  HDC screen = GetDC(nullptr);
  {
    wlib::WinDC dc(screen);
    dc.font.select(GetStockObject(ANSI_VAR_FONT));
    DrawTextW(screen, w.c_str(), int(w.size()), &r, DT_CALCRECT | TEXTFORMAT);
  }
  // The WinDC has already gone out of scope here, so the font is deselected before the screen DC
  // is released.
  ReleaseDC(nullptr, screen);
  return SIZE{r.right + 3, r.bottom + 3};
}

void awwHintWindow::show(awwControl* c, const mabo::string& t) {
  // Hiding first keeps at most one hint window; the text is stored even when no window is made.
  hide();
  text = t;
  if (!c || !c->hwnd) return;
  SIZE s = measure(text);
  width = s.cx;
  height = s.cy;
  // The control's bottom-left corner.
  POINT p = {0, 0};
  ClientToScreen(c->hwnd, &p);
  p.y += c->getsize().h;
  hwnd = CreateWindowExW(0, L"awwHintWindow", L"awwHintWindow", WS_POPUP, p.x, p.y, width, height, system->appwindow,
                         nullptr, wlib::w32instance(), nullptr);
  if (!hwnd) return;
  control = c;
  SetPropW(hwnd, PROPERTY, this);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
}

void awwHintWindow::hide() {
  control = nullptr;
  if (!hwnd) return;
  RemovePropW(hwnd, PROPERTY);
  DestroyWindow(hwnd);
  hwnd = nullptr;
}

void awwHintWindow::hidefor(awwControl* c) {
  if (c && c == control) hide();
}

void awwHintWindow::paint(HWND wnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(wnd, &ps);
  {
    wlib::WinDC dc(hdc);
    SetBkMode(hdc, TRANSPARENT);
    dc.font.select(GetStockObject(ANSI_VAR_FONT));
    dc.brush.own(CreateSolidBrush(0x00FFFF));
    Rectangle(hdc, 1, 1, width - 1, height - 1);
    std::wstring w = mabo::cp1250towide(text.cstr());
    RECT r = {1, 1, width, height};
    DrawTextW(hdc, w.c_str(), int(w.size()), &r, TEXTFORMAT);
  }
  EndPaint(wnd, &ps);
}

LRESULT CALLBACK awwHintWindow::wndproc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A boundary to Windows: nothing thrown gets past it.
  try {
    auto* hint = static_cast<awwHintWindow*>(GetPropW(wnd, PROPERTY));
    if (hint && msg == WM_PAINT) hint->paint(wnd);
  } catch (...) {
  }
  return DefWindowProcW(wnd, msg, wparam, lparam);
}

}  // namespace aww
