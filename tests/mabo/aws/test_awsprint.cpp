// The print model: bands recorded into panes, panes flowed onto logical
// pages, pages distributed onto sheets and printed on the headless printer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mabo/aws/awsprint.h"
#include "mabo/aws/headless/hprinter.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using namespace aws;
using awh::HCanvas;
using awh::HFont;
using mabo::RefTo;
using mabo::string;

namespace {

// A group recorded against dev: one band per entry, each drawing its label
// at (0, 0) and closed with its height and name.
struct Band {
  const char* label;
  int hi;
  const char* name;
};

RefTo<PaneGrp> record(HCanvas& dev, const std::vector<Band>& bands) {
  RefTo<PaneGrp> g(new PaneGrp);
  g->begindoc(dev.getsmartptr());
  Canvas c = g->getcnv();
  for (const Band& b : bands) {
    c.drawtext(0, 0, b.label);
    c = c.nextband(b.hi, b.name);
  }
  g->enddoc();
  return g;
}

// The own heights of a group's panes, with "+n" for a linked pane.
std::string heights(PaneGrp& g) {
  std::string r;
  for (int i = 0; i < g.getcount(); ++i) {
    Pane* p = g.getpane(i);
    if (i) r += " ";
    r += std::to_string(p->getownhi());
    if (p->getlink()) r += "+" + std::to_string(p->getlink()->getownhi());
  }
  return r;
}

// The pages of a set as their panes' own heights: "40,40|40|".
std::string flow(LogPages& set) {
  std::string r;
  for (int i = 0; i < set.getcount(); ++i) {
    LogPage* pg = set.getpage(i);
    for (int k = 0; k < pg->getcount(); ++k) r += (k ? "," : "") + std::to_string(pg->getpane(k)->getownhi());
    r += "|";
  }
  return r;
}

RefTo<PaneGrp> panesof(const std::vector<int>& hs) {
  RefTo<PaneGrp> g(new PaneGrp);
  g->newpane(0, "");  // opens the first band
  for (int h : hs) g->newpane(h, "");
  g->enddoc();  // drops the band left open
  return g;
}

template <class X>
string raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (X& e) {
    return e.getmessage();
  }
  return "nothing raised";
}

}  // namespace

// ---- recording ------------------------------------------------------------------

TEST(PaneGrp, BandsBecomePanesAndOptionalBandsAttachBelow) {
  HCanvas dev;
  RefTo<PaneGrp> g = record(dev, {{"a", 30, "x"}, {"gap", 20, "optional"}, {"b", 25, ""}});
  // The empty pane opened by the last band change is gone.
  EXPECT_EQ(heights(*g), "30+20 25");
  Pane* first = g->getpane(0);
  EXPECT_EQ(first->gethi(), 50);
  EXPECT_EQ(first->getownhi(), 30);
  // Each pane holds its own band's drawing; nothing reached the device.
  HCanvas out;
  Canvas oc = out.canvas();
  first->canvas.draw(&oc);
  first->getlink()->canvas.draw(&oc);
  g->getpane(1)->canvas.draw(&oc);
  EXPECT_EQ(out.logtext(), "text 0,0 'a'\ntext 0,0 'gap'\ntext 0,0 'b'\n");
  EXPECT_EQ(dev.log.count(), 0);
  EXPECT_TRUE(first->isfirst());
  EXPECT_FALSE(first->islast());
  EXPECT_TRUE(g->getpane(1)->islast());
  EXPECT_EQ(first->getgrp(), g.get());
}

TEST(PaneGrp, NewPaneCases) {
  // An optional band with a single pane only sets its height; "Optional"
  // is an ordinary band.
  RefTo<PaneGrp> g(new PaneGrp);
  g->newpane(0, "");
  g->newpane(15, "optional");
  g->newpane(10, "Optional");
  EXPECT_EQ(heights(*g), "15 10 0");
  // Two optional bands in a row leave only the second attached.
  g->newpane(7, "optional");
  g->newpane(9, "optional");
  EXPECT_EQ(heights(*g), "15 10+9 0");
  // A closing pane of height 0 with an optional pane attached is kept.
  RefTo<PaneGrp> h(new PaneGrp);
  h->newpane(0, "");
  h->newpane(0, "");
  h->newpane(12, "optional");
  h->enddoc();
  EXPECT_EQ(heights(*h), "0+12");
}

TEST(PaneGrp, CanvasOnlyWhileRecording) {
  const string msg = "callink PaneGrp::getcnv() without PaneGrp::begindoc()";
  RefTo<PaneGrp> g(new PaneGrp);
  EXPECT_EQ(raised<mabo::MError>([&] { g->getcnv(); }), msg);
  HCanvas dev;
  g->begindoc(dev.getsmartptr());
  Canvas c = g->getcnv();
  EXPECT_EQ(c.getreal()->getdevice(), &dev);
  c.drawline(0, 0, 5, 5);
  c.nextband(10, "");
  Pane* old = g->getpane(0);
  RefTo<LogPage> keep(new LogPage(nullptr));
  keep->addpane(old);
  // A second begindoc restarts: the old canvas goes, the old panes leave the
  // list but live on where they are held.
  g->begindoc(dev.getsmartptr());
  EXPECT_TRUE(c.isnull());
  EXPECT_EQ(g->getcount(), 1);
  EXPECT_EQ(keep->getpane(0)->getownhi(), 10);
  EXPECT_EQ(keep->getpane(0)->canvas.getcount(), 1);
  g->enddoc();
  EXPECT_EQ(g->getcount(), 0);
  EXPECT_EQ(raised<mabo::MError>([&] { g->getcnv(); }), msg);
}

TEST(PaneGrp, MeasuringGoesToTheDeviceDrawingIntoThePane) {
  HCanvas dev(100, 100, true);
  dev.drawpixel(3, 4, 0x123456);
  dev.clearlog();
  RefTo<PaneGrp> g(new PaneGrp);
  g->begindoc(dev.getsmartptr());
  Canvas c = g->getcnv();
  HFont f;
  f.size = 20;
  c.setfont(&f);
  EXPECT_EQ(c.gettextwi("abc"), 30);  // the device measures with the font
  EXPECT_EQ(c.gettexthi("abc"), 20);
  c.drawtext(1, 2, "abc");
  EXPECT_EQ(c.getpixel(3, 4), Color(0x123456));
  EXPECT_EQ(dev.logtext(), "font Headless 20 00000000\ngetpixel 3,4\n");
  EXPECT_EQ(g->getpane(0)->canvas.getcount(), 2);  // the font and the text
  // The recording cannot answer the clip rectangle; the text of the
  // abstract default comes through.
  string m = raised<mabo::XCallingOfAbstractMethod>([&] { c.getcliprect(); });
  EXPECT_NE(m.find("Funkce:RealCanvas::getcliprect;"), -1) << m.cstr();
}

TEST(RedirectCanvas, EachOperationReachesItsCanvas) {
  HCanvas target, device;
  device.charwi = 5;
  device.texthi = 11;
  RedirectCanvas r(target.getsmartptr(), device.getsmartptr());
  RealCanvas& rc = r;
  mabo::RefTo<awh::HPicture> pic(new awh::HPicture(2, 2));
  const Point tri[2] = {Point(1, 2), Point(3, 4)};
  HFont f;
  struct Case {
    const char* target;  // the target's log line, "" for none
    const char* device;  // the device's log line
    std::function<void()> call;
  } cases[] = {
      {"fg 00000001", "", [&] { rc.setfgcolor(1); }},
      {"bg 00000002", "", [&] { rc.setbgcolor(2); }},
      {"penwi 3", "", [&] { rc.setpenwi(3); }},
      {"pixel 1,2 00000004", "", [&] { rc.drawpixel(1, 2, 4); }},
      {"", "getpixel 5,6", [&] { EXPECT_EQ(rc.getpixel(5, 6), NOCOLOR); }},
      {"line 1,2,3,4", "", [&] { rc.drawline(1, 2, 3, 4); }},
      {"rect 1,2,3,4", "", [&] { rc.drawrect(1, 2, 3, 4); }},
      {"ellipse 1,2,3,4", "", [&] { rc.drawellipse(1, 2, 3, 4); }},
      {"polygon 2 1,2 3,4", "", [&] { rc.drawpolygon(tri, 2); }},
      {"", "", [&] { EXPECT_EQ(rc.gettextwi("abc"), 15); }},
      {"", "", [&] { EXPECT_EQ(rc.gettexthi("abc"), 11); }},
      {"font Headless 10 00000000", "font Headless 10 00000000", [&] { rc.setfont(&f); }},
      {"text 1,2 'hi'", "", [&] { rc.drawtext(1, 2, "hi"); }},
      {"picture 2x2 at 1,2 src 0,0,1,1 copy 0", "",
       [&] { EXPECT_TRUE(picturedraw(&rc, 1, 2, Rect(0, 0, 2, 2), pic.get(), "copy", 0)); }},
      {"stretch 2x2 dst 0,0,3,3 src 0,0,1,1 copy 0", "",
       [&] { EXPECT_TRUE(picturestretch(&rc, Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), pic.get(), "copy", 0)); }},
      {"char 1,2 120 7", "", [&] { rc.drawchar(1, 2, 'x', 7); }},
      {"cliptext 1,2 [0,0,9,9] 'c'", "", [&] { rc.cliptext(1, 2, 0, 0, 9, 9, "c"); }},
      {"frame 0,0,4,4 raised", "", [&] { rc.drawframe(Rect(0, 0, 5, 5), false); }},
      {"radio 1,2 1", "", [&] { rc.drawradio(1, 2, true); }},
      {"check 1,2 0", "", [&] { rc.drawcheck(1, 2, false); }},
  };
  for (const Case& k : cases) {
    target.clearlog();
    device.clearlog();
    k.call();
    EXPECT_EQ(target.logtext().cstr(), *k.target ? std::string(k.target) + "\n" : "") << k.target << k.device;
    EXPECT_EQ(device.logtext().cstr(), *k.device ? std::string(k.device) + "\n" : "") << k.target << k.device;
  }
  EXPECT_EQ(rc.getdevice(), &device);
  EXPECT_EQ(rc.getcliprect(), target.getcliprect());
  target.clearlog();
  // Not forwarded: the defaults of the interface.
  for (const char* func : {"RealCanvas::floodfill", "RealCanvas::getcharwi"}) {
    string m = raised<mabo::XCallingOfAbstractMethod>([&] {
      if (std::string(func) == "RealCanvas::floodfill")
        rc.floodfill(0, 0, "surface", 0);
      else
        rc.getcharwi('x');
    });
    EXPECT_NE(m.find((std::string("Funkce:") + func + ";").c_str()), -1) << m.cstr();
  }
  Canvas c(r.getsmartptr(), 0, 0);
  EXPECT_EQ(c.nextband(12, "n").y, 12);
  EXPECT_EQ(target.log.count() + device.log.count(), 0);

  // A picture neither the target nor the picture itself can draw: false,
  // and no error here.
  target.takespictures = false;
  PictureDraw req{Rect(0, 0, 2, 2), Point(0, 0), "copy", 0};
  EXPECT_FALSE(rc.drawpicture(req, pic.get()));
  pic->drawsitself = true;
  EXPECT_TRUE(rc.drawpicture(req, pic.get()));

  // With its canvases gone it draws nothing and measures 0.
  RedirectCanvas gone;
  gone.drawline(0, 0, 1, 1);
  EXPECT_EQ(gone.gettextwi("abc"), 0);
  EXPECT_EQ(gone.getdevice(), nullptr);
}

// ---- flowing ----------------------------------------------------------------------

TEST(LogPages, FlowsPanesOntoPages) {
  struct Case {
    int pagehi;
    std::vector<int> panes;
    const char* pages;
  } cases[] = {
      {100, {40, 40, 40}, "40,40|40|"},
      {100, {100, 100}, "100|100|"},
      // Taller than a page: alone on the empty page, and a new page follows.
      {100, {150}, "150||"},
      {100, {30, 150, 20}, "30|150|20|"},
      {100, {}, "|"},
      {0, {0, 0, 5}, "0,0,5||"},
  };
  for (const Case& k : cases) {
    RefTo<PaneGrp> g = panesof(k.panes);
    RefTo<LogPages> set(new LogPages);
    set->setpagesize(50, k.pagehi);
    set->add(g.get());
    EXPECT_EQ(flow(*set), k.pages) << k.pagehi;
  }
  // A second group goes on from the last page.
  RefTo<LogPages> set(new LogPages);
  set->setpagesize(50, 100);
  RefTo<PaneGrp> a = panesof({40, 40, 40});
  RefTo<PaneGrp> b = panesof({50, 30});
  set->add(a.get());
  set->add(b.get());
  EXPECT_EQ(flow(*set), "40,40|40,50|30|");
  EXPECT_EQ(set->getpage(1)->gethi(), 90);
  // Page ends inside and outside groups.
  EXPECT_TRUE(set->getpage(0)->isfreebegin());
  EXPECT_FALSE(set->getpage(0)->isfreeend());
  EXPECT_FALSE(set->getpage(1)->isfreebegin());  // its first pane is not a's first
  EXPECT_FALSE(set->getpage(1)->isfreeend());    // nor its last pane b's last
  EXPECT_TRUE(set->getpage(1)->isblocked());
  EXPECT_TRUE(set->getpage(2)->isfreeend());
  EXPECT_EQ(set->searchpane(b->getpane(0)), 1);
  EXPECT_EQ(set->searchpane(a->getpane(0)), 0);
  RefTo<Pane> loose(new Pane(nullptr));
  EXPECT_EQ(set->searchpane(loose.get()), -1);
  EXPECT_FALSE(set->getpage(0)->isleft());
  EXPECT_TRUE(set->getpage(1)->isleft());
  EXPECT_EQ(set->getpage(2)->getindex(), 2);
  EXPECT_THROW(set->getpage(3), mabo::XIndexError);
}

TEST(LogPages, OptionalBandsAreSpaceThatMayFallOffThePage) {
  HCanvas dev;
  RefTo<PaneGrp> g = record(dev, {{"a", 30, "x"}, {"gap", 20, "optional"}, {"b", 25, ""}});
  RefTo<LogPages> set(new LogPages);
  set->setpagesize(50, 60);
  set->add(g.get());
  // The 30-pane was tested with 30 only; the 25-pane then does not fit
  // below its 50.
  EXPECT_EQ(flow(*set), "30|25|");
  EXPECT_EQ(set->getpage(0)->gethi(), 50);
  // Drawn, the optional band only moves what follows.
  RefTo<LogPages> tall(new LogPages);
  tall->setpagesize(50, 100);
  tall->add(g.get());
  HCanvas out;
  tall->getpage(0)->draw(Canvas(out.getsmartptr(), 5, 7));
  EXPECT_EQ(out.logtext(), "text 5,7 'a'\ntext 5,57 'b'\n");
}

TEST(LogPage, InsertEraseAndExtraPages) {
  RefTo<LogPages> set(new LogPages);
  set->setpagesize(50, 100);
  LogPage* pg = set->addpage();
  RefTo<PaneGrp> g = panesof({30, 40});
  RefTo<Pane> withlink(new Pane(nullptr));
  withlink->sethi(20);
  RefTo<Pane> gap(new Pane(nullptr));
  gap->sethi(20);
  withlink->setlink(gap.get());
  pg->addpane(g->getpane(0));
  pg->insertpane(0, g->getpane(1));
  EXPECT_EQ(pg->getpane(0), g->getpane(1));
  EXPECT_EQ(pg->gethi(), 70);
  // Its own 20 fits, with the linked 20 it does not: refused, page unchanged.
  EXPECT_TRUE(pg->canaddpane(withlink.get()));
  EXPECT_EQ(raised<mabo::MError>([&] { pg->insertpane(1, withlink.get()); }), "Cannot insert pane");
  EXPECT_EQ(pg->getcount(), 2);
  EXPECT_EQ(pg->gethi(), 70);
  EXPECT_THROW(pg->insertpane(-1, g->getpane(0)), mabo::XAssertionFailed);
  EXPECT_THROW(pg->insertpane(3, g->getpane(0)), mabo::XIndexError);
  EXPECT_EQ(pg->getcount(), 2);
  // Erasing: n = 0 only recomputes; a range past the end changes nothing.
  pg->hi = 999;
  pg->erasepane(1, 0);
  EXPECT_EQ(pg->gethi(), 70);
  EXPECT_THROW(pg->erasepane(1, 2), mabo::XIndexError);
  EXPECT_EQ(pg->getcount(), 2);
  pg->erasepane(0, 1);
  EXPECT_EQ(pg->gethi(), 30);
  EXPECT_THROW(pg->getpane(1), mabo::XIndexError);

  // addpanegrp starts a new page whenever a pane does not fit, even on an
  // empty page; getextrapagecount predicts how many.
  RefTo<PaneGrp> big = panesof({60, 150, 10});
  EXPECT_EQ(pg->getextrapagecount(big.get()), 2);
  RefTo<LogPages> fresh(new LogPages);
  fresh->setpagesize(50, 100);
  EXPECT_EQ(fresh->addpage()->getextrapagecount(panesof({150}).get()), 1);
  pg->addpanegrp(big.get());
  EXPECT_EQ(flow(*set), "30,60|150|10|");
}

TEST(LogPage, AddPaneGrpNeedsItsPageSet) {
  RefTo<LogPage> orphan(new LogPage(nullptr));
  RefTo<PaneGrp> g = panesof({10});
  mabotest::cleardiagnostics();
  EXPECT_EQ(raised<mabo::XAssertionFailed>([&] { orphan->addpanegrp(g.get()); }),
            "Podminka:logpages;\nSoubor:awsprint;\nFunkce:LogPage::addpanegrp;\nObjekt:aws::LogPage;\nRadka:232\n");
  EXPECT_NE(mabotest::diagnostics().find("LogPage::addpanegrp"), -1);
  EXPECT_EQ(orphan->getcount(), 0);
}

TEST(Pane, FirstAndLastAskTheGroupsList) {
  RefTo<PaneGrp> g(new PaneGrp);
  RefTo<Pane> p(g->newpane(0, ""));
  g->enddoc();  // the unclosed pane leaves the list, which is empty now
  EXPECT_EQ(g->getcount(), 0);
  EXPECT_THROW(p->isfirst(), mabo::XIndexError);
  string m = raised<mabo::XAssertionFailed>([&] { p->islast(); });
  EXPECT_TRUE(m.beginswith("Podminka:count>0;")) << m.cstr();
}

// A pane outliving its group and a page outliving its set used to follow a
// dangling back reference.
TEST(Pane, GroupAndPageSetGoneFirst) {
  HCanvas dev;
  RefTo<PaneGrp> g = record(dev, {{"a", 30, ""}, {"gap", 10, "optional"}, {"b", 20, ""}, {"c", 20, ""}});
  RefTo<Pane> first(g->getpane(0)), mid(g->getpane(1)), linked(first->getlink());
  RefTo<LogPages> set(new LogPages);
  set->setpagesize(50, 100);
  set->add(g.get());
  RefTo<LogPage> page(set->getpage(0));
  set->addpage();
  RefTo<LogPage> second(set->getpage(1));
  EXPECT_FALSE(mid->isfirst());
  EXPECT_FALSE(page->isleft());
  EXPECT_TRUE(second->isleft());

  g = nullptr;
  // Without its group a pane is both first and last; so is the linked one,
  // which had left the list.
  for (Pane* p : {first.get(), mid.get(), linked.get()}) {
    EXPECT_EQ(p->getgrp(), nullptr);
    EXPECT_TRUE(p->isfirst());
    EXPECT_TRUE(p->islast());
  }
  EXPECT_TRUE(page->isfreebegin());
  EXPECT_TRUE(page->isfreeend());

  set = nullptr;
  EXPECT_EQ(page->getlogpages(), nullptr);
  EXPECT_EQ(page->getindex(), -1);
  EXPECT_TRUE(page->isleft());
  EXPECT_TRUE(second->isleft());
  EXPECT_FALSE(page->canaddpane(mid.get()));  // no page, no room
  EXPECT_THROW(page->addpanegrp(panesof({1}).get()), mabo::XAssertionFailed);
  HCanvas out;
  page->draw(out.canvas());  // still draws what it holds
  EXPECT_EQ(out.logtext(), "text 0,0 'a'\ntext 0,40 'b'\ntext 0,60 'c'\n");
}

// ---- distribution -------------------------------------------------------------------

namespace {

// Sheet by sheet, "side 0 | side 1", rows by ";", "-" for a blank.
std::string layout(const PageDistrib& d, int hcnt, int vcnt) {
  std::string r;
  for (int s = 0; s < d.getsheetcount(); ++s) {
    if (s) r += " ";
    for (int side = 0; side < 2; ++side) {
      if (side) r += "|";
      for (int row = 0; row < vcnt; ++row) {
        if (row) r += ";";
        for (int col = 0; col < hcnt; ++col) {
          int p = d.getpage(s, col, row, side);
          if (col) r += ",";
          r += p < 0 ? "-" : std::to_string(p);
        }
      }
    }
  }
  return r;
}

}  // namespace

TEST(PageDistrib, TheThreeOrders) {
  enum { LEAVES = 0, READING = 1, BOOKLET = 2 };
  struct Case {
    int hcnt, vcnt, count, first, order;
    const char* sheets;
    int free;
  } cases[] = {
      {1, 1, 3, 0, LEAVES, "0|1 2|-", 1},
      {3, 1, 6, 0, LEAVES, "4,2,0|1,3,5", 0},
      {1, 1, 3, 1, LEAVES, "-|0 1|2", 0},
      {1, 2, 5, 0, LEAVES, "0;2|1;3 4;-|-;-", 3},
      {2, 1, 8, 0, BOOKLET, "7,0|1,6 5,2|3,4", 0},
      {2, 1, 5, 0, BOOKLET, "-,0|1,- -,2|3,4", 3},
      {2, 2, 8, 0, BOOKLET, "7,0;5,2|1,6;3,4", 0},
      // Two booklet sheets side by side, the inner one on the left.
      {4, 1, 16, 0, BOOKLET, "13,2,15,0|1,14,3,12 9,6,11,4|5,10,7,8", 0},
      {2, 2, 8, 0, READING, "0,1;2,3|4,5;6,7", 0},
      {3, 1, 4, 0, READING, "0,1,2|3,-,-", 2},
      {2, 1, 3, 1, READING, "-,0|1,2", 0},
      {1, 1, 0, 0, READING, "", 0},
      {2, 1, 0, 0, BOOKLET, "", 0},
  };
  for (const Case& k : cases) {
    PageDistrib d(k.hcnt, k.vcnt, k.count, k.first, k.order == READING);
    EXPECT_EQ(layout(d, k.hcnt, k.vcnt), k.sheets) << k.hcnt << "x" << k.vcnt << " count " << k.count;
    EXPECT_EQ(d.getfreepagecount(), k.free) << k.sheets;
  }
}

// Every order places each logical page exactly once on every grid; the
// leaves and the booklet keep consecutive pages back to back.
TEST(PageDistrib, EveryPageOnceOnEveryGrid) {
  for (int order = 0; order < 2; ++order)
    for (int hcnt = 1; hcnt <= 4; ++hcnt)
      for (int vcnt = 1; vcnt <= 3; ++vcnt)
        for (int first = 0; first <= 2; ++first)
          for (int count = 0; count <= 3 * 2 * hcnt * vcnt; ++count) {
            PageDistrib d(hcnt, vcnt, count, first, order == 1);
            std::vector<int> seen(count, 0);
            int blanks = 0;
            for (int s = 0; s < d.getsheetcount(); ++s)
              for (int side = 0; side < 2; ++side)
                for (int row = 0; row < vcnt; ++row)
                  for (int col = 0; col < hcnt; ++col) {
                    int p = d.getpage(s, col, row, side);
                    if (p < 0) {
                      ++blanks;
                      continue;
                    }
                    ASSERT_LT(p, count);
                    ++seen[p];
                    // A physical cell: side 0 at col, side 1 at hcnt-1-col.
                    int back = d.getpage(s, hcnt - 1 - col, row, 1 - side);
                    if (order == 0 && hcnt % 2 && (p + first) % 2 == 0 && p + 1 < count) {
                      EXPECT_EQ(back, p + 1);
                    }
                  }
            for (int p = 0; p < count; ++p) ASSERT_EQ(seen[p], 1) << hcnt << "x" << vcnt << " page " << p;
            EXPECT_EQ(blanks, first + d.getfreepagecount());
            EXPECT_EQ(d.getsheetcount() * 2 * hcnt * vcnt, d.gettotal());
            EXPECT_LT(d.gettotal() - count - first, 2 * hcnt * vcnt);
          }
}

// On a booklet sheet s of N slots: side 0 shows N-1-2s and 2s, side 1 shows
// 2s+1 and N-2-2s, so folded and nested the pages run in order.
TEST(PageDistrib, BookletSheetsNest) {
  for (int count = 1; count <= 20; ++count) {
    PageDistrib d(2, 1, count, 0, false);
    const int n = d.gettotal();
    auto page = [&](int p) { return p < count ? p : -1; };
    for (int s = 0; s < d.getsheetcount(); ++s) {
      EXPECT_EQ(d.getpage(s, 0, 0, 0), page(n - 1 - 2 * s));
      EXPECT_EQ(d.getpage(s, 1, 0, 0), page(2 * s));
      EXPECT_EQ(d.getpage(s, 0, 0, 1), page(2 * s + 1));
      EXPECT_EQ(d.getpage(s, 1, 0, 1), page(n - 2 - 2 * s));
    }
  }
}

TEST(PageDistrib, BadArgumentsAreRefused) {
  mabotest::cleardiagnostics();
  struct Case {
    int hcnt, vcnt;
    const char* cond;
  } bad[] = {{0, 1, "hcnt"}, {-1, 1, "hcnt"}, {-3, -3, "hcnt"}, {2, 0, "vcnt"}, {2, -5, "vcnt"}};
  for (const Case& k : bad)
    EXPECT_EQ(raised<mabo::XAssertionFailed>([&] { PageDistrib d(k.hcnt, k.vcnt, 4, 0, false); }),
              string("Podminka:") + k.cond + ";Soubor:awsprint;\nFunkce:PageDistrib::PageDistrib;\nRadka:299\n");
  EXPECT_THROW(PageDistrib(1, 1, -1, 0, true), mabo::XAssertionFailed);
  EXPECT_THROW(PageDistrib(1, 1, 1, -1, true), mabo::XAssertionFailed);
  EXPECT_THROW(PageDistrib(65536, 65536, 1, 0, true), mabo::XNoMemory);

  PageDistrib d(2, 3, 10, 0, true);  // 1 sheet... of 12 slots
  struct Place {
    int sheet, col, row, side, index, bound, line;
  } places[] = {
      {1, 0, 0, 0, 1, 1, 272}, {-1, 0, 0, 0, -1, 1, 272}, {0, 2, 0, 0, 2, 2, 273},
      {0, 0, 3, 0, 3, 3, 274}, {0, 0, 0, 2, 2, 2, 275},   {0, 0, 0, -1, -1, 2, 275},
  };
  for (const Place& k : places) {
    try {
      d.getpage(k.sheet, k.col, k.row, k.side);
      ADD_FAILURE() << k.line;
    } catch (mabo::XIndexError& e) {
      EXPECT_EQ(e.index, k.index);
      EXPECT_EQ(e.count, k.bound);
      EXPECT_EQ(e.message, mabo::fmtstr("Soubor:awsprint;\nFunkce:PageDistrib::getpage;\nRadka:%d\n", k.line));
    }
  }
}

// ---- sheets and the printer --------------------------------------------------------------

namespace {

// A page set of n logical pages, each one band of page height with its
// number, recorded against the printer's information canvas.
RefTo<LogPages> numberedpages(Printer& pr, int n) {
  RefTo<PaneGrp> g(new PaneGrp);
  g->begindoc(pr.getinfo().real);
  Canvas c = g->getcnv();
  for (int i = 0; i < n; ++i) {
    c.drawtext(10, 20, mabo::fmtstr("p%d", i));
    c = c.nextband(pr.getpghi(), "");
  }
  g->enddoc();
  RefTo<LogPages> set(new LogPages);
  set->loadpropsfrom(pr);
  set->add(g.get());
  return set;
}

std::string printed(awh::HPrinter& pr) {
  std::string r;
  for (int i = 0; i < pr.job.pagecount(); ++i) r += std::string("[") + pr.job.page(i)->logtext().cstr() + "]";
  return r;
}

}  // namespace

TEST(Printing, LogicalPagesOnePerDevicePage) {
  awh::HSystem sys;
  std::unique_ptr<Printer> owned(sys.createprinter());
  auto& pr = dynamic_cast<awh::HPrinter&>(*owned);
  pr.setpagesize(300, 200);
  RefTo<LogPages> set = numberedpages(pr, 3);
  EXPECT_EQ(set->getpagewi(), 300);
  EXPECT_EQ(set->getpagehi(), 200);
  ASSERT_EQ(set->getcount(), 3);
  pr.begindoc("Score", "");
  set->print(pr);
  pr.enddoc();
  EXPECT_EQ(printed(pr), "[text 10,20 'p0'\n][text 10,20 'p1'\n][text 10,20 'p2'\n]");
  // An empty set asks nothing of the device (outside a job beginpage raises).
  RefTo<LogPages> empty(new LogPages);
  empty->print(pr);
}

TEST(Printing, SheetsReceiveTheirDistributedPages) {
  awh::HSystem sys;
  std::unique_ptr<Printer> owned(sys.createprinter());
  auto& pr = dynamic_cast<awh::HPrinter&>(*owned);
  pr.setpagesize(1000, 500);
  RefTo<LogPages> set = numberedpages(pr, 5);
  mabo::TCntVec<int> xs, ys;
  xs.add(0);
  xs.add(500);
  ys.add(0);
  struct Case {
    bool sequential;
    const char* sheets;
  } cases[] = {
      // Booklet of 8 slots: 7,0 | 1,6 || 5,2 | 3,4, blanks beyond page 4.
      {false,
       "[text 510,20 'p0'\n][text 10,20 'p1'\n][text 510,20 'p2'\n][text 10,20 'p3'\n"
       "text 510,20 'p4'\n]"},
      {true,
       "[text 10,20 'p0'\ntext 510,20 'p1'\n][text 10,20 'p2'\ntext 510,20 'p3'\n][text 10,20 'p4'\n][]"},
  };
  for (const Case& k : cases) {
    RealPages sides;
    sides.complete(xs, ys, *set, k.sequential);
    ASSERT_EQ(sides.getcount(), 4);
    pr.begindoc("Sheets", "");
    for (int i = 0; i < sides.getcount(); ++i) {
      Canvas c = pr.beginpage();
      sides.getpage(i)->draw(c);
      pr.endpage();
    }
    pr.enddoc();
    EXPECT_EQ(printed(pr), k.sheets);
  }
  // Completing again replaces every side; rows go down by ys.
  RealPages sides;
  ys.add(250);
  sides.complete(xs, ys, *set, true);
  ASSERT_EQ(sides.getcount(), 2);
  HCanvas out;
  sides.getpage(0)->draw(out.canvas());
  EXPECT_EQ(out.logtext(), "text 10,20 'p0'\ntext 510,20 'p1'\ntext 10,270 'p2'\ntext 510,270 'p3'\n");
  sides.complete(xs, ys, *RefTo<LogPages>(new LogPages), false);
  EXPECT_EQ(sides.getcount(), 0);
  EXPECT_THROW(sides.getpage(0), mabo::XIndexError);
  mabo::TCntVec<int> none;
  EXPECT_THROW(sides.complete(none, ys, *set, false), mabo::XAssertionFailed);
}

TEST(Printing, HeadlessPrinterSettingsAndFonts) {
  awh::HSystem sys;
  std::unique_ptr<Printer> owned(sys.createprinter());
  auto& pr = dynamic_cast<awh::HPrinter&>(*owned);
  EXPECT_EQ(pr.owner, &sys);
  EXPECT_EQ(pr.getpgwi(), 2100);
  EXPECT_EQ(pr.getppmmx(), 10);
  EXPECT_THROW(pr.beginpage(), mabo::MError);
  pr.device = "Office";
  pr.ppmm = 4;
  pr.setpagesize(800, 1100);
  mabo::XMLNode node;
  pr.saveproperties(node);
  pr.loadproperties(mabo::XMLNode());  // no settings: the default printer
  EXPECT_EQ(pr.device, awh::HPrinter::DEFAULTNAME);
  EXPECT_EQ(pr.getpghi(), 2970);
  pr.loadproperties(node);
  EXPECT_EQ(pr.device, "Office");
  EXPECT_EQ(pr.getpgwi(), 800);
  EXPECT_EQ(pr.getpghi(), 1100);
  EXPECT_EQ(pr.getppmmy(), 4);
  EXPECT_EQ(pr.getinfo().getcliprect(), Rect(0, 0, 800, 1100));
  HFont f;
  f.size = 12;
  f.bold = true;
  std::unique_ptr<Font> pf(pr.makefont(&f));
  EXPECT_EQ(pf->getsize(), 12);  // 4 px/mm is 101.6 dpi
  EXPECT_TRUE(pf->getbold());
  pr.setup();
  pr.detailsetup();
  EXPECT_EQ(pr.setups + pr.detailsetups, 2);
  // A resolution such as 300 dpi keeps its fraction through the settings;
  // only getppmm truncates it. What is no positive number keeps the default.
  pr.ppmm = 300 / 25.4;
  pr.saveproperties(node);
  pr.loadproperties(node);
  EXPECT_EQ(pr.getppmmx(), 11);
  EXPECT_EQ(pr.getppmmy(), 11);
  EXPECT_EQ(pr.getexactppmmx(), 300 / 25.4);
  EXPECT_EQ(pr.getexactppmmy(), 300 / 25.4);
  for (const char* bad : {"", "x", "0", "-4", "inf", "nan"}) {
    node.setvar("ppmm", bad);
    pr.loadproperties(node);
    EXPECT_EQ(pr.getexactppmmy(), double(awh::HPrinter::DEFAULTPPMM)) << bad;
  }
}
