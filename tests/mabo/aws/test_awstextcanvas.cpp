// Word-wrapped text on the headless canvas (8 pixels a character and 16
// high without a font; a headless font of size s is s high, s/2 a character).
#include <gtest/gtest.h>

#include <string>

#include "mabo/aws/awstextcanvas.h"
#include "mabo/aws/headless/hgraphics.h"
#include "support/testsupport.h"

using namespace aws;
using awh::HCanvas;
using awh::HFont;
using mabo::string;

namespace {

// Only the text lines of the log.
std::string texts(const HCanvas& dev) {
  std::string r;
  for (int i = 0; i < dev.log.count(); ++i)
    if (dev.log[i].beginswith("text ")) r += std::string(dev.log[i].cstr()) + "\n";
  return r;
}

HFont fontof(int size) {
  HFont f;
  f.size = size;
  return f;
}

}  // namespace

TEST(TextCanvas, TextSplitsAtBlanksAndWrapsAtTheWidth) {
  HCanvas dev;
  TextCanvas tc(dev.canvas(), 100);
  EXPECT_TRUE(tc.text(" \t\r\n\x01  "));  // blanks only: nothing placed
  tc.flush();
  EXPECT_EQ(dev.log.count(), 0);
  EXPECT_EQ(tc.getwritten(), 0);

  // The first word stands one space in as well; a line break is a blank.
  EXPECT_TRUE(tc.text("ab\ncd\tef"));
  tc.wrap();
  EXPECT_EQ(texts(dev), "text 8,0 'ab'\ntext 32,0 'cd'\ntext 56,0 'ef'\n");
  EXPECT_EQ(tc.getwritten(), 16);

  // Ending exactly at the width stays on the line; one pixel more wraps and
  // starts the new line at 0. A word wider than the line stands alone.
  HCanvas dev2;
  TextCanvas t2(dev2.canvas(), 100);
  EXPECT_TRUE(t2.textelem(0, "aaaaaaaaa"));  // 72
  EXPECT_TRUE(t2.textelem(20, "b"));         // ends at 100
  EXPECT_EQ(t2.getx(), 100);
  EXPECT_TRUE(t2.textelem(0, "c"));  // would end at 108
  EXPECT_TRUE(t2.textelem(13, "d"));  // ends at 8 + 13 + 8 = 29
  EXPECT_TRUE(t2.textelem(64, "e"));  // would end at 101
  EXPECT_TRUE(t2.textelem(0, "wwwwwwwwwwwwwwww"));
  t2.flush();  // without a limit the same as wrap
  EXPECT_EQ(texts(dev2),
            "text 0,0 'aaaaaaaaa'\ntext 92,0 'b'\n"
            "text 0,16 'c'\ntext 21,16 'd'\n"
            "text 0,32 'e'\n"
            "text 0,48 'wwwwwwwwwwwwwwww'\n");
}

TEST(TextCanvas, WrapAddsOneLineAndWordsShareTheirBottom) {
  HCanvas dev;
  TextCanvas tc(dev.canvas(), 500);
  tc.textelem(0, "x");
  tc.wrap();
  tc.wrap();  // an empty line adds nothing
  EXPECT_EQ(tc.getwritten(), 16);
  HFont f10 = fontof(10), f14 = fontof(14);
  tc.setfont(&f10);
  tc.putword(0, "ab");
  tc.setfont(&f14);
  tc.putword(0, "cd");
  EXPECT_EQ(tc.getx(), 24);  // 2 x 5 + 2 x 7
  dev.clearlog();
  tc.wrap();
  // Bottoms 16 + 14 below the origin: the 10-high word starts 4 lower.
  EXPECT_EQ(dev.logtext(),
            "font Headless 10 00000000\ntext 0,20 'ab'\n"
            "font Headless 14 00000000\ntext 10,16 'cd'\n");
  EXPECT_EQ(tc.getwritten(), 30);
}

TEST(TextCanvas, ColumnsWithTextElemX) {
  struct Case {
    int x;  // where the line stands before
    const char* log;
  } cases[] = {
      {47, "text 39,0 'a'\ntext 50,16 'b'\n"},  // 47 + 5 passes 50: next line, column 50
      {40, "text 32,0 'a'\ntext 50,0 'b'\n"},   // same line, column 50
      {45, "text 37,0 'a'\ntext 50,0 'b'\n"},
  };
  for (const Case& k : cases) {
    HCanvas dev;
    TextCanvas tc(dev.canvas(), 500);
    tc.putword(k.x - awh::CHARWI, "a");
    EXPECT_TRUE(tc.textelemx(5, 50, "b"));
    tc.flush();
    EXPECT_EQ(dev.logtext(), k.log) << k.x;
  }
}

TEST(TextCanvas, HeightLimitRefusesWordsBelowTheFlushedBlock) {
  HFont f20 = fontof(20), f10 = fontof(10), f12 = fontof(12);
  // 20 flushed and 10 waiting in the block, limit 40.
  auto prepare = [&](TextCanvas& tc) {
    tc.setfont(&f20);
    EXPECT_TRUE(tc.putword(0, "a"));
    tc.flush();
    tc.setfont(&f10);
    EXPECT_TRUE(tc.putword(0, "b"));
    tc.wrap();
    EXPECT_EQ(tc.getwritten(), 20);
    EXPECT_EQ(tc.getblockheight(), 10);
  };
  {
    HCanvas dev;
    TextCanvas tc(dev.canvas(), 1000, 40);
    prepare(tc);
    EXPECT_EQ(texts(dev), "text 0,0 'a'\n");  // the block waits for flush
    tc.setfont(&f12);
    EXPECT_FALSE(tc.putword(3, "c"));
    EXPECT_EQ(tc.getx(), 0);  // the refused word changed nothing
    tc.setfont(&f10);
    EXPECT_TRUE(tc.putword(0, "d"));
    EXPECT_TRUE(tc.putword(1, "e"));  // the current line does not count
    tc.setfont(&f12);
    EXPECT_FALSE(tc.putword(0, "c"));
    tc.flush();
    EXPECT_EQ(texts(dev), "text 0,0 'a'\ntext 0,20 'b'\ntext 0,30 'd'\ntext 6,30 'e'\n");
    EXPECT_EQ(tc.getwritten(), 40);
  }
  {
    HCanvas dev;
    TextCanvas tc(dev.canvas(), 1000, 40);
    prepare(tc);
    tc.flush();
    EXPECT_EQ(tc.getwritten(), 30);
    EXPECT_EQ(tc.getblockheight(), 0);
    tc.setfont(&f12);
    EXPECT_FALSE(tc.putword(0, "c"));
    tc.setfont(&f10);
    EXPECT_TRUE(tc.putword(0, "d"));
  }
}

TEST(TextCanvas, TextStopsAtTheFirstRefusedWord) {
  HCanvas dev;
  TextCanvas tc(dev.canvas(), 20, 16);
  // "aa" fills the first line; "bb" would start a second one below it.
  EXPECT_FALSE(tc.text("aa bb cc"));
  tc.flush();
  EXPECT_EQ(texts(dev), "text 0,0 'aa'\n");
  EXPECT_FALSE(tc.text("x"));  // the page is full
}

TEST(TextCanvas, TargetThatCannotMeasure) {
  MetaCanvas meta;
  TextCanvas tc(Canvas(meta.getsmartptr(), 0, 0), 100);
  try {
    tc.text("word");
    ADD_FAILURE() << "no error";
  } catch (mabo::XCallingOfAbstractMethod& e) {
    EXPECT_NE(e.getmessage().find("Funkce:RealCanvas::gettextwi;"), -1) << e.getmessage().cstr();
  }
  EXPECT_EQ(meta.getcount(), 0);
}
