// The template compiler: a program compiled from template files, the subs
// that "#[define" and code-section "sub" statements make, and the pair of
// characters that steer literal text during one compile.
//
// Compiling is one recursive-descent pass over the text in memory that
// appends instructions to blocks (Block::parse and its companions in
// sscompile.cpp and ssexpr.cpp). Syntax errors travel as gram::AnalError
// inside the parser and leave it as CommonParseError, located in the file
// whose text held the error. Nothing is resolved at compile time but
// includes, "$$" translation keys and sub definitions.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"
#include "templates/ssinterp.h"
#include "templates/ssmodule.h"

namespace ss {

class IInclude;

// Scanning helpers of the compiler's units.
// Template names: letters, digits, '_' and '$' (a leading '$' names a global).
inline constexpr gram::CharClass namechars{"a-zA-Z0-9_$"};
// "$$" translation keys.
inline constexpr gram::CharClass keychars{"-a-zA-Z0-9_"};
// The text begins with word (a test of its first letters only).
bool isat(const gram::TextCursor& c, const char* word);
// A word keyword: word, then no letter, digit or '_'.
bool iskeyword(const gram::TextCursor& c, const char* word);
// Passes ch, else "%c expected".
void require(gram::TextCursor& c, char ch);
// Passes word (first letters), else "'%s' expected".
void requireword(gram::TextCursor& c, const char* word);
// Skips blanks and comments and passes ']'.
void close(gram::TextCursor& c);
string readname(gram::TextCursor& c, const gram::CharClass& chars);
// After "for": the variable and either '=' from "to" to, or "in" list;
// appends the IFor or IForEach and gives its body to fill.
Block& parseforhead(Block& block, ModuleCursor& c, TextChars& chars);

// One pair per compile, handed to every nested parse (bodies, defines,
// included files): a change of either character holds to the end of the
// compile. A zero byte switches a character off. depth counts the
// constructs open around the cursor, across files.
struct TextChars {
  static constexpr int MAXDEPTH = 200;

  char escape = '\\';
  char jumper = '_';
  int32_t depth = 0;
};

// Counts one construct open for as long as it is read; the one that would
// be the 201st raises "Nesting too deep" at pos, before the parser recurses
// deeper than the native stack allows.
class Nesting {
 public:
  Nesting(TextChars& achars, const gram::TextCursor& at);
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  ~Nesting() { --chars.depth; }

 private:
  TextChars& chars;
};

class Program {
 public:
  explicit Program(Module* amodule) : module(amodule), main(amodule) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() = default;

  // Appends the file's code to the main block and closes it with IRetOut;
  // the closing IRetOut of an earlier compile goes first, so a run writes
  // every compiled file in order. A syntax error raises CommonParseError and
  // leaves what was appended before it, unclosed; a file that cannot be read
  // raises MError "Cannot open file for read:" and the path.
  void compile(const string& filename);
  // The text of the first result, or "" when the main block ends without.
  string run();

  // Reads the include directive's file into inc, once per program; errors
  // in it are reported in its own text. The cursor stands on the directive.
  void include(const gram::TextCursor& at, const string& name, IInclude& inc, TextChars& chars);
  // name joined to the directory of the file being compiled.
  string resolve(const string& name) const;

  string file;
  Module* module;
  Block main;
  Strings included;

 private:
  // Whether main ends with the IRetOut that the last compile appended.
  bool closed = false;
};

class Function : public SubDef {
 public:
  explicit Function(Module* amodule) : body(amodule), module(amodule) {}

  // The rest of "#[define" after its word, up to and with "#[enddef]".
  void parsedefine(ModuleCursor& c, Program& program, TextChars& chars);
  // The rest of a "sub" statement after its word.
  void parsesub(ModuleCursor& c, TextChars& chars);
  // A fresh interpreter and locals; parameters are set up to the smaller
  // count. The result's text, else the local "result".
  string call(const Strings& args) override;

  Block body;
  Strings parameters;
  Module* module;
};

}  // namespace ss
