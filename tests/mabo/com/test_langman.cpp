/*
 * Tests the language manager, which loads key=value translation files and replaces $-marked words
 * in texts. The shared object is set up by init() and reached through instance; load and
 * loadlanguage act on it, while readfile, lookup and applycharmap are called on it directly. Each
 * test writes its files into a fresh folder with putfile before reading them. Keys starting with
 * '#' act as directives (id, charmap, include).
 */
#include <gtest/gtest.h>

#include <string>

#include "mabo/com/langman.h"
#include "support/testsupport.h"

using mabo::LanguageManager;
using mabo::sFile;
using mabo::string;
using mabotest::putfile;

namespace {

LanguageManager& global() {
  // init runs before every use so that instance is set before it is dereferenced.
  LanguageManager::init();
  return *LanguageManager::instance;
}

string tr(const char* text) { return LanguageManager::translate(text, '$'); }

}  // namespace

TEST(LanguageManager, LookupsAndFallbacks) {
  sFile dir = mabotest::freshfolder("lang1");
  putfile(dir.join("cz.lng"),
          "save=ulozit\nopen-file=otevrit soubor\nprice=5 EUR\n#id=CZ\nempty=\nx_y=underscore\n");
  global();
  LanguageManager::load(dir.join("cz.lng").cstr());
  EXPECT_EQ(global().id, "CZ");
  struct {
    const char *in, *out;
  } cases[] = {
      {"$Save", "Ulozit"},
      {"$save", "ulozit"},
      {"$open-file", "otevrit soubor"},
      {"$Export-midi", "Export midi"},
      {"Total: $price.", "Total: 5 EUR."},
      {"$x_y!", "underscore!"},
      {"$empty", "empty"},
      {"cost 5$", "cost 5"},
      {"a $ b", "a  b"},
      {"no markers", "no markers"},
      {"", ""},
      {"$save$price", "ulozit5 EUR"},
  };
  // A capital first letter finds the lowercase key and capitalises the result. A key with no
  // entry, or with an empty value, falls back to its text with dashes turned into spaces. A lone
  // marker is dropped.
  for (auto& c : cases) EXPECT_EQ(tr(c.in), c.out) << c.in;
  EXPECT_EQ(LanguageManager::translatekey("Open-file"), "Otevrit soubor");
  EXPECT_EQ(LanguageManager::translatekey("no-such-key"), "no such key");
  EXPECT_EQ(LanguageManager::keytext("a-b-c"), "a b c");
}

TEST(LanguageManager, FileFormat) {
  sFile dir = mabotest::freshfolder("lang2");
  putfile(dir.join("f.lng"),
          "lines=first|second\n"
          "bar=a\\|b\n"
          "slash=a\\\\b\n"
          "nl=x\\ny\r\n"
          "long=part one \\   \n part two\n"
          "dup=one\n"
          "other=o\n"
          "dup=two\n"
          "eq=a=b\n"
          " spaced key =v\n"
          "#charmap=axbc\n"
          "map=abcab\n"
          "Last=no line end");
  LanguageManager& m = global();
  m.readfile(dir.join("f.lng").cstr());
  EXPECT_EQ(m.table.get("lines"), "first\nsecond");
  EXPECT_EQ(m.table.get("bar"), "a|b");
  EXPECT_EQ(m.table.get("slash"), "a\\b");
  EXPECT_EQ(m.table.get("nl"), "x\ny");
  EXPECT_EQ(m.table.get("long"), "part one  part two");
  EXPECT_EQ(m.table.get("dup"), "two");
  // The later "dup" replaces the earlier one in its first slot: lines, bar, slash, nl and long
  // come before it, so its index is 5.
  EXPECT_EQ(m.table.indexof("dup"), 5);
  EXPECT_EQ(m.table.get("eq"), "a=b");
  EXPECT_EQ(m.table.get(" spaced key "), "v");
  EXPECT_EQ(m.table.get("Last"), "no line end");
  EXPECT_EQ(m.charmap, "axbc");
  // The charmap is read in pairs, a to x and b to c, so "abcab" becomes "xccxc".
  EXPECT_EQ(m.lookup("map"), "xccxc");
  EXPECT_EQ(m.lookup("missing-a"), "missing a");  // the fallback is not mapped
  m.charmap = "axb";
  // With the odd length of "axb" the unpaired b maps nothing: "abba" gives "xbbx".
  EXPECT_EQ(m.applycharmap("abba"), "xbbx");
}

TEST(LanguageManager, SecondFileReplacesTheTable) {
  sFile dir = mabotest::freshfolder("lang3");
  putfile(dir.join("a.lng"), "#id=A\n#charmap=ab\nonly-a=first\nboth=a\n");
  putfile(dir.join("b.lng"), "both=b\n");
  global();
  LanguageManager::load(dir.join("a.lng").cstr());
  EXPECT_EQ(tr("$only-a"), "first");
  LanguageManager::load(dir.join("b.lng").cstr());
  // The second load drops every key of the first file and clears the charmap.
  EXPECT_EQ(tr("$only-a"), "only a");
  EXPECT_EQ(tr("$both"), "b");
  EXPECT_EQ(global().charmap, "");
  EXPECT_EQ(global().id, "A");  // kept until a file sets it
  LanguageManager::load(dir.join("missing.lng").cstr());
  // A missing file leaves an empty table.
  EXPECT_EQ(global().table.count(), 0);
}

TEST(LanguageManager, IncludesAndCycles) {
  sFile dir = mabotest::freshfolder("lang4");
  mabotest::freshfolder("lang4\\sub");
  putfile(dir.join("main.lng"), "a=1\n#include=sub/part.lng\nafter=2\n#include=missing.lng\n#include=main.lng\nend=3\n");
  // Includes inside an included file are relative to the first file's folder.
  putfile(dir.join("sub").join("part.lng"), "p=part\n#include=loop.lng\n");
  putfile(dir.join("loop.lng"), "l=loop\n#include=sub/part.lng\n#include=loop.lng\n");
  LanguageManager& m = global();
  m.readfile(dir.join("main.lng").cstr());
  EXPECT_EQ(m.table.get("a"), "1");
  EXPECT_EQ(m.table.get("p"), "part");
  EXPECT_EQ(m.table.get("l"), "loop");
  EXPECT_EQ(m.table.get("after"), "2");
  EXPECT_EQ(m.table.get("end"), "3");
  // Including missing.lng adds nothing, and a file already on the include chain is not read again;
  // five keys remain.
  EXPECT_EQ(m.table.count(), 5);

  // A diamond (two files including the same one) is no cycle.
  putfile(dir.join("d.lng"), "#include=e.lng\n#include=f.lng\n");
  putfile(dir.join("e.lng"), "#include=g.lng\ne=1\n");
  putfile(dir.join("f.lng"), "#include=g.lng\nf=1\n");
  putfile(dir.join("g.lng"), "g=1\n");
  m.readfile(dir.join("d.lng").cstr());
  // readfile starts a new table, and g.lng is read through both paths, so only e, f and g are
  // counted.
  EXPECT_EQ(m.table.count(), 3);
}

TEST(LanguageManager, OnlyPlainLanguageNames) {
  sFile dir = mabotest::freshfolder("lang5");
  mabotest::freshfolder("lang5\\lang");
  putfile(dir.join("lang").join("en.lng"), "k=english\n");
  putfile(dir.join("secret.lng"), "k=outside\n");
  sFile langdir = dir.join("lang");
  ASSERT_TRUE(LanguageManager::loadlanguage(langdir, "en.lng"));
  EXPECT_EQ(tr("$k"), "english");
  // Rejected are path separators of either kind, a drive colon, "..", the empty name and even ".."
  // inside a name. Each refused load keeps the loaded language.
  const char* bad[] = {"..\\secret.lng", "../secret.lng", "sub/x", "C:x", "..", "", "a..b"};
  for (const char* b : bad) {
    EXPECT_FALSE(LanguageManager::isplainname(b)) << b;
    EXPECT_FALSE(LanguageManager::loadlanguage(langdir, b)) << b;
    EXPECT_EQ(tr("$k"), "english") << b;
  }
  EXPECT_TRUE(LanguageManager::isplainname(std::string(256, 'x').c_str()));
  // A name of 256 characters passes; one more is refused.
  EXPECT_FALSE(LanguageManager::isplainname(std::string(257, 'x').c_str()));
  EXPECT_TRUE(LanguageManager::isplainname("cz.lng"));
}
