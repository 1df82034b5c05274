// Layouts arranging containers loaded from form elements on the headless
// back end, including the mended faults (grids without cells, list items of
// deleted children).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "formsupport.h"

using namespace aws;
using namespace formtest;
using mabo::XMLNode;

namespace {

struct LayoutTest : ::testing::Test {
  FormSystem sys;
  Form* form = new Form(&sys, &sys);

  // Loads a window; its one box child is the container under test.
  Box* load(const std::string& text) {
    XMLNode n;
    parse(n, "<window>" + text + "</window>");
    Window* w = form->loadwindow(n);
    mabo::TCntVec<Control*> childs;
    w->getcontrols(childs);
    return static_cast<Box*>(childs[0]);
  }
  static std::vector<Rect> bounds(ParentControl* p) {
    mabo::TCntVec<Control*> childs;
    p->getcontrols(childs);
    std::vector<Rect> r;
    for (Control* c : childs) r.push_back(Rect(c->getpos(), c->getsize()));
    return r;
  }
};

using Rects = std::vector<Rect>;

}  // namespace

TEST_F(LayoutTest, MakeLayoutKnowsTheSixNames) {
  Box box(&sys, &sys);
  const char* names[] = {"grid", "vlist", "hlist", "hflow", "1", "auto"};
  for (const char* n : names) {
    Layout* l = makelayout(n, &box);
    EXPECT_NE(l, nullptr) << n;
    delete l;
  }
  EXPECT_EQ(makelayout("", &box), nullptr);
  EXPECT_EQ(makelayout("Grid", &box), nullptr);
  std::unique_ptr<Layout> h(makelayout("hlist", &box));
  EXPECT_NE(dynamic_cast<HListLayout*>(h.get()), nullptr);
}

TEST_F(LayoutTest, AnUnknownLayoutNameKeepsTheLayoutThereIs) {
  Box* b = load("<box layout='grid' ly.cols='1' ly.rows='1'/>");
  Layout* grid = b->getlayout();
  ASSERT_NE(dynamic_cast<GridLayout*>(grid), nullptr);
  XMLNode n;
  parse(n, "<box layout='nope'/>");
  b->loadprops(n, form);
  EXPECT_EQ(b->getlayout(), grid);
  parse(n, "<box layout='1'/>");
  b->loadprops(n, form);
  EXPECT_NE(dynamic_cast<Layout1*>(b->getlayout()), nullptr);
}

TEST_F(LayoutTest, Layout1FillsWithTheFirstChild) {
  Box* b = load("<box w='100' h='50' layout='1'><item w='5' h='5'/><item x='3' w='5' h='5'/></box>");
  EXPECT_EQ(bounds(b), (Rects{Rect(0, 0, 99, 49), Rect(3, 0, 5, 5)}));
}

TEST_F(LayoutTest, GridFillsColumnByColumnAndLeavesTheRest) {
  Box* b = load(
      "<box w='101' h='41' layout='grid' ly.cols='2' ly.rows='2'>"
      "<item/><item/><item/><item/><item x='7' y='8' w='9' h='10'/></box>");
  EXPECT_EQ(bounds(b), (Rects{Rect(0, 0, 50, 20), Rect(0, 20, 50, 20), Rect(50, 0, 50, 20), Rect(50, 20, 50, 20),
                              Rect(7, 8, 9, 10)}));
}

TEST_F(LayoutTest, GridWithoutCellsArrangesNothing) {
  // Missing or zero counts used to divide by zero; negative ones disable.
  const char* attrs[] = {"", "ly.cols='0' ly.rows='2'", "ly.cols='2' ly.rows='0'", "ly.cols='-1' ly.rows='2'"};
  for (const char* a : attrs) {
    SCOPED_TRACE(a);
    Box* b = load(std::string("<box w='100' h='100' layout='grid' ") + a + "><item x='1' y='2' w='3' h='4'/></box>");
    EXPECT_EQ(bounds(b), (Rects{Rect(1, 2, 3, 4)}));
    b->onresize(100, 100);
    EXPECT_EQ(bounds(b), (Rects{Rect(1, 2, 3, 4)}));
  }
}

TEST_F(LayoutTest, AutoWrapsColumnsAtTheClientHeight) {
  Box* b = load(
      "<box w='300' h='100' layout='auto'><item w='50' h='40'/><item w='20' h='40'/><item w='10' h='40'/>"
      "<item w='10' h='200'/></box>");
  // The second starts a new column (20 + 40 + 30 + 40 > 100) after the
  // widest so far; one taller than the client starts a column of its own.
  EXPECT_EQ(bounds(b), (Rects{Rect(20, 20, 50, 40), Rect(100, 20, 20, 40), Rect(150, 20, 10, 40),
                              Rect(190, 20, 10, 200)}));
}

TEST_F(LayoutTest, VerticalListSizes) {
  struct Case {
    const char* name;
    int height;
    std::vector<const char*> children;
    std::vector<int> pos, len;
  };
  const std::vector<Case> cases = {
      {"fill shares the rest", 301, {"ll.vsize='50'", "ll.vsize='*'", ""}, {0, 50, 175}, {50, 125, 125}},
      {"too long: scaled", 300, {"ll.vsize='200'", "ll.vsize='200'"}, {0, 150}, {150, 150}},
      // 200/240 kept as a float is 0.833333313..., so 120 becomes 99.
      {"percent scaled by the float ratio", 200, {"ll.vsize='60%'", "ll.vsize='60%'"}, {0, 99}, {99, 99}},
      {"fixed beyond the list: fill negative", 100, {"ll.vsize='150'", "ll.vsize='*'"}, {0, 150}, {150, -50}},
      {"fixed takes the child's h", 100, {"ll.vsize='fixed' h='30'", "ll.vsize='fixed'", "ll.vsize='x'"},
       {0, 30, 30}, {30, 0, 0}},
      {"number at the start", 100, {"ll.vsize='12px'", "ll.vsize='25%'"}, {0, 12}, {12, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "<box w='80' h='" + std::to_string(c.height) + "' layout='vlist'>";
    for (const char* a : c.children) text += std::string("<item ") + a + "/>";
    Box* b = load(text + "</box>");
    Rects r = bounds(b);
    ASSERT_EQ(r.size(), c.pos.size());
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].left, 0);
      EXPECT_EQ(r[i].top, c.pos[i]);
      EXPECT_EQ(r[i].width(), 80);
      EXPECT_EQ(r[i].height(), c.len[i]);
    }
  }
}

TEST_F(LayoutTest, InvisibleListChildTakesNoLength) {
  Box* b = load(
      "<box w='80' h='100' layout='vlist'><item ll.vsize='30'/><item ll.vsize='30' visible='0'/><item/></box>");
  Rects r = bounds(b);
  EXPECT_EQ(r[0].top, 0);
  EXPECT_EQ(r[1].height(), 0);
  EXPECT_EQ(r[2].top, 30);
  EXPECT_EQ(r[2].height(), 70);
}

TEST_F(LayoutTest, HorizontalListSwapsTheDirection) {
  Box* b = load("<box w='300' h='40' layout='hlist'><item ll.hsize='fixed' w='100'/><item ll.vsize='10'/></box>");
  EXPECT_EQ(bounds(b), (Rects{Rect(0, 0, 100, 40), Rect(100, 0, 200, 40)}));
}

TEST_F(LayoutTest, ListChildrenAddedOtherwiseAreNotArranged) {
  Box* b = load("<box w='80' h='100' layout='vlist'><item/></box>");
  Item* late = new Item(form, &sys);
  late->setparent(b);
  late->setbounds(Point(1, 2), Size(3, 4));
  b->relayout();
  EXPECT_EQ(bounds(b), (Rects{Rect(0, 0, 80, 100), Rect(1, 2, 3, 4)}));
}

TEST_F(LayoutTest, DeletedListChildIsDroppedFromItsLayout) {
  for (const char* kind : {"vlist", "hlist"}) {
    SCOPED_TRACE(kind);
    Box* b =
        load(std::string("<box w='90' h='90' layout='") + kind + "'><item name='a'/><item name='b'/><item/></box>");
    VListLayout* l = dynamic_cast<VListLayout*>(b->getlayout());
    ASSERT_EQ(l->items.count(), 3);
    Component::destroy(form->search("b"));  // the way a script deletes
    sys.processmessages();
    ASSERT_EQ(l->items.count(), 2);
    b->onresize(90, 90);  // arranges again: no stale child is touched
    Rects r = bounds(b);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], std::string(kind) == "vlist" ? Rect(0, 45, 90, 45) : Rect(45, 0, 45, 90));
  }
}

TEST_F(LayoutTest, FlowWrapsLinesWithMargins) {
  Box* b = load(
      "<box w='100' h='200' layout='hflow' ly.left='5' ly.right='5' ly.top='3'>"
      "<item w='40' h='10'/><item w='40' h='20'/><item w='30' h='5'/><item w='90' h='5'/></box>");
  // avail 90: 40 + 40 fit, 30 wraps; 90 alone fills the third line.
  EXPECT_EQ(bounds(b), (Rects{Rect(5, 3, 40, 10), Rect(45, 3, 40, 20), Rect(5, 23, 30, 5), Rect(5, 28, 90, 5)}));
}

TEST_F(LayoutTest, FlowCentresLinesAndControls) {
  Box* b = load(
      "<box w='100' h='100' layout='hflow' ly.hcenter='1' ly.vcenter='1'>"
      "<item w='30' h='10'/><item w='30' h='10'/><item w='60' h='20'/></box>");
  // Lines: {30, 30} thick 10, {60} thick 20. Free height 70 over 2 lines:
  // gap 35, half 17. Line 1: gap (100-60)/2 = 20, half 10.
  EXPECT_EQ(bounds(b), (Rects{Rect(10, 17, 30, 10), Rect(60, 17, 30, 10), Rect(20, 62, 60, 20)}));
}

TEST_F(LayoutTest, FlowLeavesAControlLongerThanTheLine) {
  Box* b = load(
      "<box w='100' h='100' layout='hflow' ly.vcenter='1'>"
      "<item x='1' y='2' w='150' h='10'/><item w='30' h='10'/></box>");
  // The long one opens with an empty line (thickness 0), which counts when
  // the free height is spread: gap (100 - 10) / 2 = 45, half 22.
  EXPECT_EQ(bounds(b), (Rects{Rect(1, 2, 150, 10), Rect(0, 67, 30, 10)}));
}

// Mended: sizes and margins near the ends of the int range overflowed while
// layouts summed and scaled them (with UBSan, the sanitized build stops).
// Every layout now computes in 64 bits and holds the results to the range.
TEST_F(LayoutTest, ExtremeSizesDoNotOverflow) {
  const char* values[] = {"2147483647", "-2147483648", "2147483000", "-1", "0", "1"};
  const char* layouts[] = {"grid' ly.cols='2' ly.rows='2", "grid' ly.cols='1' ly.rows='1", "vlist", "hlist",
                           "hflow' ly.hcenter='1' ly.vcenter='1", "hflow", "1", "auto"};
  for (const char* l : layouts)
    for (const char* big : values)
      for (const char* other : values) {
        SCOPED_TRACE(std::string(l) + " " + big + " " + other);
        std::string text = std::string("<box x='") + other + "' y='" + big + "' w='" + big + "' h='" + other +
                           "' layout='" + l + "' ly.left='" + big + "' ly.right='" + big + "' ly.top='" + other +
                           "' ly.bottom='" + big + "'>";
        text += std::string("<item x='") + big + "' y='" + other + "' w='" + big + "' h='" + big + "' ll.vsize='" +
                big + "' ll.hsize='" + other + "%'/>";
        text += std::string("<item w='") + other + "' h='" + big + "' ll.vsize='" + other + "%' ll.hsize='" + big +
                "'/><item w='" + big + "' h='" + other + "'/><item ll.vsize='fixed' ll.hsize='fixed' w='" + big +
                "' h='" + big + "'/>";
        Box* b = load(text + "</box>");
        b->onresize(INT32_MAX, INT32_MAX);
        b->onresize(INT32_MIN, INT32_MIN);
        bounds(b);
      }
  // Margins that leave less than nothing: the line length is held at the
  // lowest int, and no control fits.
  Box* b = load(
      "<box w='300' h='200' layout='hflow' ly.left='2147483647' ly.right='2147483647'>"
      "<item x='1' y='2' w='3' h='4'/></box>");
  EXPECT_EQ(static_cast<HFlowLayout*>(b->getlayout())->avail, INT32_MIN);
  EXPECT_EQ(bounds(b), (Rects{Rect(1, 2, 3, 4)}));
  // A list far longer than the int range is scaled into it.
  b = load(
      "<box w='80' h='2147483647' layout='vlist'><item ll.vsize='2147483647'/><item ll.vsize='2147483647'/>"
      "</box>");
  Rects r = bounds(b);
  EXPECT_GT(r[0].height(), 1000000000);
  EXPECT_EQ(r[1].height(), r[0].height());
  EXPECT_EQ(r[1].top, r[0].height());
}
