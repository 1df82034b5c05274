/*
 * Tests for splitting a text into items at a separator character. The splitting is done by
 * lineiter, linecount, textline and findline. A small helper collects every item that lineiter
 * yields, so the cases can be compared as whole vectors. Further tests cover items longer than one
 * piece, the iterator's reference to its text, and STRLIST, which owns and frees its texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/strlist.h"
#include "support/testsupport.h"

using mabo::lineiter;
using mabo::string;

namespace {
// The iterator is valid while an item is current, and next moves to the following item.
std::vector<std::string> items(const string& text, char sep) {
  std::vector<std::string> r;
  for (lineiter it(text, sep); it.valid; it.next()) r.push_back(it.item);
  return r;
}
}  // namespace

// An empty item between separators or at the start is kept, but one separator at the end adds no
// item. So "a;b;" has two items, while ";" still has one empty item.
TEST(StrList, SeparatedTexts) {
  typedef std::vector<std::string> V;
  struct {
    const char* text;
    V items;
  } cases[] = {
      {"a;b;c", {"a", "b", "c"}}, {"a;;c", {"a", "", "c"}}, {"a;b;", {"a", "b"}}, {";", {""}},
      {";;a", {"", "", "a"}},     {"", {}},                 {"abc", {"abc"}},
  };
  for (auto& c : cases) {
    string t(c.text);
    EXPECT_EQ(items(t, ';'), c.items) << c.text;
    EXPECT_EQ(mabo::linecount(t, ';'), int(c.items.size())) << c.text;
    // The loop runs one index past the last item, which checks that textline gives an empty text
    // for an index that is out of range.
    for (int i = 0; i <= int(c.items.size()); ++i)
      EXPECT_EQ(mabo::textline(t, i, ';'), i < int(c.items.size()) ? c.items[i].c_str() : "") << c.text << i;
  }
  EXPECT_EQ(mabo::linecount(string(), ';'), 0);
  lineiter none(string(), ';');
  EXPECT_FALSE(none.valid);
  EXPECT_STREQ(none.item, "");
  EXPECT_EQ(mabo::textline(string("a;b"), -1, ';'), "");
  EXPECT_NE(mabo::textline(string("a"), 3, ';').getbuf(), nullptr);  // "" with a block

  EXPECT_EQ(mabo::findline(string("a;b;c"), "b", ';'), 1);
  EXPECT_EQ(mabo::findline(string("a;b;c"), "d", ';'), -1);
  EXPECT_EQ(mabo::findline(string("a;;c"), "", ';'), 1);
  EXPECT_EQ(mabo::findline(string(), "", ';'), -1);
  EXPECT_EQ(mabo::linecount(string("x\ny\n"), '\n'), 2);
  EXPECT_EQ(mabo::textline(string("x\ny\n"), 1, '\n'), "y");

  // A NUL separator never splits and never steps past the end of the text.
  EXPECT_EQ(items(string("a;b"), '\0'), (V{"a;b"}));
}

// Items come out in pieces of at most 4095 characters. The 5000-character item therefore gives
// 4095 and then 905 characters before "y".
TEST(StrList, LongItemsComeOutInPieces) {
  std::string longitem(5000, 'x');
  auto v = items(string((longitem + ";y").c_str()), ';');
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].size(), 4095u);
  EXPECT_EQ(v[1].size(), 905u);
  EXPECT_EQ(v[2], "y");

  // A separator right after a full piece is skipped with it.
  std::string exact(4095, 'z');
  // The first ';' is consumed together with the full 4095-character piece, so only the second one
  // makes the empty item.
  v = items(string((exact + ";;w").c_str()), ';');
  EXPECT_EQ(v, (std::vector<std::string>{exact, "", "w"}));
  v = items(string((exact + "q").c_str()), ';');
  EXPECT_EQ(v, (std::vector<std::string>{exact, "q"}));
}

TEST(StrList, IteratorHoldsTheText) {
  string t("a;b");
  lineiter it(t, ';');
  // The count of 2 shows that the iterator holds its own reference to the text. Assigning to t
  // then leaves the iterator reading the old "a;b".
  EXPECT_EQ(t.getrec()->refcnt, 2);
  t = "changed";
  it.next();
  EXPECT_STREQ(it.item, "b");
}

TEST(StrList, OwnedTexts) {
  mabo::STRLIST l;
  EXPECT_EQ(l.find("a"), -1);
  // addcopy returns the index of the new item; find returns the first match, so the duplicate "a"
  // does not change the result.
  EXPECT_EQ(l.addcopy("a"), 0);
  l.add(mabo::strnew("b"));
  l.addcopy("a");
  EXPECT_EQ(l.find("a"), 0);
  EXPECT_EQ(l.find("b"), 1);
  EXPECT_EQ(l.find("c"), -1);
  l.erase(0);  // frees the text
  EXPECT_EQ(l.find("a"), 1);
  EXPECT_STREQ(l[0], "b");
  // The rest is freed by the destructor (the leak checker watches).
}
