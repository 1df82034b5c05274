// Statements, blocks and subs of the inline statement language.
#include "templates/ssinline.h"

#include <cstdlib>
#include <cstring>

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "templates/ssinterp.h"

namespace ss {

using inl::NestingLevel;
using inl::readkeyword;
using inl::require;
using mabo::VarList;

int64_t InlineLimits::maxloopsteps = 1000000;

namespace {

struct InlineState {
  int nesting = 0;  // in the text or sub body being read
  int total = 0;    // in every run active at once
  int runs = 0;     // runstatements active inside one another
  int64_t steps = 0;
};
InlineState state;

// Starts the loop budget afresh when an outermost run begins.
class RunGuard {
 public:
  RunGuard() {
    if (state.runs++ == 0) state.steps = 0;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  ~RunGuard() { --state.runs; }
};

// A sub body counts its nesting from 0 again (the total goes on).
class BodyGuard {
 public:
  BodyGuard() : saved(state.nesting) { state.nesting = 0; }
  BodyGuard(const BodyGuard&) = delete;
  BodyGuard& operator=(const BodyGuard&) = delete;
  ~BodyGuard() { state.nesting = saved; }

 private:
  int saved;
};

void loopstep() {
  if (++state.steps > InlineLimits::maxloopsteps) throw mabo::MError("Loop runs too long");
}

double number(const string& text) { return std::strtod(text.cstr(), nullptr); }

void skip(ModuleCursor& c) { c.skipcomments(); }

// "while" (COND) block: the condition is read again before every pass.
void runwhile(ModuleCursor& c) {
  const char* start = c.cur;
  for (;;) {
    c.cur = start;
    if (!condition(c)) break;
    loopstep();
    runblock(c);
  }
  skipblock(c);
}

// "do" block (COND): the body runs before the first test.
void rundo(ModuleCursor& c) {
  const char* start = c.cur;
  do {
    c.cur = start;
    loopstep();
    runblock(c);
    skip(c);
  } while (condition(c));
}

// "for" NAME '=' A "to" B block, with both bounds read once.
void runfor(ModuleCursor& c) {
  Module* m = c.module;
  skip(c);
  string name = c.getident();
  skip(c);
  require(c, '=');
  string from = expression(c);
  skip(c);
  if (!readkeyword(c, "to")) c.error("'to' expected");
  string to = expression(c);
  skip(c);
  const char* body = c.cur;
  double last = number(m->deref(to));
  for (double x = number(m->deref(from)); x <= last;) {
    m->scope->set(name, mabo::floattostr(x));
    loopstep();
    runblock(c);
    c.cur = body;
    // From 2^53 on x + 1 == x: the loop would never end.
    double next = x + 1.0;
    if (!(next > x)) break;
    x = next;
  }
  skipblock(c);
}

// "sub" NAME (names) block: defined when reached; the first of a name stays.
void runsub(ModuleCursor& c) {
  mabo::RefTo<FnDef> def(new FnDef(c.module));
  def->readheader(c);
  c.module->define(def);
  skipblock(c);
}

// "if" (COND) block, "elif" (COND) block ..., "else" block. Every elif
// condition is evaluated, also after a branch ran.
void runif(ModuleCursor& c) {
  bool taken = condition(c);
  runorskip(c, taken);
  for (;;) {
    skip(c);
    if (!readkeyword(c, "elif")) break;
    bool holds = condition(c);
    runorskip(c, holds && !taken);
    taken = taken || holds;
  }
  skip(c);
  if (readkeyword(c, "else")) runorskip(c, !taken);
}

void runreturn(ModuleCursor& c) {
  skip(c);
  if (*c == ';' || *c == '}') throw ReturnValue{c.module->scope->get("result")};
  string value = c.module->deref(expression(c));
  throw ReturnValue{value};
}

// E, or E '=' E.
void runexpression(ModuleCursor& c) {
  string target = expression(c);
  skip(c);
  if (*c != '=') return;
  ++c.cur;
  skip(c);
  string value = c.module->deref(expression(c));
  c.module->assign(target, value);
}

}  // namespace

// ---- reading helpers ----

namespace inl {

bool readkeyword(ModuleCursor& c, const char* word) {
  size_t n = std::strlen(word);
  if (std::strncmp(c.cur, word, n) != 0 || gram::identchars(c.cur[n])) return false;
  c.cur += n;
  return true;
}

bool readsymbol(ModuleCursor& c, const char* symbol) {
  size_t n = std::strlen(symbol);
  if (std::strncmp(c.cur, symbol, n) != 0) return false;
  c.cur += n;
  return true;
}

void require(ModuleCursor& c, char ch) {
  if (*c != ch) gram::raiseexpected(ch, c.cur);
  ++c.cur;
}

NestingLevel::NestingLevel(const ModuleCursor& c) {
  if (state.nesting >= InlineLimits::MAXNESTING || state.total >= InlineLimits::MAXTOTALNESTING)
    c.error("Nesting too deep");
  ++state.nesting;
  ++state.total;
}

NestingLevel::~NestingLevel() {
  --state.nesting;
  --state.total;
}

}  // namespace inl

// ---- statements ----

void runstatements(ModuleCursor& c, char stop) {
  RunGuard run;
  for (;;) {
    skip(c);
    if (!*c || *c == stop) return;
    runstatement(c);
  }
}

void runstatement(ModuleCursor& c) {
  skip(c);
  if (readkeyword(c, "while"))
    runwhile(c);
  else if (readkeyword(c, "do"))
    rundo(c);
  else if (readkeyword(c, "for"))
    runfor(c);
  else if (readkeyword(c, "sub"))
    runsub(c);
  else if (readkeyword(c, "if"))
    runif(c);
  else if (readkeyword(c, "return"))
    runreturn(c);
  else if (*c == '{')
    runblock(c);
  else
    runexpression(c);
  skip(c);
  if (*c == ';') {
    ++c.cur;
    skip(c);
  }
}

void runblock(ModuleCursor& c) {
  skip(c);
  NestingLevel level(c);
  require(c, '{');
  skip(c);
  runstatements(c, '}');
  skip(c);
  require(c, '}');
  skip(c);
}

void skipblock(ModuleCursor& c) {
  skip(c);
  require(c, '{');
  for (int depth = 0;;) {
    skip(c);
    char ch = *c;
    if (!ch) return;
    ++c.cur;
    if (ch == '{') {
      ++depth;
    } else if (ch == '}') {
      if (depth == 0) return;
      --depth;
    } else if (ch == '"' || ch == '\'') {
      c.skipquoted(ch);
    }
  }
}

void runorskip(ModuleCursor& c, bool run) {
  if (run)
    runblock(c);
  else
    skipblock(c);
}

bool condition(ModuleCursor& c, bool parenthesised) {
  if (parenthesised) {
    skip(c);
    require(c, '(');
  }
  string value = expression(c);
  if (parenthesised) {
    skip(c);
    require(c, ')');
  }
  return istrue(c.module->deref(value));
}

// ---- subs ----

void FnDef::readheader(ModuleCursor& c) {
  skip(c);
  setname(c.getident().cstr());
  skip(c);
  require(c, '(');
  skip(c);
  while (*c && *c != ')') {
    params.add(c.getident());
    skip(c);
    if (*c == ',') ++c.cur;
    skip(c);
  }
  require(c, ')');
  skip(c);
  body = c.cur;
}

string FnDef::call(const Strings& args) {
  if (!body) return string("");
  VarList locals;
  DefLocals scope(locals, module);
  BodyGuard guard;
  for (int i = 0; i < args.count() && i < params.count(); ++i) locals.set(params.items[i], args.items[i]);
  ModuleCursor c(body, module);
  try {
    runblock(c);
  } catch (ReturnValue& r) {
    return r.text;
  }
  return locals.get("result");
}

}  // namespace ss
