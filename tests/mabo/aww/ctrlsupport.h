// What the tests of the native control peers share: a system that keeps the
// errors it is told (named apart from the shared test system, which lives in
// the same namespace and is linked into these programs too), the peer of a
// toolkit control, and a receiver that counts the events the controls fire.
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsevent.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwsystem.h"

namespace mabotest {

class ControlSystem : public aww::awwSystem {
 public:
  void reporterror(const mabo::string& text) override { errors << text << "|"; }
  mabo::string errors;
};

inline aww::awwControl* peerof(aws::Control* c) { return dynamic_cast<aww::awwControl*>(c->getrealcontrol()); }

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
