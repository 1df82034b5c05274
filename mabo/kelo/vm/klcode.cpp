/*
 * Turns one block of compiled text into the words, constants and per-word Step records of a Code.
 * load walks the block line by line with the klcline helpers: an '@' line becomes a label word
 * pair, any other non-blank, non-comment line goes through readinstruction, which finds the
 * mnemonic and has readoperand turn each operand into one ready word. After END is appended,
 * resolvelabels removes the label words and rewrites each jump operand as a distance, and only
 * then does derive build the Step records, since it reads those distances and the final word
 * indices. derive marks fused idioms, joins operands with their operator sites and settles whether
 * the code has a lazy prologue.
 */
#include "mabo/kelo/vm/klcode.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "mabo/com/strcom.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/olek/klinstr.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"

namespace kelo {

namespace klcline {

// strchr finds the next line feed; with none, the cursor goes to the terminating zero, so a last
// line without a line feed is still consumed.
void skipline(gram::TextCursor& c) {
  const char* e = std::strchr(c.cur, '\n');
  c.cur = e ? e + 1 : mabo::strend(c.cur);
}

// The scan stops at a line feed or at the first non-blank; the line is blank only when that stop
// is the line feed or the end of the text.
bool isblank(const char* p) {
  while (*p != '\n' && gram::blanks(*p)) ++p;
  return *p == '\n' || *p == 0;
}

// Each pass looks only at the current line's first non-blank character: the end of the text leaves
// the cursor there, a line feed or the comment character skips the whole line, and anything else
// returns with the cursor still at the line's start.
void skipcomments(gram::TextCursor& c) {
  for (;;) {
    const char* p = c.cur;
    while (*p != '\n' && gram::blanks(*p)) ++p;
    if (*p == 0) {
      c.cur = p;
      return;
    }
    if (*p != '\n' && *p != klc::COMMENT) return;
    skipline(c);
  }
}

void skipspaces(gram::TextCursor& c) { c.skipchar(' '); }

// The clamp after every digit keeps v from overflowing while every digit is still consumed:
// "99999999999" gives 2147483647 and leaves the cursor past the last 9.
int readdigits(gram::TextCursor& c) {
  int64_t v = 0;
  while (gram::digits(*c.cur)) {
    v = v * 10 + (*c.cur++ - '0');
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return int(v);
}

}  // namespace klcline

namespace {

const int MAXMNEMONIC = 255;
const int MAXIDENT = klc::MAXNAME;

// The number at the cursor, read back exactly as the compiler wrote it with
// std::from_chars: the C libraries' strtod may round the last digit
// differently. Out of the double range it gives what strtod gives.
double readnumber(gram::TextCursor& c) {
  klcline::skipspaces(c);
  char f = *c.cur;
  if (!gram::digits(f) && f != '-' && f != '.') c.error("Number expected");
  const char* last = c.cur;
  while (*last && *last != '\n') ++last;
  double v = 0;
  auto [end, ec] = std::from_chars(c.cur, last, v);
  if (ec == std::errc::invalid_argument) c.error("Number expected");
  // On out of range, end still points past the matched text, so strtod sees exactly that text and
  // gives its overflow or underflow value.
  if (ec == std::errc::result_out_of_range) v = std::strtod(std::string(c.cur, end).c_str(), nullptr);
  c.cur = end;
  return v;
}

}  // namespace

Code::Code(Runtime* rt) : runtime(rt) {}

// Call instructions keep records by their address: none may outlive the code.
Code::~Code() {
  // Raising the generation makes every record that compares Interface::generation, such as the
  // co-site records of Interpreter::interfaceat, miss once, so a later code at the same address is
  // never served this one's lookups.
  ++Interface::generation;
  // Each Step owns its ScopePath.
  for (Step& s : steps) delete s.path;
}

void Code::load(gram::TextCursor& c) {
  // The first line must begin with the code keyword; it is then skipped whole.
  if (!mabo::strbegins(klc::CODE, c.cur)) c.error("code expected");
  klcline::skipline(c);
  while (*c.cur) {
    const char* line = c.cur;
    if (*line == klc::COMMENT) {
      klcline::skipline(c);
    } else if (mabo::strbegins(klc::END, line)) {
      klcline::skipline(c);
      break;
    } else if (klcline::isblank(line)) {
      klcline::skipline(c);
    } else if (*line == '@') {
      ++c.cur;
      // A bare '@' reads no digits and so defines label 0.
      int n = klcline::readdigits(c);
      add(OP_LABEL);
      add(n);
      klcline::skipline(c);
    } else {
      readinstruction(c);
      klcline::skipline(c);
    }
  }
  // The END word both terminates the loops of resolvelabels and derive and lets their idiom tests
  // stop before running past the words.
  add(OP_END);
  resolvelabels();
  derive();
}

void Code::readinstruction(gram::TextCursor& c) {
  const char* start = c.cur;
  const char* p = start;
  if (gram::identstart(*p))
    while (gram::identchars(*p)) ++p;
  // A longer word is no mnemonic; it is named by its first 255 characters.
  int n = int(p - start);
  mabo::string mnemonic(start, n < MAXMNEMONIC ? n : MAXMNEMONIC);
  Assembly a;
  // The length is tested first because the truncated 255-character text might match a real
  // mnemonic; the error shows that truncated text.
  if (n > MAXMNEMONIC || !findmnemonic(mnemonic.cstr(), a)) {
    mabo::string msg("Unknown instruction:");
    msg << mnemonic;
    c.error(msg);
  }
  // Any text left on the line after the operands is dropped by load's skipline.
  c.cur = p;
  klcline::skipspaces(c);
  add(a.code);
  for (int i = 0; i < a.count; ++i) readoperand(c, a.operands[i]);
}

void Code::readoperand(gram::TextCursor& c, int kind) {
  switch (kind) {
    case OPD_NAME: {
      klcline::skipspaces(c);
      // A line feed counts as blank, so a name operand missing at the end of a line is an error.
      if (!*c.cur || gram::blanks(*c.cur)) c.error("Identifier expected");
      const char* start = c.cur;
      while (*c.cur && *c.cur != ' ' && *c.cur != '\n') ++c.cur;
      const char* end = c.cur;
      while (end > start && gram::blanks(end[-1])) --end;
      if (end - start > MAXIDENT) end = start + MAXIDENT;
      int at = idents.addcopy(mabo::string(start, int(end - start)).cstr());
      // The word is a pointer to the copy held in idents, which lives as long as the Code.
      add(reinterpret_cast<Instruction>(idents.items[at]));
      break;
    }
    case OPD_COUNT:
    case OPD_LABEL:
      klcline::skipspaces(c);
      // Counts and labels may be written with or without '@'.
      if (*c.cur == '@') ++c.cur;
      if (!gram::digits(*c.cur)) c.error("Integer expected");
      add(klcline::readdigits(c));
      break;
    case OPD_MASK: {
      klcline::skipspaces(c);
      Instruction mask = 0;
      // The leftmost character is bit 0 and characters from the 32nd on are consumed but ignored:
      // "101" gives 1 | 4 = 5.
      for (int bit = 0; *c.cur == '0' || *c.cur == '1'; ++bit, ++c.cur)
        if (*c.cur == '1' && bit < 31) mask |= Instruction(1) << bit;
      add(mask);
      break;
    }
    case OPD_NUMCONST: {
      double v = readnumber(c);
      mabo::RefBase<klObject> obj;
      obj = makenumber(v, runtime);
      obj->release();  // the holder's reference stays; the pool takes one
      consts.add(obj);
      // The word is a bare pointer; consts keeps the object alive for the code's life.
      add(reinterpret_cast<Instruction>(obj.get()));
      break;
    }
    case OPD_STRCONST: {
      klcline::skipspaces(c);
      if (*c.cur != '"') gram::raiseexpected('"', c.cur);
      mabo::TBufStringWriter<128> w;
      const char* p = c.cur + 1;
      for (; *p && *p != '"'; ++p) {
        if (*p == '\\' && p[1]) {
          ++p;
          w << (*p == 'n' ? '\n' : *p);
        } else {
          w << *p;
        }
      }
      if (!*p) gram::raiseexpected('"', p);  // no closing quote: not the rest of the text
      c.cur = p + 1;
      mabo::RefBase<klObject> obj;
      obj = makestring(w.getstring(), runtime);
      obj->release();
      consts.add(obj);
      add(reinterpret_cast<Instruction>(obj.get()));
      break;
    }
    case OPD_DOUBLE: {
      double v = readnumber(c);
      double* d = new double(v);
      numbers.add(d);
      // The word points to the double held in numbers, read by faddc and fmulc.
      add(reinterpret_cast<Instruction>(d));
      break;
    }
    default:
      break;
  }
}

void Code::resolvelabels() {
  // Compaction: label instructions leave; each records where the next
  // instruction lands.
  mabo::TCntVec<Label_T> labels;
  Instruction* w = words.items;
  // r reads and at writes; at never passes r, so the memmove only moves words down. A label
  // records at, the index its next instruction will have once compacted.
  int r = 0, at = 0;
  while (w[r] != OP_END) {
    int len = instrset[w[r]].length;
    if (w[r] == OP_LABEL) {
      labels.add(Label_T{int(w[r + 1]), at});
    } else {
      if (r != at) std::memmove(w + at, w + r, size_t(len) * sizeof(Instruction));
      at += len;
    }
    r += len;
  }
  // Terminate at the compacted end and drop the words left past it.
  w[at] = OP_END;
  words.eraselast(words.count() - (at + 1));
  // Jumps: the first definition of the number wins.
  for (int i = 0; w[i] != OP_END; i += instrset[w[i]].length) {
    if (!isjump(int(w[i]))) continue;
    const Label_T* found = nullptr;
    for (const Label_T& l : labels)
      if (l.number == w[i + 1]) {
        found = &l;
        break;
      }
    if (!found) {
      mabo::string msg("Label not found:");
      msg << mabo::inttostr(int(w[i + 1]));
      throw mabo::MError(msg);
    }
    // The distance is from the jump's own opcode word: a label landing at 10 gives a jump at 4 the
    // operand 6, and a jump at 12 the operand -2.
    w[i + 1] = found->position - i;
  }
}

namespace {

// "pushlocals; find <mask> x; <op> x" for a property x, op the given one.
bool variableidiom(const Instruction* w, Instruction op) {
  // Words 0 to 5 are pushlocals, find, mask, name, op, name; both names must be the same text, and
  // method finds are excluded. Each identifier operand has its own copy, so texts, not pointers,
  // are compared.
  return w[0] == OP_PUSHLOCALS && w[1] == OP_FIND && !(w[2] & klObject::METHODBIT) && w[4] == op &&
         sametext(reinterpret_cast<const char*>(w[3]), reinterpret_cast<const char*>(w[5]));
}

bool assignidiom(const Instruction* w) { return variableidiom(w, OP_ASSIGNPROP) && w[6] == OP_POP && w[7] == OP_POP; }

// The operator a number instruction of a "directly" block computes, or
// NOOPERATOR for any other word.
int directoperator(Instruction w) {
  // idiv, cat, faddc and fmulc map to no operator, so they never start an operator site.
  switch (w) {
    case OP_FADD: return OPADD;
    case OP_FSUB: return OPSUB;
    case OP_FMUL: return OPMUL;
    case OP_FDIV: return OPDIV;
    case OP_IMOD: return OPMOD;
    case OP_FEQ: return OPEQ;
    case OP_FNEQ: return OPNEQ;
    case OP_FGT: return OPGT;
    case OP_FLT: return OPLT;
    case OP_FGET: return OPGE;
    case OP_FLET: return OPLE;
    default: return NOOPERATOR;
  }
}

}  // namespace

// Each opcode is tested before its operands are read: the code ends with
// END, so no word past it is read.
void Code::derive() {
  const Instruction* w = words.items;
  int n = words.count();
  // Paths of earlier records are freed before the records are reset, so none is left without an
  // owner.
  for (Step& s : steps) delete s.path;
  steps.assign(size_t(n), Step());
  // Where execution may arrive other than from the word before.
  std::vector<bool> target(size_t(n) + 1, false);
  for (int i = 0; w[i] != OP_END; i += instrset[w[i]].length) {
    if (isjump(int(w[i]))) target[size_t(i + w[i + 1])] = true;
    if (w[i] == OP_CALLNEAR) target[size_t(i + 2)] = true;
  }
  // Fused runs test from i + 1, so a jump target on their first word is allowed.
  auto inside = [&](int from, int to) {
    for (int k = from; k < to; ++k)
      if (target[size_t(k)]) return true;
    return false;
  };
  // Keys view the texts in idents, which outlive this map.
  std::unordered_map<std::string_view, mabo::string> spellings;
  auto variable = [&](Step& s, Instruction operand) {
    const char* name = reinterpret_cast<const char*>(operand);
    auto [at, added] = spellings.try_emplace(std::string_view(name));
    if (added) at->second = mabo::string(name);
    // Each spelling's text is made once and given to every record of it, which the pointer tests
    // on name at the end of derive rely on.
    s.text = at->second;
    s.name = s.text.cstr();
  };
  for (int i = 0; w[i] != OP_END; i += instrset[w[i]].length) {
    Step& s = steps[size_t(i)];
    const Instruction* at = w + i;
    s.kind = uint16_t(w[i]);
    // A READ covers six words, so no target may lie in words i + 1 to i + 5; ASSIGN likewise
    // covers eight.
    if (variableidiom(at, OP_GETPROP) && !inside(i + 1, i + 6)) {
      s.kind = Step::READ;
      variable(s, at[3]);
      s.mask = int32_t(at[2]);
    } else if (assignidiom(at) && !inside(i + 1, i + 8)) {
      s.kind = Step::ASSIGN;
      variable(s, at[3]);
      s.mask = int32_t(at[2]);
    } else if (at[0] == OP_PUSHTHIS && at[1] == OP_PUSHLOCALS && at[2] == OP_JOIN && at[3] == OP_POLYPOP && at[4] == 2 &&
               !inside(i + 1, i + 5)) {
      s.kind = Step::SCOPE;
    } else if (at[0] == OP_PUSHPARAM && at[2] == OP_PUSHLOCALS && at[3] == OP_JOIN && at[4] == OP_POLYPOP && at[5] == 2 &&
               !inside(i + 1, i + 6)) {
      s.kind = Step::JOINPARAM;
      s.slot = int32_t(at[1]);
    } else if ((at[0] == OP_PUSHPARAM || at[0] == OP_PUSHOBJ) && at[2] == OP_PUSHLOCALS && at[3] == OP_INITPROP &&
               at[5] == OP_POLYPOP && at[6] == 2 && !inside(i + 1, i + 7)) {
      // slot and constant are both taken from the same operand; only the one matching the kind is
      // meaningful.
      s.kind = at[0] == OP_PUSHPARAM ? Step::INITPARAM : Step::INITCONST;
      s.slot = int32_t(at[1]);
      s.constant = reinterpret_cast<klObject*>(at[1]);
      variable(s, at[4]);
    } else if ((at[0] == OP_CM && at[2] == 1 && mabo::strbegins("op:", reinterpret_cast<const char*>(at[1]))) ||
               directoperator(at[0]) != NOOPERATOR) {
      s.kind = Step::OPERATE;
      s.direct = at[0] != OP_CM;
      int l = s.oplength = s.direct ? 1 : 3;
      if (s.direct)
        s.numberop = directoperator(at[0]);
      else
        s.operation = reinterpret_cast<const char*>(at[1]);
      if (assignidiom(at + l) && !inside(i + 1, i + l + 8)) {
        s.kind = Step::OPERATEINTO;
        variable(s, at[l + 3]);
        s.mask = int32_t(at[l + 2]);
      } else if ((at[l] == OP_CONDJMP || at[l] == OP_CONDNOTJMP) && !inside(i + 1, i + l + 2)) {
        s.kind = Step::BRANCH;
        s.jumpiftrue = at[l] == OP_CONDJMP;
        // The jump's operand counts from the jump word at i + l, so from the site's first word it
        // is l more: cm op:+ 1 then condjmp 10 gives 13.
        s.distance = int32_t(l + at[l + 1]);
      }
    } else if (at[0] == OP_PUSHOBJ) {
      s.constant = reinterpret_cast<klObject*>(at[1]);
    }
  }
  // Two operands and an operator site with no jump target inside: one step.
  auto operand = [&](int i) { return steps[size_t(i)].kind == Step::READ || steps[size_t(i)].kind == OP_PUSHOBJ; };
  // A READ spans six words and a pushobj two.
  auto length = [&](int i) { return steps[size_t(i)].kind == Step::READ ? 6 : 2; };
  for (int i = 0; w[i] != OP_END; i += instrset[w[i]].length) {
    if (!operand(i)) continue;
    int j = i + length(i);
    if (!operand(j)) continue;
    int k = j + length(j);
    Step& op = steps[size_t(k)];
    int l = op.oplength;
    // Only an operator site gives a non-zero span; anything else leaves end at k and no fusion.
    int end = k + (op.kind == Step::OPERATE       ? l
                   : op.kind == Step::OPERATEINTO ? l + 8
                   : op.kind == Step::BRANCH      ? l + 2
                                                  : 0);
    if (end == k || inside(i + 1, end)) continue;
    Step& s = steps[size_t(i)];
    s.plain = s.kind;
    s.kind = op.kind == Step::OPERATE       ? Step::COMPUTE
             : op.kind == Step::OPERATEINTO ? Step::COMPUTEINTO
                                            : Step::COMPUTEBRANCH;
    // For READ a at i, pushobj at i + 6 and a direct fadd at i + 8: second 6, third 8, length 9.
    s.second = int16_t(j - i);
    s.third = int16_t(k - i);
    s.length = end - i;
    // For COMPUTE and COMPUTEINTO op.distance is 0, so distance is only meaningful for
    // COMPUTEBRANCH.
    s.distance = k - i + op.distance;
  }
  prologue = -1;
  joins = 0;
  // A lazy prologue needs SCOPE at word 0 and more words after it.
  if (n <= Code::SCOPEWORDS || steps[0].kind != Step::SCOPE) return;
  int j = 0;
  // Joins must take arguments 0, 1 in order, and at most MAXLAZYJOINS of them.
  for (int i = Code::SCOPEWORDS; i < n && steps[size_t(i)].kind == Step::JOINPARAM && steps[size_t(i)].slot == j &&
                                 j < MAXLAZYJOINS;
       i += Code::JOINWORDS)
    ++j;
  if (j > 0) {
    int next = Code::SCOPEWORDS + Code::JOINWORDS * j;
    // A third join or an argument taken as a variable after the joins rules the lazy frame out;
    // prologue stays -1.
    if (next < n && (steps[size_t(next)].kind == Step::JOINPARAM || steps[size_t(next)].kind == Step::INITPARAM)) return;
    prologue = 0;
    joins = j;
    return;
  }
  int args = 0;
  // A repeated argument name leaves prologue at -1; names are compared by pointer, one per
  // spelling.
  for (int i = Code::SCOPEWORDS; i < n && steps[size_t(i)].kind == Step::INITPARAM && args < MAXLAZYARGS;
       i += Code::PARAMWORDS, ++args)
    for (int k = 0; k < args; ++k)
      if (prologuestep(k).name == steps[size_t(i)].name) return;  // one text per spelling
  // An inline method joins its context and arguments next, and a ninth
  // argument is taken next: either would make the locals at once.
  int next = Code::SCOPEWORDS + Code::PARAMWORDS * args;
  if (next < n && (steps[size_t(next)].kind == Step::JOINPARAM || steps[size_t(next)].kind == Step::INITPARAM)) return;
  // This may be 0, when the code only joins "this".
  prologue = args;
  // Every later site naming a prologue variable gets that variable's argument slot.
  for (int i = next; i < n; ++i)
    for (int k = 0; steps[size_t(i)].name && k < args; ++k)
      if (prologuestep(k).name == steps[size_t(i)].name) steps[size_t(i)].param = prologuestep(k).slot;
}

}  // namespace kelo
