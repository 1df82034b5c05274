/*
 * Template files are read whole into memory and compiled in one recursive-descent pass into the
 * Program's main block, instructions appended as directives are met. Block::parse walks literal
 * text, gathering plain characters in a Literal buffer that is flushed as one output instruction
 * before each directive; "#[" structures recurse through parsestructure under a Nesting guard,
 * while code sections and expressions go to the expression unit. One TextChars value is threaded
 * through every nested parse, so escape and jumper changes and the nesting depth carry across
 * bodies and included files. Program::compile reopens the main block by dropping the previous
 * closing IRetOut, and include keeps upper-cased paths so each file is read once per program.
 */
#include "templates/sscompile.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "mabo/com/langman.h"
#include "mabo/com/sfile.h"
#include "mabo/com/strcom.h"
#include "mabo/com/strms.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "templates/ssinstr.h"

namespace ss {

using mabo::fmtstr;

// ---- scanning helpers ----

bool isat(const gram::TextCursor& c, const char* word) { return mabo::strbegins(word, c.cur); }

bool iskeyword(const gram::TextCursor& c, const char* word) {
  // Example: "if(" passes as the keyword "if", but "ifx" does not, because 'x' is an identifier
  // character.
  return isat(c, word) && !gram::identchars(c.cur[std::strlen(word)]);
}

void require(gram::TextCursor& c, char ch) {
  if (*c.cur != ch) gram::raiseexpected(ch, c.cur);
  ++c.cur;
}

void requireword(gram::TextCursor& c, const char* word) {
  if (!isat(c, word)) c.error(fmtstr("'%s' expected", word));
  c.cur += std::strlen(word);
}

void close(gram::TextCursor& c) {
  c.skipcomments();
  require(c, ']');
}

string readname(gram::TextCursor& c, const gram::CharClass& chars) {
  const char* start = c.cur;
  while (chars(*c.cur)) ++c.cur;
  return string(start, int(c.cur - start));
}

Nesting::Nesting(TextChars& achars, const gram::TextCursor& at) : chars(achars) {
  // The test comes before the increment, and a throwing constructor runs no destructor, so depth
  // is never left one too high.
  if (chars.depth >= TextChars::MAXDEPTH) at.error("Nesting too deep");
  ++chars.depth;
}

namespace {

// The whole file, or null when it cannot be read. A zero byte inside ends the
// text there for the parser.
bool readtemplate(const string& path, string& text) {
  int count = 0;
  // The buffer is copied into text and then given back with std::free.
  char* buf = mabo::readfilebuffer(path.cstr(), &count, "rb");
  if (!buf) return false;
  text = string(buf, count);
  std::free(buf);
  return true;
}

string cannotread(const string& path) {
  string m("Cannot open file for read:");
  m << path;
  return m;
}

// Parses a file's text into block; a syntax error comes out as
// CommonParseError located in that text and file.
void parsefile(Block& block, const string& text, Program& program, TextChars& chars) {
  ModuleCursor c(text.cstr(), program.module);
  try {
    block.parse(c, nullptr, program, chars);
  } catch (gram::AnalError& e) {
    mabo::CommonParseError p;
    // The error offset is taken within this file's text, and program.file names the file being
    // parsed, which include switches to the included path.
    p.set(text, e.getmessage(), int(e.position - text.cstr()), program.file);
    throw p;
  }
}

// Any of these after '#' ends the current block; which one is allowed is checked by Block::parse
// and the structure that called it.
const char* const ENDWORDS[] = {"#[endfor", "#[endwhile", "#[endif", "#[until", "#[else", "#[elif", "#[enddef"};

bool atenddirective(const gram::TextCursor& c) {
  for (const char* w : ENDWORDS)
    if (isat(c, w)) return true;
  return false;
}

// Literal text gathered between directives; one IOutStr per run.
class Literal {
 public:
  explicit Literal(Block& ablock) : block(ablock) {}
  void put(char ch) { out.putchar(ch); }
  void put(const string& s) { out.putstring(s); }
  void flush() {
    string s = out.getstring();
    // An empty run makes no instruction, so flushing before every directive adds nothing when no
    // text came before it.
    if (!s.isempty()) block.add(new IOutStr(s));
    out.clear();
  }

 private:
  Block& block;
  mabo::MEMSTROUT out;
};

// Example: "\n" writes a newline, "\s" a space, "\t" a tab, and "\#" writes '#' without starting a
// directive.
char escaped(char ch) { return ch == 'n' ? '\n' : ch == 's' ? ' ' : ch == 't' ? '\t' : ch; }

// "&[escape" or "&[jumper" after its word: a character, or ']' to switch off.
void readsteering(gram::TextCursor& c, char& target) {
  c.skipchar(' ');
  // "&[escape]" switches the character off (zero); "&[escape ~]" makes '~' the escape character.
  if (*c.cur == ']') {
    target = 0;
    ++c.cur;
    return;
  }
  // A directive cut off by the end of the text is reported as ']' expected.
  if (!*c.cur) gram::raiseexpected(']', c.cur);
  target = *c.cur++;
  c.skipchar(' ');
  require(c, ']');
}

}  // namespace

// ---- program ----

// Backslashes throughout, so that the include-once test sees one text for
// one file however the names were written.
string Program::resolve(const string& name) const {
  return mabo::sFile(mabo::sFile(file).getdirectory().join(name).getpath()).getpath();
}

void Program::compile(const string& filename) {
  string path = resolve(filename);
  string text;
  if (!readtemplate(path, text)) throw mabo::MError(cannotread(path));
  // Dropping the previous closing IRetOut lets this file's code run after the earlier files'
  // output instead of after a return; after a failed compile closed is false and nothing is
  // dropped.
  if (closed) main.code.eraselast(1);
  closed = false;
  // The top file is recorded as well, so a later include of it is skipped.
  included.add(path.toupper());
  file = filename;
  // Each compile starts with escape '\\', jumper '_' and depth 0, whatever an earlier file
  // switched.
  TextChars chars;
  parsefile(main, text, *this, chars);
  main.add(new IRetOut(module));
  // closed turns true only once the closing IRetOut is really last; a parse error before it leaves
  // closed false.
  closed = true;
}

string Program::run() {
  Interpreter in;
  std::unique_ptr<FnResult> r(main.exec(in));
  return r ? r->text : string("");
}

void Program::include(const gram::TextCursor& at, const string& name, IInclude& inc, TextChars& chars) {
  string path = resolve(name);
  string key = path.toupper();
  // Upper-casing makes differently cased names of one file match; a repeated include leaves inc's
  // block empty.
  if (included.indexof(key) >= 0) return;
  string text;
  if (!readtemplate(path, text)) at.error(cannotread(path));
  Nesting nest(chars, at);
  string previous = file;
  // Nested includes then resolve against the included file's directory and its errors name it; the
  // outer name comes back afterwards.
  file = path;
  included.add(key);
  parsefile(inc.block, text, *this, chars);
  file = previous;
}

// ---- subs ----

void Function::parsedefine(ModuleCursor& c, Program& program, TextChars& chars) {
  c.skipchar(' ');
  c.readident(name, MAXNAME + 1);
  c.skipchar(' ');
  // Parameters run to ']', separated by spaces and optional commas: "#[define row a, b]" names the
  // sub row with parameters a and b.
  while (*c.cur != ']') {
    parameters.add(c.getident());
    c.skipchar(' ');
    if (*c.cur == ',') ++c.cur;
    c.skipchar(' ');
  }
  ++c.cur;
  // Block::parse stops after "#[" with the cursor on the end word, which requireword then passes.
  body.parse(c, "enddef", program, chars);
  requireword(c, "enddef");
  close(c);
  // The closing IRetOut makes the body's output the text that call returns.
  body.add(new IRetOut(module));
}

string Function::call(const Strings& args) {
  Interpreter in;
  mabo::VarList locals;
  DefLocals scope(locals, module);
  // Example: three arguments for two parameters set the first two; one argument for two parameters
  // leaves the second unset.
  int n = args.count() < parameters.count() ? args.count() : parameters.count();
  for (int i = 0; i < n; ++i) locals.set(parameters.items[i], args.items[i]);
  std::unique_ptr<FnResult> r(body.exec(in));
  return r ? r->text : locals.get("result");
}

// ---- literal text and directives ----

void Block::parse(ModuleCursor& c, const char* endword, Program& program, TextChars& chars) {
  Literal literal(*this);
  while (char ch = *c.cur) {
    // A jumper followed by a blank drops itself and every blank after it from the output.
    if (chars.jumper && ch == chars.jumper && gram::blanks(c.cur[1])) {
      ++c.cur;
      c.skipblanks();
    } else if (chars.escape && ch == chars.escape) {
      // An escape character at the very end of the text writes nothing.
      if (*++c.cur) literal.put(escaped(*c.cur++));
    } else if (ch == '#' && atenddirective(c)) {
      if (!endword) c.error("Unexpected end of structure");
      // Only "#[" is passed, leaving the end word for the caller; with endword "" any end word is
      // accepted and the enclosing structure decides which it allows.
      c.cur += 2;
      if (*endword && !isat(c, endword)) c.error(fmtstr("%s expected", endword));
      literal.flush();
      return;
    } else if (isat(c, "#[")) {
      literal.flush();
      parsestructure(c, program, chars);
    } else if (isat(c, "%[")) {
      literal.flush();
      parsecode(c, chars);
    } else if (isat(c, "&[")) {
      literal.flush();
      // The directive's start is kept so errors in an included file's reading point at the
      // directive.
      const char* at = c.cur;
      c.cur += 2;
      if (isat(c, "]")) {
        ++c.cur;
      } else if (isat(c, "escape")) {
        c.cur += 6;
        readsteering(c, chars.escape);
      } else if (isat(c, "jumper")) {
        c.cur += 6;
        readsteering(c, chars.jumper);
      } else if (isat(c, "rewrite]")) {
        c.cur += 8;
        add(new IRewrite(module));
      } else if (isat(c, "include")) {
        c.cur += 7;
        c.skipchar(' ');
        require(c, '"');
        string name = c.getquoted('"');
        close(c);
        auto* inc = new IInclude(module);
        add(inc);
        program.include(gram::TextCursor(at), name, *inc, chars);
      } else if (isat(c, "save")) {
        c.cur += 4;
        parseexpr(c, chars);
        close(c);
        add(new ISave(module));
      } else if (isat(c, "return]")) {
        c.cur += 7;
        add(new IRetOut(module));
      }
    } else if (isat(c, "@[")) {
      literal.flush();
      c.cur += 2;
      // "@[name a, b]" pushes the name as a "#[ref]" text, then each argument, then calls with
      // their count and writes the result.
      string name("#[ref]");
      name << c.getident();
      add(new IPushStr(name));
      int n = 0;
      while (c.skipchar(' ') != ']') {
        parseexpr(c, chars);
        ++n;
        if (c.skipchar(' ') == ',') ++c.cur;
      }
      add(new ICall(module, n));
      add(new IWriteTop(module, 0));
      close(c);
    } else if (isat(c, "$[") || isat(c, "$$[")) {
      literal.flush();
      // translate is 1 for "$$[", so the cursor passes three characters instead of two and
      // IWriteTop receives the flag.
      uint8_t translate = c.cur[1] == '$';
      c.cur += 2 + translate;
      parseexpr(c, chars);
      close(c);
      add(new IWriteTop(module, translate));
    } else if (isat(c, "$$")) {
      c.cur += 2;
      // "$$key" in literal text is translated once, at compile time, into plain text.
      literal.put(mabo::LanguageManager::translatekey(readname(c, keychars)));
    } else {
      literal.put(ch);
      ++c.cur;
    }
  }
  literal.flush();
}

// ---- structures ----

void Block::parsestructure(ModuleCursor& c, Program& program, TextChars& chars) {
  Nesting nest(chars, c);
  c.cur += 2;
  if (isat(c, "if")) {
    c.cur += 2;
    auto* link = new IIf(module);
    add(link);
    for (;;) {
      link->condition.parseexpr(c, chars);
      close(c);
      // The then block takes any end word; the loop below decides whether it is elif, else or
      // endif.
      link->thenblock.parse(c, "", program, chars);
      if (isat(c, "elif")) {
        c.cur += 4;
        // Each elif adds a linked IIf whose condition the next round of the loop reads.
        link = link->makenext();
      } else if (isat(c, "else")) {
        c.cur += 4;
        close(c);
        link->makeelse()->parse(c, "endif", program, chars);
        requireword(c, "endif");
        close(c);
        return;
      } else if (isat(c, "endif")) {
        c.cur += 5;
        close(c);
        return;
      } else {
        // Example: "#[endfor]" where an if is open stops here.
        c.error("else,elif or endif expected");
      }
    }
  } else if (isat(c, "repeat")) {
    c.cur += 6;
    auto* loop = new IRepeat(module, 1);
    add(loop);
    close(c);
    loop->body.parse(c, "until", program, chars);
    requireword(c, "until");
    loop->condition.parseexpr(c, chars);
    close(c);
  } else if (isat(c, "define")) {
    c.cur += 6;
    // The sub is defined in the module only after its whole body has parsed; a syntax error leaves
    // it undefined.
    mabo::RefTo<Function> sub(new Function(module));
    sub->parsedefine(c, program, chars);
    module->define(sub);
  } else if (isat(c, "for")) {
    c.cur += 3;
    // The for head appends the loop to this block and hands back its body to fill.
    Block& body = parseforhead(*this, c, chars);
    close(c);
    body.parse(c, "endfor", program, chars);
    requireword(c, "endfor");
    close(c);
  } else if (isat(c, "while")) {
    c.cur += 5;
    auto* loop = new IWhile(module);
    add(loop);
    loop->condition.parsecondition(c, chars);
    close(c);
    loop->body.parse(c, "endwhile", program, chars);
    requireword(c, "endwhile");
    close(c);
  }
}

}  // namespace ss
