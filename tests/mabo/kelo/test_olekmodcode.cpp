#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelotest.h"
#include "klctext.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/klrt.h"
#include "mabo/kelo/olekparse.h"

using namespace kelo;
using mabo::string;

namespace {

// The whole compile as the runtime runs it.
std::string compiled(const std::string& source, const char* name = "SCRIPT") {
  PtrTo<P_Module> m(parsemodule(source.c_str()));
  return compilemodule(m.get(), name).cstr();
}

// The MError text of a compile that must fail.
std::string refusal(const std::string& source, const char* name = "SCRIPT") {
  try {
    return "accepted: " + compiled(source, name);
  } catch (mabo::MError& e) {
    return e.message.cstr();
  }
}

// The fixed procedures of a module without elements after its section
// line and header lines.
const char* const EMPTYBODY = R"(begin
;------------------------
sub @registermodule 0 0
code
pushthis
pushsys
setprop SCRIPT
polypop 2
pushnull
doret 1
end
;------------------------
sub @init 0 0
code
pushsys
pushthis
join
polypop 2
pushthis
pushlocals
join
polypop 2
pushnull
doret 1
end
;------------------------
sub @makeislist 0 0
code
pushnull
doret 1
end
;------------------------
sub @createclasses 0 0
code
pushnull
doret 1
end
end
)";


const char* const HEADERLESS = R"(;=========================
interface SCRIPT.module
initproc=@init,32
initproc=@registermodule,1
initproc=@makeislist,3
initproc=@createclasses,2
autocreate=1
)";

// The text of a module without elements of that name and kind.
std::string empty(const std::string& name, int kind) {
  std::string text = std::string(HEADERLESS) + EMPTYBODY;
  for (size_t at = 0; (at = text.find("SCRIPT", at)) != std::string::npos; at += name.size())
    text.replace(at, 6, name);
  text.replace(text.find("@init,32"), 8, "@init," + std::to_string(kind));
  return text;
}

const char* const INCLUDABLE = R"(;=========================
interface Inc.module.includable
initproc=@createclasses,2
autocreate=1
usemod=sub/a.kl
usemod=b.kl
uselib=lib
require=Base.module
include=Mix.module.includable
include=Other.module.includable
begin
;------------------------
sub @init:Inc 0 0
code
pushsys
pushthis
join
polypop 2
pushthis
pushlocals
join
polypop 2
pushthis
cm @init:Mix 0
pop
pushthis
cm @init:Other 0
pop
pushnull
doret 1
end
;------------------------
sub @makeislist 0 0
code
pushnull
doret 1
end
;------------------------
sub @createclasses 0 0
code
pushnull
doret 1
end
end
)";

// Classes without code: a nested class, a base named, the class Object, and
// a property with neither block (which writes nothing).
const char* const CLASSSOURCE = R"(module M;
class A { class B { } }
class C extends A { }
class Object { }
property p
)";

const char* const CLASSES = R"(;=========================
interface M.module
initproc=@init,32
initproc=@registermodule,1
initproc=@makeislist,3
initproc=@createclasses,2
autocreate=1
begin
;------------------------
sub @registermodule 0 0
code
pushthis
pushsys
setprop M
polypop 2
pushnull
doret 1
end
;------------------------
sub @init 0 0
code
pushsys
pushthis
join
polypop 2
pushthis
pushlocals
join
polypop 2
pushnull
doret 1
end
;------------------------
sub @makeislist 0 0
code
pushsys
getprop A
pushsys
cm createIsList 1
pop
pushsys
getprop C
pushsys
cm createIsList 1
pop
pushsys
getprop Object
pushsys
cm createIsList 1
pop
pushnull
doret 1
end
;------------------------
sub @createclasses 0 0
code
co A.class
pushsys
setprop A
pop
pushthis
xchg 1 2
setprop @module
xchg 1 2
pop
cm @createclasses 0
pop
pushstr "A"
pushsys
getprop A
setprop @classname
polypop 2
pushstr "Object"
pushsys
getprop A
setprop @supername
polypop 2
co C.class
pushsys
setprop C
pop
pushthis
xchg 1 2
setprop @module
xchg 1 2
pop
cm @createclasses 0
pop
pushstr "C"
pushsys
getprop C
setprop @classname
polypop 2
pushstr "A"
pushsys
getprop C
setprop @supername
polypop 2
co Object.class
pushsys
setprop Object
pop
pushthis
xchg 1 2
setprop @module
xchg 1 2
pop
cm @createclasses 0
pop
pushstr "Object"
pushsys
getprop Object
setprop @classname
polypop 2
pushstr ""
pushsys
getprop Object
setprop @supername
polypop 2
pushnull
doret 1
end
end
;=========================
interface A.instance
include=Object.instance
creatoras=Object.instance
begin
;------------------------
sub getClass 0 0
code
pushsys
getprop A
doret 1
pushnull
doret 1
end
;------------------------
sub @init_instance:A 0 0
code
pushthis
pushlocals
join
polypop 2
pushnull
doret 1
pushnull
doret 1
end
end
;=========================
interface A.class
begin
;------------------------
sub @createclasses 0 0
code
co B.class
pushsys
setprop B
pop
pushthis
xchg 1 2
setprop @module
xchg 1 2
pop
cm @createclasses 0
pop
pushstr "B"
pushsys
getprop B
setprop @classname
polypop 2
pushstr "Object"
pushsys
getprop B
setprop @supername
polypop 2
pushnull
doret 1
end
end
;=========================
interface B.instance
include=Object.instance
creatoras=Object.instance
begin
;------------------------
sub getClass 0 0
code
pushsys
getprop B
doret 1
pushnull
doret 1
end
;------------------------
sub @init_instance:B 0 0
code
pushthis
pushlocals
join
polypop 2
pushnull
doret 1
pushnull
doret 1
end
end
;=========================
interface B.class
begin
;------------------------
sub @createclasses 0 0
code
pushnull
doret 1
end
end
;=========================
interface C.instance
include=A.instance
creatoras=A.instance
begin
;------------------------
sub getClass 0 0
code
pushsys
getprop C
doret 1
pushnull
doret 1
end
;------------------------
sub @init_instance:C 0 0
code
pushthis
xcm @init_instance:A 0
jnx 1
@1:
pop
pushthis
pushlocals
join
polypop 2
pushnull
doret 1
pushnull
doret 1
end
end
;=========================
interface C.class
begin
;------------------------
sub @createclasses 0 0
code
pushnull
doret 1
end
end
;=========================
interface Object.instance
begin
;------------------------
sub getClass 0 0
code
pushsys
getprop Object
doret 1
pushnull
doret 1
end
;------------------------
sub @init_instance:Object 0 0
code
pushthis
pushlocals
join
polypop 2
pushnull
doret 1
pushnull
doret 1
end
end
;=========================
interface Object.class
begin
;------------------------
sub @createclasses 0 0
code
pushnull
doret 1
end
end
)";

const char* const INCLUDABLESOURCE = R"(includable module Inc;
using module "sub/a.kl";
using library "lib";
using module "b.kl";
requires module Base;
include module Mix;
include module Other;
)";

}  // namespace

TEST(OlekModCode, ModuleSectionsAndHeaders) {
  struct Case {
    const char* source;
    const char* name;  // the caller's
    std::string text;
  };
  const Case cases[] = {
      // No module line: the caller's name and kind 32.
      {"", "SCRIPT", empty("SCRIPT", 32)},
      // The module line's name wins over the caller's; the kinds are the
      // priorities of "@init".
      {"module Plain;", "SCRIPT", empty("Plain", 32)},
      {"system module Sys;", "X", empty("Sys", 0)},
      {"library module Lib;", "X", empty("Lib", 16)},
      {"program module Prog;", "X", empty("Prog", 48)},
      // Includable: two header lines before the usings, no registration,
      // "@init:" + name; the usings in their fixed group order.
      {INCLUDABLESOURCE, "X", INCLUDABLE},
  };
  for (const Case& c : cases) EXPECT_EQ(compiled(c.source, c.name), c.text) << c.source;
}

TEST(OlekModCode, ClassSections) { EXPECT_EQ(compiled(CLASSSOURCE), CLASSES); }

TEST(OlekModCode, RefusedForms) {
  struct Case {
    const char* source;
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      // Section names the loader would read back otherwise: a blank ends
      // them, and so does a colon.
      {"", "MY FILE", "Invalid name:MY FILE"},
      {"", "A:B", "Invalid name:A:B"},
      {"", "", "Invalid name:"},
      // The loader would keep one of the two procedures without a word.
      {"module M; class K { constructor() { } constructor(a) { } }", "X", "Duplicate constructor:K"},
      // A line feed in a header value would start a header line of its own.
      {"module M; using module \"a\nautocreate=0\";", "X", "Invalid header value:a\nautocreate=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.source, c.name), c.message) << c.source;
}

// Labels start again with every module, whatever came before.
TEST(OlekModCode, CompilationsAreIndependent) {
  std::string alone = compiled(CLASSSOURCE);
  std::string includable = compiled(INCLUDABLESOURCE);
  EXPECT_EQ(compiled(CLASSSOURCE), alone);
  EXPECT_EQ(refusal("module M; class K { constructor() { } constructor() { } }"), "Duplicate constructor:K");
  EXPECT_EQ(compiled(CLASSSOURCE), alone);
  EXPECT_EQ(compiled(INCLUDABLESOURCE), includable);
}

// Every text reads back line by line through the shared words and the
// instruction table, and the VM's loader takes it.
TEST(OlekModCode, TextsReadBack) {
  for (const char* source : {"", CLASSSOURCE, INCLUDABLESOURCE}) {
    std::string text = compiled(source);
    std::vector<kelotest::Section> sections;
    EXPECT_EQ(kelotest::readcompiled(text, &sections), "") << text;
    EXPECT_FALSE(sections.empty());
    Runtime rt;
    EXPECT_NO_THROW(kelotest::loadtext(rt, text.c_str())) << text;
  }
}
