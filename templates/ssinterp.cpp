/*
 * Runs instruction blocks in order and moves texts on and off the interpreter's value stack.
 */
#include "templates/ssinterp.h"

#include "mabo/com/xerror.h"

namespace ss {

// Only "" and "0" are false; "0.0" is true.
bool istrue(const string& text) { return !text.isempty() && !(text == "0"); }

void Interpreter::popn(int n, Strings& list) {
  int count = stack.count();
  // With count 3 and n 2, items 1 and 2 are copied in stack order and one item remains.
  if (n < 0 || n > count) mabo::raiseindex(count - n, count, "ssinterp", "Interpreter::popn", 12);
  for (int i = count - n; i < count; ++i) list.add(stack.items[i]);
  stack.eraselast(n);
}

void Block::add(Instruction* instruction) {
  try {
    code.add(instruction);
  } catch (...) {
    delete instruction;
    throw;
  }
}

FnResult* Block::exec(Interpreter& in) {
  for (Instruction* i : code)
    if (FnResult* r = i->exec(in)) return r;
  return nullptr;
}

string Block::evaluate(Interpreter& in, FnResult*& result) {
  result = exec(in);
  if (result) return string("");
  return module->deref(in.pop());
}

}  // namespace ss
