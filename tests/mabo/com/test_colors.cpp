/*
 * Checks colour values and their text forms: how makergb packs the three channels, and that each
 * named colour converts to its value and back in any letter case. It also checks how hex text
 * after '#' is read and written, and that the no-colour value reads and writes as "none". Round
 * trips feed colortostr output back into strtocolor.
 */
#include <gtest/gtest.h>

#include "mabo/com/colors.h"
#include "support/testsupport.h"

using mabo::string;

TEST(Color, Layout) {
  // Red goes in the low byte, green in the next and blue in the third, so 1,2,3 packs to 0x030201.
  Color c = makergb(1, 2, 3);
  EXPECT_EQ(c, 0x030201u);
  EXPECT_EQ(getred(c), 1);
  EXPECT_EQ(getgreen(c), 2);
  EXPECT_EQ(getblue(c), 3);
  EXPECT_EQ(NOCOLOR, 0x1fffffffu);
}

TEST(Color, EveryNameBothWays) {
  struct {
    const char* name;
    int r, g, b;
  } table[] = {{"Black", 0, 0, 0},       {"Maroon", 128, 0, 0},   {"Green", 0, 128, 0},     {"Olive", 128, 128, 0},
               {"Navy", 0, 0, 128},      {"Purple", 128, 0, 128}, {"Teal", 0, 128, 128},    {"Gray", 128, 128, 128},
               {"Silver", 192, 192, 192}, {"Red", 255, 0, 0},     {"Lime", 0, 255, 0},      {"Yellow", 255, 255, 0},
               {"Blue", 0, 0, 255},      {"Fuchsia", 255, 0, 255}, {"Aqua", 0, 255, 255},  {"White", 255, 255, 255},
               {"Brown", 128, 64, 0},    {"Pond", 64, 128, 0}};
  // The table must list every name, in the same order as colornames.
  ASSERT_EQ(sizeof table / sizeof table[0], size_t(gr::COLORNAMECOUNT));
  for (int i = 0; i < gr::COLORNAMECOUNT; ++i) {
    auto& t = table[i];
    Color c = makergb(t.r, t.g, t.b);
    EXPECT_STREQ(gr::colornames[i].name, t.name);
    EXPECT_EQ(gr::strtocolor(t.name), c) << t.name;
    EXPECT_EQ(gr::colortostr(c), t.name);
    string upper(t.name), lower(t.name);
    // Upper and lower case forms of each name read as the same colour.
    EXPECT_EQ(gr::strtocolor(upper.toupper()), c) << t.name;
    EXPECT_EQ(gr::strtocolor(lower.tolower()), c) << t.name;
  }
}

TEST(Color, HexForms) {
  struct {
    const char* text;
    Color expect;
  } cases[] = {
      {"#ff8000", makergb(255, 128, 0)},
      {"#FF8000", makergb(255, 128, 0)},
      {"#010203extra", makergb(1, 2, 3)},
      {"#GG0000", makergb((16 * 16 + 16) & 0xff, 0, 0)},  // no check: 'G' counts 16
      {"#", NOCOLOR},
      {"#12345", NOCOLOR},
      {"navy blue", NOCOLOR},
      {"", NOCOLOR},
      {"12", NOCOLOR},
      {"none", NOCOLOR},
  };
  // Six hex digits must follow '#'; anything after them is ignored, and a shorter run gives
  // NOCOLOR. For "#GG" the two 16s give 16 * 16 + 16 = 272, cut to the low byte, 16.
  for (auto& c : cases) EXPECT_EQ(gr::strtocolor(c.text), c.expect) << c.text;
  EXPECT_EQ(gr::strtocolor(static_cast<const char*>(nullptr)), NOCOLOR);
  EXPECT_EQ(gr::colortostr(makergb(1, 2, 3)), "#010203");
  EXPECT_EQ(gr::colortostr(makergb(0xab, 0xcd, 0xef)), "#ABCDEF");
  // The top byte is not written.
  EXPECT_EQ(gr::colortostr(0x01000000u | makergb(1, 2, 3)), "#010203");
}

TEST(Color, ValuesRoundTrip) {
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 51) {
        Color c = makergb(r, g, b);
        // Colours that match a name, such as 0,0,0, come back as the name (Black) and the rest as
        // hex; both forms must read back to the same value.
        EXPECT_EQ(gr::strtocolor(gr::colortostr(c)), c);
      }
}

TEST(Color, NoColourComesBackAsNoColour) {
  string text = gr::colortostr(NOCOLOR);
  EXPECT_EQ(text, "none");
  EXPECT_EQ(gr::strtocolor(text), NOCOLOR);
  // Files written before still read as they did.
  EXPECT_EQ(gr::strtocolor("#FFFFFF"), makergb(255, 255, 255));
}
