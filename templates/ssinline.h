// The inline statement language of handler texts ("onclick" and the like).
//
// A text is run straight from its characters by a recursive-descent reader
// that performs each construct as it reads it: there is no tree and no
// instruction list, and loops and subs read their text again each time they
// run. Values are the texts of the template language (templates/ssmodule.h):
// variables, members and host objects are reached through the cursor's
// module, and operators dereference a reference only when they need its
// value. Everything done before a syntax error (gram::AnalError at the
// position where reading stopped) has taken effect.
//
// A sub defined in a text is an FnDef that points into the text: the text
// must stay alive and unchanged while the module can call the sub.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"
#include "templates/ssmodule.h"

namespace ss {

// Thrown by "return"; only FnDef::call catches it, so a "return" outside any
// sub leaves runstatements as this exception.
struct ReturnValue {
  string text;
};

// A sub written with "sub" in a statement text.
class FnDef : public SubDef {
 public:
  explicit FnDef(Module* amodule) : body(nullptr), module(amodule) {}
  ~FnDef() override = default;

  // Reads NAME '(' names ')' and leaves the cursor (and body) at the '{'.
  void readheader(ModuleCursor& c);
  // Runs the body with the parameters as locals; the value of "return", or
  // the local "result". The module's scope list is back on every way out.
  string call(const Strings& args) override;

  Strings params;
  const char* body;
  Module* module;
};

// Guards against texts that would exhaust the native stack or never end.
// One set for the process (one thread): runs nest through calls into the
// host and back.
struct InlineLimits {
  // Blocks, parentheses, argument lists and negations open inside one text
  // or sub body; one more raises "Nesting too deep" where it opens.
  static constexpr int MAXNESTING = 200;
  // The same, summed over every run and sub body active at once. A level of
  // parentheses takes about 0.7 KB of native stack on x86-64 (a sub call
  // about 1.8 KB): with the sub nesting limit this stays near 1 MB.
  static constexpr int MAXTOTALNESTING = 1000;
  // Loop bodies run by one outermost run; one more raises MError
  // "Loop runs too long". Settable by the host (and by tests).
  static int64_t maxloopsteps;
};

// Statements until the end of the text or the stop character (not consumed).
void runstatements(ModuleCursor& c, char stop = 0);
// One statement, then one optional ';'.
void runstatement(ModuleCursor& c);
// '{' statements '}'.
void runblock(ModuleCursor& c);
// Passes a block without running it; quoted texts and comments may hold
// braces. The end of the text ends the skip.
void skipblock(ModuleCursor& c);
void runorskip(ModuleCursor& c, bool run);
// The truth of an expression, in parentheses when parenthesised.
bool condition(ModuleCursor& c, bool parenthesised = true);

// One expression (the logical level); its text may be a variable or member
// reference.
string expression(ModuleCursor& c);
// Letters, digits, '_' and '$', of any length; possibly empty.
string readname(ModuleCursor& c);

// The reader's own parts, shared by its two source files.
namespace inl {

// The levels below expression, from the loosest to the tightest.
string comparison(ModuleCursor& c);
string sum(ModuleCursor& c);
string product(ModuleCursor& c);
string postfix(ModuleCursor& c);
string primary(ModuleCursor& c);

// Consumes the keyword when the text continues with it and no letter, digit
// or '_' follows it.
bool readkeyword(ModuleCursor& c, const char* word);
// Consumes the symbol when the text continues with it.
bool readsymbol(ModuleCursor& c, const char* symbol);
// Raises "%c expected" unless the current character is ch; consumes it.
void require(ModuleCursor& c, char ch);

// Counts one nesting level for its lifetime (see InlineLimits).
class NestingLevel {
 public:
  explicit NestingLevel(const ModuleCursor& c);
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
  ~NestingLevel();
};

}  // namespace inl
}  // namespace ss
