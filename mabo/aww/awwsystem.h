// The Win32 system object as far as the window peers and the drawing need
// it: the factory of window peers, pictures and fonts, the window being
// dispatched, the main and application windows, passes of the message loop,
// the screen's resolution and the font cache, and the maker of the devices
// (printers, the MIDI output device, the process console).
#pragma once

#include <memory>
#include <vector>

#include "mabo/aws/system.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwfont.h"
#include "mabo/aww/awwhint.h"
#include "mabo/aww/w32gr.h"
#include "mabo/com/rcobject.h"

namespace aww {

class awwPrintDriver;
class awwSimpleTimer;
class awwStdConsole;
class awwSystem;

// The foundation's services with the toolkit's system object: boxes and
// file dialogs belong to its owner window (awwSystem::dialogowner), so they
// block it while they are up.
class awwWinSystem : public wlib::WSystem {
 public:
  explicit awwWinSystem(awwSystem* system = nullptr) : system(system) {}
  HWND getownerwindow() override;

  // Set while the system object lives.
  awwSystem* system;
};

// The system's text for the last error, for a raised awsError.
string lasterrortext();

class awwSystem : public aws::System, public awwObject {
 public:
  // Registers the window classes, makes the window property and the hidden
  // application window that owns every top-level window.
  awwSystem();
  ~awwSystem() override;

  void removecomponent(aws::Component* c) override;
  aws::RealWindow* createwindow(aws::Window* w) override;
  // The native controls' peers (made where the peers are).
  aws::RealEdit* createedit(aws::Edit* c) override;
  aws::RealListBox* createlistbox(aws::ListBox* c) override;
  aws::RealPackedList* createpackedlist(aws::PackedList* c) override;
  aws::RealButton* createbutton(aws::Button* c) override;
  aws::RealPlace* createplace(aws::Place* c) override;
  aws::RealPageControl* createpagecontrol(aws::PageControl* c) override;
  aws::RealPageSheet* createpagesheet(aws::PageControl* pc, aws::PageSheet* c) override;
  aws::RealLabel* createlabel(aws::Label* c) override;
  aws::RealCheckBox* createcheckbox(aws::CheckBox* c) override;
  aws::RealRadioGroup* createradiogroup(aws::RadioGroup* c) override;
  aws::RealGroupBox* creategroupbox(aws::GroupBox* c) override;
  aws::RealMemo* creatememo(aws::Memo* c) override;
  aws::RealWrapLabel* createwraplabel(aws::WrapLabel* c) override;
  aws::RealTrackBar* createtrackbar(aws::TrackBar* c) override;
  // The painted controls' peers (awwpaint, awwscroll).
  aws::RealPaintControl* createpaintcontrol(aws::PaintControl* c) override;
  aws::RealScrolledPainter* createscrolledpainter(aws::ScrolledPainter* c) override;
  aws::RealScrollBox* createscrollbox(aws::ScrollBox* c) override;
  // One pass: dispatches what is pending, tracks the hover, deletes the
  // queued components; with nothing pending it fires "onidle". It never
  // waits: scripts call it to refresh their wait windows.
  bool processmessages() override;
  // Passes until the quit message; an idle pass without an "onidle" handler
  // waits for input, at most 50 ms so hover, deletions and timers stay prompt.
  void run() override;
  // The application window's close posts the quit message.
  void quit() override;
  bool isquitting() override { return quitting; }
  void setmainwindow(aws::Window* w) override;
  aws::Window* getmainwindow() override { return mainwindow; }
  // A new font sharing the stock variable-pitch font's description.
  aws::Font* createfont() override;
  // The stock fonts, owned by the system; their handles are the system's.
  aws::Font* getsystemfont(bool variablepitch) override;
  aws::Picture* createpicture() override;
  aws::MenuItem* createmenuitem(aws::Component* owner) override;
  aws::OpenDialog* createopendialog() override;
  aws::SaveDialog* createsavedialog() override;
  aws::ColorDialog* createcolordialog() override;
  aws::Timer* createtimer(aws::Component* owner) override;
  void runsimpletimer(aws::SimpleTimerEvent* e, float seconds) override;
  void cancelsimpletimer(aws::SimpleTimerEvent* e) override;
  mabo::string gettitle() override;
  void settitle(const mabo::string& title) override;
  mabo::string getclipboardtext() override;
  void setclipboardtext(const mabo::string& text) override;
  // The index of the chosen text entry (separators not counted), or -1.
  int popupmenu(const mabo::string& entries, int x, int y) override;
  int popupmenuatcursor(const mabo::string& entries) override;
  aws::Printer* createprinter() override;
  // The MIDI mapper; null when it cannot be opened.
  aws::MidiOut* createmidiout() override;
  aws::Console* getconsole() override;
  // The local printers, enumerated on the first call.
  const awwPrintDriver& getprinters();
  void sleep(float seconds) override;
  void sleepms(int ms) override;
  double getppmmx() override { return ppix / 25.4; }
  double getppmmy() override { return ppiy / 25.4; }

  // The application window's procedure: the quit request and the commands
  // of popup menus.
  LRESULT wndproc(UINT msg, WPARAM wparam, LPARAM lparam) override;

  // An error a notification threw, caught where the message came in; the
  // program goes on.
  virtual void reporterror(const string& text);
  // Reports the exception being handled; called inside a catch (...) at a
  // boundary with Windows frames, so nothing crosses them.
  void reportcaught();

  // The drain, hover and deletion steps of a pass; true when a message was
  // taken. Popup menus run it alone.
  bool drain();
  // Enter and leave for the windows the mouse moved into and out of.
  void trackhover();
  // The cursor of a cursor kind, null for the kinds that hide the pointer.
  HCURSOR getcursor(int kind);
  // The top-level window that a modal window, a box or a common dialog
  // opened now blocks and belongs to: the window of the peer being
  // dispatched, else this program's active window (a timer's call, a popup
  // menu's command), else the main window; each only while it takes input.
  // The application window when there is none.
  HWND dialogowner();

  static LRESULT CALLBACK subclassproc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return awwwndproc(wnd, msg, wparam, lparam);
  }

  // The window whose message is being dispatched, null between messages. A
  // message sent while another is dispatched gives it back at its end.
  awwWindow* current = nullptr;
  aws::Window* mainwindow = nullptr;
  HWND appwindow = nullptr;
  bool quitting = false;
  // Arrow, cross, I-beam, wait, west-east, north-south and the hand.
  HCURSOR cursors[7] = {};
  // The last WM_COMMAND of the application window; -1 while a popup menu
  // waits for its choice.
  int lastcommand = -1;
  // The one-shot calls set and not fired yet; a timer message whose record
  // is not here is a stale one.
  std::vector<awwSimpleTimer*> simpletimers;
  // The windows under the mouse, innermost first, in the last and this pass.
  std::vector<HWND> oldchain;
  std::vector<HWND> newchain;
  // Logical pixels per inch of the screen, read once.
  int ppix = 96;
  int ppiy = 96;
  // Every font description in use; the fonts below go first.
  WinFontMan fonts;
  mabo::PtrTo<awwFont> varfont;
  mabo::PtrTo<awwFont> fixedfont;
  // Shown by the hover steps of the controls.
  std::unique_ptr<awwHintWindow> hint;
  std::unique_ptr<awwPrintDriver> printers;
  // Made on first use; a component of the system, which deletes it.
  awwStdConsole* console = nullptr;
};

}  // namespace aww
