// The compiled-code loader: Code turns one block of compiled text ("code",
// instruction lines, "end") into the flat array of words the interpreter
// runs. Operands become ready values (ints, pointers to identifier texts, to
// constant objects or to doubles), labels vanish and every jump carries the
// signed word distance from its own opcode word to the target, so nothing is
// parsed or looked up while a method runs.
#pragma once

#include <cstdint>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/gram.h"
#include "mabo/com/strlist.h"
#include "mabo/kelo/olek/klinstr.h"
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

class klInstance;
class Method;

// Where a variable site last found a variable that is not the frame's own:
// the search went from the locals into their first joined objects (top),
// met these instances in that order, each with the shape it had, and
// the last of them holds the variable at slot. While the locals join the
// same objects first and every shape is the same, the search would go the
// same way and end at the same record. Each object is held by the one the
// search came from, so it is alive while that one keeps its shape.
struct ScopePath {
  static constexpr int MAXTOP = 4;
  static constexpr int MAXSEEN = 12;
  int32_t tops = 0;
  int32_t seen = 0;  // 0: nothing recorded
  int32_t slot = 0;
  klObject* top[MAXTOP];
  klInstance* objects[MAXSEEN];
  uint64_t shapes[MAXSEEN];
};

// The derived form of a word that starts an instruction: how the
// interpreter runs it. Most run as their own word; a fixed idiom of the
// compiler runs as one operation over several words, with what it learnt
// kept here (a cache: each use checks it). A fused operation never covers a
// jump target past its first word; when its checks fail, the interpreter
// runs the original words from the first, whose every instruction start has
// its own record.
struct Step {
  // A word runs as its opcode; the fused operations follow the opcodes.
  enum Fused : uint16_t {
    READ = OPCODECOUNT,  // pushlocals; find x; getprop x: an own variable's value
    ASSIGN,              // pushlocals; find x; assignprop x; pop; pop
    OPERATE,             // cm op:* 1, or a number instruction (direct), on two plain numbers
    OPERATEINTO,         // the same, then ASSIGN of the result
    BRANCH,              // the same, then condjmp or condnotjmp
    SCOPE,               // pushthis; pushlocals; join; polypop 2
    JOINPARAM,           // pushparam i; pushlocals; join; polypop 2
    INITPARAM,           // pushparam i; pushlocals; initprop x; polypop 2
    INITCONST,           // pushobj c; pushlocals; initprop x; polypop 2
    // Two operands, each READ or a constant's pushobj, then the operator
    // site of OPERATE, OPERATEINTO or BRANCH: the operands' values are used
    // where they are, never pushed.
    COMPUTE,
    COMPUTEINTO,
    COMPUTEBRANCH,
    KINDCOUNT
  };
  uint16_t kind = OP_END;
  uint16_t plain = OP_END;  // COMPUTE*: the first operand's own kind, run when a check fails
  int16_t second = 0;       // COMPUTE*: the words to the second operand's record
  int16_t third = 0;        // COMPUTE*: the words to the operator's record
  bool jumpiftrue = false;  // BRANCH: condjmp
  // OPERATE*, BRANCH: the site is a number instruction of a "directly"
  // block, which converts its operands itself and looks nothing up; its
  // operator (numberop) is settled at load time. oplength: the site's words.
  bool direct = false;
  int8_t oplength = 3;
  int32_t slot = 0;         // where the variable's record was found last; INITPARAM, JOINPARAM: the argument
  int32_t distance = 0;     // BRANCH, COMPUTEBRANCH: from the first word to the target
  int32_t length = 0;       // COMPUTE*: the words the operation covers (a branch's when it falls through)
  // The variable: one text per spelling in a code, which the records that
  // INITPARAM and INITCONST make share, so that a read finds its own
  // variable by the pointer before comparing texts.
  const char* name = nullptr;
  mabo::string text;                // the text name points into
  const char* operation = nullptr;  // the operator method's name
  klObject* constant = nullptr;     // INITCONST, PUSHOBJ: held by the code
  // The operator site's last look: for that interface, table count and
  // generation the name's first method is the built-in operator numberop.
  // A call site's: the name's methods are at positions, the first is callee
  // (null where the call instruction itself is to run).
  const Interface* intf = nullptr;
  int count = -1;
  uint32_t generation = 0;
  int numberop = 0;
  Method* callee = nullptr;
  const std::vector<int32_t>* positions = nullptr;
  // A variable's record among the frame's own, found while the locals had
  // that shape: while they have it, the record holds the variable.
  uint64_t shape = 0;
  NamedVar* record = nullptr;
  // A variable site of a code with a plain prologue: the slot of the
  // argument its name is, or -1 where it is none, settled at load time: a
  // lazy frame reads an argument from its slot and looks for no other name
  // among them.
  int32_t param = -1;
  int32_t misses = 0;  // READ and ASSIGN: times neither the frame's own nor a cached search served
  int32_t mask = 0;    // READ, ASSIGN and OPERATEINTO: find's flags
  ScopePath* path = nullptr;  // READ, ASSIGN and OPERATEINTO: made at the first search, owned by the code

  // The record of the word that many words on: records are by word index.
  Step& after(int words) { return this[words]; }

  static constexpr int MAXMISSES = 8;
  // Counts a use whose checks failed; the site runs as kind to from the
  // MAXMISSES-th on.
  void missed(uint16_t to);
};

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
  // One record per word, by the word's index; those of operands are unused.
  mutable std::vector<Step> steps;
  // The arguments of a plain prologue: the code starts by joining "this"
  // (SCOPE) and making each argument a variable (INITPARAM, distinct names),
  // so a frame may keep them in their slots until its locals can be seen
  // (CallFrame::lazy); 0 for an inline method's prologue (joins). -1 for
  // any other code.
  static constexpr int SCOPEWORDS = 5;
  static constexpr int PARAMWORDS = 7;
  static constexpr int JOINWORDS = 6;
  static constexpr int MAXLAZYARGS = 8;
  static constexpr int MAXLAZYJOINS = 2;
  int32_t prologue = -1;
  // An inline method's prologue joins, after "this", its arguments 0 ..
  // joins - 1 in order (JOINPARAM) and takes no argument as a variable
  // (prologue 0): its lazy frame searches "this" and those arguments.
  int32_t joins = 0;
  // The INITPARAM record of the prologue's variable k.
  const Step& prologuestep(int k) const { return steps[size_t(SCOPEWORDS + PARAMWORDS * k)]; }
  // The record of the prologue's step k after the join of "this".
  const Step& lazystep(int k) const { return steps[size_t(SCOPEWORDS + (joins ? JOINWORDS : PARAMWORDS) * k)]; }
  // The prologue's steps after the join of "this".
  int lazysteps() const { return joins ? joins : prologue; }

 private:
  void derive();
  void readinstruction(gram::TextCursor& c);
  void readoperand(gram::TextCursor& c, int kind);
  void resolvelabels();
  void add(Instruction w) { words.add(w); }
};

}  // namespace kelo
