// The instruction set of compiled script code, one table for both sides: the
// compiler writes instruction lines from it and the VM's loader and
// interpreter read them with it. It depends on nothing of either.
//
// A row per code 0-54: the mnemonic, the operand kinds in order, the operand
// count, the length in words (count + 1), whether the loader assembles the
// code and whether the compiler writes it. 51 codes load; 50 of them by their
// own mnemonic and code 8 ("pushobj") only through the two spellings
// "pushnum" and "pushstr", so a line may start with 52 mnemonics.
#pragma once

#include <cstring>
#include <initializer_list>

namespace kelo {

enum Opcode {
  OP_END = 0,
  OP_CM,
  OP_XCM,
  OP_LABEL,
  OP_JMP,
  OP_CONDJMP,
  OP_CONDNOTJMP,
  OP_POP,
  OP_PUSHOBJ,
  OP_DORET,
  OP_CO,
  OP_GETPROP,
  OP_SETPROP,
  OP_INITPROP,
  OP_ASSIGNPROP,
  OP_DELETEPROPS,
  OP_XGETPROP,
  OP_JX,
  OP_JNX,
  OP_PUSHTHIS,
  OP_PUSHNULL,
  OP_PUSHSYS,
  OP_PUSHLOCALS,
  OP_RAISE,
  OP_XRAISE,
  OP_XCHG,
  OP_POLYPOP,
  OP_PUSHPARAM,
  OP_PUSHTRY,
  OP_POPTRY,
  OP_DUP,
  OP_MOVE,
  OP_FIND,
  OP_JOIN,
  OP_CALLNEAR,
  OP_RETNEAR,
  OP_FADD,
  OP_FMUL,
  OP_FDIV,
  OP_FSUB,
  OP_IDIV,
  OP_IMOD,
  OP_CAT,
  OP_TESTEQ,
  OP_FEQ,
  OP_FNEQ,
  OP_FGT,
  OP_FLT,
  OP_FGET,
  OP_FLET,
  OP_FADDC,
  OP_FMULC,
  OP_YIELD,
  OP_COMCNT,
  OP_NOCOMMAND,
  OPCODECOUNT  // 55
};

// How an operand is written in an instruction line and what word it becomes.
enum OperandKind : unsigned char {
  OPD_NONE = 0,
  OPD_NAME,      // up to the next blank or line end, 1-255 characters: a text pointer
  OPD_COUNT,     // a non-negative decimal ("%d"); the loader also takes a leading '@'
  OPD_LABEL,     // a label number as a count; becomes the signed word distance to it
  OPD_MASK,      // a run of '0' and '1', the first digit bit 0 ("011" is 6)
  OPD_CONSTANT,  // pushobj's: a number or string constant object
  OPD_NUMCONST,  // "pushnum": a decimal number made a number object
  OPD_STRCONST,  // "pushstr": a quoted text made a string object
  OPD_DOUBLE,    // faddc, fmulc: a decimal number held as a double
};

struct InstrDef {
  const char* mnemonic;
  OperandKind operands[2];
  int count;     // operand words
  int length;    // words of the instruction, count + 1
  bool loaded;   // the loader assembles this code
  bool written;  // the compiler writes it
};

#define KELO_I(m, a, b, n, ld, wr) {m, {a, b}, n, n + 1, ld, wr}
inline constexpr InstrDef instrset[OPCODECOUNT] = {
    KELO_I("END", OPD_NONE, OPD_NONE, 0, false, false),
    KELO_I("cm", OPD_NAME, OPD_COUNT, 2, true, true),
    KELO_I("xcm", OPD_NAME, OPD_COUNT, 2, true, true),
    KELO_I("label", OPD_LABEL, OPD_NONE, 1, false, false),  // written as "@n:"
    KELO_I("jmp", OPD_LABEL, OPD_NONE, 1, true, true),
    KELO_I("condjmp", OPD_LABEL, OPD_NONE, 1, true, true),
    KELO_I("condnotjmp", OPD_LABEL, OPD_NONE, 1, true, true),
    KELO_I("pop", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("pushobj", OPD_CONSTANT, OPD_NONE, 1, true, true),  // as "pushnum", "pushstr"
    KELO_I("doret", OPD_COUNT, OPD_NONE, 1, true, true),
    KELO_I("co", OPD_NAME, OPD_NONE, 1, true, true),
    KELO_I("getprop", OPD_NAME, OPD_NONE, 1, true, true),
    KELO_I("setprop", OPD_NAME, OPD_NONE, 1, true, true),
    KELO_I("initprop", OPD_NAME, OPD_NONE, 1, true, true),
    KELO_I("assignprop", OPD_NAME, OPD_NONE, 1, true, true),
    KELO_I("deleteprops", OPD_COUNT, OPD_NONE, 1, true, true),
    KELO_I("xgetprop", OPD_NAME, OPD_NONE, 1, true, false),
    KELO_I("jx", OPD_LABEL, OPD_NONE, 1, true, false),
    KELO_I("jnx", OPD_LABEL, OPD_NONE, 1, true, true),
    KELO_I("pushthis", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("pushnull", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("pushsys", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("pushlocals", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("raise", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("xraise", OPD_NONE, OPD_NONE, 0, true, false),
    KELO_I("xchg", OPD_COUNT, OPD_COUNT, 2, true, true),
    KELO_I("polypop", OPD_COUNT, OPD_NONE, 1, true, true),
    KELO_I("pushparam", OPD_COUNT, OPD_NONE, 1, true, true),
    KELO_I("pushtry", OPD_LABEL, OPD_NONE, 1, true, true),
    KELO_I("poptry", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("dup", OPD_COUNT, OPD_NONE, 1, true, true),
    KELO_I("move", OPD_COUNT, OPD_COUNT, 2, true, true),
    KELO_I("find", OPD_MASK, OPD_NAME, 2, true, true),
    KELO_I("join", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("callnear", OPD_LABEL, OPD_NONE, 1, true, true),
    KELO_I("retnear", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fadd", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fmul", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fdiv", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fsub", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("idiv", OPD_NONE, OPD_NONE, 0, true, false),
    KELO_I("imod", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("cat", OPD_COUNT, OPD_NONE, 1, true, true),
    KELO_I("testeq", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("feq", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fneq", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fgt", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("flt", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("fget", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("flet", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("faddc", OPD_DOUBLE, OPD_NONE, 1, true, true),
    KELO_I("fmulc", OPD_DOUBLE, OPD_NONE, 1, true, false),
    KELO_I("yield", OPD_NONE, OPD_NONE, 0, true, true),
    KELO_I("comcnt", OPD_NONE, OPD_NONE, 0, false, false),
    KELO_I("NOCOMMAND", OPD_NONE, OPD_NONE, 0, false, false),
};
#undef KELO_I

// The two spellings of pushobj, with the constant each writes.
struct ConstSpelling {
  const char* mnemonic;
  OperandKind operand;
};
inline constexpr ConstSpelling pushnumspelling{"pushnum", OPD_NUMCONST};
inline constexpr ConstSpelling pushstrspelling{"pushstr", OPD_STRCONST};

// What a mnemonic at the start of an instruction line assembles to.
struct Assembly {
  Opcode code;
  OperandKind operands[2];
  int count;
};

// Exact, case-sensitive; false for every text the loader refuses ("pushobj",
// "END", "label", "comcnt", "NOCOMMAND" and all unknown ones).
inline bool findmnemonic(const char* text, Assembly& out) {
  for (const ConstSpelling* s : {&pushnumspelling, &pushstrspelling})
    if (std::strcmp(text, s->mnemonic) == 0) {
      out = {OP_PUSHOBJ, {s->operand, OPD_NONE}, 1};
      return true;
    }
  for (int c = 0; c < OPCODECOUNT; ++c) {
    const InstrDef& d = instrset[c];
    if (d.loaded && c != OP_PUSHOBJ && std::strcmp(text, d.mnemonic) == 0) {
      out = {Opcode(c), {d.operands[0], d.operands[1]}, d.count};
      return true;
    }
  }
  return false;
}

// The jumping codes (jmp, condjmp, condnotjmp, jx, jnx, pushtry, callnear):
// their label operand becomes the word distance to the label.
inline constexpr bool isjump(int code) {
  return code != OP_LABEL && code > 0 && code < OPCODECOUNT && instrset[code].operands[0] == OPD_LABEL;
}

}  // namespace kelo
