// Module, class and function nodes of the parse tree: arguments, accessor
// parts, element lists, the elements themselves, and the operations that
// assemble class and module bodies (operator definitions become functions
// as they are added).
#pragma once

#include "mabo/kelo/olek/olektreestmt.h"

namespace kelo {

// ---- arguments and accessor parts ----

class P_Argument : public P_Node {
 public:
  explicit P_Argument(P_Id* id);  // takes the name, deletes the P_Id

  int32_t position = -1;  // its index once appended to a P_ArgList
  string name;
};

class P_GetPropSpec : public P_Node {
 public:
  explicit P_GetPropSpec(P_Block* b);
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Block> block;  // may be null
};

class P_SetPropSpec : public P_Node {
 public:
  explicit P_SetPropSpec(P_Block* b);
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Block> block;  // may be null
};

// The get or set part of an accessor or index operator definition. The body
// is not owned: the definition frees it when it is deleted unexpanded, and
// appendelement hands it over to the function it makes.
class P_OperGet : public P_Node {
 public:
  explicit P_OperGet(P_FuncElems* b) : body(b) {}
  P_OperGet* asOperGet() override { return this; }
  // Gives the body away; the part holds none afterwards.
  P_FuncElems* handover();
  // Deletes the body, for a part whose definition was never expanded.
  void freebody();

  P_FuncElems* body;  // not owned
};

// ---- element lists ----

class P_ArgList : public P_Node {
 public:
  // Gives the argument the current count as its position.
  void add(P_Argument* e);
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_Argument> items;
};

class P_ModuleElems : public P_Node {
 public:
  // Through appendelement: operator definitions become functions.
  void add(P_ModuleElem* e);
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_ModuleElem> items;
};

class P_ClassElems : public P_ModuleElems {
 public:
  P_Class* owner = nullptr;  // not owned; set by the P_Class
};

// A function body: its block (built empty, filled by addfunccommand) and the
// functions declared directly in it.
class P_FuncElems : public P_Node {
 public:
  P_FuncElems();
  void addfunccommand(P_Command* c);
  void add(P_Function* f);
  void forEachChild(ForEachAction& a) override;
  void collectMethods(MethodList& methods) override;

  PtrTo<P_Block> body;
  IObjArray<P_Function> functions;
};

// ---- the module ----

class P_Module : public P_Node {
 public:
  P_Module(P_ModuleName* header, P_Usings* usings, P_ModuleElems* elements);
  void forEachChild(ForEachAction& a) override;
  // The whole compiled text of the module into the writer; name serves a
  // module without a module line.
  static void write(P_Module* module, KLCWriter& w, const string& name);

  PtrTo<P_ModuleName> header;
  PtrTo<P_ModuleElems> elements;
  PtrTo<P_Usings> usings;  // not a child for forEachChild
};

// Building it makes its name the compilation's module name.
class P_ModuleName : public P_Node {
 public:
  P_ModuleName(const string& name, int kind);

  string name;
  int32_t kind;  // 32 plain, 0 system, 16 library, 48 program, -1 includable
};

class P_Usings : public P_Node {
 public:
  // Each adds the token's text and deletes the token node.
  void addusinglibrary(P_String* s);
  void addusingmodule(P_String* s);
  void addrequire(P_Id* id);

  mabo::Strings libraries;
  mabo::Strings modules;
  mabo::Strings required;
};

class P_IncludeModule : public P_ModuleElem {
 public:
  explicit P_IncludeModule(const string& n) : name(n) {}
  void writeCode(KLCWriter& w) override;
  void writeHeader(KLCWriter& w) override;

  string name;
};

// ---- module and class elements ----

class P_ElemCommand : public P_ClassElem {
 public:
  explicit P_ElemCommand(P_Command* c) : command(c) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> command;
};

class P_Import : public P_ClassElem {
 public:
  explicit P_Import(P_Expr* e) : expr(e) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> expr;
};

// "var" definitions among module or class elements: fields.
class P_FldDef : public P_ClassElem {
 public:
  explicit P_FldDef(P_VarDefs* d);
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarDefs> defs;
};

class P_Readonly : public P_ClassElem {
 public:
  explicit P_Readonly(P_VarDefs* d);
  void writeCode(KLCWriter& w) override;
  void writeMembers(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarDefs> defs;
};

class P_Readwrite : public P_Readonly {
 public:
  using P_Readonly::P_Readonly;
  void writeMembers(KLCWriter& w) override;
};

class P_Property : public P_ClassElem {
 public:
  P_Property(const string& name, P_GetPropSpec* get, P_SetPropSpec* set);
  void writeMembers(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  string name;
  PtrTo<P_GetPropSpec> get;
  PtrTo<P_SetPropSpec> set;
};

class P_Constructor : public P_ClassElem {
 public:
  P_Constructor(P_ArgList* params, P_Command* body);
  P_Constructor* asConstructor() override { return this; }
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_ArgList> params;
  PtrTo<P_Command> body;
};

class P_Function : public P_ClassElem, public MethodToWrite {
 public:
  P_Function(P_Id* id, P_ArgList* params, P_FuncElems* elements);  // deletes the P_Id
  P_Function(const string& name, P_ArgList* params, P_FuncElems* elements);
  P_Function* asFunction() override { return this; }
  P_Function* lookupFunction(const string& name, int& levels) override;
  void writeMembers(KLCWriter& w) override;
  void write_method(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  string name;
  PtrTo<P_ArgList> params;
  PtrTo<P_FuncElems> elements;
  string qualified;  // the procedure name; empty until qualifiedname
};

// "operator ->" (kind "prop") or "operator -/" (kind "elem"). The parameter
// P_Id stays in the tree.
class P_DefOpDef : public P_ClassElem {
 public:
  P_DefOpDef(const string& kind, P_Id* param, P_OperGet* get, P_OperGet* set);
  ~P_DefOpDef() override;
  P_DefOpDef* asDefOpDef() override { return this; }

  string kind;
  PtrTo<P_OperGet> get;  // may be null
  PtrTo<P_OperGet> set;  // may be null
  PtrTo<P_Id> param;
};

// "operator [" params "]" with get and set parts.
class P_IndexOpDef : public P_ClassElem {
 public:
  P_IndexOpDef(P_ArgList* params, P_OperGet* get, P_OperGet* set);
  ~P_IndexOpDef() override;
  P_IndexOpDef* asIndexOpDef() override { return this; }

  PtrTo<P_OperGet> get;  // may be null
  PtrTo<P_OperGet> set;  // may be null
  PtrTo<P_ArgList> params;
};

class P_Ancestor : public P_Node {
 public:
  explicit P_Ancestor(const string& n) : name(n) {}

  string name;  // empty without "extends"
};

// Ancestor name "Object" unless the P_Ancestor names one; empty for the
// class named Object. Deletes the P_Id of its name.
class P_Class : public P_ClassElem, public ClassToWrite {
 public:
  P_Class(P_Id* id, P_Ancestor* ancestor, P_ClassElems* elements);
  void collectClasses(ClassList& classes) override;
  void writeCreateClasses(KLCWriter& w) override;
  void writeMakeIsList(KLCWriter& w) override;
  void write_class(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  string name;
  string ancestorname;
  PtrTo<P_Ancestor> ancestor;
  PtrTo<P_ClassElems> elements;
};

// ---- assembling bodies ----

// A function of that name with a new empty argument list and the body.
P_Function* newoperatorfunction(const string& name, P_FuncElems* body);
// A P_Argument of that name (through a new P_Id) at that position.
P_Argument* newargument(const string& name, int position);
// A function with a fresh argument list of one or two arguments.
P_Function* makefunction1(const string& name, const string& arg, P_FuncElems* body);
P_Function* makefunction2(const string& name, const string& arg1, const string& arg2, P_FuncElems* body);
// Adds an element to a module or class body. An accessor or index operator
// definition becomes its get function, then its set function, and is
// deleted; anything else is appended.
void appendelement(P_ModuleElems* list, P_ModuleElem* e);

}  // namespace kelo
