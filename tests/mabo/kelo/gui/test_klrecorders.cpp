// The canvas recorders from scripts: a recording replayed twice and with
// texts replaced, moved and scaled canvases, running text set word by word
// onto the Test canvas (8 pixels a character, 16 high); and the origin of a
// scaling canvas whose factors leave nothing to divide by.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/kelo/gui/klprint.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "tests/mabo/kelo/gui/guitest.h"

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(ScriptRecorders, MetaSubAndResizeCanvases) {
  Lines got = guiscript::run("recorders", R"(var m = new MetaCanvas();
var mc = m.canvas;
mc.text(1, 2, "Hi");
mc.line(0, 0, 3, 3);
mc.text(5, 5, "Hi there");
var c = Test.canvas();
var s = new SubCanvas(c, 10, 20);
m.draw(c);
m.draw(s.canvas);
Test.note(Test.log());
m.replaceText("Hi", "Ho");
m.draw(new SubCanvas(s.canvas, 1, 1).canvas);
Test.note(Test.log());
var r = new ResizeCanvas(new SubCanvas(c, 100, 50).canvas, 0.5, 0.25);
r.canvas.line(0, 0, 8, 8);
var r2 = new ResizeCanvas(c, 3, 7);
r2.canvas.line(0, 0, 1, 1);
var r3 = new ResizeCanvas(new SubCanvas(c, 9, 9).canvas, 0, 0);
r3.canvas.line(4, 4, 4, 4);
Test.note(Test.log());
m = null;
try { mc.text(0, 0, "gone"); Test.note("taken"); } catch (e) { Test.note("refused"); }
)");
  ASSERT_EQ(got.size(), 4u) << testing::PrintToString(got);
  EXPECT_EQ(got[0],
            "text 1,2 'Hi'\nline 0,0,3,3\ntext 5,5 'Hi there'\n"
            "text 11,22 'Hi'\nline 10,20,13,23\ntext 15,25 'Hi there'\n")
      << "drawing keeps the recording";
  EXPECT_EQ(got[1], "text 12,23 'Ho'\nline 11,21,14,24\ntext 16,26 'Hi there'\n") << "whole texts only";
  // 8 × 0.5 = 4 and 8 × 0.25 = 2, added to 100,50; zero factors put the line at 0,0.
  EXPECT_EQ(got[2], "line 100,50,104,52\nline 0,0,3,7\nline 0,0,0,0\n");
  EXPECT_EQ(got[3], "refused") << "a Canvas on a recording that is gone";
}

// The recorder's origin is the canvas origin divided by the factor, truncated toward zero. 100 /
// 0.5 and 50 / 0.25 both give 200, and -7 / 2 and 7 / -2 both give -3. A zero factor gives 0. 100
// / 1e-9 is beyond int and gives 0, not a clamped value.
TEST(ScriptRecorders, ResizeOriginsWithoutUndefinedConversions) {
  kelo::Runtime rt;
  guitest::startgui(rt);
  awh::HCanvas device(40, 30, true);
  struct Case {
    int x, y;
    float fx, fy;
    int wantx, wanty;
  };
  const Case cases[] = {
      {100, 50, 0.5f, 0.25f, 200, 200}, {0, 0, 0.3f, 7.0f, 0, 0},     {-7, 7, 2.0f, -2.0f, -3, -3},
      {100, 50, 0.0f, 0.0f, 0, 0},      {0, 0, 0.0f, 0.0f, 0, 0},     {100, -50, 1e-9f, 1e-9f, 0, 0},
      {100, 50, 0.0f, 0.5f, 0, 100},
  };
  for (const Case& c : cases) {
    aws::Canvas on(device.canvas(), c.x, c.y);
    // The recorder is made with new and given up with release at the end of each case.
    auto* r = new kelo::klResizeCanvas(&rt, on, c.fx, c.fy);
    EXPECT_EQ(r->x, c.wantx) << c.x << " / " << c.fx;
    EXPECT_EQ(r->y, c.wanty) << c.y << " / " << c.fy;
    r->getcanvas().drawline(5, 5, 6, 6);  // adding to the origin stays in range
    r->release();
  }
}

// In the Test canvas, a word is 8 pixels per character and a line is 16 high. "a b" puts a blank
// before each word, so a is at 8 and b at 8 + 8 + 8 = 24. In the block canvas, 40 wide and 40
// high, "one" ends at 32, so two more characters with their blank would pass 40, and "two" starts
// the next line at x 0. "three" then raises TextCanvasPage, and the words already placed are only
// drawn at flush.
TEST(ScriptRecorders, TextCanvas) {
  Lines got = guiscript::run("textcanvas", R"(var c = Test.canvas();
var t = new TextCanvas(c, 40);
t.text("a b");
Test.note(Test.log());
t.wrap();
Test.note(Test.log());
t.text("x)" "\t" R"(y\nz");
t.flush();
Test.note(Test.log());
t.textElem(0, "ab");
t.textElemX(4, 2, "cd");
t.flush();
Test.note(Test.log());
var none = new TextCanvas(c, 40, 0);
try { none.text("word"); Test.note("placed"); } catch (e) { Test.note(e); }
var block = new TextCanvas(new SubCanvas(c, 0, 100).canvas, 40, 40);
try { block.text("one two three four"); } catch (e) { Test.note(e); }
Test.note(Test.log());
block.flush();
Test.note(Test.log());
var f = new Font();
f.size = 12;
block.font(f);
Test.note(Test.log());
)");
  ASSERT_EQ(got.size(), 9u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "") << "straight mode draws nothing before wrap";
  EXPECT_EQ(got[1], "text 8,0 'a'\ntext 24,0 'b'\n") << "one blank before each word, bottom at the line height";
  EXPECT_EQ(got[2], "text 8,16 'x'\ntext 24,16 'y'\ntext 0,32 'z'\n") << "a word after a wrap has no gap";
  EXPECT_EQ(got[3], "text 0,48 'ab'\ntext 2,64 'cd'\n") << "a column left of x starts a new line";
  // A third argument of 0 leaves no room for even one word.
  EXPECT_EQ(got[4], "TextCanvasPage");
  EXPECT_EQ(got[5], "TextCanvasPage");
  EXPECT_EQ(got[6], "") << "block mode draws at flush";
  EXPECT_EQ(got[7], "text 8,100 'one'\ntext 0,116 'two'\n") << "the words before the refused one stay";
  EXPECT_NE(got[8].find("font "), std::string::npos) << got[8];
}

// The SubCanvas origin sits at both ends of the int range. nextBand(2147483647) moves the origin's
// y from -2147483648 to -1, which shows in the last line of the log. The TextCanvas part uses a
// font of int-maximum size, so the line heights reach the top of the range.
TEST(ScriptRecorders, OriginsAndPositionsAtTheEndsOfTheIntRange) {
  Lines got = guiscript::run("recorderextremes", R"(var c = Test.canvas();
var s = new SubCanvas(c, 2147483647, -2147483648);
var sc = s.canvas;
sc.line(1, -1, 2, -2).rectangle(1, 1, 2, 2).text(1, 1, "t").drawRadio(1, 1, true);
sc.drawFrame(1, 1, 2, 2, "sunken");
sc.centerText(1, 1, 2, 2, "ab");
sc[1, 1] = "Red";
new SubCanvas(sc, 10, -10).canvas.line(0, 0, 0, 0);
sc.nextBand(2147483647).line(0, 0, 0, 0);
Test.note(Test.log());
var t = new TextCanvas(c, 40);
t.textElemX(0, 2147483647, "a");
t.textElem(2147483647, "b");
t.textElemX(-2147483648, -2147483648, "c");
t.textElem(-2147483648, "d");
t.wrap();
var f = new Font();
f.size = 2147483647;
t.font(f);
t.text("e f");
t.wrap();
t.text("g");
t.wrap();
var b = new TextCanvas(c, 40, 2147483647);
b.font(f);
try { b.text("h"); b.wrap(); b.flush(); b.text("i"); } catch (e) { Test.note(e); }
Test.note(Test.log());
)");
  // Three notes: the sub-canvas log, the TextCanvasPage error from the block, and the TextCanvas
  // log.
  ASSERT_EQ(got.size(), 3u) << testing::PrintToString(got);
  // Every point held to the int range: the origin's sum, a sub-canvas of a
  // sub-canvas, the centred text's place, the next band.
  EXPECT_EQ(got[0],
            "line 2147483647,-2147483648,2147483647,-2147483648\n"
            "rect 2147483647,-2147483647,2147483647,-2147483646\n"
            "text 2147483647,-2147483647 't'\n"
            "radio 2147483647,-2147483647 1\n"
            "frame 2147483647,-2147483647,2147483647,-2147483646 sunken\n"
            "cliptext 2147483641,-2147483648 [2147483647,-2147483647,2147483647,-2147483646] 'ab'\n"
            "pixel 2147483647,-2147483647 000000ff\n"
            "line 2147483647,-2147483648,2147483647,-2147483648\n"
            "nextband 2147483647 ''\n"
            "line 2147483647,-1,2147483647,-1\n");
  EXPECT_EQ(got[1], "TextCanvasPage") << "the second word passes the limit of the block";
  // Gaps, columns and line heights at the limits: the words stand at the
  // range's ends, the lines' bottoms stop at its top.
  EXPECT_EQ(got[2],
            "text 2147483647,0 'a'\ntext 0,16 'b'\ntext -2147483648,32 'c'\ntext -2147483648,32 'd'\n"
            "font Headless 2147483647 00000000\nfont Headless 2147483647 00000000\n"
            "text 0,0 'e'\ntext 0,0 'f'\ntext 0,0 'g'\n"
            "font Headless 2147483647 00000000\nfont Headless 2147483647 00000000\ntext 0,0 'h'\n");
}
