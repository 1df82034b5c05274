// Element metrics, drawing, hit-testing and marks at u = 4, on the logging
// canvas. The glyph set is made in memory with a distinct size per glyph, so
// each picture in the log names its glyph, and with distef 32 (the staff
// height at u = 4) so glyphs are copied unscaled: a glyph anchored at (x, y)
// shows as "picture WxH at x,y-fromh".
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/utils.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using aws::Canvas;
using awh::HCanvas;
using awh::HPicture;
using mabo::fmtstr;
using mabo::string;
using namespace notes;
using scoretest::addnote;
using scoretest::addpause;
using scoretest::expectraise;
using glyphtest::glyph;
using glyphtest::makeglyphs;

namespace {

class Drawing : public testing::Test {
 protected:
  void SetUp() override {
    opts.setsize(4);
    opts.setimages(makeglyphs());
    part = new NotePart;
    line = part->appendline();
  }
  // The element's drawing at its x, as the row draws it.
  std::string drawn(NPElem* e) {
    HCanvas hc;
    e->draw(e->getcanvas(hc.canvas()), opts);
    return hc.logtext().cstr();
  }
  NPNote* note(int tone, int len) {
    NPNote* n = addnote(line, tone, len);
    n->countprivdata(opts);
    return n;
  }

  NoteViewOpts opts;
  mabo::RefTo<NotePart> part;
  NoteLine* line;
};

}  // namespace

TEST_F(Drawing, NoteMetrics) {
  struct {
    int tone, len;
    const char* pr;
    const char* clef;
    const char* head;
    int steps, stem, right, width, acc;
  } cases[] = {
      {60, 144, "", "", "nota4", 6, 28, 17, 25, ACCNONE},  // middle C
      {71, 144, "", "", "nota4", 0, 28, 17, 25, ACCNONE},  // middle line: stem up
      {72, 144, "", "", "nota4", -1, -28, 17, 25, ACCNONE},
      {72, 36, "", "", "nota4", -1, -28, 17, 25, ACCNONE},
      {64, 216, "", "", "nota4", 4, 28, 17, 25, ACCNONE},
      {64, 288, "", "", "nota2", 4, 28, 18, 26, ACCNONE},
      {64, 432, "", "", "nota2", 4, 28, 18, 26, ACCNONE},
      {64, 576, "", "", "nota1", 4, 0, 20, 28, ACCNONE},
      {66, 144, "", "", "nota4", 3, 28, 17, 25, ACCSHARP},
      {65, 144, "1", "", "nota4", 3, 28, 17, 25, ACCNATURAL},
      {70, 144, "-1", "", "nota4", 0, 28, 17, 25, ACCNONE},
      {50, 144, "", "bas", "nota4", 0, 28, 17, 25, ACCNONE},
      // Lengths without a head of their own show the nearest; a tie takes
      // the shorter, beyond a whole note the whole head.
      {64, 180, "", "", "nota4", 4, 28, 17, 25, ACCNONE},
      {64, 200, "", "", "nota4", 4, 28, 17, 25, ACCNONE},
      {64, 360, "", "", "nota2", 4, 28, 18, 26, ACCNONE},
      {64, 504, "", "", "nota2", 4, 28, 18, 26, ACCNONE},
      {64, 505, "", "", "nota1", 4, 0, 20, 28, ACCNONE},
      {64, 720, "", "", "nota1", 4, 0, 20, 28, ACCNONE},
  };
  for (auto c : cases) {
    SCOPED_TRACE(fmtstr("%d %d", c.tone, c.len).cstr());
    line->pr = c.pr;
    line->cleftype = c.clef;
    NPNote* n = note(c.tone, c.len);
    n->flagcount = 3;
    n->dot = true;
    n->countprivdata(opts);
    EXPECT_EQ(n->image, opts.getimages()->findimage(c.head));
    EXPECT_EQ(n->len, c.len);  // the stored length stays
    EXPECT_EQ(n->steps, c.steps);
    EXPECT_EQ(n->heady, 4 * c.steps);
    EXPECT_EQ(n->stem, c.stem);
    EXPECT_EQ(n->left, 8);
    EXPECT_EQ(n->right, c.right);
    EXPECT_EQ(n->width, c.width);
    EXPECT_EQ(n->getwi(opts), c.width);
    EXPECT_EQ(n->boxtop, 4 * c.steps - 4);
    EXPECT_EQ(n->boxbottom, 4 * c.steps + 4);
    EXPECT_EQ(n->keyacc, c.acc);
    EXPECT_EQ(n->shownacc, c.acc);
    EXPECT_EQ(n->flagcount, 0);
    EXPECT_FALSE(n->dot);
  }
}

TEST_F(Drawing, MissingHeadGlyphFailsTheImageAssertion) {
  NoteViewOpts bare;
  bare.setsize(4);
  NPNote* n = addnote(line, 60, 720);
  expectraise<mabo::XAssertionFailed>([&] { n->countprivdata(bare); },
                                      "Podminka:image;Soubor:notepart;\nFunkce:NPNote::countprivdata;\nRadka:133\n",
                                      true);
  // A key beyond the tables fails before any glyph is looked at.
  line->pr = "8";
  expectraise<EMusic>([&] { n->countprivdata(opts); }, "Key out of range:8", false);
}

TEST_F(Drawing, NoteWithLedgerLineAndStemUp) {
  NPNote* n = note(60, 144);
  n->x = 100;
  EXPECT_EQ(drawn(n), glyph("nota4", 108, 72) +
                          "penwi 1\n"
                          "fg 00000000\n"
                          "line 117,72,117,44\n"
                          "line 104,72,121,72\n");
}

TEST_F(Drawing, LedgerLines) {
  struct {
    int tone, steps;
    std::string ledgers;
  } cases[] = {
      {59, 7, "line 4,72,24,72\n"},
      {57, 8, "line 4,72,24,72\nline 4,80,24,80\n"},
      {62, 5, ""},
      {81, -6, "line 4,24,24,24\n"},
      {83, -7, "line 4,24,24,24\n"},
      {84, -8, "line 4,24,24,24\nline 4,16,24,16\n"},
      {79, -5, ""},
  };
  for (auto c : cases) {
    NPNote* n = note(c.tone, 576);  // no stem: only the head and the ledger lines
    ASSERT_EQ(n->steps, c.steps) << c.tone;
    EXPECT_EQ(drawn(n), glyph("nota1", 8, 48 + 4 * c.steps) + "penwi 1\nfg 00000000\n" + c.ledgers) << c.tone;
  }
}

TEST_F(Drawing, NoteInDrawingOrder) {
  // F sharp on the lowest space: two flags, a dot, a tie, both marks.
  NPNote* n = note(66, 72);
  NPNote* next = note(66, 72);
  n->x = 100;
  next->x = 160;
  n->flagcount = 2;
  n->dot = true;
  n->doty = 8;
  n->tiednext = next;
  n->insmark = true;
  n->selmark = true;
  EXPECT_EQ(drawn(n), glyph("prapdown", 117, 32) + glyph("prapdown", 117, 40) +
                          "stretch 15x5 dst 116,68,176,72 src 0,0,14,4 and 0\n" + glyph("nota4", 108, 60) +
                          "penwi 1\n"
                          "fg 00000000\n"
                          "line 117,60,117,32\n" +
                          glyph("tecka", 121, 56) + glyph("krizek", 100, 60) +
                          "fg 000000ff\n"
                          "penwi 0\n"
                          "line 108,56,117,64\n"
                          "line 108,64,117,56\n"
                          "fg 00000000\n"
                          "fg 0000ff00\n"
                          "penwi 2\n"
                          "bg 1fffffff\n"
                          "rect 108,56,117,64\n"
                          "fg 00000000\n"
                          "penwi 0\n");
}

TEST_F(Drawing, StemDownWithAFlagAndATieIntoTheNextSystem) {
  NPNote* n = note(77, 72);
  NPNote* next = note(77, 72);
  ASSERT_EQ(n->steps, -4);
  n->x = 100;
  next->x = 20;  // lies in the next system
  n->flagcount = 1;
  n->tiednext = next;
  EXPECT_EQ(drawn(n), glyph("prapup", 108, 60) + "stretch 14x5 dst 116,19,132,23 src 0,0,13,4 and 0\n" +
                          glyph("nota4", 108, 32) +
                          "penwi 1\n"
                          "fg 00000000\n"
                          "line 108,32,108,60\n");
}

TEST_F(Drawing, NoteAccidentalsAsTheKeyAsks) {
  line->pr = "-2";
  NPNote* n = note(71, 576);  // H natural in B flat major
  EXPECT_EQ(n->shownacc, ACCNATURAL);
  EXPECT_EQ(drawn(n), glyph("nota1", 8, 48) + "penwi 1\nfg 00000000\n" + glyph("odrazka", 0, 48));
  NPNote* e = note(63, 576);  // E flat: in the key, no accidental
  EXPECT_EQ(e->shownacc, ACCNONE);
  e->shownacc = ACCFLAT;  // as the accidental stage may set it
  EXPECT_EQ(drawn(e), glyph("nota1", 8, 64) + "penwi 1\nfg 00000000\n" + glyph("becko", 0, 64));
}

TEST_F(Drawing, NoteHitsMarksAndColumnExtent) {
  NPNote* n = note(60, 144);  // head 8..17 across, 20..28 down
  n->x = 100;
  struct {
    int x, y;
    bool hit;
  } points[] = {{8, 20, true}, {17, 28, true}, {12, 24, true}, {7, 24, false},
                {18, 24, false}, {12, 19, false}, {12, 29, false}};
  for (auto p : points) EXPECT_EQ(n->hittest(p.x, p.y, opts), p.hit) << p.x << "," << p.y;
  struct {
    int mode;
    bool ins, sel;
  } modes[] = {{MOUSEINSNOTE, true, false}, {MOUSEINSPAUSE, true, false}, {MOUSESELECT, false, true},
               {MOUSENONE, false, false},  {7, false, false}};
  for (auto m : modes) {
    n->clearmarks();
    bool cont = true;
    n->markat(12, 24, m.mode, opts, cont);
    EXPECT_EQ(n->insmark, m.ins) << m.mode;
    EXPECT_EQ(n->selmark, m.sel) << m.mode;
    EXPECT_EQ(cont, !(m.ins || m.sel)) << m.mode;
    cont = true;
    n->clearmarks();
    n->markat(30, 24, m.mode, opts, cont);
    EXPECT_TRUE(cont);
    EXPECT_FALSE(n->insmark || n->selmark);
  }
  EXPECT_EQ(n->comparex(107, opts), -1);
  EXPECT_EQ(n->comparex(108, opts), 0);
  EXPECT_EQ(n->comparex(117, opts), 0);
  EXPECT_EQ(n->comparex(118, opts), 1);
}

TEST_F(Drawing, RestMetrics) {
  struct {
    int len;
    const char* image;
    int width, top, bottom;
  } cases[] = {{36, "pomlka16", 24, -8, 12}, {72, "pomlka8", 24, -8, 8},   {144, "pomlka4", 24, -12, 12},
               {288, "pomlka2", 29, 0, 4},   {576, "pomlka1", 27, -4, 0},  {100, nullptr, 0, 0, 0},
               {216, nullptr, 0, 0, 0},      {0, nullptr, 0, 0, 0}};
  for (auto c : cases) {
    NPPause* p = addpause(line, c.len);
    p->countprivdata(opts);
    EXPECT_EQ(p->image, c.image ? opts.getimages()->findimage(c.image) : nullptr) << c.len;
    EXPECT_EQ(p->getwi(opts), c.width) << c.len;
    EXPECT_EQ(p->boxtop, c.top) << c.len;
    EXPECT_EQ(p->boxbottom, c.bottom) << c.len;
    if (!c.image) {
      // Invisible: nothing drawn, nothing hit.
      p->insmark = true;
      EXPECT_EQ(drawn(p), "");
      EXPECT_FALSE(p->hittest(0, 0, opts));
      EXPECT_FALSE(p->hittest(8, 0, opts));
    }
  }
}

TEST_F(Drawing, RestsPlainAndRaised) {
  NPPause* p = addpause(line, 144);
  p->countprivdata(opts);
  p->x = 50;
  EXPECT_EQ(drawn(p), glyph("pomlka4", 58, 48));
  p->raise = 1;
  p->insmark = true;
  EXPECT_EQ(drawn(p), glyph("pomlka4", 58, 24) +
                          "fg 000000ff\n"
                          "penwi 0\n"
                          "line 58,12,66,36\n"
                          "line 58,36,66,12\n"
                          "fg 00000000\n");
  // Box -12..12 lifted by 24, across 8..16.
  struct {
    int x, y, raise;
    bool hit;
  } points[] = {{8, -12, 0, true}, {16, 12, 0, true}, {7, 0, 0, false}, {17, 0, 0, false},
                {8, 13, 0, false}, {8, -36, 1, true}, {16, -12, 1, true}, {8, -11, 1, false},
                {8, -37, 1, false}};
  for (auto t : points) {
    p->raise = t.raise;
    EXPECT_EQ(p->hittest(t.x, t.y, opts), t.hit) << t.x << "," << t.y << " " << t.raise;
  }
  p->raise = 0;
  for (int mode : {MOUSEINSNOTE, MOUSEINSPAUSE, MOUSESELECT, MOUSENONE}) {
    p->clearmarks();
    bool cont = true;
    p->markat(10, 0, mode, opts, cont);
    bool marks = mode == MOUSEINSNOTE || mode == MOUSEINSPAUSE;
    EXPECT_EQ(p->insmark, marks) << mode;
    EXPECT_EQ(cont, !marks) << mode;
  }
  EXPECT_EQ(p->comparex(57, opts), -1);
  EXPECT_EQ(p->comparex(58, opts), 0);
  EXPECT_EQ(p->comparex(66, opts), 0);
  EXPECT_EQ(p->comparex(67, opts), 1);
}

TEST_F(Drawing, LineStartClefKeyAndTimeSignature) {
  NPClef c(line);
  EXPECT_EQ(c.getwi(opts), 30);
  part->settacttype("3/4");
  line->pr = "2";
  // Sharps of D major on F and C: 4 and 1 steps above the middle line;
  // a staff space after the last.
  EXPECT_EQ(drawn(&c), glyph("houslovy_klic", 0, 48) + glyph("krizek", 20, 32) + glyph("krizek", 28, 44) +
                           glyph("takt34", 44, 48));
  part->settacttype("");
  line->cleftype = "bas";
  line->pr = "-1";
  // B flat of F major on the second line, 2 steps below the bass clef's
  // middle line D.
  EXPECT_EQ(drawn(&c), glyph("basovy_klic", 0, 48) + glyph("becko", 22, 56) + glyph("takt44", 37, 48));
  // Three flats: B on the second line, E in the third space, A in the
  // bottom space.
  line->pr = "-3";
  EXPECT_EQ(drawn(&c), glyph("basovy_klic", 0, 48) + glyph("becko", 22, 56) + glyph("becko", 29, 44) +
                           glyph("becko", 36, 60) + glyph("takt44", 51, 48));
  line->pr = "";
  line->cleftype = "violin";
  part->tacttype = "6/8";
  c.x = 10;
  EXPECT_EQ(drawn(&c), glyph("houslovy_klic", 10, 48) + glyph("takt68", 30, 48));
  part->tacttype = "2/4";
  EXPECT_EQ(drawn(&c), glyph("houslovy_klic", 10, 48) + glyph("takt24", 30, 48));
}

TEST_F(Drawing, LineStartWithAnUnknownTimeSignatureOrKey) {
  NPClef c(line);
  part->tacttype = "5/4";  // as a loaded file may hold it
  line->pr = "1";
  mabotest::cleardiagnostics();
  EXPECT_EQ(drawn(&c), glyph("houslovy_klic", 0, 48) + glyph("krizek", 20, 32));
  EXPECT_EQ(mabotest::diagnostics(), "");
  line->pr = "-7";
  HCanvas hc;
  expectraise<EMusic>([&] { c.draw(hc.canvas(), opts); }, "Key out of range:-7", false);
  EXPECT_EQ(hc.logtext(), "");
}

TEST_F(Drawing, BarLine) {
  NPTmpTakt t(line, 576, 0);
  t.x = 200;
  EXPECT_EQ(t.getwi(opts), 16);
  EXPECT_EQ(drawn(&t), "line 208,32,208,64\n");
  NoteViewOpts big;
  big.setsize(10);
  EXPECT_EQ(t.getwi(big), 40);
  EXPECT_EQ(NPClef(line).getwi(big), 30);
}

TEST_F(Drawing, ViewPositionAndCanvas) {
  NoteLine* second = part->appendline();
  NPNote* n = addnote(second, 60, 144);
  n->x = 40;
  second->index = 1;
  EXPECT_EQ(n->getviewx(opts), 56);
  EXPECT_EQ(n->getviewy(opts), 96);
  LineSegment s(part);
  s.y = 192;
  n->segment = &s;
  EXPECT_EQ(n->getviewy(opts), 288);
  HCanvas hc;
  Canvas moved = n->getcanvas(Canvas(hc.canvas(), 5, 7));
  moved.drawline(0, 0, 1, 1);
  EXPECT_EQ(hc.logtext(), "line 45,7,46,8\n");
  n->segment = nullptr;
}

TEST_F(Drawing, ChangePrUsesTheLastMetricsPass) {
  NPNote* n = note(65, 144);
  n->changepr();
  EXPECT_EQ(int(n->tone), 66);
  n->countprivdata(opts);
  n->changepr();
  EXPECT_EQ(int(n->tone), 65);
  // Without a new pass the step is the old one: E moves up to the F step.
  n->tone = 64;
  n->changepr();
  EXPECT_EQ(int(n->tone), 65);
}

TEST(NoteImageSize, ScaledToTheStaff) {
  NoteImage image(nullptr);
  image.width = 30;
  image.height = 60;
  image.distef = 40;
  NoteViewOpts o;
  o.setsize(4);
  EXPECT_EQ(image.getscaledwi(o), 24);
  EXPECT_EQ(image.getscaledhi(o), 48);
  o.setsize(3);
  EXPECT_EQ(image.getscaledwi(o), 18);
  EXPECT_EQ(image.getscaledhi(o), 36);
  o.setsize(5);  // 30 * 40 / 40 and 60 * 40 / 40
  EXPECT_EQ(image.getscaledwi(o), 30);
  image.distef = 33;  // truncated: 30 * 40 / 33 = 36.36
  EXPECT_EQ(image.getscaledwi(o), 36);
  image.distef = 0;  // no reference: drawn unscaled, measured so
  EXPECT_EQ(image.getscaledwi(o), 30);
  EXPECT_EQ(image.getscaledhi(o), 60);
}

TEST(CommittedGlyphs, ElementsMeasureWithTheScaledSet) {
  awh::HSystem sys;
  mabo::RefTo<NoteImages> base = new NoteImages(&sys);
  base->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
  NoteViewOpts o;
  o.setsize(4);
  o.setimages(base);
  o.makeimages();
  mabo::RefTo<NotePart> p = new NotePart;
  NoteLine* l = p->appendline();
  NPNote* n = addnote(l, 67, 144);
  NPPause* r = addpause(l, 288);
  n->countprivdata(o);
  r->countprivdata(o);
  const NoteImages* set = o.getimages();
  ASSERT_NE(set, base.get());
  EXPECT_EQ(n->image, set->nota4);
  EXPECT_EQ(n->width, set->nota4->width + 16);  // scaled for u = 4: its own size
  EXPECT_EQ(r->image, set->pomlka2);
  EXPECT_EQ(r->width, set->pomlka2->width + 16);
  HCanvas hc;
  n->draw(hc.canvas(), o);
  EXPECT_EQ(hc.log.count(), 4);  // head, pen, colour, stem
}
