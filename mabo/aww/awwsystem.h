// The Win32 system object as far as the window peers and the drawing need
// it: the factory of window peers, pictures and fonts, the window being
// dispatched, the main and application windows, passes of the message loop,
// the screen's resolution and the font cache.
#pragma once

#include <memory>

#include "mabo/aws/system.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwfont.h"
#include "mabo/aww/awwhint.h"
#include "mabo/com/rcobject.h"

namespace aww {

class awwSystem : public aws::System {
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
  // One pass: dispatches what is pending and deletes the queued components;
  // with nothing pending it fires "onidle" and waits a little for messages.
  bool processmessages() override;
  void run() override;
  void quit() override;
  bool isquitting() override { return quitting; }
  void setmainwindow(aws::Window* w) override { mainwindow = w; }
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
  double getppmmx() override { return ppix / 25.4; }
  double getppmmy() override { return ppiy / 25.4; }

  // An error a notification threw, caught where the message came in; the
  // program goes on.
  virtual void reporterror(const string& text);

  static LRESULT CALLBACK subclassproc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return awwwndproc(wnd, msg, wparam, lparam);
  }

  // The window whose message is being dispatched, null between messages.
  awwWindow* current = nullptr;
  aws::Window* mainwindow = nullptr;
  HWND appwindow = nullptr;
  bool quitting = false;
  // Logical pixels per inch of the screen, read once.
  int ppix = 96;
  int ppiy = 96;
  // Every font description in use; the fonts below go first.
  WinFontMan fonts;
  mabo::PtrTo<awwFont> varfont;
  mabo::PtrTo<awwFont> fixedfont;
  // Shown by the hover steps of the controls.
  std::unique_ptr<awwHintWindow> hint;
};

}  // namespace aww
