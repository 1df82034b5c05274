// The hint window: the back end's tooltip. One per system object, shown
// under a control while the mouse is over it, made anew for each control.
#pragma once

#include "mabo/aww/winapi.h"
#include "mabo/com/mstring.h"

namespace aww {

class awwControl;
class awwSystem;

class awwHintWindow {
 public:
  // Registers the window class.
  explicit awwHintWindow(awwSystem* system);
  ~awwHintWindow() { hide(); }
  awwHintWindow(const awwHintWindow&) = delete;
  awwHintWindow& operator=(const awwHintWindow&) = delete;

  // The text in lines of at most 200 pixels, under the control; the hint
  // never takes the activation.
  void show(awwControl* control, const mabo::string& text);
  void hide();
  // Hides the hint when it is that control's: its window or the control
  // itself is going.
  void hidefor(awwControl* c);

  // The measured text and the frame around it.
  static SIZE measure(const mabo::string& text);
  static LRESULT CALLBACK wndproc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);

  awwSystem* system;
  HWND hwnd = nullptr;
  // The control the hint is shown for, null while none is shown.
  awwControl* control = nullptr;
  mabo::string text;
  int width = 0;
  int height = 0;

 private:
  void paint(HWND wnd);
};

}  // namespace aww
