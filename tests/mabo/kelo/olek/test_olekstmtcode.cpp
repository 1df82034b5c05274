// Statement code and the routing of jumps: exact lines of each statement
// form, the refused jumps, and statement code run through the VM.
#include <gtest/gtest.h>

#include <string>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;
using mabo::string;

namespace {

std::string str(const string& s) { return s.cstr(); }

// Expected lines are written with '|' between them.
std::string lines(const std::string& bars) {
  if (bars.empty()) return "";
  std::string r;
  for (char c : bars) r += c == '|' ? '\n' : c;
  return r + "\n";
}

// The code of the statements of a module (each an outermost statement),
// written in order into one writer. The header keeps a leading "system"
// from reading as a module header.
std::string code(const std::string& text) {
  PtrTo<P_Module> m(parsemodule(("module m; " + text).c_str()));
  KLCWriter w;
  for (P_ModuleElem* e : m->elements->items) {
    P_ElemCommand* c = dynamic_cast<P_ElemCommand*>(e);
    if (!c) return "not a statement";
    c->command->writeCode(w);
  }
  return str(w.getstring());
}

// The code, or the text of the MError the writing raised.
std::string attempt(const std::string& text) {
  try {
    return code(text);
  } catch (mabo::MError& e) {
    return "error: " + str(e.getmessage());
  }
}

// The procedure of the one inline method in the module text.
std::string inlineprocedure(const std::string& text) {
  PtrTo<P_Module> m(parsemodule(("module m; " + text).c_str()));
  MethodList methods;
  findmethods(m.get(), methods);
  if (methods.count() != 1) return "not one inline method";
  KLCWriter w;
  methods.item(0)->write_method(w);
  return str(w.getstring());
}

struct Case {
  const char* source;
  const char* expected;
};

// Labels are numbered in the order taken; a try-finally takes its finally
// label while parsing, so the writer's labels follow it.
const Case forms[] = {
    // simple statements
    {"1;", "pushnum 1|pop"},
    {"throw 1;", "pushnum 1|raise"},
    {"yield 1;", "pushnum 1|yield"},
    {"yield;", "pushnull|yield"},
    {"return 1;", "pushnum 1|doret 1"},
    {"return;", "pushnull|doret 1"},
    {"option directly;", ""},
    // blocks and variable definitions
    {"{ }", ""},
    {"{ var a = 1; var b; }",
     "pushnum 1|pushlocals|initprop a|polypop 2|pushnull|pushlocals|initprop b|polypop 2|pushlocals|deleteprops 2|pop"},
    {"{ var a, b = 2; { var c; } }",
     "pushnull|pushlocals|initprop a|polypop 2|pushnum 2|pushlocals|initprop b|polypop 2|"
     "pushnull|pushlocals|initprop c|polypop 2|pushlocals|deleteprops 1|pop|pushlocals|deleteprops 2|pop"},
    {"{ directly var a, b; }",
     "pushnull|pushlocals|initprop a|polypop 2|pushnull|pushlocals|initprop b|polypop 2|pushlocals|deleteprops 2|pop"},
    // conditionals: If A; if-else A, then B after the then statement
    {"if (1) 2;", "pushnum 1|condnotjmp 1|pushnum 2|pop|@1:"},
    {"if (var n = 1) 2;",
     "pushnum 1|pushlocals|initprop n|pop|condnotjmp 1|pushnum 2|pop|@1:|pushlocals|deleteprops 1|pop"},
    {"if (1) 2; else 3;", "pushnum 1|condnotjmp 1|pushnum 2|pop|jmp 2|@1:|pushnum 3|pop|@2:"},
    {"if (var n = 1) 2; else 3;",
     "pushnum 1|pushlocals|initprop n|pop|condnotjmp 1|pushnum 2|pop|pushlocals|deleteprops 1|pop|jmp 2|@1:|"
     "pushlocals|deleteprops 1|pop|pushnum 3|pop|@2:"},
    {"if (1) { if (2) 3; } else 4;",
     "pushnum 1|condnotjmp 1|pushnum 2|condnotjmp 2|pushnum 3|pop|@2:|jmp 3|@1:|pushnum 4|pop|@3:"},
    // loops: C, T, E
    {"while (1) 2;", "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|pop|jmp 2|@3:"},
    {"for (0; 1; 2) 3;", "pushnum 0|pop|@2:|pushnum 1|condnotjmp 3|pushnum 3|pop|@1:|pushnum 2|pop|jmp 2|@3:"},
    {"for (var i = 0; 1; 2) 3;",
     "pushnum 0|pushlocals|initprop i|pop|pop|@2:|pushnum 1|condnotjmp 3|pushnum 3|pop|@1:|pushnum 2|pop|jmp 2|@3:|"
     "pushlocals|deleteprops 1|pop"},
    {"for (x in 1) 2;",
     "pushnum 1|cm getIterator 0|@2:|dup 1|cm getValue 0|dup 1|condnotjmp 3|pushlocals|initprop x|polypop 2|"
     "pushnum 2|pop|@1:|dup 1|cm moveNext 0|pop|pushlocals|deleteprops 1|pop|jmp 2|@3:|polypop 2"},
    // select and inspect: E, then L per item
    {"select (1) { 2: 3; 4: 5; else 6; }",
     "pushnum 1|pushnum 2|dup 2|cm op:eq 1|condnotjmp 2|pushnum 3|pop|jmp 1|@2:|pushnum 4|dup 2|cm op:eq 1|"
     "condnotjmp 3|pushnum 5|pop|jmp 1|@3:|pushnum 6|pop|@1:|pop"},
    {"inspect (1) { 2: 3; }",
     "pushnum 1|pushnum 2|dup 2|cm isInstanceOf 1|condnotjmp 2|pushnum 3|pop|jmp 1|@2:|@1:|pop"},
    {"inspect (1) { else 2; }", "pushnum 1|pushnum 2|pop|@1:|pop"},
    {"select (1) { }", "pushnum 1|@1:|pop"},
    // switch: N first, then S and a new N per case
    {"switch (1) { 0; case 2: 3; case 4: 5; default: 6; }",
     "pushnum 1|jmp 1|pushnum 0|pop|jmp 2|@1:|pushnum 2|dup 2|cm op:eq 1|condnotjmp 3|@2:|pushnum 3|pop|jmp 4|@3:|"
     "pushnum 4|dup 2|cm op:eq 1|condnotjmp 5|@4:|pushnum 5|pop|@5:|pushnum 6|pop|pop"},
    {"switch (1) { default: 2; }", "pushnum 1|jmp 1|@1:|pushnum 2|pop|pop"},
    {"switch (1) { default: 2; default: 3; }", "pushnum 1|jmp 1|@1:|pushnum 2|pop|pushnum 3|pop|pop"},
    {"switch (1) { case 2: 3; }",
     "pushnum 1|jmp 1|jmp 2|@1:|pushnum 2|dup 2|cm op:eq 1|condnotjmp 3|@2:|pushnum 3|pop|@3:|pop"},
    {"switch (1) { }", "pushnum 1|jmp 1|@1:|pop"},
    // exceptions: H, E; the finally label is the parse-time 1
    {"try { 1; } catch (e) { 2; }",
     "pushtry 1|pushnum 1|pop|poptry|jmp 2|@1:|pushlocals|initprop e|polypop 2|pushnum 2|pop|pushlocals|"
     "deleteprops 1|pop|@2:"},
    {"try { 1; } finally { 2; }",
     "pushtry 2|pushnum 1|pop|poptry|callnear 1|jmp 3|@2:|callnear 1|raise|@1:|pushnum 2|pop|retnear|@3:"},
    {"try { 1; } catch (e) { 2; } finally { 3; }",
     "pushtry 2|pushtry 4|pushnum 1|pop|poptry|jmp 5|@4:|pushlocals|initprop e|polypop 2|pushnum 2|pop|pushlocals|"
     "deleteprops 1|pop|@5:|poptry|callnear 1|jmp 3|@2:|callnear 1|raise|@1:|pushnum 3|pop|retnear|@3:"},
    // the prefixes and the option statement
    {"{ directly 1 + 2; 1 + 2; }", "pushnum 2|pushnum 1|fadd|pop|pushnum 2|pushnum 1|cm op:add 1|pop"},
    {"{ option directly; indirectly 1 - 2; 1 - 2; }",
     "pushnum 2|pushnum 1|cm op:sub 1|pop|pushnum 2|pushnum 1|fsub|pop"},
    {"{ option directly; 1 * 2; } 1 * 2;", "pushnum 2|pushnum 1|fmul|pop|pushnum 2|pushnum 1|cm op:mul 1|pop"},
    {"option directly; { 1 < 2; } 1 < 2;", "pushnum 2|pushnum 1|flt|pop|pushnum 2|pushnum 1|flt|pop"},
    {"directly { option indirectly; } 1 == 2;", "pushnum 2|pushnum 1|cm op:eq 1|pop"},
    {"directly if (1 > 2) 3 % 4;", "pushnum 2|pushnum 1|fgt|condnotjmp 1|pushnum 4|pushnum 3|imod|pop|@1:"},
};

// Each statement that a jump leaves writes its cleanup before the jump.
const Case routes[] = {
    // while: own continue to C, break to the end label (right after E)
    {"while (1) { if (2) break; }", "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|condnotjmp 4|jmp 5|@4:|jmp 2|@3:|@5:"},
    {"while (1) continue;", "@1:|@2:|pushnum 1|condnotjmp 3|jmp 1|jmp 2|@3:"},
    {"while (1) return 2;", "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|doret 1|jmp 2|@3:"},
    // do: a continue evaluates the condition
    {"do 1; (2)", "@2:|pushnum 1|pop|@1:|pushnum 2|condjmp 2"},
    {"do { continue; } (1)", "@2:|jmp 1|@1:|pushnum 1|condjmp 2"},
    {"do break; (1)", "@2:|jmp 3|@1:|pushnum 1|condjmp 2|@3:"},
    // for: a continue keeps the variable, every other jump removes it
    {"for (var i = 0; 1; 2) { break; }",
     "pushnum 0|pushlocals|initprop i|pop|pop|@2:|pushnum 1|condnotjmp 3|pushlocals|deleteprops 1|pop|jmp 4|@1:|"
     "pushnum 2|pop|jmp 2|@3:|pushlocals|deleteprops 1|pop|@4:"},
    {"for (var i = 0; 1; 2) continue;",
     "pushnum 0|pushlocals|initprop i|pop|pop|@2:|pushnum 1|condnotjmp 3|jmp 1|@1:|pushnum 2|pop|jmp 2|@3:|"
     "pushlocals|deleteprops 1|pop"},
    {"for (0; 1; 2) break;", "pushnum 0|pop|@2:|pushnum 1|condnotjmp 3|jmp 4|@1:|pushnum 2|pop|jmp 2|@3:|@4:"},
    // for-in: the block's locals, then the loop variable and the iterator
    {"for (x in 1) { var a; var b; break; }",
     "pushnum 1|cm getIterator 0|@2:|dup 1|cm getValue 0|dup 1|condnotjmp 3|pushlocals|initprop x|polypop 2|"
     "pushnull|pushlocals|initprop a|polypop 2|pushnull|pushlocals|initprop b|polypop 2|"
     "pushlocals|deleteprops 2|pop|pushlocals|deleteprops 1|pop|polypop 1|jmp 4|pushlocals|deleteprops 2|pop|"
     "@1:|dup 1|cm moveNext 0|pop|pushlocals|deleteprops 1|pop|jmp 2|@3:|polypop 2|@4:"},
    {"for (x in 1) { var a; continue; }",
     "pushnum 1|cm getIterator 0|@2:|dup 1|cm getValue 0|dup 1|condnotjmp 3|pushlocals|initprop x|polypop 2|"
     "pushnull|pushlocals|initprop a|polypop 2|pushlocals|deleteprops 1|pop|jmp 1|pushlocals|deleteprops 1|pop|"
     "@1:|dup 1|cm moveNext 0|pop|pushlocals|deleteprops 1|pop|jmp 2|@3:|polypop 2"},
    // switch takes unlabelled breaks; a continue passes on to the loop
    {"while (1) switch (2) { case 3: break; continue; }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|jmp 4|jmp 5|@4:|pushnum 3|dup 2|cm op:eq 1|condnotjmp 6|@5:|"
     "polypop 1|jmp 7|polypop 1|jmp 1|@6:|pop|@7:|jmp 2|@3:"},
    {"s: switch (1) { default: while (2) break s; }",
     "pushnum 1|jmp 1|@1:|@2:|@3:|pushnum 2|condnotjmp 4|polypop 1|jmp 5|jmp 3|@4:|pop|@5:"},
    // select and inspect pass unlabelled jumps on, after dropping the subject
    {"while (1) select (2) { 3: break; }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|pushnum 3|dup 2|cm op:eq 1|condnotjmp 5|polypop 1|jmp 6|jmp 4|@5:|"
     "@4:|pop|jmp 2|@3:|@6:"},
    {"while (1) inspect (2) { else continue; }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|polypop 1|jmp 1|@4:|pop|jmp 2|@3:"},
    {"s: select (1) { 2: break s; }",
     "pushnum 1|pushnum 2|dup 2|cm op:eq 1|condnotjmp 2|polypop 1|jmp 3|jmp 1|@2:|@1:|pop|@3:"},
    // labels: a labelled loop passes unlabelled jumps on
    {"outer: while (1) { while (2) { continue outer; } }",
     "@1:|@2:|pushnum 1|condnotjmp 3|@4:|@5:|pushnum 2|condnotjmp 6|jmp 1|jmp 5|@6:|jmp 2|@3:"},
    {"outer: while (1) while (2) break outer;",
     "@1:|@2:|pushnum 1|condnotjmp 3|@4:|@5:|pushnum 2|condnotjmp 6|jmp 7|jmp 5|@6:|jmp 2|@3:|@7:"},
    {"while (1) inner: while (2) break;",
     "@1:|@2:|pushnum 1|condnotjmp 3|@4:|@5:|pushnum 2|condnotjmp 6|jmp 7|jmp 5|@6:|jmp 2|@3:|@7:"},
    {"outer: do inner: do continue outer; (1) (2)", "@2:|@4:|jmp 1|@3:|pushnum 1|condjmp 4|@1:|pushnum 2|condjmp 2"},
    // a block drops the locals declared before the jump, then its own end
    {"b: { var a; break b; var c; }",
     "pushnull|pushlocals|initprop a|polypop 2|pushlocals|deleteprops 1|pop|jmp 1|pushnull|pushlocals|initprop c|"
     "polypop 2|pushlocals|deleteprops 2|pop|@1:"},
    {"d: directly { break d; }", "jmp 1|@1:"},
    {"b: if (1) break b; else 2;", "pushnum 1|condnotjmp 1|jmp 2|jmp 3|@1:|pushnum 2|pop|@3:|@2:"},
    {"b: break b;", "jmp 1|@1:"},
    // try-catch: poptry out of the protected statement, the catch variable
    // out of the handler
    {"while (1) try { break; } catch (e) { }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushtry 4|poptry|jmp 6|poptry|jmp 5|@4:|pushlocals|initprop e|polypop 2|"
     "pushlocals|deleteprops 1|pop|@5:|jmp 2|@3:|@6:"},
    {"while (1) try { 2; } catch (e) { break; }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushtry 4|pushnum 2|pop|poptry|jmp 5|@4:|pushlocals|initprop e|polypop 2|"
     "pushlocals|deleteprops 1|pop|jmp 6|pushlocals|deleteprops 1|pop|@5:|jmp 2|@3:|@6:"},
    {"t: try { break t; } catch (e) { }",
     "pushtry 1|poptry|jmp 3|poptry|jmp 2|@1:|pushlocals|initprop e|polypop 2|pushlocals|deleteprops 1|pop|@2:|@3:"},
    // try-finally: poptry and the finally block on the way out
    {"while (1) try { continue; } finally { 2; }",
     "@2:|@3:|pushnum 1|condnotjmp 4|pushtry 5|poptry|callnear 1|jmp 2|poptry|callnear 1|jmp 6|@5:|callnear 1|"
     "raise|@1:|pushnum 2|pop|retnear|@6:|jmp 3|@4:"},
    {"t: try { break t; } finally { }",
     "pushtry 2|poptry|callnear 1|jmp 4|poptry|callnear 1|jmp 3|@2:|callnear 1|raise|@1:|retnear|@3:|@4:"},
    {"while (1) try { 2; } catch (e) { break; } finally { 3; }",
     "@2:|@3:|pushnum 1|condnotjmp 4|pushtry 5|pushtry 7|pushnum 2|pop|poptry|jmp 8|@7:|pushlocals|initprop e|"
     "polypop 2|pushlocals|deleteprops 1|pop|poptry|callnear 1|jmp 9|pushlocals|deleteprops 1|pop|@8:|poptry|"
     "callnear 1|jmp 6|@5:|callnear 1|raise|@1:|pushnum 3|pop|retnear|@6:|jmp 3|@4:|@9:"},
    // a return calls the finally blocks it leaves, innermost first, before
    // its value is computed, and cleans up nothing else
    {"try { return 1; } finally { 2; }",
     "pushtry 2|callnear 1|pushnum 1|doret 1|poptry|callnear 1|jmp 3|@2:|callnear 1|raise|@1:|pushnum 2|pop|"
     "retnear|@3:"},
    {"try { try { return; } finally { 1; } } finally { 2; }",
     "pushtry 3|pushtry 5|callnear 1|callnear 2|pushnull|doret 1|poptry|callnear 1|jmp 6|@5:|callnear 1|raise|@1:|"
     "pushnum 1|pop|retnear|@6:|poptry|callnear 2|jmp 4|@3:|callnear 2|raise|@2:|pushnum 2|pop|retnear|@4:"},
    {"for (x in 1) switch (2) { default: try { 3; } catch (e) { var a; return 4; } }",
     "pushnum 1|cm getIterator 0|@2:|dup 1|cm getValue 0|dup 1|condnotjmp 3|pushlocals|initprop x|polypop 2|"
     "pushnum 2|jmp 4|@4:|pushtry 5|pushnum 3|pop|poptry|jmp 6|@5:|pushlocals|initprop e|polypop 2|"
     "pushnull|pushlocals|initprop a|polypop 2|pushnum 4|doret 1|pushlocals|deleteprops 1|pop|"
     "pushlocals|deleteprops 1|pop|@6:|pop|@1:|dup 1|cm moveNext 0|pop|pushlocals|deleteprops 1|pop|jmp 2|@3:|"
     "polypop 2"},
    // returns leave loops, choices, handlers and condition variables alone
    {"do return; (1)", "@2:|pushnull|doret 1|@1:|pushnum 1|condjmp 2"},
    {"for (var i = 0; 1; 2) return i;",
     "pushnum 0|pushlocals|initprop i|pop|pop|@2:|pushnum 1|condnotjmp 3|pushlocals|find 011 i|getprop i|doret 1|@1:|"
     "pushnum 2|pop|jmp 2|@3:|pushlocals|deleteprops 1|pop"},
    {"select (1) { 2: return; }",
     "pushnum 1|pushnum 2|dup 2|cm op:eq 1|condnotjmp 2|pushnull|doret 1|jmp 1|@2:|@1:|pop"},
    {"switch (1) { default: return 2; }", "pushnum 1|jmp 1|@1:|pushnum 2|doret 1|pop"},
    {"if (var n = 1) return n;",
     "pushnum 1|pushlocals|initprop n|pop|condnotjmp 1|pushlocals|find 011 n|getprop n|doret 1|@1:|pushlocals|"
     "deleteprops 1|pop"},
    {"while (1) try { continue; } catch (e) { return e; }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushtry 4|poptry|jmp 1|poptry|jmp 5|@4:|pushlocals|initprop e|polypop 2|"
     "pushlocals|find 011 e|getprop e|doret 1|pushlocals|deleteprops 1|pop|@5:|jmp 2|@3:"},
    {"while (1) try { 2; } catch (e) { continue; }",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushtry 4|pushnum 2|pop|poptry|jmp 5|@4:|pushlocals|initprop e|polypop 2|"
     "pushlocals|deleteprops 1|pop|jmp 1|pushlocals|deleteprops 1|pop|@5:|jmp 2|@3:"},
    {"while (1) try { break; } finally { }",
     "@2:|@3:|pushnum 1|condnotjmp 4|pushtry 5|poptry|callnear 1|jmp 7|poptry|callnear 1|jmp 6|@5:|callnear 1|raise|"
     "@1:|retnear|@6:|jmp 3|@4:|@7:"},
    // jumps that stay inside a finally block
    {"try { } finally { while (1) break; }",
     "pushtry 2|poptry|callnear 1|jmp 3|@2:|callnear 1|raise|@1:|@4:|@5:|pushnum 1|condnotjmp 6|jmp 7|jmp 5|@6:|"
     "@7:|retnear|@3:"},
    {"try { } finally { b: { break b; } }",
     "pushtry 2|poptry|callnear 1|jmp 3|@2:|callnear 1|raise|@1:|jmp 4|@4:|retnear|@3:"},
};

// while (var n = e) and if (var n = e): n is removed on every path out.
const Case mended[] = {
    {"while (var n = 1) 2;",
     "@1:|@2:|pushnum 1|pushlocals|initprop n|pop|condnotjmp 3|pushnum 2|pop|pushlocals|deleteprops 1|pop|jmp 2|@3:|"
     "pushlocals|deleteprops 1|pop"},
    {"while (var n = 1) { if (2) break; continue; }",
     "@1:|@2:|pushnum 1|pushlocals|initprop n|pop|condnotjmp 3|pushnum 2|condnotjmp 4|pushlocals|deleteprops 1|pop|"
     "jmp 5|@4:|pushlocals|deleteprops 1|pop|jmp 1|pushlocals|deleteprops 1|pop|jmp 2|@3:|pushlocals|deleteprops 1|"
     "pop|@5:"},
    {"outer: while (1) while (var n = 2) continue outer;",
     "@1:|@2:|pushnum 1|condnotjmp 3|@4:|@5:|pushnum 2|pushlocals|initprop n|pop|condnotjmp 6|pushlocals|"
     "deleteprops 1|pop|jmp 1|pushlocals|deleteprops 1|pop|jmp 5|@6:|pushlocals|deleteprops 1|pop|jmp 2|@3:"},
    {"while (var n = 1) return 2;",
     "@1:|@2:|pushnum 1|pushlocals|initprop n|pop|condnotjmp 3|pushnum 2|doret 1|pushlocals|deleteprops 1|pop|"
     "jmp 2|@3:|pushlocals|deleteprops 1|pop"},
    {"while (1) if (var n = 2) continue;",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|pushlocals|initprop n|pop|condnotjmp 4|pushlocals|deleteprops 1|pop|"
     "jmp 1|@4:|pushlocals|deleteprops 1|pop|jmp 2|@3:"},
    // the else statement runs after n was removed: nothing more to remove
    {"while (1) if (var n = 2) break; else continue;",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|pushlocals|initprop n|pop|condnotjmp 4|pushlocals|deleteprops 1|pop|"
     "jmp 5|pushlocals|deleteprops 1|pop|jmp 6|@4:|pushlocals|deleteprops 1|pop|jmp 1|@6:|jmp 2|@3:|@5:"},
    {"b: if (var n = 1) break b;",
     "pushnum 1|pushlocals|initprop n|pop|condnotjmp 1|pushlocals|deleteprops 1|pop|jmp 2|@1:|pushlocals|"
     "deleteprops 1|pop|@2:"},
    // without var nothing changes
    {"while (1) if (2) break; else continue;",
     "@1:|@2:|pushnum 1|condnotjmp 3|pushnum 2|condnotjmp 4|jmp 5|jmp 6|@4:|jmp 1|@6:|jmp 2|@3:|@5:"},
};

// Each row's lines, which the VM's loader also accepts as a procedure body:
// every label a jump names has its one label line.
void expectcases(const Case* cases, size_t n) {
  kelotest::Machine vm;
  for (size_t i = 0; i < n; ++i) {
    std::string got = attempt(cases[i].source);
    EXPECT_EQ(got, lines(cases[i].expected)) << cases[i].source;
    try {
      vm.method(got + "pushnull\ndoret 1\n");
    } catch (mabo::MException& e) {
      ADD_FAILURE() << cases[i].source << ": " << str(e.getmessage());
    }
  }
}

}  // namespace

TEST(OlekStmtCode, StatementForms) { expectcases(forms, std::size(forms)); }

TEST(OlekStmtCode, JumpRouting) { expectcases(routes, std::size(routes)); }

TEST(OlekStmtCode, ConditionVariablesLeaveOnEveryPath) { expectcases(mended, std::size(mended)); }

TEST(OlekStmtCode, JumpsThatFindNoTarget) {
  const Case cases[] = {
      {"break;", "Label not found:"},
      {"continue;", "Label not found:"},
      {"break x;", "Label not found:x"},
      {"outer: while (1) break;", "Label not found:"},
      {"outer: while (1) continue;", "Label not found:"},
      {"while (1) continue x;", "Label not found:x"},
      {"x: { continue x; }", "Label not found:x"},
      {"switch (1) { default: continue; }", "Label not found:"},
      {"x: while (1) {} while (1) break x;", "Label not found:x"},
      // leaving a finally block
      {"while (1) try { } finally { break; }", "Jump out of finally block"},
      {"while (1) try { } finally { { continue; } }", "Jump out of finally block"},
      {"try { } finally { return; }", "Jump out of finally block"},
      {"t: try { } finally { break t; }", "Jump out of finally block"},
      {"while (1) try { } catch (e) { } finally { try { } catch (e) { break; } }", "Jump out of finally block"},
      {"try { try { } finally { return 1; } } finally { }", "Jump out of finally block"},
  };
  for (const Case& c : cases) EXPECT_EQ(attempt(c.source), "error: " + std::string(c.expected)) << c.source;
}

// The top-level statements of a function or inline-method body end the
// routing: a return stops there, a break finds nothing.
TEST(OlekStmtCode, BodiesEndTheRouting) {
  PtrTo<P_Module> m(parsemodule("module m; function f() { var a; while (1) { return a; } break; }"));
  P_Function* f = m->elements->items.item(0)->asFunction();
  ASSERT_TRUE(f);
  KLCWriter w;
  try {
    f->elements->body->writeCode(w);
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(str(e.getmessage()), "Label not found:");
  }
  EXPECT_EQ(str(w.getstring()),
            lines("pushnull|pushlocals|initprop a|polypop 2|@1:|@2:|pushnum 1|condnotjmp 3|pushlocals|find 011 a|"
                  "getprop a|doret 1|jmp 2|@3:"));

  // The try-finally inside is built, and numbered, before the inline method.
  EXPECT_EQ(inlineprocedure("x = ({ try { return 1; } finally { } });"),
            lines(";------------------------|sub @inline2:m 2 2|code|pushthis|pushlocals|join|polypop 2|pushparam 0|"
                  "pushlocals|join|polypop 2|pushparam 1|pushlocals|join|polypop 2|pushtry 3|callnear 1|pushnum 1|"
                  "doret 1|poptry|callnear 1|jmp 4|@3:|callnear 1|raise|@1:|retnear|@4:|pushnull|doret 1|end"));
  try {
    inlineprocedure("while (1) x = ({ break; });");
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(str(e.getmessage()), "Label not found:");
  }
}

TEST(OlekStmtCode, FinallyWithoutLabelIsAnInternalError) {
  mabotest::cleardiagnostics();
  for (int routed = 0; routed < 2; ++routed) {
    PtrTo<P_Module> m(parsemodule("module m; try { break; } finally { }"));
    P_TryFinally* t =
        dynamic_cast<P_TryFinally*>(dynamic_cast<P_ElemCommand*>(m->elements->items.item(0))->command.get());
    ASSERT_TRUE(t);
    t->nearlabel = 0;
    KLCWriter w;
    try {
      if (routed) {
        Jump j(&w, Jump::BREAK, string());
        BreakJumpMaker maker(&w);
        t->makejump(j, maker, t->guarded.get());
      } else {
        t->writeCode(w);
      }
      ADD_FAILURE() << "no assertion";
    } catch (mabo::XAssertionFailed& e) {
      EXPECT_NE(str(e.getmessage()).find("nearlabel>0"), std::string::npos) << str(e.getmessage());
    }
  }
}

// The makers: a return writes only the finally calls, a plain JumpMaker
// nothing.
TEST(OlekStmtCode, JumpMakers) {
  KLCWriter w;
  BreakJumpMaker b(&w);
  ReturnJumpMaker r(&w);
  JumpMaker none;
  for (JumpMaker* m : {static_cast<JumpMaker*>(&b), static_cast<JumpMaker*>(&r), &none}) {
    m->popvalues(2);
    m->poptries(2);
    m->poplocals(3);
    m->callfinally(7);
    m->jumpto(8);
    m->popvalues(0);
    m->poptries(0);
    m->poplocals(0);
  }
  EXPECT_EQ(str(w.getstring()),
            lines("polypop 2|poptry|poptry|pushlocals|deleteprops 3|pop|callnear 7|jmp 8|callnear 7"));
}

// Statement code run by the VM: the repeated passes show what each path
// leaves behind (a local created twice fails the second "initprop").
TEST(OlekStmtCode, RunsInTheMachine) {
  const Case cases[] = {
      {"{ option directly; var i = 0; while (var n = i < 3) i = i + 1; return i; }", "3"},
      {"{ option directly; var i = 0; while (var n = i < 9) { i = i + 1; if (i < 3) continue; if (i == 5) break; }"
       " return i; }",
       "5"},
      {"{ option directly; var i = 0; var s = ''; while (i < 4) { i = i + 1;"
       " if (var n = i) { if (n == 2) continue; if (n == 4) break; s = s & n; } } return s; }",
       "13"},
      {"{ option directly; var i = 0; var s = ''; while (i < 3) { i = i + 1;"
       " if (var n = i == 2) { continue; } else { s = s & i; } } return s; }",
       "13"},
      {"{ option directly; var i = 0; do { i = i + 1; continue; } (i < 3) return i; }", "3"},
      {"{ option directly; var s = 0; for (var i = 0; i < 9; i++) { if (i == 3) break; s = s + i; }"
       " for (var i = 0; i < 2; i++) s = s + 10; return s; }",
       "23"},
      {"{ option directly; var i = 0; while (i < 3) { i = i + 1; try { throw i; } catch (e) { continue; } }"
       " return i; }",
       "3"},
      {"{ var s = 'a'; try { return s; } finally { s = 'b'; } }", "b"},
      {"{ var s = ''; b: { var a = 'x'; s = a; break b; } return s; }", "x"},
      {"{ option directly; var s = ''; var i = 0; while (i < 3) { i = i + 1; try { if (i == 2) continue; s = s & i; }"
       " finally { s = s & 'f'; } } return s; }",
       "1ff3f"},
  };
  kelotest::Machine vm;
  for (const Case& c : cases) {
    std::string body = code(c.source) + "pushnull\ndoret 1\n";
    EXPECT_EQ(vm.run(body), c.expected) << c.source << "\n" << body;
  }
}

// A for-in over an object that is its own iterator and yields "a", "b",
// null, "c": the loop ends at the null value; a break and a continue leave
// and go on as the loop does.
TEST(OlekStmtCode, ForInEndsAtTheFirstNullValue) {
  const std::string iterator =
      "sub getIterator 0\ncode\npushthis\ndoret 1\nend\n"
      "sub getValue 0\ncode\n"
      "pushnum 0\npushthis\ngetprop i\nfeq\ncondnotjmp 1\npushstr \"a\"\ndoret 1\n@1:\n"
      "pushnum 1\npushthis\ngetprop i\nfeq\ncondnotjmp 2\npushstr \"b\"\ndoret 1\n@2:\n"
      "pushnum 2\npushthis\ngetprop i\nfeq\ncondnotjmp 3\npushnull\ndoret 1\n@3:\n"
      "pushstr \"c\"\ndoret 1\nend\n"
      "sub moveNext 0\ncode\npushnum 1\npushthis\ngetprop i\nfadd\npushthis\nsetprop i\npolypop 2\npushnull\ndoret 1\n"
      "end\n";
  const Case cases[] = {
      {"{ this.i = 0; var s = ''; for (x in this) s = s & x; return s; }", "ab"},
      {"{ this.i = 0; var s = ''; for (x in this) { var y = x; s = s & y; break; } return s & this.i; }", "a0"},
      {"{ this.i = 0; var s = ''; for (x in this) { var y = x; continue; s = s & y; } return s & this.i; }", "2"},
      {"{ this.i = 0; var s = ''; for (x in this) s = s & x; this.i = 0; for (x in this) s = s & x; return s; }",
       "abab"},
      {"{ this.i = 0; var s = ''; for (x in this) { s = s & x; break; } for (x in this) s = s & x; return s; }", "aab"},
  };
  kelotest::Machine vm;
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string m = "sub m 0\ncode\n" + code(cases[i].source) + "pushnull\ndoret 1\nend\n";
    kelo::klObject* o = vm.object("Iter" + std::to_string(i) + ".instance", m + iterator);
    mabo::RefBase<kelo::klObject> r = o->callmethod("m", nullptr, 0);
    EXPECT_EQ(vm.show(r.get()), cases[i].expected) << cases[i].source;
  }
}
