// The texts the file dialogs share: the filter entries (translated only for
// the open dialog) and the result of a multiple choice.
#include <gtest/gtest.h>

#include "mabo/aws/awsfiledlg.h"
#include "stdsupport.h"

namespace {

using aws::filterentries;
using aws::selectionresult;

std::vector<std::string> list(const mabo::Strings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.count(); ++i) out.push_back(s[i].cstr());
  return out;
}

TEST(FileDialogTexts, FilterEntries) {
  stdtest::Language lang("scores=Partituren\n");
  using V = std::vector<std::string>;
  EXPECT_EQ(list(filterentries("Scores|*.xml", false)), (V{"Scores", "*.xml"}));
  EXPECT_EQ(list(filterentries("Scores~*.xml|All~*.*", false)), (V{"Scores", "*.xml", "All", "*.*"}));
  EXPECT_EQ(list(filterentries("", true)), V{});
  // Open dialogs translate the descriptions, save dialogs keep the key text.
  EXPECT_EQ(list(filterentries("$scores|*.xml", true)), (V{"Partituren", "*.xml"}));
  EXPECT_EQ(list(filterentries("$scores|*.xml", false)), (V{"$scores", "*.xml"}));
}

TEST(FileDialogTexts, MultipleChoiceResult) {
  mabo::Strings three, one;
  three.add("a.xml");
  three.add("b.xml");
  three.add("c.xml");
  one.add("a.xml");
  EXPECT_EQ(selectionresult("C:\\m", three), "C:\\m\\a.xml\nC:\\m\\b.xml\nC:\\m\\c.xml\n");
  EXPECT_EQ(selectionresult("C:\\m", one), "C:\\m\\a.xml");
  EXPECT_EQ(selectionresult("C:\\", one), "C:\\a.xml");
}

}  // namespace
