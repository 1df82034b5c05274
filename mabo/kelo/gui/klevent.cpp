/*
 * Turns toolkit event records into runs of script handler texts. runevent makes a fresh runner for
 * each event, sets a variable for each field that the record's rtti class describes (as text, or
 * as a script object kept in Made), runs the handler text, then writes the result fields back into
 * the record. One-shot delayed calls are tracked in a static pending list: run takes itself out
 * before calling, droptimercalls cancels and deletes the calls of a system, and forgettimercalls
 * only takes them out of the list. Form, application and timer entries go through atboundary, so
 * an error stops at the event loop.
 */
#include "mabo/kelo/gui/klevent.h"

#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "mabo/aws/awsgr.h"
#include "mabo/com/colors.h"
#include "mabo/com/msystem.h"
#include "mabo/com/strcom.h"
#include "mabo/kelo/gui/klcanvas.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klkeys.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

// The script objects made for the fields of one event, released on every
// path out of it.
class Made {
 public:
  Made() = default;
  Made(const Made&) = delete;
  Made& operator=(const Made&) = delete;
  ~Made() {
    // Each release runs inside guarded, so one failing release does not stop the others.
    for (klObject* o : objects) guarded([o] { o->release(); });
  }
  klObject* keep(klObject* o) {
    // keep gives back o, so the object can go straight into setvar.
    objects.push_back(o);
    return o;
  }

 private:
  std::vector<klObject*> objects;
};

template <class T>
T& fieldat(aws::BaseEvent* e, const rtti::FldDef& f) {
  // The field sits f.offset bytes from the record's start; T must be the field's own type for the
  // read to be meaningful.
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(e) + f.offset);
}

const char* buttontext(int32_t b) {
  switch (b) {
    // Any button value other than right or middle reads as "left".
    case aws::MB_RIGHT: return "right";
    case aws::MB_MIDDLE: return "middle";
    default: return "left";
  }
}

// Gives the field its variable, by the first kind that matches it; a field
// of any other kind makes none.
void setfield(ssRunner& runner, Made& made, aws::BaseEvent* e, const rtti::FldDef& f) {
  mabo::VarList& globals = runner.module.getglobals();
  mabo::string name(f.name);
  if (f.isvalueof(&aws::canvasclass)) {
    aws::Canvas* canvas = fieldat<aws::Canvas*>(e, f);
    // A null canvas field sets no variable.
    if (!canvas) return;
    // The handler paints on a cleared area with a black pen.
    aws::Rect clip = canvas->getcliprect();
    canvas->setfgcolor(NOCOLOR);
    canvas->drawrect(clip);
    canvas->setfgcolor(0);
    runner.setvar(f.name, made.keep(makecanvas(*canvas, runner.runtime)));
  } else if (f.isvalueof(&aws::colorclass)) {
    globals.set(name, gr::colortostr(fieldat<Color>(e, f)));
  } else if (f.isvalueof(&rtti::intclass)) {
    globals.set(name, mabo::inttostr(fieldat<int32_t>(e, f)));
  } else if (f.isarrayof(&rtti::charclass)) {
    // The field is an array of f.count chars, copied whole; forcing the last byte to zero ends the
    // text inside the field, so a full field "abcd" of count 4 gives "abc".
    std::vector<char> text(size_t(f.count));
    std::memcpy(text.data(), &fieldat<char>(e, f), text.size());
    text.back() = 0;
    globals.set(name, mabo::string(text.data()));
  } else if (f.isvalueof(&rtti::charclass)) {
    char ch = fieldat<char>(e, f);
    // A zero char gives the empty string, not a one-character text.
    globals.set(name, ch ? mabo::string(&ch, 1) : mabo::string(""));
  } else if (f.isvalueof(&aws::keyclass)) {
    // The Key object holds its own copy of the record's key.
    runner.setvar(f.name, made.keep(new klKey(runner.runtime, fieldat<aws::awsKey>(e, f))));
  } else if (f.isvalueof(&aws::mousebuttonclass)) {
    globals.set(name, mabo::string(buttontext(fieldat<int32_t>(e, f))));
  } else if (f.isvalueof(&aws::shiftstateclass)) {
    runner.setvar(f.name, made.keep(new klShiftState(fieldat<aws::ShiftState>(e, f), runner.runtime)));
  }
}

// Writes the result fields back from their variables: a colour by its text
// (anything else, a missing variable too, is no colour), an int by its
// leading digits.
void copyback(ssRunner& runner, aws::BaseEvent* e) {
  mabo::VarList& globals = runner.module.getglobals();
  for (const rtti::FldDef& f : e->rtticlass->fields) {
    // Only fields marked as results are written back; the others were set for reading only.
    if (!(f.flags & rtti::FLD_RESULT)) continue;
    if (f.isvalueof(&aws::colorclass))
      fieldat<Color>(e, f) = gr::strtocolor(globals.get(f.name));
    else if (f.isvalueof(&rtti::intclass))
      fieldat<int32_t>(e, f) = int32_t(std::atol(globals.get(f.name).cstr()));
  }
}

}  // namespace

void runevent(aws::BaseEvent* e, klObject* handler, Runtime* rt, klssData* source) {
  // Without a handler object nothing runs, not even the field setup.
  if (!handler) return;
  // A record with no handler text runs an empty script.
  mabo::string text = e->handler ? e->handler->text : mabo::string("");
  // Declared before the runner: the module's items go first, then the
  // objects made for the fields.
  Made made;
  ssRunner runner(rt);
  runner.thisobj = handler;
  runner.source = source;
  // A record without an rtti class gets no variables and no copy-back.
  if (e->rtticlass)
    for (const rtti::FldDef& f : e->rtticlass->fields) setfield(runner, made, e, f);
  runner.runscript(text.cstr());
  if (e->rtticlass) copyback(runner, e);
}

void tryrunevent(aws::BaseEvent* e, klObject* handler, Runtime* rt, klssData* source) {
  // Errors from the setup, the run or the copy-back all stop here.
  atboundary([&] { runevent(e, handler, rt, source); });
}

void timerevent(klTimer* timer, aws::BaseEvent* e) {
  // The name must match "ontimer" exactly; a timer with no handler ignores every event.
  if (!timer->handler || !mabo::strequal(e->name, "ontimer")) return;
  timer->handler->callmethod("op:call", nullptr, 0);
}

namespace {

// The one-shot calls handed to a system that have not run yet.
std::vector<klSimpleTimerEvent*>& pendingcalls() {
  // One list for the process, shared by all systems.
  static std::vector<klSimpleTimerEvent*> all;
  return all;
}

void forget(klSimpleTimerEvent* e) {
  std::vector<klSimpleTimerEvent*>& all = pendingcalls();
  // Only the first entry equal to e is removed.
  for (auto it = all.begin(); it != all.end(); ++it)
    if (*it == e) {
      all.erase(it);
      return;
    }
}

}  // namespace

void klSimpleTimerEvent::run() {
  // Taken out first, so droptimercalls can no longer cancel or delete a call that is running.
  forget(this);
  // Deleting releases the callable and the arguments, which may fail too.
  atboundary([this] { callable->callmethod("op:call", arguments.items, arguments.count()); });
  // Deleting is the last step, and nothing of this is touched after it.
  atboundary([this] { delete this; });
}

void scheduletimercall(float delay, klObject* callable, klObject** args, int count) {
  // The unique_ptr owns the event until the system has it; if runsimpletimer throws, the event is
  // deleted and never listed.
  std::unique_ptr<klSimpleTimerEvent> e(new klSimpleTimerEvent);
  for (int i = 0; i < count; ++i) e->arguments.add(args[i]);
  e->callable = callable;
  e->system = guisystem();
  e->system->runsimpletimer(e.get(), delay);
  // The list takes over the event only after the system accepted it.
  pendingcalls().push_back(e.release());
}

void forgettimercalls(aws::System* system) {
  std::vector<klSimpleTimerEvent*>& all = pendingcalls();
  // Walking backwards lets erase remove an entry without skipping the next one.
  for (size_t i = all.size(); i-- > 0;)
    if (all[i]->system == system) all.erase(all.begin() + std::ptrdiff_t(i));
}

void droptimercalls(aws::Component* c) {
  auto* system = dynamic_cast<aws::System*>(c);
  if (!system) return;
  std::vector<klSimpleTimerEvent*>& all = pendingcalls();
  // i moves on only past entries that are kept, since erase shifts the next entry into slot i.
  for (size_t i = 0; i < all.size();) {
    klSimpleTimerEvent* e = all[i];
    if (e->system != system) {
      ++i;
      continue;
    }
    all.erase(all.begin() + std::ptrdiff_t(i));
    // The system cancels the call before it is deleted, so it never runs a freed event.
    system->cancelsimpletimer(e);
    guarded([e] { delete e; });
  }
}

// ---- the wrappers' bridge operations ----

void klForm::runhandler(aws::BaseEvent* e) { tryrunevent(e, handler, runtime, this); }

klObject* klForm::getvar(const char* name) {
  aws::Form* form = getform();
  // The form's control of that name, wrapped; null when the wrapper has no form or the form has no
  // such control.
  aws::Control* c = form ? form->search(mabo::string(name)) : nullptr;
  return c ? wrapcomponent(c, runtime) : nullptr;
}

void klApplicationClass::runhandler(aws::BaseEvent* e) { tryrunevent(e, handler, runtime, this); }

void klTimer::namedevent(aws::BaseEvent* e) {
  // A timer event that comes in while the handler is running is dropped, so a handler never runs
  // inside itself.
  if (calling) return;
  calling = true;
  // On an error the second step stops the timer, so the failing handler does not run again at the
  // next tick.
  bool ok = atboundary([&] { timerevent(this, e); },
                       [this] {
                         if (aws::Timer* t = gettimer()) t->stop();
                       });
  calling = false;
  // The message needs the system object; without one the stop is silent.
  if (!ok && mabo::MSystem::systemobject)
    mabo::MSystem::systemobject->showerror(mabo::string("Unhandled exception in timer,timer was deactivated"));
}

}  // namespace kelo
