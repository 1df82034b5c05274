// The message loop of the system object: passes, hover tracking, deferred
// deletion, "onidle", and the two sleeps.
#include <algorithm>

#include "mabo/aww/awwsystem.h"
#include "mabo/aww/awwtimer.h"
#include "mabo/aww/awwtiming.h"

namespace aww {

namespace {

awwControl* peerof(HWND wnd) { return dynamic_cast<awwControl*>(awwObject::fromwindow(wnd)); }

}  // namespace

bool awwSystem::drain() {
  MSG msg;
  bool taken = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    taken = true;
    // The messages behind the quit message still get their turn.
    if (msg.message == WM_QUIT) {
      quitting = true;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  trackhover();
  deletequeued();
  return taken;
}

void awwSystem::trackhover() {
  newchain.clear();
  POINT pt;
  HWND wnd = GetCursorPos(&pt) ? WindowFromPoint(pt) : nullptr;
  for (; wnd && wnd != appwindow; wnd = GetParent(wnd)) newchain.push_back(wnd);
  size_t oldn = oldchain.size(), newn = newchain.size();
  while (oldn && newn && oldchain[oldn - 1] == newchain[newn - 1]) {
    --oldn;
    --newn;
  }
  // A step may delete peers; each window is looked up again when its turn
  // comes, and a copy of the chain is walked.
  std::vector<HWND> left(oldchain.begin(), oldchain.begin() + oldn);
  std::vector<HWND> entered(newchain.begin(), newchain.begin() + newn);
  oldchain = newchain;
  for (HWND h : left)
    if (awwControl* c = peerof(h)) c->onmouseleave();
  for (HWND h : entered)
    if (awwControl* c = peerof(h)) c->onmouseenter();
}

bool awwSystem::processmessages() {
  bool taken = false;
  try {
    taken = drain();
    AWW_TIMING_PASS(taken);
    if (!taken) fire("onidle", onidle.ifset());
  } catch (...) {
    reportcaught();
  }
  return taken;
}

void awwSystem::run() {
  while (!quitting) {
    if (!processmessages() && !quitting && !onidle.isset())
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

void awwSystem::quit() {
  if (appwindow)
    PostMessageW(appwindow, WM_CLOSE, 0, 0);
  else
    PostQuitMessage(0);
}

aws::Timer* awwSystem::createtimer(aws::Component* owner) { return new awwTimer(owner, this); }

void awwSystem::runsimpletimer(aws::SimpleTimerEvent* e, float seconds) { awwSimpleTimer::run(this, e, seconds); }
void awwSystem::cancelsimpletimer(aws::SimpleTimerEvent* e) { awwSimpleTimer::cancel(this, e); }

void awwSystem::sleep(float seconds) { sleepms(int(seconds * 1000)); }

void awwSystem::sleepms(int ms) {
  if (ms > 0) Sleep(DWORD(ms));
}

}  // namespace aww
