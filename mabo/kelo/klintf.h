// Interfaces and methods: an Interface is the runtime's record of one script
// class or module, holding its method table; a Method answers whether it
// takes a call and runs it; an InstanceCreator makes the objects of an
// interface (StdInstanceCreator, the runtime's default, makes klInstances).
//
// Only what the object model and the runtime's construction need is here so
// far; the loader adds the reading of interface sections, linking, creators
// and initialisation procedures.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/rcobject.h"

namespace kelo {

class Interpreter;
class Runtime;
class klObject;

class Method : public mabo::RCObject {
 public:
  explicit Method(Runtime* rt);
  // Keeps at most 255 characters.
  void setname(const char* text);
  // False when the method does not take the call (argument count or
  // types), so that the next method of the name may try.
  virtual bool call(klObject* obj, Interpreter* ip, int argc) = 0;

  char name[256];
  const char* nameptr;  // the name, as a call frame shows it
  Runtime* runtime;
};

class Interface {
 public:
  explicit Interface(Runtime* rt);
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;

  // Keeps at most 255 characters.
  void setname(const char* text);
  // The first method of the table with that name, or null.
  Method* findmethod(const char* methodname) const;
  bool hasmethod(const char* methodname) const { return findmethod(methodname) != nullptr; }

  char name[256];
  Runtime* runtime;
  mabo::TRCArray<Method> methods;  // own methods, then the included ones
};

class InstanceCreator : public mabo::RCObject {
 public:
  // A new object of the named interface carrying one reference.
  virtual klObject* create(Runtime* rt, const char* interfacename) = 0;
};

class StdInstanceCreator : public InstanceCreator {
 public:
  klObject* create(Runtime* rt, const char* interfacename) override;
};

}  // namespace kelo
