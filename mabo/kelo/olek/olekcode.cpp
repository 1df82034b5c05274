/*
 * Writes the compiled text of a module through two streams, code and header, which both point at
 * the one memory text the writer owns, so lines come out in the order written. Each emitter first
 * checks its names, counts or number, and only then starts a line. A line is written as begin,
 * then one operand call per operand, then endline. These three calls share the current opcode and
 * the operand counter, which are checked against the instruction table. The composite and section
 * writers build on these emitters, and the free functions write the scope set-up shared by
 * procedures and inline methods.
 */
#include "mabo/kelo/olek/olekcode.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/olek/olekparse.h"

namespace kelo {

namespace {
const char* const UNIT = "olekcode";

// Operands are checked before a line starts, so a refused one leaves no
// partial line behind.
void checkcount(int n) {
  // A negative count is an internal check failure raised through raiseassert, not a compile error
  // for the source text.
  if (n < 0) mabo::raiseassert(UNIT, "checkcount", __LINE__, "n>=0");
}

// The operators that have a number instruction, in the order they are
// matched.
struct DirectOp {
  const char* name;
  Opcode code;
};
// writebinop scans this list from the front, and the first entry whose name matches gives the
// opcode.
const DirectOp directops[] = {
    {"add", OP_FADD}, {"sub", OP_FSUB}, {"mul", OP_FMUL}, {"div", OP_FDIV}, {"mod", OP_IMOD}, {"eq", OP_FEQ},
    {"neq", OP_FNEQ}, {"gt", OP_FGT},   {"lt", OP_FLT},   {"get", OP_FGET}, {"let", OP_FLET},
};

// The mnemonics' lengths: most lines start with one.
struct MnemonicLengths {
  // Runs at compile time, so begin(op) gets each mnemonic's length from this table instead of
  // measuring it on every line.
  constexpr MnemonicLengths() {
    for (int c = 0; c < OPCODECOUNT; ++c) of[c] = int(std::char_traits<char>::length(instrset[c].mnemonic));
  }
  int of[OPCODECOUNT] = {};
};
constexpr MnemonicLengths mnemoniclengths;

// No blank or control character.
bool plainchars(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if ((unsigned char)p[i] <= ' ') return false;
  return true;
}

bool validname(int length, bool plain) { return plain && length >= 1 && length <= klc::MAXNAME; }

// checkname of prefix + n, without making that string unless it fails.
void checkname(const char* prefix, const string& n) {
  int plen = int(std::strlen(prefix));
  // The length is that of the joined text, so prefix "op:" with name "add" is judged as six bytes.
  if (!validname(plen + n.length(), plainchars(prefix, plen) && plainchars(n.cstr(), n.length())))
    compilefailed((string("Invalid name:") + prefix + n).cstr());
}
}  // namespace

void checkname(const string& n) {
  if (!validname(n.length(), plainchars(n.cstr(), n.length()))) compilefailed((string("Invalid name:") + n).cstr());
}

void checksectionname(const string& n) {
  checkname(n);
  // find gives a non-negative position when the name holds a ':' anywhere.
  if (n.find(":") >= 0) compilefailed((string("Invalid name:") + n).cstr());
}

void checkheadervalue(const string& v) {
  bool ok = v.length() <= klc::MAXVALUE;
  // The loop stops at the first byte below the blank; unlike names, values may hold blanks and
  // bytes above 127.
  for (int i = 0; ok && i < v.length(); ++i) ok = (unsigned char)v.cstr()[i] >= ' ';
  if (!ok) compilefailed((string("Invalid header value:") + v).cstr());
}

string numbertext(double v) {
  // NaN and both infinities are refused here, before to_chars is reached.
  if (!std::isfinite(v)) compilefailed("Number out of range");
  // Fixed notation of the largest double has 309 digits; the shortest fixed
  // form of the smallest denormal has 327 characters.
  char buf[400];
  // Fixed format without a precision gives the shortest round-trip form: 0.1 becomes "0.1" and
  // 1e21 becomes "1000000000000000000000".
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  // The 400-byte buffer is above the longest possible output, so an error here is an internal
  // failure.
  if (r.ec != std::errc()) mabo::raiseassert(UNIT, "numbertext", __LINE__, "r.ec==std::errc()");
  return string(buf, int(r.ptr - buf));
}

// A compiled module is often hundreds of kilobytes: large blocks keep the
// stream from allocating every few lines.
KLCWriter::KLCWriter() : code(&text), header(&text), text(65536) {}

int KLCWriter::newlabel() { return uniquenumber(); }

void KLCWriter::label(int n) {
  checkcount(n);
  // Label 7 writes the line "@7:".
  code->putchar('@').putint(n).putchar(':').putchar('\n');
}

// ---- one line ----

void KLCWriter::begin(Opcode op, const char* mnemonic, int length) {
  // Opcodes that the table marks as not written are refused before any text is written.
  if (!instrset[op].written) mabo::raiseassert(UNIT, "KLCWriter::begin", __LINE__, "instrset[op].written");
  current = op;
  operands = 0;
  code->puttext(mnemonic, length);
}

void KLCWriter::begin(Opcode op) { begin(op, instrset[op].mnemonic, mnemoniclengths.of[op]); }

void KLCWriter::operand(OperandKind kind) {
  const InstrDef& d = instrset[current];
  // An operand past the table's count is compared with OPD_NONE, so an extra typed operand fails
  // the check.
  OperandKind want = operands < d.count ? d.operands[operands] : OPD_NONE;
  // A table slot of kind OPD_CONSTANT accepts either a number constant or a string constant.
  if (want == OPD_CONSTANT && (kind == OPD_NUMCONST || kind == OPD_STRCONST)) want = kind;
  if (want != kind) mabo::raiseassert(UNIT, "KLCWriter::operand", __LINE__, "instrset[current].operands[i]==kind");
  ++operands;
  // Only the separating blank is written here; the caller writes the operand's text next.
  code->putchar(' ');
}

void KLCWriter::putname(const string& n) { code->puttext(n); }
void KLCWriter::putcount(int n) { code->putint(n); }

void KLCWriter::endline() {
  // Too few operands are caught here, before the line feed.
  if (operands != instrset[current].count)
    mabo::raiseassert(UNIT, "KLCWriter::endline", __LINE__, "operands==instrset[current].count");
  code->putchar('\n');
}

// ---- emitters by operand layout ----

void KLCWriter::checkedplain(Opcode op) {
  // Reached from plain only when its fast path does not apply, so begin or endline raises the
  // failed check.
  begin(op);
  endline();
}

void KLCWriter::countop(Opcode op, int n) {
  checkcount(n);
  begin(op);
  operand(OPD_COUNT);
  putcount(n);
  endline();
}

void KLCWriter::labelop(Opcode op, int l) {
  checkcount(l);
  begin(op);
  operand(OPD_LABEL);
  putcount(l);
  endline();
}

void KLCWriter::nameop(Opcode op, const string& n) {
  checkname(n);
  begin(op);
  operand(OPD_NAME);
  putname(n);
  endline();
}

void KLCWriter::namecount(Opcode op, const string& n, int count, const char* prefix) {
  // With a non-empty prefix, the joined name is checked without the joined string being built.
  if (*prefix)
    checkname(prefix, n);
  else
    checkname(n);
  checkcount(count);
  begin(op);
  operand(OPD_NAME);
  if (*prefix) code->puttext(prefix);
  putname(n);
  operand(OPD_COUNT);
  putcount(count);
  endline();
}

void KLCWriter::twocounts(Opcode op, int a, int b) {
  checkcount(a);
  checkcount(b);
  begin(op);
  operand(OPD_COUNT);
  putcount(a);
  operand(OPD_COUNT);
  putcount(b);
  endline();
}

void KLCWriter::find(const string& name) {
  checkname(name);
  begin(OP_FIND);
  operand(OPD_MASK);
  code->puttext("011");
  operand(OPD_NAME);
  putname(name);
  endline();
}

void KLCWriter::pushnum(double v) {
  // The number is turned into text before begin, so an out-of-range value leaves no partial line.
  string t = numbertext(v);
  // The spelling's own mnemonic is written in place of the table's mnemonic for OP_PUSHOBJ, and
  // its length is measured on each call.
  begin(OP_PUSHOBJ, pushnumspelling.mnemonic, int(std::strlen(pushnumspelling.mnemonic)));
  operand(pushnumspelling.operand);
  code->puttext(t);
  endline();
}

void KLCWriter::pushstr(const string& s) {
  begin(OP_PUSHOBJ, pushstrspelling.mnemonic, int(std::strlen(pushstrspelling.mnemonic)));
  operand(pushstrspelling.operand);
  code->putquoted(s.cstr(), '"');
  endline();
}

void KLCWriter::faddc(double v) {
  string t = numbertext(v);
  begin(OP_FADDC);
  operand(OPD_DOUBLE);
  code->puttext(t);
  endline();
}

// ---- composite emitters ----

void KLCWriter::pushbycode(int c) {
  switch (c) {
    case 0:
      pushsys();
      return;
    case 1:
      pushthis();
      return;
    case 2:
      pushlocals();
      return;
  }
  // Any code outside 0 to 2 falls out of the switch and raises an assertion.
  mabo::raiseassert(UNIT, "KLCWriter::pushbycode", __LINE__, "code>=0&&code<=2");
}

void KLCWriter::removelocals(int n) {
  // Zero or a negative count writes nothing at all.
  if (n <= 0) return;
  pushlocals();
  deleteprops(n);
  pop();
}

void KLCWriter::writebinop(const string& name) {
  // "cat" always becomes "cat 2", whether or not directly is set.
  if (name == "cat") return cat(2);
  if (directly)
    for (const DirectOp& d : directops)
      if (name == d.name) return plain(d.code);
  // For example, "add" with directly off writes a cm line with name "op:add" and count 1.
  namecount(OP_CM, name, 1, "op:");
}

void KLCWriter::writeincdec(const string& name) {
  // In directly mode, inc and dec become faddc with the constant 1 or -1, so no operator call is
  // made.
  if (directly && name == "inc") return faddc(1);
  if (directly && name == "dec") return faddc(-1);
  namecount(OP_CM, name, 0, "op:");
}

void KLCWriter::writesubstart(const string& name, int min, int max) {
  checkname(name);
  checkcount(min);
  checkcount(max);
  // The name and both counts are checked before any of the frame's text is written.
  code->puttext(klc::PROCSEPARATOR).putchar('\n');
  code->puttext(klc::SUB).putchar(' ').puttext(name).putchar(' ');
  putcount(min);
  code->putchar(' ');
  putcount(max);
  code->putchar('\n').puttext(klc::CODE).putchar('\n');
}

void KLCWriter::writesubend() {
  pushnull();
  doret(1);
  code->puttext(klc::END).putchar('\n');
}

// ---- sections ----

void KLCWriter::writesection(const string& name) {
  checksectionname(name);
  header->puttext(klc::SECTIONSEPARATOR).putchar('\n');
  header->puttext(klc::INTERFACE).putchar(' ').puttext(name).putchar('\n');
}

void KLCWriter::writeheader(const char* key, const string& value) {
  checkheadervalue(value);
  // Only the value is checked; the key is written exactly as given.
  header->puttext(key).putchar(klc::HEADERSEP).puttext(value).putchar('\n');
}

void KLCWriter::writeinitproc(const char* procname, int priority) {
  header->puttext(klc::INITPROC).putchar(klc::HEADERSEP).puttext(procname).puttext(klc::INITPROCSEP);
  // For example, priority 5 ends the line with ",5" after the procedure name, taking the separator
  // from INITPROCSEP.
  header->putint(priority).putchar('\n');
}

void KLCWriter::writebegin() { code->puttext(klc::BEGIN).putchar('\n'); }
void KLCWriter::writeend() { code->puttext(klc::END).putchar('\n'); }

// ---- shared by the expression and procedure writers ----

void writeexprs(P_Params* list, KLCWriter& w) {
  // A null list writes nothing.
  if (!list) return;
  for (P_Expr* e : list->items) e->writeCode(w);
}

void writescope(KLCWriter& w) {
  w.pushthis();
  w.pushlocals();
  w.join();
  w.polypop(2);
}

void writeprologue(KLCWriter& w) {
  writescope(w);
  // For parameters 0 and 1 in turn, the same pushlocals, join and polypop 2 follow the parameter's
  // push, as writescope does for this.
  for (int i = 0; i < 2; ++i) {
    w.pushparam(i);
    w.pushlocals();
    w.join();
    w.polypop(2);
  }
}

}  // namespace kelo
