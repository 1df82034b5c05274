#include "mabo/com/regexpr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mabo/com/xerror.h"

namespace mabo {

void regerror(const char* message) { std::fprintf(stderr, "regerror: %s\n", message ? message : ""); }

namespace {

// A program is a magic byte and a chain of nodes: an opcode, a two-byte
// offset to the next node (backwards for BACK, 0 for none) and an operand
// (a NUL-terminated text for EXACTLY, ANYOF and ANYBUT; the node to repeat
// for STAR and PLUS; a group number and the node to repeat for STARG and
// PLUSG; the first node of the alternative for BRANCH).
enum : uint8_t {
  END = 0,
  BOL = 1,
  EOL = 2,
  ANY = 3,
  ANYOF = 4,
  ANYBUT = 5,
  BRANCH = 6,
  BACK = 7,
  EXACTLY = 8,
  NOTHING = 9,
  STAR = 10,
  PLUS = 11,
  STARG = 12,  // a group of one-character alternatives repeated, "(a|b)*":
  PLUSG = 13,  // the group takes the last character, and no frame per repeat
  OPEN = 20,   // OPEN+n: group n starts here
  CLOSE = 30,  // CLOSE+n: group n ends here
};

const int NSUBEXP = 10;
const uint8_t MAGIC = 0234;
const long MAXPROGRAM = 32767;
const char META[] = "^$.[()|?+*\\";

// What the parser knows of a piece.
const int WORST = 0;     // may match the empty text
const int HASWIDTH = 1;  // never matches the empty text
const int SIMPLE = 2;    // one character: repeated without backtracking nodes
const int SPSTART = 4;   // starts with * or +

inline bool ismult(char c) { return c == '*' || c == '+' || c == '?'; }
inline uint8_t opof(const uint8_t* p) { return *p; }
inline const uint8_t* operand(const uint8_t* p) { return p + 3; }
inline const char* operandtext(const uint8_t* p) { return reinterpret_cast<const char*>(p + 3); }
inline bool isgroupstar(const uint8_t* p) { return opof(p) == STARG || opof(p) == PLUSG; }
// The one-character node that a STAR, PLUS, STARG or PLUSG node repeats.
inline const uint8_t* repeated(const uint8_t* p) { return operand(p) + (isgroupstar(p) ? 1 : 0); }

const uint8_t* regnext(const uint8_t* p) {
  int off = (p[1] << 8) | p[2];
  if (!off) return nullptr;
  return opof(p) == BACK ? p - off : p + off;
}

}  // namespace

struct RegProgram {
  char regstart;    // every match begins with this character (0: unknown)
  bool hasfirst;    // firsts is known
  uint8_t firsts[256];  // the characters a match can begin with (NUL: at the end)
  bool reganch;     // matches only at the start of the subject
  int32_t mustoff;  // a literal every match contains: offset into program, -1 none
  bool matched;     // the last match succeeded
  int32_t startp[NSUBEXP];  // spans of the last match, -1 for none
  int32_t endp[NSUBEXP];
  uint8_t program[1];
};

namespace {

// Two passes over the pattern: the first only counts the program's size,
// the second emits it; both make the same checks.
class Compiler {
 public:
  explicit Compiler(const char* pattern) : exp(pattern) {}

  RegProgram* compile() {
    int flags;
    begin(nullptr);
    regc(MAGIC);
    if (!reg(false, &flags)) return nullptr;
    if (regsize >= MAXPROGRAM) return fail("regexp too big");
    RegProgram* r = static_cast<RegProgram*>(std::malloc(sizeof(RegProgram) + size_t(regsize)));
    if (!r) return fail("out of space");
    begin(r->program);
    regc(MAGIC);
    if (!reg(false, &flags)) {
      std::free(r);
      return nullptr;
    }
    optimise(r);
    return r;
  }

 private:
  void begin(uint8_t* code) {
    regparse = exp;
    regnpar = 1;
    regsize = 0;
    regcode = code ? code : &regdummy;
  }
  bool sizing() const { return regcode == &regdummy; }

  // Reports a compile error; the parse then unwinds with null.
  static std::nullptr_t fail(const char* msg) {
    regerror(msg);
    return nullptr;
  }

  // A single top-level branch gives the cheap pre-checks: a first character,
  // an anchor, and the longest literal that every match contains (a literal
  // on the branch's own chain; those inside groups, repeats and
  // alternatives are operands and never on it).
  static void optimise(RegProgram* r) {
    r->regstart = 0;
    std::memset(r->firsts, 0, sizeof r->firsts);
    int steps = 0;
    r->hasfirst = firstchars(r->program + 1, r->firsts, steps);
    r->reganch = false;
    r->mustoff = -1;
    r->matched = false;
    for (int i = 0; i < NSUBEXP; ++i) r->startp[i] = r->endp[i] = -1;
    const uint8_t* scan = r->program + 1;
    if (opof(regnext(scan)) != END) return;
    scan = operand(scan);
    if (opof(scan) == EXACTLY)
      r->regstart = *operandtext(scan);
    else if (opof(scan) == BOL)
      r->reganch = true;
    size_t len = 0;
    for (; scan; scan = regnext(scan))
      if (opof(scan) == EXACTLY && std::strlen(operandtext(scan)) >= len) {
        r->mustoff = int32_t(operand(scan) - r->program);
        len = std::strlen(operandtext(scan));
      }
  }

  // Adds the characters one node matches.
  static void addchars(const uint8_t* p, uint8_t* set) {
    const char* o = operandtext(p);
    switch (opof(p)) {
      case EXACTLY:
        set[static_cast<unsigned char>(o[0])] = 1;
        break;
      case ANY:
        std::memset(set + 1, 1, 255);
        break;
      case ANYOF:
        for (; *o; ++o) set[static_cast<unsigned char>(*o)] = 1;
        break;
      case ANYBUT: {
        uint8_t no[256] = {};
        for (; *o; ++o) no[static_cast<unsigned char>(*o)] = 1;
        for (int c = 1; c < 256; ++c)
          if (!no[c]) set[c] = 1;
        break;
      }
    }
  }

  // Collects the characters that a match from scan can begin with; false
  // when that is not known (it may match the empty text, or '^' decides).
  static bool firstchars(const uint8_t* scan, uint8_t* set, int& steps) {
    while (scan) {
      if (++steps > 1000) return false;
      uint8_t op = opof(scan);
      switch (op) {
        case EXACTLY:
        case ANY:
        case ANYOF:
        case ANYBUT:
          addchars(scan, set);
          return true;
        case EOL:
          set[0] = 1;
          return true;
        case PLUS:
        case PLUSG:
          addchars(repeated(scan), set);
          return true;
        case STAR:
        case STARG:
          addchars(repeated(scan), set);
          break;
        case BRANCH: {
          const uint8_t* n = regnext(scan);
          if (!n || opof(n) != BRANCH) {
            scan = operand(scan);
            continue;
          }
          for (const uint8_t* b = scan; b && opof(b) == BRANCH; b = regnext(b))
            if (!firstchars(operand(b), set, steps)) return false;
          return true;
        }
        case BOL:
        case END:
          return false;
        default:  // NOTHING, BACK, OPEN, CLOSE
          break;
      }
      scan = regnext(scan);
    }
    return false;
  }

  // pattern: branch ('|' branch)*, inside a group when paren.
  uint8_t* reg(bool paren, int* flagp) {
    *flagp = HASWIDTH;
    uint8_t* ret = nullptr;
    int parno = 0;
    if (paren) {
      if (regnpar >= NSUBEXP) return fail("too many ()");
      parno = regnpar++;
      ret = regnode(uint8_t(OPEN + parno));
    }
    int flags;
    uint8_t* br = regbranch(&flags);
    if (!br) return nullptr;
    if (ret)
      regtail(ret, br);
    else
      ret = br;
    if (!(flags & HASWIDTH)) *flagp &= ~HASWIDTH;
    *flagp |= flags & SPSTART;
    while (*regparse == '|') {
      ++regparse;
      br = regbranch(&flags);
      if (!br) return nullptr;
      regtail(ret, br);
      if (!(flags & HASWIDTH)) *flagp &= ~HASWIDTH;
      *flagp |= flags & SPSTART;
    }
    uint8_t* ender = regnode(paren ? uint8_t(CLOSE + parno) : uint8_t(END));
    regtail(ret, ender);
    for (uint8_t* b = ret; b; b = const_cast<uint8_t*>(next(b))) regoptail(b, ender);
    if (paren) {
      if (*regparse != ')') return fail("unmatched ()");
      ++regparse;
    } else if (*regparse) {
      return fail(*regparse == ')' ? "unmatched ()" : "junk on end");
    }
    return ret;
  }

  uint8_t* regbranch(int* flagp) {
    *flagp = WORST;
    uint8_t* ret = regnode(BRANCH);
    uint8_t* chain = nullptr;
    while (*regparse && *regparse != '|' && *regparse != ')') {
      int flags;
      uint8_t* latest = regpiece(&flags);
      if (!latest) return nullptr;
      *flagp |= flags & HASWIDTH;
      if (!chain)
        *flagp |= flags & SPSTART;
      else
        regtail(chain, latest);
      chain = latest;
    }
    if (!chain) regnode(NOTHING);
    return ret;
  }

  uint8_t* regpiece(int* flagp) {
    int flags;
    uint8_t* ret = regatom(&flags);
    if (!ret) return nullptr;
    char op = *regparse;
    if (!ismult(op)) {
      *flagp = flags;
      return ret;
    }
    if (!(flags & HASWIDTH) && op != '?') return fail("*+ operand could be empty");
    *flagp = op != '+' ? (WORST | SPSTART) : (WORST | HASWIDTH);
    uint8_t set[256];
    if (op != '?' && !sizing() && onechargroup(ret, set)) {
      // Shorter than the loop it replaces, so the sized program holds it.
      int group = opof(ret) - OPEN;
      regcode = ret;
      regnode(op == '*' ? STARG : PLUSG);
      regc(char(group));
      regcharset(set);
    } else if (op == '*' && (flags & SIMPLE)) {
      reginsert(STAR, ret);
    } else if (op == '*') {
      // x* as (x&|), & looping back to the branch.
      reginsert(BRANCH, ret);
      regoptail(ret, regnode(BACK));
      regoptail(ret, ret);
      regtail(ret, regnode(BRANCH));
      regtail(ret, regnode(NOTHING));
    } else if (op == '+' && (flags & SIMPLE)) {
      reginsert(PLUS, ret);
    } else if (op == '+') {
      // x+ as x(&|).
      uint8_t* n = regnode(BRANCH);
      regtail(ret, n);
      regtail(regnode(BACK), ret);
      regtail(n, regnode(BRANCH));
      regtail(ret, regnode(NOTHING));
    } else {
      // x? as (x|).
      reginsert(BRANCH, ret);
      regtail(ret, regnode(BRANCH));
      uint8_t* n = regnode(NOTHING);
      regtail(ret, n);
      regoptail(ret, n);
    }
    ++regparse;
    if (ismult(*regparse)) return fail("nested *?+");
    return ret;
  }

  // The characters a group of one-character alternatives matches, such as
  // "(a|[bc]|.)", into set; false for any other node.
  static bool onechargroup(const uint8_t* open, uint8_t* set) {
    if (opof(open) <= OPEN || opof(open) >= OPEN + NSUBEXP) return false;
    std::memset(set, 0, 256);
    const uint8_t* b = regnext(open);
    std::vector<const uint8_t*> ends;
    for (; b && opof(b) == BRANCH; b = regnext(b)) {
      const uint8_t* atom = operand(b);
      uint8_t op = opof(atom);
      if (op == EXACTLY ? std::strlen(operandtext(atom)) != 1 : op != ANY && op != ANYOF && op != ANYBUT)
        return false;
      addchars(atom, set);
      ends.push_back(regnext(atom));
    }
    if (!b || opof(b) != CLOSE + (opof(open) - OPEN)) return false;
    for (const uint8_t* e : ends)
      if (e != b) return false;
    return true;
  }

  // One node matching one character of set (NUL never matches).
  void regcharset(const uint8_t* set) {
    int n = 0;
    for (int c = 1; c < 256; ++c) n += set[c];
    if (n == 255) {
      regnode(ANY);
      return;
    }
    bool listin = n < 128;
    regnode(listin ? ANYOF : ANYBUT);
    for (int c = 1; c < 256; ++c)
      if (bool(set[c]) == listin) regc(char(c));
    regc(0);
  }

  uint8_t* regatom(int* flagp) {
    *flagp = WORST;
    uint8_t* ret;
    switch (*regparse++) {
      case '^':
        ret = regnode(BOL);
        break;
      case '$':
        ret = regnode(EOL);
        break;
      case '.':
        ret = regnode(ANY);
        *flagp |= HASWIDTH | SIMPLE;
        break;
      case '[': {
        if (*regparse == '^') {
          ret = regnode(ANYBUT);
          ++regparse;
        } else {
          ret = regnode(ANYOF);
        }
        if (*regparse == ']' || *regparse == '-') regc(*regparse++);
        while (*regparse && *regparse != ']') {
          if (*regparse != '-') {
            regc(*regparse++);
            continue;
          }
          ++regparse;
          if (*regparse == ']' || !*regparse) {
            regc('-');
            continue;
          }
          // The range runs from the character before the '-'.
          int first = static_cast<unsigned char>(regparse[-2]);
          int last = static_cast<unsigned char>(regparse[0]);
          if (first > last + 1) return fail("invalid [] range");
          for (int c = first + 1; c <= last; ++c) regc(char(c));
          ++regparse;
        }
        regc(0);
        if (*regparse != ']') return fail("unmatched []");
        ++regparse;
        *flagp |= HASWIDTH | SIMPLE;
        break;
      }
      case '(': {
        int flags;
        ret = reg(true, &flags);
        if (!ret) return nullptr;
        *flagp |= flags & (HASWIDTH | SPSTART);
        break;
      }
      case '\0':
      case '|':
      case ')':
        // The branch loop stops before these.
        return fail("internal urp");
      case '?':
      case '+':
      case '*':
        return fail("?+* follows nothing");
      case '\\':
        if (!*regparse) return fail("trailing \\");
        ret = regnode(EXACTLY);
        regc(*regparse++);
        regc(0);
        *flagp |= HASWIDTH | SIMPLE;
        break;
      default: {
        // A run of ordinary characters; an operator after it takes only the
        // last one, which then stands alone.
        --regparse;
        size_t len = std::strcspn(regparse, META);
        if (len == 0) return fail("internal disaster");
        if (len > 1 && ismult(regparse[len])) --len;
        *flagp |= HASWIDTH;
        if (len == 1) *flagp |= SIMPLE;
        ret = regnode(EXACTLY);
        while (len-- > 0) regc(*regparse++);
        regc(0);
        break;
      }
    }
    return ret;
  }

  uint8_t* regnode(uint8_t op) {
    uint8_t* ret = regcode;
    if (sizing()) {
      regsize += 3;
      return ret;
    }
    *regcode++ = op;
    *regcode++ = 0;
    *regcode++ = 0;
    return ret;
  }

  void regc(char b) {
    if (sizing())
      ++regsize;
    else
      *regcode++ = uint8_t(b);
  }

  // Inserts a node before opnd, moving opnd and what follows.
  void reginsert(uint8_t op, uint8_t* opnd) {
    if (sizing()) {
      regsize += 3;
      return;
    }
    std::memmove(opnd + 3, opnd, size_t(regcode - opnd));
    regcode += 3;
    opnd[0] = op;
    opnd[1] = opnd[2] = 0;
  }

  const uint8_t* next(const uint8_t* p) const { return p == &regdummy ? nullptr : regnext(p); }

  // Sets the next pointer of the last node of the chain at p.
  void regtail(uint8_t* p, const uint8_t* val) {
    if (p == &regdummy) return;
    uint8_t* scan = p;
    for (;;) {
      const uint8_t* t = regnext(scan);
      if (!t) break;
      scan = const_cast<uint8_t*>(t);
    }
    long off = opof(scan) == BACK ? scan - val : val - scan;
    scan[1] = uint8_t((off >> 8) & 0xff);
    scan[2] = uint8_t(off & 0xff);
  }

  // regtail on the operand of a BRANCH; nothing for other nodes.
  void regoptail(uint8_t* p, const uint8_t* val) {
    if (!p || p == &regdummy || opof(p) != BRANCH) return;
    regtail(const_cast<uint8_t*>(operand(p)), val);
  }

  const char* exp;
  const char* regparse = nullptr;
  int regnpar = 1;
  long regsize = 0;
  uint8_t regdummy = 0;
  uint8_t* regcode = nullptr;
};

// One attempt's furthest read, kept by replaceall (text positions).
struct Reach {
  int32_t pos;
  int32_t read;
};

// The backtracking matcher. Choice points live on a heap stack rather than
// the machine stack, so long subjects cannot overflow it; captures changed
// after a choice point are logged and undone when it is resumed. Backtracking
// can take exponential time, and scripts supply pattern and text: the work
// (nodes tried, characters scanned, choices resumed) is counted against a
// budget, and the choice stack against a cap. Reaching either stops the
// match with no answer (overrun), which the caller raises as an error: "no
// match" would be a wrong answer.
class Matcher {
 public:
  Matcher(const RegProgram* p, int64_t abudget) : prog(p), budget(abudget) {}

  // The budget for texts of length n: a fraction of a second at most.
  static int64_t budgetfor(int64_t n) { return 20000000 + 256 * n; }
  // Counts work done outside the matcher (replaceall's copying).
  void spend(int64_t n) { work += n; }
  // The last exec stopped on an error rather than on failing to match.
  bool isbroken() const { return broken; }
  // The work limit the last exec reached, or null.
  const char* overrun() const { return limit; }

  // Leftmost match starting at or after from. bol is where '^' matches
  // (null: nowhere). When reaches is given, failed attempts whose reads
  // went furthest so far are appended, at their offset from base plus offset.
  bool exec(const char* abol, const char* from, std::vector<Reach>* reaches = nullptr, const char* base = nullptr,
            int offset = 0) {
    if (!prog || !from) {
      regerror("NULL parameter");
      return false;
    }
    if (prog->program[0] != MAGIC) {
      regerror("corrupted program");
      return false;
    }
    broken = false;
    limit = nullptr;
    bol = abol;
    rec = reaches;
    recbase = base;
    recoffset = offset;
    // The literal is an EXACTLY operand: NUL-terminated inside the program.
    if (prog->mustoff >= 0 && !std::strstr(from, reinterpret_cast<const char*>(prog->program + prog->mustoff)))
      return false;
    if (prog->reganch) return from == bol && attempt(from);
    const char* s = from;
    if (prog->regstart) {
      while ((s = std::strchr(s, prog->regstart)) != nullptr) {
        if (attempt(s)) return true;
        if (broken) return false;
        ++s;
      }
      return false;
    }
    if (prog->hasfirst) {
      for (;; ++s) {
        if (prog->firsts[static_cast<unsigned char>(*s)]) {
          if (attempt(s)) return true;
          if (broken) return false;
        }
        if (!*s) return false;
      }
    }
    do {
      if (attempt(s)) return true;
      if (broken) return false;
    } while (*s++);
    return false;
  }

  const char* startp[NSUBEXP];
  const char* endp[NSUBEXP];

 private:
  struct Frame {
    int32_t node;     // BRANCH: the next alternative; STAR/PLUS: the repeat node
    int32_t input;    // where the choice was made (from bol's subject start)
    int32_t count;    // STAR/PLUS: the count to try next
    int32_t undolen;  // capture log length to return to
  };
  struct Undo {
    int32_t slot;  // 0-9 starts, 10-19 ends
    int32_t old;   // offset from the attempt's start, -1 for none
  };
  // A choice stack of this many frames (about 64 MB) ends the match with an
  // error instead of exhausting memory.
  static const size_t MAXFRAMES = size_t(1) << 22;

  bool attempt(const char* s) {
    for (int i = 0; i < NSUBEXP; ++i) startp[i] = endp[i] = nullptr;
    maxread = s;
    origin = s;
    if (run(s)) {
      startp[0] = s;
      endp[0] = input;
      return true;
    }
    for (int i = 0; i < NSUBEXP; ++i) startp[i] = endp[i] = nullptr;
    if (!rec || maxread <= s) return false;
    int32_t read = int32_t(maxread - recbase) + recoffset;
    if (rec->empty() || read > rec->back().read) rec->push_back(Reach{int32_t(s - recbase) + recoffset, read});
    return false;
  }

  void touch(const char* p) {
    if (p > maxread) maxread = p;
  }

  const char** captureslot(int slot) { return slot < NSUBEXP ? &startp[slot] : &endp[slot - NSUBEXP]; }

  void setcapture(int slot, const char* value) {
    const char** p = captureslot(slot);
    if (!frames.empty()) undo.push_back(Undo{slot, *p ? int32_t(*p - origin) : -1});
    *p = value;
  }

  bool push(const uint8_t* node, const char* at, int count) {
    if (frames.size() >= MAXFRAMES) {
      limit = "backtracking too deep (more than 4194304 choice points)";
      broken = true;
      return false;
    }
    frames.push_back(Frame{int32_t(node - prog->program), int32_t(at - origin), count, int32_t(undo.size())});
    return true;
  }

  // Repeats of a one-character node from input; moves input past them.
  int repeat(const uint8_t* p) {
    const char* scan = input;
    const char* opnd = operandtext(p);
    switch (opof(p)) {
      case ANY:
        scan += std::strlen(scan);
        break;
      case EXACTLY:
        while (*scan == *opnd) ++scan;
        break;
      case ANYOF:
        while (*scan && std::strchr(opnd, *scan)) ++scan;
        break;
      case ANYBUT:
        while (*scan && !std::strchr(opnd, *scan)) ++scan;
        break;
      default:
        regerror("internal foulup");
        broken = true;
        return 0;
    }
    touch(scan);
    int n = int(scan - input);
    work += n;
    input = scan;
    return n;
  }

  // Greedy repetition: the largest count from count down to min after which
  // the next node can start; pushes the retry with one fewer. A repeated
  // group spans the last character taken.
  bool trystar(const uint8_t* scan, const char* save, int count) {
    const uint8_t* nextnode = regnext(scan);
    char nextch = nextnode && opof(nextnode) == EXACTLY ? *operandtext(nextnode) : 0;
    int min = opof(scan) == STAR || opof(scan) == STARG ? 0 : 1;
    for (; count >= min; --count) {
      ++work;
      touch(save + count);
      if (nextch && save[count] != nextch) continue;
      if (count - 1 >= min && !push(scan, save, count - 1)) return false;
      input = save + count;
      if (isgroupstar(scan) && count > 0) {
        int group = *operand(scan);
        setcapture(group, input - 1);
        setcapture(NSUBEXP + group, input);
      }
      return true;
    }
    return false;
  }

  // Counts n units of work; false (with the error) once the budget is spent.
  bool charge(int64_t n) {
    work += n;
    if (work <= budget) return true;
    if (!broken) limit = "backtracking too long (the work budget of the text is spent)";
    broken = true;
    return false;
  }

  bool run(const char* s) {
    input = s;
    frames.clear();
    undo.clear();
    const uint8_t* scan = prog->program + 1;
    for (;;) {
      if (!charge(1)) return false;
      bool ok = true;
      const uint8_t* nextnode = nullptr;
      if (!scan) {
        regerror("corrupted pointers");
        broken = true;
        return false;
      }
      nextnode = regnext(scan);
      uint8_t op = opof(scan);
      switch (op) {
        case BOL:
          ok = input == bol;
          break;
        case EOL:
          touch(input);
          ok = *input == 0;
          break;
        case ANY:
          touch(input);
          ok = *input != 0;
          if (ok) ++input;
          break;
        case EXACTLY: {
          const char* o = operandtext(scan);
          const char* in = input;
          while (*o && *o == *in) ++o, ++in;
          touch(in);
          ok = *o == 0;
          if (ok) input = in;
          break;
        }
        case ANYOF:
        case ANYBUT:
          touch(input);
          ok = *input && (std::strchr(operandtext(scan), *input) != nullptr) == (op == ANYOF);
          if (ok) ++input;
          break;
        case NOTHING:
        case BACK:
          break;
        case BRANCH:
          if (!nextnode || opof(nextnode) != BRANCH) {
            nextnode = operand(scan);  // one alternative: no choice to keep
          } else {
            if (!push(nextnode, input, 0)) return false;
            nextnode = operand(scan);
          }
          break;
        case STAR:
        case PLUS:
        case STARG:
        case PLUSG: {
          const char* save = input;
          int n = repeat(repeated(scan));
          if (broken) return false;
          ok = trystar(scan, save, n);
          if (broken) return false;
          break;
        }
        case END:
          return true;
        default:
          if (op >= OPEN + 1 && op < OPEN + NSUBEXP) {
            setcapture(op - OPEN, input);
          } else if (op >= CLOSE + 1 && op < CLOSE + NSUBEXP) {
            setcapture(NSUBEXP + op - CLOSE, input);
          } else {
            regerror("memory corruption");
            broken = true;
            return false;
          }
          break;
      }
      if (ok) {
        scan = nextnode;
        continue;
      }
      // Back to the latest choice point.
      for (;;) {
        if (frames.empty() || !charge(1)) return false;
        Frame f = frames.back();
        frames.pop_back();
        while (undo.size() > size_t(f.undolen)) {
          *captureslot(undo.back().slot) = undo.back().old < 0 ? nullptr : origin + undo.back().old;
          undo.pop_back();
        }
        const uint8_t* node = prog->program + f.node;
        const char* at = origin + f.input;
        if (opof(node) == BRANCH) {
          const uint8_t* after = regnext(node);
          if (after && opof(after) == BRANCH && !push(after, at, 0)) return false;
          input = at;
          scan = operand(node);
          break;
        }
        if (trystar(node, at, f.count)) {
          scan = regnext(node);
          break;
        }
        if (broken) return false;
      }
    }
  }

  const RegProgram* prog;
  int64_t budget;
  int64_t work = 0;
  std::vector<Reach>* rec = nullptr;
  const char* recbase = nullptr;
  int32_t recoffset = 0;
  const char* bol = nullptr;
  const char* origin = nullptr;
  const char* input = nullptr;
  const char* maxread = nullptr;
  bool broken = false;
  const char* limit = nullptr;
  std::vector<Frame> frames;
  std::vector<Undo> undo;
};

// A match stopped by a work limit has no answer: neither match nor no match.
void throwoverrun(const char* limit) { throw MError(string("regular expression: no answer, ") + limit); }

}  // namespace

string StringOffset::substring(const string& subject) const {
  if (begin < 0 || begin >= end) return string();
  return string(subject, begin, end - begin);
}

bool RegularExpr::compile(const char* pattern) {
  clear();
  if (!pattern) {
    regerror("NULL argument");
    return false;
  }
  prog = Compiler(pattern).compile();
  return prog != nullptr;
}

void RegularExpr::clear() {
  std::free(prog);
  prog = nullptr;
}

bool RegularExpr::match(const string& text) {
  if (!prog) return false;
  subject = text;
  const char* s = subject.cstr();
  Matcher m(prog, Matcher::budgetfor(int64_t(std::strlen(s))));
  prog->matched = m.exec(s, s);
  for (int i = 0; i < NSUBEXP; ++i) {
    bool set = prog->matched && m.startp[i] && m.endp[i];
    prog->startp[i] = set ? int32_t(m.startp[i] - s) : -1;
    prog->endp[i] = set ? int32_t(m.endp[i] - s) : -1;
  }
  if (m.overrun()) throwoverrun(m.overrun());
  return prog->matched;
}

StringOffset RegularExpr::getspan(int group) const {
  StringOffset r;
  if (!prog || group < 0 || group >= NSUBEXP || prog->startp[group] < 0) return r;
  r.begin = prog->startp[group];
  r.end = prog->endp[group];
  return r;
}

int RegularExpr::groupcount() const {
  if (!prog || !prog->matched) return 0;
  int n = 0;
  while (n + 1 < NSUBEXP && prog->startp[n + 1] >= 0) ++n;
  return n;
}

string RegularExpr::substitute(const string& templ) const {
  std::string r = expandtemplate(templ.cstr(), [&](int n) {
    StringOffset o = getspan(n);
    return o.length() > 0 ? std::string_view(subject.cstr() + o.begin, size_t(o.length())) : std::string_view();
  });
  return string(r.c_str(), string::fitlength(int64_t(r.size())));
}

string RegularExpr::replace(const string& text, const string& templ) {
  if (!match(text)) return text;
  StringOffset o = getspan(0);
  string ins = substitute(templ);
  string r(string(text, 0, o.begin), ins);
  return r + string(text, o.end, text.length() - o.end);
}

namespace {

// The text under replacement: a finished prefix that is never read again,
// then a window that the matcher reads, kept contiguous and NUL-terminated
// with free room in front, so a replacement moves only the window's part
// before the match instead of the rest of the text.
class ReplaceText {
 public:
  explicit ReplaceText(const char* text, int len) {
    room = 64;
    mem.assign(size_t(room), 0);
    mem.insert(mem.end(), text, text + len);
    mem.push_back(0);
  }
  const char* window() const { return mem.data() + room; }
  // Text position of the window's first character.
  int start() const { return done; }
  int length() const { return int(done + int64_t(mem.size()) - room - 1); }
  void splice(int b, int e, const std::string& ins) {
    int lb = b - done, le = e - done;
    int delta = int(ins.size()) - (le - lb);
    if (delta > room) {
      int64_t add = delta + int64_t(mem.size() / 2) + 64;
      mem.insert(mem.begin(), size_t(add), 0);
      room += add;
    }
    char* w = mem.data() + room;
    std::memmove(w - delta, w, size_t(lb));
    std::memcpy(w - delta + lb, ins.data(), ins.size());
    room -= delta;
  }
  // Everything before text position pos is final.
  void settle(int pos) {
    int n = pos - done;
    if (n <= 0) return;
    out.append(window(), size_t(n));
    room += n;
    done = pos;
    // Give back the room once it dwarfs the window.
    if (room > 4096 && room > int64_t(mem.size()) / 2) {
      mem.erase(mem.begin(), mem.begin() + (room - 64));
      room = 64;
    }
  }
  string result() {
    out.append(window());
    return string(out.c_str(), string::fitlength(int64_t(out.size())));
  }

 private:
  std::vector<char> mem;
  int64_t room;  // with the window near 2^31 characters, more than an int holds
  int done = 0;
  std::string out;
};

}  // namespace

string RegularExpr::replaceall(const string& text, const string& templ) {
  if (!prog) return text;
  int len = safestrlen(text.cstr());
  ReplaceText cur(text.cstr(), len);
  // One budget for the whole run: matching, and the characters added and
  // moved by the replacements.
  Matcher m(prog, Matcher::budgetfor(len));
  // Failed attempts that read past their start, in text positions; a
  // replacement at b makes every attempt that read b or beyond worth
  // repeating, which is what matching again from the start would do.
  std::vector<Reach> reaches;
  int from = 0;
  int forbid = -1;  // an empty match here was replaced already
  int insbegin = -1, insend = -1;
  long steps = 0;
  const long maxsteps = 1000000L + 16L * len;
  for (;;) {
    if (++steps > maxsteps) throw MError("replaceall: the replacements do not come to an end");
    const char* w = cur.window();
    int s = cur.start();
    if (!m.exec(s == 0 ? w : nullptr, w + (from - s), &reaches, w, s)) {
      if (m.isbroken()) throwoverrun(m.overrun() ? m.overrun() : "the match failed");
      break;
    }
    int b = int(m.startp[0] - w) + s, e = int(m.endp[0] - w) + s;
    if (b == e && b == forbid) {
      if (b >= cur.length()) break;
      from = b + 1;
      continue;
    }
    if (b >= insbegin && e <= insend && b < insend) {
      // The inserted text matched again: leave it and search behind it.
      from = insend;
      reaches.clear();
      cur.settle(from);
      continue;
    }
    std::string ins = expandtemplate(templ.cstr(), [&](int n) {
      bool took = m.startp[n] && m.endp[n] && m.endp[n] > m.startp[n];
      return took ? std::string_view(m.startp[n], size_t(m.endp[n] - m.startp[n])) : std::string_view();
    });
    m.spend(int64_t(ins.size()) + (b - cur.start()));
    string::fitlength(int64_t(cur.length()) + int64_t(ins.size()));  // positions are ints
    cur.splice(b, e, ins);
    insbegin = b;
    insend = b + int(ins.size());
    if (b == e) {
      // An empty match is replaced once; the search goes on behind it.
      from = forbid = insend;
      reaches.clear();
    } else {
      size_t i = 0;
      while (i < reaches.size() && reaches[i].read < b) ++i;
      from = i < reaches.size() ? reaches[i].pos : b;
      reaches.resize(i);
      if (forbid >= b) forbid = -1;
    }
    // Attempts before the settled point can never be repeated: a change
    // would have to come at or before what they read.
    int settled = from;
    size_t keep = reaches.size();
    while (keep > 0 && reaches[keep - 1].read >= settled) settled = reaches[--keep].pos;
    reaches.erase(reaches.begin(), reaches.begin() + long(keep));
    cur.settle(settled);
  }
  subject = cur.result();
  prog->matched = false;
  for (int i = 0; i < NSUBEXP; ++i) prog->startp[i] = prog->endp[i] = -1;
  return subject;
}

string RegularExpr::preparepattern(const char* pattern) {
  std::string r;
  bool fold = false;
  bool inset = false;
  bool setstart = false;  // at the first member of a set: ']' and '-' are members
  const char* p = pattern ? pattern : "";
  auto isletter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // Adds the other-case twin of the letters in the range lo..hi.
  auto twin = [&](int lo, int hi) {
    int a = lo > 'a' ? lo : 'a', z = hi < 'z' ? hi : 'z';
    if (a <= z) r += {char(asciiupper(char(a))), '-', char(asciiupper(char(z)))};
    a = lo > 'A' ? lo : 'A', z = hi < 'Z' ? hi : 'Z';
    if (a <= z) r += {char(asciilower(char(a))), '-', char(asciilower(char(z)))};
  };
  while (*p) {
    char c = *p;
    if (c == '\\' && p[1]) {
      char n = p[1];
      if (n == 'n' || n == 't' || n == 'r') {
        r += n == 'n' ? '\n' : n == 't' ? '\t' : '\r';
        p += 2;
      } else if (n == 'c' && (p[2] == '+' || p[2] == '-')) {
        fold = p[2] == '-';
        p += 3;
      } else if (n == 'c' || inset) {
        // The 'c' is then read as an ordinary character; inside a set the
        // backslash is a member and the next character one too (']' closes).
        r += c;
        ++p;
      } else {
        r += c;
        r += n;
        p += 2;
      }
      setstart = false;
      continue;
    }
    if (!inset) {
      if (c == '[') {
        inset = true;
        setstart = true;
        r += c;
        if (p[1] == '^') {
          r += '^';
          ++p;
        }
      } else if (fold && isletter(c)) {
        r += {'[', asciiupper(c), asciilower(c), ']'};
      } else {
        r += c;
      }
      ++p;
      continue;
    }
    if (c == ']' && !setstart) {
      inset = false;
      r += c;
      ++p;
      continue;
    }
    bool first = setstart;
    setstart = false;
    if (fold && c == '-' && !first && p[1] && p[1] != ']') {
      // A range continuing from the previous character.
      int lo = static_cast<unsigned char>(p[-1]), hi = static_cast<unsigned char>(p[1]);
      r += {char(lo), '-', char(hi)};
      if (lo <= hi + 1) twin(lo + 1, hi);
      p += 2;
      continue;
    }
    if (fold && p[1] == '-' && p[2] && p[2] != ']') {
      int lo = static_cast<unsigned char>(c), hi = static_cast<unsigned char>(p[2]);
      r += {c, '-', p[2]};
      if (lo <= hi + 1) twin(lo, hi);
      p += 3;
      continue;
    }
    if (fold && isletter(c))
      r += {asciiupper(c), asciilower(c)};
    else
      r += c;
    ++p;
  }
  return string(r.c_str(), string::fitlength(int64_t(r.size())));
}

}  // namespace mabo
