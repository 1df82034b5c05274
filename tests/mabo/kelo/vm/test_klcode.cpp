/*
 * These tests check how Code::load turns the text of one "code" ... "end" block into instruction
 * words, read back as text by decode. During loading, pushnum and pushstr become pushobj with a
 * constant object, names are entered in idents, constant doubles go into numbers, and jumps to
 * labels become relative offsets. The Loader fixture gives each load a fresh Code and records
 * where the text cursor stopped. Format errors are checked through kelotest with their message and
 * character offset.
 */
#include "mabo/kelo/vm/klcode.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "mabo/com/utils.h"
#include "mabo/kelo/olek/klinstr.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;

namespace {

typedef std::vector<std::string> Words;

// The loaded words as texts: a mnemonic per opcode word, then the operands
// (ints in decimal, names as they are, constants as "n:" or "s:" and their
// text, doubles as "d:" and the value).
Words decode(const Code& code) {
  Words r;
  const Instruction* w = code.start();
  // The loop steps by d.length, which counts the opcode word together with its operand words.
  for (int i = 0; i < code.words.count();) {
    const InstrDef& d = instrset[w[i]];
    r.push_back(d.mnemonic);
    for (int k = 0; k < d.count; ++k) {
      Instruction v = w[i + 1 + k];
      switch (d.operands[k]) {
        case OPD_NAME:
          r.push_back(reinterpret_cast<const char*>(v));
          break;
        case OPD_CONSTANT: {
          klObject* o = reinterpret_cast<klObject*>(v);
          // A constant word holds a klObject pointer, and klNumber marks the numeric constants.
          r.push_back((dynamic_cast<klNumber*>(o) ? "n:" : "s:") + std::string(o->tostring().cstr()));
          break;
        }
        case OPD_DOUBLE:
          r.push_back("d:" + std::string(mabo::floattostr(*reinterpret_cast<double*>(v)).cstr()));
          break;
        default:
          r.push_back(std::to_string(v));
      }
    }
    i += d.length;
  }
  return r;
}

struct Loader : ::testing::Test {
  // Loads one block and returns its words.
  Words load(const char* text) {
    // A fresh Code for each load keeps idents, consts and numbers limited to the current block.
    code = std::make_unique<Code>(&rt);
    gram::TextCursor c(text);
    code->load(c);
    rest = c.cur;
    return decode(*code);
  }
  void expecterror(const char* text, const std::string& msg, int offset) {
    kelotest::expectanal(
        text,
        [this](gram::TextCursor& c) {
          Code k(&rt);
          k.load(c);
        },
        msg, offset);
  }

  Runtime rt;
  std::unique_ptr<Code> code;
  const char* rest = nullptr;
};

}  // namespace

TEST_F(Loader, Operands) {
  const char* text =
      "code\n"
      "cm op:add 1\n"
      "xcm @init_instance:Base 0\n"
      "pushnum 0.5\n"
      "pushnum -1\n"
      "pushnum .25\n"
      "pushstr \"a\\nb\\\"c\\\\\"\n"
      "find 101 x\n"
      "find 011 counter\n"
      "find y\n"
      "faddc -1\n"
      "fmulc 2.5\n"
      "xchg 1 2\n"
      "move 2 4 ignored\n"
      "getprop @funcparent\n"
      "pushnull\n"
      "end\n"
      "after";
  // pushnum and pushstr both load as pushobj. A find mask is read with its first digit as bit 0,
  // so "101" gives 5 and "011" gives 6; without a mask the value is 0. The extra word after move's
  // operands is ignored, and END closes the words.
  EXPECT_EQ(load(text), (Words{"cm",      "op:add",   "1",       "xcm",         "@init_instance:Base",
                               "0",       "pushobj",  "n:0.5",   "pushobj",     "n:-1",
                               "pushobj", "n:0.25",   "pushobj", "s:a\nb\"c\\", "find",
                               "5",       "x",        "find",    "6",           "counter",
                               "find",    "0",        "y",       "faddc",       "d:-1",
                               "fmulc",   "d:2.5",    "xchg",    "1",           "2",
                               "move",    "2",        "4",       "getprop",     "@funcparent",
                               "pushnull", "END"}));
  EXPECT_STREQ(rest, "after");
  // Every identifier has its own entry; constants one reference each.
  EXPECT_EQ(code->idents.count(), 6);
  EXPECT_EQ(code->consts.count(), 4);
  for (klObject* o : code->consts) EXPECT_EQ(o->refcnt, 1);
  EXPECT_EQ(code->numbers.count(), 2);
}

TEST_F(Loader, Jumps) {
  // pushnull 0, jmp 1, jmp 3, condjmp 5, pushtry 7, END 9.
  const char* text =
      "code\n"
      "@1:\n"
      "pushnull\n"
      "jmp 2\n"
      "jmp @1\n"
      "@3:\n"
      "condjmp 3\n"
      "@1:\n"
      "pushtry @3\n"
      "@2:\n"
      "end\n";
  // An offset is the label's word position minus the jump's own position. Trace: jmp 2 at 1 goes
  // to 9, giving 8. jmp @1 at 3 goes to the first @1 at 0, the one defined so far, giving -3.
  // pushtry @3 at 7 goes to 5, giving -2.
  EXPECT_EQ(load(text), (Words{"pushnull", "jmp", "8", "jmp", "-3", "condjmp", "0", "pushtry", "-2", "END"}));
  // Every jumping code is patched the same way.
  for (const char* j : {"jmp", "condjmp", "condnotjmp", "jx", "jnx", "pushtry", "callnear"}) {
    std::string t = std::string("code\npop\n") + j + " 4\npop\n@4:\nend\n";
    // pop takes word 0, the jump takes words 1 and 2, and @4 falls at word 4 after the second pop,
    // so the offset is 4 - 1 = 3.
    EXPECT_EQ(load(t.c_str()), (Words{"pop", j, "3", "pop", "END"})) << j;
  }
}

TEST_F(Loader, BlockEnds) {
  EXPECT_EQ(load("code\nend\n"), (Words{"END"}));
  EXPECT_EQ(code->words.count(), 1);
  // The rest of the "code" line, comment lines and blank lines are skipped. A line starting with
  // "end", here "endfoo", also ends the block, and the cursor stops on the following line.
  EXPECT_EQ(load("code rest of line\n; comment\n\n \t\r\npop\nendfoo\npop\n"), (Words{"pop", "END"}));
  EXPECT_STREQ(rest, "pop\n");
  EXPECT_EQ(load("code\npop\n@7:"), (Words{"pop", "END"}));  // the end of the text ends the block
  EXPECT_STREQ(rest, "");
  // A carriage return before the line feed does no harm.
  EXPECT_EQ(load("code\r\ngetprop x\r\ndup 2\r\nend\r\n"), (Words{"getprop", "x", "dup", "2", "END"}));
}

TEST_F(Loader, EveryMnemonicReadsBack) {
  for (int c = 0; c < OPCODECOUNT; ++c) {
    const InstrDef& d = instrset[c];
    // pushobj is never written in text; it is only produced from pushnum and pushstr. Operands of
    // other kinds get "1", which label @1 resolves for jump operands.
    if (!d.loaded || c == OP_PUSHOBJ) continue;
    std::string line = d.mnemonic;
    for (int k = 0; k < d.count; ++k) {
      switch (d.operands[k]) {
        case OPD_NAME: line += " n"; break;
        case OPD_MASK: line += " 011"; break;
        case OPD_DOUBLE: line += " 1.5"; break;
        default: line += " 1";
      }
    }
    std::string t = "code\n" + line + "\n@1:\nend\n";
    Words w = load(t.c_str());
    // One word per opcode and operand word, plus the END.
    ASSERT_EQ(int(w.size()), d.length + 1) << line;
    EXPECT_EQ(w[0], d.mnemonic);
    EXPECT_EQ(code->start()[0], c);
  }
  EXPECT_EQ(load("code\npushnum 1\npushstr \"1\"\nend\n"), (Words{"pushobj", "n:1", "pushobj", "s:1", "END"}));
}

TEST_F(Loader, NumbersReadBackExactly) {
  // Written as the compiler writes them: the shortest fixed text.
  double values[] = {3, 100, -1, 0.5, 0.1, 1234567.5, 1e-7, 1.0 / 3, 0.1 + 0.2, 2.0 / 3, 1e22, 123456789.12345678,
                     9007199254740993.0, 2.2250738585072014e-308, 4.9e-324, 1.7976931348623157e308, -0.0};
  for (double v : values) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    *res.ptr = 0;
    std::string t = std::string("code\npushnum ") + buf + "\nfaddc " + buf + "\nend\n";
    load(t.c_str());
    double got = code->consts[0]->tofloat();
    double* d = code->numbers[0];
    // The bytes are compared with memcmp so that the sign of -0.0 and the exact bits count.
    // pushnum and faddc each check their own store.
    EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << buf;
    EXPECT_EQ(std::memcmp(d, &v, sizeof v), 0) << buf;
  }
  // Beyond the double range, as strtod reads it.
  load("code\npushnum 1e999\nend\n");
  EXPECT_EQ(code->consts[0]->tofloat(), HUGE_VAL);
}

// Offsets count characters from the start of the text. "code\n" is 5 characters, so mnemonic
// errors are at 5 and a missing name after "getprop" is at 12. Leading blanks give an empty
// mnemonic. Mnemonics are case-sensitive. An unterminated string runs to the end of the text, at
// 22.
TEST_F(Loader, FormatErrors) {
  struct {
    const char* text;
    std::string msg;
    int offset;
  } cases[] = {
      {" code\nend\n", "code expected", 0},
      {"cod\n", "code expected", 0},
      {"code\npushobj 1\n", "Unknown instruction:pushobj", 5},
      {"code\nEND\n", "Unknown instruction:END", 5},
      {"code\nlabel 1\n", "Unknown instruction:label", 5},
      {"code\ncomcnt\n", "Unknown instruction:comcnt", 5},
      {"code\nNOCOMMAND\n", "Unknown instruction:NOCOMMAND", 5},
      {"code\n pop\n", "Unknown instruction:", 5},
      {"code\n\tpop\n", "Unknown instruction:", 5},
      {"code\nPop\n", "Unknown instruction:Pop", 5},
      {"code\ncm\top:add 1\n", "Identifier expected", 7},
      {"code\ngetprop\n", "Identifier expected", 12},
      {"code\ngetprop", "Identifier expected", 12},
      {"code\ncm f\n", "Integer expected", 9},
      {"code\ndup x\n", "Integer expected", 9},
      {"code\njmp @\n", "Integer expected", 10},
      {"code\ndup -1\n", "Integer expected", 9},
      {"code\npushnum +1\n", "Number expected", 13},
      {"code\npushnum x\n", "Number expected", 13},
      {"code\npushnum -\n", "Number expected", 13},
      {"code\nfaddc\n", "Number expected", 10},
      {"code\npushstr abc\n", "\" expected", 13},
      {"code\npushstr \"abc\nend\n", "\" expected", 22},
  };
  for (auto& c : cases) expecterror(c.text, c.msg, c.offset);
}

TEST_F(Loader, LongMnemonicIsRefused) {
  std::string word(300, 'a');
  std::string t = "code\n" + word + " 1\nend\n";
  // The message quotes at most 255 characters of the word. A word of exactly 255 known characters
  // is still rejected.
  expecterror(t.c_str(), "Unknown instruction:" + std::string(255, 'a'), 5);
  std::string max(255, 'p');
  t = "code\n" + max + "\nend\n";
  expecterror(t.c_str(), "Unknown instruction:" + max, 5);
}

TEST_F(Loader, MissingLabel) {
  // A jump to a label that is never defined raises an MError naming the label.
  kelotest::expectmerror([this] { load("code\njmp 9\n@8:\nend\n"); }, "Label not found:9");
  kelotest::expectmerror([this] { load("code\ncallnear 12\nend\n"); }, "Label not found:12");
}

TEST_F(Loader, LongIdentifiersAreCut) {
  std::string name(300, 'n');
  std::string t = "code\ncm " + name + " 1\nend\n";
  // Identifiers longer than 255 characters are truncated to their first 255.
  Words w = load(t.c_str());
  EXPECT_EQ(w, (Words{"cm", std::string(255, 'n'), "1", "END"}));
}

TEST_F(Loader, ConstantsAreReleasedWithTheCode) {
  load("code\npushstr \"x\"\npushnum 1\nend\n");
  klObject* s = code->consts[0];
  s->addref();
  code.reset();
  // The Code holds one reference per constant and drops it when destroyed, which leaves only the
  // test's extra reference.
  EXPECT_EQ(s->refcnt, 1);
  s->release();
}
