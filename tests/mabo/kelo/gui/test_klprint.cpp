// Printing from scripts through the application harness, on the headless
// printer: pane groups recorded in bands, logical pages filled by the page
// set and page by page, pages printed one per sheet and distributed
// several per sheet side, and the errors that end a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/headless/hprinter.h"
#include "tests/mabo/kelo/gui/guiscript.h"

namespace {

using Lines = std::vector<std::string>;
using namespace kelo;

// The dynamic_cast gives null when the wrapped printer is not an HPrinter, and both natives below
// use the result without a check, so their argument must be a Printer of the headless system.
awh::HPrinter* printerarg(klObject** a) {
  return dynamic_cast<awh::HPrinter*>(static_cast<klPrinter*>(a[0])->getprinter());
}

// Test.pages(p): the pages of p's job and its document and file names.
bool pages(Interpreter* ip, int argc) {
  // A null result means the arguments did not match (no this, one Printer), and the native returns
  // false to refuse the call.
  klObject** a = acceptnative<NoThis, klPrinter>(ip, argc);
  if (!a) return false;
  awh::HPrinter* p = printerarg(a);
  mabo::string t;
  // The note reads as the page count, then the document and file names in quotes; after
  // beginDoc("doc") and a print of two logical pages it is "2 'doc' ''".
  t << mabo::string(std::to_string(p->job.pagecount()).c_str()) << " '" << p->job.docname << "' '" << p->job.file << "'";
  return nativeresult::text(ip, argc, t);
}

// Test.page(p, i): what page i of p's job received.
bool page(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, klPrinter, AnyArg>(ip, argc);
  if (!a) return false;
  // The second argument, taken with toint, picks the page, and the page's drawing log is returned,
  // for example "text 0,0 'D'\n".
  return nativeresult::text(ip, argc, printerarg(a)->job.page(a[1]->toint())->logtext());
}

// Each native is registered under a name built from static_Test_, the script name, the argument
// count and the argument types, so page is "static_Test_page_2_Printer_int".
Lines run(const char* name, const std::string& body) {
  return guiscript::run(name, body, [](mabotest::AppHarness& h) {
    h.addnative("static_Test_pages_1_Printer", pages);
    h.addnative("static_Test_page_2_Printer_int", page);
  });
}

// A pane group over the Test canvas recorded in bands of the given heights
// (the text of each band is its number); "optional" names the band after it.
const char* const BANDS = R"(function bands(g, list) {
  g.beginDoc(Test.canvas());
  var c = g.canvas;
  for (var n = 0; n < list.count; n = n + 1) {
    var h = list[n];
    c.text(0, 0, "p" + n);
    if (h < 0) c.nextBand(0 - h, "optional"); else c.nextBand(h);
  }
  g.endDoc();
  return g;
}
function flags(list) {
  var s = "";
  for (var i = 0; i < list.count; i = i + 1) if (list[i]) s = s + "1"; else s = s + "0";
  return s;
}
)";

}  // namespace

// The bands A 1000, B 1500, an optional 600 and C 1200 give three panes: 1000, 2100 (B with its
// optional band) and 1200. On a 2970-high page the first logical page takes A and B, 3100 in all,
// and C goes to the second. The replaceText after pages.add still shows in the print, so the
// logical pages draw the group's panes as they are when printed.
TEST(ScriptPrinting, PrinterFlowOnePagePerSheet) {
  Lines got = run("printflow", std::string(BANDS) + R"(var p = new Printer();
Test.note("" + p.pgwi + "x" + p.pghi + " " + p.ppmmx + "," + p.ppmmy);
var g = new PaneGrp();
try { var none = g.canvas; } catch (e) { Test.note(e); }
g.beginDoc(p.getInfo());
var c = g.canvas;
c.text(0, 0, "A"); c.nextBand(1000);
c.text(0, 0, "B"); c.nextBand(1500);
c.text(0, 0, "opt"); c.nextBand(600, "optional");
c.text(0, 0, "C"); c.nextBand(1200);
g.endDoc();
Test.note("" + g.count + " " + g[0].hi + " " + g[1].hi + " " + g[2].hi);
Test.note(flags([g[0].isFirst, g[0].isLast, g[2].isFirst, g[2].isLast]) + " " + g.sheetCount(7));
try { var after = g.canvas; } catch (e) { Test.note(e); }
var pages = new LogPages();
pages.loadPropsFrom(p);
Test.note("" + pages.pageWi + "x" + pages.pageHi);
pages.add(g);
Test.note("" + pages.count + " " + pages[0].count + " " + pages[0].hi + " " + pages[1].hi);
Test.note(pages.searchPane(g[2]));
g.replaceText("C", "D");
p.beginDoc("doc");
pages.print(p);
p.endDoc();
Test.note(Test.pages(p));
Test.note(Test.page(p, 0));
Test.note(Test.page(p, 1));
p.beginFileDoc("two", "out.prn");
Test.note(Test.pages(p));
p.endDoc();
p.setup(); p.detailSetup();
var q = new Printer();
Test.note(p === q);
p.destroy();
Test.pass();
try { var gone = p.pghi; Test.note("taken"); } catch (e) { Test.note("refused"); }
try { pages.loadPropsFrom(p); Test.note("taken"); } catch (e) { Test.note("refused"); }
Test.note(q.pghi);
)");
  // Sixteen notes are expected, one for each Test.note in the script, including the two caught
  // getcnv errors.
  ASSERT_EQ(got.size(), 16u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "2100x2970 10,10");
  EXPECT_EQ(got[1], "callink PaneGrp::getcnv() without PaneGrp::begindoc()");
  EXPECT_EQ(got[2], "3 1000 2100 1200") << "the optional band counts in the pane before it; the empty last pane went";
  // The flags say the first pane is first and not last, and the third is last and not first;
  // sheetCount(7) reads 0.
  EXPECT_EQ(got[3], "1001 0");
  EXPECT_EQ(got[4], "callink PaneGrp::getcnv() without PaneGrp::begindoc()");
  EXPECT_EQ(got[5], "2100x2970");
  // The first page holds two panes, 1000 + 2100 = 3100, which is above the 2970 page height; the
  // second holds the 1200 pane.
  EXPECT_EQ(got[6], "2 2 3100 1200");
  EXPECT_EQ(got[7], "1");
  EXPECT_EQ(got[8], "2 'doc' ''");
  // The optional band's text "opt" is not in the printed page, only A and B.
  EXPECT_EQ(got[9], "text 0,0 'A'\ntext 0,1000 'B'\n");
  EXPECT_EQ(got[10], "text 0,0 'D'\n");
  // A new file document starts with no pages and takes both the document name and the file name.
  EXPECT_EQ(got[11], "0 'two' 'out.prn'");
  EXPECT_EQ(got[12], "false") << "every new Printer is a new component";
  // After destroy, reading a property and loading page properties from p are both refused, while q
  // still reads its page height.
  EXPECT_EQ(got[13], "refused");
  EXPECT_EQ(got[14], "refused");
  EXPECT_EQ(got[15], "2970");
}

// Bands 40, 50, 30 (optional) and 20 give three panes of 40, 80 and 20 on 200×100 pages. ps[1] is
// taken before that page exists, and the LogPage still takes a pane once ps.addPage has made the
// page. Erasing the second pane of p0 leaves one 40-high pane.
TEST(ScriptPrinting, LogicalPagesPageByPage) {
  Lines got = run("logpages", std::string(BANDS) + R"(var g = bands(new PaneGrp(), [40, 50, -30, 20]);
Test.note("" + g.count + " " + g[1].hi + " " + g[1].parent.count);
var ps = new LogPages();
ps.setPageSize(200, 100);
Test.note("" + ps.pageWi + " " + ps.pageHi);
var later = ps[1];
var p0 = ps.addPage();
p0.addPane(g[0]);
Test.note(p0.canAddPane(g[1]));
Test.note(p0.getExtraPageCount(g));
p0.addPane(g[1]);
Test.note("" + p0.hi + " " + p0.count + " " + flags([p0.isFreeBegin, p0.isFreeEnd, p0.isBlocked, p0.isLeft]));
ps.addPage();
later.insertPane(0, g[1]);
Test.note("" + later.hi + " " + later.count + " " + flags([later.isFreeBegin, later.isFreeEnd, later.isBlocked, later.isLeft]));
p0.erasePane(1, 1);
Test.note([p0.hi, p0.count, p0[0].hi]);
var p2 = ps.addPage();
p2.addPaneGrp(g);
Test.note([ps.count, p2.count, ps.last.count, ps.searchPane(g[2])]);
p0.draw(new SubCanvas(Test.canvas(), 5, 5).canvas);
Test.note(Test.log());
var tall = new LogPages();
tall.setPageSize(200, 100);
tall.add(bands(new PaneGrp(), [30, 150]));
Test.note([tall.count, tall[0].count, tall[1].count, tall[2].count]);
)");
  // The notes at 3, 7 and 8 are counted, but their text is not compared.
  ASSERT_EQ(got.size(), 10u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "3 80 3");
  EXPECT_EQ(got[1], "200 100");
  // 40 + 80 = 120 passes the 100 page height, yet canAddPane answers true.
  EXPECT_EQ(got[2], "true") << "only the pane's own height is tested";
  EXPECT_EQ(got[4], "120 2 1000") << "addPane does not test";
  EXPECT_EQ(got[5], "80 1 0011") << "a LogPage made before its page";
  // A noted array shows each element on its own line: page height 40, one pane, and that pane's
  // height 40.
  EXPECT_EQ(got[6], "40\n1\n40\n");
  // Panes of 30 and 150 on 100-high pages fill three pages holding 1, 1 and 0 panes.
  EXPECT_EQ(got[9], "3\n1\n1\n0\n") << "a pane taller than a page leaves an empty page after it";
}

namespace {

// The pages drawn on one sheet side, place by place (rows, then columns;
// column k at x = 100 k, row j at y = 50 j): the page number, "-" for a
// blank.
std::string side(const std::string& log, int cols, int rows) {
  // One place per row and column, each "-" until a page's text is found there.
  std::vector<std::string> places(cols * rows, "-");
  size_t at = 0;
  while ((at = log.find("text ", at)) != std::string::npos) {
    int x = 0, y = 0, page = 0;
    // The BANDS text of band n is "p" + n, and with 10-high bands on 10-high pages band n is page
    // n, so the number read is the page number.
    sscanf(log.c_str() + at, "text %d,%d 'p%d'", &x, &y, &page);
    // Column from x / 100, row from y / 50, row-major: with two columns, a text at 100,50 lands in
    // place 3.
    places[(y / 50) * cols + x / 100] = std::to_string(page);
    // Stepping past "text " makes the next find start after this entry.
    at += 5;
  }
  std::string out;
  // Places are joined with single spaces, for example "- 0".
  for (const std::string& p : places) out += (out.empty() ? "" : " ") + p;
  return out;
}

}  // namespace

// The fill method is given the column x positions and row y positions as arrays. The summary is
// "sheets free": three pages on two places a side need one sheet of four places, leaving one free
// place, shown as "-" before page 0 on the front.
TEST(ScriptPrinting, PageDistributions) {
  struct Case {
    const char* fill;
    int cols, rows, pages;
    const char* summary;  // sheets and free places
    std::vector<std::string> sides;
  };
  const Case cases[] = {
      {"complete", 2, 1, 3, "1 1", {"- 0", "1 2"}},
      {"complete", 1, 1, 3, "2 1", {"0", "1", "2", "-"}},
      {"complete", 3, 1, 6, "1 0", {"4 2 0", "1 3 5"}},
      {"completeLines", 2, 2, 5, "1 3", {"0 1 2 3", "4 - - -"}},
      {"complete", 2, 1, 8, "2 0", {"7 0", "1 6", "5 2", "3 4"}},
  };
  for (const Case& c : cases) {
    std::string xs, ys, heights;
    // Columns at x = 0, 100, … and rows at y = 0, 50, …, the grid that side() decodes.
    for (int k = 0; k < c.cols; ++k) xs += (k ? ", " : "") + std::to_string(100 * k);
    for (int j = 0; j < c.rows; ++j) ys += (j ? ", " : "") + std::to_string(50 * j);
    for (int n = 0; n < c.pages; ++n) heights += (n ? ", " : "") + std::string("10");
    // Each sheet has two sides, so the script draws and notes 2 × sheetCount sides after the
    // summary note.
    Lines got = run("distribution", std::string(BANDS) + "var ps = new LogPages();\nps.setPageSize(40, 10);\n" +
                                        "ps.add(bands(new PaneGrp(), [" + heights + "]));\n" + "var d = ps." +
                                        c.fill + "([" + xs + "], [" + ys + "]);\n" +
                                        R"(Test.note("" + d.sheetCount + " " + d.freePageCount);
for (var i = 0; i < 2 * d.sheetCount; i = i + 1) { d.draw(i, Test.canvas()); Test.note(Test.log()); }
)");
    SCOPED_TRACE(std::string(c.fill) + " " + std::to_string(c.cols) + "x" + std::to_string(c.rows) + " over " +
                 std::to_string(c.pages));
    // One summary note plus one note for each expected side.
    ASSERT_EQ(got.size(), 1 + c.sides.size()) << testing::PrintToString(got);
    EXPECT_EQ(got[0], c.summary);
    for (size_t i = 0; i < c.sides.size(); ++i) EXPECT_EQ(side(got[1 + i], c.cols, c.rows), c.sides[i]) << i;
  }
}

// Errors of the print model end the script as library errors, which the
// application shows; nothing crashes.
TEST(ScriptPrinting, ModelErrorsEndTheScript) {
  // Each case pairs a script with text that must appear somewhere in its output. The first notes
  // "made" before failing, so reading the last of an empty LogPages only fails when a property is
  // read. A one-sheet distribution has sides 0 and 1 only, so side 2 is out of range. canAddPane
  // answers true for the 80-high pane on a 60-high page, but insertPane refuses it.
  const std::pair<const char*, const char*> cases[] = {
      {"var ps = new LogPages(); var l = ps.last; Test.note(\"made\"); l.hi;", "XIndexError"},
      {"var ps = new LogPages(); ps.addPage(); var d = ps.complete([0], [0]); d.draw(2, Test.canvas());",
       "XIndexError"},
      {"var ps = new LogPages(); ps.complete([], [0]);", "hcnt"},
      {"var ps = new LogPages(); ps.completeLines([0], new Array());", "vcnt"},
      {"var g = new PaneGrp(); g[0];", "XIndexError"},
      {"var ps = new LogPages(); ps.setPageSize(10, 60); var p = ps.addPage();\n"
       "var g = new PaneGrp(); g.beginDoc(Test.canvas()); g.canvas.nextBand(50); g.canvas.nextBand(30, \"optional\");"
       " g.endDoc();\nTest.note(p.canAddPane(g[0])); p.insertPane(0, g[0]);",
       "true\nshown: Cannot insert pane"},
  };
  for (const auto& c : cases) {
    Lines got = run("printerror", c.first);
    SCOPED_TRACE(c.first);
    ASSERT_FALSE(got.empty());
    // rfind with start 0 tests only for the prefix: the last line must show that the application
    // displayed the error.
    EXPECT_EQ(got.back().rfind("shown: ", 0), 0u) << testing::PrintToString(got);
    std::string all;
    // The lines are joined with newlines so that an expected text can span notes, as "true\nshown:
    // Cannot insert pane" does.
    for (const std::string& line : got) all += (all.empty() ? "" : "\n") + line;
    EXPECT_NE(all.find(c.second), std::string::npos) << all;
  }
}

// Calling beginDoc again drops the two recorded panes, and a pane taken earlier keeps its height
// after the group is released.
TEST(ScriptPrinting, GroupsStartingAgainAndPanesOutlivingThem) {
  Lines got = run("panegroups", std::string(BANDS) + R"(var g = bands(new PaneGrp(), [10, 20]);
var pane = g[1];
Test.note(pane.parent.count);
g.beginDoc(Test.canvas());
Test.note(g.count);
g = null;
Test.note(pane.parent);
Test.note(pane.hi);
)");
  ASSERT_EQ(got.size(), 4u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "2");
  EXPECT_EQ(got[1], "1") << "the earlier panes are dropped, one is open";
  EXPECT_EQ(got[2], "false") << "a pane whose group is gone has no parent";
  EXPECT_EQ(got[3], "20");
}

// The resolution is loaded from XML as the int maximum, and a 10-point font made at that
// resolution reads back exactly 2147483647.
TEST(ScriptPrinting, APrinterFontAtAnyResolutionStaysInTheIntRange) {
  Lines got = guiscript::run("printerfont", R"kl(var p = new Printer();
var x = new XMLNode();
x.setVar("device", "Any");
x.setVar("ppmm", "2147483647");
p.loadProperties(x);
var f = new Font();
f.size = 10;
Test.note(p.makeFont(f).size);
)kl");
  EXPECT_EQ(got, (Lines{"2147483647"}));
}
