// The compiled-text writer and its emitters: every instruction line, label
// line and procedure frame of a compiled module is written through them.
//
// A line is the lower-case mnemonic from the shared instruction table
// (klinstr.h), each operand after one blank in the table's order, and a line
// feed. Each emitter checks its operands against the table, so the text
// always reads back through the VM's loader. Names are refused with MError
// "Invalid name:" when the loader could not read them back unchanged.
#pragma once

#include <string>

#include "mabo/com/strms.h"
#include "mabo/kelo/olek/klinstr.h"
#include "mabo/kelo/olek/olektree.h"

namespace kelo {

using mabo::MEMSTROUT;
using mabo::STROUT;

class KLCWriter {
 public:
  // Both outputs go to one text owned by the writer.
  KLCWriter();
  KLCWriter(const KLCWriter&) = delete;
  KLCWriter& operator=(const KLCWriter&) = delete;

  // Everything written so far, header lines and code in the order written.
  string getstring() { return text.getstring(); }

  // ---- labels ----
  // The compilation's next unique number; writes nothing.
  int newlabel();
  // The line "@n:".
  void label(int n);

  // ---- one emitter per written mnemonic ----
  void cm(const string& name, int count) { namecount(OP_CM, name, count); }
  void xcm(const string& name, int count) { namecount(OP_XCM, name, count); }
  void jmp(int l) { labelop(OP_JMP, l); }
  void condjmp(int l) { labelop(OP_CONDJMP, l); }
  void condnotjmp(int l) { labelop(OP_CONDNOTJMP, l); }
  void jnx(int l) { labelop(OP_JNX, l); }
  void pushtry(int l) { labelop(OP_PUSHTRY, l); }
  void callnear(int l) { labelop(OP_CALLNEAR, l); }
  void getprop(const string& n) { nameop(OP_GETPROP, n); }
  void setprop(const string& n) { nameop(OP_SETPROP, n); }
  void initprop(const string& n) { nameop(OP_INITPROP, n); }
  void assignprop(const string& n) { nameop(OP_ASSIGNPROP, n); }
  void co(const string& n) { nameop(OP_CO, n); }
  void doret(int n) { countop(OP_DORET, n); }
  void dup(int n) { countop(OP_DUP, n); }
  void pushparam(int n) { countop(OP_PUSHPARAM, n); }
  void cat(int n) { countop(OP_CAT, n); }
  // Both write nothing for 0.
  void deleteprops(int n) {
    if (n) countop(OP_DELETEPROPS, n);
  }
  void polypop(int n) {
    if (n) countop(OP_POLYPOP, n);
  }
  void xchg(int a, int b) { twocounts(OP_XCHG, a, b); }
  void move(int from, int to) { twocounts(OP_MOVE, from, to); }
  // Always with the mask "011".
  void find(const string& name);
  // Numbers: the shortest fixed decimal that reads back as the same double;
  // MError "Number out of range" for infinities and NaN.
  void pushnum(double v);
  void pushstr(const string& s);
  void faddc(double v);
  void pop() { plain(OP_POP); }
  void pushthis() { plain(OP_PUSHTHIS); }
  void pushnull() { plain(OP_PUSHNULL); }
  void pushsys() { plain(OP_PUSHSYS); }
  void pushlocals() { plain(OP_PUSHLOCALS); }
  void join() { plain(OP_JOIN); }
  void raise() { plain(OP_RAISE); }
  void poptry() { plain(OP_POPTRY); }
  void retnear() { plain(OP_RETNEAR); }
  void testeq() { plain(OP_TESTEQ); }
  void yield() { plain(OP_YIELD); }
  void fadd() { plain(OP_FADD); }
  void fsub() { plain(OP_FSUB); }
  void fmul() { plain(OP_FMUL); }
  void fdiv() { plain(OP_FDIV); }
  void imod() { plain(OP_IMOD); }
  void feq() { plain(OP_FEQ); }
  void fneq() { plain(OP_FNEQ); }
  void fgt() { plain(OP_FGT); }
  void flt() { plain(OP_FLT); }
  void fget() { plain(OP_FGET); }
  void flet() { plain(OP_FLET); }

  // ---- composite emitters ----
  // 0 "pushsys", 1 "pushthis", 2 "pushlocals".
  void pushbycode(int code);
  // Drops the n most recently declared locals; nothing for 0.
  void removelocals(int n);
  // A two-operand operator on the two top values, left operand on top:
  // a number instruction in directly mode, else a call of "op:" + name.
  void writebinop(const string& name);
  // "inc" or "dec" of the number on top.
  void writeincdec(const string& name);
  // The separator comment, "sub name min max" and "code".
  void writesubstart(const string& name, int min, int max);
  // Returns null when control falls off the end: "pushnull", "doret 1", "end".
  void writesubend();

  // ---- sections ----
  // The separator comment and "interface " + name, on the header output;
  // the name passes checksectionname.
  void writesection(const string& name);
  // key=value on the header output; the value passes checkheadervalue.
  void writeheader(const char* key, const string& value);
  // "initproc=" name "," priority.
  void writeinitproc(const char* procname, int priority);
  // "begin" and "end" on the code output.
  void writebegin();
  void writeend();

  STROUT* code;           // instruction lines
  bool directly = false;  // number instructions instead of operator calls
  STROUT* header;         // header lines

 private:
  // Inline: with the constant opcodes of the emitters above, the checks
  // against the instruction table and the mnemonic's length fold away.
  void plain(Opcode op) {
    if (!instrset[op].written || instrset[op].count != 0) return checkedplain(op);
    current = op;
    operands = 0;
    const char* m = instrset[op].mnemonic;
    code->puttext(m, int(std::char_traits<char>::length(m))).putchar('\n');
  }
  // The same line through begin and endline, which raise the failed check.
  void checkedplain(Opcode op);
  void countop(Opcode op, int n);
  void labelop(Opcode op, int l);
  void nameop(Opcode op, const string& n);
  // The name is prefix + n.
  void namecount(Opcode op, const string& n, int count, const char* prefix = "");
  void twocounts(Opcode op, int a, int b);
  void number(Opcode op, double v);

  // One line at a time: the mnemonic, operands checked against the table in
  // order, then the line feed.
  void begin(Opcode op, const char* mnemonic, int length);
  void begin(Opcode op);
  void operand(OperandKind kind);
  void putname(const string& n);
  void putcount(int n);
  void endline();

  Opcode current = OP_END;
  int operands = 0;
  MEMSTROUT text;
};

// MError "Invalid name:" + n unless n has 1 to 255 bytes, none of them
// a blank or a control character (codes 0 to 32).
void checkname(const string& n);
// checkname, and no ':' either: the loader ends a section name there.
void checksectionname(const string& n);
// MError "Invalid header value:" + v when the loader would read back
// another value: longer than it reads, or holding a control character
// (a line feed would start a header line of its own).
void checkheadervalue(const string& v);
// The shortest plain decimal text that strtod reads back as v; MError
// "Number out of range" when v is not finite.
string numbertext(double v);

// The code of every expression of the list, in order (none for null).
void writeexprs(P_Params* list, KLCWriter& w);
// A procedure's scope: the new locals take over the members of this.
void writescope(KLCWriter& w);
// An inline method's scope: the new locals take over the members of this,
// then of parameter 0 and parameter 1.
void writeprologue(KLCWriter& w);

}  // namespace kelo
