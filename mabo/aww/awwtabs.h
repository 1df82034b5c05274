// Peers of the tab control with its pages and of the track bar, on the
// common controls "SysTabControl32" and "msctls_trackbar32".
#pragma once

#include "mabo/aww/awwcontrol.h"

namespace aww {

class awwPageSheet;

class awwPageControl : public awwControl {
 public:
  awwPageControl(awwSystem* system, aws::Control* owner);

  bool isnative() override { return true; }
  void getcreateparams(CreateParams& p) override;
  void create() override;
  void ondestroy(awwMessage& m) override;
  void onbuttonup(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) override;
  void onsize(awwMessage& m, int width, int height) override;
  // TCN_SELCHANGE: a click or Ctrl+Tab chose another tab.
  void onnotify(awwMessage& m, NMHDR* header) override;
  // Ctrl+Tab and Ctrl+Shift+Tab step through the pages, also from the
  // controls on them.
  void onkeydown(awwMessage& m, aws::awsKey key) override;
  void forwardkeydown(awwMessage& m, aws::awsKey key) override;

  int getcur() override;
  void setcur(int index) override;
  void getpages(mabo::TCntVec<aws::PageSheet*>& out) override;

  // Called by the page's constructor; the tabs are filled again.
  void addpage(awwPageSheet* page);
  void removepage(awwPageSheet* page);
  // One tab per page, captions cut to 255 characters.
  void filltabs();
  // Shows the current page in the display area, hides the others, and
  // fires "onchange" when another page is shown than before.
  void updatepages();

  // Steps to the next (with Shift the previous) page for Ctrl+Tab.
  bool steptab(awwMessage& m);

  mabo::TCntVec<awwPageSheet*> pages;
  int cur = 0;
  // The page last shown, -1 while no window shows one.
  int shownindex = -1;
};

class awwPageSheet : public awwControl {
 public:
  // Registers with the parent when it is a page control's peer.
  awwPageSheet(awwSystem* system, awwControl* parentpeer, aws::Control* owner);
  ~awwPageSheet() override;

  void getcreateparams(CreateParams& p) override;
  string gettext() override { return text; }
  // The caption changes when the tabs are next filled.
  void settext(string t) override { text = t; }

  awwPageControl* pagecontrol = nullptr;
  string text;
};

class awwTrackBar : public awwControl {
 public:
  using awwControl::awwControl;

  bool isnative() override { return true; }
  void getcreateparams(CreateParams& p) override;
  void create() override;
  void ondestroy(awwMessage& m) override;
  void onhscroll(awwMessage& m, int request, int pos, HWND bar) override { checkchange(); }
  void onvscroll(awwMessage& m, int request, int pos, HWND bar) override { checkchange(); }

  int getmin() override;
  void setmin(int v) override;
  int getmax() override;
  void setmax(int v) override;
  int getcur() override;
  void setcur(int v) override;
  int getfrequency() override;
  void setfrequency(int v) override;
  bool getvertical() override { return vertical; }
  // Takes effect when the window is next made.
  void setvertical(bool on) override { vertical = on; }

  int minimum = 0;
  int maximum = 100;
  int position = 0;
  int frequency = 10;
  bool vertical = false;

 private:
  void readposition();
  void applyvalues();
  // Fires "onchange" when the window's position moved off the stored one.
  void checkchange();
};

}  // namespace aww
