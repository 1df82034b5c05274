// Building parse-tree nodes: the constructors that do more than store, the
// enclosing links, and the construction operations of the grammar actions.
#include "mabo/kelo/olek/olekparse.h"

#include <array>
#include <utility>

#include "mabo/com/pool.h"

namespace kelo {

namespace {
// Node sizes rounded up to the grain, one pool per size up to the largest
// (the nodes have 16 to 88 bytes). Every compilation builds a tree and drops
// it: a pool keeps up to 8 empty runs (about 1 MB) for the next one.
constexpr size_t NODEGRAIN = 8;
constexpr size_t NODEPOOLS = 16;
constexpr int NODERUNSKEPT = 8;

template <size_t... I>
constexpr std::array<mabo::SlotPool, sizeof...(I)> makenodepools(std::index_sequence<I...>) {
  return {mabo::SlotPool((I + 1) * NODEGRAIN, NODERUNSKEPT)...};
}
constinit std::array<mabo::SlotPool, NODEPOOLS> nodepools = makenodepools(std::make_index_sequence<NODEPOOLS>());

// The pool of a node of n bytes, or null for the heap.
mabo::SlotPool* nodepool(size_t n) {
  if (!MABO_POOLED || n == 0 || n > NODEGRAIN * NODEPOOLS) return nullptr;
  return &nodepools[(n - 1) / NODEGRAIN];
}

// A statement built around inner becomes its enclosing command.
void enclose(P_Command* inner, P_Command* outer) {
  if (inner) inner->enclosing = outer;
}
// The name of a token node that is not kept; the node is deleted.
string takename(P_Node* token) {
  if (!token) return string();
  string n = token->getname();
  delete token;
  return n;
}
}  // namespace

// ---- bases ----

void* P_Node::operator new(size_t n) {
  mabo::SlotPool* pool = nodepool(n);
  return pool ? pool->alloc() : mabo::poolheapalloc(n);
}

void P_Node::operator delete(void* p, size_t n) noexcept {
  mabo::SlotPool* pool = nodepool(n);
  if (pool)
    pool->free(p);
  else
    mabo::poolheapfree(p);
}

void P_Command::setlabel(P_Id* id) { label = takename(id); }

P_UnaryModify::P_UnaryModify(P_Expr* e, const string& name) : opname(name), operand(e) {}

P_CommonComExpr::P_CommonComExpr() {
  methodid = "@inline";
  methodid << mabo::inttostr(uniquenumber()) << ":" << compilestate.modulename;
}

P_BreakContinue::P_BreakContinue(P_Id* t) : target(takename(t)) {}

// ---- expressions ----

P_InlineArray::P_InlineArray(P_Params* e) : elements(e) {}

P_Defer::P_Defer(P_Expr* o, P_Id* m) : member(takename(m)), object(o) {}

P_Index::P_Index(P_Expr* o, P_Params* a) : object(o), args(a) {}

P_New::P_New(P_Expr* c, P_Params* a) : classexpr(c), args(a) {}

P_Call::P_Call(P_Expr* c, P_Params* a) : callee(c), args(a) {}

P_DefOp::P_DefOp(P_Expr* o, P_Node* namenode, const string& k) : object(o), kind(k), name(takename(namenode)) {}

P_NewStore::P_NewStore(P_StoreItems* i) : items(i) {}

P_Detach::P_Detach(P_Expr* o, P_Id* m, P_Params* a) : method(takename(m)), object(o), args(a) {}

P_StoreItem::P_StoreItem(P_Node* keynode, P_Expr* v) : key(takename(keynode)), value(v) {}

// ---- statements ----

P_If::P_If(P_VarExpr* c, P_Command* t) : cond(c), then(t) { enclose(t, this); }

P_IfElse::P_IfElse(P_VarExpr* c, P_Command* t, P_Command* o) : cond(c), then(t), otherwise(o) {
  enclose(t, this);
  enclose(o, this);
}

P_For::P_For(P_VarExpr* i, P_Expr* t, P_Expr* s, P_Command* b) : init(i), test(t), step(s), body(b) {
  enclose(b, this);
}

P_ForEach::P_ForEach(P_Id* v, P_Expr* c, P_Command* b) : var(takename(v)), body(b), collection(c) { enclose(b, this); }

P_While::P_While(P_VarExpr* c, P_Command* b) : cond(c), body(b) { enclose(b, this); }

P_DoWhile::P_DoWhile(P_Expr* c, P_Command* b) : cond(c), body(b) { enclose(b, this); }

P_TryCatch::P_TryCatch(P_Command* g, P_Id* v, P_Command* h) : guarded(g), handler(h), var(takename(v)) {
  enclose(g, this);
  enclose(h, this);
}

P_TryFinally::P_TryFinally(P_Command* g, P_Command* f) : guarded(g), final(f), nearlabel(uniquenumber()) {
  enclose(g, this);
  enclose(f, this);
}

P_Directly::P_Directly(int m, P_Command* c) : command(c), mode(m) { enclose(c, this); }

int P_Directly::localcount() const { return command ? command->localcount() : 0; }

P_Select::P_Select(P_Expr* s, P_SelectItems* i, P_SelectElse* o) : subject(s), items(i), otherwise(o) {
  if (items)
    for (P_SelectItem* item : items->items) enclose(item->command, this);
  if (otherwise) enclose(otherwise->command, this);
}

P_Inspect::P_Inspect(P_Expr* s, P_InspectItems* i, P_InspectElse* o) : subject(s), items(i), otherwise(o) {
  if (items)
    for (P_InspectItem* item : items->items) enclose(item->command, this);
  if (otherwise) enclose(otherwise->command, this);
}

P_Switch::P_Switch(P_Expr* s, P_SwitchItems* i) : subject(s), items(i) {
  if (items)
    for (P_SwitchItem* item : items->items) item->setOwner(this);
}

void P_SwitchCommand::setOwner(P_Command* owner) { enclose(command, owner); }

P_VarCommand::P_VarCommand(P_VarDefs* d) : defs(d) {}

int P_VarCommand::localcount() const { return defs ? defs->items.count() : 0; }

P_Block::P_Block(P_Commands* c) : commands(c) {
  if (commands)
    for (P_Command* command : commands->items) enclose(command, this);
}

int countlocals(P_Commands* commands) {
  int n = 0;
  if (commands)
    for (P_Command* c : commands->items) n += c->localcount();
  return n;
}

void P_SwitchItems::add(P_SwitchItem* e) {
  if (defaultseen && e->asCase()) parseerror("Unexpected case");
  items.add(e);
  if (e->asDefault()) defaultseen = true;
}

// ---- module, class and function structure ----

P_Argument::P_Argument(P_Id* id) : name(takename(id)) {}

P_GetPropSpec::P_GetPropSpec(P_Block* b) : block(b) {}

P_SetPropSpec::P_SetPropSpec(P_Block* b) : block(b) {}

P_FuncElems* P_OperGet::handover() {
  P_FuncElems* b = body;
  body = nullptr;
  return b;
}

void P_OperGet::freebody() { delete handover(); }

P_FuncElems::P_FuncElems() {
  PtrTo<P_Commands> commands(new P_Commands);
  body = new P_Block(commands.detach());
}

// No enclosing link: the top-level statements of a function body end the
// routing of jumps.
void P_FuncElems::addfunccommand(P_Command* c) { body->commands->add(c); }

void P_FuncElems::add(P_Function* f) { functions.add(f); }

P_Module::P_Module(P_ModuleName* h, P_Usings* u, P_ModuleElems* e) : header(h), elements(e), usings(u) {}

P_ModuleName::P_ModuleName(const string& n, int k) : name(n), kind(k) { compilestate.modulename = n; }

void P_Usings::addusinglibrary(P_String* s) { libraries.add(takename(s)); }

void P_Usings::addusingmodule(P_String* s) { modules.add(takename(s)); }

void P_Usings::addrequire(P_Id* id) { required.add(takename(id)); }

P_FldDef::P_FldDef(P_VarDefs* d) : defs(d) {}

P_Readonly::P_Readonly(P_VarDefs* d) : defs(d) {}

P_Property::P_Property(const string& n, P_GetPropSpec* g, P_SetPropSpec* s) : name(n), get(g), set(s) {}

P_Constructor::P_Constructor(P_ArgList* p, P_Command* b) : params(p), body(b) {}

P_Function::P_Function(const string& n, P_ArgList* p, P_FuncElems* e) : name(n), params(p), elements(e) {}

P_Function::P_Function(P_Id* id, P_ArgList* p, P_FuncElems* e) : P_Function(takename(id), p, e) {}

P_DefOpDef::P_DefOpDef(const string& k, P_Id* p, P_OperGet* g, P_OperGet* s) : kind(k), get(g), set(s), param(p) {}

// The parts do not own their bodies; an expanded definition has handed
// them over already.
P_DefOpDef::~P_DefOpDef() {
  if (get) get->freebody();
  if (set) set->freebody();
}

P_IndexOpDef::P_IndexOpDef(P_ArgList* p, P_OperGet* g, P_OperGet* s) : get(g), set(s), params(p) {}

P_IndexOpDef::~P_IndexOpDef() {
  if (get) get->freebody();
  if (set) set->freebody();
}

P_Class::P_Class(P_Id* id, P_Ancestor* a, P_ClassElems* e)
    : name(takename(id)), ancestorname("Object"), ancestor(a), elements(e) {
  if (ancestor && !ancestor->name.isempty()) ancestorname = ancestor->name;
  if (name == "Object") ancestorname = string();
  if (elements) elements->owner = this;
}

}  // namespace kelo
