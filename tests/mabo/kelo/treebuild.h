// Short makers for hand-built parse trees in the compiler's tests: each
// builds the nodes the grammar actions would, through the constructors and
// construction operations. Arguments are evaluated in an unspecified order,
// so a test that pins unique numbers builds those nodes one by one.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "mabo/kelo/olek/olekparse.h"

namespace treebuild {

using namespace kelo;

inline P_Id* id(const char* name) { return new P_Id(name); }
inline P_Number* num(double v) { return new P_Number(v); }

inline P_Params* params(std::initializer_list<P_Expr*> exprs) {
  P_Params* p = new P_Params;
  for (P_Expr* e : exprs) p->add(e);
  return p;
}

inline P_Call* call(const char* callee, std::initializer_list<P_Expr*> args = {}) {
  return new P_Call(id(callee), params(args));
}

inline P_ExprCom* stmt(P_Expr* e) { return new P_ExprCom(e); }

inline P_Commands* commands(std::initializer_list<P_Command*> cs) {
  P_Commands* l = new P_Commands;
  for (P_Command* c : cs) l->add(c);
  return l;
}

inline P_Block* block(std::initializer_list<P_Command*> cs = {}) { return new P_Block(commands(cs)); }

inline P_ArgList* args(std::initializer_list<const char*> names) {
  P_ArgList* l = new P_ArgList;
  for (const char* n : names) l->add(new P_Argument(id(n)));
  return l;
}

// A function body as the grammar builds it: statements through
// addfunccommand, nested functions in declaration order.
inline P_FuncElems* body(std::initializer_list<P_Command*> cs, std::initializer_list<P_Function*> nested = {}) {
  P_FuncElems* fe = new P_FuncElems;
  for (P_Command* c : cs) fe->addfunccommand(c);
  for (P_Function* f : nested) fe->add(f);
  return fe;
}

inline P_Function* function(const char* name, std::initializer_list<P_Command*> cs = {},
                            std::initializer_list<P_Function*> nested = {}) {
  return new P_Function(id(name), args({}), body(cs, nested));
}

inline P_ClassElems* classelems(std::initializer_list<P_ModuleElem*> elems) {
  P_ClassElems* l = new P_ClassElems;
  for (P_ModuleElem* e : elems) l->add(e);
  return l;
}

inline P_Class* klass(const char* name, std::initializer_list<P_ModuleElem*> elems = {}, const char* extends = "") {
  return new P_Class(id(name), new P_Ancestor(extends), classelems(elems));
}

inline P_Module* module(const char* name, std::initializer_list<P_ModuleElem*> elems) {
  P_ModuleElems* l = new P_ModuleElems;
  for (P_ModuleElem* e : elems) l->add(e);
  return new P_Module(new P_ModuleName(name, 32), new P_Usings, l);
}

inline std::string text(const string& s) { return s.cstr(); }

// Argument names with their positions, as "i0 j1".
inline std::string argtext(const P_ArgList* l) {
  std::string r;
  for (P_Argument* a : l->items) r += (r.empty() ? "" : " ") + text(a->name) + std::to_string(a->position);
  return r;
}

}  // namespace treebuild
