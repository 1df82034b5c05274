/*
 * Checks the shared instruction table against fixed lists, one entry per opcode: its mnemonic, its
 * operand count and length, which operand slots are set, how many codes are loaded and which the
 * compiler never writes. It then checks which spellings findmnemonic accepts, including pushnum
 * and pushstr for pushobj and the exact-match refusals, and which codes count as jumps.
 */
#include "mabo/kelo/olek/klinstr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace kelo;

TEST(InstructionSet, Table) {
  // code, mnemonic and operand count as the compiler and the VM know them.
  const char* names[OPCODECOUNT] = {
      "END",     "cm",      "xcm",     "label",    "jmp",    "condjmp",  "condnotjmp", "pop",      "pushobj",
      "doret",   "co",      "getprop", "setprop",  "initprop", "assignprop", "deleteprops", "xgetprop", "jx",
      "jnx",     "pushthis", "pushnull", "pushsys", "pushlocals", "raise", "xraise",    "xchg",     "polypop",
      "pushparam", "pushtry", "poptry", "dup",      "move",   "find",     "join",       "callnear", "retnear",
      "fadd",    "fmul",    "fdiv",    "fsub",     "idiv",   "imod",     "cat",        "testeq",   "feq",
      "fneq",    "fgt",     "flt",     "fget",     "flet",   "faddc",    "fmulc",      "yield",    "comcnt",
      "NOCOMMAND"};
  const int counts[OPCODECOUNT] = {0, 2, 2, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 2, 1, 1,
                                   1, 0, 1, 2, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
  int loaded = 0;
  for (int c = 0; c < OPCODECOUNT; ++c) {
    const InstrDef& d = instrset[c];
    EXPECT_STREQ(d.mnemonic, names[c]) << c;
    EXPECT_EQ(d.count, counts[c]) << c;
    // The length is the opcode itself plus one per operand. For example, cm has 2 operands and a
    // length of 3.
    EXPECT_EQ(d.length, d.count + 1) << c;
    // An operand kind is set exactly in the first count slots, so both slots are checked for each
    // code.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(d.operands[i] != OPD_NONE, i < d.count) << c;
    loaded += d.loaded;
  }
  EXPECT_EQ(loaded, 51);
  // The codes the compiler never writes.
  std::set<std::string> unwritten;
  for (const InstrDef& d : instrset)
    if (!d.written) unwritten.insert(d.mnemonic);
  EXPECT_EQ(unwritten, (std::set<std::string>{"END", "label", "xgetprop", "jx", "xraise", "idiv", "fmulc", "comcnt",
                                               "NOCOMMAND"}));
}

TEST(InstructionSet, Spellings) {
  int accepted = 0;
  for (const InstrDef& d : instrset) {
    Assembly a;
    // Each accepted spelling must map back to the table entry it came from.
    if (findmnemonic(d.mnemonic, a)) {
      ++accepted;
      EXPECT_EQ(instrset[a.code].mnemonic, d.mnemonic);
    }
  }
  Assembly a;
  ASSERT_TRUE(findmnemonic("pushnum", a));
  EXPECT_EQ(a.code, OP_PUSHOBJ);
  EXPECT_EQ(a.operands[0], OPD_NUMCONST);
  ASSERT_TRUE(findmnemonic("pushstr", a));
  EXPECT_EQ(a.code, OP_PUSHOBJ);
  EXPECT_EQ(a.operands[0], OPD_STRCONST);
  // Of the 55 table names, the five refused below (pushobj, END, label, comcnt, NOCOMMAND) leave
  // 50 accepted; the pushnum and pushstr spellings make 52.
  EXPECT_EQ(accepted + 2, 52);  // 52 spellings for 51 codes
  // Matching is exact: an empty name, a different case or a trailing space are all refused.
  for (const char* refused : {"pushobj", "END", "label", "comcnt", "NOCOMMAND", "", "CM", "cm ", "Pushnum"})
    EXPECT_FALSE(findmnemonic(refused, a)) << refused;
  std::set<int> jumps;
  for (int c = 0; c < OPCODECOUNT; ++c)
    if (isjump(c)) jumps.insert(c);
  // The seven jump codes include pushtry and callnear, each of which has a single operand.
  EXPECT_EQ(jumps, (std::set<int>{OP_JMP, OP_CONDJMP, OP_CONDNOTJMP, OP_JX, OP_JNX, OP_PUSHTRY, OP_CALLNEAR}));
}
