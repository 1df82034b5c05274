// Controls on the headless back end: the loader, the notifications and the
// records they fire, container operations (autosize, clearing, data) and the
// value types they use.
#include <gtest/gtest.h>

#include "formsupport.h"

using namespace aws;
using namespace formtest;
using mabo::string;
using mabo::XMLNode;

namespace {

// Counts the bounds it is given, to see the loader always sets them.
struct CountingItem : Item {
  using Item::Item;
  // Counts each call, then hands it on to Item so the position and size still change; the loader
  // test uses the count to see that loadprops sets the bounds even when the XML has no geometry.
  void setbounds(Point p, Size s) override {
    ++bounds;
    Item::setbounds(p, s);
  }
  // Calls to setbounds since the test last set it to zero. The test clears it after the first
  // placement so that only calls made by the loader are counted.
  int bounds = 0;
};

}  // namespace

// Rect(left, top, width, height) has inclusive far edges, so Rect(10,20,30,40) spans corners 10,20
// to 39,59. inflate(2,3) moves every edge outward, giving 8,17,41,62, and the negative amounts
// undo it.
TEST(Rect, InflateSizeAndMoving) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.getsize(), Size(30, 40));
  r.inflate(2, 3);
  EXPECT_EQ(r, Rect::corners(8, 17, 41, 62));
  r.inflate(-2, -3);
  EXPECT_EQ(r, Rect(10, 20, 30, 40));
  EXPECT_EQ(r + Point(1, 2), Rect(11, 22, 30, 40));
  EXPECT_EQ(Rect(), Rect::corners(0, 0, 0, 0));
}

TEST(Control, LoaderReadsGeometryNamesAndHandlerTexts) {
  FormSystem sys;
  CountingItem c(&sys, &sys);
  c.setbounds(Point(1, 2), Size(3, 4));
  c.bounds = 0;

  // Without geometry the current position and size are set again.
  c.loadprops(xml("<item name='n1'/>"), nullptr);
  EXPECT_EQ(c.bounds, 1);
  EXPECT_EQ(c.getpos(), Point(1, 2));
  EXPECT_EQ(c.getsize(), Size(3, 4));

  // Only x and h are given here, so y and w keep their current values. Each attribute goes to its
  // own property or handler text, and focused='1' moves the system's focus to this control's peer.
  c.loadprops(xml("<item x='7' h='9' name='edit1' tag='t' hint='$Save-file' visible='0' focused='1' root='data'"
                      " sdp.color='red' onmouseup='u' onmousedown='d' onmousemove='m' onmouseenter='en'"
                      " onmouseleave='le' onkeyup='ku' onkeydown='kd' onfocus='fo' onkillfocus='kf'"
                      " onresize='rs' onmousewheel='mw' onchar='ch'/>"),
              nullptr);
  EXPECT_EQ(c.getpos(), Point(7, 2));  // "x" alone replaces x
  EXPECT_EQ(c.getsize(), Size(3, 9));
  EXPECT_EQ(c.name, "edit1");
  EXPECT_EQ(c.gettag(), "t");
  EXPECT_EQ(c.gethint(), "Save file");  // untranslated key: '-' shown as a space
  EXPECT_FALSE(c.getvisible());
  EXPECT_EQ(sys.focus, peerof(&c));
  EXPECT_EQ(c.root, "data");
  EXPECT_EQ(c.getprop("color"), "red");  // "sdp." attributes reach the peer
  EXPECT_EQ(c.onmouseuphandler.text, "u");
  EXPECT_EQ(c.onmousedownhandler.text, "d");
  EXPECT_EQ(c.onmousemovehandler.text, "m");
  EXPECT_EQ(c.onmouseenterhandler.text, "en");
  EXPECT_EQ(c.onmouseleavehandler.text, "le");
  EXPECT_EQ(c.onkeyuphandler.text, "ku");
  EXPECT_EQ(c.onkeydownhandler.text, "kd");
  EXPECT_EQ(c.onfocushandler.text, "fo");
  EXPECT_EQ(c.onkillfocushandler.text, "kf");
  EXPECT_EQ(c.onresizehandler.text, "rs");
  EXPECT_EQ(c.onmousewheelhandler.text, "mw");
  EXPECT_EQ(c.oncharhandler.text, "ch");

  // Missing texts load as empty; visibility is left as it is.
  c.loadprops(xml("<item/>"), nullptr);
  EXPECT_EQ(c.gettag(), "");
  EXPECT_EQ(c.gethint(), "");
  EXPECT_EQ(c.name, "");
  EXPECT_FALSE(c.getvisible());
  // A handler whose attribute is missing loads with no text and counts as not set.
  EXPECT_FALSE(c.oncharhandler.isset());
}

// The Recorder keeps the last record in last, and take lists every record in order as
// "event:handler text". Only the three handlers loaded from the XML show text after the colon.
TEST(Control, NotificationsFireTheirRecords) {
  FormSystem sys;
  Item c(&sys, &sys);
  Recorder rec;
  c.addeventhandler(&rec);
  c.loadprops(xml("<item onmousedown='down' onkeyup='up' onchar='typed'/>"), nullptr);
  awsEvent message;

  c.onmousedown(3, 4, MB_RIGHT, ShiftState(SS_CTRL), &message);
  EXPECT_EQ(rec.last.type, EV_MOUSEDOWN);
  EXPECT_EQ(rec.last.param, &message);
  EXPECT_EQ(rec.last.source, &c);
  EXPECT_EQ(rec.last.rtticlass, &mouseeventclass);
  c.onmouseup(3, 4, MB_LEFT, ShiftState(), &message);
  EXPECT_EQ(rec.last.type, EV_MOUSEUP);
  c.onmousemove(5, 6, ShiftState(), &message);
  EXPECT_EQ(rec.last.type, EV_MOUSEMOVE);
  awsKey k;
  k.setchar('a');
  c.onkeydown(k, &message);
  EXPECT_EQ(rec.last.type, EV_KEYDOWN);
  c.onkeyup(k, &message);
  EXPECT_EQ(rec.last.type, EV_KEYUP);
  c.onmouseenter(&message);
  EXPECT_EQ(rec.last.type, EV_MOUSEENTER);
  EXPECT_EQ(rec.last.param, &message);
  c.onmouseleave(&message);
  EXPECT_EQ(rec.last.type, EV_MOUSELEAVE);
  // Focus and kill-focus arrive as named records, but unlike the three below they still carry the
  // message as their parameter.
  c.onfocus(&message);
  EXPECT_EQ(rec.last.type, EV_NAMED);
  EXPECT_EQ(rec.last.param, &message);
  c.onkillfocus(&message);
  // These three are named records without the message.
  c.onchar('x', &message);
  EXPECT_EQ(rec.last.type, EV_NAMED);
  EXPECT_EQ(rec.last.param, nullptr);
  EXPECT_EQ(rec.last.rtticlass, &chareventclass);
  // The wheel record has no rtticlass, unlike the char record just before it, which has
  // chareventclass.
  c.onmousewheel(1, 2, -120, ShiftState(), &message);
  EXPECT_EQ(rec.last.param, nullptr);
  EXPECT_EQ(rec.last.rtticlass, nullptr);
  c.onresize(10, 20);
  EXPECT_EQ(rec.last.param, nullptr);

  // Twelve entries, one for each notification call above, in the order the calls were made.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onmousedown:down", "onmouseup:", "onmousemove:", "onkeydown:",
                                                  "onkeyup:up", "onmouseenter:", "onmouseleave:", "onfocus:",
                                                  "onkillfocus:", "onchar:typed", "onmousewheel:", "onresize:"}));
}

TEST(Control, RecordFieldsReachTheReceiver) {
  FormSystem sys;
  Item c(&sys, &sys);
  struct Fields : EventHandler {
    void mousedown(MouseEvent* e) override { mouse = *e; }
    void mousemove(MouseMoveEvent* e) override { move = *e; }
    void keydown(KeyEvent* e) override { key = e->key; }
    void namedevent(BaseEvent* e) override {
      // Named records are told apart only by name, and the name decides which record type the base
      // pointer is cast to.
      if (mabo::strequal(e->name, "onmousewheel")) wheel = *static_cast<WheelEvent*>(e);
      if (mabo::strequal(e->name, "onchar")) ch = static_cast<CharEvent*>(e)->ch;
    }
    MouseEvent mouse;
    MouseMoveEvent move;
    awsKey key;
    WheelEvent wheel;
    char ch = 0;
  } f;
  c.addeventhandler(&f);
  c.onmousedown(3, 4, MB_MIDDLE, ShiftState(SS_SHIFT), nullptr);
  EXPECT_EQ(f.mouse.x, 3);
  EXPECT_EQ(f.mouse.y, 4);
  EXPECT_EQ(f.mouse.button, MB_MIDDLE);
  EXPECT_EQ(f.mouse.shift.keys, SS_SHIFT);
  c.onmousemove(8, 9, ShiftState(SS_ALT), nullptr);
  EXPECT_EQ(f.move.x, 8);
  EXPECT_EQ(f.move.y, 9);
  EXPECT_EQ(f.move.shift.keys, SS_ALT);
  // The key is parsed from text, and the keydown record carries that exact value through to the
  // receiver.
  awsKey k = awsKey::parse("Ctrl+F5");
  c.onkeydown(k, nullptr);
  EXPECT_EQ(f.key, k);
  c.onmousewheel(1, 2, -120, ShiftState(SS_CTRL), nullptr);
  EXPECT_EQ(f.wheel.x, 1);
  EXPECT_EQ(f.wheel.y, 2);
  EXPECT_EQ(f.wheel.delta, -120);
  EXPECT_EQ(f.wheel.shift.keys, SS_CTRL);
  c.onchar('q', nullptr);
  EXPECT_EQ(f.ch, 'q');
}

// Each half is truncated on its own: the position is left + outer/2 - size/2. For the 101 by 21
// area this gives 0+50-5=45 and 0+10-3=7. For the 10 by 10 area it gives -10+5-5=-10 and
// -10+5-3=-8.
TEST(Control, CenterInUsesInclusiveSizesAndTruncatedHalves) {
  FormSystem sys;
  Item c(&sys, &sys);
  c.setsize(10, 7);
  c.centerin(Rect::corners(0, 0, 100, 20));  // 101 by 21
  EXPECT_EQ(c.getpos(), Point(45, 7));
  c.centerin(Rect::corners(-10, -10, -1, -1));  // 10 by 10
  EXPECT_EQ(c.getpos(), Point(-10, -8));
}

// A control without children takes its peer's preferred size unchanged.
TEST(Control, AutosizeTakesThePreferredSize) {
  FormSystem sys;
  Item c(&sys, &sys);
  peerof(&c)->prefsize = Size(40, 12);
  c.autosize();
  EXPECT_EQ(c.getsize(), Size(40, 12));
}

// Children are stacked from the top-left margin corner, and each child is followed by a 5-pixel
// gap, the last one included. So b starts at 20+5=25, and the height is 20+5+30+5=60. The width is
// that of the widest child.
TEST(ParentControl, AutosizeStacksChildrenWithFivePixelGaps) {
  FormSystem sys;
  Box box(&sys, &sys);
  Item a(&sys, &sys);
  Item b(&sys, &sys);
  a.setparent(&box);
  b.setparent(&box);
  peerof(&a)->prefsize = Size(50, 20);
  peerof(&b)->prefsize = Size(30, 30);
  box.autosize();
  EXPECT_EQ(a.getpos(), Point(0, 0));
  EXPECT_EQ(b.getpos(), Point(0, 25));
  EXPECT_EQ(box.getsize(), Size(50, 60));

  // The margins' corners are read as the left, top, right and bottom amounts: 3 and 5 are added to
  // the width, and 4 and 6 to the height.
  peerof(&box)->margins = Rect::corners(3, 4, 5, 6);
  box.autosize();
  EXPECT_EQ(a.getpos(), Point(3, 4));
  EXPECT_EQ(b.getpos(), Point(3, 29));
  EXPECT_EQ(box.getsize(), Size(3 + 5 + 50, 4 + 6 + 60));

  Box empty(&sys, &sys);
  peerof(&empty)->margins = Rect::corners(3, 4, 5, 6);
  empty.autosize();
  // With no children only the margins remain: 3+5 by 4+6.
  EXPECT_EQ(empty.getsize(), Size(8, 10));
}

// Each child is made with the form as its first argument, so the form lists it among its
// components. After clearchilds the children are gone from both the box and the form.
TEST(ParentControl, ClearChildsDeletesEveryChild) {
  FormSystem sys;
  Form form(&sys, &sys);
  Box box(&sys, &sys);
  box.clearchilds();  // none: nothing
  for (int i = 0; i < 3; ++i) (new Item(&form, &sys))->setparent(&box);
  mabo::TCntVec<Control*> childs;
  box.getcontrols(childs);
  EXPECT_EQ(childs.count(), 3);
  box.clearchilds();
  // The second call refills the same vector, and its count drops to zero, so getcontrols replaces
  // the contents rather than adding to them.
  box.getcontrols(childs);
  EXPECT_EQ(childs.count(), 0);
  EXPECT_EQ(form.components.count(), 0);
}

// loaddata gives each child the node its root resolves to. outer has an empty root and uses the
// node itself; inner follows sub/deeper. Each named child reads the attribute of its own name as
// its tag.
TEST(ParentControl, DataGoesBelowTheResolvedRoot) {
  FormSystem sys;
  Box outer(&sys, &sys);
  Box inner(&sys, &sys);
  Item a(&sys, &sys);
  Item b(&sys, &sys);
  inner.setparent(&outer);
  a.setparent(&outer);
  b.setparent(&inner);
  a.setname("a");
  b.setname("b");
  inner.setroot("sub/deeper");

  XMLNode data;
  parse(data, "<d a='1'><sub><deeper b='2'/></sub></d>");
  outer.loaddata(data);
  EXPECT_EQ(a.gettag(), "1");  // empty root: the node itself
  EXPECT_EQ(b.gettag(), "2");
  EXPECT_EQ(inner.getdatapath(data).getstring(), "sub/deeper");
  EXPECT_TRUE(inner.hasdatapath(data));
  // hasdatapath is true for inner, whose root exists in the data, and false for outer, whose root
  // is empty.
  EXPECT_FALSE(outer.hasdatapath(data));

  a.settag("x");
  b.settag("y");
  XMLNode out;
  outer.savedata(out);
  EXPECT_EQ(out.getvarstring("a"), "x");
  EXPECT_EQ(out.getvalue("sub/deeper/@b"), "y");  // the path is made
}

// Layout1 sizes the child to the parent's far inclusive corner, one less than the parent in each
// direction: 100 by 50 gives 99 by 49.
TEST(ParentControl, SetLayoutReplacesAndArranges) {
  FormSystem sys;
  Box box(&sys, &sys);
  box.setsize(100, 50);
  Item a(&sys, &sys);
  a.setparent(&box);
  box.setlayout(new Layout1(&box));
  EXPECT_EQ(a.getsize(), Size(99, 49));
  box.setsize(60, 30);
  // setsize alone does not arrange the children again; arranging happens when the resize
  // notification comes, giving 59 by 29 for 60 by 30.
  box.onresize(60, 30);  // the back end reports the new size
  EXPECT_EQ(a.getsize(), Size(59, 29));
  box.setlayout(nullptr);
  EXPECT_EQ(box.getlayout(), nullptr);
}
