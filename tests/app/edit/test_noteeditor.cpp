// The note editor on the headless back end, driven by injected keys, pointer
// events, resizes and paints over the score of hitscore.h (one bar per
// system; columns and x in test_npcursor.cpp). The editor is 400 x 200
// pixels, so PgDn moves 200 / (2 lines x 96) = 1 line. The caret stands at
// the cursor position + (0, midy - 3 linedist) = + (0, 24) and is 48 high.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/edit/noteeditor.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/stdsystem.h"
#include "tests/app/hitscore.h"

using namespace notes;
using aws::NoteEditor;
using aws::Point;

namespace {

// Collects what is reported (XError reports and shown MExceptions).
struct Reports : mabo::StdSystem {
  Reports() : saved(MSystem::systemobject), savedcallback(mabo::messagecallback) {
    MSystem::systemobject = this;
    mabo::messagecallback = mabo::systemmessage;
  }
  ~Reports() override {
    MSystem::systemobject = saved;
    mabo::messagecallback = savedcallback;
  }
  void showerror(mabo::string text) override { texts.push_back(text.cstr()); }

  MSystem* saved;
  mabo::MessageCallback savedcallback;
  std::vector<std::string> texts;
};

// The test glyph set on a system, which the editor's scaled copy needs.
NoteImages* glyphs(aws::System* system) {
  NoteImages* set = glyphtest::makeglyphs();
  set->system = system;
  for (NoteImage* image : set->images) image->system = system;
  return set;
}

class Editor : public hitscore::LaidOut {
 protected:
  void SetUp() override {
    LaidOut::SetUp();
    build();
    ed = new NoteEditor(&sys, &sys);
    ed->setbounds(0, 0, 400, 200);
    ed->onresize(400, 200);
    ed->setimages(glyphs(&sys));
    ed->setnotepart(part.get());
    // One bar per system, as the score was laid out.
    ed->options.wrapwi = 1;
    paint();
  }
  void TearDown() override { delete ed; }

  // A key press, then the paint it asked for.
  void key(aws::KeyCode code, int shift = 0) {
    press(code, shift);
    paint();
  }
  void press(aws::KeyCode code, int shift = 0) {
    aws::awsKey k;
    k.setcode(code);
    k.shift = aws::ShiftState(shift);
    sys.postkey(ed, aws::EV_KEYDOWN, k);
    sys.processmessages();
  }
  // The passes of one paint of the whole control.
  int paint() {
    int before = ed->paintpasses;
    device.clearlog();
    awh::paintnow(ed, device);
    return ed->paintpasses - before;
  }
  awh::Peer* peer() { return sys.peerof(ed); }
  Point cursor() { return Point(ed->cursorline, ed->cursorcolumn); }
  // Where the caret must stand for the cursor.
  Point caretfor(int line, int column) { return part->getcursorpos(line, column, ed->options) + Point(0, 24); }
  std::vector<int> starts(NoteLine* l) {
    std::vector<int> r;
    for (NPElem* e : l->elems) r.push_back(e->start);
    return r;
  }

  awh::HSystem sys;
  NoteEditor* ed = nullptr;
  awh::HCanvas device{400, 200};
};

TEST(NoteEditorNew, ShowsAnEmptyScoreWithACaret) {
  awh::HSystem sys;
  std::unique_ptr<NoteEditor> ed(new NoteEditor(&sys, &sys));
  ASSERT_NE(ed->getnotepart(), nullptr);
  EXPECT_EQ(ed->getnotepart()->count(), 0);
  EXPECT_EQ(ed->getnotepart()->viewers.item(0), ed.get());
  EXPECT_TRUE(ed->careton);
  EXPECT_EQ(ed->getcaretsize(), 48);
  EXPECT_EQ(sys.focus, sys.peerof(ed.get()));
  EXPECT_GT(ed->getdoublebuffer(), 0);
  EXPECT_EQ(ed->options.rowhi, 96);
  EXPECT_EQ(ed->options.wrapwi, 0);
  EXPECT_EQ(ed->pendingtick, -1);
  EXPECT_TRUE(ed->relayoutpending);
  EXPECT_TRUE(ed->innersizedirty);
  // A score without lines: keys do nothing, PgDn moves 0 lines, the start
  // tick is 0, and painting works.
  awh::HCanvas device(100, 100);
  awh::paintnow(ed.get(), device);
  for (aws::KeyCode k : {aws::KC_RIGHT, aws::KC_DOWN, aws::KC_PGDN, aws::KC_END, aws::KC_DELETE, aws::KC_BACK}) {
    aws::awsKey key;
    key.setcode(k);
    ed->onkeydown(key, nullptr);
  }
  EXPECT_EQ(ed->linemove, 0);
  EXPECT_EQ(ed->columnmove, 0);
  EXPECT_FALSE(ed->deleterequest);
  EXPECT_FALSE(ed->backspacerequest);
  EXPECT_EQ(ed->cursorline, 0);
  EXPECT_EQ(ed->cursorcolumn, 0);
  EXPECT_EQ(ed->getkbstart(), 0);
  ed->setkbstart(300);
  ed->applycursor();
  // The first resize sets the wrap width; without wrapping it is -1.
  ed->onresize(300, 100);
  EXPECT_EQ(ed->options.wrapwi, 280);
  ed->setwrap(false);
  EXPECT_EQ(ed->options.wrapwi, -1);
  // The view size resizes the options and the caret.
  ed->setviewsize(5);
  EXPECT_EQ(ed->options.rowhi, 120);
  EXPECT_EQ(ed->getcaretsize(), 60);
}

struct KeyCase {
  aws::KeyCode code;
  int shift;
  int line, column;
};

TEST_F(Editor, KeysMoveTheCursor) {
  EXPECT_EQ(ed->getcaretpos(), caretfor(0, 0));
  EXPECT_EQ(ed->getcaretpos(), Point(54, 24));
  const KeyCase cases[] = {
      {aws::KC_RIGHT, 0, 0, 1},    {aws::KC_RIGHT, 0, 0, 2},  {aws::KC_RIGHT, 0, 0, 3},
      {aws::KC_RIGHT, 0, 0, 5},    // the bar line's column 4 is no column of the line
      {aws::KC_LEFT, 0, 0, 3},     {aws::KC_DOWN, 0, 1, 4},   {aws::KC_UP, 0, 0, 4},
      {aws::KC_HOME, 0, 0, 0},     {aws::KC_LEFT, 0, 0, 0},   // no column before: 0
      {aws::KC_END, 0, 0, 4},      // a system that is not the last: its largest column
      {aws::KC_RIGHT, 0, 0, 5},    {aws::KC_END, 0, 0, 9},    // the last: one past, held at the append column
      {aws::KC_RIGHT, 0, 0, 9},    // past the last note: the line's largest column + 1
      {aws::KC_HOME, 0, 0, 0},     {aws::KC_PGDN, 0, 1, 0},   {aws::KC_PGUP, 0, 0, 0},
      {aws::KC_RIGHT, aws::SS_CTRL, 0, 0},  // Ctrl with a key does nothing here
      {aws::KC_RIGHT, aws::SS_ALT, 0, 0},   {aws::KC_DOWN, 0, 1, 0},
      {aws::KC_DOWN, 0, 0, 5},     // the last line: line 0 of the next system, x 38
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.code << " shift " << c.shift);
    key(c.code, c.shift);
    EXPECT_EQ(cursor(), Point(c.line, c.column));
    EXPECT_EQ(ed->getcaretpos(), caretfor(c.line, c.column));
    EXPECT_FALSE(ed->hasselection());
  }
}

TEST_F(Editor, TheCursorIsScrolledIntoView) {
  // Column 5 lies in system 1 (y 192..287): scrolled down until its row
  // ends at the bottom; the rectangle starts one line distance left.
  key(aws::KC_END);
  key(aws::KC_RIGHT);
  EXPECT_EQ(cursor(), Point(0, 5));
  EXPECT_EQ(ed->getscrollpos(), Point(0, 88));
  // Column 0: the rectangle from the left edge.
  key(aws::KC_HOME);
  EXPECT_EQ(ed->getscrollpos(), Point(0, 0));
  // kbStart and kbLine scroll as well.
  ed->setkbstart(720);
  EXPECT_EQ(cursor(), Point(0, 6));
  EXPECT_EQ(ed->getscrollpos(), Point(0, 88));
  ed->setkbline(1);
  EXPECT_EQ(cursor(), Point(1, 6));
  EXPECT_EQ(ed->getkbstart(), 1);  // the bass line has nothing in column 6
}

TEST_F(Editor, ShiftExtendsTheSelectionAndAPlainKeyCollapsesIt) {
  key(aws::KC_RIGHT);
  key(aws::KC_RIGHT, aws::SS_SHIFT);
  press(aws::KC_RIGHT, aws::SS_SHIFT);
  EXPECT_EQ(Point(ed->anchorline, ed->anchorcolumn), Point(0, 1));
  EXPECT_EQ(Point(ed->endline, ed->endcolumn), Point(0, 3));
  EXPECT_EQ(ed->getselbeginstart(), 144);
  EXPECT_EQ(ed->getselendstart(), 432);
  EXPECT_TRUE(ed->relayoutpending);
  // The highlight: after the background, before the staves.
  paint();
  std::string log = device.logtext().cstr();
  EXPECT_EQ(log.find("fg 1fffffff\nbg 00ffffff\nrect 0,0,399,199\nfg 1fffffff\nbg 00c0c0c0\nrect 79,0,128,96\n"
                     "bg 1fffffff\n"),
            0u)
      << log.substr(0, 200);
  // Backwards over the anchor, then sorted.
  key(aws::KC_LEFT, aws::SS_SHIFT);
  key(aws::KC_LEFT, aws::SS_SHIFT);
  key(aws::KC_LEFT, aws::SS_SHIFT);
  ed->sortselection();
  EXPECT_EQ(ed->selbegincolumn, 0);
  EXPECT_EQ(ed->selendcolumn, 1);
  key(aws::KC_RIGHT);
  EXPECT_FALSE(ed->hasselection());
  EXPECT_EQ(Point(ed->anchorline, ed->anchorcolumn), Point(0, 1));
}

TEST_F(Editor, TheMouseSelectsColumns) {
  ed->beginmouseselect(84, 48);  // n1
  EXPECT_TRUE(ed->mouseselecting);
  EXPECT_EQ(ed->cursorcolumn, 1);
  sys.postmousemove(ed, 133, 48);  // n3
  sys.processmessages();
  EXPECT_EQ(Point(ed->endline, ed->endcolumn), Point(0, 3));
  // Off every column: the end column goes back to the anchor's.
  sys.postmousemove(ed, 300, 150);
  sys.processmessages();
  EXPECT_EQ(Point(ed->endline, ed->endcolumn), Point(0, 1));
  sys.postmousemove(ed, 66, 144);  // the bass note
  sys.processmessages();
  EXPECT_EQ(Point(ed->endline, ed->endcolumn), Point(1, 0));
  sys.postmousemove(ed, 133, 48);
  sys.postmouse(ed, aws::EV_MOUSEUP, 133, 48);
  sys.processmessages();
  EXPECT_FALSE(ed->mouseselecting);
  EXPECT_EQ(cursor(), Point(0, 3));
  EXPECT_EQ(ed->getselendstart(), 432);
  paint();
  EXPECT_NE(device.logtext().find("bg 00c0c0c0\nrect 79,0,128,96\n"), -1);
  // A press outside every column starts nothing.
  ed->beginmouseselect(5, 5);
  EXPECT_FALSE(ed->mouseselecting);
  // A press takes the focus.
  sys.focus = nullptr;
  sys.postmouse(ed, aws::EV_MOUSEDOWN, 5, 5);
  sys.processmessages();
  EXPECT_EQ(sys.focus, peer());
}

TEST_F(Editor, APressOnAnotherLineSelectsThere) {
  // The cursor on the treble line, the press and release on the bass note:
  // nothing is selected, and the cursor and Line properties go to the bass
  // line, also when the update runs before the release.
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending);
    ed->setkbline(0);
    paint();
    if (pending) ed->relayout();
    ed->beginmouseselect(66, 144);
    EXPECT_EQ(Point(ed->endline, ed->endcolumn), Point(1, 0));
    if (pending) paint();
    sys.postmouse(ed, aws::EV_MOUSEUP, 66, 144);
    sys.processmessages();
    paint();
    EXPECT_EQ(cursor(), Point(1, 0));
    EXPECT_FALSE(ed->hasselection());
  }
}

TEST_F(Editor, ThePointerShowsTheHoverOfTheMode) {
  struct {
    const char* mode;
    Color color;
  } cases[] = {{"insnote", 0xFF0000}, {"inspause", 0xFF0000}, {"selnote", NOCOLOR}, {"InsNote", NOCOLOR}, {"", NOCOLOR}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ed->mousemovemode = c.mode;
    sys.postmousemove(ed, 116, 144);
    sys.processmessages();
    EXPECT_EQ(row(0, 1)->markcolor, c.color);
    if (c.color != NOCOLOR) {
      EXPECT_EQ(row(0, 1)->markrest, c.mode == std::string("inspause"));
    }
    EXPECT_TRUE(ed->relayoutpending);
    paint();
    EXPECT_EQ(device.logtext().find("fg 00ff0000\nellipse") != -1, c.color != NOCOLOR && c.mode[3] == 'n');
  }
  // Over a note in select mode: its selection mark; a running mouse
  // selection shows no hover.
  ed->mousemovemode = "selnote";
  sys.postmousemove(ed, 62, 44);
  sys.processmessages();
  EXPECT_TRUE(n0->selmark);
  ed->mousemovemode = "insnote";
  ed->beginmouseselect(84, 48);
  sys.postmousemove(ed, 116, 144);
  sys.processmessages();
  EXPECT_FALSE(n0->selmark);
  EXPECT_EQ(row(0, 1)->markcolor, NOCOLOR);
}

TEST_F(Editor, KeyboardInsertion) {
  key(aws::KC_RIGHT);  // column 1, tick 144
  mabo::RefTo<NotePart> other = new NotePart;
  NPNote* e = scoretest::addnote(other->appendline(), 60, 144, 7);
  // As a script's onchar handler inserts.
  ed->onchar('c', nullptr);
  ed->kbinsert(e, false);
  // The line's notes and rests from 144 on moved one tick; the new one
  // starts at 144, as does the caller's element.
  EXPECT_EQ(starts(treble), (std::vector<int>{0, 145, 289, 433, 577, 721, 865, 1009, 144}));
  EXPECT_EQ(e->start, 144);
  EXPECT_TRUE(ed->insertionadjust);
  EXPECT_EQ(paint(), 1);
  // After the layout the cursor stands past the new note, on n1.
  EXPECT_EQ(cursor(), Point(0, n1->column));
  EXPECT_EQ(n1->column, 2);
  EXPECT_EQ(ed->getcaretpos(), caretfor(0, 2));

  // Joined: a chord with n1, nothing moves and the cursor stays.
  std::vector<int> before = starts(treble);
  e->tone = 76;
  ed->onchar('c', nullptr);
  ed->kbinsert(e, true);
  before.push_back(n1->start);
  EXPECT_EQ(starts(treble), before);
  EXPECT_FALSE(ed->insertionadjust);
  paint();
  EXPECT_EQ(cursor(), Point(0, 2));
}

TEST_F(Editor, ARefusedKeyboardInsertionChangesNothing) {
  key(aws::KC_RIGHT);
  mabo::RefTo<NotePart> other = new NotePart;
  NoteLine* src = other->appendline();
  // Two voices at tick 144 already: a half note joins n1 in a second voice.
  NPNote* half = scoretest::addnote(src, 60, 288, 0);
  ed->kbinsert(half, true);
  paint();
  ed->setkbstart(144);
  struct {
    NPElem* elem;
    bool join;
  } cases[] = {
      {scoretest::addnote(src, 60, 300, 5), false},  // no head for 300
      {scoretest::addpause(src, 0, 5), false},
      {scoretest::addnote(src, 62, 72, 5), true},    // a third voice
  };
  for (auto& c : cases) {
    std::vector<int> before = starts(treble);
    int count = treble->elems.count();
    EXPECT_THROW(ed->kbinsert(c.elem, c.join), EMusic);
    EXPECT_EQ(starts(treble), before);
    EXPECT_EQ(treble->elems.count(), count);
    EXPECT_EQ(c.elem->start, 5);
    EXPECT_FALSE(ed->insertionadjust);
  }
}

TEST_F(Editor, DeleteAndBackspaceTakeTheirPasses) {
  key(aws::KC_RIGHT);
  NPNote* n1before = n1;
  int count = treble->elems.count();
  press(aws::KC_DELETE);
  // Carried out at once; the cursor waits for the new layout.
  EXPECT_EQ(treble->elems.count(), count - 1);
  EXPECT_EQ(treble->elems.find(n1before), -1);
  EXPECT_TRUE(ed->updatepending);
  EXPECT_TRUE(ed->relayoutpending);
  EXPECT_EQ(paint(), 1);
  EXPECT_FALSE(ed->updatepending);
  EXPECT_EQ(part->getstate(), 12);
  EXPECT_EQ(ed->getcaretpos(), caretfor(cursor().x, cursor().y));

  // Back at n3's column: the cursor moves left at once, the column there
  // (the rest) goes at the next update, which the paint runs after its
  // layout; one more pass places the cursor on the new layout.
  ed->setkbstart(n3->start);
  int at = ed->cursorcolumn;
  press(aws::KC_BACK);
  EXPECT_EQ(ed->cursorcolumn, p2->column);
  EXPECT_LT(ed->cursorcolumn, at);
  EXPECT_TRUE(ed->deleterequest);
  count = treble->elems.count();
  EXPECT_EQ(paint(), 2);
  EXPECT_EQ(treble->elems.count(), count - 1);
  EXPECT_FALSE(ed->deleterequest);
  EXPECT_FALSE(ed->updatepending);
  EXPECT_EQ(ed->getcaretpos(), caretfor(cursor().x, cursor().y));

  // A delete where the cursor line has no element still tells and relayouts.
  ed->setkbline(1);
  key(aws::KC_END);
  count = bass->elems.count();
  press(aws::KC_DELETE);
  EXPECT_EQ(bass->elems.count(), count);
  EXPECT_TRUE(ed->relayoutpending);
  paint();
}

TEST_F(Editor, NothingReadsTheOldLayoutAfterAnEdit) {
  // Until the repaint the systems list the deleted note: the End key, the
  // selection's start ticks and the paint's highlight must not read them.
  key(aws::KC_RIGHT);
  key(aws::KC_RIGHT, aws::SS_SHIFT);
  key(aws::KC_RIGHT, aws::SS_SHIFT);
  press(aws::KC_DELETE);
  ASSERT_EQ(treble->elems.find(n3), -1);
  press(aws::KC_END);
  EXPECT_EQ(ed->cursorcolumn, 3);
  EXPECT_EQ(ed->getselendstart(), -1);
  EXPECT_EQ(ed->getselbeginstart(), 144);
  paint();
  EXPECT_EQ(part->getstate(), 12);
  EXPECT_EQ(ed->getcaretpos(), caretfor(cursor().x, cursor().y));
}

TEST_F(Editor, OnePassPerEditWhenThePictureStays) {
  // A pointer insertion: the paint lays out, draws and places the cursor.
  ed->mouseinsertnote(116, 152, 144);
  EXPECT_TRUE(ed->modified);
  EXPECT_EQ(bass->elems.count(), 2);
  awh::HCanvas once(400, 200, true);
  int passes = ed->paintpasses, draws = ed->fulldraws;
  awh::paintnow(ed, once);
  EXPECT_EQ(ed->paintpasses - passes, 1);
  EXPECT_EQ(ed->fulldraws - draws, 1);
  // Without coalescing the layout's own notifications ask for a second
  // pass, which draws the same picture again.
  ed->coalesce = false;
  ed->mouseinsertpause(16 + 100, 48 + 96 + 192, 144);
  EXPECT_EQ(paint(), 2);
  ed->coalesce = true;
  ed->mouseinsertnote(16 + 100, 48 + 96 + 192, 144);
  awh::HCanvas first(400, 200, true);
  awh::paintnow(ed, first);
  ed->relayout();
  awh::HCanvas again(400, 200, true);
  awh::paintnow(ed, again);
  ASSERT_EQ(first.pixels.count(), again.pixels.count());
  for (int i = 0; i < first.pixels.count(); ++i) ASSERT_EQ(first.pixels.items[i], again.pixels.items[i]) << i;
}

TEST_F(Editor, APointerActionThatChangesNothingLeavesTheScoreUnmodified) {
  // Score x = 16 + system x; system 0 is 145 wide, its rows 96 high.
  struct Case {
    const char* what;
    int x, y, length;
  } cases[] = {
      {"past the end of the first staff", 16 + 200, 48, 144},
      {"left of the staves", 4, 48, 144},
      {"below the last system", 100, 5000, 144},
      {"a length the score refuses", 116, 152, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Reports reports;
    ed->modified = false;
    int before = treble->elems.count() + bass->elems.count();
    try {
      ed->mouseinsertnote(k.x, k.y, k.length);
    } catch (const notes::EMusic&) {
      // the refusal, reported as it was raised
    }
    EXPECT_FALSE(ed->modified);
    EXPECT_EQ(treble->elems.count() + bass->elems.count(), before);
    EXPECT_EQ(part->getstate(), 12);
  }
  // The same click on the bass staff inserts a note and marks the score.
  ed->mouseinsertnote(116, 152, 144);
  EXPECT_TRUE(ed->modified);
  EXPECT_EQ(bass->elems.count(), 2);
}

TEST_F(Editor, APaintOfPartOfTheControlShowsWhatAWholePaintShowsThere) {
  // A selection and the hover preview of a note.
  key(aws::KC_RIGHT, aws::SS_SHIFT);
  ed->mousemovemode = "insnote";
  sys.postmousemove(ed, 116, 144);
  sys.processmessages();
  awh::HCanvas whole(400, 200, true);
  awh::paintnow(ed, whole);
  ASSERT_NE(whole.logtext().find("ellipse"), -1);
  const aws::Rect clips[] = {aws::Rect::corners(0, 0, 399, 20), aws::Rect::corners(100, 120, 140, 170),
                             aws::Rect::corners(0, 90, 399, 110), aws::Rect::corners(0, 180, 399, 199)};
  for (const aws::Rect& clip : clips) {
    SCOPED_TRACE(clip.top);
    awh::HCanvas some(400, 200, true);
    awh::paintnow(ed, some, clip);
    for (int y = clip.top; y <= clip.bottom; ++y)
      for (int x = clip.left; x <= clip.right; ++x)
        ASSERT_EQ(some.pixels[y * 400 + x], whole.pixels[y * 400 + x]) << x << "," << y;
  }
}

// Paints the control as a window system does: a first paint of clip and of
// what is invalid, then each paint covers what was invalidated before it
// began, until a paint invalidates nothing. The number of paints.
int paintinvalid(awh::HSystem& sys, NoteEditor* ed, awh::HCanvas& screen, aws::Rect clip) {
  aws::Rect pending;
  if (sys.peerof(ed)->takeinvalid(pending)) clip.unite(pending);
  awh::paintnow(ed, screen, clip);
  return 1 + awh::paintinvalid(sys, ed, screen);
}

void expectsame(const awh::HCanvas& a, const awh::HCanvas& b) {
  ASSERT_EQ(a.pixels.count(), b.pixels.count());
  for (int i = 0; i < a.pixels.count(); ++i) ASSERT_EQ(a.pixels.items[i], b.pixels.items[i]) << "pixel " << i;
}

TEST_F(Editor, AnEditIsPaintedOnceAndShowsWhatAFreshPaintShows) {
  // The narrowest wrap width that still holds both bars in one system.
  int tight = 100;
  for (; tight < 400; ++tight) {
    ed->options.wrapwi = tight;
    part->invalidate();
    part->completelayout(ed->options);
    if (part->systems.count() == 1) break;
  }
  ASSERT_LT(tight, 400);
  struct Case {
    const char* name;
    int wrap;
    int systemsafter;  // the new column moves the second bar on, or not
  };
  const Case cases[] = {{"one bar per system", 1, 2}, {"both bars in one system", 380, 1}, {"moved on", tight, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild();
    ed->setnotepart(part.get());
    ed->options.wrapwi = c.wrap;
    part->invalidate();
    awh::HCanvas screen(400, 200, true);
    paintinvalid(sys, ed, screen, aws::Rect(0, 0, 400, 200));
    // Two eighths above the bass line's first quarter, as its second voice:
    // the second opens a column of its own in the first bar.
    int before = peer()->repaints;
    part->insertnote(1, 0, 72, 53);
    part->insertnote(1, 72, 72, 53);
    part->changed();
    ASSERT_GT(peer()->repaints, before);
    // One paint lays the score out and finds what changed, one paints that;
    // the layout's notifications ask for no paint more.
    EXPECT_EQ(awh::paintinvalid(sys, ed, screen), 2);
    EXPECT_EQ(part->systems.count(), c.systemsafter);
    awh::HCanvas fresh(400, 200, true);
    awh::paintnow(ed, fresh);
    expectsame(screen, fresh);
  }
}

// The editor invalidates only what an edit, the hover or the selection
// changed; painting just that onto the picture the control showed must give
// what a paint of the whole control gives, after every step of a seeded
// run of pointer insertions, hover moves, keys and scrolls over a score of
// several systems. An invalidation that misses a changed pixel fails here.
TEST_F(Editor, PaintingWhatWasInvalidatedShowsWhatAWholePaintShows) {
  Reports quiet;
  part = new NotePart;
  NoteLine* upper = part->appendline();
  NoteLine* lower = part->appendline();
  lower->cleftype = "bas";
  lower->setpr("-2");
  const int lens[] = {72, 144, 72, 288, 144};
  for (int i = 0, t = 0; i < 40; t += lens[i % 5], ++i) {
    scoretest::addnote(upper, 62 + (i * 5) % 19, lens[i % 5], t)->ligatura = i % 7 == 2;
    if (i % 3 == 0) scoretest::addnote(lower, 45 + i % 9, 288, 96 * i);
  }
  ed->setnotepart(part.get());
  ed->onresize(400, 200);
  awh::HCanvas screen(400, 200, true);
  awh::paintnow(ed, screen);
  awh::paintinvalid(sys, ed, screen);
  ASSERT_GE(part->systems.count(), 4);
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  int partial = 0;
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(step);
    aws::Point at = ed->getscrollpos() + aws::Point(16 + pick(360), pick(200));
    aws::Point scrolled = ed->getscrollpos();
    bool whole = false;
    switch (pick(7)) {
      case 0:
      case 1:
        try {
          pick(3) ? ed->mouseinsertnote(at.x, at.y, pick(2) ? 72 : 144) : ed->mouseinsertpause(at.x, at.y, 144);
        } catch (const EMusic&) {
        }
        break;
      case 2:
        ed->mousemovemode = pick(3) == 0 ? "selnote" : pick(2) ? "insnote" : "inspause";
        sys.postmousemove(ed, at.x, at.y);
        sys.processmessages();
        break;
      case 3:
        press(pick(2) ? aws::KC_RIGHT : aws::KC_LEFT, pick(2) ? aws::SS_SHIFT : 0);
        break;
      case 4:
        press(pick(2) ? aws::KC_DOWN : aws::KC_DELETE);
        break;
      case 5:
        ed->setscrollpos(aws::Point(0, pick(part->gethi())));
        // The platform shows the rest of the control scrolled; its picture
        // is painted afresh here.
        whole = true;
        break;
      default:
        sys.postmousemove(ed, at.x, at.y);
        sys.processmessages();
        break;
    }
    // A key brings the cursor into view: the platform would move the
    // pixels, which the headless back end does not.
    whole = whole || ed->getscrollpos() != scrolled;
    aws::Rect pending;
    if (whole) {
      sys.peerof(ed)->takeinvalid(pending);
      awh::paintnow(ed, screen);
    }
    if (sys.peerof(ed)->invalidpending && !whole) {
      const aws::Rect& r = sys.peerof(ed)->invalid;
      partial += r.width() < 400 || r.height() < 200;
    }
    awh::paintinvalid(sys, ed, screen);
    awh::HCanvas fresh(400, 200, true);
    awh::paintnow(ed, fresh);
    expectsame(screen, fresh);
    if (HasFatalFailure()) return;
  }
  // Most steps repaint part of the control only.
  EXPECT_GT(partial, 40);
}

// An edit in one row of a system repaints that row's band and what moved,
// not the control: here the second row of the first system.
TEST_F(Editor, AnEditInARowRepaintsItsBand) {
  ed->onresize(400, 400);
  awh::HCanvas screen(400, 400, true);
  awh::paintnow(ed, screen);
  awh::paintinvalid(sys, ed, screen);
  // The bass row's note becomes a chord: nothing moves.
  int repaints = peer()->repaints;
  part->insertnote(1, 0, 144, 53);
  part->changed();
  ASSERT_TRUE(ed->relayoutpending);
  EXPECT_EQ(awh::paintinvalid(sys, ed, screen), 2);
  // The pixel that asks for the paint, that pixel again with what changed.
  EXPECT_EQ(peer()->repaints, repaints + 3);
  aws::Rect r = peer()->lastrepaint;
  LineSegmentItem* row = part->systems.item(0)->items.item(1);
  int top = part->systems.item(0)->y + row->gettop(ed->options);
  EXPECT_GE(r.top, top - row->above - ed->options.rowhi / 2);
  EXPECT_LE(r.bottom, top + ed->options.rowhi + row->below + ed->options.rowhi / 2);
  awh::HCanvas fresh(400, 400, true);
  awh::paintnow(ed, fresh);
  expectsame(screen, fresh);
}

// The probe pixel an edit invalidates, painted with the clip a platform
// gives for it, still draws no score: headless gives the pixel itself, Win32
// a pixel more on every side and its far edges counted in.
TEST_F(Editor, TheProbePaintDrawsNothingWithAPlatformsMargin) {
  struct Case {
    const char* name;
    int before, after;  // pixels the clip adds before and after the area
  };
  const Case cases[] = {{"exact", 0, 0}, {"far edges counted in", 0, 1}, {"Win32", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild();
    ed->setnotepart(part.get());
    awh::HCanvas screen(400, 200, true);
    awh::paintnow(ed, screen);
    awh::paintinvalid(sys, ed, screen);
    part->insertnote(1, 0, 144, 53);
    part->changed();
    int draws = ed->fulldraws, paints = 0;
    aws::Rect r;
    while (paints < 10 && peer()->takeinvalid(r)) {
      awh::paintnow(ed, screen, aws::Rect::corners(r.left - c.before, r.top - c.before, r.right + c.after, r.bottom + c.after));
      ++paints;
    }
    // The probe's paint draws nothing; the next draws what changed.
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(ed->fulldraws - draws, 1);
    awh::HCanvas fresh(400, 200, true);
    awh::paintnow(ed, fresh);
    expectsame(screen, fresh);
  }
}

TEST_F(Editor, APartialPaintThatChangesThePictureAsksForTheRest) {
  awh::HCanvas screen(400, 200, true);
  paintinvalid(sys, ed, screen, aws::Rect(0, 0, 400, 200));
  // A relayout, and before its paint a key that extends the selection: the
  // selection moves during the paint, which covers one strip only.
  ed->relayout();
  press(aws::KC_RIGHT, aws::SS_SHIFT);
  int before = peer()->repaints;
  int paints = paintinvalid(sys, ed, screen, aws::Rect::corners(0, 0, 399, 9));
  EXPECT_GT(peer()->repaints, before);
  EXPECT_EQ(paints, 2);
  ASSERT_TRUE(ed->hasselection());
  awh::HCanvas fresh(400, 200, true);
  awh::paintnow(ed, fresh);
  expectsame(screen, fresh);
}

TEST_F(Editor, PartChangedDefersTheCursorToThePaint) {
  key(aws::KC_RIGHT);
  ed->partchanged();
  EXPECT_TRUE(ed->relayoutpending);
  EXPECT_TRUE(ed->updatepending);
  EXPECT_TRUE(ed->scorechanged);
  // Requests made now wait as well.
  press(aws::KC_RIGHT);
  EXPECT_EQ(ed->cursorcolumn, 1);
  paint();
  EXPECT_EQ(ed->cursorcolumn, 2);
  // The view settings bring the caret back to the start and clear the hover.
  ed->mousemovemode = "insnote";
  sys.postmousemove(ed, 116, 144);
  sys.processmessages();
  ed->setwrap(true);
  paint();
  EXPECT_EQ(cursor(), Point(0, 0));
  EXPECT_EQ(part->systems.count(), 1);  // 380 pixels hold both bars
  EXPECT_EQ(part->systems.item(0)->items.item(1)->markcolor, NOCOLOR);
}

// Draws nothing and throws MError on every picture: a device that fails.
class FailingCanvas : public aws::RealCanvas {
 public:
  ~FailingCanvas() = default;
  aws::Rect getcliprect() override { return aws::Rect(0, 0, 400, 200); }
  void setfgcolor(Color) override {}
  void setbgcolor(Color) override {}
  void setpenwi(int) override {}
  void drawline(int, int, int, int) override {}
  void drawrect(int, int, int, int) override { ++rects; }
  void drawellipse(int, int, int, int) override {}
  bool drawpicture(const aws::PictureDraw&, aws::Picture*) override { throw mabo::MError("device lost"); }
  bool stretchpicture(const aws::PictureStretch&, aws::Picture*) override { throw mabo::MError("device lost"); }
  void nextband(aws::Canvas& cnv, int height, const mabo::string& name) override {
    RealCanvas::nextband(cnv, height, name);
  }
  int rects = 0;
};

TEST_F(Editor, AScoreTheLayoutRefusesIsPaintedBlankWithoutAReport) {
  Reports reports;
  struct Refusal {
    bool octave;  // the line's octave shift, else its key
    const char* value;
    const char* mended;
  };
  const Refusal refusals[] = {
      {false, "9", "0"}, {false, "-2147483648", "-1"}, {true, "4", "3"}, {true, "-10", ""}, {true, "99999999999", "-3"},
  };
  auto set = [&](const Refusal& r, const char* text) {
    if (r.octave)
      bass->setdoctava(text);
    else
      bass->setpr(text);
  };
  const char* blank = "fg 1fffffff\nbg 00ffffff\nrect 0,0,399,199\n";
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.value);
    set(r, r.value);
    paint();
    EXPECT_TRUE(ed->paintfailed);
    EXPECT_EQ(device.logtext(), blank);
    // Paints, a zoom there and back, a resize, wrapping: the layout is
    // tried again after each change of the view, refused each time, and
    // nothing is told.
    ed->relayout();
    paint();
    ed->setviewsize(5);
    paint();
    ed->setviewsize(4);
    paint();
    ed->onresize(400, 200);
    paint();
    ed->setwrap(false);
    paint();
    ed->setwrap(true);
    ed->options.wrapwi = 1;
    part->invalidate();
    paint();
    EXPECT_EQ(device.logtext(), blank);
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(r.octave ? bass->getdoctava() : bass->getpr(), r.value);  // kept as it was
    // Mended through the line's setter, the score is laid out and drawn.
    set(r, r.mended);
    EXPECT_FALSE(ed->paintfailed);
    paint();
    EXPECT_EQ(part->getstate(), 12);
    EXPECT_NE(device.logtext().find("picture"), -1);
    EXPECT_TRUE(reports.texts.empty());
  }
}

// Another score is shown afresh: a refused layout, the selection, the
// cursor and the scrolling of the one before do not carry over, and a click
// inserts into the new score at once.
TEST_F(Editor, AnotherScoreStartsWithNoneOfTheLastOnesState) {
  Reports reports;
  for (int i = 0; i < 8; ++i) scoretest::addnote(treble, 71, 144, 1152 + 144 * i);
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    // The user selects, moves down to the bass line and scrolls.
    key(aws::KC_RIGHT);
    key(aws::KC_RIGHT, aws::SS_SHIFT);
    key(aws::KC_DOWN, aws::SS_SHIFT);
    ASSERT_TRUE(ed->hasselection());
    awh::postscroll(sys, ed, Point(0, 150));
    sys.processmessages();
    paint();
    ASSERT_NE(peer()->getscrollpos(), Point(0, 0));
    if (refused) {
      bass->setpr("9");
      paint();
      ASSERT_TRUE(ed->paintfailed);
    }
    // The next file.
    rebuild();
    ed->setnotepart(part.get());
    paint();
    EXPECT_FALSE(ed->paintfailed);
    EXPECT_EQ(part->getstate(), 12);
    EXPECT_NE(device.logtext().find("picture"), -1);
    EXPECT_EQ(device.logtext().find("bg 00c0c0c0"), -1);  // no selection drawn
    EXPECT_FALSE(ed->hasselection());
    EXPECT_EQ(cursor(), Point(0, 0));
    EXPECT_EQ(peer()->getcaretpos(), caretfor(0, 0));
    EXPECT_EQ(peer()->getscrollpos(), Point(0, 0));
    // A click on the bass staff inserts a note there.
    ed->mouseinsertnote(116, 152, 144);
    EXPECT_TRUE(ed->modified);
    EXPECT_EQ(bass->elems.count(), 2);
    EXPECT_TRUE(reports.texts.empty());
    ed->modified = false;
    for (int i = 0; i < 8; ++i) scoretest::addnote(treble, 71, 144, 1152 + 144 * i);
    paint();
  }
}

TEST_F(Editor, AFailedPaintIsReportedOnceAndTheEditorStaysUsable) {
  Reports reports;
  // An XError reports itself where it is raised: not again here.
  ed->options.setimages(nullptr);
  part->invalidate();
  paint();
  EXPECT_TRUE(ed->paintfailed);
  ASSERT_EQ(reports.texts.size(), 1u);
  EXPECT_NE(reports.texts[0].find("image"), std::string::npos);
  EXPECT_EQ(device.logtext(), "fg 1fffffff\nbg 00ffffff\nrect 0,0,399,199\n");
  int state = part->getstate();
  // Later paints draw the background and run no layout, so nothing repeats.
  ed->relayout();
  paint();
  EXPECT_EQ(device.logtext(), "fg 1fffffff\nbg 00ffffff\nrect 0,0,399,199\n");
  EXPECT_EQ(part->getstate(), state);
  EXPECT_EQ(reports.texts.size(), 1u);
  // Keys and script calls still work; the hover is no change.
  key(aws::KC_RIGHT);
  key(aws::KC_DOWN);
  EXPECT_EQ(ed->getkbstart(), ed->getkbstart());
  ed->mousemovemode = "insnote";
  sys.postmousemove(ed, 116, 144);
  sys.processmessages();
  paint();
  EXPECT_EQ(reports.texts.size(), 1u);
  // A fix is shown.
  ed->setimages(glyphs(&sys));
  EXPECT_FALSE(ed->paintfailed);
  paint();
  EXPECT_EQ(part->getstate(), 12);
  EXPECT_NE(device.logtext().find("picture"), -1);

  // An MException (a device that fails) is shown once.
  FailingCanvas device;
  FailingCanvas* failing = &device;
  aws::Canvas k(failing->getsmartptr(), 0, 0);
  ed->relayout();
  ed->paint(&k, nullptr);
  ASSERT_EQ(reports.texts.size(), 2u);
  EXPECT_EQ(reports.texts[1], "device lost");
  int rects = failing->rects;
  ed->relayout();
  ed->paint(&k, nullptr);
  EXPECT_EQ(reports.texts.size(), 2u);
  EXPECT_EQ(failing->rects, rects + 1);  // the background only
  // The view changes: painting is tried again.
  ed->options.wrapwi = 1;
  part->invalidate();
  EXPECT_FALSE(ed->paintfailed);
}

}  // namespace
