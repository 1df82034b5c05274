#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/klctext.h"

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

// Every module and class element: initialised fields, readonly and
// readwrite fields (all getters, then all setters), a property with both
// blocks and one with a setter only, an import, a statement, a function
// with a nested function (written after the module's own procedures), a
// class with a base, a field, a constructor and a method holding a nested
// function and an inline method (both written in the module section and
// again in the ".instance" section). The inline method took label 1 while
// parsing.
const char* const ELEMENTSOURCE = R"(module E;
var v = 1, w;
readonly r;
readwrite a, b;
property p get { return v; } set { v = value; }
property q set { }
import lib;
x = 2;
function f(x, y) {
  function g(z) { return x; }
  return g(y);
}
class K extends Base {
  var n;
  constructor(m) { n = m; }
  function h() { function i() { } return ({ 1 }); }
}
)";

const char* const ELEMENTS = R"(;=========================
interface E.module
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
setprop E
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
pushnum 1
pushthis
initprop v
polypop 2
pushnull
pushthis
initprop w
polypop 2
pushnull
pushthis
initprop r
polypop 2
pushnull
pushthis
initprop a
polypop 2
pushnull
pushthis
initprop b
polypop 2
pushlocals
find 011 lib
getprop lib
pushthis
join
polypop 2
pushnum 2
pushlocals
find 011 x
assignprop x
pop
pop
pushnull
doret 1
end
;------------------------
sub @makeislist 0 0
code
pushsys
getprop K
pushsys
cm createIsList 1
pop
pushnull
doret 1
end
;------------------------
sub @createclasses 0 0
code
co K.class
pushsys
setprop K
pop
pushthis
xchg 1 2
setprop @module
xchg 1 2
pop
cm @createclasses 0
pop
pushstr "K"
pushsys
getprop K
setprop @classname
polypop 2
pushstr "Base"
pushsys
getprop K
setprop @supername
polypop 2
pushnull
doret 1
end
;------------------------
sub get:r 0 0
code
pushthis
getprop r
doret 1
pushnull
doret 1
end
;------------------------
sub get:a 0 0
code
pushthis
getprop a
doret 1
pushnull
doret 1
end
;------------------------
sub get:b 0 0
code
pushthis
getprop b
doret 1
pushnull
doret 1
end
;------------------------
sub set:a 1 1
code
pushparam 0
pushthis
setprop a
pop
doret 1
pushnull
doret 1
end
;------------------------
sub set:b 1 1
code
pushparam 0
pushthis
setprop b
pop
doret 1
pushnull
doret 1
end
;------------------------
sub get:p 0 0
code
pushthis
pushlocals
join
polypop 2
pushlocals
find 011 v
getprop v
doret 1
pushnull
doret 1
end
;------------------------
sub set:p 1 1
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
setprop value
polypop 2
pushlocals
find 011 value
getprop value
pushlocals
find 011 v
assignprop v
pop
pop
pushnull
doret 1
end
;------------------------
sub set:q 1 1
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
setprop value
polypop 2
pushnull
doret 1
end
;------------------------
sub f 2 2
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
initprop x
polypop 2
pushparam 1
pushlocals
initprop y
polypop 2
pushlocals
find 011 y
getprop y
pushlocals
pushthis
cm f::g 2
doret 1
pushnull
doret 1
end
;------------------------
sub f::g 2 2
code
pushthis
pushlocals
join
polypop 2
pushparam 1
pushlocals
join
setprop @funcparent
polypop 2
pushparam 0
pushlocals
initprop z
polypop 2
pushlocals
find 011 x
getprop x
doret 1
pushnull
doret 1
end
;------------------------
sub h::i 1 1
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
join
setprop @funcparent
polypop 2
pushnull
doret 1
end
;------------------------
sub @inline1:E 2 2
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
join
polypop 2
pushparam 1
pushlocals
join
polypop 2
pushnum 1
doret 1
pushnull
doret 1
end
end
;=========================
interface K.instance
include=Base.instance
creatoras=Base.instance
begin
;------------------------
sub getClass 0 0
code
pushsys
getprop K
doret 1
pushnull
doret 1
end
;------------------------
sub @init_instance:K 0 0
code
pushthis
xcm @init_instance:Base 0
jnx 2
@2:
pop
pushthis
pushlocals
join
polypop 2
pushnull
pushthis
initprop n
polypop 2
pushnull
doret 1
pushnull
doret 1
end
;------------------------
sub h 0 0
code
pushthis
pushlocals
join
polypop 2
pushlocals
pushthis
pushstr "@inline1:E"
pushsys
cm createInlineMethod 3
doret 1
pushnull
doret 1
end
;------------------------
sub @constructor 1 1
code
pushthis
pushlocals
join
polypop 2
pushthis
xcm @init_instance:K 0
jnx 3
@3:
pop
pushparam 0
pushlocals
initprop m
polypop 2
pushlocals
find 011 m
getprop m
pushlocals
find 011 n
assignprop n
pop
pop
pushthis
doret 1
pushnull
doret 1
end
;------------------------
sub h::i 1 1
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
join
setprop @funcparent
polypop 2
pushnull
doret 1
end
;------------------------
sub @inline1:E 2 2
code
pushthis
pushlocals
join
polypop 2
pushparam 0
pushlocals
join
polypop 2
pushparam 1
pushlocals
join
polypop 2
pushnum 1
doret 1
pushnull
doret 1
end
end
;=========================
interface K.class
begin
;------------------------
sub @createclasses 0 0
code
pushnull
doret 1
end
;------------------------
sub op:new 1 1
code
co K.instance
dup 2
getprop @module
xchg 1 2
join
xchg 1 3
polypop 2
cm @constructor 1
doret 1
pushnull
doret 1
end
end
)";


// A module of `blocks` blocks that use every kind of element, statement and
// expression, numbered so that no two share a name.
std::string largemodule(int blocks) {
  std::string s = "module Big;\nusing library \"lib\";\nusing module \"mod\";\nrequires module Req;\n";
  for (int k = 1; k <= blocks; ++k) {
    std::string n = std::to_string(k);
    s += "var v" + n + " = " + n + ", w" + n + ";\n"
         "readonly r" + n + ";\n"
         "readwrite a" + n + ", b" + n + ";\n"
         "property p" + n + " get { return v" + n + "; } set { v" + n + " = value; }\n"
         "import lib" + n + ";\n"
         "class C" + n + " extends Base {\n"
         "  var x, y = " + n + ".25;\n"
         "  readonly ro;\n"
         "  property q get { return x; }\n"
         "  constructor(a) { x = a; }\n"
         "  function read(d) { function inner(e) { return d + e; } return x + inner(d); }\n"
         "  operator +(o) { return x + o; }\n"
         "  operator ==(o) { return x == o; }\n"
         "  operator -() { return -x; }\n"
         "  operator ++() { x++; }\n"
         "  operator [i, j] get { return i; } set { x = j; }\n"
         "  operator (c) { return c; }\n"
         "  operator ->(m) get { return m; } set { x = m; }\n"
         "  class In" + n + " { var z; }\n"
         "  x = 1;\n"
         "}\n"
         "function f" + n + "(a, b) {\n"
         "  var s = 0, i = 0;\n"
         "  function g(z) { return a + z; }\n"
         "  while (i < a) { if (i % 2 == 0) { s = s + i * b; } else { s = s - 1; } i = i + 1; }\n"
         "  for (var j = 0; j < 10; j++) { s += j; if (j >= 5) continue; }\n"
         "  for (e in [1, 'two', @/x+/, @\"raw\"]) s -= 1;\n"
         "  do { s *= 2; } (s < 100)\n"
         "  outer: while (true) { while (false) { if (a) break outer; break; } continue outer; }\n"
         "  try { throw \"bad " + n + "\"; } catch (err) { s /= 2; } finally { s %= 7; }\n"
         "  try { s--; } finally { --s; }\n"
         "  switch (s) { case 1: s = 2; case " + n + ": s = 3; break; default: s = 4; }\n"
         "  select (s) { 1: s++; 2: ++s; else s = null; }\n"
         "  inspect (s) { Base: s = this; else s = system; }\n"
         "  var o = new C" + n + "(s), u = new (name = 1, \"str\" = 2);\n"
         "  var t = \"text " + n + "\\n\" & 'q\\'';\n"
         "  o->q = o-/\"q\";\n"
         "  if (var w = s) s = w ? 1 : 2;\n"
         "  if (s > 100 && t != \"\" || !(s === o) && s is C" + n + ") { return o.read(s) + g(2); }\n"
         "  o.list[1, 2] = ({ 3 });\n"
         "  o.each({ return s; });\n"
         "  directly { s = this.x; }\n"
         "  system.y = 1.5e3;\n"
         "  s = delegate g(s + 1);\n"
         "  return o.x <= false;\n"
         "}\n"
         "f" + n + "(1, 2);\n";
  }
  return s;
}

// FNV-1a, 64 bits.
uint64_t digest(const std::string& s) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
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

TEST(OlekModCode, EveryElement) { EXPECT_EQ(compiled(ELEMENTSOURCE), ELEMENTS); }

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
      // An error of a body propagates.
      {"module M; function f() { break nowhere; }", "X", "Label not found:nowhere"},
      // A line feed in a header value would start a header line of its own.
      {"module M; using module \"a\nautocreate=0\";", "X", "Invalid header value:a\nautocreate=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.source, c.name), c.message) << c.source;
}

// Labels start again with every module, whatever came before.
TEST(OlekModCode, CompilationsAreIndependent) {
  std::string alone = compiled(CLASSSOURCE);
  std::string includable = compiled(INCLUDABLESOURCE);
  EXPECT_EQ(compiled(ELEMENTSOURCE), ELEMENTS);
  EXPECT_EQ(compiled(CLASSSOURCE), alone);
  EXPECT_EQ(refusal("module M; class K { constructor() { } constructor() { } }"), "Duplicate constructor:K");
  EXPECT_EQ(compiled(CLASSSOURCE), alone);
  EXPECT_EQ(compiled(INCLUDABLESOURCE), includable);
}

// Every text reads back line by line through the shared words and the
// instruction table, and the VM's loader takes it.
TEST(OlekModCode, TextsReadBack) {
  for (const char* source : {"", CLASSSOURCE, INCLUDABLESOURCE, ELEMENTSOURCE}) {
    std::string text = compiled(source);
    std::vector<kelotest::Section> sections;
    EXPECT_EQ(kelotest::readcompiled(text, &sections), "") << text;
    EXPECT_FALSE(sections.empty());
    Runtime rt;
    EXPECT_NO_THROW(kelotest::loadtext(rt, text.c_str())) << text;
  }
}

// A large module compiles to the same text, byte for byte, as it did when
// this digest was taken: work on the compiler's speed must not change it.
TEST(OlekModCode, LargeModuleTextIsPinned) {
  std::string text;
  try {
    text = compiled(largemodule(200), "BIG");
  } catch (mabo::MException& e) {
    FAIL() << e.getmessage().cstr();
  }
  EXPECT_EQ(text.size(), 2638763u);
  EXPECT_EQ(digest(text), 11982479878061739904ull);
}
