/* Grammar of the script language. byacc turns it into the parse tables of
 * mabo/kelo/olek/olektables.h (scripts/grammar/maketables.sh); the parser driver
 * and the grammar actions are hand-written in mabo/kelo, bound to the rule
 * numbers this file gives (a test compares every binding with the rule
 * texts of the tables). So the rules carry no code here: the comment after a
 * rule names the value its action yields.
 *
 * Token codes are fixed numbers, the ones the lexer returns. ">=" is the
 * keyword get's code, so a >= b and a get b are one comparison. Precedence is declared for the operator ladder only; every
 * other conflict (36 shift/reduce in all) is settled by shifting. */

%token NUMBER 257 IDENTIFIER 258 STRING 259 REGEXP 260

%token K_IF 261 K_ELSE 262 K_DO 263 K_WHILE 264 K_FUNCTION 265 K_FOR 266
%token K_IN 267 K_VAR 268 K_NEW 269 K_MODULE 270 K_SYSTEM 271 K_THIS 272
%token K_RETURN 273 K_TRY 274 K_CATCH 275 K_SELECT 276 K_SWITCH 277
%token K_CASE 278 K_DEFAULT 279 K_FINALLY 280 K_CLASS 281 K_READONLY 282
%token K_READWRITE 283 K_EXTENDS 284 K_BREAK 285 K_CONTINUE 286
%token K_CONSTRUCTOR 287 K_PROPERTY 288 K_GET 289 K_SET 290 K_LIBRARY 291
%token K_PROGRAM 292 K_DELEGATE 293

%token O_INC 294 O_DEC 295 O_ELEM 296 O_PROP 297 O_LT 298 O_GT 299
%token O_LE 300 O_EQ 301 O_NE 302 O_IDEQ 303 O_ADDSET 304 O_SUBSET 305
%token O_MULSET 306 O_DIVSET 307 O_MODSET 308 O_AND 309 O_OR 310 O_NOT 311

%token K_FALSE 312 K_TRUE 313 K_NULL 314 K_THROW 315 K_IMPORT 316
%token K_USING 317 K_OPERATOR 318 K_DIRECTLY 319 K_INDIRECTLY 320
%token K_OPTION 321 K_REQUIRES 322 K_YIELD 323 K_DETACH 324 K_IS 325
%token K_INSPECT 326 K_INCLUDE 327 K_INCLUDABLE 328

/* The ladder, loosest first. */
%right '=' O_ADDSET O_SUBSET O_MULSET O_DIVSET O_MODSET
%left O_OR
%left O_AND
%right O_NOT
%left K_IS
%left O_LT O_GT O_LE K_GET O_EQ O_NE O_IDEQ
%left '&'
%left '+' '-'
%left '*' '/' '%'
%right UMINUS

%expect 36
%start module

%%

module
    : module_header usings module_elems     /* P_Module: the result */
    ;

module_header
    : /* empty */                           /* P_ModuleName, kind 32 */
    | K_MODULE IDENTIFIER ';'               /* kind 32 */
    | K_SYSTEM K_MODULE IDENTIFIER ';'      /* kind 0 */
    | K_PROGRAM K_MODULE IDENTIFIER ';'     /* kind 48 */
    | K_LIBRARY K_MODULE IDENTIFIER ';'     /* kind 16 */
    | K_INCLUDABLE K_MODULE IDENTIFIER ';'  /* kind -1 */
    | K_MODULE error                        /* "Missing module name" */
    ;

usings
    : /* empty */                           /* P_Usings */
    | usings K_USING K_LIBRARY STRING ';'
    | usings K_USING K_MODULE STRING ';'
    | usings K_REQUIRES K_MODULE IDENTIFIER ';'
    ;

module_elems
    : module_elems module_elem              /* appendelement */
    | /* empty */                           /* P_ModuleElems */
    | error                                 /* "Unrecognized syntax error" */
    ;

module_elem
    : labelled_command                      /* P_ElemCommand */
    | include_def
    | field_def
    | function_def
    | class_def
    | readonly_def
    | readwrite_def
    | property_def
    | import_def
    ;

include_def
    : K_INCLUDE K_MODULE IDENTIFIER ';'     /* P_IncludeModule */
    ;

field_def
    : K_VAR var_defs ';'                    /* P_FldDef */
    ;

readonly_def
    : K_READONLY var_defs ';'               /* P_Readonly */
    ;

readwrite_def
    : K_READWRITE var_defs ';'              /* P_Readwrite */
    ;

property_def
    : K_PROPERTY IDENTIFIER property_get property_set   /* P_Property */
    ;

property_get
    : K_GET block                           /* P_GetPropSpec */
    | /* empty */                           /* P_GetPropSpec without block */
    ;

property_set
    : K_SET block                           /* P_SetPropSpec */
    | /* empty */                           /* P_SetPropSpec without block */
    ;

import_def
    : K_IMPORT expr ';'                     /* P_Import */
    ;

function_def
    : K_FUNCTION IDENTIFIER '(' params_opt ')' '{' func_elems '}'   /* P_Function */
    ;

params_opt
    : param_list
    | no_params
    ;

param_list
    : param_list ',' param                  /* appended at the next position */
    | param                                 /* P_ArgList */
    ;

param
    : IDENTIFIER                            /* P_Argument */
    ;

no_params
    : /* empty */                           /* empty P_ArgList */
    ;

func_body
    : '{' func_elems '}'                    /* the P_FuncElems */
    ;

func_elems
    : func_elems statement                  /* addfunccommand */
    | func_elems function_def               /* nested function */
    | /* empty */                           /* P_FuncElems */
    ;

class_def
    : K_CLASS IDENTIFIER ancestor '{' class_elems '}'   /* P_Class */
    ;

ancestor
    : K_EXTENDS IDENTIFIER                  /* P_Ancestor */
    | /* empty */                           /* P_Ancestor without name */
    ;

class_elems
    : class_elems class_elem                /* appendelement */
    | /* empty */                           /* P_ClassElems */
    ;

class_elem
    : labelled_command                      /* P_ElemCommand */
    | field_def
    | function_def
    | constructor_def
    | class_def
    | readonly_def
    | readwrite_def
    | property_def
    | import_def
    | operator_def
    ;

constructor_def
    : K_CONSTRUCTOR '(' params_opt ')' block    /* P_Constructor */
    ;

operator_def
    : K_OPERATOR '+' '(' IDENTIFIER ')' func_body       /* "op:add" */
    | K_OPERATOR '-' '(' IDENTIFIER ')' func_body       /* "op:sub" */
    | K_OPERATOR '*' '(' IDENTIFIER ')' func_body       /* "op:mul" */
    | K_OPERATOR '/' '(' IDENTIFIER ')' func_body       /* "op:div" */
    | K_OPERATOR '%' '(' IDENTIFIER ')' func_body       /* "op:mod" */
    | K_OPERATOR O_EQ '(' IDENTIFIER ')' func_body      /* "op:eq" */
    | K_OPERATOR O_NE '(' IDENTIFIER ')' func_body      /* "op:neq" */
    | K_OPERATOR O_LT '(' IDENTIFIER ')' func_body      /* "op:lt" */
    | K_OPERATOR O_GT '(' IDENTIFIER ')' func_body      /* "op:gt" */
    | K_OPERATOR O_LE '(' IDENTIFIER ')' func_body      /* "op:let" */
    | K_OPERATOR K_GET '(' IDENTIFIER ')' func_body     /* "op:get" */
    | K_OPERATOR O_PROP '(' IDENTIFIER ')' accessor_get accessor_set   /* P_DefOpDef "prop" */
    | K_OPERATOR O_ELEM '(' IDENTIFIER ')' accessor_get accessor_set   /* P_DefOpDef "elem" */
    | K_OPERATOR O_INC '(' ')' func_body                /* "op:inc" */
    | K_OPERATOR O_DEC '(' ')' func_body                /* "op:dec" */
    | K_OPERATOR '-' '(' ')' func_body                  /* "op:minus" */
    | K_OPERATOR '[' params_opt ']' accessor_get accessor_set   /* P_IndexOpDef */
    | K_OPERATOR '(' params_opt ')' func_body           /* "op:call" */
    ;

accessor_get
    : K_GET func_body                       /* P_OperGet */
    | /* empty */                           /* null */
    ;

accessor_set
    : K_SET func_body                       /* P_OperGet */
    | /* empty */                           /* null */
    ;

block
    : '{' commands '}'                      /* P_Block */
    | '{' commands error                    /* "'}' expected" */
    | '{' error                             /* "Command expected" */
    ;

commands
    : commands statement
    | /* empty */                           /* P_Commands */
    ;

statement
    : var_statement
    | labelled_command
    ;

var_statement
    : var_command
    | K_DIRECTLY var_command                /* P_Directly, mode 1 */
    | K_INDIRECTLY var_command              /* P_Directly, mode 0 */
    ;

var_command
    : K_VAR var_defs ';'                    /* P_VarCommand */
    ;

var_defs
    : var_defs ',' var_def
    | var_def                               /* P_VarDefs */
    ;

var_def
    : IDENTIFIER '=' expr                   /* P_VarDefInit */
    | IDENTIFIER                            /* P_VarDefVoid */
    ;

labelled_command
    : command
    | label_def command                     /* setlabel */
    ;

label_def
    : IDENTIFIER ':'                        /* the P_Id */
    ;

command
    : expr ';'                              /* P_ExprCom */
    | K_IF '(' condition ')' statement      /* P_If */
    | K_IF '(' condition ')' statement K_ELSE statement     /* P_IfElse */
    | K_FOR '(' condition ';' expr ';' expr ')' statement   /* P_For */
    | K_FOR '(' IDENTIFIER K_IN expr ')' statement          /* P_ForEach */
    | K_WHILE '(' condition ')' statement   /* P_While */
    | K_DO statement '(' expr ')'           /* P_DoWhile */
    | K_RETURN ';'                          /* P_RetVoid */
    | K_RETURN expr ';'                     /* P_RetValue */
    | K_YIELD ';'                           /* P_YieldVoid */
    | K_YIELD expr ';'                      /* P_YieldValue */
    | K_TRY block K_CATCH '(' IDENTIFIER ')' block          /* P_TryCatch */
    | K_TRY block K_FINALLY block           /* P_TryFinally */
    | K_TRY block K_CATCH '(' IDENTIFIER ')' block K_FINALLY block  /* P_TryFinally around P_TryCatch */
    | K_BREAK ';'                           /* P_Break */
    | K_CONTINUE ';'                        /* P_Continue */
    | K_BREAK IDENTIFIER ';'                /* P_Break with label */
    | K_CONTINUE IDENTIFIER ';'             /* P_Continue with label */
    | K_THROW expr ';'                      /* P_Throw */
    | block
    | select_command
    | inspect_command
    | switch_command
    | K_DIRECTLY command                    /* P_Directly, mode 1 */
    | K_INDIRECTLY command                  /* P_Directly, mode 0 */
    | option_command
    ;

option_command
    : K_OPTION K_DIRECTLY ';'               /* P_DirectCommand, mode 1 */
    | K_OPTION K_INDIRECTLY ';'             /* P_DirectCommand, mode 0 */
    ;

condition
    : expr                                  /* P_SimpleVarExpr */
    | K_VAR IDENTIFIER '=' expr             /* P_IdVarExpr */
    ;

select_command
    : K_SELECT '(' expr ')' '{' select_items select_else '}'   /* P_Select */
    ;

select_items
    : select_items select_item
    | /* empty */                           /* P_SelectItems */
    ;

select_item
    : expr ':' command                      /* P_SelectItem */
    ;

select_else
    : /* empty */                           /* null */
    | K_ELSE statement                      /* P_SelectElse */
    ;

inspect_command
    : K_INSPECT '(' expr ')' '{' inspect_items inspect_else '}'    /* P_Inspect */
    ;

inspect_items
    : inspect_items inspect_item
    | /* empty */                           /* P_InspectItems */
    ;

inspect_item
    : expr ':' command                      /* P_InspectItem */
    ;

inspect_else
    : /* empty */                           /* null */
    | K_ELSE statement                      /* P_InspectElse */
    ;

switch_command
    : K_SWITCH '(' expr ')' '{' switch_items '}'    /* P_Switch */
    ;

switch_items
    : switch_items switch_item              /* "Unexpected case" after a default */
    | /* empty */                           /* P_SwitchItems */
    ;

switch_item
    : K_CASE expr ':'                       /* P_SwitchCase */
    | command                               /* P_SwitchCommand */
    | K_DEFAULT ':'                         /* P_SwitchDefault */
    ;

expr
    : cond_expr
    ;

cond_expr
    : operator_expr '?' operator_expr ':' operator_expr     /* P_CondExpr */
    | operator_expr
    ;

operator_expr
    : operator_expr '+' operator_expr       /* P_Operator "add" */
    | operator_expr '-' operator_expr       /* "sub" */
    | operator_expr '*' operator_expr       /* "mul" */
    | operator_expr '/' operator_expr       /* "div" */
    | operator_expr '%' operator_expr       /* "mod" */
    | operator_expr '&' operator_expr       /* "cat" */
    | '-' operator_expr %prec UMINUS        /* P_Minus */
    | operator_expr O_GT operator_expr      /* "gt" */
    | operator_expr O_LT operator_expr      /* "lt" */
    | operator_expr K_GET operator_expr     /* "get" */
    | operator_expr O_LE operator_expr      /* "let" */
    | operator_expr O_EQ operator_expr      /* "eq" */
    | operator_expr O_NE operator_expr      /* "neq" */
    | operator_expr O_IDEQ operator_expr    /* P_TestEq */
    | operator_expr K_IS operator_expr      /* P_Is */
    | operator_expr '=' operator_expr       /* P_Assign */
    | operator_expr O_ADDSET operator_expr  /* P_AssignOp "add" */
    | operator_expr O_SUBSET operator_expr  /* "sub" */
    | operator_expr O_MULSET operator_expr  /* "mul" */
    | operator_expr O_DIVSET operator_expr  /* "div" */
    | operator_expr O_MODSET operator_expr  /* "mod" */
    | postfix_expr
    | operator_expr O_AND operator_expr     /* P_And */
    | operator_expr O_OR operator_expr      /* P_Or */
    | O_NOT operator_expr                   /* P_Not */
    ;

postfix_expr
    : primary
    | postfix_expr '.' IDENTIFIER           /* P_Defer */
    | postfix_expr '[' call_args ']'        /* P_Index */
    | K_NEW dotted_name '(' call_args ')'   /* P_New */
    | postfix_expr '(' call_args ')'        /* P_Call */
    | O_INC postfix_expr                    /* P_PreUn "inc" */
    | O_DEC postfix_expr                    /* P_PreUn "dec" */
    | postfix_expr O_INC                    /* P_PostUn "inc" */
    | postfix_expr O_DEC                    /* P_PostUn "dec" */
    | postfix_expr O_ELEM accessor_name     /* P_DefOp "elem" */
    | postfix_expr O_PROP accessor_name     /* P_DefOp "prop" */
    | K_DELEGATE IDENTIFIER '(' expr ')'    /* P_Delegate */
    | K_NEW '(' store_items ')'             /* P_NewStore */
    | K_DETACH dotted_name '.' IDENTIFIER '(' call_args ')'    /* P_Detach */
    ;

primary
    : NUMBER
    | IDENTIFIER
    | STRING
    | REGEXP
    | K_SYSTEM                              /* P_PushSys */
    | K_THIS                                /* P_PushThis */
    | K_FALSE                               /* P_PushFalse */
    | K_TRUE                                /* P_PushTrue */
    | K_NULL                                /* P_PushNull */
    | '(' inline_method ')'                 /* P_ParExpr */
    | '(' expr ')'                          /* P_ParExpr */
    | '[' call_args ']'                     /* P_InlineArray */
    ;

inline_method
    : block                                 /* P_ComExpr */
    | '{' expr '}'                          /* P_RetComExpr */
    ;

call_args
    : call_args ',' call_arg
    | call_arg                              /* P_Params */
    | /* empty */                           /* empty P_Params */
    ;

call_arg
    : inline_method
    | expr
    ;

dotted_name
    : dotted_name '.' IDENTIFIER            /* P_Defer */
    | IDENTIFIER
    | K_SYSTEM                              /* P_PushSys */
    | K_THIS                                /* P_PushThis */
    ;

accessor_name
    : IDENTIFIER
    | STRING
    ;

store_items
    : store_items ',' store_item
    | store_item                            /* P_StoreItems */
    ;

store_item
    : IDENTIFIER '=' expr                   /* P_StoreItem */
    | STRING '=' expr                       /* P_StoreItem */
    ;

%%
