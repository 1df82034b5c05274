#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "mabo/kelo/olek/olekparse.h"
#include "support/testsupport.h"

using namespace kelo;

// Each action is written for one rule; the tables number the rules.
TEST(OlekActions, EveryActionIsBoundToItsRule) {
  ASSERT_EQ(grammarrulecount, int(std::size(yytab::yyrule)));
  for (int i = 0; i < grammarrulecount; ++i) {
    EXPECT_STREQ(grammarrules[i].text, yytab::yyrule[i]) << "rule " << i;
    if (i > 0) {
      EXPECT_TRUE(grammarrules[i].action) << grammarrules[i].text;
    }
  }
}

// The grammar's automaton: 220 rules and byacc's start rule, 492 states,
// 63 nonterminals and byacc's start symbol.
TEST(OlekActions, TableSizes) {
  EXPECT_EQ(std::size(yytab::yylen), 221u);
  EXPECT_EQ(std::size(yytab::yylhs), 221u);
  EXPECT_EQ(std::size(yytab::yydefred), 492u);
  EXPECT_EQ(std::size(yytab::yysindex), 492u);
  EXPECT_EQ(std::size(yytab::yydgoto), 63u);
  EXPECT_EQ(std::size(yytab::yytable), size_t(yytab::YYTABLESIZE + 1));
  EXPECT_EQ(std::size(yytab::yycheck), size_t(yytab::YYTABLESIZE + 1));
  EXPECT_EQ(yytab::YYERRCODE, 256);
  int nonterminals = 0;
  for (size_t i = yytab::YYMAXTOKEN + 1; i < std::size(yytab::yyname); ++i)
    if (yytab::yyname[i] && std::strcmp(yytab::yyname[i], "illegal-symbol") != 0) ++nonterminals;
  EXPECT_EQ(nonterminals, 64);
}

// Token codes the lexer returns, by the names the grammar gives them.
TEST(OlekActions, TokenCodes) {
  struct {
    int code;
    const char* name;
  } cases[] = {
      {0, "$end"},        {256, "error"},        {257, "NUMBER"},     {258, "IDENTIFIER"}, {259, "STRING"},
      {260, "REGEXP"},    {261, "K_IF"},         {275, "K_CATCH"},    {276, "K_SELECT"},   {279, "K_DEFAULT"},
      {280, "K_FINALLY"}, {289, "K_GET"},        {293, "K_DELEGATE"}, {294, "O_INC"},      {297, "O_PROP"},
      {298, "O_LT"},      {299, "O_GT"},         {300, "O_LE"},       {303, "O_IDEQ"},     {311, "O_NOT"},
      {312, "K_FALSE"},   {328, "K_INCLUDABLE"}, {'+', "'+'"},        {'{', "'{'"},
  };
  for (auto& c : cases) EXPECT_STREQ(yytab::yyname[c.code], c.name) << c.code;
}
