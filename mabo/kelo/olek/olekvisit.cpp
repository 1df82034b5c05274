// Walking the parse tree: the children of every node in their fixed order,
// parent filling, and the collection of methods and classes to write.
#include <initializer_list>

#include "mabo/kelo/olek/olekparse.h"

namespace kelo {

namespace {
// Visits the children that are present, in the order given.
void children(ForEachAction& a, P_Node* self, std::initializer_list<P_Node*> nodes) {
  // Visits the listed nodes in list order, passing self as each one's parent. A null entry is
  // skipped, so an optional part that is absent leaves no gap and gets no visit.
  for (P_Node* n : nodes)
    if (n) a.visit(n, self);
}
// Unlike children, it passes each item from index 0 upward to visit as it is, with no test for
// null.
template <class T>
void eachitem(ForEachAction& a, P_Node* self, const IObjArray<T>& list) {
  for (int i = 0; i < list.count(); ++i) a.visit(list.item(i), self);
}
}  // namespace

// ---- bases and expressions ----

void P_UnaryModify::forEachChild(ForEachAction& a) { children(a, this, {operand}); }
void P_ParExpr::forEachChild(ForEachAction& a) { children(a, this, {inner}); }
void P_InlineArray::forEachChild(ForEachAction& a) { children(a, this, {elements}); }
void P_Defer::forEachChild(ForEachAction& a) { children(a, this, {object}); }
// The indexed object is visited before its arguments. The same object-then-args order holds for
// P_Detach.
void P_Index::forEachChild(ForEachAction& a) { children(a, this, {object, args}); }
void P_New::forEachChild(ForEachAction& a) { children(a, this, {classexpr, args}); }
void P_Call::forEachChild(ForEachAction& a) { children(a, this, {callee, args}); }
void P_DefOp::forEachChild(ForEachAction& a) { children(a, this, {object}); }
void P_Delegate::forEachChild(ForEachAction& a) { children(a, this, {expr}); }
void P_NewStore::forEachChild(ForEachAction& a) { children(a, this, {items}); }
void P_Detach::forEachChild(ForEachAction& a) { children(a, this, {object, args}); }
void P_ComExpr::forEachChild(ForEachAction& a) { children(a, this, {body}); }
void P_RetComExpr::forEachChild(ForEachAction& a) { children(a, this, {body}); }
void P_Operator::forEachChild(ForEachAction& a) { children(a, this, {left, right}); }
void P_Minus::forEachChild(ForEachAction& a) { children(a, this, {operand}); }
void P_TestEq::forEachChild(ForEachAction& a) { children(a, this, {left, right}); }
void P_Is::forEachChild(ForEachAction& a) { children(a, this, {left, right}); }
void P_Assign::forEachChild(ForEachAction& a) { children(a, this, {target, value}); }
void P_AssignOp::forEachChild(ForEachAction& a) { children(a, this, {target, value}); }
void P_And::forEachChild(ForEachAction& a) { children(a, this, {left, right}); }
void P_Or::forEachChild(ForEachAction& a) { children(a, this, {left, right}); }
void P_Not::forEachChild(ForEachAction& a) { children(a, this, {operand}); }
// The condition comes first, then the true branch, then the false branch; any of them that is null
// is skipped.
void P_CondExpr::forEachChild(ForEachAction& a) { children(a, this, {cond, iftrue, iffalse}); }
void P_SimpleVarExpr::forEachChild(ForEachAction& a) { children(a, this, {expr}); }
void P_IdVarExpr::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_Params::forEachChild(ForEachAction& a) { eachitem(a, this, items); }
void P_StoreItem::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_StoreItems::forEachChild(ForEachAction& a) { eachitem(a, this, items); }

// ---- statements and their parts ----

void P_ExprCom::forEachChild(ForEachAction& a) { children(a, this, {expr}); }
void P_If::forEachChild(ForEachAction& a) { children(a, this, {cond, then}); }
void P_IfElse::forEachChild(ForEachAction& a) { children(a, this, {cond, then, otherwise}); }
// The visit order follows the list, not the run order. The step is reached before the body, though
// it runs after each pass of the body.
void P_For::forEachChild(ForEachAction& a) { children(a, this, {init, test, step, body}); }
void P_ForEach::forEachChild(ForEachAction& a) { children(a, this, {collection, body}); }
void P_While::forEachChild(ForEachAction& a) { children(a, this, {cond, body}); }
void P_DoWhile::forEachChild(ForEachAction& a) { children(a, this, {cond, body}); }
void P_RetValue::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_YieldValue::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_TryCatch::forEachChild(ForEachAction& a) { children(a, this, {guarded, handler}); }
void P_TryFinally::forEachChild(ForEachAction& a) { children(a, this, {guarded, final}); }
void P_Throw::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_Directly::forEachChild(ForEachAction& a) { children(a, this, {command}); }
// The subject comes first, then the items, then the else part. An absent otherwise is skipped.
void P_Select::forEachChild(ForEachAction& a) { children(a, this, {subject, items, otherwise}); }
void P_Inspect::forEachChild(ForEachAction& a) { children(a, this, {subject, items, otherwise}); }
void P_Switch::forEachChild(ForEachAction& a) { children(a, this, {subject, items}); }
void P_VarCommand::forEachChild(ForEachAction& a) { children(a, this, {defs}); }
void P_Block::forEachChild(ForEachAction& a) { children(a, this, {commands}); }
// An item's statement comes before its value.
void P_SelectItem::forEachChild(ForEachAction& a) { children(a, this, {command, value}); }
// As with P_SelectItem, the item's statement is visited before the class expression it is matched
// against.
void P_InspectItem::forEachChild(ForEachAction& a) { children(a, this, {command, classexpr}); }
void P_SelectElse::forEachChild(ForEachAction& a) { children(a, this, {command}); }
void P_InspectElse::forEachChild(ForEachAction& a) { children(a, this, {command}); }
void P_SwitchCase::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_SwitchCommand::forEachChild(ForEachAction& a) { children(a, this, {command}); }
void P_VarDefInit::forEachChild(ForEachAction& a) { children(a, this, {value}); }
void P_SelectItems::forEachChild(ForEachAction& a) { eachitem(a, this, items); }
void P_InspectItems::forEachChild(ForEachAction& a) { eachitem(a, this, items); }
void P_SwitchItems::forEachChild(ForEachAction& a) { eachitem(a, this, items); }
void P_VarDefs::forEachChild(ForEachAction& a) { eachitem(a, this, items); }
void P_Commands::forEachChild(ForEachAction& a) { eachitem(a, this, items); }

// ---- module, class and function structure ----

void P_GetPropSpec::forEachChild(ForEachAction& a) { children(a, this, {block}); }
void P_SetPropSpec::forEachChild(ForEachAction& a) { children(a, this, {block}); }
void P_ArgList::forEachChild(ForEachAction& a) { eachitem(a, this, items); }
void P_ModuleElems::forEachChild(ForEachAction& a) { eachitem(a, this, items); }

// A function body's own statements are visited first. The functions declared in it follow, in list
// order, and each is passed this node as its parent.
void P_FuncElems::forEachChild(ForEachAction& a) {
  children(a, this, {body});
  eachitem(a, this, functions);
}

// The usings are not children.
void P_Module::forEachChild(ForEachAction& a) { children(a, this, {header, elements}); }
void P_ElemCommand::forEachChild(ForEachAction& a) { children(a, this, {command}); }
void P_Import::forEachChild(ForEachAction& a) { children(a, this, {expr}); }
void P_FldDef::forEachChild(ForEachAction& a) { children(a, this, {defs}); }
void P_Readonly::forEachChild(ForEachAction& a) { children(a, this, {defs}); }
void P_Property::forEachChild(ForEachAction& a) { children(a, this, {get, set}); }
void P_Constructor::forEachChild(ForEachAction& a) { children(a, this, {params, body}); }
// The parameters are visited before the function's elements.
void P_Function::forEachChild(ForEachAction& a) { children(a, this, {params, elements}); }
// The class body comes first and its ancestor expression last, so every member is reached before
// the class it inherits from.
void P_Class::forEachChild(ForEachAction& a) { children(a, this, {elements, ancestor}); }

// ---- parents ----

void FillParentsAction::visit(P_Node* child, P_Node* parent) {
  // The parent is set before descending. Passing this same action down makes the whole subtree
  // reachable from child get its parents in one walk; the recursion is as deep as the tree.
  child->parent = parent;
  child->forEachChild(*this);
}

// Only the module's descendants get a parent; the module's own parent field is not touched. A null
// module does nothing.
void fillparents(P_Module* module) {
  if (!module) return;
  FillParentsAction a;
  module->forEachChild(a);
}

// ---- methods and classes to write ----

void FindMethodAction::visit(P_Node* child, P_Node* parent) {
  // Each node adds its methods before its children are walked. A method therefore comes ahead of
  // any method nested inside it (preorder).
  child->collectMethods(methods);
  child->forEachChild(*this);
}

// The start node itself is never asked for its methods; only its descendants are. A null start
// does nothing.
void findmethods(P_Node* start, MethodList& methods) {
  if (!start) return;
  FindMethodAction a(methods);
  start->forEachChild(a);
}

// An inline command expression is itself a method to write.
void P_CommonComExpr::collectMethods(MethodList& methods) { methods.add(this); }

// Only functions declared in a body: those of a module or class body are
// written by their element.
void P_FuncElems::collectMethods(MethodList& methods) {
  for (P_Function* f : functions) methods.add(f);
}

// A class declared in a class comes right after the class around it.
void P_Class::collectClasses(ClassList& classes) {
  // Preorder over the element list. Take class A whose body declares B then C, where B declares D.
  // The list becomes A, B, D, C: D follows B before C is reached.
  classes.add(this);
  if (elements) collectelementclasses(elements, classes);
}

void collectelementclasses(P_ModuleElems* elements, ClassList& classes) {
  // Null elements add nothing. Each element, in order, decides for itself whether it contributes a
  // class.
  if (!elements) return;
  for (P_ModuleElem* e : elements->items) e->collectClasses(classes);
}

}  // namespace kelo
