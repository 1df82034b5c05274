// Helpers of the script VM tests: expecting a format error with its message
// and position, a runtime that has read a few compiled-text sections, and a
// machine that runs hand-written compiled text, bare or on the standard
// natives and the generated binding prelude.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mabo/com/gram.h"
#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"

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

// The generated binding prelude (its path comes from the build).
inline std::string preludetext() { return mabo::readfile(MABO_KELO_PRELUDE, "r").cstr(); }

// What the test class Print has printed, a line each.
inline std::vector<std::string>& printed() {
  static std::vector<std::string> lines;
  return lines;
}

inline bool printline(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::AnyArg, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  kelo::klObject* v = a[0];
  printed().push_back(v == ip->runtime->getnull()     ? "false"
                      : v == ip->runtime->getsystem() ? "true"
                                                      : v->tostring().cstr());
  ip->pushresult(kelo::makenull(ip->runtime), argc);
  return true;
}

// The test class: an object stored as the global Print before any module
// procedure runs; Print.line(x) prints the text of x ("true" and "false"
// for the two distinguished objects).
inline const char* const PRINTSECTION =
    "interface Print.module\n"
    "initproc=@registermodule,-2\n"
    "autocreate=1\n"
    "begin\n"
    "sub @registermodule 0\ncode\npushthis\npushsys\nsetprop Print\npolypop 2\npushnull\ndoret 1\nend\n"
    "native line Test_print_1_\n"
    "end\n";

// Registers the standard natives, the natives of every object and the test
// class, then loads the prelude, the sections given and loadall.
inline void startstd(kelo::Runtime& rt, const std::string& sections) {
  kelo::registerklstd(&rt);
  kelo::registerklobjectnatives(&rt);
  rt.addsub("Test_print_1_", printline);
  printed().clear();
  loadtext(rt, preludetext().c_str());
  loadtext(rt, PRINTSECTION);
  loadtext(rt, sections.c_str());
  rt.loadall();
}

// A runtime with the sections every run needs ("Exception.instance") that
// loads classes from compiled text and calls their methods from native code;
// with std, on the standard natives and the prelude.
struct Machine {
  explicit Machine(bool std = false) {
    if (std)
      startstd(rt, "");
    else
      loadtext(rt, "interface Exception.instance\nbegin\nend\n");
  }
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

// ---- compiled text of calls ----

// The code pushing the text t as a String constant.
inline std::string str(const std::string& t) {
  std::string q;
  for (char c : t) {
    if (c == '"' || c == '\\') q += '\\';
    q += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return "pushstr \"" + q + "\"\n";
}

// The code pushing one value: "text" a string, @X the global X, code (a
// text ending in a line feed) itself, else a number.
inline std::string value(const std::string& v) {
  if (!v.empty() && v.back() == '\n') return v;
  if (v[0] == '"') return "pushstr " + v + "\n";
  if (v[0] == '@') return "pushsys\ngetprop " + v.substr(1) + "\n";
  return "pushnum " + v + "\n";
}

// receiver.method(args...): the arguments in order, then the receiver.
inline std::string call(const std::string& receiver, const std::string& method,
                        const std::vector<std::string>& args = {}) {
  std::string t;
  for (const std::string& a : args) t += value(a);
  return t + value(receiver) + "cm " + method + " " + std::to_string(args.size()) + "\n";
}

// Runs the code (which returns a value) on the machine; an expected text
// ending in "..." is a prefix.
inline void expectrun(Machine& m, const std::string& code, const std::string& expected) {
  std::string got = m.run(code);
  if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0)
    EXPECT_EQ(got.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << code;
  else
    EXPECT_EQ(got, expected) << code;
}

struct Case {
  std::string code;  // leaves the value on the stack
  std::string expected;
};

inline void expectruns(Machine& m, const std::vector<Case>& cases);

inline std::string ret(const std::string& code) { return code + "doret 1\n"; }

// The code, run in a try block: the value it gives, or the caught
// exception.
inline std::string caught(const std::string& code) {
  return "pushtry 1\n" + code + "poptry\ndoret 1\n@1:\ndoret 1\n";
}

inline void expectruns(Machine& m, const std::vector<Case>& cases) {
  for (const Case& c : cases) expectrun(m, ret(c.code), c.expected);
}

// Puts the source module text as file into a fresh folder and starts the
// runtime on it and the standard natives; a load error fails the test.
inline void startsource(kelo::Runtime& rt, const char* folder, const char* file, const char* text) {
  mabo::sFile dir = mabotest::freshfolder(folder);
  mabotest::putfile(dir.join(file), text);
  rt.adddirectory(dir.cstr());
  try {
    startstd(rt, "");
  } catch (mabo::MException& e) {
    ADD_FAILURE() << e.getmessage().cstr();
  }
}

// A native for call-site tests: counts its calls and refuses them while
// refusing is set.
inline bool refusing = false;
inline int nativecalls = 0;
inline bool nativef(kelo::Interpreter* ip, int argc) {
  ++nativecalls;
  if (refusing) return false;
  ip->pushresult(kelo::makestring("n", ip->runtime), argc);
  return true;
}

}  // namespace kelotest
