// The event bridge: toolkit events run the handler texts of forms and of
// the application, with the handler object as this and the record's fields
// as variables; timers call their handler objects, and one-shot delayed
// calls run a callable once.
//
// Every entry from the event loop is a boundary: an error of either family
// (MException, XError) is reported once there and the loop goes on, so a
// failing handler never ends the application.
#pragma once

#include "mabo/aws/awsevent.h"
#include "mabo/aws/system.h"
#include "mabo/com/msystem.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klrt.h"
#include "templates/klhost/ssrunner.h"

namespace kelo {

class Runtime;
class klTimer;

// Runs step; an MException is shown with showscripterror and an XError
// reported unless it already was, after onerror ran. False after an error.
template <class F, class G>
bool atboundary(F step, G onerror) {
  try {
    step();
    return true;
  } catch (const mabo::MException& e) {
    onerror();
    showscripterror(e);
  } catch (mabo::XError& e) {
    onerror();
    if (!e.reported) e.report();
  }
  return false;
}

template <class F>
bool atboundary(F step) {
  return atboundary(step, [] {});
}

// Runs the record's handler text: a null handler object runs nothing. One
// runner and module per event; after the text ran, the result fields are
// written back into the record. Errors leave it (and no copy-back happens).
void runevent(aws::BaseEvent* e, klObject* handler, Runtime* rt, klssData* source);
// runevent at a boundary: the event always returns to the control.
void tryrunevent(aws::BaseEvent* e, klObject* handler, Runtime* rt, klssData* source);

// Calls the timer's handler object ("op:call", no arguments) for an event
// named exactly "ontimer"; every other event is ignored.
void timerevent(klTimer* timer, aws::BaseEvent* e);

// A delayed call of callable("op:call") with the arguments, once. The
// system runs it (System::runsimpletimer) and it deletes itself after the
// call, which is a boundary like any event.
class klSimpleTimerEvent final : public aws::SimpleTimerEvent {
 public:
  void run() override;

  mabo::RefBase<klObject> callable;
  TObjectArray<klObject> arguments;
  aws::System* system = nullptr;  // that runs it
};

// Hands a new klSimpleTimerEvent to the GUI system (guisystem) to run
// after delay seconds; each of the count arguments and the callable are
// held with a reference.
void scheduletimercall(float delay, klObject* callable, klObject** args, int count);
// When c is a system object: the one-shot calls handed to it that have not
// run are cancelled and freed without running. Their callables and
// arguments are objects of the runtime, so this runs before it goes.
void droptimercalls(aws::Component* c);
// Lets go of the calls of a system object that ends before they were
// dropped: a later system at the same address must not take them for its
// own.
void forgettimercalls(aws::System* system);

}  // namespace kelo
