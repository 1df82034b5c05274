// The module, class and function writers.
#include "mabo/kelo/olek/olekmodcode.h"

#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/olek/olekstate.h"

namespace kelo {

namespace {

string joined(const char* a, const string& b) { return string(a) + b; }
string joined(const string& a, const char* b) { return a + string(b); }

// A missing list reads as an empty one.
P_ModuleElems& itemsof(P_ModuleElems* e) {
  // One empty list serves every missing list, for the whole run of the program.
  static P_ModuleElems none;
  return e ? *e : none;
}

int argcount(P_ArgList* args) { return args ? args->items.count() : 0; }

void writeblock(P_Command* body, KLCWriter& w) {
  if (body) body->writeCode(w);
}

void writebody(P_FuncElems* elements, KLCWriter& w) {
  if (elements) writeblock(elements->body.get(), w);
}

// "pushthis", "xcm" name 0, "jnx L", label L, "pop": calls an initialiser
// that may be missing.
void callinitinstance(KLCWriter& w, const string& classname) {
  // jnx targets the label written right after it, so execution reaches the pop whichever way the
  // jump goes.
  w.pushthis();
  w.xcm(joined(klc::INITINSTANCE, classname), 0);
  int l = w.newlabel();
  w.jnx(l);
  w.label(l);
  w.pop();
}

void writecollected(P_Node* start, KLCWriter& w) {
  MethodList methods;
  findmethods(start, methods);
  for (MethodToWrite* m : methods) m->write_method(w);
}

// The element as a constructor, else null.
P_Constructor* asconstructor(P_ModuleElem* e) {
  P_ClassElem* c = e ? e->asClassElem() : nullptr;
  return c ? c->asConstructor() : nullptr;
}

// A second constructor would be a second procedure of the same name, of
// which the loader would keep one without a word.
void checkconstructors(P_Class* c) {
  // The first constructor only sets found; a second throws "Duplicate constructor:" with the class
  // name, so two constructors in one class fail on the second.
  bool found = false;
  for (P_ModuleElem* e : itemsof(c->elements.get()).items) {
    if (!asconstructor(e)) continue;
    if (found) compilefailed(joined("Duplicate constructor:", c->name).cstr());
    found = true;
  }
}

// The class elements that are constructors, in element order.
template <class F>
void forconstructors(P_Class* c, F f) {
  for (P_ModuleElem* e : itemsof(c->elements.get()).items)
    if (P_Constructor* k = asconstructor(e)) f(k);
}

}  // namespace

// ---- the module ----

void P_Module::write(P_Module* m, KLCWriter& w, const string& name) {
  // Without a header the module takes the given name and kind 32; a header with an empty name
  // still takes the given name. A negative kind makes an includable module: its section gets
  // INCLUDABLESUFFIX, the three init procedures are not declared, and its init subroutine is
  // INITINCLUDABLE plus the module name, which P_IncludeModule::writeCode calls.
  P_ModuleName* h = m->header.get();
  string modname = h && !h->name.isempty() ? h->name : name;
  int kind = h ? h->kind : 32;
  P_ModuleElems* elems = &itemsof(m->elements.get());
  // The name also names the module's global and its sections.
  checksectionname(modname);

  w.writesection(joined(modname, kind < 0 ? klc::INCLUDABLESUFFIX : klc::MODULESUFFIX));
  if (kind >= 0) {
    w.writeinitproc(klc::INIT, kind);
    w.writeinitproc(klc::REGISTERMODULE, 1);
    w.writeinitproc(klc::MAKEISLIST, 3);
  }
  // Header order: the section, its init procedures, AUTOCREATE, the usings, then each element's
  // own headers, all before writebegin.
  w.writeinitproc(klc::CREATECLASSES, 2);
  w.writeheader(klc::AUTOCREATE, "1");
  writeusings(m->usings.get(), w);
  for (P_ModuleElem* e : elems->items) e->writeHeader(w);
  w.writebegin();

  if (kind >= 0) {
    // Only real modules register themselves: setprop stores a value under the module's name, with
    // this and sys pushed, and both are dropped after.
    w.writesubstart(klc::REGISTERMODULE, 0, 0);
    w.pushthis();
    w.pushsys();
    w.setprop(modname);
    w.polypop(2);
    w.writesubend();
  }
  w.writesubstart(kind >= 0 ? string(klc::INIT) : joined(klc::INITINCLUDABLE, modname), 0, 0);
  w.pushsys();
  w.pushthis();
  w.join();
  w.polypop(2);
  writescope(w);
  // The elements' initialisation code runs in element order inside the one init subroutine, after
  // the scope is set up.
  for (P_ModuleElem* e : elems->items) e->writeCode(w);
  w.writesubend();

  // MAKEISLIST and CREATECLASSES are written even when no element adds code to them, and also for
  // an includable module.
  w.writesubstart(klc::MAKEISLIST, 0, 0);
  for (P_ModuleElem* e : elems->items) e->writeMakeIsList(w);
  w.writesubend();

  w.writesubstart(klc::CREATECLASSES, 0, 0);
  for (P_ModuleElem* e : elems->items) e->writeCreateClasses(w);
  w.writesubend();

  for (P_ModuleElem* e : elems->items) e->writeMembers(w);
  // Methods are collected from all the elements after their members are written; the module
  // section is then closed, and each class found among the elements follows as sections of its
  // own.
  writecollected(elems, w);
  w.writeend();

  ClassList classes;
  collectelementclasses(elems, classes);
  for (ClassToWrite* c : classes) c->write_class(w);
}

void writeusings(P_Usings* u, KLCWriter& w) {
  if (!u) return;
  for (const string& s : u->modules) w.writeheader(klc::USEMOD, s);
  for (const string& s : u->libraries) w.writeheader(klc::USELIB, s);
  for (const string& s : u->required) {
    // A required module is named by its module section, which must pass checksectionname like
    // every other section name.
    string section = joined(s, klc::MODULESUFFIX);
    checksectionname(section);
    w.writeheader(klc::REQUIRE, section);
  }
}

void P_IncludeModule::writeHeader(KLCWriter& w) {
  string section = joined(name, klc::INCLUDABLESUFFIX);
  checksectionname(section);
  w.writeheader(klc::INCLUDE, section);
}

void P_IncludeModule::writeCode(KLCWriter& w) {
  w.pushthis();
  w.cm(joined(klc::INITINCLUDABLE, name), 0);
  w.pop();
}

// ---- initialisation code of elements ----

void P_ElemCommand::writeCode(KLCWriter& w) { writeblock(command.get(), w); }

void P_Import::writeCode(KLCWriter& w) {
  // The imported expression's value is joined with the module instance, and both values are then
  // dropped.
  expr->writeCode(w);
  w.pushthis();
  w.join();
  w.polypop(2);
}

namespace {
// Fields become properties of the instance the procedure runs on.
void writefields(P_VarDefs* defs, KLCWriter& w) {
  if (!defs) return;
  for (P_VarDef* d : defs->items) d->writeCode(w, 1);
}
}  // namespace

void P_FldDef::writeCode(KLCWriter& w) { writefields(defs.get(), w); }
void P_Readonly::writeCode(KLCWriter& w) { writefields(defs.get(), w); }

// ---- member procedures ----

void P_Readonly::writeMembers(KLCWriter& w) {
  if (!defs) return;
  // One getter per field, named GETPREFIX plus the field name, returning the property of the
  // instance.
  for (P_VarDef* d : defs->items) {
    w.writesubstart(joined(klc::GETPREFIX, d->name), 0, 0);
    w.pushthis();
    w.getprop(d->name);
    w.doret(1);
    w.writesubend();
  }
}

void P_Readwrite::writeMembers(KLCWriter& w) {
  // A readwrite field gets the readonly getters first, then a one-parameter setter that stores
  // parameter 0 into the property and returns.
  P_Readonly::writeMembers(w);
  if (!defs) return;
  for (P_VarDef* d : defs->items) {
    w.writesubstart(joined(klc::SETPREFIX, d->name), 1, 1);
    w.pushparam(0);
    w.pushthis();
    w.setprop(d->name);
    w.pop();
    w.doret(1);
    w.writesubend();
  }
}

void P_Property::writeMembers(KLCWriter& w) {
  // Each accessor is written only when it is present and has a block; a property with neither
  // writes nothing.
  if (get && get->block) writegetter(get->block.get(), w, name);
  if (set && set->block) writesetter(set->block.get(), w, name);
}

void writegetter(P_Block* block, KLCWriter& w, const string& name) {
  w.writesubstart(joined(klc::GETPREFIX, name), 0, 0);
  writescope(w);
  writeblock(block, w);
  w.writesubend();
}

void writesetter(P_Block* block, KLCWriter& w, const string& name) {
  w.writesubstart(joined(klc::SETPREFIX, name), 1, 1);
  writescope(w);
  // The setter's single parameter is stored in the locals under VALUEPROP before the block runs,
  // so the body reads it by that name.
  w.pushparam(0);
  w.pushlocals();
  w.setprop(klc::VALUEPROP);
  w.polypop(2);
  writeblock(block, w);
  w.writesubend();
}

void writeargs(P_ArgList* args, KLCWriter& w) {
  if (!args) return;
  for (P_Argument* a : args->items) {
    // Each argument's parameter, by its position, becomes a property of the locals under the
    // argument's name.
    w.pushparam(a->position);
    w.pushlocals();
    w.initprop(a->name);
    w.polypop(2);
  }
}

void P_Function::writeMembers(KLCWriter& w) { writefunction(this, w); }

void writefunction(P_Function* f, KLCWriter& w) {
  int n = argcount(f->params.get());
  // Minimum and maximum argument counts are both the declared count; a missing parameter list
  // counts as zero.
  w.writesubstart(qualifiedname(f), n, n);
  writescope(w);
  writeargs(f->params.get(), w);
  writebody(f->elements.get(), w);
  w.writesubend();
}

// The caller passes the locals of the enclosing function level as one more
// argument; they become this level's "@funcparent".
void P_Function::write_method(KLCWriter& w) {
  int n = argcount(params.get());
  // The extra parameter takes index n, one past the n declared ones, and its locals are joined
  // into this level's locals.
  w.writesubstart(qualifiedname(this), n + 1, n + 1);
  writescope(w);
  w.pushparam(n);
  w.pushlocals();
  w.join();
  w.setprop(klc::FUNCPARENTPROP);
  w.polypop(2);
  writeargs(params.get(), w);
  writebody(elements.get(), w);
  w.writesubend();
}

// ---- classes ----

void P_Class::writeMakeIsList(KLCWriter& w) {
  w.pushsys();
  w.getprop(name);
  w.pushsys();
  w.cm(klc::CREATEISLIST, 1);
  w.pop();
}

// The class object is made from the class section and stored in sys under the class name; the xchg
// pairs make the module instance its MODULEPROP. Then nested classes are created, and the class
// and ancestor names are stored on it.
void P_Class::writeCreateClasses(KLCWriter& w) {
  string section = joined(name, klc::CLASSSUFFIX);
  checksectionname(section);
  w.co(section);
  w.pushsys();
  w.setprop(name);
  w.pop();
  w.pushthis();
  w.xchg(1, 2);
  w.setprop(klc::MODULEPROP);
  w.xchg(1, 2);
  w.pop();
  w.cm(klc::CREATECLASSES, 0);
  w.pop();
  w.pushstr(name);
  w.pushsys();
  w.getprop(name);
  w.setprop(klc::CLASSNAMEPROP);
  w.polypop(2);
  w.pushstr(ancestorname);
  w.pushsys();
  w.getprop(name);
  w.setprop(klc::SUPERNAMEPROP);
  w.polypop(2);
}

void P_Class::write_class(KLCWriter& w) {
  // Checked first, so a duplicate constructor fails before any section of the class is written.
  checkconstructors(this);
  P_ModuleElems* elems = &itemsof(elements.get());

  w.writesection(joined(name, klc::INSTANCESUFFIX));
  // With an ancestor, its instance section is included and used as the creator of this one.
  if (!ancestorname.isempty()) {
    string base = joined(ancestorname, klc::INSTANCESUFFIX);
    checksectionname(base);
    w.writeheader(klc::INCLUDE, base);
    w.writeheader(klc::CREATORAS, base);
  }
  w.writebegin();

  w.writesubstart(klc::GETCLASS, 0, 0);
  w.pushsys();
  w.getprop(name);
  w.doret(1);
  w.writesubend();

  w.writesubstart(joined(klc::INITINSTANCE, name), 0, 0);
  // The ancestor's initialiser runs before this class's field code, except when there is no
  // ancestor or the ancestor is OBJECTCLASS; the initialiser ends by returning null.
  if (!ancestorname.isempty() && ancestorname != klc::OBJECTCLASS) callinitinstance(w, ancestorname);
  writescope(w);
  for (P_ModuleElem* e : elems->items) e->writeCode(w);
  w.pushnull();
  w.doret(1);
  w.writesubend();

  for (P_ModuleElem* e : elems->items) e->writeMembers(w);
  forconstructors(this, [&](P_Constructor* k) { writeconstructor(k, w, this); });
  writecollected(elems, w);
  w.writeend();

  w.writesection(joined(name, klc::CLASSSUFFIX));
  w.writebegin();
  w.writesubstart(klc::CREATECLASSES, 0, 0);
  for (P_ModuleElem* e : elems->items) e->writeCreateClasses(w);
  w.writesubend();
  // The class section holds CREATECLASSES for nested classes and the OPNEW of the constructor;
  // without a constructor no OPNEW is written.
  forconstructors(this, [&](P_Constructor* k) { writeopnew(k, w, this); });
  w.writeend();
}

void writeconstructor(P_Constructor* c, KLCWriter& w, P_Class* owner) {
  int n = argcount(c->params.get());
  // Every constructor is named CONSTRUCTOR, which is why a class may only have one. It runs the
  // class initialiser, stores the arguments, runs the body and returns this.
  w.writesubstart(klc::CONSTRUCTOR, n, n);
  writescope(w);
  callinitinstance(w, owner->name);
  writeargs(c->params.get(), w);
  writeblock(c->body.get(), w);
  w.pushthis();
  w.doret(1);
  w.writesubend();
}

// The class object and the n arguments are on the stack: the new instance
// takes over the members of the class's module, replaces the class object
// under the arguments and is handed to "@constructor" with them.
void writeopnew(P_Constructor* c, KLCWriter& w, P_Class* owner) {
  int n = argcount(c->params.get());
  w.writesubstart(klc::OPNEW, n, n);
  // The new instance is made from the class's instance section, the same section write_class
  // fills.
  w.co(joined(owner->name, klc::INSTANCESUFFIX));
  w.dup(2);
  w.getprop(klc::MODULEPROP);
  w.xchg(1, 2);
  w.join();
  w.xchg(1, 3);
  w.polypop(2);
  w.cm(klc::CONSTRUCTOR, n);
  w.doret(1);
  w.writesubend();
}

// ---- the whole compile ----

string compilemodule(P_Module* module, const char* name) {
  KLCWriter w;
  P_Module::write(module, w, string(name));
  return w.getstring();
}

}  // namespace kelo
