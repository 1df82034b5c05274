// Drawing and printing a laid-out score at u = 4 (rowhi 96, midy 48,
// linedist 8, leftmargin 16, barspace 8): systems stacked by their heights,
// staff lines over each system's width, the order within a row, begin lines
// after all systems, the hover preview, bands of a recording canvas, pages
// of a page source with the mended faults, the pixels of a drawn score, and
// the keys, octave shifts and tones the layout refuses.
//
// Hand-worked: whole notes B (head 12 wide, 28 with its spaces), one per bar
// of 4/4, wrapped at 1 pixel, make one system per bar. The line start is 36
// wide; columns: note 0, bar 28 (16 wide), note 44, bar 72, ... System 0 is
// 36 + 36 = 72 wide, its note at x 36 and its bar line at 64; system 1
// starts after the first bar at column 36 and is 44 + 36 = 80 wide, its
// note at 44 and its bar line at 72. A bar line is drawn 8 right of its x.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"
#include "mabo/aws/awsprint.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"
#include "support/bmpsupport.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using aws::Canvas;
using awh::HCanvas;
using glyphtest::glyph;
using mabo::fmtstr;
using namespace notes;
using scoretest::addnote;

namespace {

const Color WHITE = 0xffffff;

// The log lines that start with one of the prefixes.
std::string only(const HCanvas& dev, std::vector<std::string> prefixes) {
  std::string r;
  for (int i = 0; i < dev.log.count(); ++i) {
    std::string l = dev.log[i].cstr();
    for (const std::string& p : prefixes)
      if (l.compare(0, p.size(), p) == 0) {
        r += l + "\n";
        break;
      }
  }
  return r;
}

// The five staff lines of a row whose top is at y, from x1 to x2.
std::string staff(int x1, int x2, int y) {
  std::string r;
  for (int k = 32; k <= 64; k += 8) r += fmtstr("line %d,%d,%d,%d\n", x1, y + k, x2, y + k).cstr();
  return r;
}

std::string bar(int x, int y) { return fmtstr("line %d,%d,%d,%d\n", x, y + 32, x, y + 64).cstr(); }

// A page source in memory: every page a logging canvas as tall as a page.
// The journal, which a viewer may share, shows pages begun and ended.
class FakePages : public aws::Pageable {
 public:
  FakePages(int pagehi, std::string* journal) : pagehi(pagehi), journal(journal) {}
  Canvas beginpage() override {
    *journal += "begin ";
    pages.emplace_back(new HCanvas(1000, pagehi));
    // A page that refuses pictures makes the first glyph on it raise.
    pages.back()->takespictures = int(pages.size()) != failingpage;
    return pages.back()->canvas();
  }
  void endpage() override { *journal += "end "; }
  int getpghi() override { return pagehi; }
  int getpgwi() override { return 1000; }

  // The top of every staff row drawn on each page: a row starts with the
  // colour and the pen of its staff lines, the first line 32 below its top.
  std::vector<std::vector<int>> rowtops() const {
    std::vector<std::vector<int>> r;
    for (const auto& p : pages) {
      r.emplace_back();
      for (int i = 2; i < p->log.count(); ++i) {
        int x, y;
        if (p->log[i - 2] == "fg 00000000" && p->log[i - 1] == "penwi 1" &&
            sscanf(p->log[i].cstr(), "line %d,%d,", &x, &y) == 2)
          r.back().push_back(y - 32);
      }
    }
    return r;
  }

  int pagehi;
  std::string* journal;
  int failingpage = 0;
  std::vector<std::unique_ptr<HCanvas>> pages;
};

class PartDrawing : public glyphtest::LayoutTest {
 protected:
  // Lines of whole notes B, one a bar.
  void wholenotes(int lines, int notes) {
    for (int l = 0; l < lines; ++l) {
      NoteLine* line = part->appendline();
      for (int i = 0; i < notes; ++i) addnote(line, 71, 576, 576 * i);
    }
  }
};

}  // namespace

TEST_F(PartDrawing, SystemsStackByTheirHeightsAndBeginLinesComeLast) {
  wholenotes(2, 2);
  opts.wrapwi = 1;
  HCanvas dev(400, 600);
  part->draw(dev.canvas(), opts);
  ASSERT_EQ(part->systems.count(), 2);
  // Each system is two rows, 192 high; its staff lines run from the left
  // margin to the margin plus its width.
  std::string first = staff(16, 88, 0) + bar(88, 0) + staff(16, 88, 96) + bar(88, 96);
  std::string second = staff(16, 96, 192) + bar(96, 192) + staff(16, 96, 288) + bar(96, 288);
  std::string begins = "line 16,32,16,160\nline 16,224,16,352\n";
  std::string expected = first + "nextband 192 ''\n" + second + "nextband 192 ''\n" + begins;
  EXPECT_EQ(only(dev, {"line", "nextband"}), expected);

  // Drawing again lays out nothing and draws the same. The systems follow
  // the bands, not their own y; the begin lines keep theirs.
  part->systems.item(1)->y = 5000;
  part->systems.item(0)->y = -70;
  LineSegment* kept = part->systems.item(1);
  dev.clearlog();
  part->draw(dev.canvas(), opts);
  EXPECT_EQ(only(dev, {"line", "nextband"}), expected);
  EXPECT_EQ(part->getstate(), 12);
  EXPECT_EQ(part->systems.item(1), kept);
  EXPECT_EQ(kept->y, 5000);
  EXPECT_EQ(part->getwi(), 16 + 36 + 44 + 16);  // the wider system and both margins
  EXPECT_EQ(part->gethi(), 384);

  // Script drawing sets no margins: the size is that of the systems alone.
  NoteViewOpts script = opts;
  script.leftmargin = script.rightmargin = 0;
  part->invalidate();
  HCanvas plain(400, 600);
  part->draw(plain.canvas(), script);
  EXPECT_EQ(part->getwi(), 36 + 44);
  EXPECT_EQ(part->gethi(), 384);
  EXPECT_EQ(only(plain, {"line 0,32,"}), "line 0,32,72,32\nline 0,32,0,160\n");

  // A moved canvas moves all of it.
  part->invalidate();
  HCanvas moved(400, 600);
  part->draw(Canvas(moved.canvas(), 0, 10), opts);
  EXPECT_EQ(only(moved, {"line 16,42,88,42", "nextband", "line 16,42,16,170", "line 16,234,16,362"}),
            "line 16,42,88,42\nnextband 192 ''\nnextband 192 ''\nline 16,42,16,170\nline 16,234,16,362\n");
}

struct LineValueCase {
  const char* pr;
  const char* doctava;
  int tone;             // of a note beside a 60, as a script may set it
  const char* refusal;  // EMusic's message; null: laid out and drawn
};

TEST_F(PartDrawing, KeysOctaveShiftsAndTonesBeyondTheirRangesAreRefused) {
  const LineValueCase cases[] = {
      {"", "", 60, nullptr},
      {"6", "3", 127, nullptr},
      {"-6", "-3", 0, nullptr},
      {"0", "-3", 127, nullptr},
      {"x", "abc", 60, nullptr},  // letters read as 0
      {"", "3 octaves", 0, nullptr},
      {"", "4", 60, "Octave shift out of range:4"},
      {"", "-4", 60, "Octave shift out of range:-4"},
      {"", "-10", 60, "Octave shift out of range:-10"},
      {"", "2147483647", 60, "Octave shift out of range:2147483647"},
      {"", "-2147483648", 60, "Octave shift out of range:-2147483648"},
      // Numbers past the int range read as its ends, never wrapped into it.
      {"", "99999999999", 60, "Octave shift out of range:2147483647"},
      {"", "-99999999999", 60, "Octave shift out of range:-2147483648"},
      {"", "4294967299", 60, "Octave shift out of range:2147483647"},
      {"", "99999999999999999999999999", 60, "Octave shift out of range:2147483647"},
      {"7", "", 60, "Key out of range:7"},
      {"-8", "", 60, "Key out of range:-8"},
      {"9", "1", 60, "Key out of range:9"},
      {"2147483647", "", 60, "Key out of range:2147483647"},
      {"-2147483648", "", 60, "Key out of range:-2147483648"},
      {"99999999999", "", 60, "Key out of range:2147483647"},
      {"", "", 128, "Tone out of range:128"},
      {"", "", -1, "Tone out of range:-1"},
      {"", "", INT_MAX, "Tone out of range:2147483647"},
      {"", "", INT_MIN, "Tone out of range:-2147483648"},
  };
  for (const LineValueCase& c : cases)
    for (int variant = 0; variant < 4; ++variant) {
      // The values on the line of the notes, or on an empty line below it,
      // whose line start alone reads them; given to a new score, as a file
      // does, or to one laid out already, as a script does.
      bool empty = variant & 1, laidout = variant & 2;
      SCOPED_TRACE(testing::Message() << c.pr << "/" << c.doctava << "/" << c.tone << (empty ? " empty" : "")
                                      << (laidout ? " laid out" : ""));
      part = new NotePart;
      NoteLine* notes = part->appendline();
      NoteLine* other = part->appendline();
      addnote(notes, 60, 144, 0);
      NPNote* n = addnote(notes, 64, 144, 144);
      HCanvas dev(400, 600);
      if (laidout) part->draw(dev.canvas(), opts);
      NoteLine* shown = empty ? other : notes;
      shown->setpr(c.pr);
      shown->setdoctava(c.doctava);
      n->tone = c.tone;
      part->changed();
      if (!c.refusal) {
        part->draw(dev.canvas(), opts);
        EXPECT_EQ(part->getstate(), 12);
        continue;
      }
      scoretest::expectraise<EMusic>([&] { part->draw(dev.canvas(), opts); }, c.refusal, false);
      EXPECT_NE(part->getstate(), 12);
      // What the line holds stays as it was given; mended, as a script
      // mends it, the score is laid out.
      EXPECT_EQ(shown->getpr(), c.pr);
      EXPECT_EQ(shown->getdoctava(), c.doctava);
      shown->setpr("");
      shown->setdoctava("");
      n->tone = 64;
      part->changed();
      part->draw(dev.canvas(), opts);
      EXPECT_EQ(part->getstate(), 12);
    }
}

// A drawable standing in for a beam: it shows where the row draws it.
struct MarkDrawable : DrawableElem {
  void draw(Canvas canvas, const NoteViewOpts&) override { canvas.drawtext(0, 0, "beam"); }
};

TEST_F(PartDrawing, ARowDrawsStaffElementsDrawablesThenThePreview) {
  wholenotes(1, 1);
  part->completelayout(opts);
  LineSegmentItem* row = part->systems.item(0)->items.item(0);
  row->drawables.add(new MarkDrawable);
  row->markcolor = 255;
  row->markrest = 1;
  row->markx = 50;
  HCanvas dev;
  row->draw(dev.canvas(), opts);
  // The bar line draws with the pen and colour the note left behind.
  EXPECT_EQ(std::string(dev.logtext().cstr()),
            "fg 00000000\npenwi 1\n" + staff(0, 72, 0) +                        // staff lines
                glyph("houslovy_klic", 0, 48) + glyph("takt44", 20, 48) +        // line start
                glyph("nota1", 36 + 8, 48) + "penwi 1\nfg 00000000\n" +         // the note
                bar(72, 0) +                                                     // its bar line
                "text 0,0 'beam'\n" +                                            // the drawables
                "fg 000000ff\nbg 1fffffff\nrect 42,36,58,60\n");                // the preview
}

struct PreviewCase {
  const char* what;
  Color color;
  bool rest;
  int y, step;
  const char* log;
};

TEST_F(PartDrawing, PreviewsOfNotesWithTheirLedgerLinesAndOfRests) {
  // At x 100: a head 16 x 8, ledger lines 4 beyond it, a rest 16 x 24.
  const PreviewCase cases[] = {
      {"none", NOCOLOR, false, 28, 7, ""},
      {"step 5", 255, false, 20, 5, "fg 000000ff\nellipse 92,16,108,24\nfg 00000000\n"},
      {"step 6", 255, false, 24, 6, "fg 000000ff\nellipse 92,20,108,28\nfg 00000000\nline 88,72,112,72\n"},
      {"step 7", 65280, false, 28, 7, "fg 0000ff00\nellipse 92,24,108,32\nfg 00000000\nline 88,72,112,72\n"},
      {"step 9", 255, false, 36, 9,
       "fg 000000ff\nellipse 92,32,108,40\nfg 00000000\nline 88,72,112,72\nline 88,80,112,80\n"},
      {"step -7", 255, false, -28, -7, "fg 000000ff\nellipse 92,-32,108,-24\nfg 00000000\nline 88,24,112,24\n"},
      {"step -8", 255, false, -32, -8,
       "fg 000000ff\nellipse 92,-36,108,-28\nfg 00000000\nline 88,24,112,24\nline 88,16,112,16\n"},
      // A rest sits on the middle line whatever y and step hold.
      {"rest", 255, true, 200, 9, "fg 000000ff\nbg 1fffffff\nrect 92,36,108,60\n"},
      {"rest, no colour", NOCOLOR, true, 0, 0, ""},
  };
  part->appendline();
  part->completelayout(opts);
  LineSegmentItem* row = part->systems.item(0)->items.item(0);
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.what);
    row->markcolor = c.color;
    row->markrest = c.rest;
    row->markx = 100;
    row->marky = c.y;
    row->markstep = c.step;
    HCanvas dev;
    row->draw(dev.canvas(), opts);
    // What follows the line start's glyphs.
    std::string log = dev.logtext().cstr();
    EXPECT_EQ(log.substr(log.rfind(" and 0\n") + 7), c.log);
  }
}

TEST_F(PartDrawing, EachSystemBecomesABandOfARecordingCanvas) {
  wholenotes(2, 2);
  opts.wrapwi = 1;
  HCanvas dev;
  mabo::RefTo<aws::PaneGrp> group(new aws::PaneGrp);
  group->begindoc(dev.getsmartptr());
  part->draw(group->getcnv(), opts);
  group->enddoc();
  // Two closed bands; the begin lines went into the one left open, which
  // ending the recording drops.
  ASSERT_EQ(group->getcount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(group->getpane(i)->getownhi(), 192);
    HCanvas replay;
    Canvas target = replay.canvas();
    group->getpane(i)->canvas.draw(&target);
    int right = i == 0 ? 88 : 96;
    EXPECT_EQ(only(replay, {"line"}), staff(16, right, 0) + bar(right, 0) + staff(16, right, 96) + bar(right, 96));
  }
}

struct PrintCase {
  int pagehi;
  std::vector<std::vector<int>> tops;  // per page
};

TEST_F(PartDrawing, PrintingPutsWholeSystemsOnPages) {
  // Four systems of one row, 96 high, at y 0, 96, 192 and 288.
  const PrintCase cases[] = {
      {1000, {{0, 96, 192, 288}}},
      {192, {{0, 96}, {0, 96}}},   // the second system ends exactly at the foot
      {191, {{0}, {0}, {0}, {0}}},
      // Taller than a page: each goes on the page begun for it, no page
      // stays blank.
      {50, {{0}, {0}, {0}, {0}}},
  };
  wholenotes(1, 4);
  opts.wrapwi = 1;
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.pagehi);
    std::string journal;
    FakePages pages(c.pagehi, &journal);
    part->print(pages, opts);
    std::string expected;
    for (size_t i = 0; i < c.tops.size(); ++i) expected += "begin end ";
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(pages.rowtops(), c.tops);
    EXPECT_EQ(part->getstate(), 0);
  }
  // The margin is applied by printing and again by the system: staff lines
  // start at 32 and end at 32 + the width. Begin lines are not printed.
  std::string journal;
  FakePages pages(1000, &journal);
  part->print(pages, opts);
  EXPECT_EQ(only(*pages.pages[0], {"line 32,32,"}), "line 32,32,104,32\n");
  EXPECT_EQ(only(*pages.pages[0], {"line 16,"}), "");
}

TEST_F(PartDrawing, PrintingEndsItsPageAndToldTheViewersAlsoWhenItFails) {
  wholenotes(1, 4);
  opts.wrapwi = 1;
  std::string journal;
  scoretest::RecordingViewer viewer("v", &journal);
  part->addviewer(&viewer);
  HCanvas screen;
  part->draw(screen.canvas(), opts);

  // At the end the viewers hear of it with the layout back at 0, so an
  // editor lays the score out again for the screen.
  FakePages pages(192, &journal);
  journal.clear();
  part->print(pages, opts);
  EXPECT_EQ(journal.substr(journal.find("begin")), "begin end begin end v ");
  EXPECT_EQ(viewer.states.back(), 0);
  EXPECT_EQ(part->getstate(), 0);

  // A drawing that raises on the second page: that page is ended before the
  // error passes on.
  FakePages failing(192, &journal);
  failing.failingpage = 2;
  journal.clear();
  EXPECT_THROW(part->print(failing, opts), mabo::MError);
  EXPECT_EQ(journal.substr(journal.find("begin")), "begin end begin end v ");
  EXPECT_EQ(part->getstate(), 0);

  // A layout that raises: no page is begun.
  part->getline(0)->pr = "9";
  FakePages unused(192, &journal);
  journal.clear();
  EXPECT_THROW(part->print(unused, opts), EMusic);
  EXPECT_EQ(journal.find("begin"), std::string::npos);
  EXPECT_EQ(journal.substr(journal.size() - 2), "v ");
  EXPECT_EQ(part->getstate(), 0);
  part->removeviewer(&viewer);
}

TEST(PartRaster, StaffLinesAndHeadsWhereTheyBelongNothingBeyondTheScore) {
  awh::HSystem sys;
  mabo::RefTo<NoteImages> glyphs(new NoteImages(&sys));
  glyphs->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
  NoteViewOpts opts;
  opts.setsize(4);
  opts.setimages(glyphs.get());
  opts.makeimages();
  mabo::RefTo<NotePart> part(new NotePart);
  NoteLine* line = part->appendline();
  const int tones[] = {71, 60, 77, 83, 64};  // B, C with a ledger line, F, B, E
  for (int i = 0; i < 5; ++i) addnote(line, tones[i], 576, 576 * i);
  // Beamed eighths with accidentals, a half with its stem, a rest.
  line = part->appendline();
  for (int i = 0; i < 8; ++i) addnote(line, 72 + i, 72, 72 * i);
  addnote(line, 67, 288, 576);
  scoretest::addpause(line, 144, 864);
  opts.wrapwi = 200;

  HCanvas dev(600, 600, true);
  for (int i = 0; i < dev.pixels.count(); ++i) dev.pixels[i] = WHITE;
  part->draw(dev.canvas(), opts);
  mabotest::dumpbmp(dev, "PartRaster");
  EXPECT_EQ(part->getstate(), 12);
  auto pixel = [&](int x, int y) { return dev.pixels[y * dev.width + x]; };
  ASSERT_GE(part->systems.count(), 2);
  ASSERT_LT(part->getwi(), dev.width);
  ASSERT_LT(part->gethi(), dev.height);

  int top = 0;
  for (LineSegment* s : part->systems) {
    for (int r = 0; r < s->items.count(); ++r) {
      int rowtop = s->y + r * opts.rowhi;
      // Staff lines from the margin to the margin plus the width, nothing
      // just above the top one.
      for (int k = -2; k <= 2; ++k)
        for (int x = opts.leftmargin; x <= opts.leftmargin + s->width; x += 7)
          EXPECT_EQ(pixel(x, rowtop + opts.midy + k * opts.linedist), Color(0)) << x << " " << rowtop << " " << k;
      EXPECT_EQ(pixel(opts.leftmargin + s->width, rowtop + opts.midy - 3 * opts.linedist + 1), WHITE);
      // Every head shows ink inside its box, whichever glyph it is.
      for (NPElem* e : s->items.item(r)->elems) {
        NPNote* n = e->asnote();
        if (!n) continue;
        int ink = 0;
        for (int y = n->boxtop; y <= n->boxbottom; ++y)
          for (int x = n->left; x <= n->right; ++x)
            ink += pixel(opts.leftmargin + e->x + x, rowtop + opts.midy + y) == Color(0);
        EXPECT_GT(ink, 8) << "note at " << e->start;
      }
    }
    top += s->gethi(opts);
  }
  for (int y = 0; y < dev.height; ++y)
    for (int x = 0; x < dev.width; ++x)
      if (x >= part->getwi() || y >= part->gethi()) {
        ASSERT_EQ(pixel(x, y), WHITE) << x << "," << y;
      }
}

// The engraving of chords, accidentals, dots, beams and scores without bar
// lines with the committed glyph set at the editor's size, one picture per
// case (written with MABO_TEST_BMP set, to look at by eye): whatever is
// drawn lies inside the score's laid-out size, and every head shows ink.
TEST(PartRaster, EngravingCasesStayInsideTheScore) {
  struct Case {
    const char* name;
    const char* tacttype;
    std::vector<scoretest::ElemSpec> elems;
    int wrapwi;
    int size;
  } cases[] = {
      {"Seconds", "4/4", {{60, 144, 0}, {62, 144, 0}, {64, 144, 0}, {81, 144, 144}, {83, 144, 144}, {84, 144, 144},
                          {60, 288, 288}, {62, 288, 288}}, 0, 4},
      {"AccidentalColumns", "4/4", {{61, 144, 0}, {64, 144, 0}, {68, 144, 0}, {61, 144, 144}, {63, 144, 144},
                                    {66, 144, 144}, {70, 144, 144}, {72, 288, 288}, {71, 288, 288}}, 0, 4},
      {"ChordStartsABeam", "4/4", {{76, 72, 0}, {79, 72, 0}, {83, 72, 0}, {77, 36, 72}, {77, 36, 108}}, 0, 8},
      {"DotsPastFlags", "4/4", {{67, 108, 0}, {-1, 36, 108}, {67, 54, 144}, {77, 108, 198}, {67, 216, 306}}, 0, 4},
      {"PartialBeams", "4/4", {{67, 108, 0}, {69, 36, 108}, {67, 36, 144}, {69, 108, 180}, {67, 72, 288},
                               {69, 36, 360}, {71, 72, 396}}, 0, 4},
      {"BeamsInsideTheSystem", "2/4", {{60, 72, 0}, {81, 72, 72}, {-1, 144, 144}, {67, 288, 288}, {81, 72, 288},
                                       {81, 72, 360}, {-1, 144, 432}, {60, 72, 576}, {81, 72, 648}}, 1, 4},
      {"WithoutBarLines", "5/4", {{60, 144, 0}, {64, 144, 144}, {67, 288, 288}, {72, 576, 576}, {71, 144, 1152}},
       0, 4},
      {"UnisonsBesideSeconds", "4/4", {{62, 144, 0}, {63, 144, 0}, {64, 144, 0}, {64, 144, 144}, {65, 144, 144},
                                       {66, 144, 144}, {67, 144, 144}, {74, 144, 288}, {75, 144, 288},
                                       {76, 144, 288}, {76, 144, 432}, {77, 144, 432}, {78, 144, 432},
                                       {79, 144, 432}}, 0, 4},
  };
  awh::HSystem sys;
  mabo::RefTo<NoteImages> glyphs(new NoteImages(&sys));
  glyphs->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteViewOpts opts;
    opts.setsize(c.size);
    opts.setimages(glyphs.get());
    opts.makeimages();
    opts.wrapwi = c.wrapwi;
    mabo::RefTo<NotePart> part(new NotePart);
    part->tacttype = c.tacttype;
    NoteLine* line = part->appendline();
    for (const scoretest::ElemSpec& e : c.elems) {
      if (e.tone < 0)
        scoretest::addpause(line, e.len, e.start);
      else
        addnote(line, e.tone, e.len, e.start);
    }
    HCanvas dev(800, 500, true);
    for (int i = 0; i < dev.pixels.count(); ++i) dev.pixels[i] = WHITE;
    part->draw(dev.canvas(), opts);
    mabotest::dumpbmp(dev, (std::string("Engraving") + c.name).c_str());
    ASSERT_EQ(part->getstate(), 12);
    ASSERT_LT(part->getwi(), dev.width);
    ASSERT_LT(part->gethi(), dev.height);
    for (int y = 0; y < dev.height; ++y)
      for (int x = 0; x < dev.width; ++x)
        if (x >= part->getwi() || y >= part->gethi()) {
          ASSERT_EQ(dev.pixels[y * dev.width + x], WHITE) << x << "," << y;
        }
    for (LineSegment* s : part->systems)
      for (NPElem* e : s->items.item(0)->elems)
        if (NPNote* n = e->asnote()) {
          int ink = 0;
          for (int y = n->boxtop; y <= n->boxbottom; ++y)
            for (int x = n->left; x <= n->right; ++x)
              ink += dev.pixels[(s->y + opts.midy + y) * dev.width + opts.leftmargin + e->x + x] == Color(0);
          EXPECT_GT(ink, 8) << "note at " << e->start;
        }
  }
}

namespace {

// The committed glyph set on a headless system, and options at u = 4 that
// draw with it.
struct CommittedGlyphs {
  CommittedGlyphs() : set(new NoteImages(&sys)) {
    set->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
  }
  void setup(NoteViewOpts& opts) {
    opts.setsize(4);
    opts.setimages(set.get());
    opts.makeimages();
  }

  awh::HSystem sys;
  mabo::RefTo<NoteImages> set;
};

}  // namespace

// Rows of both clefs with keys of every width (written as
// EngravingKeySignatures): every row's time signature shows its first ink in
// the same column, and between a key's last sign and the time signature
// lies a staff space or more where only the staff lines show.
TEST(PartRaster, TimeSignaturesOfRowsLineUpAfterTheirKeys) {
  CommittedGlyphs glyphs;
  NoteViewOpts opts;
  glyphs.setup(opts);
  struct Row {
    const char* clef;
    const char* key;
    int tone;
  } rows[] = {{"", "6", 71}, {"", "-6", 71}, {"bas", "6", 50}, {"bas", "-6", 50}, {"bas", "-3", 50}, {"", "0", 71}};
  mabo::RefTo<NotePart> part(new NotePart);
  std::vector<NPNote*> first;
  for (const Row& r : rows) {
    NoteLine* l = part->appendline();
    l->cleftype = r.clef;
    l->pr = r.key;
    first.push_back(addnote(l, r.tone, 144, 0));
    addnote(l, r.tone, 144, 144);
  }
  HCanvas dev(300, 900, true);
  for (int i = 0; i < dev.pixels.count(); ++i) dev.pixels[i] = WHITE;
  part->draw(dev.canvas(), opts);
  mabotest::dumpbmp(dev, "EngravingKeySignatures");
  ASSERT_EQ(part->getstate(), 12);
  ASSERT_LT(part->getwi(), dev.width);
  ASSERT_LT(part->gethi(), dev.height);
  LineSegment* s = part->systems.item(0);
  auto inked = [&](int x, int y) { return dev.pixels[y * dev.width + x] == Color(0); };
  int ink0 = -1;
  for (int r = 0; r < int(sizeof rows / sizeof rows[0]); ++r) {
    SCOPED_TRACE(r);
    NPClef* clef = s->items.item(r)->clef->asclef();
    int top = first[size_t(r)]->getviewy(opts) + opts.midy - 2 * opts.linedist;  // the top staff line
    auto staffline = [&](int y) { return y >= top && y <= top + 4 * opts.linedist && (y - top) % opts.linedist == 0; };
    int timex = opts.leftmargin + clef->timex;
    int keyend = opts.leftmargin + part->getline(r)->countkeyend(0, opts);
    int gapfrom = rows[r].key[0] == '0' ? keyend : keyend - opts.linedist;
    EXPECT_GE(timex - gapfrom, rows[r].key[0] == '0' ? 0 : opts.linedist);
    for (int x = gapfrom; x < timex; ++x)
      for (int y = top - 3 * opts.linedist; y <= top + 7 * opts.linedist; ++y)
        if (!staffline(y)) {
          ASSERT_FALSE(inked(x, y)) << x << "," << y;
        }
    int ink = -1;
    for (int x = timex; x < opts.leftmargin + s->clefwi && ink < 0; ++x)
      for (int y = top; y <= top + 4 * opts.linedist; ++y)
        if (!staffline(y) && inked(x, y)) {
          ink = x;
          break;
        }
    EXPECT_GE(ink, timex);
    if (r == 0) ink0 = ink;
    EXPECT_EQ(ink, ink0);
    EXPECT_EQ(first[size_t(r)]->x, s->clefwi);
  }
}

// A drawing limited to a clip rectangle leaves inside it the pixels of the
// whole drawing: on a score with beams, accidentals, notes far off the
// staff whose signs and flags reach past their system, ties into the next
// system, a selected note (whose frame clears the fill colour) and previews
// of a rest and of a note (whose head fills with what the drawing before it
// left), whether the clip cuts through a system, holds the seam of two
// systems or lies just beside it, holds the last system, one note or nothing
// of the score.
TEST(PartRaster, AClippedDrawingMatchesTheWholeDrawingInsideTheClip) {
  CommittedGlyphs glyphs;
  NoteViewOpts opts;
  glyphs.setup(opts);
  opts.wrapwi = 260;
  mabo::RefTo<NotePart> part(new NotePart);
  NoteLine* upper = part->appendline();
  NoteLine* lower = part->appendline();
  const int tones[] = {61, 97, 66, 83, 58, 99, 70, 87};
  // Pairs of eighths of one tone, every third pair tied.
  for (int i = 0; i < 48; ++i) addnote(upper, tones[(i / 2) % 8], 72, 72 * i)->ligatura = i % 6 == 0;
  for (int i = 0; i < 12; ++i) {
    if (i % 3 == 2)
      scoretest::addpause(lower, 288, 288 * i);
    else
      addnote(lower, 30 + 5 * i, 288, 288 * i)->ligatura = i % 3 == 1;
  }
  HCanvas probe(1000, 2000);
  part->draw(probe.canvas(), opts);
  ASSERT_GE(part->systems.count(), 4);
  ASSERT_LT(part->getwi(), 1000);
  ASSERT_LT(part->gethi(), 2000);
  LineSegment* first = part->systems.item(0);
  LineSegment* second = part->systems.item(1);
  LineSegment* last = part->systems.item(part->systems.count() - 1);
  for (NPElem* e : first->items.item(0)->elems)
    if (NPNote* n = e->asnote()) {
      n->selmark = true;
      part->addmark(n);
      break;
    }
  LineSegmentItem* rest = second->items.item(1);
  rest->markcolor = 0x0000ff;
  rest->markrest = 1;
  rest->markx = 40;
  LineSegmentItem* note = last->items.item(0);
  note->markcolor = 0xff0000;
  note->markx = 30;
  note->marky = opts.midy - 7 * opts.linehi2;
  note->markstep = -7;
  part->addmark(rest);
  part->addmark(note);
  NPElem* middle = second->items.item(0)->elems.item(3);

  HCanvas whole(1000, 2000, true);
  for (int i = 0; i < whole.pixels.count(); ++i) whole.pixels[i] = WHITE;
  // The fill colour the editor's background leaves.
  const Color FILL = 0x00ffff;
  part->draw(whole.canvas().setbgcolor(FILL), opts);
  int wi = part->getwi(), hi = part->gethi();
  int seam = second->y - second->top;
  int mx = opts.leftmargin + middle->x, my = second->y + opts.midy;
  struct Case {
    const char* name;
    aws::Rect clip;
  } cases[] = {
      {"ThroughASystem", aws::Rect::corners(0, second->y + opts.midy - 3, wi, second->y + opts.midy + 3)},
      {"SeamOfTwoSystems", aws::Rect::corners(0, seam - 6, wi, seam + 6)},
      {"JustAboveASystem", aws::Rect::corners(0, seam - 8, wi, seam - 1)},
      {"JustBelowASystem", aws::Rect::corners(0, seam, wi, seam + 8)},
      {"TheLastSystem", aws::Rect::corners(0, last->y - last->top, wi, hi)},
      {"TheLastSystemsPreviewOnly", aws::Rect::corners(20, last->y + 4, 80, last->y + opts.midy)},
      {"OneNote", aws::Rect::corners(mx - 10, my - 20, mx + 30, my + 20)},
      {"BelowTheScore", aws::Rect::corners(0, hi + 1, wi, hi + 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HCanvas clipped(1000, 2000, true);
    for (int i = 0; i < clipped.pixels.count(); ++i) clipped.pixels[i] = WHITE;
    part->draw(clipped.canvas().setbgcolor(FILL), opts, c.clip);
    EXPECT_LT(clipped.log.count(), whole.log.count());
    for (int y = std::max(c.clip.top, 0); y <= std::min(c.clip.bottom, whole.height - 1); ++y)
      for (int x = std::max(c.clip.left, 0); x <= std::min(c.clip.right, whole.width - 1); ++x)
        ASSERT_EQ(clipped.pixels[y * whole.width + x], whole.pixels[y * whole.width + x]) << x << "," << y;
  }
}

// The same on a score of many short lines, whose systems are taller than a
// window: a clip through a system draws only the rows that meet it, and
// still leaves the pixels of the whole drawing inside it, with a selected
// note (whose frame clears the fill colour) and a rest's preview in rows
// above the clip, a note's preview inside it, ledger lines and accidentals
// reaching into neighbouring rows, and the begin lines drawn with the pen of
// the last row.
TEST(PartRaster, AClipThroughATallSystemDrawsOnlyItsRowsThatMeetIt) {
  CommittedGlyphs glyphs;
  NoteViewOpts opts;
  glyphs.setup(opts);
  opts.wrapwi = 300;
  mabo::RefTo<NotePart> part(new NotePart);
  const int LINES = 40;
  for (int l = 0; l < LINES; ++l) {
    NoteLine* line = part->appendline();
    line->pr = l % 3 == 0 ? "3" : "-2";
    // High and low notes with ledger lines and accidentals, eighths beamed;
    // the last line's quarters have no beams, so it leaves another pen.
    bool lastline = l == LINES - 1;
    for (int i = 0; i < 12; ++i)
      addnote(line, (l % 2 ? 40 : 85) + (i * 7 + l) % 11, lastline || i % 4 == 3 ? 144 : 72, (lastline ? 144 : 72) * i);
  }
  HCanvas probe(100, 100);
  part->draw(probe.canvas(), opts);
  ASSERT_GE(part->systems.count(), 2);
  LineSegment* first = part->systems.item(0);
  LineSegment* last = part->systems.item(part->systems.count() - 1);
  for (NPElem* e : first->items.item(3)->elems)
    if (NPNote* n = e->asnote()) {
      n->selmark = true;
      part->addmark(n);
      break;
    }
  LineSegmentItem* rest = first->items.item(10);
  rest->markcolor = 0x0000ff;
  rest->markrest = 1;
  rest->markx = 40;
  LineSegmentItem* note = first->items.item(20);
  note->markcolor = 0xff0000;
  note->markx = 60;
  note->marky = opts.midy - 7 * opts.linehi2;
  note->markstep = -7;
  part->addmark(rest);
  part->addmark(note);

  int wi = part->getwi(), hi = part->gethi();
  HCanvas whole(wi + 1, hi + 1, true);
  for (int i = 0; i < whole.pixels.count(); ++i) whole.pixels[i] = WHITE;
  const Color FILL = 0x00ffff;
  part->draw(whole.canvas().setbgcolor(FILL), opts);
  auto rowy = [&](LineSegment* s, int row) { return s->y + s->items.item(row)->gettop(opts); };
  struct Case {
    const char* name;
    aws::Rect clip;
  } cases[] = {
      {"ThePreviewsRow", aws::Rect::corners(0, rowy(first, 20), wi, rowy(first, 20) + opts.rowhi)},
      {"TheSeamOfTwoRows", aws::Rect::corners(0, rowy(first, 25) - 4, wi, rowy(first, 25) + 4)},
      {"TheLastRowAndTheBeginLine", aws::Rect::corners(0, rowy(last, LINES - 1), 40, hi)},
      {"OneStaffLine", aws::Rect::corners(0, rowy(last, 7) + opts.midy, wi, rowy(last, 7) + opts.midy)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HCanvas clipped(wi + 1, hi + 1, true);
    for (int i = 0; i < clipped.pixels.count(); ++i) clipped.pixels[i] = WHITE;
    part->draw(clipped.canvas().setbgcolor(FILL), opts, c.clip);
    // A few rows of one system, and the last row for the begin lines.
    EXPECT_LT(clipped.log.count() * 4, whole.log.count()) << clipped.log.count() << " of " << whole.log.count();
    for (int y = std::max(c.clip.top, 0); y <= std::min(c.clip.bottom, hi); ++y)
      for (int x = std::max(c.clip.left, 0); x <= std::min(c.clip.right, wi); ++x)
        ASSERT_EQ(clipped.pixels[y * (wi + 1) + x], whole.pixels[y * (wi + 1) + x]) << x << "," << y;
  }
}

// A clip of one note on a long score draws one system or so, not all; a
// clip holding the score draws as much as drawing without one.
TEST(PartRaster, ASmallClipDrawsFarLess) {
  CommittedGlyphs glyphs;
  NoteViewOpts opts;
  glyphs.setup(opts);
  opts.wrapwi = 400;
  mabo::RefTo<NotePart> part(new NotePart);
  NoteLine* line = part->appendline();
  for (int i = 0; i < 1600; ++i) addnote(line, 60 + i % 17, 72, 72 * i);
  HCanvas whole(100, 100);
  part->draw(whole.canvas(), opts);
  ASSERT_GE(part->systems.count(), 80);
  HCanvas all(100, 100);
  part->draw(all.canvas(), opts, aws::Rect::corners(0, 0, part->getwi(), part->gethi()));
  // The same calls, but for the bands: a clip is a screen's, where each
  // system is placed at its own band without stepping through the others.
  auto drawn = [](HCanvas& c) {
    std::string out, log = c.logtext().cstr();
    for (size_t at = 0, next; at < log.size(); at = next) {
      next = log.find('\n', at) + 1;
      if (log.compare(at, 9, "nextband ") != 0) out += log.substr(at, next - at);
    }
    return out;
  };
  EXPECT_EQ(drawn(all), drawn(whole));
  LineSegment* s = part->systems.item(part->systems.count() / 2);
  HCanvas small(100, 100);
  part->draw(small.canvas(), opts, aws::Rect::corners(100, s->y + 30, 130, s->y + 60));
  EXPECT_LT(small.log.count() * 10, whole.log.count()) << small.log.count() << " of " << whole.log.count();
}

namespace {

// What every laid-out score keeps, drawn with the committed glyphs: each row
// drawn alone where the score draws it puts no ink on the staff of another
// row (of any system) nor above or below the score's height, and a point in
// the middle of every drawn head finds a note drawn there, in that row.
void checkrows(NotePart* part, const NoteViewOpts& opts) {
  const int pad = 64;
  int wi = part->getwi() + 1, hi = part->gethi() + 2 * pad;
  struct Staff {
    const LineSegmentItem* item;
    int right, top, bottom;
  };
  std::vector<Staff> staves;
  for (LineSegment* s : part->systems)
    for (LineSegmentItem* item : s->items) {
      int mid = s->y + item->gettop(opts) + opts.midy;
      staves.push_back({item, opts.leftmargin + s->width, mid - 2 * opts.linedist, mid + 2 * opts.linedist});
    }
  HCanvas dev(wi, hi, true);
  for (LineSegment* s : part->systems)
    for (LineSegmentItem* item : s->items) {
      SCOPED_TRACE(testing::Message() << "system " << s->index << " row " << item->lineindex);
      for (int i = 0; i < dev.pixels.count(); ++i) dev.pixels[i] = WHITE;
      int rowtop = s->y + item->gettop(opts);
      item->draw(Canvas(dev.canvas(), opts.leftmargin, pad + rowtop), opts);
      for (int y = 0; y < hi; ++y)
        for (int x = 0; x < wi; ++x) {
          if (dev.pixels[y * wi + x] == WHITE) continue;
          int sy = y - pad;
          ASSERT_TRUE(sy >= 0 && sy < part->gethi()) << "ink at " << x << "," << sy;
          for (const Staff& st : staves)
            ASSERT_FALSE(st.item != item && opts.leftmargin <= x && x <= st.right && st.top <= sy && sy <= st.bottom)
                << "ink at " << x << "," << sy << " on the staff of row " << st.item->lineindex;
        }
      for (NPElem* e : item->elems) {
        NPNote* n = e->asnote();
        if (!n) continue;
        int x = e->x + (n->left + n->right) / 2, y = (n->boxtop + n->boxbottom) / 2;
        NPElem* hit = part->elemat(opts.leftmargin + x, rowtop + opts.midy + y, opts);
        NPNote* h = hit ? hit->asnote() : nullptr;
        ASSERT_TRUE(h && h->segment == s && h->line == n->line && h->x + h->left <= x && x <= h->x + h->right &&
                    h->boxtop <= y && y <= h->boxbottom)
            << "head of " << n->tone << " at " << n->start;
      }
    }
}

// A score of 1 to 4 lines of either clef, octave shifts and keys, with
// notes far from the staff, chords with seconds, rests alone and beside
// notes, ties and two voices.
NotePart* randomscore(std::mt19937& rng) {
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  NotePart* part = new NotePart;
  const char* tacts[] = {"4/4", "3/4", "2/4", "6/8"};
  part->tacttype = tacts[pick(4)];
  for (int i = 0, lines = 1 + pick(4); i < lines; ++i) {
    NoteLine* l = part->appendline();
    bool bass = pick(2) == 1;
    if (bass) l->cleftype = "bas";
    const int octaves[] = {-1, 0, 0, 0, 1};
    int octave = octaves[pick(5)];
    if (octave) l->doctava = fmtstr("%d", octave);
    l->pr = fmtstr("%d", pick(13) - 6);
    int middle = (bass ? 50 : 71) + 12 * octave;
    auto tone = [&] { return std::max(0, std::min(127, middle + pick(61) - 30)); };
    const int lens[] = {36, 72, 72, 144, 144, 216, 288, 576};
    int tick = 0;
    for (int k = 0, count = 4 + pick(10); k < count; ++k) {
      int len = lens[pick(8)];
      switch (pick(8)) {
        case 0: scoretest::addpause(l, len, tick); break;
        case 1:  // a rest listed before notes of its start: as long, or longer
          scoretest::addpause(l, len, tick);
          if (pick(2)) len *= 2;
          addnote(l, tone(), len, tick);
          break;
        case 2: {  // a chord with a second or a unison
          int t = tone();
          addnote(l, t, len, tick);
          addnote(l, std::min(127, t + pick(3)), len, tick);
          if (pick(2)) addnote(l, std::min(127, t + 3 + pick(6)), len, tick);
          break;
        }
        case 3:  // two voices: a long note and two shorter notes or rests
          if (len >= 144) {
            addnote(l, tone(), len, tick);
            for (int h = 0; h < 2; ++h)
              if (pick(3) == 0)
                scoretest::addpause(l, len / 2, tick + h * len / 2);
              else
                addnote(l, tone(), len / 2, tick + h * len / 2);
            break;
          }
          [[fallthrough]];
        default: addnote(l, tone(), len, tick)->ligatura = pick(4) == 0;
      }
      tick += len;
    }
  }
  return part;
}

}  // namespace

// Rows reaching past their height stand apart, and the system's band holds
// all they draw; one picture per case (with MABO_TEST_BMP set).
TEST(PartRaster, RowsKeepTheirSymbolsOffEachOthersStaves) {
  struct Case {
    const char* name;
    std::vector<std::vector<scoretest::ElemSpec>> lines;  // the last line in the bass clef
    bool spaced;                                          // some row stands lower than rowhi apart
  } cases[] = {
      {"TwoStaves", {{{60, 144, 0}, {64, 72, 144}, {67, 72, 216}, {72, 288, 288}, {79, 576, 576}},
                     {{43, 288, 0}, {48, 288, 288}, {55, 144, 576}, {60, 144, 720}, {47, 288, 864}}}, false},
      {"LowTrebleHighBass", {{{48, 72, 0}, {50, 72, 72}, {43, 72, 144}, {45, 72, 216}, {71, 288, 288}},
                             {{74, 144, 0}, {77, 72, 144}, {79, 72, 216}, {50, 288, 288}}}, true},
      {"HighSharpsAndATie", {{{97, 144, 0}, {99, 144, 0}, {99, 144, 144}, {-1, 288, 288}},
                             {{50, 576, 0}}}, false},
      {"RestsBesideHighNotes", {{{-1, 144, 0}, {77, 144, 0}, {-1, 144, 144}, {84, 288, 144}, {76, 144, 432},
                                 {-1, 144, 576}, {74, 144, 576}, {81, 144, 576}}}, false},
      {"AnEmptyScore", {{}, {}}, false},
  };
  CommittedGlyphs glyphs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteViewOpts opts;
    glyphs.setup(opts);
    mabo::RefTo<NotePart> part(new NotePart);
    std::vector<NPElem*> elems;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      NoteLine* l = part->appendline();
      if (i + 1 == c.lines.size() && i > 0) l->cleftype = "bas";
      for (NPElem* e : scoretest::addelems(l, c.lines[i])) elems.push_back(e);
    }
    if (std::string(c.name) == "HighSharpsAndATie") elems[1]->asnote()->ligatura = true;
    HCanvas dev(600, 600, true);
    for (int i = 0; i < dev.pixels.count(); ++i) dev.pixels[i] = WHITE;
    part->draw(dev.canvas(), opts);
    mabotest::dumpbmp(dev, (std::string("Rows") + c.name).c_str());
    ASSERT_EQ(part->getstate(), 12);
    bool spaced = false;
    for (LineSegment* s : part->systems)
      for (LineSegmentItem* item : s->items) spaced = spaced || item->shift != 0;
    EXPECT_EQ(spaced, c.spaced);
    checkrows(part.get(), opts);
  }
}

TEST(PartRaster, RandomScoresKeepRowsApartAndHitEveryHead) {
  CommittedGlyphs glyphs;
  std::mt19937 rng(85);
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    NoteViewOpts opts;
    glyphs.setup(opts);
    opts.wrapwi = 300 + int(rng() % 400);
    mabo::RefTo<NotePart> part(randomscore(rng));
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    checkrows(part.get(), opts);
    if (HasFatalFailure()) {
      // The failing score's picture, to look at.
      HCanvas dev(part->getwi() + 1, part->gethi() + 100, true);
      for (int i = 0; i < dev.pixels.count(); ++i) dev.pixels[i] = WHITE;
      part->draw(dev.canvas(), opts);
      mabotest::dumpbmp(dev, fmtstr("RandomScore%d", k).cstr());
      return;
    }
  }
}
