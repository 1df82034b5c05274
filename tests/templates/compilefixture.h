// Shared by the compiler's tests: templates written to a fresh folder and
// compiled into a program, and compiled code described as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "mabo/com/mstring.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"
#include "templates/sscompile.h"
#include "templates/ssinstr.h"

namespace sstest {

using mabo::string;

// One instruction: its class without the namespace, then its operand;
// structures list their blocks in braces.
inline std::string describe(const ss::Block& b);

inline std::string describe(const ss::Instruction* i) {
  std::string name = mabo::classname(typeid(*i)).cstr();
  if (name.rfind("ss::", 0) == 0) name = name.substr(4);
  auto quoted = [](const string& s) { return std::string(" '") + s.cstr() + "'"; };
  if (auto* p = dynamic_cast<const ss::IPushStr*>(i)) return name + quoted(p->text);
  if (auto* p = dynamic_cast<const ss::IOutStr*>(i)) return name + quoted(p->text);
  if (auto* p = dynamic_cast<const ss::IDefer*>(i)) return name + quoted(p->name);
  if (auto* p = dynamic_cast<const ss::ICall*>(i)) return name + " " + std::to_string(p->n);
  if (auto* p = dynamic_cast<const ss::IGetIndex*>(i)) return name + " " + std::to_string(p->n);
  if (auto* p = dynamic_cast<const ss::IWriteTop*>(i)) return name + " " + std::to_string(p->translate);
  if (auto* p = dynamic_cast<const ss::IRepeat*>(i))
    return name + " " + std::to_string(p->kind) + " {" + describe(p->body) + " | " + describe(p->condition) + "}";
  if (auto* p = dynamic_cast<const ss::IWhile*>(i))
    return name + " {" + describe(p->condition) + " | " + describe(p->body) + "}";
  if (auto* p = dynamic_cast<const ss::IFor*>(i))
    return name + quoted(p->name) + " {" + describe(p->from) + " | " + describe(p->to) + " | " + describe(p->body) + "}";
  if (auto* p = dynamic_cast<const ss::IForEach*>(i))
    return name + quoted(p->name) + " {" + describe(p->list) + " | " + describe(p->body) + "}";
  if (auto* p = dynamic_cast<const ss::IInclude*>(i)) return name + " {" + describe(p->block) + "}";
  if (auto* p = dynamic_cast<const ss::IIf*>(i)) {
    std::string s = name + " {" + describe(p->condition) + " | " + describe(p->thenblock);
    if (p->next) s += " | next " + describe(p->next.get());
    if (p->elseblock) s += " | else " + describe(*p->elseblock);
    return s + "}";
  }
  return name;
}

inline std::string describe(const ss::Block& b) {
  std::string s;
  for (const ss::Instruction* i : b.code) s += (s.empty() ? "" : ", ") + describe(i);
  return s;
}

class CompileTest : public testing::Test {
 protected:
  CompileTest() : folder(mabotest::freshfolder(testing::UnitTest::GetInstance()->current_test_info()->name())) {}

  // The path of a file written into the test's folder.
  string put(const char* name, const std::string& text) {
    mabo::sFile f = folder.join(name);
    std::filesystem::create_directories(std::filesystem::path(mabo::nativepath(f.cstr()).cstr()).parent_path());
    mabotest::putfile(f, text);
    return f.getpath();
  }
  // Compiles text as a file of a new program and runs it.
  string render(const std::string& text) {
    ss::Program p(&m);
    p.compile(put("main.tpl", text));
    return p.run();
  }
  // The error that compiling text as a file raises.
  mabo::CommonParseError failure(const std::string& text) {
    ss::Program p(&m);
    try {
      p.compile(put("main.tpl", text));
    } catch (mabo::CommonParseError& e) {
      return e;
    }
    ADD_FAILURE() << "no error for " << text;
    return mabo::CommonParseError();
  }
  // The message alone.
  string message(const std::string& text) {
    ss::Program p(&m);
    try {
      p.compile(put("main.tpl", text));
    } catch (mabo::CommonParseError& e) {
      return e.message;
    }
    ADD_FAILURE() << "no error for " << text;
    return string("");
  }

  ss::Library lib;
  ss::Module m;
  mabo::sFile folder;
};

}  // namespace sstest
