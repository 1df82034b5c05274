// The machine that runs compiled templates: an interpreter holding the output
// written so far and a stack of value texts, the instruction base, and the
// block, an owned list of instructions run in order.
//
// An instruction's exec returns null to go on, or a new FnResult to end every
// enclosing block at once; blocks and structures pass it up unchanged and the
// run or sub call that started them takes its text and deletes it.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/strms.h"
#include "templates/ssmodule.h"

namespace ss {

class Program;
struct TextChars;

// False only for the empty text and exactly "0".
bool istrue(const string& text);

struct FnResult {
  explicit FnResult(const string& atext) : text(atext) {}

  string text;
};

class Interpreter {
 public:
  Interpreter() = default;
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  void push(const string& text) { stack.add(text); }
  // An empty stack fails the assertion "count>0".
  string pop() { return stack.pop(); }
  // Moves the top n texts into list, the deepest first; fewer than n on the
  // stack raises XIndexError.
  void popn(int n, Strings& list);
  void write(const string& text) { out.putstring(text); }
  // Everything written so far; the output stays.
  string output() { return out.getstring(); }
  // Discards everything written so far.
  void rewrite() { out.clear(); }

  mabo::MEMSTROUT out;
  Strings stack;
};

class Instruction {
 public:
  Instruction() = default;
  Instruction(const Instruction&) = delete;
  Instruction& operator=(const Instruction&) = delete;
  virtual FnResult* exec(Interpreter& in) = 0;
  virtual ~Instruction() = default;
};

class Block {
 public:
  explicit Block(Module* amodule) : module(amodule) {}
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() = default;

  // The block owns the instruction from now on (also when adding fails).
  void add(Instruction* instruction);
  // Runs the instructions in order; the first result ends the block.
  FnResult* exec(Interpreter& in);
  // Runs the block, which must leave one value, and pops that value
  // dereferenced; a result that ends the block comes back in result
  // instead (the value is then "").
  string evaluate(Interpreter& in, FnResult*& result);

  // The compiler, appending to the block (sscompile.cpp, ssexpr.cpp). Each
  // raises gram::AnalError at the cursor on a syntax error.
  //
  // Literal text and directives up to the end of the text (endword null) or
  // up to an end directive, left with the cursor on its word; a non-empty
  // endword must be that word.
  void parse(ModuleCursor& c, const char* endword, Program& program, TextChars& chars);
  // One structure; the cursor stands on its "#[".
  void parsestructure(ModuleCursor& c, Program& program, TextChars& chars);
  // Expressions, loosest level first; parseexpr is parseor.
  void parseexpr(ModuleCursor& c, TextChars& chars);
  void parseor(ModuleCursor& c, TextChars& chars);
  void parseand(ModuleCursor& c, TextChars& chars);
  void parsenot(ModuleCursor& c, TextChars& chars);
  void parsecompare(ModuleCursor& c, TextChars& chars);
  void parsesum(ModuleCursor& c, TextChars& chars);
  void parseproduct(ModuleCursor& c, TextChars& chars);
  void parsepostfix(ModuleCursor& c, TextChars& chars);
  void parseprimary(ModuleCursor& c, TextChars& chars);
  // A code section; the cursor stands on its "%[".
  void parsecode(ModuleCursor& c, TextChars& chars);
  void parsestatement(ModuleCursor& c, TextChars& chars);
  // "{" statements "}", into this block.
  void parsecompound(ModuleCursor& c, TextChars& chars);
  // "(" expression ")".
  void parsecondition(ModuleCursor& c, TextChars& chars);

  mabo::IObjArray<Instruction> code;
  Module* module;
};

}  // namespace ss
