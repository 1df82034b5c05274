// Components: the objects of the toolkit's window tree and the system object
// itself. A component owns the components made with it as owner, carries its
// event receivers and its named properties, and reads its settings from a
// form element.
#pragma once

#include <cstdint>

#include "mabo/aws/awsevent.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xml.h"

namespace aws {

class System;
class Form;

// A named property through which another layer (the script wrapper) attaches
// itself to a component; a property with a receiver gets every event of the
// component after the component's own receivers.
class awsProp {
 public:
  // Names longer than 31 characters are refused with XAssertionFailed.
  explicit awsProp(const char* name);
  virtual ~awsProp() = default;
  awsProp(const awsProp&) = delete;
  awsProp& operator=(const awsProp&) = delete;

  EventHandler* handler = nullptr;
  char name[rtti::NAMESIZE];
};

// The owned list of named properties.
class awsHaveProps {
 public:
  awsHaveProps() = default;
  awsHaveProps(const awsHaveProps&) = delete;
  awsHaveProps& operator=(const awsHaveProps&) = delete;

  // Index of the first property of that exact name, -1 when none.
  int findprop(const char* name) const;
  // Deletes that property (order kept); nothing when absent.
  void removeprop(const char* name);
  // Replaces a property of the same name (deleting it) and appends p, which
  // the component owns from then on.
  void addprop(awsProp* p);

  mabo::IObjArray<awsProp> props;
};

class Component : public awsHaveProps {
 public:
  Component(Component* owner, System* system);
  virtual ~Component();

  // Named dynamic properties; a control forwards them to its back-end peer.
  virtual void setprop(const mabo::string& name, const mabo::string& value);
  virtual mabo::string getprop(const mabo::string& name);
  virtual bool hasprop(const mabo::string& name);
  // Forgets every reference to c, which is being deleted, in this component
  // and, passed down, in the whole tree below it.
  virtual void removecomponent(Component* c);
  // Reads "root" and the "sdp." attributes; overrides call it first.
  virtual void loadprops(mabo::XMLNode node, Form* form);
  virtual void loaddata(mabo::XMLNode data);
  virtual void savedata(mabo::XMLNode data);

  // The deletion asked for by scripts and controls: queued with the system
  // object and done by its message loop, or at once without a system.
  static void destroy(Component* c);

  typedef void (*ForallFn)(void* arg, Component* c);
  // fn on this component, then on every owned one, depth first.
  void forall(ForallFn fn, void* arg);
  void forall(void* arg, ForallFn fn) { forall(fn, arg); }

  // Appends a receiver unless it is already there.
  void addeventhandler(EventHandler* h);

  void fireevent(BaseEvent* e);
  void firenamed(BaseEvent* e, const char* name, EventValue* handler);
  void fire(const char* name, EventValue* handler);
  static void fire(Component* c, const char* name, EventValue* handler) { c->fire(name, handler); }
  void firecommand(const mabo::string& command);
  // Every receiver in the order added, then every property with a receiver.
  void dispatch(BaseEvent* e);

  void setroot(const mabo::string& r) { root = r; }
  // The data path of this component relative to a data node.
  mabo::string resolveroot(mabo::XMLNode data);

  System* system;
  Component* owner;
  mabo::TCntVec<Component*> components;
  mabo::TCntVec<EventHandler*> handlers;
  mabo::string root;

 protected:
  // Deletes the owned components, first entry first, each taking itself out.
  void deletecomponents();
};

}  // namespace aws
