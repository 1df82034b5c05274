// The compiled-code loader: Code turns one block of compiled text ("code",
// instruction lines, "end") into the flat array of words the interpreter
// runs. Operands become ready values (ints, pointers to identifier texts, to
// constant objects or to doubles), labels vanish and every jump carries the
// signed word distance from its own opcode word to the target, so nothing is
// parsed or looked up while a method runs.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/gram.h"
#include "mabo/com/strlist.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

// A label definition while a block is read: its number and the index of the
// first word after it in the finished code.
struct Label_T {
  int number;
  int position;
};

// Line steps shared by the readers of compiled text.
namespace klcline {
// Past the next line feed, or to the end of the text.
void skipline(gram::TextCursor& c);
// Only characters of codes 1-32 up to the line feed (or the end).
bool isblank(const char* p);
// Over blank lines and lines whose first non-blank character is ';'; stops
// at the start of any other line.
void skipcomments(gram::TextCursor& c);
// Over ' ' only (a tab is not skipped).
void skipspaces(gram::TextCursor& c);
// Decimal digits, held at INT32_MAX: a count is never negative.
int readdigits(gram::TextCursor& c);
}  // namespace klcline

class Code {
 public:
  explicit Code(Runtime* rt);
  ~Code();
  Code(const Code&) = delete;
  Code& operator=(const Code&) = delete;

  // Reads a block starting at the cursor, which ends after the "end" line
  // (or at the end of the text). Format errors raise gram::AnalError at the
  // offending position; a jump to an undefined label raises MError.
  void load(gram::TextCursor& c);
  const Instruction* start() const { return words.items; }

  mabo::TCntVec<Instruction> words;  // ends with END once loaded
  mabo::STRLIST idents;              // one entry per identifier operand
  mabo::IObjArray<double> numbers;   // the operands of faddc and fmulc
  TObjectArray<klObject> consts;     // pushobj constants, one reference each
  Runtime* runtime;

 private:
  void readinstruction(gram::TextCursor& c);
  void readoperand(gram::TextCursor& c, int kind);
  void resolvelabels();
  void add(Instruction w) { words.add(w); }
};

}  // namespace kelo
