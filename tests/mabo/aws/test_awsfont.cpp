// The XML form of fonts.
#include <gtest/gtest.h>

#include "mabo/aws/awsgr.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/xml.h"
#include "support/testsupport.h"

using awh::HFont;

// Each case is saved to XML and loaded into a fresh font, and describe() must match. The cases
// include an empty name, a negative size, bytes above 127 in the name, every flag set and NOCOLOR.
TEST(Fonts, SaveLoadRoundTrip) {
  struct Case {
    const char* name;
    int size;
    bool bold, underline, italic, strikeout;
    Color color;
  } cases[] = {
      {"Arial", 12, false, false, false, false, 0},
      {"Times New Roman", 9, true, false, true, false, makergb(0, 0, 128)},
      {"Courier", 48, false, true, false, true, makergb(1, 2, 3)},
      {"", 0, true, true, true, true, makergb(255, 128, 0)},
      {"P\xe9kn\xfd", -3, false, false, false, false, makergb(255, 255, 255)},  // 1250 bytes
      {"Symbol", 7, false, false, false, false, NOCOLOR},
  };
  for (const Case& k : cases) {
    HFont f;
    f.name = k.name;
    f.size = k.size;
    f.bold = k.bold;
    f.underline = k.underline;
    f.italic = k.italic;
    f.strikeout = k.strikeout;
    f.color = k.color;
    mabo::XMLNode node;
    f.save(node);
    // Flags are written as the text "1" or "0".
    EXPECT_EQ(node.getvarstring("bold"), k.bold ? "1" : "0");
    HFont g;
    g.load(node);
    EXPECT_EQ(g.describe(), f.describe());
  }
  HFont f;
  f.color = makergb(0, 0, 128);
  f.name = "Arial";
  f.size = 10;
  mabo::XMLNode node;
  f.save(node);
  EXPECT_EQ(node.getvarstring("name"), "Arial");
  EXPECT_EQ(node.getvarstring("size"), "10");
  // A colour with a known name, here makergb(0, 0, 128), is written as that name rather than as a
  // number.
  EXPECT_EQ(node.getvarstring("color"), "Navy");
}

// A decimal colour text is read from its leading digits, so 255 gives red and 65280 gives green.
// Names match without regard to case, and "#rrggbb" is read as hex. An empty or absent attribute
// gives 0, and an unknown word gives NOCOLOR.
TEST(Fonts, LoadReadsColoursAndDefaults) {
  struct Case {
    const char* color;  // null: attribute absent
    Color want;
  } cases[] = {
      {"255", makergb(255, 0, 0)},
      {"65280xyz", makergb(0, 255, 0)},  // the number the text begins with
      {"", 0},
      {nullptr, 0},
      {"Navy", makergb(0, 0, 128)},
      {"navy", makergb(0, 0, 128)},
      {"#102030", makergb(0x10, 0x20, 0x30)},
      {"nonsense", NOCOLOR},
  };
  for (const Case& k : cases) {
    mabo::XMLNode node;
    if (k.color) node.setvar("color", k.color);
    HFont f;
    // A value other than the expected one is set first, to show that load overwrites the colour
    // even when the attribute is absent.
    f.color = 77;
    f.load(node);
    EXPECT_EQ(f.color, k.want) << (k.color ? k.color : "(absent)");
  }
  // Missing and malformed attributes give the empty, zero and false values.
  mabo::XMLNode node;
  node.setvar("size", "big");
  node.setvar("bold", "yes");
  node.setvar("italic", "2");
  HFont f;
  f.name = "keep?";
  f.size = 5;
  f.bold = f.underline = f.strikeout = true;
  // Nothing set beforehand survives the load. The name, size, underline, strikeout and colour all
  // reset, bold "yes" reads as false, and only the numeric italic "2" counts as set.
  f.load(node);
  EXPECT_EQ(f.describe(), " 0 i 00000000");
}

// Mended: size="2147483647" (found by fuzzing the options file) overflowed
// the text width arithmetic; sizes are cut to 1000 points either way.
TEST(Fonts, HugeSizesAreClamped) {
  struct {
    const char* size;
    int want;
  } cases[] = {{"2147483647", 1000}, {"-2147483647", -1000}, {"1001", 1000}, {"1000", 1000}, {"12", 12}, {"-8", -8}};
  for (auto& c : cases) {
    mabo::XMLNode node;
    node.setvar("size", c.size);
    HFont f;
    f.load(node);
    EXPECT_EQ(f.size, c.want) << c.size;
    if (c.want > 0) {
      // For every positive size, including the clamped 1000, measuring a text must still give a
      // positive width.
      EXPECT_GT(f.getwi(mabo::string("wide text")), 0) << c.size;  // no overflow
    }
  }
}
