// What the tests of the native control peers share: a system that keeps the
// errors it is told (named apart from the shared test system, which lives in
// the same namespace and is linked into these programs too), the peer of a
// toolkit control, and a receiver that counts the events the controls fire.
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsevent.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwsystem.h"

namespace mabotest {

class ControlSystem : public aww::awwSystem {
 public:
  void reporterror(const mabo::string& text) override { errors << text << "|"; }
  mabo::string errors;
};

inline aww::awwControl* peerof(aws::Control* c) { return dynamic_cast<aww::awwControl*>(c->getrealcontrol()); }

// A window where setbounds puts it, at (20, 20).
inline aws::Window* testwindow(aws::System* sys, int w, int h) {
  auto* win = new aws::Window(sys, sys);
  win->setposition(1);
  win->setbounds(20, 20, w, h);
  return win;
}

// A control of that class on the parent, with the receiver listening.
template <class T>
T* placecontrol(aws::ParentControl* parent, aws::System* sys, int x, int y, int w, int h,
                aws::EventHandler* receiver) {
  T* c = new T(parent, sys);
  c->setparent(parent);
  c->setbounds(x, y, w, h);
  if (receiver) c->addeventhandler(receiver);
  return c;
}

// A few passes of the message loop.
inline void pump(aws::System& sys) {
  for (int i = 0; i < 5; ++i) sys.processmessages();
}

// The "onchange" and "onclick" events fired, by name, each followed by ';'.
class Recorder : public aws::EventHandler {
 public:
  void namedevent(aws::BaseEvent* e) override {
    mabo::string name(e->name);
    if (name == "onchange" || name == "onclick") text << name << ";";
  }
  mabo::string take() {
    mabo::string t = text;
    text = "";
    return t;
  }
  mabo::string text;
};

}  // namespace mabotest
