// The Timer natives: a timer component that calls its handler object when
// it fires, and the one-shot delayed call. The handler natives work on the
// wrapper alone, so a handler can be read and cleared after the timer is
// gone; the others answer no match then.
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/klnative.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

void klTimer::countrefs() {
  klComponent::countrefs();
  gccount(handler);
}

void klTimer::markrefs() {
  klComponent::markrefs();
  gcmark(handler);
}

void klTimer::droprefs() {
  klComponent::droprefs();
  // The collector takes the reference away itself: the holder lets go of
  // it without a release that could free what the collector frees.
  klObject* h = handler.get();
  if (!h) return;
  h->addref();
  handler = nullptr;
  gcunref(h);
}

namespace natives {

namespace {

using nativeresult::none;
using nativeresult::result;

aws::Timer* thistimer(Interpreter* ip, int argc) { return thisas<klTimer>(ip, argc)->gettimer(); }

}  // namespace

bool Timer_op_new(Interpreter* ip, int argc) {
  if (!acceptlive<NoThis>(ip, argc)) return false;
  return result(ip, argc, newtimer(ip->runtime));
}

bool Timer_get_handler(Interpreter* ip, int argc) {
  if (!acceptnative<klTimer>(ip, argc)) return false;
  klObject* h = thisas<klTimer>(ip, argc)->handler;
  return result(ip, argc, h ? h->addref() : makenull(ip->runtime));
}

bool Timer_set_handler(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klTimer, AnyArg>(ip, argc);
  if (!a) return false;
  // The script null clears: a timer never calls null.
  thisas<klTimer>(ip, argc)->handler = a[0] == ip->runtime->getnull() ? nullptr : a[0];
  return none(ip, argc);
}

bool Timer_start(Interpreter* ip, int argc) {
  if (!acceptlive<klTimer>(ip, argc)) return false;
  thistimer(ip, argc)->start();
  return none(ip, argc);
}

bool Timer_stop(Interpreter* ip, int argc) {
  if (!acceptlive<klTimer>(ip, argc)) return false;
  thistimer(ip, argc)->stop();
  return none(ip, argc);
}

bool Timer_get_running(Interpreter* ip, int argc) {
  if (!acceptlive<klTimer>(ip, argc)) return false;
  return nativeresult::truth(ip, argc, thistimer(ip, argc)->isrunning());
}

bool Timer_get_interval(Interpreter* ip, int argc) {
  if (!acceptlive<klTimer>(ip, argc)) return false;
  return nativeresult::number(ip, argc, thistimer(ip, argc)->getinterval());
}

bool Timer_set_interval(Interpreter* ip, int argc) {
  klObject** a = acceptlive<klTimer, AnyArg>(ip, argc);
  if (!a) return false;
  thistimer(ip, argc)->setinterval(float(a[0]->tofloat()));
  return none(ip, argc);
}

// Timer.timer(delay, callable, ...): the call runs from the message loop
// after the delay, never inside this native, even for a delay of 0.
bool Timer_timer(Interpreter* ip, int argc) {
  klObject** a = acceptlive<NoThis, AnyArg, AnyArg>(ip, argc, VARIADIC);
  if (!a) return false;
  scheduletimercall(float(a[0]->tofloat()), a[1], a + 2, argc - 2);
  return none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
