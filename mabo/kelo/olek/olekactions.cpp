// The grammar actions, one per rule of scripts/grammar/olek.y, in rule
// order: each entry names its rule as the tables do, and a test holds every
// entry to the rule of the same number.
#include "mabo/kelo/olek/olekgram.h"

namespace kelo {

namespace {

// Every action below takes the reduction of one rule and returns the node that becomes the rule's
// value ($$). The positions given to peek, take and name count the rule's right-side symbols from
// 1, tokens included, so in "K_MODULE IDENTIFIER ';'" the name is at 2.
typedef Reduction R;

// $$ = $i, checked as T.
template <class T, int i = 1>
P_Node* part(R& r) {
  // The node at $i is peeked rather than taken because it is not wrapped in a new node: it is
  // passed up as $$ itself. For example, "module_elem : field_def" hands the P_ModuleElem at $1
  // straight up, and "func_body : '{' func_elems '}'" uses i = 2 to pass up the P_FuncElems
  // between the braces.
  return r.peek<T>(i);
}

// This is the action of the empty alternatives of optional parts (accessor_get, accessor_set,
// select_else, inspect_else). The node built by the enclosing rule then receives a null part, as
// P_IndexOpDef gets a null setter for "operator [x] get {...}" with no set clause.
P_Node* none(R&) { return nullptr; }

// Builds T with no children. It serves empty lists that later rules grow through append (commands,
// usings, call_args) and rules made only of keywords, such as "return;" or "this".
template <class T>
P_Node* make(R&) {
  return new T;
}

// A new list holding $1.
template <class L, class T>
P_Node* firstof(R& r) {
  // The list is created here and made $$, and every later item comes through append. So "var a, b,
  // c" gives one P_VarDefs, built here for a and then grown twice.
  PtrTo<L> list(new L);
  // The item stays in its PtrTo until add returns; only then is it detached, and the list itself
  // is released from its PtrTo as the result.
  PtrTo<T> item(r.take<T>(1));
  list->add(item.get());
  item.detach();
  return list.detach();
}

// The list $1 with $i appended; an item the list refuses is freed.
template <class L, class T, int i = 2>
P_Node* append(R& r) {
  // The list at $1 is peeked, not taken, and returned as $$, so one list object grows by one item
  // per reduction. i is 3 for comma-separated rules, skipping the ',' at $2, and 2 for rules whose
  // items follow directly, such as "commands : commands statement".
  L* list = r.peek<L>(1);
  // This keeps the same order as firstof: the item is detached from its PtrTo only after add has
  // returned.
  PtrTo<T> item(r.take<T>(i));
  list->add(item.get());
  item.detach();
  return list;
}

// Module and class bodies: appendelement owns the element from the call
// on (an operator definition is expanded and deleted there).
P_Node* appendelem(R& r) {
  // Serves both module_elems and class_elems. Unlike append, it passes the taken element to add
  // with no PtrTo, since add owns it as soon as it is called.
  P_ModuleElems* list = r.peek<P_ModuleElems>(1);
  list->add(r.take<P_ModuleElem>(2));
  return list;
}

// name is the position of the IDENTIFIER: 2 in "module X;", 3 when a qualifier keyword comes
// first. kind is the number each header rule passes: 32 for a plain or absent header, 0 for
// system, 48 for program, 16 for library and -1 for includable.
P_Node* header(R& r, int name, int kind) { return new P_ModuleName(r.name(name), kind); }

// "operator" op "(" IDENTIFIER ")" func_body
P_Node* operator1(R& r, const char* name) { return makefunction1(name, r.name(4), r.take<P_FuncElems>(6)); }

// "operator" op "(" ")" func_body
P_Node* operator0(R& r, const char* name) { return newoperatorfunction(name, r.take<P_FuncElems>(5)); }

// Serves "operator" with O_PROP or O_ELEM. The IDENTIFIER at $4 is taken as a P_Id, then the
// getter at $6 and the setter at $7, either of which is null when its clause is left out (the none
// action).
P_Node* defopdef(R& r, const char* kind) {
  return new P_DefOpDef(kind, r.take<P_Id>(4), r.take<P_OperGet>(6), r.take<P_OperGet>(7));
}

// The operands are at $1 and $3; the operator token at $2 carries nothing. The names are the
// suffixes operator_def writes after "op:": '+' is "add" here and "op:add" there, and O_LE is
// "let" in both. "cat" from '&' has no operator_def.
P_Node* binop(R& r, const char* name) { return new P_Operator(r.take<P_Expr>(1), r.take<P_Expr>(3), sharedname(name)); }

// The compound assignments "+=", "-=", "*=", "/=" and "%=" pass the names binop uses for the plain
// operators, so "x += 1" becomes P_AssignOp(x, 1, "add").
P_Node* assignop(R& r, const char* name) {
  return new P_AssignOp(r.take<P_Expr>(1), r.take<P_Expr>(3), sharedname(name));
}

// ++ or -- before ($2) or after ($1) its operand.
template <class N, int i>
P_Node* unary(R& r, const char* name) {
  // i is where the operand sits: prefix "++x" has it at $2 (P_PreUn, i = 2) and postfix "x++" at
  // $1 (P_PostUn, i = 1). name is "inc" or "dec" either way.
  return new N(r.take<P_Expr>(i), sharedname(name));
}

// Builds the binary forms whose node types take no operator name: identity test, is, plain
// assignment, and, and or, each with operands at $1 and $3.
template <class N>
P_Node* pair(R& r) {
  return new N(r.take<P_Expr>(1), r.take<P_Expr>(3));
}

// mode is 1 for K_DIRECTLY and 0 for K_INDIRECTLY, the same numbers option_command passes to
// P_DirectCommand. The wrapped command is at $2 in both the command and the var_statement rules.
P_Node* directly(R& r, int mode) { return new P_Directly(mode, r.take<P_Command>(2)); }

// Every error alternative of the grammar uses this; the message it is passed is the text handed to
// parseerror.
P_Node* nomore(R& r, const char* message) { parseerror(message); }

}  // namespace

// Indexed by rule number: entry n must hold the action of rule n. Adding, removing or moving a
// rule in the grammar needs the same change here at the same place, or every later rule reduces
// with the wrong action. Entry 0, the $accept rule, has no action.
const GrammarRule grammarrules[] = {
    {"$accept : module", nullptr},
    {"module : module_header usings module_elems",
     [](R& r) -> P_Node* {
       // The three parts are taken in order into the new P_Module. The header is a P_ModuleName
       // even when the script has no header line, because the empty module_header rule builds one
       // with an empty name.
       return new P_Module(r.take<P_ModuleName>(1), r.take<P_Usings>(2), r.take<P_ModuleElems>(3));
     }},
    {"module_header :", [](R& r) -> P_Node* { return new P_ModuleName(string(), 32); }},
    {"module_header : K_MODULE IDENTIFIER ';'", [](R& r) { return header(r, 2, 32); }},
    {"module_header : K_SYSTEM K_MODULE IDENTIFIER ';'", [](R& r) { return header(r, 3, 0); }},
    {"module_header : K_PROGRAM K_MODULE IDENTIFIER ';'", [](R& r) { return header(r, 3, 48); }},
    {"module_header : K_LIBRARY K_MODULE IDENTIFIER ';'", [](R& r) { return header(r, 3, 16); }},
    {"module_header : K_INCLUDABLE K_MODULE IDENTIFIER ';'", [](R& r) { return header(r, 3, -1); }},
    {"module_header : K_MODULE error", [](R& r) { return nomore(r, "Missing module name"); }},
    {"usings :", make<P_Usings>},
    {"usings : usings K_USING K_LIBRARY STRING ';'",
     [](R& r) -> P_Node* {
       // The usings list at $1 grows in place and is returned as $$. The STRING at $4 follows
       // K_USING and K_LIBRARY.
       P_Usings* u = r.peek<P_Usings>(1);
       u->addusinglibrary(r.take<P_String>(4));
       return u;
     }},
    {"usings : usings K_USING K_MODULE STRING ';'",
     [](R& r) -> P_Node* {
       // This works like using library, but the STRING goes to addusingmodule.
       P_Usings* u = r.peek<P_Usings>(1);
       u->addusingmodule(r.take<P_String>(4));
       return u;
     }},
    {"usings : usings K_REQUIRES K_MODULE IDENTIFIER ';'",
     [](R& r) -> P_Node* {
       // requires names its module by an IDENTIFIER, taken as a P_Id, not by a STRING.
       P_Usings* u = r.peek<P_Usings>(1);
       u->addrequire(r.take<P_Id>(4));
       return u;
     }},
    {"module_elems : module_elems module_elem", appendelem},
    {"module_elems :", make<P_ModuleElems>},
    {"module_elems : error", [](R& r) { return nomore(r, "Unrecognized syntax error"); }},
    {"module_elem : labelled_command", [](R& r) -> P_Node* { return new P_ElemCommand(r.take<P_Command>(1)); }},
    {"module_elem : include_def", part<P_ModuleElem>},
    {"module_elem : field_def", part<P_ModuleElem>},
    {"module_elem : function_def", part<P_ModuleElem>},
    {"module_elem : class_def", part<P_ModuleElem>},
    {"module_elem : readonly_def", part<P_ModuleElem>},
    {"module_elem : readwrite_def", part<P_ModuleElem>},
    {"module_elem : property_def", part<P_ModuleElem>},
    {"module_elem : import_def", part<P_ModuleElem>},
    {"include_def : K_INCLUDE K_MODULE IDENTIFIER ';'", [](R& r) -> P_Node* { return new P_IncludeModule(r.name(3)); }},
    {"field_def : K_VAR var_defs ';'", [](R& r) -> P_Node* { return new P_FldDef(r.take<P_VarDefs>(2)); }},
    {"readonly_def : K_READONLY var_defs ';'", [](R& r) -> P_Node* { return new P_Readonly(r.take<P_VarDefs>(2)); }},
    {"readwrite_def : K_READWRITE var_defs ';'", [](R& r) -> P_Node* { return new P_Readwrite(r.take<P_VarDefs>(2)); }},
    {"property_def : K_PROPERTY IDENTIFIER property_get property_set",
     [](R& r) -> P_Node* { return new P_Property(r.name(2), r.take<P_GetPropSpec>(3), r.take<P_SetPropSpec>(4)); }},
    {"property_get : K_GET block", [](R& r) -> P_Node* { return new P_GetPropSpec(r.take<P_Block>(2)); }},
    {"property_get :", [](R& r) -> P_Node* { return new P_GetPropSpec(nullptr); }},
    {"property_set : K_SET block", [](R& r) -> P_Node* { return new P_SetPropSpec(r.take<P_Block>(2)); }},
    {"property_set :", [](R& r) -> P_Node* { return new P_SetPropSpec(nullptr); }},
    {"import_def : K_IMPORT expr ';'", [](R& r) -> P_Node* { return new P_Import(r.take<P_Expr>(2)); }},
    {"function_def : K_FUNCTION IDENTIFIER '(' params_opt ')' '{' func_elems '}'",
     [](R& r) -> P_Node* { return new P_Function(r.take<P_Id>(2), r.take<P_ArgList>(4), r.take<P_FuncElems>(7)); }},
    {"params_opt : param_list", part<P_ArgList>},
    {"params_opt : no_params", part<P_ArgList>},
    {"param_list : param_list ',' param", append<P_ArgList, P_Argument, 3>},
    {"param_list : param", firstof<P_ArgList, P_Argument>},
    {"param : IDENTIFIER", [](R& r) -> P_Node* { return new P_Argument(r.take<P_Id>(1)); }},
    {"no_params :", make<P_ArgList>},
    {"func_body : '{' func_elems '}'", part<P_FuncElems, 2>},
    {"func_elems : func_elems statement",
     [](R& r) -> P_Node* {
       // A statement in a function body goes through addfunccommand, not add, while a nested
       // function_def is appended by the next rule's append.
       P_FuncElems* elems = r.peek<P_FuncElems>(1);
       // The statement is held in a PtrTo until addfunccommand returns, in the same order that
       // append uses.
       PtrTo<P_Command> statement(r.take<P_Command>(2));
       elems->addfunccommand(statement.get());
       statement.detach();
       r.hidden = 2;  // the body's block and its command list
       return elems;
     }},
    {"func_elems : func_elems function_def", append<P_FuncElems, P_Function>},
    {"func_elems :", make<P_FuncElems>},
    {"class_def : K_CLASS IDENTIFIER ancestor '{' class_elems '}'",
     [](R& r) -> P_Node* { return new P_Class(r.take<P_Id>(2), r.take<P_Ancestor>(3), r.take<P_ClassElems>(5)); }},
    {"ancestor : K_EXTENDS IDENTIFIER", [](R& r) -> P_Node* { return new P_Ancestor(r.name(2)); }},
    {"ancestor :", [](R& r) -> P_Node* { return new P_Ancestor(string()); }},
    {"class_elems : class_elems class_elem", appendelem},
    {"class_elems :", make<P_ClassElems>},
    {"class_elem : labelled_command", [](R& r) -> P_Node* { return new P_ElemCommand(r.take<P_Command>(1)); }},
    {"class_elem : field_def", part<P_ClassElem>},
    {"class_elem : function_def", part<P_ClassElem>},
    {"class_elem : constructor_def", part<P_ClassElem>},
    {"class_elem : class_def", part<P_ClassElem>},
    {"class_elem : readonly_def", part<P_ClassElem>},
    {"class_elem : readwrite_def", part<P_ClassElem>},
    {"class_elem : property_def", part<P_ClassElem>},
    {"class_elem : import_def", part<P_ClassElem>},
    {"class_elem : operator_def", part<P_ClassElem>},
    {"constructor_def : K_CONSTRUCTOR '(' params_opt ')' block",
     [](R& r) -> P_Node* { return new P_Constructor(r.take<P_ArgList>(3), r.take<P_Block>(5)); }},
    {"operator_def : K_OPERATOR '+' '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:add"); }},
    {"operator_def : K_OPERATOR '-' '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:sub"); }},
    {"operator_def : K_OPERATOR '*' '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:mul"); }},
    {"operator_def : K_OPERATOR '/' '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:div"); }},
    {"operator_def : K_OPERATOR '%' '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:mod"); }},
    {"operator_def : K_OPERATOR O_EQ '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:eq"); }},
    {"operator_def : K_OPERATOR O_NE '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:neq"); }},
    {"operator_def : K_OPERATOR O_LT '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:lt"); }},
    {"operator_def : K_OPERATOR O_GT '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:gt"); }},
    {"operator_def : K_OPERATOR O_LE '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:let"); }},
    {"operator_def : K_OPERATOR K_GET '(' IDENTIFIER ')' func_body", [](R& r) { return operator1(r, "op:get"); }},
    {"operator_def : K_OPERATOR O_PROP '(' IDENTIFIER ')' accessor_get accessor_set",
     [](R& r) { return defopdef(r, "prop"); }},
    {"operator_def : K_OPERATOR O_ELEM '(' IDENTIFIER ')' accessor_get accessor_set",
     [](R& r) { return defopdef(r, "elem"); }},
    {"operator_def : K_OPERATOR O_INC '(' ')' func_body", [](R& r) { return operator0(r, "op:inc"); }},
    {"operator_def : K_OPERATOR O_DEC '(' ')' func_body", [](R& r) { return operator0(r, "op:dec"); }},
    {"operator_def : K_OPERATOR '-' '(' ')' func_body", [](R& r) { return operator0(r, "op:minus"); }},
    {"operator_def : K_OPERATOR '[' params_opt ']' accessor_get accessor_set",
     [](R& r) -> P_Node* {
       // There is no IDENTIFIER here: '[' params_opt ']' fills $2 to $4, so the parameter list is
       // at $3 and the getter and setter are at $5 and $6. Either may be null when left out.
       return new P_IndexOpDef(r.take<P_ArgList>(3), r.take<P_OperGet>(5), r.take<P_OperGet>(6));
     }},
    {"operator_def : K_OPERATOR '(' params_opt ')' func_body",
     [](R& r) -> P_Node* { return new P_Function(string("op:call"), r.take<P_ArgList>(3), r.take<P_FuncElems>(5)); }},
    {"accessor_get : K_GET func_body", [](R& r) -> P_Node* { return new P_OperGet(r.take<P_FuncElems>(2)); }},
    {"accessor_get :", none},
    {"accessor_set : K_SET func_body", [](R& r) -> P_Node* { return new P_OperGet(r.take<P_FuncElems>(2)); }},
    {"accessor_set :", none},
    {"block : '{' commands '}'", [](R& r) -> P_Node* { return new P_Block(r.take<P_Commands>(2)); }},
    {"block : '{' commands error", [](R& r) { return nomore(r, "'}' expected"); }},
    {"block : '{' error", [](R& r) { return nomore(r, "Command expected"); }},
    {"commands : commands statement", append<P_Commands, P_Command>},
    {"commands :", make<P_Commands>},
    {"statement : var_statement", part<P_Command>},
    {"statement : labelled_command", part<P_Command>},
    {"var_statement : var_command", part<P_Command>},
    {"var_statement : K_DIRECTLY var_command", [](R& r) { return directly(r, 1); }},
    {"var_statement : K_INDIRECTLY var_command", [](R& r) { return directly(r, 0); }},
    {"var_command : K_VAR var_defs ';'", [](R& r) -> P_Node* { return new P_VarCommand(r.take<P_VarDefs>(2)); }},
    {"var_defs : var_defs ',' var_def", append<P_VarDefs, P_VarDef, 3>},
    {"var_defs : var_def", firstof<P_VarDefs, P_VarDef>},
    {"var_def : IDENTIFIER '=' expr", [](R& r) -> P_Node* { return new P_VarDefInit(r.name(1), r.take<P_Expr>(3)); }},
    {"var_def : IDENTIFIER", [](R& r) -> P_Node* { return new P_VarDefVoid(r.name(1)); }},
    {"labelled_command : command", part<P_Command>},
    {"labelled_command : label_def command",
     [](R& r) -> P_Node* {
       // The command at $2 is kept and becomes $$, with the label from $1 set on it; label_def
       // passes its P_Id up through part. In "outer: while (c) s" the P_While carries the label,
       // which "break outer;" and "continue outer;" name by their P_Id.
       P_Command* command = r.peek<P_Command>(2);
       command->setlabel(r.take<P_Id>(1));
       return command;
     }},
    {"label_def : IDENTIFIER ':'", part<P_Id>},
    {"command : expr ';'", [](R& r) -> P_Node* { return new P_ExprCom(r.take<P_Expr>(1)); }},
    {"command : K_IF '(' condition ')' statement",
     [](R& r) -> P_Node* { return new P_If(r.take<P_VarExpr>(3), r.take<P_Command>(5)); }},
    {"command : K_IF '(' condition ')' statement K_ELSE statement",
     [](R& r) -> P_Node* { return new P_IfElse(r.take<P_VarExpr>(3), r.take<P_Command>(5), r.take<P_Command>(7)); }},
    {"command : K_FOR '(' condition ';' expr ';' expr ')' statement",
     [](R& r) -> P_Node* {
       // Positions 3, 5, 7 and 9 skip '(', the two ';' and ')'. The first clause is a condition,
       // so it may declare a variable, as in "var i = 0".
       return new P_For(r.take<P_VarExpr>(3), r.take<P_Expr>(5), r.take<P_Expr>(7), r.take<P_Command>(9));
     }},
    {"command : K_FOR '(' IDENTIFIER K_IN expr ')' statement",
     [](R& r) -> P_Node* { return new P_ForEach(r.take<P_Id>(3), r.take<P_Expr>(5), r.take<P_Command>(7)); }},
    {"command : K_WHILE '(' condition ')' statement",
     [](R& r) -> P_Node* { return new P_While(r.take<P_VarExpr>(3), r.take<P_Command>(5)); }},
    {"command : K_DO statement '(' expr ')'",
     [](R& r) -> P_Node* { return new P_DoWhile(r.take<P_Expr>(4), r.take<P_Command>(2)); }},
    {"command : K_RETURN ';'", make<P_RetVoid>},
    {"command : K_RETURN expr ';'", [](R& r) -> P_Node* { return new P_RetValue(r.take<P_Expr>(2)); }},
    {"command : K_YIELD ';'", make<P_YieldVoid>},
    {"command : K_YIELD expr ';'", [](R& r) -> P_Node* { return new P_YieldValue(r.take<P_Expr>(2)); }},
    {"command : K_TRY block K_CATCH '(' IDENTIFIER ')' block",
     [](R& r) -> P_Node* { return new P_TryCatch(r.take<P_Block>(2), r.take<P_Id>(5), r.take<P_Block>(7)); }},
    {"command : K_TRY block K_FINALLY block",
     [](R& r) -> P_Node* { return new P_TryFinally(r.take<P_Block>(2), r.take<P_Block>(4)); }},
    {"command : K_TRY block K_CATCH '(' IDENTIFIER ')' block K_FINALLY block",
     [](R& r) -> P_Node* {
       // The inner try-catch is built first from $2, $5 and $7. It is held in a PtrTo until it is
       // passed to the outer P_TryFinally together with the finally block at $9.
       PtrTo<P_Command> guarded(new P_TryCatch(r.take<P_Block>(2), r.take<P_Id>(5), r.take<P_Block>(7)));
       r.hidden = 1;  // the try-catch inside
       return new P_TryFinally(guarded.detach(), r.take<P_Block>(9));
     }},
    {"command : K_BREAK ';'", [](R& r) -> P_Node* { return new P_Break(nullptr); }},
    {"command : K_CONTINUE ';'", [](R& r) -> P_Node* { return new P_Continue(nullptr); }},
    {"command : K_BREAK IDENTIFIER ';'", [](R& r) -> P_Node* { return new P_Break(r.take<P_Id>(2)); }},
    {"command : K_CONTINUE IDENTIFIER ';'", [](R& r) -> P_Node* { return new P_Continue(r.take<P_Id>(2)); }},
    {"command : K_THROW expr ';'", [](R& r) -> P_Node* { return new P_Throw(r.take<P_Expr>(2)); }},
    {"command : block", part<P_Command>},
    {"command : select_command", part<P_Command>},
    {"command : inspect_command", part<P_Command>},
    {"command : switch_command", part<P_Command>},
    {"command : K_DIRECTLY command", [](R& r) { return directly(r, 1); }},
    {"command : K_INDIRECTLY command", [](R& r) { return directly(r, 0); }},
    {"command : option_command", part<P_Command>},
    {"option_command : K_OPTION K_DIRECTLY ';'", [](R& r) -> P_Node* { return new P_DirectCommand(1); }},
    {"option_command : K_OPTION K_INDIRECTLY ';'", [](R& r) -> P_Node* { return new P_DirectCommand(0); }},
    {"condition : expr", [](R& r) -> P_Node* { return new P_SimpleVarExpr(r.take<P_Expr>(1)); }},
    {"condition : K_VAR IDENTIFIER '=' expr",
     [](R& r) -> P_Node* { return new P_IdVarExpr(r.name(2), r.take<P_Expr>(4)); }},
    {"select_command : K_SELECT '(' expr ')' '{' select_items select_else '}'",
     [](R& r) -> P_Node* {
       // The items at $6 may be an empty list, and the else part at $7 is null when there is no
       // else branch (the none action).
       return new P_Select(r.take<P_Expr>(3), r.take<P_SelectItems>(6), r.take<P_SelectElse>(7));
     }},
    {"select_items : select_items select_item", append<P_SelectItems, P_SelectItem>},
    {"select_items :", make<P_SelectItems>},
    {"select_item : expr ':' command",
     [](R& r) -> P_Node* { return new P_SelectItem(r.take<P_Expr>(1), r.take<P_Command>(3)); }},
    {"select_else :", none},
    {"select_else : K_ELSE statement", [](R& r) -> P_Node* { return new P_SelectElse(r.take<P_Command>(2)); }},
    {"inspect_command : K_INSPECT '(' expr ')' '{' inspect_items inspect_else '}'",
     [](R& r) -> P_Node* {
       // This is built the same way as select: items at $6 and the else part at $7, which is null
       // when absent.
       return new P_Inspect(r.take<P_Expr>(3), r.take<P_InspectItems>(6), r.take<P_InspectElse>(7));
     }},
    {"inspect_items : inspect_items inspect_item", append<P_InspectItems, P_InspectItem>},
    {"inspect_items :", make<P_InspectItems>},
    {"inspect_item : expr ':' command",
     [](R& r) -> P_Node* { return new P_InspectItem(r.take<P_Expr>(1), r.take<P_Command>(3)); }},
    {"inspect_else :", none},
    {"inspect_else : K_ELSE statement", [](R& r) -> P_Node* { return new P_InspectElse(r.take<P_Command>(2)); }},
    {"switch_command : K_SWITCH '(' expr ')' '{' switch_items '}'",
     [](R& r) -> P_Node* { return new P_Switch(r.take<P_Expr>(3), r.take<P_SwitchItems>(6)); }},
    {"switch_items : switch_items switch_item", append<P_SwitchItems, P_SwitchItem>},
    {"switch_items :", make<P_SwitchItems>},
    {"switch_item : K_CASE expr ':'", [](R& r) -> P_Node* { return new P_SwitchCase(r.take<P_Expr>(2)); }},
    {"switch_item : command", [](R& r) -> P_Node* { return new P_SwitchCommand(r.take<P_Command>(1)); }},
    {"switch_item : K_DEFAULT ':'", make<P_SwitchDefault>},
    {"expr : cond_expr", part<P_Expr>},
    {"cond_expr : operator_expr '?' operator_expr ':' operator_expr",
     [](R& r) -> P_Node* { return new P_CondExpr(r.take<P_Expr>(1), r.take<P_Expr>(3), r.take<P_Expr>(5)); }},
    {"cond_expr : operator_expr", part<P_Expr>},
    {"operator_expr : operator_expr '+' operator_expr", [](R& r) { return binop(r, "add"); }},
    {"operator_expr : operator_expr '-' operator_expr", [](R& r) { return binop(r, "sub"); }},
    {"operator_expr : operator_expr '*' operator_expr", [](R& r) { return binop(r, "mul"); }},
    {"operator_expr : operator_expr '/' operator_expr", [](R& r) { return binop(r, "div"); }},
    {"operator_expr : operator_expr '%' operator_expr", [](R& r) { return binop(r, "mod"); }},
    {"operator_expr : operator_expr '&' operator_expr", [](R& r) { return binop(r, "cat"); }},
    {"operator_expr : '-' operator_expr", [](R& r) -> P_Node* { return new P_Minus(r.take<P_Expr>(2)); }},
    {"operator_expr : operator_expr O_GT operator_expr", [](R& r) { return binop(r, "gt"); }},
    {"operator_expr : operator_expr O_LT operator_expr", [](R& r) { return binop(r, "lt"); }},
    {"operator_expr : operator_expr K_GET operator_expr", [](R& r) { return binop(r, "get"); }},
    {"operator_expr : operator_expr O_LE operator_expr", [](R& r) { return binop(r, "let"); }},
    {"operator_expr : operator_expr O_EQ operator_expr", [](R& r) { return binop(r, "eq"); }},
    {"operator_expr : operator_expr O_NE operator_expr", [](R& r) { return binop(r, "neq"); }},
    {"operator_expr : operator_expr O_IDEQ operator_expr", pair<P_TestEq>},
    {"operator_expr : operator_expr K_IS operator_expr", pair<P_Is>},
    {"operator_expr : operator_expr '=' operator_expr", pair<P_Assign>},
    {"operator_expr : operator_expr O_ADDSET operator_expr", [](R& r) { return assignop(r, "add"); }},
    {"operator_expr : operator_expr O_SUBSET operator_expr", [](R& r) { return assignop(r, "sub"); }},
    {"operator_expr : operator_expr O_MULSET operator_expr", [](R& r) { return assignop(r, "mul"); }},
    {"operator_expr : operator_expr O_DIVSET operator_expr", [](R& r) { return assignop(r, "div"); }},
    {"operator_expr : operator_expr O_MODSET operator_expr", [](R& r) { return assignop(r, "mod"); }},
    {"operator_expr : postfix_expr", part<P_Expr>},
    {"operator_expr : operator_expr O_AND operator_expr", pair<P_And>},
    {"operator_expr : operator_expr O_OR operator_expr", pair<P_Or>},
    {"operator_expr : O_NOT operator_expr", [](R& r) -> P_Node* { return new P_Not(r.take<P_Expr>(2)); }},
    {"postfix_expr : primary", part<P_Expr>},
    {"postfix_expr : postfix_expr '.' IDENTIFIER",
     [](R& r) -> P_Node* { return new P_Defer(r.take<P_Expr>(1), r.take<P_Id>(3)); }},
    {"postfix_expr : postfix_expr '[' call_args ']'",
     [](R& r) -> P_Node* { return new P_Index(r.take<P_Expr>(1), r.take<P_Params>(3)); }},
    {"postfix_expr : K_NEW dotted_name '(' call_args ')'",
     [](R& r) -> P_Node* { return new P_New(r.take<P_Expr>(2), r.take<P_Params>(4)); }},
    {"postfix_expr : postfix_expr '(' call_args ')'",
     [](R& r) -> P_Node* { return new P_Call(r.take<P_Expr>(1), r.take<P_Params>(3)); }},
    {"postfix_expr : O_INC postfix_expr", [](R& r) { return unary<P_PreUn, 2>(r, "inc"); }},
    {"postfix_expr : O_DEC postfix_expr", [](R& r) { return unary<P_PreUn, 2>(r, "dec"); }},
    {"postfix_expr : postfix_expr O_INC", [](R& r) { return unary<P_PostUn, 1>(r, "inc"); }},
    {"postfix_expr : postfix_expr O_DEC", [](R& r) { return unary<P_PostUn, 1>(r, "dec"); }},
    {"postfix_expr : postfix_expr O_ELEM accessor_name",
     [](R& r) -> P_Node* { return new P_DefOp(r.take<P_Expr>(1), r.take<P_Expr>(3), "elem"); }},
    {"postfix_expr : postfix_expr O_PROP accessor_name",
     [](R& r) -> P_Node* { return new P_DefOp(r.take<P_Expr>(1), r.take<P_Expr>(3), "prop"); }},
    {"postfix_expr : K_DELEGATE IDENTIFIER '(' expr ')'",
     [](R& r) -> P_Node* { return new P_Delegate(r.name(2), r.take<P_Expr>(4)); }},
    {"postfix_expr : K_NEW '(' store_items ')'",
     [](R& r) -> P_Node* { return new P_NewStore(r.take<P_StoreItems>(3)); }},
    {"postfix_expr : K_DETACH dotted_name '.' IDENTIFIER '(' call_args ')'",
     [](R& r) -> P_Node* { return new P_Detach(r.take<P_Expr>(2), r.take<P_Id>(4), r.take<P_Params>(6)); }},
    {"primary : NUMBER", part<P_Expr>},
    {"primary : IDENTIFIER", part<P_Expr>},
    {"primary : STRING", part<P_Expr>},
    {"primary : REGEXP", part<P_Expr>},
    {"primary : K_SYSTEM", make<P_PushSys>},
    {"primary : K_THIS", make<P_PushThis>},
    {"primary : K_FALSE", make<P_PushFalse>},
    {"primary : K_TRUE", make<P_PushTrue>},
    {"primary : K_NULL", make<P_PushNull>},
    {"primary : '(' inline_method ')'", [](R& r) -> P_Node* { return new P_ParExpr(r.take<P_Expr>(2)); }},
    {"primary : '(' expr ')'", [](R& r) -> P_Node* { return new P_ParExpr(r.take<P_Expr>(2)); }},
    {"primary : '[' call_args ']'", [](R& r) -> P_Node* { return new P_InlineArray(r.take<P_Params>(2)); }},
    {"inline_method : block", [](R& r) -> P_Node* { return new P_ComExpr(r.take<P_Block>(1)); }},
    {"inline_method : '{' expr '}'", [](R& r) -> P_Node* { return new P_RetComExpr(r.take<P_Expr>(2)); }},
    {"call_args : call_args ',' call_arg", append<P_Params, P_Expr, 3>},
    {"call_args : call_arg", firstof<P_Params, P_Expr>},
    {"call_args :", make<P_Params>},
    {"call_arg : inline_method", part<P_Expr>},
    {"call_arg : expr", part<P_Expr>},
    {"dotted_name : dotted_name '.' IDENTIFIER",
     [](R& r) -> P_Node* { return new P_Defer(r.take<P_Expr>(1), r.take<P_Id>(3)); }},
    {"dotted_name : IDENTIFIER", part<P_Id>},
    {"dotted_name : K_SYSTEM", make<P_PushSys>},
    {"dotted_name : K_THIS", make<P_PushThis>},
    {"accessor_name : IDENTIFIER", part<P_Id>},
    {"accessor_name : STRING", part<P_String>},
    {"store_items : store_items ',' store_item", append<P_StoreItems, P_StoreItem, 3>},
    {"store_items : store_item", firstof<P_StoreItems, P_StoreItem>},
    {"store_item : IDENTIFIER '=' expr",
     [](R& r) -> P_Node* { return new P_StoreItem(r.take<P_Id>(1), r.take<P_Expr>(3)); }},
    {"store_item : STRING '=' expr",
     [](R& r) -> P_Node* { return new P_StoreItem(r.take<P_String>(1), r.take<P_Expr>(3)); }},
};

// The count is taken from the table itself, so it always equals the number of entries above,
// $accept included.
const int grammarrulecount = int(sizeof(grammarrules) / sizeof(grammarrules[0]));

}  // namespace kelo
