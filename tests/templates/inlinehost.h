// A module for statement-text tests whose host writes every call into a log,
// and the runner that reports a text's outcome as one line.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mabo/com/gram.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"
#include "templates/ssinline.h"

namespace inlinetest {

using mabo::string;
using mabo::Strings;

// Host functions: "obj" gives an object item, "yes" "1", "no" "0", "next"
// 1, 2, 3 ..., "fail" raises MError; any other f gives "f:f(args)". Items
// answer "m:method(args)" and "p:name"; the host variable "hostvar" is "H".
class LogHost : public ss::Library {
 public:
  string callitem(ss::ObjectRef, const char* method, const Strings& a, ss::Module&) override {
    std::string call = std::string(method) + "(" + joined(a) + ")";
    note("item " + call);
    return string(("m:" + call).c_str());
  }
  string getitemprop(ss::ObjectRef, const char* name, ss::Module&) override {
    note(std::string("prop ") + name);
    return string((std::string("p:") + name).c_str());
  }
  string callfunction(const char* name, const Strings& a, ss::Module& m) override {
    std::string call = std::string(name) + "(" + joined(a) + ")";
    note("fn " + call);
    std::string n(name);
    if (n == "obj") return m.additem({&object, "rec"});
    if (n == "yes") return string("1");
    if (n == "no") return string("0");
    if (n == "next") return string(std::to_string(++counter).c_str());
    if (n == "fail") throw mabo::MError("host failed");
    return string(("f:" + call).c_str());
  }
  string getvar(const char* name, ss::Module&) override {
    note(std::string("var ") + name);
    return string(std::string(name) == "hostvar" ? "H" : "");
  }

  static std::string joined(const Strings& a) {
    std::string r;
    for (int i = 0; i < a.count(); ++i) r += (i ? "," : "") + std::string(a.items[i].cstr());
    return r;
  }
  void note(const std::string& entry) { log += (log.empty() ? "" : "; ") + entry; }

  std::string log;
  int counter = 0;
  int object = 7;
};

class InlineTest : public testing::Test {
 protected:
  void SetUp() override { m.host = &host; }

  // Runs text to its end: "" when it ends normally, "return:VALUE", the
  // syntax error as "MESSAGE@OFFSET", or "error:MESSAGE".
  std::string run(const std::string& text) {
    m.subs.clear();  // the subs of an earlier text point into it
    kept = text;
    ss::ModuleCursor c(kept.c_str(), &m);
    try {
      ss::runstatements(c);
    } catch (ss::ReturnValue& r) {
      return std::string("return:") + r.text.cstr();
    } catch (gram::AnalError& e) {
      return std::string(e.message.cstr()) + "@" + std::to_string(e.position - kept.c_str());
    } catch (mabo::MException& e) {
      return std::string("error:") + e.getmessage().cstr();
    }
    return "";
  }
  // A global as text; "<unset>" when the list does not hold it.
  std::string var(const char* name) {
    mabo::VarRecord* r = m.getglobals().find(string(name));
    return r ? std::string(r->value.cstr()) : "<unset>";
  }

  LogHost host;
  ss::Module m;
  std::string kept;  // the text of the last run: subs point into it
};

}  // namespace inlinetest
