// The parser of the script compiler: an LALR(1) driver over byacc's tables
// (olektables.h, made from scripts/grammar/olek.y), the grammar actions
// that build the parse tree, bound to the rule numbers of the tables, and
// parsemodule, the one way into the compiler's front end.
//
// The value stack owns the nodes on it: an action takes the parts it adopts
// out of their slots, and whatever it leaves there (token nodes it only
// read a name from) is freed after the reduction. So a parse that fails,
// by a syntax error or by a throwing action, frees every node it built.
// The tree's depth is counted as it is built and limited, so that every
// later walk over it fits the stack.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "mabo/kelo/olek/oleklex.h"
#include "mabo/kelo/olek/olektreemodule.h"

namespace kelo {

// Parses one module text: a new compilation (empty module name, unique
// numbers from 1), then the parents of the tree are filled. The module
// belongs to the caller. Syntax errors throw CommonParseError; any other
// failure of the parser throws MError "File compilation failed".
P_Module* parsemodule(const string& text);

// Parses from the lexer's cursor: 0 with the module in the result slot, 1
// when the parse failed.
int yyparse();
// Takes the module of the last successful yyparse (null when none).
P_Module* takeparseresult();
// Called with "syntax error", "yacc stack overflow" and "yyparse: memory
// exhausted"; no message reaches the user, so it does nothing.
void yyerror(const char* message);

// Deeper trees are refused with "Expression too deeply nested": walks over
// the tree recurse once per level and must fit the 1 MB stack of the
// Windows program.
inline constexpr int maxtreedepth = 4000;
// Entries of the parser's stacks: 500 on the first parse, grown by half up
// to the limit, kept for later parses.
inline constexpr int initialstacksize = 500;
inline constexpr int maxstacksize = 10000;
int parserstackcapacity();

[[noreturn]] void nodemismatch(const std::type_info& want, const P_Node* is);

// The node as the class an action expects: MError "Want %s,is %s" with
// both class names when it is another. Null passes.
template <class T>
T* nodecast(P_Node* n) {
  if (!n) return nullptr;
  // Every reduction casts its parts: the bases with a hook of their own and
  // exact classes skip dynamic_cast.
  if constexpr (std::is_same_v<T, P_Expr>) {
    if (P_Expr* e = n->asExpr()) return e;
  } else if constexpr (std::is_same_v<T, P_Command>) {
    if (P_Command* c = n->asCommand()) return c;
  } else if constexpr (std::is_same_v<T, P_VarDef>) {
    if (P_VarDef* d = n->asVarDef()) return d;
  } else if constexpr (std::is_same_v<T, P_ModuleElem>) {
    if (P_ModuleElem* e = n->asModuleElem()) return e;
  } else if constexpr (std::is_same_v<T, P_ClassElem>) {
    if (P_ClassElem* e = n->asClassElem()) return e;
  } else if (typeid(*n) == typeid(T)) {
    return static_cast<T*>(n);
  }
  if (T* t = dynamic_cast<T*>(n)) return t;
  nodemismatch(typeid(T), n);
}

// The parts of the rule being reduced: $1 .. $n on the value stack.
class Reduction {
 public:
  Reduction(P_Node** p, int n) : parts(p), length(n) {}

  // Takes part i out of its slot: the action adopts it or hands it on.
  template <class T>
  T* take(int i) {
    T* t = nodecast<T>(parts[i - 1]);
    parts[i - 1] = nullptr;
    return t;
  }
  // Part i, left in its slot: the action's value, or freed after it.
  template <class T>
  T* peek(int i) const {
    return nodecast<T>(parts[i - 1]);
  }
  // The name of a token part (P_Id or P_String), which is freed after it.
  string name(int i) const;

  P_Node** parts;
  int length;
  // Levels of nodes the action puts between its value and the parts it
  // adopts (a function body's block and command list); counted into the
  // depth of the tree.
  int hidden = 0;
};

typedef P_Node* (*GrammarAction)(Reduction& r);

// A grammar rule as the tables name it, and its action.
struct GrammarRule {
  const char* text;
  GrammarAction action;
};

// Indexed by rule number; rule 0 ("$accept : module") has no action.
extern const GrammarRule grammarrules[];
extern const int grammarrulecount;

}  // namespace kelo
