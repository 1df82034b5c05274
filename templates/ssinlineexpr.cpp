// Expressions of the inline statement language, evaluated as they are read.
// An operator dereferences its operands when it computes, after both are
// read, left first (so "a + a++" adds the stepped a, as templates do).
#include <cstdlib>

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "templates/ssinline.h"
#include "templates/ssinterp.h"

namespace ss {

using inl::NestingLevel;
using inl::readkeyword;
using inl::readsymbol;
using inl::require;
using mabo::floattostr;

namespace {

// strtod of the text: its numeric prefix, 0 when there is none.
double number(const string& text) { return std::strtod(text.cstr(), nullptr); }

string truth(bool b) { return string(b ? "1" : "0"); }

void skip(ModuleCursor& c) { c.skipcomments(); }

// Dereferenced argument values up to the closing character, which is
// consumed unless the text ended first.
void readargs(ModuleCursor& c, char close, Strings& args) {
  NestingLevel level(c);
  ++c.cur;
  skip(c);
  while (*c && *c != close) {
    args.add(c.module->deref(expression(c)));
    skip(c);
    if (*c == ',') ++c.cur;
    skip(c);
  }
  if (*c) ++c.cur;
}

}  // namespace

string readname(ModuleCursor& c) {
  const char* start = c.cur;
  while (gram::identchars(*c) || *c == '$') ++c.cur;
  return string(start, int(c.cur - start));
}

// A leading "!" or "not" negates the whole and/or chain. Both operands of
// "and" and "or" are always evaluated.
string expression(ModuleCursor& c) {
  Module* m = c.module;
  skip(c);
  bool negate = readsymbol(c, "!") || readkeyword(c, "not");
  string value = inl::comparison(c);
  for (;;) {
    skip(c);
    bool both;
    if (readkeyword(c, "and") || readsymbol(c, "&&"))
      both = true;
    else if (readkeyword(c, "or") || readsymbol(c, "||"))
      both = false;
    else
      break;
    skip(c);
    string right = inl::comparison(c);
    bool l = istrue(m->deref(value));
    bool r = istrue(m->deref(right));
    value = truth(both ? l && r : l || r);
  }
  if (negate) value = truth(!istrue(m->deref(value)));
  return value;
}

// < > <= >= compare numbers; == and != compare texts.
string inl::comparison(ModuleCursor& c) {
  Module* m = c.module;
  string value = sum(c);
  for (;;) {
    skip(c);
    int op;
    if (readsymbol(c, "<="))
      op = 0;
    else if (readsymbol(c, ">="))
      op = 1;
    else if (readsymbol(c, "<"))
      op = 2;
    else if (readsymbol(c, ">"))
      op = 3;
    else if (readsymbol(c, "=="))
      op = 4;
    else if (readsymbol(c, "!="))
      op = 5;
    else
      return value;
    skip(c);
    string right = sum(c);
    string l = m->deref(value);
    string r = m->deref(right);
    double a = number(l), b = number(r);
    bool holds = op == 0 ? a <= b : op == 1 ? a >= b : op == 2 ? a < b : op == 3 ? a > b : op == 4 ? l == r : l != r;
    value = truth(holds);
  }
}

// + and - on numbers; '&' (not "&&") joins texts.
string inl::sum(ModuleCursor& c) {
  Module* m = c.module;
  string value = product(c);
  for (;;) {
    skip(c);
    char op = *c;
    if (op != '+' && op != '-' && !(op == '&' && c.cur[1] != '&')) return value;
    ++c.cur;
    skip(c);
    string right = product(c);
    string l = m->deref(value);
    string r = m->deref(right);
    if (op == '&')
      value = l + r;
    else
      value = floattostr(op == '+' ? number(l) + number(r) : number(l) - number(r));
  }
}

string inl::product(ModuleCursor& c) {
  Module* m = c.module;
  string value = postfix(c);
  for (;;) {
    skip(c);
    char op = *c;
    if (op != '*' && op != '/') return value;
    ++c.cur;
    skip(c);
    string right = postfix(c);
    double a = number(m->deref(value));
    double b = number(m->deref(right));
    if (op == '/' && b == 0) throw mabo::MError("Division by zero");
    value = floattostr(op == '*' ? a * b : a / b);
  }
}

// Members, indexes and calls in any number, then at most one "++".
string inl::postfix(ModuleCursor& c) {
  Module* m = c.module;
  string value = primary(c);
  for (;;) {
    skip(c);
    if (*c == '.') {
      ++c.cur;
      skip(c);
      string name = readname(c);
      string member("#[fld]");
      member << name << "." << m->deref(value);
      value = member;
    } else if (*c == '[') {
      Strings args;
      readargs(c, ']', args);
      value = m->callmethod(m->deref(value), "getindex", args);
    } else if (*c == '(') {
      Strings args;
      readargs(c, ')', args);
      value = m->call(value, args);
    } else {
      break;
    }
  }
  if (readsymbol(c, "++")) {
    string old = m->deref(value);
    m->assign(value, floattostr(number(old) + 1));
    value = old;
  }
  return value;
}

string inl::primary(ModuleCursor& c) {
  skip(c);
  char ch = *c;
  if (ch == '(') {
    NestingLevel level(c);
    ++c.cur;
    string value = expression(c);
    skip(c);
    require(c, ')');
    return value;
  }
  if (gram::identstart(ch) || ch == '$') {
    string ref("#[ref]");
    ref << readname(c);
    return ref;
  }
  if (gram::digits(ch) || ch == '-') {
    string text;
    c.readfloat(text);
    if (!text.isempty() || ch != '-') return text;
    // A '-' that begins no number negates the operand after it: 2 * -x.
    NestingLevel level(c);
    ++c.cur;
    return floattostr(0 - number(c.module->deref(postfix(c))));  // 0 - 0 is 0, not -0
  }
  if (ch == '"' || ch == '\'') {
    ++c.cur;
    return c.getquoted(ch);
  }
  c.error(string(""));
}

}  // namespace ss
