#include "mabo/aww/awwtimer.h"

#include <algorithm>
#include <memory>

#include "mabo/aww/awwsystem.h"

namespace aww {

awwTimer::awwTimer(aws::Component* owner, awwSystem* system) : aws::Timer(owner, system), awwsystem(system) {}

awwTimer::~awwTimer() { stop(); }

void awwTimer::setinterval(float seconds) {
  interval = int(seconds * 1000);
  if (running) start();
}

void awwTimer::stop() {
  if (running) KillTimer(awwsystem->appwindow, UINT_PTR(this));
  running = false;
}

void awwTimer::start() {
  stop();
  SetTimer(awwsystem->appwindow, UINT_PTR(this), UINT(interval < 0 ? 0 : interval), tick);
  running = true;
}

void CALLBACK awwTimer::tick(HWND wnd, UINT msg, UINT_PTR id, DWORD time) {
  auto* t = reinterpret_cast<awwTimer*>(id);
  awwSystem* sys = t->awwsystem;
  try {
    t->fire("ontimer", t->ontimer.ifset());
  } catch (...) {
    sys->reportcaught();
  }
}

void awwSimpleTimer::run(awwSystem* system, aws::SimpleTimerEvent* event, float seconds) {
  auto* rec = new awwSimpleTimer(system, event);
  int ms = int(seconds * 1000);
  if (!SetTimer(system->appwindow, UINT_PTR(rec), UINT(ms < 0 ? 0 : ms), fired)) {
    delete rec;
    return;
  }
  system->simpletimers.push_back(rec);
}

void awwSimpleTimer::cancel(awwSystem* system, aws::SimpleTimerEvent* event) {
  auto& all = system->simpletimers;
  for (auto it = all.begin(); it != all.end();) {
    if ((*it)->event != event) {
      ++it;
      continue;
    }
    KillTimer(system->appwindow, UINT_PTR(*it));
    delete *it;
    it = all.erase(it);
  }
}

void CALLBACK awwSimpleTimer::fired(HWND wnd, UINT msg, UINT_PTR id, DWORD time) {
  // Only a record still set: a message of a timer cancelled meanwhile finds
  // none.
  auto* found = reinterpret_cast<awwSimpleTimer*>(id);
  KillTimer(wnd, id);
  auto* sys = dynamic_cast<awwSystem*>(awwObject::fromwindow(wnd));
  if (!sys) return;
  auto at = std::find(sys->simpletimers.begin(), sys->simpletimers.end(), found);
  if (at == sys->simpletimers.end()) return;
  sys->simpletimers.erase(at);
  // Killed before the event runs: an event that opens a modal loop must not
  // fire again inside it. The record goes even when the event throws.
  std::unique_ptr<awwSimpleTimer> rec(found);
  try {
    rec->event->run();
  } catch (...) {
    rec->system->reportcaught();
  }
}

}  // namespace aww
