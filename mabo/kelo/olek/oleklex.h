// The lexer of the script compiler: turns the module text of the current
// compilation (compilestate: the text and the cursor into it) into the
// token codes of olektables.h, one per call of yylex. Value tokens leave a
// new leaf node in yylval, which the parser then owns; every other token
// leaves yylval as it is.
//
// The cursor decides where errors are reported: after a token the lexer
// also skips the blanks and comments behind it, except after a character
// that is a token of its own. Letters are ASCII only: a Windows-1250 letter
// outside literals and comments is a character no rule accepts.
#pragma once

#include "mabo/kelo/olek/olekstate.h"
#include "mabo/kelo/olek/olektables.h"

namespace kelo {

class P_Node;

// The value of the last value token: a P_Number, P_Id, P_String or P_RegExp.
extern P_Node* yylval;

// A NUL byte inside the text: code 0 would end it, so it gets a code that
// no rule accepts.
inline constexpr int STRAYNUL = 1000;

// The next token's code; 0 at the end of the text. A number that does not
// fit a double raises the parse error "Number out of range".
int yylex();
// Skips blanks and comments ("/* */" and "//" to the end of the line).
void skipblanks();
// Skips spaces, line feeds, carriage returns and tabs.
void skipspaces();
// A string of those characters, sharing its block with every other one of
// the same text made since the table was last emptied: a module names the
// same few things over and over.
mabo::string sharedname(const char* text, int n);
mabo::string sharedname(const char* text);
// Empties the table of shared names; parsemodule does after every parse.
void forgetnames();
// The body of a quoted literal up to the terminator, which is stepped over;
// backslash n is a line feed, a backslash before anything else that
// character.
mabo::string readquoted(char terminator);

}  // namespace kelo
