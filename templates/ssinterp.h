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

  mabo::IObjArray<Instruction> code;
  Module* module;
};

}  // namespace ss
