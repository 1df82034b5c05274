// The tabbed pager the toolkit draws: pages from a form, the tab strip's
// look, choosing a tab with the mouse, placing on resize, and keeping the
// current page right while pages are removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatorsupport.h"
#include "mabo/aws/awspager.h"
#include "mabo/aws/headless/huser.h"

using namespace aws;

namespace {

struct PagerTest : ::testing::Test {
  creatortest::StdCreatorSystem sys;
  Form* form = new Form(&sys, &sys);
  Window* window = nullptr;
  awsPager* pager = nullptr;
  // Three captioned pages (captions 8 pixels a character), each with an
  // edit; the pager 200 by 100.
  void load(const char* captions = "'One' 'Two' 'Three'") {
    std::string pages;
    std::string list = captions;
    for (size_t at = 0; (at = list.find('\'', at)) != std::string::npos;) {
      size_t end = list.find('\'', at + 1);
      pages += "<page text=" + list.substr(at, end - at + 1) + "><edit/></page>";
      at = end + 1;
    }
    for (uint8_t& flag : sys.caps.native) flag = 0;
    window = form->loadwindow(
        formtest::xml("<window><pager name='p' w='200' h='100'>" + pages + "</pager></window>"));
    pager = dynamic_cast<awsPager*>(form->search("p"));
    ASSERT_NE(pager, nullptr);
  }
  std::string painttabs() {
    awh::HCanvas dev(200, 20);
    awh::paintnow(pager->header, dev);
    return dev.logtext().cstr();
  }
  void release(int x, int y) { pager->header->onmouseup(x, y, MB_LEFT, ShiftState(), nullptr); }
  std::string shown() {
    std::string s;
    for (awsPageSheet* sheet : pager->sheets) s += sheet->getvisible() ? '1' : '0';
    return s;
  }
};

}  // namespace

TEST_F(PagerTest, PagesFromTheFormUnderAStripOfTabs) {
  load();
  ASSERT_EQ(pager->sheets.count(), 3);
  EXPECT_EQ(pager->current, 0);
  EXPECT_EQ(shown(), "100");
  EXPECT_EQ(pager->sheets[1]->text, "Two");
  // The pages' children are the form's controls; the pages are not.
  mabo::TCntVec<Control*> kids;
  pager->sheets[2]->getcontrols(kids);
  EXPECT_EQ(kids.count(), 1);
  EXPECT_EQ(pager->header->getpos(), Point(0, 0));
  EXPECT_EQ(pager->header->getsize(), Size(200, 20));
  for (awsPageSheet* sheet : pager->sheets) {
    EXPECT_EQ(sheet->getpos(), Point(0, 20));
    EXPECT_EQ(sheet->getsize(), Size(200, 80));
    EXPECT_EQ(sheet->tabwidth, -1);
  }
  EXPECT_EQ(painttabs(),
            "fg 1fffffff\nbg 0000ff00\nrect 0,0,200,20\n"
            "frame 0,0,33,19 sunken\ncliptext 4,1 [0,0,33,19] 'One'\n"
            "frame 34,0,67,19 raised\ncliptext 38,1 [34,0,67,19] 'Two'\n"
            "frame 68,0,117,19 raised\ncliptext 72,1 [68,0,117,19] 'Three'\n");
  EXPECT_EQ(pager->sheets[2]->textwidth, 40);
  EXPECT_EQ(pager->sheets[2]->tabwidth, 50);
}

TEST_F(PagerTest, AReleaseOnATabShowsItsPage) {
  load();
  // Before the first paint no tab has a width.
  release(40, 5);
  EXPECT_EQ(pager->current, 0);
  painttabs();
  int repaints = formtest::peerof(pager->header)->repaints;
  release(40, 5);
  EXPECT_EQ(pager->current, 1);
  EXPECT_EQ(shown(), "010");
  // Mended: the strip is repainted at once.
  EXPECT_GT(formtest::peerof(pager->header)->repaints, repaints);
  EXPECT_NE(painttabs().find("frame 34,0,67,19 sunken"), std::string::npos);
  // Below the strip, right of the last tab, left of the first: nothing.
  for (auto at : {std::pair{40, 20}, {118, 5}, {-1, 5}, {40, -1}}) {
    release(at.first, at.second);
    EXPECT_EQ(pager->current, 1) << at.first << "," << at.second;
  }
  release(117, 19);
  EXPECT_EQ(pager->current, 2);
  EXPECT_EQ(shown(), "001");
}

TEST_F(PagerTest, AResizePlacesPagesAndStrip) {
  load();
  pager->setsize(300, 200);
  pager->onresize(300, 200);
  for (awsPageSheet* sheet : pager->sheets) {
    EXPECT_EQ(sheet->getpos(), Point(0, 20));
    EXPECT_EQ(sheet->getsize(), Size(300, 180));
  }
  EXPECT_EQ(pager->header->getsize(), Size(300, 20));
}

TEST_F(PagerTest, AnOverWideCaptionPushesLaterTabsPastTheEdge) {
  load("'A very long caption that is wider than the pager itself, by far' 'B'");
  std::string log = painttabs();
  EXPECT_EQ(pager->sheets[0]->tabwidth, 514);
  EXPECT_NE(log.find("frame 514,0,531,19 raised"), std::string::npos);
  release(520, 5);
  EXPECT_EQ(pager->current, 1);
}

TEST_F(PagerTest, WithoutPagesNothingIsCurrent) {
  load("");
  EXPECT_EQ(pager->current, -1);
  EXPECT_EQ(painttabs(), "fg 1fffffff\nbg 0000ff00\nrect 0,0,200,20\n");
  pager->setpage(0);
  EXPECT_EQ(pager->current, -1);
}

// Mended: removing a page left current naming another page or none.
TEST_F(PagerTest, RemovingPagesKeepsCurrentRight) {
  load("'a' 'b' 'c' 'd'");
  pager->setpage(2);
  awsPageSheet* c = pager->sheets[2];
  delete pager->sheets[0];  // before the current one
  EXPECT_EQ(pager->sheets.count(), 3);
  EXPECT_EQ(pager->current, 1);
  EXPECT_EQ(pager->sheets[pager->current], c);
  delete pager->sheets[2];  // after it
  EXPECT_EQ(pager->current, 1);
  delete c;  // the current one
  EXPECT_EQ(pager->current, -1);
  EXPECT_EQ(shown(), "0");
  pager->setpage(0);
  EXPECT_EQ(shown(), "1");
  pager->setpage(5);
  EXPECT_EQ(pager->current, -1);
  EXPECT_EQ(shown(), "0");
  // The strip going leaves a pager that no longer draws or chooses tabs.
  awsHeader* strip = pager->header;
  delete strip;
  EXPECT_EQ(pager->header, nullptr);
  pager->setpage(0);
  pager->onresize(100, 100);
  EXPECT_EQ(pager->current, 0);
}

TEST_F(PagerTest, PagesOutliveTheirPagerSafely) {
  load();
  awsHeader* strip = pager->header;
  awsPageSheet* page = pager->sheets[0];
  EXPECT_EQ(strip->pager, pager);
  EXPECT_EQ(page->pager, pager);
  pager->removecomponent(pager);  // as the system tells the tree
  EXPECT_EQ(strip->pager, nullptr);
  EXPECT_EQ(page->pager, nullptr);
  awh::HCanvas dev(200, 20);
  awh::paintnow(strip, dev);
  EXPECT_EQ(dev.logtext(), "");
  strip->onmouseup(5, 5, MB_LEFT, ShiftState(), nullptr);
}
