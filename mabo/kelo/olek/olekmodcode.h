// The module, class and function writers: they lay out the compiled text of
// a whole module (the module section with its header lines and generated
// procedures, then the ".instance" and ".class" sections of every class)
// around the code of expressions and statements. Nothing here is loaded
// when a writer raises; the caller drops the writer's text.
#pragma once

#include "mabo/kelo/olek/olekcode.h"
#include "mabo/kelo/olek/olektreemodule.h"

namespace kelo {

// The header lines of the usings: "usemod=" per module, "uselib=" per
// library, "require=" + name + ".module" per required module, each group
// in source order.
void writeusings(P_Usings* usings, KLCWriter& w);
// A function of a module or class body: its procedure under its own name.
void writefunction(P_Function* f, KLCWriter& w);
// The argument copy: each argument becomes a local of its name.
void writeargs(P_ArgList* args, KLCWriter& w);
// "@constructor" in the ".instance" section and "op:new" in the ".class"
// section of one constructor of the class.
void writeconstructor(P_Constructor* c, KLCWriter& w, P_Class* owner);
void writeopnew(P_Constructor* c, KLCWriter& w, P_Class* owner);
// "get:" + name and "set:" + name of a property; the setter's argument is
// the local "value".
void writegetter(P_Block* block, KLCWriter& w, const string& name);
void writesetter(P_Block* block, KLCWriter& w, const string& name);

// The compiled text of a parsed module, as the runtime loads it; name is
// the module's name when it has no module line. Raises what writing
// raises, and then the text is not to be used.
string compilemodule(P_Module* module, const char* name);

}  // namespace kelo
