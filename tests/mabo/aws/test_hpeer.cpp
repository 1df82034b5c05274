// The headless back end's peers keep the values a native control shows.
#include <gtest/gtest.h>

#include "mabo/aws/headless/hsystem.h"
#include "support/testsupport.h"

using namespace aws;
using awh::HSystem;
using awh::Peer;
using mabo::string;

namespace {

// The peers only need the identity of their controls: any distinct
// addresses serve as stand-ins for controls not built here.
template <class T>
T* fake(void* slot) {
  // The cast only reinterprets the address; no object of type T is constructed there, so the
  // result is good only as an identity to hand out and compare.
  return static_cast<T*>(slot);
}

// Sixteen bytes give sixteen distinct addresses. The same index under any type yields the same
// address, which is how get<Window>(0) and get<ParentControl>(0) name one control. Indexes must
// stay within 0..15.
struct Slots {
  char at[16];
  template <class T>
  T* get(int i) {
    // Each char has its own address, so different indexes never collide.
    return fake<T>(&at[i]);
  }
};

// Casts across from the Real* interface that a create function returns to the Peer behind it, to
// reach state kept for tests. dynamic_cast yields nullptr if the object is not a Peer.
Peer* peer(RealControl* r) { return dynamic_cast<Peer*>(r); }

}  // namespace

TEST(HeadlessPeer, ListItemsCurrentIndexAndSelection) {
  HSystem sys;
  Slots s;
  RealListBox* lb = sys.createlistbox(s.get<ListBox>(0));
  // Both "\n" and "\r\n" end an item, and a trailing separator adds no empty item. getitems joins
  // with "\n" and no trailing one, giving four items.
  lb->setitems("alpha\nbeta\r\ngamma\ndelta\n");
  EXPECT_EQ(lb->getitems(), "alpha\nbeta\ngamma\ndelta");
  EXPECT_EQ(peer(lb)->itemcount(), 4);
  EXPECT_EQ(lb->getcur(), -1);
  EXPECT_EQ(lb->getselected(), "");

  lb->setcur(2);
  EXPECT_EQ(lb->getcur(), 2);
  // The selection string lists each selected index followed by ';'. In single-select mode the
  // current entry is the selection.
  EXPECT_EQ(lb->getselected(), "2;");
  lb->setitems("x\ny");  // new items: no current entry, nothing selected
  EXPECT_EQ(lb->getcur(), -1);
  EXPECT_EQ(lb->getselected(), "");

  lb->setitems("a\nb\nc\nd");
  lb->setmultiselect(true);
  lb->setselected("3;1;");
  // Indexes come back in ascending order whatever order they were given in.
  EXPECT_EQ(lb->getselected(), "1;3;");
  lb->setselected("0;2;9;x;-1;;2");  // unknown indexes are ignored
  // Traced against four items: 0 and 2 are kept, 9 is past the end, "x" is not a number, -1 is
  // negative, the empty field adds nothing and the repeated 2 counts once.
  EXPECT_EQ(lb->getselected(), "0;2;");
  lb->setmultiselect(false);
  // Leaving multi-select keeps only the lowest selected index.
  EXPECT_EQ(lb->getselected(), "0;");
  lb->setselected("");
  EXPECT_EQ(lb->getselected(), "");
  // Clearing the selection also clears the current entry.
  EXPECT_EQ(lb->getcur(), -1);

  lb->setcur(7);  // outside the entries: none
  EXPECT_EQ(lb->getcur(), -1);

  RealPackedList* pl = sys.createpackedlist(s.get<PackedList>(1));
  EXPECT_EQ(pl->getitems(), "");
  // An empty string gives zero items, not one empty item.
  pl->setitems("");
  EXPECT_EQ(peer(pl)->itemcount(), 0);
  pl->setdropdowncount(12);
  EXPECT_EQ(pl->getdropdowncount(), 12);
  // The caller of a create function owns the peer and deletes it.
  delete lb;
  delete pl;
}

TEST(HeadlessPeer, OneImplementationBehindEveryInterface) {
  HSystem sys;
  Slots s;
  RealTrackBar* tb = sys.createtrackbar(s.get<TrackBar>(0));
  RealMemo* memo = sys.creatememo(s.get<Memo>(1));
  RealRadioGroup* rg = sys.createradiogroup(s.get<RadioGroup>(2));
  RealPageControl* pc = sys.createpagecontrol(s.get<PageControl>(3));

  tb->setmin(10);
  tb->setmax(20);
  tb->setcur(25);
  // With the range 10..20, setcur(25) clamps to 20 and setcur(3) clamps to 10.
  EXPECT_EQ(tb->getcur(), 20);  // the slider stays within its range
  tb->setcur(3);
  EXPECT_EQ(tb->getcur(), 10);
  tb->setfrequency(5);
  tb->setvertical(true);
  EXPECT_EQ(tb->getfrequency(), 5);
  EXPECT_TRUE(tb->getvertical());

  memo->settext("hello\nworld");
  memo->setcur(3);
  EXPECT_EQ(memo->getcur(), 3);
  memo->setcur(99);
  // The cursor is clamped to the text length: "hello\nworld" has 11 characters.
  EXPECT_EQ(memo->getcur(), 11);
  memo->setmodified(true);
  EXPECT_TRUE(memo->getmodified());

  rg->setitems("one\ntwo");
  rg->settext("Group");
  rg->setcur(1);
  EXPECT_EQ(rg->getcur(), 1);
  EXPECT_EQ(rg->gettext(), "Group");

  // Both sheets are given the address of slot 3, the same one pc was created with, so they join
  // that page control in the order they were created.
  RealPageSheet* a = sys.createpagesheet(s.get<PageControl>(3), s.get<PageSheet>(4));
  RealPageSheet* b = sys.createpagesheet(s.get<PageControl>(3), s.get<PageSheet>(5));
  mabo::TCntVec<PageSheet*> pages;
  // The vector is not empty beforehand, so a count of 2 shows that getpages replaces its contents
  // rather than appending.
  pages.add(nullptr);
  pc->getpages(pages);
  ASSERT_EQ(pages.count(), 2);
  EXPECT_EQ(pages[0], s.get<PageSheet>(4));
  EXPECT_EQ(pages[1], s.get<PageSheet>(5));
  pc->setcur(1);
  EXPECT_EQ(pc->getcur(), 1);
  // Only the current sheet is shown.
  EXPECT_FALSE(a->isshown());
  EXPECT_TRUE(b->isshown());
  delete a;  // a sheet that goes leaves its page control
  pc->getpages(pages);
  EXPECT_EQ(pages.count(), 1);

  delete b;
  delete tb;
  delete memo;
  delete rg;
  delete pc;
}

TEST(HeadlessPeer, ScrollingClampsAndScrollInView) {
  HSystem sys;
  Slots s;
  RealScrolledPainter* sp = sys.createscrolledpainter(s.get<ScrolledPainter>(0));
  sp->setbounds(Point(0, 0), Size(100, 50));
  sp->setinsize(Size(300, 80));
  sp->setscrollpos(Point(500, 500));
  // The scroll position is clamped to content size minus view size: 300-100=200 and 80-50=30.
  EXPECT_EQ(sp->getscrollpos(), Point(200, 30));
  sp->setscrollpos(Point(-5, -1));
  EXPECT_EQ(sp->getscrollpos(), Point(0, 0));

  EXPECT_FALSE(sp->scrollinview(Rect(10, 10, 20, 20)));  // already visible
  EXPECT_TRUE(sp->scrollinview(Rect(150, 60, 20, 20)));  // least movement
  // The least movement that brings the rect's right edge (170) and bottom edge (80) into the
  // 100x50 view: 170-100=70 and 80-50=30.
  EXPECT_EQ(sp->getscrollpos(), Point(70, 30));
  EXPECT_TRUE(sp->scrollinview(Rect(0, 0, 250, 10)));  // too wide: left edge
  // A rect wider than the view aligns its left edge, so x goes to 0. Its top at 0 takes y to 0 as
  // well.
  EXPECT_EQ(sp->getscrollpos(), Point(0, 0));
  sp->setinsize(Size(50, 20));  // smaller content: nothing to scroll
  EXPECT_EQ(sp->getscrollpos(), Point(0, 0));

  sp->setdoublebuffer(5);
  // The scrolled painter's double-buffer setting is clamped to 0..1, while the paint control below
  // keeps 2.
  EXPECT_EQ(sp->getdoublebuffer(), 1);
  sp->setdoublebuffer(-1);
  EXPECT_EQ(sp->getdoublebuffer(), 0);
  RealPaintControl* pt = sys.createpaintcontrol(s.get<PaintControl>(1));
  pt->setdoublebuffer(2);
  EXPECT_EQ(pt->getdoublebuffer(), 2);
  pt->repaint(Rect(1, 2, 3, 4));
  // Each repaint adds to a counter and stores its rect.
  EXPECT_EQ(peer(pt)->repaints, 1);
  EXPECT_EQ(peer(pt)->lastrepaint, Rect(1, 2, 3, 4));

  // A caret size of -1 means no caret. Changing the size leaves the caret position unchanged.
  EXPECT_EQ(sp->getcaretsize(), -1);
  EXPECT_FALSE(peer(sp)->caretvisible());
  sp->setcaretpos(Point(4, 5));
  sp->setcaretsize(12);
  EXPECT_TRUE(peer(sp)->caretvisible());
  sp->setcaretsize(-1);
  EXPECT_FALSE(peer(sp)->caretvisible());
  sp->setcaretsize(3);
  EXPECT_EQ(sp->getcaretpos(), Point(4, 5));

  // A scroll box scrolls over the extent of its children.
  RealScrollBox* sb = sys.createscrollbox(s.get<ScrollBox>(2));
  sb->setbounds(Point(0, 0), Size(100, 100));
  RealLabel* far = sys.createlabel(s.get<Label>(3));
  // The label's parent is slot 2, the scroll box's own address.
  far->setparent(s.get<ParentControl>(2));
  far->setbounds(Point(150, 20), Size(50, 10));
  sb->setscrollpos(Point(1000, 1000));
  // The child's extent is 150+50=200 wide and 20+10=30 high. Against a 100x100 view, x clamps to
  // 200-100=100 and y to 0. The label's screen x is then 150-100=50.
  EXPECT_EQ(sb->getscrollpos(), Point(100, 0));
  EXPECT_EQ(far->getscreenpos(), Point(50, 20));
  delete far;
  delete sb;
  delete sp;
  delete pt;
}

TEST(HeadlessPeer, ParentsChildrenAndForgetting) {
  HSystem sys;
  Slots s;
  RealWindow* w = sys.createwindow(s.get<Window>(0));
  RealGroupBox* g = sys.creategroupbox(s.get<GroupBox>(1));
  RealButton* b = sys.createbutton(s.get<Button>(2));
  RealEdit* e = sys.createedit(s.get<Edit>(3));
  // Parents are named by slot: the window is slot 0 and the group slot 1.
  g->setparent(s.get<ParentControl>(0));
  b->setparent(s.get<ParentControl>(1));
  e->setparent(s.get<ParentControl>(1));
  EXPECT_EQ(b->getparent(), s.get<ParentControl>(1));
  mabo::TCntVec<Control*> childs;
  g->getchilds(childs);
  ASSERT_EQ(childs.count(), 2);
  // Children come back in the order they were parented, as the Control addresses of their slots.
  EXPECT_EQ(childs[0], s.get<Control>(2));
  EXPECT_EQ(childs[1], s.get<Control>(3));

  g->setbounds(Point(10, 20), Size(50, 50));
  b->setbounds(Point(1, 2), Size(5, 5));
  // The parent's position is added: (10+1, 20+2).
  EXPECT_EQ(b->getscreenpos(), Point(11, 22));

  // The button's control leaves the tree: the group forgets it.
  g->removecomponent(s.get<Component>(2));
  g->getchilds(childs);
  ASSERT_EQ(childs.count(), 1);
  EXPECT_EQ(childs[0], s.get<Control>(3));
  EXPECT_EQ(b->getparent(), nullptr);

  // A deleted parent leaves its children without one.
  delete g;
  EXPECT_EQ(e->getparent(), nullptr);
  // Setting a null parent is accepted when there is none already.
  b->setparent(nullptr);
  delete b;
  delete e;
  delete w;
}

TEST(HeadlessPeer, ControlStateFontPropsAndFocus) {
  HSystem sys;
  Slots s;
  RealEdit* e = sys.createedit(s.get<Edit>(0));
  RealCheckBox* c = sys.createcheckbox(s.get<CheckBox>(1));
  // A new peer starts hidden. It is shown once made visible, with no window above it.
  EXPECT_FALSE(e->getvisible());
  e->setvisible(true);
  EXPECT_TRUE(e->isshown());
  EXPECT_TRUE(e->getenabled());
  e->setenabled(false);
  EXPECT_FALSE(e->getenabled());
  e->sethint("tip");
  EXPECT_EQ(e->gethint(), "tip");
  e->setcursor(8);
  EXPECT_EQ(e->getcursor(), 8);
  e->settext("abc");
  e->selectall();
  // selectall puts the selection end at the text length, 3 for "abc".
  EXPECT_EQ(peer(e)->selend, 3);

  e->lockupdate();
  EXPECT_FALSE(e->canupdate());
  e->unlockupdate();
  EXPECT_TRUE(e->canupdate());

  EXPECT_FALSE(e->hasprop("multicol"));
  e->setprop("multicol", "1");
  EXPECT_TRUE(e->hasprop("multicol"));
  EXPECT_EQ(e->getprop("multicol"), "1");
  // A property that was never set reads as an empty string.
  EXPECT_EQ(e->getprop("colwi"), "");

  // The peer's own font takes the settings of the font given.
  awh::HFont f;
  f.name = "Mono";
  f.size = 14;
  f.bold = true;
  e->setfont(&f);
  ASSERT_NE(e->getfont(), nullptr);
  // The peer keeps a font object of its own, so its address differs from the one given.
  EXPECT_NE(e->getfont(), &f);
  EXPECT_EQ(e->getfont()->getname(), "Mono");
  EXPECT_EQ(e->getfont()->getsize(), 14);
  EXPECT_TRUE(e->getfont()->getbold());

  c->setfocus();
  // setfocus records the focused peer in the system.
  EXPECT_EQ(sys.focus, peer(c));
  c->setchecked(true);
  EXPECT_TRUE(c->getchecked());
  delete c;
  EXPECT_EQ(sys.focus, nullptr);  // a deleted peer does not keep the focus

  e->setbounds(Point(3, 4), Size(30, 20));
  EXPECT_EQ(e->getclientrect(), Rect(0, 0, 30, 20));
  // The client rect is the bounds' size at origin 0,0. The preferred size follows the bounds until
  // the peer's prefsize is set.
  EXPECT_EQ(e->getprefsize(), Size(30, 20));
  peer(e)->prefsize = Size(7, 8);
  EXPECT_EQ(e->getprefsize(), Size(7, 8));
  delete e;
}

TEST(HeadlessPeer, WindowCloseAndDenyClose) {
  HSystem sys;
  Slots s;
  RealWindow* w = sys.createwindow(s.get<Window>(0));
  EXPECT_EQ(w->getstate(), 2);
  EXPECT_EQ(w->getposition(), 0);
  w->settext("Title");
  w->setstyle("tool");
  w->setclientsize(Size(300, 200));
  EXPECT_EQ(w->gettext(), "Title");
  EXPECT_EQ(w->getstyle(), "tool");
  EXPECT_EQ(w->getclientsize(), Size(300, 200));

  // Never shown: no native window, nothing to close.
  w->close();
  // pending counts the queued messages; closing a window that was never shown queues none.
  EXPECT_EQ(sys.pending(), 0);

  int closings = 0;
  // The handler runs when the queued close is processed, and denyclose keeps the window open.
  peer(w)->onclose = [&](Peer& p) {
    ++closings;
    p.denyclose();
  };
  w->show();
  // close only queues a request; the window stays shown until the message loop handles it.
  w->close();
  EXPECT_TRUE(w->isshown());  // only asked so far
  sys.processmessages();
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(w->isshown());  // denied

  peer(w)->onclose = [&](Peer&) { ++closings; };
  w->close();
  sys.processmessages();
  EXPECT_EQ(closings, 2);
  EXPECT_FALSE(w->isshown());
  // A window that is no longer shown queues nothing on close.
  w->close();  // already closed: nothing
  EXPECT_EQ(sys.pending(), 0);

  // A close still queued when the window goes is dropped with it.
  w->show();
  w->close();
  delete w;
  // false: no message was left to process.
  EXPECT_FALSE(sys.processmessages());
}

TEST(HeadlessPeer, ClosingTheMainWindowEndsTheRunLoop) {
  HSystem sys;
  Slots s;
  RealWindow* w = sys.createwindow(s.get<Window>(0));
  peer(w)->onclose = nullptr;  // a stand-in window has no close notification
  // The main window is named by the same slot address that w was created with.
  sys.setmainwindow(s.get<Window>(0));
  w->show();
  // The posted call closes the window from inside the loop, and run then ends because that window
  // was the main window.
  sys.postcall([w] { w->close(); });
  sys.run();
  EXPECT_TRUE(sys.isquitting());
  EXPECT_FALSE(w->isshown());
  delete w;
}

TEST(HeadlessPeer, ShowModalRunsTheLoopUntilTheWindowCloses) {
  HSystem sys;
  Slots s;
  RealWindow* main = sys.createwindow(s.get<Window>(0));
  RealWindow* dlg = sys.createwindow(s.get<Window>(1));
  peer(dlg)->onclose = nullptr;
  RealEdit* e = sys.createedit(s.get<Edit>(2));
  main->show();
  e->setfocus();
  bool mainenabled = true;
  int steps = 0;
  // Scripted user: two passes of other work, then the dialog is closed.
  sys.idlehook = [&] {
    mainenabled = main->getenabled();
    if (++steps == 2) dlg->close();
  };
  sys.postcall([&] { ++steps; });
  dlg->showmodal();
  EXPECT_FALSE(dlg->isshown());
  // mainenabled keeps the last value the hook saw inside the modal loop.
  EXPECT_FALSE(mainenabled);  // disabled while the dialog ran
  EXPECT_TRUE(main->getenabled());
  // After the modal loop, the window that was active before is active again.
  EXPECT_EQ(sys.activewindow, peer(main));
  EXPECT_EQ(sys.focus, peer(e));  // the focus is back where it was

  // A modal loop with nothing left to do fails instead of hanging.
  sys.idlehook = nullptr;
  // With no hook and nothing queued, the loop starves and throws MError; the main window is
  // enabled again even then.
  EXPECT_THROW(dlg->showmodal(), mabo::MError);
  EXPECT_TRUE(main->getenabled());
  delete e;
  delete dlg;
  delete main;
}
