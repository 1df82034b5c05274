// The table view on real windows: its header titles and the rows its
// content draws reach the screen, whether the model was bound before the
// windows were made or after they were painted.
#include <gtest/gtest.h>

#include <string>

#include "mabo/aws/awstable.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwsystem.h"
#include "tests/mabo/aww/ctrlsupport.h"

namespace {

struct Rows : aws::TableModel {
  int getrowcount() override { return 100000; }
  mabo::string getcelltext(const char* id, int row) override {
    return (std::string(id) + " " + std::to_string(row)).c_str();
  }
  void getcols(mabo::TCntVec<aws::TableCol>& list) override {
    list.add(aws::TableCol("No.", "number", 0));
    list.add(aws::TableCol("Note", "note", 0));
  }
};

class AwwTable : public testing::Test {
 protected:
  void SetUp() override { w = mabotest::testwindow(&sys, 400, 300); }
  void TearDown() override { delete w; }
  // Pixels of the window of c darker than the header's gray in the band of
  // rows top..bottom, columns 4..44, every other pixel: the text of a header
  // title or of a first cell.
  static int dark(aws::Control* c, int top, int bottom) {
    HWND h = mabotest::peerof(c)->hwnd;
    UpdateWindow(h);
    HDC dc = GetDC(h);
    int n = 0;
    for (int y = top; y < bottom; y += 2)
      for (int x = 4; x < 44; x += 2) {
        COLORREF p = GetPixel(dc, x, y);
        if (p != CLR_INVALID && GetRValue(p) + GetGValue(p) + GetBValue(p) < 450) ++n;
      }
    ReleaseDC(h, dc);
    return n;
  }

  mabotest::ControlSystem sys;
  aws::Window* w = nullptr;
  Rows rows;
};

TEST_F(AwwTable, TitlesAndRowsReachTheScreen) {
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "bound before the windows were made" : "bound after the first paint");
    auto* t = mabotest::placecontrol<aws::Table>(w, &sys, 0, 0, 300, 200, nullptr);
    if (before) t->setmodel(&rows);
    w->show();
    mabotest::pump(sys);
    if (!before) t->setmodel(&rows);
    mabotest::pump(sys);
    // The header cell of "No." lies from y = 4 to 22 of the table; the
    // second row of cells from 21 to 39 of the content, whose first row
    // holds the selection.
    EXPECT_GT(dark(t, 8, 18), 3) << "no title in the header";
    EXPECT_GT(dark(t->content, 24, 36), 3) << "no text in the rows";
    EXPECT_EQ(sys.errors, "");
    t->setmodel(nullptr);
    w->hide();
    delete t;
  }
}

}  // namespace
