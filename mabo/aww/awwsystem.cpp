#include "mabo/aww/awwsystem.h"

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwdialogs.h"
#include "mabo/aww/awwmenu.h"
#include "mabo/aww/awwpicture.h"
#include "mabo/aww/w32dci.h"
#include "mabo/aww/w32gr.h"
#include "mabo/aww/w32init.h"

namespace aww {

awwSystem::awwSystem() {
  if (!wlib::w32instance()) wlib::w32init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
  initobjectatom();
  // Registering again fails harmlessly when a second system object is made.
  wlib::w32registerclass("awwWindow", awwwndproc, "");
  wlib::w32registerclass("awwControl", awwwndproc, "");
  wlib::w32registerclass("awwApplication", DefWindowProcW, "");
  HDC screen = GetDC(nullptr);
  ppix = GetDeviceCaps(screen, LOGPIXELSX);
  ppiy = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  fixedfont = new awwFont(new WinFont(&fonts, static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT))), this);
  varfont = new awwFont(new WinFont(&fonts, static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT))), this);
  for (int kind : {aws::CAP_EDIT, aws::CAP_LISTBOX, aws::CAP_PACKEDLIST, aws::CAP_BUTTON, aws::CAP_PLACE,
                   aws::CAP_PAGECONTROL, aws::CAP_PAGESHEET, aws::CAP_LABEL, aws::CAP_CHECKBOX, aws::CAP_RADIOGROUP,
                   aws::CAP_GROUPBOX, aws::CAP_MEMO, aws::CAP_WRAPLABEL, aws::CAP_TRACKBAR})
    caps.native[kind] = 1;
  appwindow =
      CreateWindowExW(0, L"awwApplication", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wlib::w32instance(), nullptr);
  hint.reset(new awwHintWindow(this));
}

awwSystem::~awwSystem() {
  finish();
  varfont = nullptr;
  fixedfont = nullptr;
  hint.reset();
  if (appwindow) DestroyWindow(appwindow);
}

void awwSystem::removecomponent(aws::Component* c) {
  System::removecomponent(c);
  if (static_cast<aws::Component*>(mainwindow) == c) mainwindow = nullptr;
  if (current && static_cast<aws::Component*>(current->owner) == c) current = nullptr;
}

aws::RealWindow* awwSystem::createwindow(aws::Window* w) {
  return static_cast<aws::RealWindow*>(new awwWindow(this, w));
}

bool awwSystem::processmessages() {
  MSG msg;
  bool pending = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    pending = true;
    if (msg.message == WM_QUIT) {
      quitting = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  deletequeued();
  if (!pending) {
    fire("onidle", onidle.ifset());
    // A short wait for the next message keeps an idle loop off the processor.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return pending;
}

void awwSystem::run() {
  while (!quitting) processmessages();
}

void awwSystem::quit() {
  quitting = true;
  PostQuitMessage(0);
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

void awwSystem::reporterror(const string& text) { wlib::WSystem().showerror(text); }

}  // namespace aww
