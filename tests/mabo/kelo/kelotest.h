// Helpers of the script VM tests: expecting a format error with its message
// and position, a runtime that has read a few compiled-text sections, and a
// machine that runs hand-written compiled text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mabo/com/gram.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/klint.h"
#include "mabo/kelo/klrt.h"

namespace kelotest {

// Runs f, which reads text; expects gram::AnalError with msg at offset
// (offset < 0: any position).
inline void expectanal(const char* text, const std::function<void(gram::TextCursor&)>& f, const std::string& msg,
                       int offset) {
  gram::TextCursor c(text);
  try {
    f(c);
    ADD_FAILURE() << "no error for: " << text;
  } catch (gram::AnalError& e) {
    EXPECT_EQ(std::string(e.message.cstr()), msg) << text;
    if (offset >= 0) {
      EXPECT_EQ(int(e.position - text), offset) << text;
    }
  }
}

// Expects MError with exactly msg.
inline void expectmerror(const std::function<void()>& f, const std::string& msg) {
  try {
    f();
    ADD_FAILURE() << "no MError, expected: " << msg;
  } catch (mabo::MError& e) {
    EXPECT_EQ(std::string(e.message.cstr()), msg);
  }
}

inline void loadtext(kelo::Runtime& rt, const char* text) {
  gram::TextCursor c(text);
  rt.loadsections(c);
}

// A runtime with the sections every run needs ("Exception.instance") that
// loads classes from compiled text and calls their methods from native code.
struct Machine {
  Machine() { loadtext(rt, "interface Exception.instance\nbegin\nend\n"); }
  ~Machine() {
    for (kelo::klObject* o : objects) o->release();
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Loads "interface <name>" with the given methods and returns a new
  // instance of it (the machine holds its reference).
  kelo::klObject* object(const std::string& name, const std::string& methods) {
    loadtext(rt, ("interface " + name + "\nbegin\n" + methods + "end\n").c_str());
    objects.push_back(new kelo::klInstance(&rt, name.c_str()));
    return objects.back();
  }
  // A class of one method "m" without parameters whose code lines are given.
  kelo::klObject* method(const std::string& code) {
    return object("C" + std::to_string(objects.size()) + ".instance", "sub m 0\ncode\n" + code + "end\n");
  }
  // Runs the code of method("m") through callmethod: the result's text, or
  // "true"/"false" for the two distinguished objects; an MError gives "!"
  // and its text up to the call stack.
  std::string run(const std::string& code) {
    kelo::klObject* o = method(code);
    try {
      mabo::RefBase<kelo::klObject> r = o->callmethod("m", nullptr, 0);
      return show(r.get());
    } catch (mabo::MError& e) {
      std::string t = e.message.cstr();
      return "!" + t.substr(0, t.find("\nCallStack:\n"));
    }
  }
  std::string show(kelo::klObject* v) {
    if (!v) return "(none)";
    if (v == rt.getnull()) return "false";
    if (v == rt.getsystem()) return "true";
    return v->tostring().cstr();
  }

  kelo::Runtime rt;
  std::vector<kelo::klObject*> objects;
};

}  // namespace kelotest
