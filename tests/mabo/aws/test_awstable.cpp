// The table view on the headless back end over a C++ model: the cells and
// the header against the canvas log, hit tests, clicks and drags on the
// header, keys and the wheel, the column items following the model, the
// saved column state, and a model that fails or goes away.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mabo/aws/awstable.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/xerror.h"
#include "stdsupport.h"

using namespace aws;

namespace {

// Test double for TableModel: the row count comes from rows and the columns are copied from cols.
// Cell text comes from texts, or else the id followed by the row, so ("name", 1) reads "name1"
// unless texts overrides it.
struct Model : TableModel {
  int getrowcount() override { return rows; }
  mabo::string getcelltext(const char* id, int row) override {
    // Counted before the throw, so an ask that fails still counts; the tests use asked to prove
    // which cells were read.
    ++asked;
    if (fail) throw mabo::MError("model broken");
    auto t = texts.find({id, row});
    // The default text is the string the tests expect to see in the log, e.g. "done" and 2 give
    // "done2".
    return t != texts.end() ? t->second.c_str() : (std::string(id) + std::to_string(row)).c_str();
  }
  void getcols(mabo::TCntVec<TableCol>& list) override {
    // Appends to the list passed in; each update reads the whole cols vector again.
    for (const TableCol& c : cols) list.add(c);
  }

  // The third argument shows up as the item's check field, which makes "done" the check column
  // that the paint, click and Space tests rely on.
  std::vector<TableCol> cols{TableCol("Name", "name", 0), TableCol("Done", "done", 1)};
  int rows = 3;
  std::map<std::pair<std::string, int>, std::string> texts;
  int asked = 0;
  bool fail = false;
};

// The table's named events as "name id line" (cell events with "+shift"
// when a shift key was held); line colours from colors.
struct Events : EventHandler {
  // Events are told apart by name alone, and each is cast to its record type on that basis.
  void namedevent(BaseEvent* e) override {
    std::string n = e->name;
    if (n == "oncolclick") log.push_back(n + " " + static_cast<ColClickEvent*>(e)->id);
    if (n == "oncellclick" || n == "oncellcheck") {
      CellClickEvent* c = static_cast<CellClickEvent*>(e);
      // The "+shift" suffix appears only when the event's shift state is not empty.
      log.push_back(n + " " + c->id + " " + std::to_string(c->line) + (c->shift.isempty() ? "" : " +shift"));
    }
    if (n == "ongetlinecolor") {
      GetLineColorEvent* g = static_cast<GetLineColorEvent*>(e);
      ++colorasks;
      auto c = colors.find(g->line);
      // A line with no entry leaves g->color as the table set it, so only listed lines change
      // colour.
      if (c != colors.end()) g->color = c->second;
    }
  }
  // Logged in the same list as the named events, so tests can check that cell events come first.
  void keydown(KeyEvent*) override { log.push_back("onkeydown"); }
  // Returns the log and leaves it empty, so each case compares only what it caused.
  std::vector<std::string> take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  std::map<int, Color> colors;
  int colorasks = 0;
};

// Ends every entry with a newline, matching the device's log text.
std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const std::string& l : ls) out += l + "\n";
  return out;
}

// Fixture: one table bound to model, with events attached, a 400 x 300 headless canvas for paints,
// and helpers that post input and pump sys so each action completes before the checks.
struct TableTest : ::testing::Test {
  stdtest::StdSystem sys;
  Table* table = new Table(&sys, &sys);
  Model model;
  Events events;
  awh::HCanvas device{400, 300};

  TableTest() {
    // Cells 200 x 100 inside the margins and under the header.
    size(204, 124);
    table->addeventhandler(&events);
    table->setmodel(&model);
  }
  // Deleting in the body runs before the members are destroyed, so the table goes before model and
  // events.
  ~TableTest() override { delete table; }
  // Bounds first, then onresize, which places the content 4 narrower and 24 shorter than the
  // table: 204 x 124 leaves 200 x 100.
  void size(int w, int h) {
    table->setbounds(0, 0, w, h);
    table->onresize(w, h);
  }
  std::string paintcells(const Rect& clip) {
    device.clearlog();
    // Paints the content alone within clip, in content coordinates, after clearing the log.
    awh::paintnow(table->content, device, clip);
    return device.logtext().cstr();
  }
  std::string paintheader() {
    device.clearlog();
    // Paints the table itself, whose log holds the header band.
    awh::paintnow(table, device);
    return device.logtext().cstr();
  }
  void key(const char* text) {
    // awsKey::parse takes names such as "Ctrl+PgDn" or "Space".
    sys.postkey(table, EV_KEYDOWN, awsKey::parse(text));
    sys.processmessages();
  }
  void press(Control* c, int x, int y, MouseButton b = MB_LEFT, ShiftState shift = ShiftState()) {
    // Posted to the control given: table->content for cell presses, table for header presses.
    sys.postmouse(c, EV_MOUSEDOWN, x, y, b, shift);
    sys.processmessages();
  }
  void move(int x, int y) {
    sys.postmousemove(table, x, y);
    sys.processmessages();
  }
  void release(int x, int y) {
    sys.postmouse(table, EV_MOUSEUP, x, y, MB_LEFT);
    sys.processmessages();
  }
  std::vector<int> widths() {
    std::vector<int> w;
    // In current item order, hidden items included.
    for (const TableColItem& i : table->items) w.push_back(i.width);
    return w;
  }
  std::vector<std::string> ids() {
    std::vector<std::string> r;
    // A hidden item is marked with a trailing "-", e.g. "name-".
    for (const TableColItem& i : table->items) r.push_back(std::string(i.id) + (i.visible ? "" : "-"));
    return r;
  }
};

TEST_F(TableTest, StartsWithTheDefaults) {
  Table fresh(&sys, &sys);
  EXPECT_EQ(fresh.bgcolor, makergb(255, 255, 255));
  EXPECT_EQ(fresh.selcolor, Color(0xFFFF00));
  EXPECT_EQ(fresh.headerheight, 20);
  EXPECT_EQ(fresh.hmargin, 2);
  EXPECT_EQ(fresh.vmargin, 2);
  EXPECT_EQ(fresh.mincolwidth, 20);
  EXPECT_EQ(fresh.grab, 2);
  EXPECT_EQ(fresh.clickdistance, 3);
  EXPECT_EQ(fresh.content->rowheight, 20);
  EXPECT_EQ(fresh.content->cellinsetx, 1);
  EXPECT_EQ(fresh.content->textinset, 3);
  EXPECT_EQ(fresh.content->getpos(), Point(2, 2));
  // The content sits under the header: (leftband + 2, 22), 4 and 24 smaller.
  fresh.leftband = 10;
  fresh.onresize(100, 80);
  // leftband 10 + 2 = 12 and headerheight 20 + 2 = 22; the size is 100 - 14 = 86 by 80 - 24 = 56.
  EXPECT_EQ(fresh.content->getpos(), Point(12, 22));
  EXPECT_EQ(fresh.content->getsize(), Size(86, 56));
}

TEST_F(TableTest, BindingReadsColumnsAndRows) {
  EXPECT_EQ(ids(), (std::vector<std::string>{"name", "done"}));
  // Each new column starts at 50 pixels.
  EXPECT_EQ(widths(), (std::vector<int>{50, 50}));
  EXPECT_EQ(table->viscount, 2);
  EXPECT_EQ(table->totalwidth, 100);
  EXPECT_EQ(table->content->rowcount, 3);
  // One pixel beyond the cells each way for the closing grid line: 2 x 50 + 1 = 101 and 3 x 20 + 1
  // = 61.
  EXPECT_EQ(table->content->getinsize(), Size(101, 61));
  // left is the sum of the widths before the item: 50.
  EXPECT_EQ(table->items[1].left, 50);
  EXPECT_EQ(table->items[1].check, 1);
}

TEST_F(TableTest, PaintsRowsColoursSelectionChecksAndGrid) {
  model.rows = 4;
  // In the check column "" and "0" draw unchecked, while "1" and the negative "-3" both draw
  // checked.
  model.texts = {{{"done", 0}, ""}, {{"done", 1}, "0"}, {{"done", 2}, "1"}, {{"done", 3}, "-3"}};
  events.colors = {{1, makergb(255, 0, 0)}};
  // update makes the table read the new row count.
  table->update();
  // Column 0, row 1: the selected cell lies on the red row, so the selection frame is drawn over
  // the colour.
  table->setselection(0, 1);
  // Every paint starts by filling the clip with the background.
  const std::string fill = lines({"fg 1fffffff", "bg 00ffffff", "rect 0,0,200,100", "fg 00000000"});
  const std::string red = "bg 000000ff";
  std::string expected =
      fill + lines({"text 3,1 'name0'", "check 61,10 0",
                    // row 1: the colour under both cells, the selection over it
                    "fg 1fffffff", red, "rect 1,21,50,40", "fg 00000000", "fg 00000000", "bg 00ffff00",
                    "penwi 2", "rect 1,21,50,40", "fg 00000000", "penwi 0", "text 3,21 'name1'", "fg 1fffffff",
                    red, "rect 51,21,100,40", "fg 00000000", "check 61,30 0",
                    "text 3,41 'name2'", "check 61,50 1", "text 3,61 'name3'", "check 61,70 1",
                    // the grid: three verticals to the last row, five horizontals
                    "line 0,0,0,80", "line 50,0,50,80", "line 100,0,100,80", "line 0,0,100,0",
                    "line 0,20,100,20", "line 0,40,100,40", "line 0,60,100,60", "line 0,80,100,80"});
  // Check marks sit at each row's middle, 10, 30, 50 and 70, and texts start at x = 3, the text
  // inset.
  std::string got = paintcells(Rect(0, 0, 200, 100));
  // Text drawing is logged by the device as the canvas clips it; compare
  // the table's own steps.
  std::string filtered;
  for (size_t at = 0; at < got.size();) {
    size_t end = got.find('\n', at);
    std::string l = got.substr(at, end - at);
    // rfind from position 0 tests for the "cliptext " prefix; the coordinates run from character 9
    // to the next space, and the quoted text is kept as it is.
    if (l.rfind("cliptext", 0) == 0) {
      size_t q = l.find('\'');
      size_t sp = l.find(' ', 9);
      l = "text " + l.substr(9, sp - 9) + " " + l.substr(q);
    }
    filtered += l + "\n";
    at = end + 1;
  }
  EXPECT_EQ(filtered, expected);
  EXPECT_EQ(events.colorasks, 4) << "one per painted row";

  // Rows from the clip: top / 20 to bottom / 20 + 1.
  events.colorasks = 0;
  // 25 / 20 = 1 and 35 / 20 + 1 = 2: rows 1 and 2, so two colour asks.
  paintcells(Rect(0, 25, 200, 10));
  EXPECT_EQ(events.colorasks, 2);
}

TEST_F(TableTest, WithoutRowsOnlyTheTopLineShows) {
  model.rows = 0;
  table->update();
  // With no rows the verticals have zero length and only the top horizontal is drawn.
  EXPECT_EQ(paintcells(Rect(0, 0, 200, 100)),
            lines({"fg 1fffffff", "bg 00ffffff", "rect 0,0,200,100", "fg 00000000", "line 0,0,0,0", "line 50,0,50,0",
                   "line 100,0,100,0", "line 0,0,100,0"}));
  // No row exists, so no cell is asked.
  EXPECT_EQ(model.asked, 0);
}

TEST_F(TableTest, HeaderFollowsTheHorizontalScroll) {
  std::string header = paintheader();
  // Header cells are framed from y = 4 to 21, each starting at 2 plus the column's left.
  EXPECT_NE(header.find("frame 2,4,51,21 raised\n"), std::string::npos) << header;
  EXPECT_NE(header.find("frame 52,4,101,21 raised\n"), std::string::npos) << header;
  // Wider columns, then the cells are scrolled: the header repaints and
  // draws its cells shifted by the offset.
  for (TableColItem& i : table->items) i.width = 150;
  // placecolumns recomputes left and totalwidth after widths are changed by hand.
  table->placecolumns();
  table->content->setdims(3, 2);
  awh::Peer* peer = stdtest::peerof(table);
  int before = peer->repaints;
  // Only the horizontal offset changes here: 0 to 30.
  awh::postscroll(sys, table->content, Point(30, 0));
  sys.processmessages();
  EXPECT_EQ(peer->repaints, before + 1);
  // Only the header band repaints: full width, from y 2 with height 20.
  EXPECT_EQ(peer->lastrepaint, Rect(0, 2, 204, 20));
  header = paintheader();
  // Shifted by the offset: 2 - 30 = -28, and the 150 pixel column ends at 121.
  EXPECT_NE(header.find("frame -28,4,121,21 raised\n"), std::string::npos) << header;
  // A vertical scroll leaves the header alone.
  before = peer->repaints;
  // x stays at 30; only y changes.
  awh::postscroll(sys, table->content, Point(30, 10));
  sys.processmessages();
  EXPECT_EQ(peer->repaints, before);
}

TEST_F(TableTest, CellAtGivesBordersToTheRightColumn) {
  struct Case {
    int x, y, col, row;
  };
  // A border pixel belongs to the column on its right: x = 50 is column 1, and x = 100, the last
  // border, is still column 1, while x = 101 lies beyond. Rows outside 0..59 give -1.
  const Case cases[] = {{0, 0, 0, 0},   {49, 19, 0, 0}, {50, 20, 1, 1},  {100, 59, 1, 2},
                        {101, 0, -1, 0}, {10, 60, 0, -1}, {10, -1, 0, -1}};
  for (const Case& c : cases) {
    int col, row;
    table->content->cellat(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
  }
}

TEST_F(TableTest, CellClicks) {
  struct Case {
    const char* name;
    int x, y;
    MouseButton button;
    ShiftState shift;
    std::vector<std::string> events;
    int col, row;
    bool focus;
  };
  const Case cases[] = {
      {"a text cell", 10, 30, MB_LEFT, ShiftState(), {"oncellclick name 1"}, 0, 1, true},
      {"a check cell also raises oncellcheck", 60, 45, MB_LEFT, ShiftState(SS_SHIFT),
       {"oncellclick done 2 +shift", "oncellcheck done 2 +shift"}, 1, 2, true},
      {"a right press does nothing", 60, 45, MB_RIGHT, ShiftState(), {}, 0, 0, false},
      {"below the rows: only the focus", 10, 80, MB_LEFT, ShiftState(), {}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before each case, so a case that changes nothing shows (0, 0) and no focus.
    table->setselection(0, 0);
    sys.focus = nullptr;
    // y 45 is row 2, since 45 / 20 = 2, and x 60 falls in "done", which spans 50 to 99.
    press(table->content, c.x, c.y, c.button, c.shift);
    EXPECT_EQ(events.take(), c.events);
    EXPECT_EQ(table->selcol, c.col);
    EXPECT_EQ(table->selrow, c.row);
    // Any left press on the cells focuses the table, even below the last row; the right press does
    // not.
    EXPECT_EQ(sys.focus == stdtest::peerof(table), c.focus);
  }
}

TEST_F(TableTest, HeaderResizeKeepsTwentyPixels) {
  awh::Peer* content = stdtest::peerof(table->content);
  // The border of "name" is drawn at x = 2 + 50; a press within 2 of it
  // resizes rather than moves.
  press(table, 51, 10);
  // resizecol names the column whose right border was grabbed.
  EXPECT_EQ(table->resizecol, 0);
  EXPECT_EQ(table->movecol, -1);
  int cellpaints = content->repaints;
  // The width follows the pointer, 82 - 2 = 80, and the next column moves to 80.
  move(82, 10);
  EXPECT_EQ(widths(), (std::vector<int>{80, 50}));
  EXPECT_EQ(table->items[1].left, 80);
  // 5 - 2 = 3 is under mincolwidth, so the width stops at 20.
  move(5, 10);
  EXPECT_EQ(widths(), (std::vector<int>{20, 50}));
  EXPECT_EQ(content->repaints, cellpaints) << "cells wait for the release";
  EXPECT_EQ(table->content->getinsize().w, 101);
  release(5, 10);
  EXPECT_GT(content->repaints, cellpaints);
  // Updated only on release: 20 + 50 + 1 = 71.
  EXPECT_EQ(table->content->getinsize().w, 71);
  // A resize raises no column click.
  EXPECT_EQ(events.take(), std::vector<std::string>{});
}

TEST_F(TableTest, HeaderMovesAndClicks) {
  // A press inside "name" that never travels more than 3 pixels: a click.
  press(table, 20, 10);
  EXPECT_EQ(table->movecol, 0);
  // 2 pixels each way stays within clickdistance 3.
  move(22, 12);
  release(22, 12);
  EXPECT_EQ(events.take(), std::vector<std::string>{"oncolclick name"});
  // Dragged right past the next column's right edge less its own width:
  // the columns swap at once, and no click follows.
  press(table, 20, 10);
  move(53, 10);
  EXPECT_EQ(ids(), (std::vector<std::string>{"done", "name"}));
  // movecol follows the dragged column to its new index.
  EXPECT_EQ(table->movecol, 1);
  release(53, 10);
  EXPECT_EQ(events.take(), std::vector<std::string>{});
  // And back: left of its own left edge and of the previous one's left plus
  // its width.
  press(table, 60, 10);
  move(45, 10);
  EXPECT_EQ(ids(), (std::vector<std::string>{"name", "done"}));
  release(45, 10);
  // Outside the header band nothing is dragged.
  press(table, 20, 30);
  EXPECT_EQ(table->movecol, -1);
  EXPECT_EQ(table->resizecol, -1);
}

TEST_F(TableTest, HeaderZonesFollowTheBandLeftOfTheCells) {
  table->leftband = 30;
  // "name" is drawn from 32 to 82: its border zone is 80..84.
  press(table, 81, 10);
  EXPECT_EQ(table->resizecol, 0);
  release(81, 10);
  // 40 lies inside the face of "name", away from its border.
  press(table, 40, 10);
  EXPECT_EQ(table->movecol, 0);
  release(40, 10);
  EXPECT_EQ(events.take(), std::vector<std::string>{"oncolclick name"});
  // x 20 falls in the band left of the columns, where no column is hit.
  press(table, 20, 10);
  EXPECT_EQ(table->movecol, -1);
}

TEST_F(TableTest, Keys) {
  // Thirty rows: the 100 pixel view shows 5, and a page step moves 4.
  model.rows = 30;
  table->update();
  struct Case {
    const char* key;
    int col, row;  // after
  };
  // Right on the last column and Down on the last row stay put; Home and End go to the first and
  // last column; Ctrl+PgDn and Ctrl+PgUp go to the last and first row; Shift+Down and "A" move
  // nothing.
  const Case cases[] = {
      {"PgDn", 0, 4},   {"PgUp", 0, 0},    {"Up", 0, 0},       {"Down", 0, 1},    {"Right", 1, 1},
      {"Right", 1, 1},  {"Home", 0, 1},    {"End", 1, 1},      {"Left", 0, 1},    {"Ctrl+PgDn", 0, 29},
      {"Down", 0, 29},  {"Ctrl+PgUp", 0, 0}, {"Shift+Down", 0, 0}, {"A", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    key(c.key);
    EXPECT_EQ(table->selcol, c.col);
    EXPECT_EQ(table->selrow, c.row);
    // Every key reports the selected cell, before the table's own event.
    const char* id = c.col ? "done" : "name";
    EXPECT_EQ(events.take(),
              (std::vector<std::string>{"oncellclick " + std::string(id) + " " + std::to_string(c.row), "onkeydown"}));
  }
  // The selection scrolled into view.
  key("Ctrl+PgDn");
  // The last cell at the bottom edge.
  EXPECT_EQ(table->content->getscrollpos().y, 30 * 20 - 100);
  events.take();
  // Space toggles only check cells.
  key("Space");
  // "name" is not a check column, so only the click is reported.
  EXPECT_EQ(events.take(), (std::vector<std::string>{"oncellclick name 29", "onkeydown"}));
  key("Right");
  events.take();
  key("Space");
  // Unlike a mouse press, Space reports oncellcheck before oncellclick.
  EXPECT_EQ(events.take(), (std::vector<std::string>{"oncellcheck done 29", "oncellclick done 29", "onkeydown"}));
}

// A long model is read only where it shows: binding asks no cell, and a
// paint of the visible area after page steps asks the rows in it and the
// one row the clip's edge may reach, not the rows scrolled past.
TEST_F(TableTest, PageStepsAskOnlyTheVisibleRows) {
  model.rows = 100000;
  table->update();
  // Binding reads the row count but no cell.
  EXPECT_EQ(model.asked, 0);
  const Size view = table->content->getsize();
  // 100 / 20 = 5 rows and two columns.
  const int visible = view.h / table->content->rowheight, cols = 2;
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    key("PgDn");
    const Point at = table->content->getscrollpos();
    // Each PgDn moves visible - 1 rows: 4, 8, 12.
    EXPECT_EQ(table->selrow, page * (visible - 1));
    EXPECT_GE(at.y, (table->selrow + 1) * table->content->rowheight - view.h) << "the selection is in view";
    model.asked = 0;
    events.colorasks = 0;
    paintcells(Rect(at, view));
    EXPECT_GT(model.asked, 0);
    // At most 7 rows of 2 cells: 14 asks.
    EXPECT_LE(model.asked, (visible + 2) * cols);
    EXPECT_LE(events.colorasks, visible + 2);
  }
}

// Binding a model after the header was painted brings its titles: the
// header band is repainted as well as the cells.
TEST_F(TableTest, BindingAndUpdatesRepaintTheHeader) {
  awh::Peer* peer = stdtest::peerof(table);
  struct Case {
    const char* name;
    std::function<void()> step;
  };
  Model other;
  other.cols = {TableCol("Age", "age", 0)};
  // The cases run in order on one table, so "an update" refreshes other and "no model" unbinds it.
  const Case cases[] = {
      {"another model", [&] { table->setmodel(&other); }},
      {"an update", [&] { table->update(); }},
      {"no model", [&] { table->setmodel(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer->lastrepaint = Rect();
    int before = peer->repaints;
    c.step();
    EXPECT_GT(peer->repaints, before);
    EXPECT_EQ(peer->lastrepaint, Rect(0, 2, 204, 20));
  }
}

TEST_F(TableTest, KeysWithoutVisibleColumnsMoveNothing) {
  model.cols.clear();
  table->update();
  // With no visible column, Down and Space only pass the key on.
  key("Down");
  key("Space");
  EXPECT_EQ(events.take(), (std::vector<std::string>{"onkeydown", "onkeydown"}));
  EXPECT_EQ(table->selrow, 0);
  // A selection left beyond the columns that remain is brought back.
  model.cols = {TableCol("Name", "name", 0)};
  table->update();
  // Set directly past the one column that remains.
  table->selcol = 1;
  key("Down");
  // The selection comes back to column 0, and Down still moves the row.
  EXPECT_EQ(events.take(), (std::vector<std::string>{"oncellclick name 1", "onkeydown"}));
}

TEST_F(TableTest, WheelScrollsTheCells) {
  model.rows = 30;
  table->update();
  // A negative delta scrolls down: y goes from 0 to 40.
  awh::postwheel(sys, table, -40);
  sys.processmessages();
  EXPECT_EQ(table->content->getscrollpos(), Point(0, 40));
  // A positive delta scrolls up: 40 - 15 = 25.
  awh::postwheel(sys, table, 15);
  sys.processmessages();
  EXPECT_EQ(table->content->getscrollpos(), Point(0, 25));
}

TEST_F(TableTest, SelectionByIdAndRow) {
  model.rows = 30;
  table->update();
  EXPECT_EQ(table->getselcolid(), "name");
  table->setselcol("done");
  EXPECT_EQ(table->selcol, 1);
  EXPECT_EQ(table->getselcolid(), "done");
  table->setselrow(20);
  EXPECT_EQ(table->selrow, 20);
  // Row 20 ends at 21 x 20 = 420, which is scrolled to the view's bottom: 420 - 100 = 320.
  EXPECT_EQ(table->content->getscrollpos().y, 21 * 20 - 100);
  // Unknown and hidden ids change nothing.
  table->setselcol("nothing");
  EXPECT_EQ(table->selcol, 1);
  table->items[0].visible = false;
  table->placecolumns();
  // selcol counts visible columns only, so with "name" hidden, 0 means "done", and the hidden id
  // is refused.
  table->selcol = 0;
  table->setselcol("name");
  EXPECT_EQ(table->getselcolid(), "done");
}

TEST_F(TableTest, ColumnsFollowTheModelById) {
  table->items[0].width = 70;
  // exchange swaps the two items, and placecolumns then recomputes their lefts.
  table->items.exchange(0, 1);
  table->placecolumns();
  // The same ids: titles refreshed, widths and order kept.
  model.cols = {TableCol("Nom", "name", 0), TableCol("Fait", "done", 1)};
  table->update();
  // Matching is by id, so the order and the widths set by hand survive.
  EXPECT_EQ(ids(), (std::vector<std::string>{"done", "name"}));
  EXPECT_EQ(widths(), (std::vector<int>{50, 70}));
  EXPECT_STREQ(table->items[1].title, "Nom");
  // One column gone, one new at the end at 50 pixels.
  model.cols = {TableCol("Nom", "name", 0), TableCol("Age", "age", 0)};
  table->update();
  EXPECT_EQ(ids(), (std::vector<std::string>{"name", "age"}));
  // "done" is dropped and "age" is appended at the starting width of 50.
  EXPECT_EQ(widths(), (std::vector<int>{70, 50}));
  // Texts longer than the field are cut to 31 characters.
  std::string longid(40, 'x');
  model.cols = {TableCol(longid.c_str(), longid.c_str(), 0)};
  table->update();
  // Both the id and the title keep their first 31 characters.
  EXPECT_EQ(std::string(table->items[0].id), std::string(31, 'x'));
  EXPECT_EQ(std::string(table->items[0].title), std::string(31, 'x'));
  // An empty column list finds nothing.
  EXPECT_EQ(findtablecol({}, "x"), -1);
}

TEST_F(TableTest, MoreThan256VisibleColumns) {
  model.cols.clear();
  // Three hundred ids, c0 to c299, all visible.
  for (int i = 0; i < 300; ++i) model.cols.push_back(TableCol("c", ("c" + std::to_string(i)).c_str(), 0));
  table->update();
  EXPECT_EQ(table->viscount, 300);
  // 300 x 50 = 15000: counts and widths beyond 256 hold.
  EXPECT_EQ(table->totalwidth, 300 * 50);
  // End goes to the last visible column.
  key("End");
  EXPECT_EQ(table->getselcolid(), "c299");
}

TEST_F(TableTest, ADestroyedModelLeavesNoRows) {
  Model* gone = new Model;
  table->setmodel(gone);
  awh::Peer* content = stdtest::peerof(table->content);
  int before = content->repaints;
  // Nothing is called on the table: deleting the model by itself unbinds it, clears the rows and
  // repaints the cells.
  delete gone;
  EXPECT_EQ(table->model, nullptr);
  EXPECT_EQ(table->content->rowcount, 0);
  EXPECT_GT(content->repaints, before);
  // Painting afterwards must not reach the deleted model.
  paintcells(Rect(0, 0, 200, 100));
  EXPECT_EQ(ids(), (std::vector<std::string>{"name", "done"})) << "the header keeps its items";
}

TEST_F(TableTest, AFailingModelIsReportedOnce) {
  mabotest::cleardiagnostics();
  model.fail = true;
  paintcells(Rect(0, 0, 200, 100));
  // The exception's message reaches the diagnostics.
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "model broken");
  EXPECT_TRUE(table->paintfailed);
  int asked = model.asked;
  // Later paints fill the background only, and report nothing.
  EXPECT_EQ(paintcells(Rect(0, 0, 200, 100)), lines({"fg 1fffffff", "bg 00ffffff", "rect 0,0,200,100", "fg 00000000"}));
  // No cell is asked again while paintfailed holds.
  EXPECT_EQ(model.asked, asked);
  // Still a single report, not repeated.
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "model broken");
  // An update brings the rows back.
  model.fail = false;
  // update clears the failed state.
  table->update();
  paintcells(Rect(0, 0, 200, 100));
  EXPECT_GT(model.asked, asked);
}

// ---- saved column state ----------------------------------------------------

struct ColumnState : TableTest {
  mabo::XMLNode data;
  ColumnState() {
    // Column state is kept under a "table" element; data starts as an empty document.
    table->setroot("table");
    formtest::parse(data, "<data/>");
  }
  // The document as written text, one element per line.
  std::string saved() { return stdtest::written(data); }
};

TEST_F(ColumnState, SavesEveryItemInOrder) {
  model.cols.push_back(TableCol("Age", "age", 0));
  table->update();
  table->items[2].visible = false;
  table->items[0].width = 80;
  formtest::parse(data, "<data><table><old/></table></data>");
  // The old content under table is replaced by one col per item in item order, hidden ones
  // included with visible="0".
  table->savedata(data);
  EXPECT_EQ(saved(), lines({"<data>", "<table>", "<col w=\"80\" id=\"name\" visible=\"1\"/>",
                            "<col w=\"50\" id=\"done\" visible=\"1\"/>", "<col w=\"50\" id=\"age\" visible=\"0\"/>",
                            "</table>", "</data>"}));
}

TEST_F(ColumnState, LoadsWhenTheCountsMatch) {
  struct Case {
    const char* name;
    const char* state;
    std::vector<std::string> ids;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"reordered, resized and hidden",
       "<col w='30' id='done' visible='1'/><col w='90' id='name' visible='0'/>", {"done", "name-"}, {30, 90}},
      {"a count that differs is ignored", "<col w='30' id='done' visible='1'/>", {"name", "done"}, {50, 50}},
      {"a missing or small width becomes 20", "<col id='name' visible='1'/><col w='5' id='done' visible='1'/>",
       {"name", "done"}, {20, 20}},
      {"an unknown id is skipped", "<col w='30' id='who' visible='0'/><col w='70' id='done' visible='1'/>",
       {"name", "done"}, {50, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Items and saved state are cleared for each case, so update starts from the model's two fresh
    // 50 pixel columns.
    table->items.clear();
    table->columnstate = mabo::XMLNode();
    table->update();
    awh::Peer* peer = stdtest::peerof(table);
    int before = peer->repaints;
    formtest::parse(data, std::string("<data><table>") + c.state + "</table></data>");
    // loaddata reads the col elements under <table>.
    table->loaddata(data);
    EXPECT_EQ(ids(), c.ids);
    EXPECT_EQ(widths(), c.widths);
    EXPECT_EQ(peer->repaints, before + 1) << "the header repaints either way";
    // The content width follows: totalwidth + 1.
    EXPECT_EQ(table->content->getinsize().w, table->totalwidth + 1);
  }
  // The state stays and is applied at every update while the counts match.
  formtest::parse(data, "<data><table><col w='30' id='done' visible='1'/><col w='90' id='name' visible='1'/></table></data>");
  table->loaddata(data);
  table->items[0].width = 44;
  // The loaded state overrides the width of 44 set by hand when update runs.
  table->update();
  EXPECT_EQ(widths(), (std::vector<int>{30, 90}));
  model.cols.push_back(TableCol("Age", "age", 0));
  // Three items against two saved entries, so the state is not applied; update keeps the order by
  // id and adds "age" at 50.
  table->update();
  EXPECT_EQ(ids(), (std::vector<std::string>{"done", "name", "age"}));
  EXPECT_EQ(widths(), (std::vector<int>{30, 90, 50}));
}

TEST_F(ColumnState, AnEmptyRootNeitherSavesNorLoads) {
  // With an empty root, neither loaddata nor savedata touches the columns or the document.
  table->setroot("");
  formtest::parse(data, "<data><col w='30' id='done' visible='1'/><col w='90' id='name' visible='0'/></data>");
  table->loaddata(data);
  EXPECT_EQ(widths(), (std::vector<int>{50, 50}));
  table->savedata(data);
  // The document keeps the col elements parsed into it; nothing is written.
  EXPECT_EQ(saved(), lines({"<data>", "<col w=\"30\" id=\"done\" visible=\"1\"/>",
                            "<col w=\"90\" id=\"name\" visible=\"0\"/>", "</data>"}));
  awh::Peer* peer = stdtest::peerof(table);
  int before = peer->repaints;
  table->update();
  EXPECT_EQ(peer->repaints, before + 1) << "the header repaints at every update";
}

TEST(TableEvents, RecordClassesForScripts) {
  awh::HSystem sys;
  // These records describe the event types' fields for scripts.
  rtti::FldDef* id = cellclickeventclass.findfield("id");
  ASSERT_NE(id, nullptr);
  EXPECT_TRUE(id->isarrayof(&rtti::charclass));
  // id is an array of 32 char.
  EXPECT_EQ(id->count, 32);
  EXPECT_TRUE(cellclickeventclass.findfield("shift")->isvalueof(&shiftstateclass));
  EXPECT_TRUE(cellclickeventclass.findfield("line")->isvalueof(&rtti::intclass));
  // color is the result field that a handler fills; line carries no flags.
  EXPECT_EQ(getlinecoloreventclass.findfield("color")->flags, int(rtti::FLD_RESULT));
  EXPECT_EQ(getlinecoloreventclass.findfield("line")->flags, 0);
  EXPECT_STREQ(colclickeventclass.name, "ColClickEvent");
  EXPECT_EQ(colclickeventclass.fields.count(), 1);
  // exittableevents empties the records, and inittableevents fills them again, so the three fields
  // are back afterwards.
  exittableevents();
  EXPECT_EQ(cellclickeventclass.fields.count(), 0);
  inittableevents();
  EXPECT_EQ(cellclickeventclass.fields.count(), 3);
}

}  // namespace
