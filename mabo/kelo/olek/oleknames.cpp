// Names at compile time: the lookup of functions declared in function
// bodies, their procedure names, argument positions, and the assembly of
// class and module bodies, where operator definitions become functions.
#include <initializer_list>

#include "mabo/kelo/olek/olekparse.h"

namespace kelo {

namespace {
// A new argument list: the names of src's arguments (when given), then the
// names listed.
P_ArgList* newargs(const P_ArgList* src, std::initializer_list<string> more) {
  PtrTo<P_ArgList> list(new P_ArgList);
  if (src)
    for (P_Argument* arg : src->items) list->add(newargument(arg->name, 0));
  for (const string& n : more) list->add(newargument(n, 0));
  return list.detach();
}

P_Function* newfunction(const string& name, P_ArgList* args, P_FuncElems* body) {
  PtrTo<P_FuncElems> b(body);
  PtrTo<P_ArgList> a(args);
  return new P_Function(name, a.detach(), b.detach());  // allocated before the holders let go
}

// The function made of one part of an operator definition takes the part's
// body only once nothing else can fail before it is in the list.
void appendpart(P_ModuleElems* list, const string& name, P_ArgList* args, P_OperGet* part) {
  PtrTo<P_Function> f(newfunction(name, args, nullptr));
  f->elements = part->handover();
  list->items.add(f.get());
  f.detach();
}
}  // namespace

// ---- function lookup and procedure names ----

P_Function* P_Node::lookupFunction(const string& name, int& levels) {
  return parent ? parent->lookupFunction(name, levels) : nullptr;
}

// Only the functions declared directly in this body, in declaration order;
// the count includes the level where the name is found.
P_Function* P_Function::lookupFunction(const string& n, int& levels) {
  ++levels;
  if (elements)
    for (P_Function* f : elements->functions)
      if (f->name == n) return f;
  return P_Node::lookupFunction(n, levels);
}

P_Function* grandparentasfunction(const P_Node* n) {
  if (!n || !n->parent || !n->parent->parent) return nullptr;
  return n->parent->parent->asFunction();
}

string qualifiedname(P_Function* f) {
  if (f->qualified.isempty()) {
    string q = f->name;
    if (P_Function* outer = grandparentasfunction(f)) q = qualifiedname(outer) + "::" + f->name;
    f->qualified = q;
  }
  return f->qualified;
}

// ---- arguments and functions ----

void P_ArgList::add(P_Argument* e) {
  e->position = items.count();
  items.add(e);
}

P_Argument* newargument(const string& name, int position) {
  P_Argument* a = new P_Argument(new P_Id(name));
  a->position = position;
  return a;
}

P_Function* newoperatorfunction(const string& name, P_FuncElems* body) {
  return newfunction(name, new P_ArgList, body);
}

P_Function* makefunction1(const string& name, const string& arg, P_FuncElems* body) {
  PtrTo<P_FuncElems> b(body);
  P_ArgList* args = newargs(nullptr, {arg});
  return newfunction(name, args, b.detach());
}

P_Function* makefunction2(const string& name, const string& arg1, const string& arg2, P_FuncElems* body) {
  PtrTo<P_FuncElems> b(body);
  P_ArgList* args = newargs(nullptr, {arg1, arg2});
  return newfunction(name, args, b.detach());
}

// ---- body assembly ----

void P_ModuleElems::add(P_ModuleElem* e) { appendelement(this, e); }

// The get function comes before the set function. The definition goes once
// its bodies are handed over; a body it still holds goes with it.
void appendelement(P_ModuleElems* list, P_ModuleElem* e) {
  if (P_DefOpDef* d = e->asDefOpDef()) {
    PtrTo<P_ModuleElem> expanded(e);
    string param = d->param ? d->param->name : string();
    if (d->get) appendpart(list, "op:get:" + d->kind, newargs(nullptr, {param}), d->get);
    if (d->set) appendpart(list, "op:set:" + d->kind, newargs(nullptr, {param, "value"}), d->set);
    return;
  }
  if (P_IndexOpDef* d = e->asIndexOpDef()) {
    PtrTo<P_ModuleElem> expanded(e);
    if (d->get) appendpart(list, "op:get:index", newargs(d->params, {}), d->get);
    if (d->set) appendpart(list, "op:set:index", newargs(d->params, {"value"}), d->set);
    return;
  }
  list->items.add(e);
}

}  // namespace kelo
