// The toolkit's timers on Win32: the Win32 timers belong to the application
// window and their identifier is the object's address, so any number of
// them coexist.
#pragma once

#include "mabo/aws/system.h"
#include "mabo/aww/winapi.h"

namespace aww {

class awwSystem;

// A periodic timer firing "ontimer"; stopped until started.
class awwTimer : public aws::Timer {
 public:
  awwTimer(aws::Component* owner, awwSystem* system);
  ~awwTimer() override;

  // Whole milliseconds; a running timer starts its new interval afresh.
  void setinterval(float seconds) override;
  float getinterval() override { return interval * 0.001f; }
  void stop() override;
  void start() override;
  bool isrunning() override { return running; }

  bool running = false;
  awwSystem* awwsystem;
  int interval = 1000;

 private:
  static void CALLBACK tick(HWND wnd, UINT msg, UINT_PTR id, DWORD time);
};

// One delayed call: the record lives until its event has run.
class awwSimpleTimer {
 public:
  // Sets the Win32 timer; the record frees itself when it fires.
  static void run(awwSystem* system, aws::SimpleTimerEvent* event, float seconds);
  // Kills the timer of every record of the event and frees the records.
  static void cancel(awwSystem* system, aws::SimpleTimerEvent* event);

 private:
  awwSimpleTimer(awwSystem* system, aws::SimpleTimerEvent* event) : system(system), event(event) {}
  static void CALLBACK fired(HWND wnd, UINT msg, UINT_PTR id, DWORD time);

  awwSystem* system;
  aws::SimpleTimerEvent* event;
};

}  // namespace aww
