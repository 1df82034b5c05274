#include "mabo/kelo/olek/oleklex.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mabo/com/gram.h"
#include "mabo/com/regexpr.h"
#include "mabo/kelo/olek/olektreeexpr.h"

using mabo::string;

namespace kelo {

P_Node* yylval = nullptr;

namespace {

struct Spelling {
  const char* text;
  int code;
};

// A keyword needs a boundary behind it, so "in" never takes the place of
// "include" or "in2". At most eight share a first letter.
constexpr Spelling keywords[] = {
    {"if", K_IF},
    {"else", K_ELSE},
    {"do", K_DO},
    {"while", K_WHILE},
    {"function", K_FUNCTION},
    {"for", K_FOR},
    {"in", K_IN},
    {"var", K_VAR},
    {"new", K_NEW},
    {"module", K_MODULE},
    {"system", K_SYSTEM},
    {"this", K_THIS},
    {"return", K_RETURN},
    {"try", K_TRY},
    {"catch", K_CATCH},
    {"finally", K_FINALLY},
    {"class", K_CLASS},
    {"readonly", K_READONLY},
    {"readwrite", K_READWRITE},
    {"extends", K_EXTENDS},
    {"break", K_BREAK},
    {"continue", K_CONTINUE},
    {"constructor", K_CONSTRUCTOR},
    {"property", K_PROPERTY},
    {"get", K_GET},
    {"set", K_SET},
    {"library", K_LIBRARY},
    {"program", K_PROGRAM},
    {"select", K_SELECT},
    {"switch", K_SWITCH},
    {"case", K_CASE},
    {"default", K_DEFAULT},
    {"delegate", K_DELEGATE},
    {"false", K_FALSE},
    {"true", K_TRUE},
    {"null", K_NULL},
    {"throw", K_THROW},
    {"import", K_IMPORT},
    {"using", K_USING},
    {"operator", K_OPERATOR},
    {"directly", K_DIRECTLY},
    {"indirectly", K_INDIRECTLY},
    {"option", K_OPTION},
    {"requires", K_REQUIRES},
    {"yield", K_YIELD},
    {"detach", K_DETACH},
    {"is", K_IS},
    {"inspect", K_INSPECT},
    {"include", K_INCLUDE},
    {"includable", K_INCLUDABLE},
};

// Tested in this order, first match wins: "--" before "->", "===" before
// "==". ">=" is the keyword get.
constexpr Spelling operators[] = {
    {"++", O_INC},    {"--", O_DEC},    {"-/", O_ELEM},   {"->", O_PROP},   {">=", K_GET},
    {"<=", O_LE},     {">", O_GT},      {"<", O_LT},      {"===", O_IDEQ},  {"==", O_EQ},
    {"!=", O_NE},     {"+=", O_ADDSET}, {"-=", O_SUBSET}, {"*=", O_MULSET}, {"/=", O_DIVSET},
    {"%=", O_MODSET}, {"&&", O_AND},    {"||", O_OR},     {"!", O_NOT},
};

// Open addressing over a power of two of slots, at most half of them used.
class NameTable {
 public:
  string get(const char* text, int n) {
    if (n <= 0) return string();
    if (used * 2 >= int(slots.size())) grow();
    size_t mask = slots.size() - 1;
    for (size_t i = hash(text, n) & mask;; i = (i + 1) & mask) {
      string& s = slots[i];
      if (!s.getbuf()) {
        s = string(text, n);
        ++used;
        return s;
      }
      if (s.length() == n && std::memcmp(s.cstr(), text, size_t(n)) == 0) return s;
    }
  }
  void clear() {
    for (string& s : slots) s = string();
    used = 0;
  }

 private:
  // FNV-1a.
  static size_t hash(const char* text, int n) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
    return h;
  }
  void grow() {
    std::vector<string> old(slots.empty() ? 256 : slots.size() * 2);
    old.swap(slots);
    size_t mask = slots.size() - 1;
    for (string& s : old) {
      if (!s.getbuf()) continue;
      size_t i = hash(s.cstr(), s.length()) & mask;
      while (slots[i].getbuf()) i = (i + 1) & mask;
      slots[i] = std::move(s);
    }
  }

  std::vector<string> slots;
  int used = 0;
};

NameTable names;

const char*& cursor() { return compilestate.cursor; }

const char* textend() { return compilestate.text.cstr() + compilestate.text.length(); }

// The spellings of a table by their first character, in table order. At
// most eight share one (the keywords of "i").
struct SpellingIndex {
  struct Entry {
    const Spelling* spelling = nullptr;
    size_t length = 0;
  };
  template <size_t N>
  constexpr explicit SpellingIndex(const Spelling (&table)[N]) {
    for (const Spelling& s : table) {
      int c = s.text[0];
      entries[c][count[c]++] = {&s, std::char_traits<char>::length(s.text)};
    }
  }
  Entry entries[128][8] = {};
  int count[128] = {};
};
constexpr SpellingIndex keywordindex(keywords);
constexpr SpellingIndex operatorindex(operators);

// A keyword is a whole word, so at most one can match: the word at p is
// compared only with the keywords of its first letter and its length.
int matchkeyword(const char* p) {
  if (*p < 'a' || *p > 'z') return 0;
  const char* end = p + 1;
  while (gram::identchars(*end)) ++end;
  size_t n = size_t(end - p);
  for (int i = 0; i < keywordindex.count[int(*p)]; ++i) {
    const SpellingIndex::Entry& k = keywordindex.entries[int(*p)][i];
    if (k.length == n && std::memcmp(p, k.spelling->text, n) == 0) {
      cursor() = end;
      return k.spelling->code;
    }
  }
  return 0;
}

int matchoperator(const char* p) {
  int c = static_cast<unsigned char>(*p);
  if (c >= 128) return 0;
  for (int i = 0; i < operatorindex.count[c]; ++i) {
    const SpellingIndex::Entry& o = operatorindex.entries[c][i];
    if (std::strncmp(p, o.spelling->text, o.length) == 0) {
      cursor() = p + o.length;
      return o.spelling->code;
    }
  }
  return 0;
}

// Digits, an optional fraction and an optional exponent: the decimal form
// only, whatever else the library's strtod would read (hexadecimal).
double readnumber() {
  const char* start = cursor();
  const char* p = start;
  while (gram::digits(*p)) ++p;
  const char* digitsend = p;
  if (*p == '.')
    for (++p; gram::digits(*p);) ++p;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (gram::digits(*e)) {
      while (gram::digits(*e)) ++e;
      p = e;
    }
  }
  cursor() = p;
  if (p == digitsend && p - start <= 15) {
    // A whole number below 10^15 is exact in a double, as strtod reads it.
    double v = 0;
    for (const char* d = start; d < p; ++d) v = v * 10 + (*d - '0');
    return v;
  }
  double v = std::strtod(std::string(start, p).c_str(), nullptr);
  if (std::isinf(v)) parseerror("Number out of range");
  return v;
}

// Up to the delimiter or the end; a backslash keeps the character after it,
// which then never ends the literal.
string readpattern(char delimiter) {
  mabo::TBufStringWriter<128> out;
  const char*& p = cursor();
  while (*p && *p != delimiter) {
    if (*p == '\\' && p[1]) out << *p++;
    out << *p++;
  }
  if (*p) ++p;
  return out.getstring();
}

// The lexeme at the cursor, which stands on neither a blank nor the end:
// its code, with the cursor behind it. A character that is a token of its
// own gives its code and sets single.
int readtoken(bool& single) {
  const char*& p = cursor();
  char c = *p;
  if (gram::digits(c)) {
    double v = readnumber();
    yylval = new P_Number(v);
    return NUMBER;
  }
  if (c == '"' || c == '\'') {
    ++p;
    yylval = new P_String(readquoted(c));
    return STRING;
  }
  if (c == '@' && (p[1] == '"' || p[1] == '\'')) {
    const char stop[2] = {p[1], 0};
    gram::TextCursor t(p + 2);
    string s = t.getuntil(stop, true);
    p = t.cur;
    yylval = new P_String(s);
    return STRING;
  }
  if (c == '@' && (p[1] == '/' || p[1] == '%')) {
    char delimiter = p[1];
    p += 2;
    string pattern = readpattern(delimiter);
    yylval = new P_RegExp(mabo::RegularExpr::preparepattern(pattern.cstr()));
    return REGEXP;
  }
  if (int code = matchkeyword(p)) return code;
  if (int code = matchoperator(p)) return code;
  if (gram::identstart(c)) {
    const char* start = p;
    while (gram::identchars(*p)) ++p;
    yylval = new P_Id(sharedname(start, int(p - start)));
    return IDENTIFIER;
  }
  single = true;
  ++p;
  return c ? static_cast<unsigned char>(c) : STRAYNUL;
}

}  // namespace

string sharedname(const char* text, int n) { return names.get(text, n); }

string sharedname(const char* text) { return sharedname(text, int(std::strlen(text))); }

void forgetnames() { names.clear(); }

void skipspaces() {
  const char*& p = cursor();
  while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
}

// The search for "*/" starts at the opening "/", so "/*/" is a whole comment.
void skipblanks() {
  for (;;) {
    skipspaces();
    const char*& p = cursor();
    if (p[0] != '/') return;
    if (p[1] == '*') {
      const char* q = p;
      while (*q && !(q[0] == '*' && q[1] == '/')) ++q;
      p = *q ? q + 2 : q;
    } else if (p[1] == '/') {
      const char* q = p;
      while (*q && *q != '\n') ++q;
      p = *q ? q + 1 : q;
    } else {
      return;
    }
  }
}

string readquoted(char terminator) {
  gram::TextCursor t(cursor());
  string s = t.getquoted(terminator);
  cursor() = t.cur;
  return s;
}

int yylex() {
  skipblanks();
  if (cursor() >= textend()) return 0;
  bool single = false;
  int code = readtoken(single);
  if (!single) skipblanks();
  return code;
}

}  // namespace kelo
