// Regular expressions: a backtracking matcher over a compiled program.
// Dialect: branches with '|', groups '(' ')' numbered 1-9, '.', '^' and '$'
// at the very start and end of the subject only, sets "[...]" and "[^...]"
// (no escapes inside), greedy '*', '+' and '?', and a backslash quoting the
// next character. Compile and match problems are written to the standard
// error stream as "regerror: <message>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mabo/com/mstring.h"

namespace mabo {

// A span of a subject: begin is the first character, end the one behind.
struct StringOffset {
  int32_t begin = 0;
  int32_t end = 0;
  int length() const { return end - begin; }
  // The characters of the span; empty when begin < 0 or begin >= end.
  string substring(const string& subject) const;
  string extract(const string& subject) const { return substring(subject); }
};

// The template with \1 ... \9 replaced: group(n) gives the text of group n
// (empty when it took no part). Every other character stands for itself,
// "\0" and a backslash before a non-digit included. The groups multiply, so
// the length is summed first: an expansion past the longest string, or past
// what the process can hold, raises XNoMemory before anything is built.
template <class Group>
std::string expandtemplate(const char* templ, Group group) {
  int64_t total = 0;
  for (const char* p = templ; *p; ++p) {
    if (p[0] == '\\' && p[1] >= '1' && p[1] <= '9') {
      total += int64_t(group(p[1] - '0').size());
      ++p;
    } else {
      ++total;
    }
  }
  std::string r;
  r.reserve(size_t(string::fitresult(total)));
  for (const char* p = templ; *p; ++p) {
    if (p[0] == '\\' && p[1] >= '1' && p[1] <= '9') {
      r += group(p[1] - '0');
      ++p;
    } else {
      r += *p;
    }
  }
  return r;
}

// Writes "regerror: %s\n" to the standard error stream.
void regerror(const char* message);

struct RegProgram;

class RegularExpr {
 public:
  RegularExpr() = default;
  explicit RegularExpr(const char* pattern) { compile(pattern); }
  RegularExpr(const RegularExpr&) = delete;
  RegularExpr& operator=(const RegularExpr&) = delete;
  ~RegularExpr() { clear(); }

  // False (and no program) when the pattern is rejected.
  bool compile(const char* pattern);
  void clear();
  bool iscompiled() const { return prog != nullptr; }

  // Keeps the subject for the spans; false without a program.
  bool match(const string& text);
  // {0, 0} for no program, an index outside 0..9 or a group that did not match.
  StringOffset getspan(int group) const;
  // Groups 1, 2, ... that matched, up to the first that did not.
  int groupcount() const;
  // The template with \1 ... \9 replaced by the groups of the last match.
  string substitute(const string& templ) const;
  // The text with its first match replaced by the expanded template.
  string replace(const string& text, const string& templ);
  // Replaces matches until none is left, matching the result again from its
  // start after each replacement, so matches that a replacement creates are
  // replaced in turn. Two cases that would never end are cut short: an
  // empty match is replaced once and the search moves on behind it, and a
  // match lying wholly inside the text just inserted is left as it is.
  // Raises MError when the replacements still do not come to an end.
  string replaceall(const string& text, const string& templ);

  // The engine pattern of a script literal: \n, \t and \r become the
  // characters, \c- and \c+ switch case folding off and on (folded letters
  // become both their cases; a folded range in a set gets its twin range).
  static string preparepattern(const char* pattern);

  RegProgram* prog = nullptr;
  string subject;
};

}  // namespace mabo
