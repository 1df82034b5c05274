// Stand-ins for the standard controls in the toolkit tests: a container and
// a leaf control on headless peers, a creator that knows them (with the
// window, the null control and the layouts), form folders written to disk
// and indexed in the system's repository, and a receiver that logs events.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "mabo/aws/awsform.h"
#include "mabo/aws/awslayout.h"
#include "mabo/aws/awsnullctrl.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/xmlrep.h"
#include "support/testsupport.h"

namespace formtest {

using namespace aws;

// Peers start hidden in the headless back end; these controls show
// themselves, as native child windows do.
struct Box : ParentControl {
  Box(Component* owner, System* sys) : ParentControl(owner, sys) {
    setrealcontrol(sys->createplace(reinterpret_cast<Place*>(static_cast<Control*>(this))));
    show();
  }
};

// A leaf whose data is its tag, stored under its name.
struct Item : ChildControl {
  Item(Component* owner, System* sys) : ChildControl(owner, sys) {
    setrealcontrol(sys->createedit(reinterpret_cast<Edit*>(static_cast<Control*>(this))));
    show();
  }
  void loaddata(mabo::XMLNode data) override { settag(data.getvarstring(name)); }
  void savedata(mabo::XMLNode data) override { data.setvar(name, tag); }
};

struct TestCreator : Creator {
  Component* create(const mabo::string& n, Component* owner, System* sys) override {
    if (n == "window") return new Window(owner, sys);
    if (n == "box") return new Box(owner, sys);
    if (n == "item") return new Item(owner, sys);
    if (n == "null") return new NullControl(owner, sys);
    return nullptr;
  }
  Layout* createlayout(const mabo::string& n, ParentControl* parent) override { return makelayout(n, parent); }
};

struct FormSystem : awh::HSystem {
  FormSystem() { addcreator(new TestCreator); }
  // Writes each (file name, text) into a fresh folder and indexes the
  // folder's forms by "rep.name".
  void addforms(const char* folder, const std::vector<std::pair<std::string, std::string>>& files) {
    mabo::sFile dir = mabotest::freshfolder(folder);
    for (const auto& f : files) mabotest::putfile(dir.join(f.first.c_str()), "<?xml version=\"1.0\"?>" + f.second);
    getrepositary()->loadmask(dir.getpath().cstr(), "*.xml", "rep.name");
  }
};

// Parses an element (the reader wants the prolog first).
inline void parse(mabo::XMLNode& n, const std::string& text) {
  n.parse(("<?xml version=\"1.0\"?>" + text).c_str());
}
inline mabo::XMLNode xml(const std::string& text) {
  mabo::XMLNode n;
  parse(n, text);
  return n;
}

// The message of the MError that fn raises, or "no error".
template <class F>
std::string errortext(F fn) {
  try {
    fn();
  } catch (const mabo::MError& e) {
    return e.getmessage().cstr();
  }
  return "no error";
}

inline awh::Peer* peerof(Control* c) { return dynamic_cast<awh::Peer*>(c->getrealcontrol()); }

// Logs "name:handler text" (handler text empty when none) per event.
struct Recorder : EventHandler {
  void handleevent(BaseEvent* e) override {
    log.push_back(std::string(e->name) + ":" + (e->handler ? e->handler->text.cstr() : ""));
    last = *e;
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  BaseEvent last;
};

}  // namespace formtest
