/*
 * Peers of the tab control, its page sheets and the track bar. Each page sheet joins its page
 * control's list on construction and leaves it on destruction; the tab items are rebuilt from the
 * pages' texts, so tab i always names page i. updatepages hides every shown page, then sizes the
 * current one to the tab control's display area, creates its window on the first show and fires
 * "onchange" when the shown index moved. The track bar keeps its range, position and tick
 * frequency in fields, applies them all whenever one changes and reads the position back on every
 * getter and before its window goes.
 */
#include "mabo/aww/awwtabs.h"

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"

namespace aww {

namespace {

// Registers the common control classes of that kind, once each; systems
// without InitCommonControlsEx get them all the old way.
void initcommon(DWORD classes) {
  INITCOMMONCONTROLSEX record = {};
  record.dwSize = sizeof record;
  record.dwICC = classes;
  // A failing InitCommonControlsEx falls back to InitCommonControls, which registers every class.
  if (!InitCommonControlsEx(&record)) InitCommonControls();
}

// Captions longer than this are cut before conversion: a 300-character page text gives a
// 255-character tab.
const int MAXCAPTION = 255;

}  // namespace

// ---- awwPageControl ----

awwPageControl::awwPageControl(awwSystem* system, aws::Control* owner) : awwControl(system, owner) {
  initcommon(ICC_TAB_CLASSES);
}

void awwPageControl::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "SysTabControl32";
  p.style |= TCS_HOTTRACK | WS_CLIPCHILDREN;
}

void awwPageControl::create() {
  // The base makes the pages' windows with the other children.
  awwControl::create();
  filltabs();
  // The first tab is selected, and updatepages then reads that back as the current index.
  SendMessageW(hwnd, TCM_SETCURSEL, 0, 0);
  updatepages();
}

void awwPageControl::ondestroy(awwMessage& m) {
  // The window's index is saved so getcur still answers without a window; shownindex -1 makes the
  // next window's first updatepages see a change.
  cur = getcur();
  shownindex = -1;
  awwControl::ondestroy(m);
}

void awwPageControl::onbuttonup(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) {
  awwControl::onbuttonup(m, x, y, button, shift);
  updatepages();
}

void awwPageControl::onsize(awwMessage& m, int width, int height) {
  awwControl::onsize(m, width, height);
  updatepages();
}

void awwPageControl::onnotify(awwMessage& m, NMHDR* header) {
  // TCN_SELCHANGE is a negative code, so it is compared as UINT.
  if (header->code == UINT(TCN_SELCHANGE)) updatepages();
}

int awwPageControl::getcur() {
  // With a window its selection is the truth; without one, the stored index.
  if (hwnd) cur = int(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
  return cur;
}

void awwPageControl::setcur(int index) {
  cur = index;
  if (hwnd) SendMessageW(hwnd, TCM_SETCURSEL, index, 0);
  updatepages();
}

void awwPageControl::getpages(mabo::TCntVec<aws::PageSheet*>& out) {
  out.clear();
  for (awwPageSheet* p : pages)
    if (auto* sheet = dynamic_cast<aws::PageSheet*>(p->owner)) out.add(sheet);
}

void awwPageControl::addpage(awwPageSheet* page) {
  // Its window waits for the page to be shown: the toolkit page is still
  // being made and has no peer yet.
  pages.add(page);
  children.add(page);
  if (hwnd) filltabs();
}

bool awwPageControl::steptab(awwMessage& m) {
  // Only Ctrl+Tab: GetKeyState is negative while a key is down.
  if (!hwnd || m.msg != WM_KEYDOWN || m.wparam != VK_TAB || GetKeyState(VK_CONTROL) >= 0) return false;
  int n = pages.count();
  if (n == 0) return false;
  int index = getcur();
  // Adding n-1 steps back without going negative: with 3 pages at index 2, Tab gives (2+1)%3 = 0
  // and Shift+Tab gives (2+2)%3 = 1; no selection starts at 0.
  int next = index < 0 ? 0 : (index + (GetKeyState(VK_SHIFT) < 0 ? n - 1 : 1)) % n;
  SendMessageW(hwnd, TCM_SETCURSEL, next, 0);
  updatepages();
  m.done = true;
  return true;
}

void awwPageControl::onkeydown(awwMessage& m, aws::awsKey key) {
  awwControl::onkeydown(m, key);
  steptab(m);
}

void awwPageControl::forwardkeydown(awwMessage& m, aws::awsKey key) {
  // A key forwarded from inside a page tries Ctrl+Tab first, so it works while a page holds the
  // focus.
  if (!steptab(m)) awwControl::forwardkeydown(m, key);
}

void awwPageControl::removepage(awwPageSheet* page) {
  int i = pages.find(page);
  if (i < 0) return;
  pages.erase(i);
  // Only the shown page's removal resets shownindex.
  if (shownindex == i) shownindex = -1;
  if (hwnd) filltabs();
}

void awwPageControl::filltabs() {
  // Every tab is deleted and reinserted in page order, so tab i names page i.
  SendMessageW(hwnd, TCM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < pages.count(); ++i) {
    const string& t = pages[i]->text;
    std::wstring caption = mabo::cp1250towide(t.cstr(), t.length() > MAXCAPTION ? MAXCAPTION : t.length());
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = &caption[0];
    SendMessageW(hwnd, TCM_INSERTITEMW, i, LPARAM(&item));
  }
}

void awwPageControl::updatepages() {
  for (awwPageSheet* p : pages)
    if (p->shown) {
      p->shown = false;
      if (p->hwnd) ShowWindow(p->hwnd, SW_HIDE);
    }
  int index = getcur();
  // Without a window an index may name no page: nothing is shown then.
  if (index >= 0 && index < pages.count()) {
    awwPageSheet* page = pages[index];
    page->shown = true;
    if (hwnd) {
      RECT r;
      GetClientRect(hwnd, &r);
      SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, LPARAM(&r));
      page->x = r.left;
      page->y = r.top;
      page->w = r.right - r.left + 1;
      page->h = r.bottom - r.top + 1;
      // The page's window is made on its first show, once its toolkit page has a peer.
      if (!page->hwnd) page->create();
      SetWindowPos(page->hwnd, nullptr, page->x, page->y, page->w, page->h, SWP_SHOWWINDOW | SWP_NOZORDER);
    }
  }
  // Without a window no event fires and shownindex is kept.
  if (!hwnd) return;
  int before = shownindex;
  shownindex = index >= 0 && index < pages.count() ? index : -1;
  if (shownindex == before) return;
  if (auto* pc = dynamic_cast<aws::PageControl*>(owner)) pc->fire("onchange", pc->onchange.ifset());
}

// ---- awwPageSheet ----

awwPageSheet::awwPageSheet(awwSystem* system, awwControl* parentpeer, aws::Control* owner)
    : awwControl(system, owner) {
  shown = false;
  // A sheet joins only a page control's peer; under anything else its parent stays unset.
  pagecontrol = dynamic_cast<awwPageControl*>(parentpeer);
  if (pagecontrol) {
    parent = pagecontrol;
    pagecontrol->addpage(this);
  }
}

awwPageSheet::~awwPageSheet() {
  // Only a sheet still parented to its page control leaves the list.
  if (pagecontrol && parent == pagecontrol) pagecontrol->removepage(this);
}

void awwPageSheet::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "awwWindow";
}

// ---- awwTrackBar ----

void awwTrackBar::getcreateparams(CreateParams& p) {
  // The bar classes must be registered before a window of that class is made.
  initcommon(ICC_BAR_CLASSES);
  awwControl::getcreateparams(p);
  p.classname = "msctls_trackbar32";
  p.style |= TBS_AUTOTICKS | (vertical ? TBS_VERT : 0);
}

void awwTrackBar::create() {
  awwControl::create();
  // The stored range, position and frequency reach the window once it exists.
  applyvalues();
}

void awwTrackBar::ondestroy(awwMessage& m) {
  // The user's position is read before the window goes, so it survives a recreation.
  readposition();
  awwControl::ondestroy(m);
}

void awwTrackBar::readposition() {
  if (hwnd) position = int(SendMessageW(hwnd, TBM_GETPOS, 0, 0));
}

void awwTrackBar::applyvalues() {
  if (!hwnd) return;
  SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, minimum);
  SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, maximum);
  // The range is set without a redraw, and only setting the position redraws.
  SendMessageW(hwnd, TBM_SETPOS, TRUE, position);
  SendMessageW(hwnd, TBM_SETTICFREQ, frequency, 0);
}

void awwTrackBar::checkchange() {
  int before = position;
  readposition();
  // "onchange" fires only when the window's position differs from the stored one and an owner
  // exists.
  if (position == before || !owner) return;
  if (auto* t = dynamic_cast<aws::TrackBar*>(owner)) t->fire("onchange", t->onchange.ifset());
}

int awwTrackBar::getmin() {
  // Each getter also refreshes the stored position from the window.
  readposition();
  return minimum;
}

void awwTrackBar::setmin(int v) {
  minimum = v;
  applyvalues();
}

int awwTrackBar::getmax() {
  readposition();
  return maximum;
}

void awwTrackBar::setmax(int v) {
  maximum = v;
  applyvalues();
}

int awwTrackBar::getcur() {
  readposition();
  return position;
}

void awwTrackBar::setcur(int v) {
  position = v;
  applyvalues();
}

int awwTrackBar::getfrequency() {
  readposition();
  return frequency;
}

void awwTrackBar::setfrequency(int v) {
  frequency = v;
  applyvalues();
}

// ---- the system's factories of these peers ----

aws::RealPageControl* awwSystem::createpagecontrol(aws::PageControl* c) {
  return static_cast<aws::RealPageControl*>(new awwPageControl(this, c));
}

aws::RealPageSheet* awwSystem::createpagesheet(aws::PageControl* pc, aws::PageSheet* c) {
  // A null page control or one whose peer is not an awwControl gives a sheet that joins no page
  // control.
  awwControl* parentpeer = pc ? dynamic_cast<awwControl*>(pc->getrealcontrol()) : nullptr;
  return static_cast<aws::RealPageSheet*>(new awwPageSheet(this, parentpeer, c));
}

aws::RealTrackBar* awwSystem::createtrackbar(aws::TrackBar* c) {
  return static_cast<aws::RealTrackBar*>(new awwTrackBar(this, c));
}

}  // namespace aww
