/*
 * Implements the Win32 system object. The constructor readies the module instance, the window
 * classes, the stock cursors and fonts and the screen's resolution, then makes the application
 * window and points the object's own hwnd at it. The factories hand out peers, fonts, dialogs and
 * devices, and removecomponent clears the system's own pointers to a component that leaves.
 * wndproc turns the application window's close into the quit message and records popup-menu
 * commands, catching every exception at that Windows boundary through reportcaught. The destructor
 * finishes the components before it drops the fonts, the timers and the application window they
 * use.
 */
#include "mabo/aww/awwsystem.h"

#include <exception>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwconsole.h"
#include "mabo/aww/awwdialogs.h"
#include "mabo/aww/awwmenu.h"
#include "mabo/aww/awwmidi.h"
#include "mabo/aww/awwpicture.h"
#include "mabo/aww/awwprint.h"
#include "mabo/aww/awwtimer.h"
#include "mabo/aww/w32dci.h"
#include "mabo/aww/w32gr.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace aww {

namespace {

// A second system object (the tests make one per case) finds the class
// registered already; anything else is an error.
void registerclass(const char* name, WNDPROC proc, const char* options) {
  // A false result with ERROR_CLASS_ALREADY_EXISTS counts as success; any other failure raises
  // awsError with the system's text.
  if (!wlib::w32registerclass(name, proc, options) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw aws::awsError(lasterrortext());
}

// A window of this thread that input can reach now.
bool takesinput(HWND wnd) {
  // A window of another thread never counts, even when it is visible and enabled.
  return wnd && IsWindow(wnd) && IsWindowVisible(wnd) && IsWindowEnabled(wnd) &&
         GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId();
}

}  // namespace

string lasterrortext() {
  DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
  // through &text, hence the cast; n is its length in characters, 0 on failure.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // With no system message for the code, the number itself is shown, e.g. "Windows error 1234".
  string r = n ? mabo::widetocp1250(text, int(n)) : mabo::fmtstr("Windows error %u", unsigned(code));
  if (text) LocalFree(text);
  return r;
}

awwSystem::awwSystem() {
  // Without the foundation's start-up, it runs here with this module's handle and SW_SHOW.
  if (!wlib::w32instance()) wlib::w32init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
  initobjectatom();
  for (int i = 0; i < aws::CAP_COUNT; ++i) caps.native[i] = 1;
  static const int stock[6] = {32512, 32515, 32513, 32514, 32644, 32645};
  // The six stock ids fill cursors[0] to cursors[5]; cursors[6] comes from this module's own
  // resource.
  for (int i = 0; i < 6; ++i) cursors[i] = LoadCursorW(nullptr, MAKEINTRESOURCEW(stock[i]));
  cursors[6] = LoadCursorW(wlib::w32instance(), L"HANDGRAB");
  registerclass("awwWindow", awwwndproc, "");
  registerclass("awwWindow_nobrush", awwwndproc, "[nobrush]");
  registerclass("awwControl", awwwndproc, "");
  HDC screen = GetDC(nullptr);
  // Read once; getppmmx divides by 25.4, so 96 ppi gives about 3.78 pixels per millimetre.
  ppix = GetDeviceCaps(screen, LOGPIXELSX);
  ppiy = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  fixedfont = new awwFont(new WinFont(&fonts, static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT))), this);
  varfont = new awwFont(new WinFont(&fonts, static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT))), this);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = awwwndproc;
  wc.hInstance = wlib::w32instance();
  wc.lpszClassName = L"awwSystem";
  // Registered here directly through the wide API without options, unlike the three classes above.
  if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) throw aws::awsError(lasterrortext());
  // No area, but visible: the task-bar entry and the owner of every
  // top-level window.
  appwindow = CreateWindowExW(0, L"awwSystem", L"",
                              WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                              nullptr, wlib::w32instance(), nullptr);
  hwnd = appwindow;
  // attach runs only when the window was made.
  if (hwnd) attach();
  hint.reset(new awwHintWindow(this));
}

awwSystem::~awwSystem() {
  // The components go first, while the application window and the font
  // cache they use are whole.
  finish();
  varfont = nullptr;
  fixedfont = nullptr;
  hint.reset();
  // Calls never fired: the records go, the events are their owners'.
  for (awwSimpleTimer* rec : simpletimers) {
    // The timer id is the record's address, so each record kills its own timer.
    KillTimer(appwindow, UINT_PTR(rec));
    delete rec;
  }
  simpletimers.clear();
  detach();
  if (appwindow) DestroyWindow(appwindow);
  appwindow = hwnd = nullptr;
}

void awwSystem::removecomponent(aws::Component* c) {
  System::removecomponent(c);
  // Each pointer the system keeps to the leaving component is cleared; a later getconsole makes a
  // new console.
  if (static_cast<aws::Component*>(mainwindow) == c) mainwindow = nullptr;
  if (current && static_cast<aws::Component*>(current->owner) == c) current = nullptr;
  if (static_cast<aws::Component*>(console) == c) console = nullptr;
}

aws::RealWindow* awwSystem::createwindow(aws::Window* w) {
  return static_cast<aws::RealWindow*>(new awwWindow(this, w));
}

void awwSystem::setmainwindow(aws::Window* w) {
  // A null window or one that cannot be main leaves the main window unchanged.
  if (w && w->canbemain()) mainwindow = w;
}

aws::Font* awwSystem::createfont() { return new awwFont(varfont->font, this); }

aws::Font* awwSystem::getsystemfont(bool variablepitch) {
  return variablepitch ? varfont.get() : fixedfont.get();
}

aws::Picture* awwSystem::createpicture() { return new awwPicture; }

aws::MenuItem* awwSystem::createmenuitem(aws::Component* owner) { return new awwMenuItem(owner, this); }

aws::OpenDialog* awwSystem::createopendialog() { return new awwOpenDialog(this); }
aws::SaveDialog* awwSystem::createsavedialog() { return new awwSaveDialog(this); }
aws::ColorDialog* awwSystem::createcolordialog() { return new awwColorDialog(this); }
aws::Printer* awwSystem::createprinter() { return new awwPrinter(this); }

aws::MidiOut* awwSystem::createmidiout() {
  auto* device = new awwMidiOut;
  // A device that failed to open is deleted, and the caller gets null.
  if (device->isopen()) return device;
  delete device;
  return nullptr;
}

aws::Console* awwSystem::getconsole() {
  if (!console) console = new awwStdConsole(this);
  return console;
}

const awwPrintDriver& awwSystem::getprinters() {
  if (!printers) printers.reset(new awwPrintDriver);
  return *printers;
}

mabo::string awwSystem::gettitle() {
  if (!appwindow) return string();
  int n = GetWindowTextLengthW(appwindow);
  // One extra character for the terminator; n is then re-read as the count actually copied.
  std::wstring text(size_t(n) + 1, L'\0');
  n = GetWindowTextW(appwindow, text.data(), n + 1);
  return mabo::widetocp1250(text.c_str(), n);
}

void awwSystem::settitle(const mabo::string& title) {
  if (!appwindow) return;
  std::wstring text = mabo::cp1250towide(title.cstr());
  SendMessageW(appwindow, WM_SETTEXT, 0, LPARAM(text.c_str()));
}

HCURSOR awwSystem::getcursor(int kind) {
  switch (kind) {
    case 0:
    case 2:
      return cursors[0];
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      // Kinds 3 to 8 map to cursors[1] to cursors[6]: kind 5 gives cursors[3]. Kind 1 and any
      // other kind give null.
      return cursors[kind - 2];
    default:
      return nullptr;
  }
}

LRESULT awwSystem::wndproc(UINT msg, WPARAM wparam, LPARAM lparam) {
  awwMessage m(msg, wparam, lparam, hwnd);
  try {
    // The quit message is posted before the return below, so dodefault never sees WM_CLOSE.
    if (msg == WM_CLOSE) PostQuitMessage(0);
    // The command id of the chosen popup-menu entry, left for the waiting popup menu.
    if (msg == WM_COMMAND) lastcommand = LOWORD(wparam);
    if (msg == WM_CLOSE) {
      // The window stays: it owns the top-level windows until the end.
      return 0;
    }
    dodefault(m);
  } catch (...) {
    // No exception crosses back into Windows: it is reported, and the message's result is 0.
    reportcaught();
    return 0;
  }
  return m.result;
}

HWND awwSystem::dialogowner() {
  if (current && takesinput(current->hwnd)) return current->hwnd;
  HWND active = GetActiveWindow();
  // The application window is skipped here: it has no area to own a box visibly.
  if (active != appwindow && takesinput(active)) return active;
  if (mainwindow)
    if (auto* peer = dynamic_cast<awwWindow*>(mainwindow->getrealwindow()))
      if (takesinput(peer->hwnd)) return peer->hwnd;
  return appwindow;
}

HWND awwWinSystem::getownerwindow() { return system ? system->dialogowner() : nullptr; }

// A temporary foundation object tied to this system shows the box, owned by dialogowner's window.
void awwSystem::reporterror(const string& text) { awwWinSystem(this).showerror(text); }

void awwSystem::reportcaught() {
  shiftstate.clear();
  try {
    // Rethrowing the active exception sorts it by type, so this must only run inside a handler.
    throw;
  } catch (const mabo::MException& e) {
    // As showexception does, with the box through the overridable path.
    mabo::errwrite(e.getmessage().cstr());
    reporterror(e.getmessage());
  } catch (mabo::XError& e) {
    // An XError already reported is not shown a second time.
    if (!e.reported) e.report();
  } catch (const std::exception& e) {
    reporterror(e.what());
  } catch (...) {
    reporterror("Unknown error");
  }
}

}  // namespace aww
