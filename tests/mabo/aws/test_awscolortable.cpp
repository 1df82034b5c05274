// The colour table: its grid from the constructor and from forms, the
// sparse cell colours, painting, "onselect" on a press, and the cell
// colours saved into and loaded from data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatorsupport.h"
#include "mabo/aws/awscolortable.h"
#include "mabo/aws/headless/huser.h"

using namespace aws;
using formtest::Recorder;

namespace {

// The column and row every "onselect" carries.
struct SelectReader : EventHandler {
  void handleevent(BaseEvent* e) override {
    if (!mabo::strequal(e->name, "onselect")) return;
    auto* m = static_cast<MouseEvent*>(e);
    cells.push_back(std::to_string(m->x) + "," + std::to_string(m->y) + (e->handler ? " " : "") +
                    (e->handler ? e->handler->text.cstr() : ""));
    type = e->type;
  }
  std::vector<std::string> cells;
  int type = -1;
};

struct ColorTableTest : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  Window* window = new Window(&sys, &sys);
  ColorTable* table = new ColorTable(window, &sys);
  SelectReader reader;
  ColorTableTest() {
    table->setbounds(0, 0, 100, 50);
    table->onresize(100, 50);
    table->addeventhandler(&reader);
  }
  std::string entries() {
    std::string s;
    for (const ctColorDef& d : table->colors)
      s += std::to_string(d.row) + "," + std::to_string(d.col) + "=" + gr::colortostr(d.color).cstr() + ";";
    return s;
  }
};

}  // namespace

TEST_F(ColorTableTest, GridSizes) {
  EXPECT_EQ(table->cols, 4);
  EXPECT_EQ(table->rows, 2);
  EXPECT_FLOAT_EQ(table->cellw, 25.0f);
  EXPECT_FLOAT_EQ(table->cellh, 25.0f);
  const struct {
    const char* element;
    int cols;
    int rows;
  } cases[] = {
      {"<colortable/>", 1, 1},  // not the constructor's 4 by 2
      {"<colortable cols='3' rows='4'/>", 3, 4},
      {"<colortable cols='0' rows='-2'/>", 1, 1},
  };
  for (const auto& c : cases) {
    table->loadprops(formtest::xml(c.element), nullptr);
    EXPECT_EQ(table->cols, c.cols) << c.element;
    EXPECT_EQ(table->rows, c.rows) << c.element;
    EXPECT_FLOAT_EQ(table->cellw, 100.0f / float(c.cols)) << c.element;
    EXPECT_FLOAT_EQ(table->cellh, 50.0f / float(c.rows)) << c.element;
  }
  table->setcols(3);
  table->setrows(-3);
  EXPECT_EQ(table->rows, 1);
  EXPECT_FLOAT_EQ(table->cellw, 100.0f / 3.0f);
  EXPECT_FLOAT_EQ(table->cellh, 50.0f);
}

TEST_F(ColorTableTest, SetColorChangesTheFirstEntryOrAppends) {
  EXPECT_EQ(table->getcolor(1, 2), NOCOLOR);
  table->setcolor(1, 2, 0xff);
  table->setcolor(1, 2, 0xff00);
  EXPECT_EQ(entries(), "1,2=Lime;");
  table->setcolor(2, 1, 0xff0000);
  EXPECT_EQ(entries(), "1,2=Lime;2,1=Blue;");
  EXPECT_EQ(table->getcolor(1, 2), 0xff00u);
  EXPECT_EQ(table->getcolor(2, 1), 0xff0000u);
}

TEST_F(ColorTableTest, PaintsOnpaintThenEveryCellColumnByColumn) {
  Recorder rec;
  table->addeventhandler(&rec);
  table->setcols(3);
  table->setrows(1);
  table->setcolor(0, 1, 0xff);
  table->setcolor(5, 1, 0xff00);  // outside the grid: never drawn
  awh::HCanvas dev(100, 50);
  awh::paintnow(table, dev);
  EXPECT_EQ(rec.take(), std::vector<std::string>{"onpaint:"});
  // Cells 33.33 wide: each cut to whole pixels only where it is drawn.
  EXPECT_EQ(dev.logtext(),
            "frame 0,0,32,49 raised\nbg 1fffffff\nfg 1fffffff\nrect 3,3,29,46\n"
            "frame 33,0,65,49 raised\nbg 000000ff\nfg 1fffffff\nrect 36,3,62,46\n"
            "frame 66,0,98,49 raised\nbg 1fffffff\nfg 1fffffff\nrect 69,3,95,46\n");
}

TEST_F(ColorTableTest, APressSelectsTheCellUnderIt) {
  Recorder rec;
  table->addeventhandler(&rec);
  table->onmousedown(30, 30, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onmousedown:", "onselect:"}));
  EXPECT_EQ(reader.cells, std::vector<std::string>{"1,1"});
  EXPECT_EQ(reader.type, EV_MOUSEDOWN);
  table->loadprops(formtest::xml("<colortable cols='4' rows='2' onselect='pick()'/>"), nullptr);
  table->onmousedown(99, 0, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(reader.cells.back(), "3,0 pick()");
}

// Mended: a table without area divided a press by a cell size of 0.
TEST_F(ColorTableTest, ATableWithoutAreaSelectsNothing) {
  Recorder rec;
  table->addeventhandler(&rec);
  table->setbounds(0, 0, 0, 0);
  table->onresize(0, 0);
  rec.take();
  table->onmousedown(30, 30, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(rec.take(), std::vector<std::string>{"onmousedown:"});
  EXPECT_TRUE(reader.cells.empty());
}

TEST_F(ColorTableTest, CellsSavedAndLoaded) {
  table->setcolor(0, 0, 0xff);
  table->setcolor(5, 1, 0x123456);  // outside the grid, kept all the same
  table->setcolor(1, 3, NOCOLOR);
  table->setroot("colors/user");
  mabo::XMLNode data = formtest::xml("<data><colors><user><old/></user></colors></data>");
  table->savedata(data);
  // The element is cleared first: one "color" per entry, in list order.
  mabo::XMLNode user = data.getsubnode("colors").getsubnode("user");
  std::string saved;
  for (int i = 0; i < user.getcount(); ++i) {
    mabo::XMLNode c = user.child(i);
    saved += std::string(c.getname().cstr()) + " " + c.getvarstring("row").cstr() + "," +
             c.getvarstring("col").cstr() + "=" + c.getvarstring("color").cstr() + ";";
  }
  EXPECT_EQ(saved, "color 0,0=Red;color 5,1=#563412;color 1,3=none;");

  ColorTable* other = new ColorTable(window, &sys);
  other->setroot("colors/user");
  other->loaddata(data);
  EXPECT_EQ(other->colors.count(), 3);
  EXPECT_EQ(other->getcolor(5, 1), 0x123456u);
  EXPECT_EQ(other->getcolor(1, 3), NOCOLOR);
  // Any child name is read; a missing "col" is 0.
  other->loaddata(formtest::xml("<data><colors><user><c row='2' color='Blue'/><x row='1' col='1'/></user>"
                                "</colors></data>"));
  EXPECT_EQ(other->colors.count(), 2);
  EXPECT_EQ(other->getcolor(2, 0), 0xff0000u);
  EXPECT_EQ(other->getcolor(1, 1), NOCOLOR);
  // A path without an element part neither saves nor loads.
  other->setroot("@colors");
  mabo::XMLNode empty = formtest::xml("<data/>");
  other->savedata(empty);
  EXPECT_EQ(empty.getcount(), 0);
  other->loaddata(empty);
  EXPECT_EQ(other->colors.count(), 2);
}
