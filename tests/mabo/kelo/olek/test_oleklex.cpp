#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mabo/com/regexpr.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"
#include "support/testsupport.h"

using namespace kelo;
using mabo::string;

namespace {

// The token stream of a text as "code code ...", a value token followed by
// its value in brackets; the value nodes are freed on the way.
std::string lex(const string& text, bool values = false) {
  startcompilation(text);
  std::string r;
  for (int i = 0; i < 100; ++i) {
    yylval = nullptr;
    int code = yylex();
    if (!r.empty()) r += ' ';
    r += std::to_string(code);
    if (yylval) {
      if (values) {
        if (P_Number* n = dynamic_cast<P_Number*>(yylval))
          r += "[" + std::string(mabo::floattostr(n->value).cstr()) + "]";
        else if (P_RegExp* e = dynamic_cast<P_RegExp*>(yylval))
          r += "[" + std::string(e->pattern.cstr()) + "]";
        else
          r += "[" + std::string(yylval->getname().cstr()) + "]";
      }
      delete yylval;
      yylval = nullptr;
    }
    if (code == 0) break;
  }
  return r;
}

}  // namespace

// Whole numbers of up to 15 digits are read without strtod: the values must
// be strtod's on both sides of that limit.
TEST(OlekLex, WholeNumbersHaveStrtodValues) {
  for (const char* text : {"0", "007", "4096", "123456789012345", "999999999999999", "1000000000000000",
                           "9007199254740993", "12345678901234567890"}) {
    startcompilation(text);
    yylval = nullptr;
    ASSERT_EQ(yylex(), NUMBER) << text;
    P_Number* n = dynamic_cast<P_Number*>(yylval);
    ASSERT_NE(n, nullptr) << text;
    EXPECT_EQ(n->value, std::strtod(text, nullptr)) << text;
    delete yylval;
    yylval = nullptr;
  }
}

TEST(OlekLex, TokenCodes) {
  struct {
    const char* text;
    const char* codes;
  } cases[] = {
      {"", "0"},
      {"  \t\r\n /* c */ // line", "0"},
      {"a>=b", "258 289 258 0"},
      {"a get b", "258 289 258 0"},
      {"x--->y", "258 295 297 258 0"},
      {"1.5.2", "257 46 257 0"},
      {".5", "46 257 0"},
      {"iffy get_x in2 If IF Null", "258 258 258 258 258 258 0"},
      {"if(", "261 40 0"},
      {"in include includable inspect indirectly", "267 327 328 326 320 0"},
      {"select switch case default finally false includable", "276 277 278 279 280 312 328 0"},
      // Operators in their order: "--" before "->", "===" before "==".
      {"++ -- -/ -> <= > < === == != += -= *= /= %= && || !",
       "294 295 296 297 300 299 298 303 301 302 304 305 306 307 308 309 310 311 0"},
      {"+-*/%&=.,;:?()[]{}", "43 45 42 47 37 38 61 46 44 59 58 63 40 41 91 93 123 125 0"},
      {"/*/ a", "258 0"},
      {"/* a */ b", "258 0"},
      {"a / b", "258 47 258 0"},
      {"a // b\nc", "258 258 0"},
      {"/* unterminated", "0"},
      {"@x #", "64 258 35 0"},
      // Bytes of 128 and above and NUL are characters no rule accepts.
      {"\xE1", "225 0"},
      {"if\xE1", "261 225 0"},
      {"a\xE8"
       "b",
       "258 232 258 0"},
      {"0x1F", "257 258 0"},
      {"1e", "257 258 0"},
  };
  for (auto& c : cases) EXPECT_EQ(lex(c.text), c.codes) << c.text;

  // A NUL inside the text is not its end.
  EXPECT_EQ(lex(string("a\0b", 3)), "258 1000 258 0");
  // It ends a comment or literal too, and is rejected there.
  EXPECT_EQ(lex(string("/* \0 */", 7)), "1000 42 47 0");
  EXPECT_EQ(lex(string("'\0'", 3)), "259 1000 259 0");
  EXPECT_EQ(lex(string()), "0");
}

TEST(OlekLex, LiteralValues) {
  struct {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"1.5e3 7 0.25 1.5.2", "257[1500] 257[7] 257[0.25] 257[1.5] 46 257[2] 0"},
      {"1e-999", "257[0] 0"},
      {"get_x _a1", "258[get_x] 258[_a1] 0"},
      {R"('a\'b' "c\td" 'e\nf' "g\\h")", "259[a'b] 259[ctd] 259[e\nf] 259[g\\h] 0"},
      {R"("x)", "259[x] 0"},
      {R"("x\)", "259[x] 0"},
      {R"(@'c:\dir\' @"a'b")", "259[c:\\dir\\] 259[a'b] 0"},
      {R"(@'open)", "259[open] 0"},
      {R"(@/x\/y/ @%x/y%)", "260[x\\/y] 260[x/y] 0"},
      {R"(@/a\)", "260[a\\] 0"},
      {R"(@/a\nb/)", "260[a\nb] 0"},
  };
  for (auto& c : cases) EXPECT_EQ(lex(c.text, true), c.tokens) << c.text;

  // Patterns go through the regular-expression engine's preparation.
  std::string folded = "260[" + std::string(mabo::RegularExpr::preparepattern("\\c-ab").cstr()) + "] 0";
  EXPECT_EQ(lex("@/\\c-ab/", true), folded);

  // Literals and names of any length, past the 128-character buffer.
  std::string name(300, 'n'), body(1000, 'q');
  EXPECT_EQ(lex(string(name.c_str()), true), "258[" + name + "] 0");
  EXPECT_EQ(lex(string(("'" + body + "'").c_str()), true), "259[" + body + "] 0");
}

// The cursor stands after the token, and after the blanks and comments
// behind it unless the token is a character of its own.
TEST(OlekLex, CursorAfterTokens) {
  struct {
    const char* text;
    int tokens;  // read this many
    int offset;
  } cases[] = {
      {";  x", 1, 1},  {"if  /* c */ x", 1, 12}, {"abc  x", 1, 5}, {"'s'  x", 1, 5},  {"12  x", 1, 4},
      {"==  x", 1, 4}, {">  x", 1, 3},           {"#  x", 1, 1},   {"\xE1  x", 1, 1}, {"  a", 0, 0},
  };
  for (auto& c : cases) {
    startcompilation(c.text);
    for (int i = 0; i < c.tokens; ++i) {
      yylex();
      delete yylval;
      yylval = nullptr;
    }
    EXPECT_EQ(cursoroffset(), c.offset) << c.text;
  }

  // readquoted stops after its terminator.
  startcompilation("ab\\'c' rest");
  EXPECT_EQ(readquoted('\''), "ab'c");
  EXPECT_EQ(cursoroffset(), 6);
}

TEST(OlekLex, NumberOutOfRange) {
  startcompilation("x = 1e999 ;");
  EXPECT_EQ(yylex(), IDENTIFIER);
  delete yylval;
  yylval = nullptr;
  EXPECT_EQ(yylex(), '=');
  try {
    yylex();
    FAIL() << "no error";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(e.message, "Number out of range");
    EXPECT_EQ(e.pos, 9);
  }
  EXPECT_EQ(yylval, nullptr);
}
