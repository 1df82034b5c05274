// Expressions and code sections of the template compiler: postfix code for
// the interpreter's stack, operands left to right, then the operator.
#include <cstring>
#include <memory>

#include "mabo/com/langman.h"
#include "mabo/com/mstring.h"
#include "templates/sscompile.h"
#include "templates/ssinstr.h"

namespace ss {

namespace {

// A symbol of the level: passes it when the text begins with it.
bool takesymbol(gram::TextCursor& c, const char* symbol) {
  // A prefix test, so callers try longer symbols first: "<=" before "<".
  if (!isat(c, symbol)) return false;
  c.cur += std::strlen(symbol);
  return true;
}

bool takekeyword(gram::TextCursor& c, const char* word) {
  // Example: "order" does not yield the keyword "or", since 'd' continues the word.
  if (!iskeyword(c, word)) return false;
  c.cur += std::strlen(word);
  return true;
}

// After the opening quote: up to the same quote or the end of the text.
string readliteral(gram::TextCursor& c, char quote) {
  mabo::TBufStringWriter<128> w;
  // An unterminated literal runs to the end of the text without an error.
  while (*c.cur && *c.cur != quote) {
    char ch = *c.cur++;
    if (ch == '\\') {
      if (!*c.cur) break;
      ch = *c.cur++;
      // Only "\n" is translated; any other escaped character stands for itself, so "\"" gives a
      // quote and "\\" a backslash.
      w << (ch == 'n' ? '\n' : ch);
    } else if (ch == '$' && *c.cur == '$') {
      ++c.cur;
      // "$$key" inside a literal is translated at compile time.
      w << mabo::LanguageManager::translatekey(readname(c, keychars));
    } else {
      w << ch;
    }
  }
  if (*c.cur) ++c.cur;
  return w.getstring();
}

}  // namespace

// ---- expressions ----

void Block::parseexpr(ModuleCursor& c, TextChars& chars) { parseor(c, chars); }

// Precedence from loosest: or, and, not, comparisons, sums, products, postfix, primaries. Example:
// "a or b and c" gives a, b, c, IAnd, IOr.
void Block::parseor(ModuleCursor& c, TextChars& chars) {
  parseand(c, chars);
  for (;;) {
    c.skipcomments();
    if (!takekeyword(c, "or") && !takesymbol(c, "||")) return;
    parseand(c, chars);
    add(new IOr(module));
  }
}

void Block::parseand(ModuleCursor& c, TextChars& chars) {
  parsenot(c, chars);
  for (;;) {
    c.skipcomments();
    if (!takekeyword(c, "and") && !takesymbol(c, "&&")) return;
    parsenot(c, chars);
    add(new IAnd(module));
  }
}

void Block::parsenot(ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  // not binds looser than comparisons: "not a == b" negates the whole comparison.
  bool negate = takesymbol(c, "!") || takekeyword(c, "not");
  parsecompare(c, chars);
  if (negate) add(new INot(module));
}

void Block::parsecompare(ModuleCursor& c, TextChars& chars) {
  parsesum(c, chars);
  for (;;) {
    c.skipcomments();
    Instruction* op;
    // Two-character operators are tried first so "<=" is not read as "<" followed by "=".
    if (takesymbol(c, "<="))
      op = new ILET(module);
    else if (takesymbol(c, ">="))
      op = new IGET(module);
    else if (takesymbol(c, "<"))
      op = new ILT(module);
    else if (takesymbol(c, ">"))
      op = new IGT(module);
    else if (takesymbol(c, "=="))
      op = new IEQ(module);
    else if (takesymbol(c, "!="))
      op = new INEQ(module);
    else
      return;
    // The operator is held so it is freed if the right operand throws, and appended after that
    // operand to keep postfix order.
    std::unique_ptr<Instruction> hold(op);
    parsesum(c, chars);
    add(hold.release());
  }
}

void Block::parsesum(ModuleCursor& c, TextChars& chars) {
  parseproduct(c, chars);
  for (;;) {
    c.skipcomments();
    char ch = *c.cur;
    // A lone '&' concatenates; "&&" is left for parseand. Example: "a & b" gives a, b, IConc.
    if (ch != '+' && ch != '-' && !(ch == '&' && c.cur[1] != '&')) return;
    ++c.cur;
    c.skipcomments();
    parseproduct(c, chars);
    if (ch == '+')
      add(new IAdd(module));
    else if (ch == '-')
      add(new ISub(module));
    else
      add(new IConc(module));
  }
}

void Block::parseproduct(ModuleCursor& c, TextChars& chars) {
  parsepostfix(c, chars);
  for (;;) {
    c.skipcomments();
    char ch = *c.cur;
    if (ch != '*' && ch != '/' && ch != '%') return;
    ++c.cur;
    parsepostfix(c, chars);
    if (ch == '*')
      add(new IMul(module));
    else if (ch == '/')
      add(new IDiv(module));
    else
      add(new IMod(module));
  }
}

void Block::parsepostfix(ModuleCursor& c, TextChars& chars) {
  parseprimary(c, chars);
  c.skipcomments();
  for (;;) {
    char ch = *c.cur;
    if (ch == '.') {
      ++c.cur;
      c.skipcomments();
      // ".name" defers a member lookup by name on the value below it.
      add(new IDefer(module, readname(c, namechars)));
    } else if (ch == '[' || ch == '(') {
      // Each bracket group counts one nesting level. Example: "a[1,2]" gives IGetIndex with 2,
      // "f(x)" ICall with 1.
      Nesting nest(chars, c);
      char closer = ch == '[' ? ']' : ')';
      ++c.cur;
      int n = 0;
      while (c.skipcomments(), *c.cur != closer && *c.cur) {
        parseexpr(c, chars);
        ++n;
        c.skipcomments();
        if (*c.cur == ',') ++c.cur;
      }
      // A list cut off by the end of the text stops the loop and is reported here as the closer
      // expected.
      require(c, closer);
      c.skipcomments();
      if (ch == '[')
        add(new IGetIndex(module, n));
      else
        add(new ICall(module, n));
    } else {
      break;
    }
  }
  // Increments and decrements apply after every member, index and call part.
  for (;;) {
    c.skipcomments();
    if (takesymbol(c, "++"))
      add(new IPostInc(module));
    else if (takesymbol(c, "--"))
      add(new IPostDec(module));
    else
      return;
  }
}

void Block::parseprimary(ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  char ch = *c.cur;
  if (ch == '(') {
    Nesting nest(chars, c);
    ++c.cur;
    parseexpr(c, chars);
    c.skipcomments();
    require(c, ')');
  } else if (gram::identstart(ch) || ch == '$') {
    // Names are pushed as "#[ref]" texts, the same form "@[" uses.
    string name("#[ref]");
    name << readname(c, namechars);
    add(new IPushStr(name));
  } else if (gram::digits(ch) || ch == '-') {
    string number;
    c.readfloat(number);
    if (!number.isempty()) {
      // Numbers stay text: "3.5" is pushed as a string.
      add(new IPushStr(number));
    } else {
      // No number: the minus negates the operand after it, so 2 * -x is -2x.
      Nesting nest(chars, c);
      ++c.cur;
      add(new IPushStr(string("")));
      parsepostfix(c, chars);
      add(new ISub(module));
    }
  } else if (ch == '"' || ch == '\'') {
    // Either quote opens a literal, and only the same quote closes it.
    ++c.cur;
    add(new IPushStr(readliteral(c, ch)));
  } else {
    c.error("String, identifier, number or expression in parentheses expected");
  }
}

// ---- code sections ----

Block& parseforhead(Block& block, ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  string name = readname(c, namechars);
  c.skipcomments();
  // "i = 1 to 10" makes an IFor; anything else must be "in": "x in list" makes an IForEach.
  if (*c.cur == '=') {
    auto* loop = new IFor(block.module, name);
    block.add(loop);
    require(c, '=');
    loop->from.parseexpr(c, chars);
    c.skipcomments();
    requireword(c, "to");
    loop->to.parseexpr(c, chars);
    return loop->body;
  }
  auto* loop = new IForEach(block.module, name);
  block.add(loop);
  requireword(c, "in");
  loop->list.parseexpr(c, chars);
  return loop->body;
}

void Block::parsecode(ModuleCursor& c, TextChars& chars) {
  c.cur += 2;
  while (c.skipcomments(), *c.cur && *c.cur != ']') parsestatement(c, chars);
  require(c, ']');
}

void Block::parsecondition(ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  require(c, '(');
  parseexpr(c, chars);
  c.skipcomments();
  require(c, ')');
}

void Block::parsecompound(ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  Nesting nest(chars, c);
  require(c, '{');
  while (c.skipcomments(), *c.cur && *c.cur != '}') parsestatement(c, chars);
  require(c, '}');
  c.skipcomments();
}

void Block::parsestatement(ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  // Code form: "if (a) {...} elif (b) {...} else {...}"; else ends the chain.
  if (takekeyword(c, "if")) {
    auto* link = new IIf(module);
    add(link);
    for (;;) {
      link->condition.parsecondition(c, chars);
      link->thenblock.parsecompound(c, chars);
      c.skipcomments();
      if (takekeyword(c, "else")) {
        link->makeelse()->parsecompound(c, chars);
        break;
      }
      if (!takekeyword(c, "elif")) break;
      link = link->makenext();
    }
  } else if (takekeyword(c, "sub")) {
    mabo::RefTo<Function> sub(new Function(module));
    sub->parsesub(c, chars);
    module->define(sub);
  } else if (takekeyword(c, "do")) {
    // Code form: "do {...} while (cond)".
    auto* loop = new IRepeat(module, 0);
    add(loop);
    loop->body.parsecompound(c, chars);
    c.skipcomments();
    requireword(c, "while");
    loop->condition.parsecondition(c, chars);
  } else if (takekeyword(c, "while")) {
    auto* loop = new IWhile(module);
    add(loop);
    loop->condition.parsecondition(c, chars);
    loop->body.parsecompound(c, chars);
  } else if (takekeyword(c, "for")) {
    parseforhead(*this, c, chars).parsecompound(c, chars);
  } else if (takekeyword(c, "return")) {
    c.skipcomments();
    // A bare return pushes an empty text, so IReturn always finds a value.
    if (*c.cur == ';' || *c.cur == '}')
      add(new IPushStr(string("")));
    else
      parseexpr(c, chars);
    add(new IReturn(module));
  } else if (*c.cur == '{') {
    parsecompound(c, chars);
  } else {
    parseexpr(c, chars);
    c.skipcomments();
    // "==" was already taken by parsecompare, so a single '=' here means assignment: target,
    // value, IAssign.
    if (*c.cur == '=') {
      ++c.cur;
      c.skipcomments();
      parseexpr(c, chars);
      add(new IAssign(module));
    } else {
      // A plain expression statement's value is discarded.
      add(new IPop(module));
    }
  }
  c.skipcomments();
  // The semicolon after a statement is optional.
  if (*c.cur == ';') {
    ++c.cur;
    c.skipcomments();
  }
}

// Code form: "sub name(a, b) {...}"; parameters end at ')'.
void Function::parsesub(ModuleCursor& c, TextChars& chars) {
  c.skipcomments();
  c.readident(name, MAXNAME + 1);
  c.skipcomments();
  require(c, '(');
  while (c.skipcomments(), *c.cur != ')') {
    parameters.add(c.getident());
    c.skipcomments();
    if (*c.cur == ',') ++c.cur;
  }
  ++c.cur;
  body.parsecompound(c, chars);
}

}  // namespace ss
