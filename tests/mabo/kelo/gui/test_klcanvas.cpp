// The script Canvas, Font and Picture through scripts run by the
// application harness: calls against the device's log and pixels, the
// natives that return this for chaining, aligned text and its options,
// band origins, repeatable random lines, kept Canvas objects answering no
// match once their device ended; fonts and their saved form; pictures
// made, cloned, stretched, loaded and saved, with load errors as script
// exceptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testsupport.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

using Lines = std::vector<std::string>;

// A statement run in a try block: "no match" for the error of a call
// that no native took.
std::string tried(const std::string& statement) {
  // Test.note follows the statement inside the try, so it runs only when the statement did not
  // throw. Each call therefore adds exactly one line to the output: "taken" or "refused".
  return "try { " + statement + " Test.note(\"taken\"); } catch (e) { Test.note(\"refused\"); }\n";
}

}  // namespace

// Each native in the first three chains returns c, so each === check is true. bg with an unknown
// name still logs an entry, and drawFrame with "Sunken" is not matched as sunken and logs as
// raised.
TEST(ScriptCanvas, CallsAgainstTheLogAndChaining) {
  Lines got = guiscript::run("canvaslog", R"(var c = Test.canvas();
var f = new Font();
f.size = 12;
Test.note(c.fg("Red").bg("no such colour").penwi(2).line(1, 2, 3, 4).rectangle(5, 6, 7, 8) === c);
Test.note(c.ellipse(1, 1, 4, 4).text(2, 3, "hi").font(f).drawRadio(1, 2, true).drawCheck(3, 4, null) === c);
Test.note(c.drawFrame(0, 0, 9, 9, "sunken").drawFrame(0, 0, 9, 9, "Sunken") === c);
Test.note("" + c.textwi("abc") + "," + c.texthi("abc"));
Test.note(Test.log());
Test.note(c.drawSelection(0, 0, 1, 1));
Test.note(c.randomLine(0, 0, 3, 0));
Test.note(c.floodFill(2, 3, "border", "Blue"));
Test.note(Test.log());
)");
  ASSERT_EQ(got.size(), 9u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "true");
  EXPECT_EQ(got[1], "true");
  EXPECT_EQ(got[2], "true");
  // With the size 12 font set on the canvas, a character is 12 / 2 = 6 wide, so "abc" is 3 x 6 =
  // 18 wide and 12 high.
  EXPECT_EQ(got[3], "18,12") << "measured in the font set: size / 2 a character, size high";
  EXPECT_EQ(got[4],
            "fg 000000ff\nbg 1fffffff\npenwi 2\nline 1,2,3,4\nrect 5,6,7,8\nellipse 1,1,4,4\ntext 2,3 'hi'\n"
            "font Headless 12 00000000\nradio 1,2 1\ncheck 3,4 0\nframe 0,0,9,9 sunken\nframe 0,0,9,9 raised\n");
  // drawSelection, randomLine and floodFill do not hand back the canvas, and their results note as
  // false.
  EXPECT_EQ(got[5], "false");
  EXPECT_EQ(got[6], "false");
  EXPECT_EQ(got[7], "false");
  // This is a search, not a comparison: only the flood entry and its colour are checked in this
  // log.
  EXPECT_NE(got[8].find("flood 2,3 border 00ff0000\n"), std::string::npos) << got[8];
}

// Centred, "ab" sits at x = (40 - 16) / 2 = 12 and y = (30 - 16) / 2 = 7. With clip null, "wide
// text" is 9 x 8 = 72 wide, so x = (8 - 72) / 2 = -32, and a plain text entry is logged instead of
// cliptext.
TEST(ScriptCanvas, AlignedTextAndItsOptions) {
  // The canvas measures 8 pixels a character and 16 high: "ab" is 16 x 16
  // in the rectangle 0,0 .. 40,30.
  Lines got = guiscript::run("canvascenter", R"(var c = Test.canvas();
c.centerText(0, 0, 40, 30, "ab");
c.centerText(0, 0, 40, 30, "ab", new Store());
c.centerText(40, 30, 0, 0, "ab", new (centerx = null));
c.centerText(0, 0, 40, 30, "ab", new (centery = null, clip = 0));
c.centerText(0, 0, 8, 30, "wide text", new (clip = null));
Test.note(Test.log());
Test.note(c.centerText(0, 0, 1, 1, "x", new Store()) === c);
)");
  ASSERT_EQ(got.size(), 2u);
  // The empty Store centres as with no options. The reversed rectangle with centerx null starts
  // the text at its smaller x, 0, while the clip is logged as given. centery null puts the text at
  // the top, and clip 0 still clips.
  EXPECT_EQ(got[0],
            "cliptext 12,7 [0,0,40,30] 'ab'\n"
            "cliptext 12,7 [0,0,40,30] 'ab'\n"
            "cliptext 0,7 [40,30,0,0] 'ab'\n"
            "cliptext 12,0 [0,0,40,30] 'ab'\n"
            "text -32,7 'wide text'\n");
  EXPECT_EQ(got[1], "true");
}

// A band's origin adds up along the chain: b lies 10 below c and d 5 below b, so their lines at y
// 0 are logged at 10 and 15.
TEST(ScriptCanvas, BandsPixelsAndRandomLines) {
  Lines got = guiscript::run("canvasbands", R"(var c = Test.canvas();
var b = c.nextBand(10);
var d = b.nextBand(5, "named");
Test.note(b === c);
b.line(0, 0, 1, 0);
d.line(0, 0, 1, 0);
c.line(0, 0, 1, 0);
Test.note(Test.log());
Test.note(c[3, 4] = "Lime");
Test.note(c[3, 4]);
Test.note(c[4, 4] = "not a colour");
Test.note(c[4, 4]);
Test.note(c[4, 5]);
c.randomLine(0, 20, 9, 20);
var first = "";
for (var x = 0; x < 10; x++) first = first + c[x, 20] + ";";
c.randomLine(0, 21, 9, 21);
var second = "";
for (var x = 0; x < 10; x++) second = second + c[x, 21] + ";";
Test.note(first == second);
Test.note(first == "#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;#FFFFFF;");
)");
  // got[6], the pixel 4,5 that nothing set, is not checked.
  ASSERT_EQ(got.size(), 9u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "false") << "a band is a new Canvas object";
  EXPECT_EQ(got[1], "nextband 10 ''\nnextband 5 'named'\nline 0,10,1,10\nline 0,15,1,15\nline 0,0,1,0\n")
      << "this keeps its origin";
  EXPECT_EQ(got[2], "Lime");
  EXPECT_EQ(got[3], "Lime");
  EXPECT_EQ(got[4], "not a colour") << "the text as given";
  EXPECT_EQ(got[5], "none") << "an unknown colour is no colour";
  // Two random lines of equal length draw the same colours, and those colours are not all white.
  EXPECT_EQ(got[7], "true") << "every random line shows the same colours";
  EXPECT_EQ(got[8], "false");
}

// Once Test.endcanvas ends the device, c refuses each later call. A picture's canvas is refused
// after hflip too: pc set 1,1 before the flip, which in a 4 wide picture moves to x = 4 - 1 - 1 =
// 2. A fresh canvas therefore reads Red at 2,1, and at 0,0 as set through again.
TEST(ScriptCanvas, KeptCanvasesAnswerNoMatchOnceTheirDeviceEnded) {
  Lines got = guiscript::run("canvaskept",
                             "var c = Test.canvas();\n" + tried("c.line(0, 0, 1, 1);") + "Test.endcanvas();\n" +
                                 tried("c.line(0, 0, 1, 1);") + tried("c.textwi(\"a\");") +
                                 tried("var b = c.nextBand(3);") +
                                 "var p = new Picture();\np.W = 4;\np.H = 4;\nvar pc = p.canvas;\n" +
                                 tried("pc[1, 1] = \"Red\";") + "p.hflip();\n" + tried("pc[1, 1] = \"Red\";") +
                                 tried("p.draw(0, 0, pc);") + "var again = p.canvas;\n" +
                                 tried("again[0, 0] = \"Red\";") + "var last = p.canvas;\nTest.note(last[2, 1] + last[0, 0]);\n");
  EXPECT_EQ(got, (Lines{"taken", "refused", "refused", "refused", "taken", "refused", "refused", "taken", "RedRed"}));
}

// Font flags read as truths: 1, true and "yes" give true, and null gives false. Loading g's saved
// node copies its values into f without tying the two, so f.size = 20 leaves g at 14. At size 20 a
// character is 20 / 2 = 10 wide, so "abcd" is 40.
TEST(ScriptFont, DefaultTextSavedFormAndIndependence) {
  Lines got = guiscript::run("fonts", R"(var f = new Font();
Test.note(f);
var g = new Font();
g.name = "Serif";
g.size = 14;
g.bold = 1;
g.italic = true;
g.underline = "yes";
g.strikeout = null;
Test.note("" + f + "|" + g);
Test.note(g.bold); Test.note(g.italic); Test.note(g.underline); Test.note(g.strikeout);
var n = new XMLNode();
g.save(n);
n.setVar("color", "Red");
f.load(n);
var m = new XMLNode();
f.save(m);
f.size = 20;
Test.note("" + f + "|" + g + "|" + m.getVar("color") + "|" + m.getVar("italic"));
Test.note(f.bold); Test.note(f.underline);
Test.note("" + f.getHeight() + "," + f.getWidth("abcd"));
Test.note(f.edit());
)");
  EXPECT_EQ(got, (Lines{"Headless 10", "Headless 10|Serif 14", "true", "true", "true", "false", "Serif 20|Serif 14|Red|1",
                        "true", "true", "20,40", "false"}));
}

// The 10 x 20 picture is flipped twice, so both set pixels are back in place. An unset pixel of a
// new picture reads White.
TEST(ScriptPicture, NewCloneStretchAndFiles) {
  Lines got = guiscript::run("pictures", R"(var p = new Picture();
Test.note("" + p.W + "x" + p.H);
p.W = 10;
p.H = 20;
var pc = p.canvas;
pc[2, 3] = "Red";
pc[9, 19] = "Blue";
p.vflip();
p.vflip();
var q = p.clone();
Test.note("" + q.W + "x" + q.H + " " + q.canvas[2, 3] + " " + q.canvas[9, 19] + " " + q.canvas[0, 0]);
q.canvas[2, 3] = "Lime";
Test.note(q.canvas[2, 3] + " " + p.canvas[2, 3]);
var c = Test.canvas();
p.stretch(5, 6, 1, 1, c);
Test.note(c[5, 6] + " " + c[6, 6] + " " + c[5, 7]);
p.stretchRectangle(20, 0, 2, 2, 2, 3, 1, 1, c);
Test.note(c[20, 0] + c[21, 1] + " " + c[22, 0]);
p.draw(30, 10, c);
Test.note(c[32, 13]);
p.stretch(0, 0, 2147483647, 2147483647, c);
Test.note(c[0, 0] + " " + c[39, 29]);
)");
  ASSERT_EQ(got.size(), 7u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "0x0");
  EXPECT_EQ(got[1], "10x20 Red Blue White");
  EXPECT_EQ(got[2], "Lime Red") << "the clone changes alone";
  EXPECT_EQ(got[3], "White none none") << "a 1 x 1 stretch fills one pixel";
  // The destination 20,0 sized 2 x 2 takes the 1 x 1 source at 2,3, which is the red pixel. So
  // 20,0 and 21,1 are red, and 22,0 lies outside.
  EXPECT_EQ(got[4], "RedRed none") << "the destination first, then the part of the picture";
  // draw puts picture pixel 2,3 at 30 + 2, 10 + 3.
  EXPECT_EQ(got[5], "Red") << "drawn with its top-left at the point";
  EXPECT_EQ(got[6], "White White") << "a stretch as large as an int draws only what the canvas shows";
}

// Loading and saving: every failure of the picture is a script exception
// with its text, and the picture keeps what it had.
TEST(ScriptPicture, FilesAndTheirErrors) {
  // The file starts like a bitmap but holds none, so it opens yet cannot load.
  mabo::sFile dir = mabotest::freshfolder("picturefiles");
  mabotest::putfile(dir.join("bad.bmp"), "BM not really a bitmap");
  auto file = [&](const char* name) { return kelotest::scriptpath(dir.join(name)); };
  Lines got = guiscript::run("picturefiles", "var p = new Picture();\np.W = 3;\np.H = 2;\np.canvas[1, 1] = \"Red\";\n"
                             "p.save(" + file("saved.hpic") + ");\n"
                             "var q = new Picture();\nq.load(" + file("saved.hpic") + ");\n"
                             "Test.note(\"\" + q.W + \"x\" + q.H + \" \" + q.canvas[1, 1]);\n"
                             "try { q.load(" + file("missing.bmp") + "); } catch (e) { Test.note(e); }\n"
                             "try { q.load(" + file("bad.bmp") + "); } catch (e) { Test.note(e); }\n"
                             "try { q.save(" + file("no/such/folder.hpic") + "); } catch (e) { Test.note(e); }\n"
                             "Test.note(\"\" + q.W + \"x\" + q.H + \" \" + q.canvas[1, 1]);\n");
  ASSERT_EQ(got.size(), 5u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "3x2 Red");
  // A file that cannot be opened is told apart from one that is no bitmap.
  EXPECT_EQ(got[1], "Cannot open file for read:" + std::string(dir.join("missing.bmp").cstr()));
  // rfind from position 0 matches only at the start, so this checks a prefix and leaves the rest
  // of the text open.
  EXPECT_EQ(got[2].rfind("Cannot load picture:", 0), 0u) << got[2];
  EXPECT_EQ(got[3].rfind("Cannot save picture:", 0), 0u) << got[3];
  // q still holds 3 x 2 with red at 1,1 from its first load; none of the failing calls changed it.
  EXPECT_EQ(got[4], "3x2 Red");
}

// drawSelection(0, 0, 100000, 20) draws an outline. The top row reaches 39,0, the bottom 39,20 and
// the left side 0,20, while 39,10 stays none because the right side at x 100000 lies off the
// canvas. The diagonal random line passes 5,5 but not 6,5.
TEST(ScriptCanvas, WalksOverTheIntRangeKeepToTheDevice) {
  // The canvas is 40 x 30. Walks too long to take whole draw only the
  // device's pixels, and return at once.
  Lines got = guiscript::run("canvaswalks", R"(var c = Test.canvas();
c.drawSelection(-2147483648, -2147483648, 2147483647, 2147483647);
Test.note(Test.log());
c.drawSelection(0, 0, 100000, 20);
Test.note(c[0, 20] != "none" && c[39, 0] != "none" && c[39, 20] != "none" && c[39, 10] == "none");
c.randomLine(-2147483648, 25, 2147483647, 25);
c.randomLine(3, 2147483647, 3, -2147483648);
c.randomLine(-2147483648, -2147483648, 2147483647, 2147483647);
Test.note(c[0, 25] != "none" && c[39, 25] != "none" && c[3, 29] != "none" && c[5, 5] != "none" && c[6, 5] == "none");
)");
  ASSERT_EQ(got.size(), 3u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "") << "no border pixel of the int range lies on the canvas";
  EXPECT_EQ(got[1], "true");
  EXPECT_EQ(got[2], "true");
}

// Three characters at size / 2 would lie beyond the int range at both ends. The widths stop at the
// range's ends instead, and the canvas measures the same font alike.
TEST(ScriptFont, SizesAtTheEndsOfTheIntRangeMeasureWithinIt) {
  Lines got = guiscript::run("fontextremes", R"(var c = Test.canvas();
var f = new Font();
f.size = -2147483648;
Test.note("" + f.getWidth("abc") + " " + f.getHeight());
c.font(f);
Test.note("" + c.textwi("abc") + " " + c.texthi("abc"));
f.size = 2147483647;
Test.note(f.getWidth("abc"));
)");
  EXPECT_EQ(got, (Lines{"-2147483648 -2147483648", "-2147483648 -2147483648", "2147483647"}));
}

// p.W = 1000 is taken before p.H = 100000 is refused in the same try, hence 1000 x 10. The refused
// heights leave the height and the red pixel as they were, and an empty picture stays 0 x 0.
TEST(ScriptPicture, ASizeTheBackEndCannotHoldIsRefusedAndChangesNothing) {
  Lines got = guiscript::run("picturesizes", R"(var p = new Picture();
p.W = 10;
p.H = 10;
p.canvas[1, 1] = "Red";
try { p.H = 2147483647; } catch (e) { Test.note(e); }
try { p.W = 1000; p.H = 100000; } catch (e) { Test.note(e); }
Test.note("" + p.W + "x" + p.H + " " + p.canvas[1, 1]);
var q = new Picture();
try { q.H = 2147483647; } catch (e) { Test.note(e); }
Test.note("" + q.W + "x" + q.H);
)");
  EXPECT_EQ(got, (Lines{"Cannot create bitmap", "Cannot create bitmap", "1000x10 Red", "Cannot create bitmap", "0x0"}));
}
