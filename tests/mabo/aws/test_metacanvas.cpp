// The recording canvas and the scaling canvas.
#include <gtest/gtest.h>

#include <memory>

#include "mabo/aws/awsgr.h"
#include "mabo/aws/headless/hgraphics.h"
#include "support/testsupport.h"

using aws::Canvas;
using aws::MetaCanvas;
using aws::Point;
using aws::Rect;
using aws::ResizeCanvas;
using awh::HCanvas;
using awh::HFont;
using awh::HPicture;
using mabo::string;

// One scene with every kind of recordable call, some through a sub-canvas.
// The font and the picture die with the scene: a recording keeps its own.
static void drawscene(Canvas c) {
  HFont font;
  font.name = "Serif";
  font.size = 11;
  font.bold = true;
  // RefTo holds one reference, and every recorded use of the picture adds one of its own.
  mabo::RefTo<HPicture> pic(new HPicture(6, 4));
  const Point tri[3] = {Point(0, 0), Point(10, -5), Point(-3, 7)};
  // NOCOLOR as the background is recorded like any other colour.
  c.setfgcolor(makergb(10, 20, 30)).setbgcolor(NOCOLOR).setpenwi(2);
  c.drawpixel(1, 1, 5).drawline(0, 0, 10, 10).drawrect(Rect::corners(-2, -2, 8, 4)).drawellipse(3, 3, 9, 12);
  c.drawpolygon(tri, 3).setfont(&font).drawtext(2, 3, "Allegro").drawchar(4, 5, 'x', 17);
  // An empty text is still a call, recorded and replayed like any other.
  c.setfont(nullptr).drawtext(0, 0, "");
  // The sub-canvas draws at 50,60 from c's origin, so its items carry that offset on top of c's.
  Canvas sub(c, 50, 60);
  sub.drawline(1, 2, 3, 4).drawpicture(0, 0, pic.get());
  // A source rect, a mode and an extra argument, all recorded and replayed as given.
  sub.drawpicture(7, 8, Rect::corners(1, 1, 3, 2), pic.get(), "and", 99);
  sub.stretchpicture(Rect::corners(0, 0, 11, 7), Rect::corners(0, 0, 5, 3), pic.get(), "copy", 1);
  sub.randomline(0, 0, 6, 2);
  sub.drawselection(Rect::corners(0, 0, 2, 2));
  // A polygon with zero points is still recorded.
  c.drawpolygon(tri, 0);
}

TEST(MetaCanvas, ReplayAtAnOriginMatchesDirectDrawing) {
  HCanvas direct;
  // Drawing directly at 30,40 gives the log that every replay below must match.
  drawscene(Canvas(direct.getsmartptr(), 30, 40));

  MetaCanvas meta;
  drawscene(Canvas(meta.getsmartptr(), 0, 0));
  EXPECT_GT(meta.getcount(), 20);
  HCanvas replayed;
  Canvas target(replayed.getsmartptr(), 30, 40);
  // The recording was made at origin 0,0 and is replayed at the target's origin 30,40.
  meta.draw(&target);
  EXPECT_EQ(replayed.logtext(), direct.logtext());
  ASSERT_GT(direct.log.count(), 30);
  EXPECT_EQ(direct.log[8], "font Serif 11 b 00000000");
  EXPECT_EQ(direct.log[11], "font none");  // "no font" is recorded and replayed as such

  // Recorded at an origin of its own, the offsets add up.
  MetaCanvas meta2;
  drawscene(Canvas(meta2.getsmartptr(), 10, 15));
  HCanvas replayed2;
  Canvas target2(replayed2.getsmartptr(), 20, 25);
  meta2.draw(&target2);
  // Recorded at 10,15 and replayed at 20,25: 10+20=30 and 15+25=40, the same as drawing directly
  // at 30,40.
  EXPECT_EQ(replayed2.logtext(), direct.logtext());

  // Moved into another recording at an offset: what a replay there records,
  // after what that recording held; the state marks move along.
  MetaCanvas moved, into;
  drawscene(Canvas(moved.getsmartptr(), 0, 0));
  // into already holds two items: a pen width and a text.
  Canvas(into.getsmartptr(), 0, 0).setpenwi(7).drawtext(0, 0, "before");
  int count = moved.getcount();
  // Appends moved's items to into, shifted by 30,40, and leaves moved empty.
  moved.moveinto(into, 30, 40);
  EXPECT_EQ(moved.getcount(), 0);
  EXPECT_EQ(into.getcount(), count + 2);
  MetaCanvas::Mark from;
  // Only at is set and the state indexes keep their defaults, so nothing recorded before item 2
  // (not even pen width 7) is replayed, and the log equals the direct one.
  from.at = 2;
  HCanvas movedout;
  Canvas target3(movedout.getsmartptr(), 0, 0);
  into.draw(&target3, from, into.getcount());
  EXPECT_EQ(movedout.logtext(), direct.logtext());
  // state[2] is the index of the last pen-width item. The scene sets it as its third item (index
  // 2), which after the two earlier items becomes 2+2=4.
  EXPECT_EQ(into.mark().state[2], 4);  // the scene's own pen width, after the two items
  // Moving a recording into itself fails an assertion. cleardiagnostics drops what that failure
  // reported.
  EXPECT_THROW(into.moveinto(into, 1, 1), mabo::XAssertionFailed);
  mabotest::cleardiagnostics();
}

TEST(MetaCanvas, ReplayTwiceAndClear) {
  MetaCanvas meta;
  Canvas rec(meta.getsmartptr(), 0, 0);
  rec.setfgcolor(makergb(255, 0, 0)).drawline(0, 0, 10, 10).drawtext(1, 2, "A");
  HCanvas dev;
  Canvas target(dev.getsmartptr(), 100, 50);
  meta.draw(&target);
  string once = "fg 000000ff\nline 100,50,110,60\ntext 101,52 'A'\n";
  EXPECT_EQ(dev.logtext(), once);
  meta.draw(&target);
  // A replay leaves the recording intact, so a second replay appends the same log again.
  EXPECT_EQ(dev.logtext(), once + once);
  meta.clear();
  EXPECT_EQ(meta.getcount(), 0);
  dev.clearlog();
  meta.draw(&target);
  EXPECT_EQ(dev.log.count(), 0);
  // The canvas bound before clear still records into the same recording.
  rec.drawpixel(1, 1, 1);  // still records after clearing
  EXPECT_EQ(meta.getcount(), 1);
}

TEST(MetaCanvas, APartOfTheRecordingIsReplayedWithTheStateItHadThere) {
  MetaCanvas meta;
  Canvas rec(meta.getsmartptr(), 0, 0);
  HFont serif, mono;
  serif.name = "Serif";
  mono.name = "Mono";
  EXPECT_EQ(meta.mark().at, 0);
  rec.setfont(&serif).setfgcolor(1).setpenwi(3).setfgcolor(2).drawtext(0, 0, "a");
  // A mark holds the item count (at) and the indexes of the last state items set so far.
  MetaCanvas::Mark second = meta.mark();
  rec.setbgcolor(4).drawline(0, 0, 1, 1).setfont(&mono).drawtext(0, 1, "b");
  MetaCanvas::Mark third = meta.mark();
  rec.drawtext(0, 2, "c");
  struct Case {
    MetaCanvas::Mark from;
    int to;
    const char* log;
  };
  // The second case replays only the last fg (2, not 1), with font, pen and fg in their recording
  // order (items 0, 2 and 3); no bg was set before it. In the third case Mono is the last font, so
  // Serif is left out. A to past the count stops at the end.
  const Case cases[] = {
      // From the start: the items only.
      {MetaCanvas::Mark(), meta.getcount(),
       "font Serif 10 00000000\nfg 00000001\npenwi 3\nfg 00000002\ntext 0,0 'a'\nbg 00000004\nline 0,0,1,1\n"
       "font Mono 10 00000000\ntext 0,1 'b'\ntext 0,2 'c'\n"},
      // The last font, pen and colour set before, in recording order.
      {second, third.at,
       "font Serif 10 00000000\npenwi 3\nfg 00000002\nbg 00000004\nline 0,0,1,1\nfont Mono 10 00000000\n"
       "text 0,1 'b'\n"},
      {third, meta.getcount() + 5, "penwi 3\nfg 00000002\nbg 00000004\nfont Mono 10 00000000\ntext 0,2 'c'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.at);
    HCanvas dev;
    Canvas target(dev.getsmartptr(), 0, 0);
    meta.draw(&target, c.from, c.to);
    EXPECT_EQ(dev.logtext(), string(c.log));
  }
  meta.clear();
  // After clear, a state slot is -1: no item of that kind remains.
  EXPECT_EQ(meta.mark().state[3], -1);
}

TEST(MetaCanvas, RefusesWhatItCannotRecord) {
  MetaCanvas meta;
  struct Op {
    const char* func;
    // The calls go through RealCanvas&, so each reaches whichever override the recording has, or
    // the base version.
    void (*call)(aws::RealCanvas&);
  } ops[] = {
      {"RealCanvas::getcliprect", [](aws::RealCanvas& d) { d.getcliprect(); }},
      {"RealCanvas::getpixel", [](aws::RealCanvas& d) { d.getpixel(0, 0); }},
      {"RealCanvas::gettextwi", [](aws::RealCanvas& d) { d.gettextwi("x"); }},
      {"RealCanvas::gettexthi", [](aws::RealCanvas& d) { d.gettexthi("x"); }},
      {"RealCanvas::drawradio", [](aws::RealCanvas& d) { d.drawradio(0, 0, true); }},
      {"RealCanvas::drawcheck", [](aws::RealCanvas& d) { d.drawcheck(0, 0, true); }},
      {"RealCanvas::floodfill", [](aws::RealCanvas& d) { d.floodfill(0, 0, "surface", 0); }},
      {"RealCanvas::getcharwi", [](aws::RealCanvas& d) { d.getcharwi('x'); }},
      {"MetaCanvas::cliptext", [](aws::RealCanvas& d) { d.cliptext(0, 0, 0, 0, 9, 9, "x"); }},
      {"MetaCanvas::drawframe", [](aws::RealCanvas& d) { d.drawframe(Rect(), true); }},
  };
  // The first eight raise in the base's versions and the last two in MetaCanvas's own overrides.
  // Each message names the function and the object.
  for (const Op& op : ops) {
    try {
      op.call(meta);
      ADD_FAILURE() << op.func << " did not raise";
    } catch (mabo::XCallingOfAbstractMethod& e) {
      mabo::string m = e.getmessage();
      EXPECT_NE(m.find((std::string("Funkce:") + op.func + ";").c_str()), -1) << m.cstr();
      EXPECT_NE(m.find("Objekt:aws::MetaCanvas;"), -1) << m.cstr();
    }
  }
  // A call that raises records nothing.
  EXPECT_EQ(meta.getcount(), 0);
  // The defaults it keeps.
  EXPECT_EQ(meta.getdevice(), &meta);
  Canvas c(meta.getsmartptr(), 0, 0);
  // With nothing to measure, nextband returns a band at the y that was asked for.
  EXPECT_EQ(c.nextband(12, "n").y, 12);
}

TEST(MetaCanvas, ReplaceTextChangesWholeTextsOnly) {
  MetaCanvas meta;
  Canvas rec(meta.getsmartptr(), 0, 0);
  rec.drawtext(0, 0, "x").drawtext(0, 1, "xx").drawchar(0, 2, 'x', 0).drawtext(0, 3, "").drawtext(0, 4, "x");
  // Only a text item whose whole text matches is changed: "xx" and the char 'x' stay. The empty
  // text is matched exactly as well.
  meta.replacetext("x", "y");
  meta.replacetext("", "(empty)");
  HCanvas dev;
  Canvas target(dev.getsmartptr(), 0, 0);
  meta.draw(&target);
  EXPECT_EQ(dev.logtext(), "text 0,0 'y'\ntext 0,1 'xx'\nchar 0,2 120 0\ntext 0,3 '(empty)'\ntext 0,4 'y'\n");
}

TEST(MetaCanvas, HoldsPicturesAndFontsOfItsOwn) {
  MetaCanvas meta;
  Canvas rec(meta.getsmartptr(), 0, 0);
  HPicture* raw = new HPicture(2, 3);
  {
    mabo::RefTo<HPicture> pic(raw);
    rec.drawpicture(1, 1, pic.get()).stretchpicture(Rect(), Rect(), pic.get());
    // One reference from the RefTo plus one for each of the two recorded items.
    EXPECT_EQ(raw->refcount, 3);
    auto font = std::make_unique<HFont>();
    font->name = "Gone";
    rec.setfont(font.get());
  }
  // The font was copied into the recording, so drawing it after the unique_ptr's deletion is
  // sound.
  EXPECT_EQ(raw->refcount, 2);  // alive through the recording only
  HCanvas dev;
  Canvas target(dev.getsmartptr(), 0, 0);
  meta.draw(&target);
  EXPECT_EQ(dev.logtext(),
            "picture 2x3 at 1,1 src 0,0,1,2 copy 0\n"
            "stretch 2x3 dst 0,0,0,0 src 0,0,0,0 copy 0\n"
            "font Gone 10 00000000\n");
  // watch keeps one reference, so the release of both recorded ones by clear can be read as 1.
  mabo::RefTo<HPicture> watch(raw);
  meta.clear();
  EXPECT_EQ(raw->refcount, 1);
}

TEST(MetaCanvas, ReplayStopsAtAPictureTheTargetCannotDraw) {
  MetaCanvas meta;
  Canvas rec(meta.getsmartptr(), 0, 0);
  mabo::RefTo<HPicture> pic(new HPicture(2, 2));
  rec.drawline(0, 0, 1, 1).drawpicture(0, 0, pic.get()).drawline(2, 2, 3, 3);
  HCanvas dev;
  // The device logs the picture call and then declines it. The replay stops with an error naming
  // both types, and the last line never reaches the device.
  dev.takespictures = false;
  Canvas target(dev.getsmartptr(), 0, 0);
  try {
    meta.draw(&target);
    FAIL() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), "Cannot draw awh::HPicture on awh::HCanvas");
  }
  EXPECT_EQ(dev.logtext(), "line 0,0,1,1\npicture 2x2 at 0,0 src 0,0,1,1 copy 0\n");
}

TEST(MetaCanvas, RecordsIntoAMetaCanvas) {
  // A recording replayed into another recording records the same calls.
  MetaCanvas a, b;
  Canvas ra(a.getsmartptr(), 0, 0);
  drawscene(ra);
  // b records at 5,5, so its items carry that offset: a replayed at 5,5 equals b replayed at 0,0.
  Canvas rb(b.getsmartptr(), 5, 5);
  a.draw(&rb);
  EXPECT_EQ(a.getcount(), b.getcount());
  HCanvas d1, d2;
  Canvas t1(d1.getsmartptr(), 5, 5), t2(d2.getsmartptr(), 0, 0);
  a.draw(&t1);
  b.draw(&t2);
  EXPECT_EQ(d1.logtext(), d2.logtext());
}

TEST(MetaCanvas, ReplayOntoItselfEnds) {
  // Replayed onto itself, directly or through a scaling canvas in front of
  // it, the recording doubles once: the replay covers the items it began with.
  MetaCanvas meta;
  Canvas rec(meta.getsmartptr(), 0, 0);
  rec.setfgcolor(7).drawline(1, 2, 3, 4).drawtext(0, 0, "A");
  Canvas self(meta.getsmartptr(), 10, 20);
  meta.draw(&self);
  // The replay covers only the three items present when it began: 3+3=6, not an endless loop.
  ASSERT_EQ(meta.getcount(), 6);
  HCanvas dev;
  Canvas target(dev.getsmartptr(), 0, 0);
  meta.draw(&target);
  EXPECT_EQ(dev.logtext(),
            "fg 00000007\nline 1,2,3,4\ntext 0,0 'A'\n"
            "fg 00000007\nline 11,22,13,24\ntext 10,20 'A'\n");

  ResizeCanvas front(meta.getsmartptr(), 2.0f, 2.0f);
  Canvas through(front.getsmartptr(), 0, 0);
  meta.draw(&through);
  // The six items pass through the scaling canvas and are recorded again: 6+6=12.
  EXPECT_EQ(meta.getcount(), 12);
}

// ---- ResizeCanvas ----------------------------------------------------------

TEST(ResizeCanvas, ScalesByFloatFactorsTruncatingTowardZero) {
  HCanvas dev(640, 480, true);
  // What getpixel must find, away from the shapes drawn below, which the
  // device rasterises.
  dev.drawpixel(100, 20, makergb(1, 2, 3));
  dev.clearlog();
  dev.charwi = 5;
  dev.texthi = 10;
  ResizeCanvas rc(dev.getsmartptr(), 2.5f, 0.5f);
  Canvas c(rc.getsmartptr(), 0, 0);
  c.drawline(1, 3, 3, 5);
  // Measurements are divided back: 5 chars × 5 = 25 on the device, and 25 / 2.5 = 10.
  EXPECT_EQ(c.gettextwi("abcde"), 10);  // 25 on the device
  EXPECT_EQ(c.gettexthi("x"), 20);      // 10 / 0.5
  EXPECT_EQ(rc.getcharwi('x'), 2);      // 5 / 2.5
  // The pen width scales by the x factor: 3 × 2.5 = 7.5, which truncates to 7.
  c.setpenwi(3);
  // -1 × 2.5 = -2.5, which truncates to -2; -3 × 0.5 = -1.5, which truncates to -1.
  c.drawline(-1, -3, -3, -5);  // toward zero, not down
  const Point pts[2] = {Point(1, 1), Point(-1, 3)};
  // The rect 1,1,2,2 becomes 2,0,5,1 and the ellipse 2,2,4,4 becomes 5,1,10,2. For radio and check
  // only the position is scaled.
  c.drawpolygon(pts, 2).drawpixel(3, 3, 9).drawrect(1, 1, 2, 2).drawellipse(2, 2, 4, 4);
  c.drawtext(3, 3, "t").drawchar(3, 3, 'c', 4).drawradio(1, 1, true).drawcheck(1, 1, false);
  c.drawframe(Rect::corners(1, 1, 3, 3), false);
  // Aligned text reaches the device as clipped text: 99 × 2.5 = 247.5→247 and 9 × 0.5 = 4.5→4.
  c.drawalignedtext(Rect::corners(0, 0, 99, 9), "ab", false, false, true);
  c.setfgcolor(1).setbgcolor(2);
  // getpixel(40,40) is read at 40 × 2.5 = 100 and 40 × 0.5 = 20 on the device.
  EXPECT_EQ(c.getpixel(40, 40), makergb(1, 2, 3));
  EXPECT_EQ(dev.logtext(),
            "line 2,1,7,2\n"
            "penwi 7\n"
            "line -2,-1,-7,-2\n"
            "polygon 2 2,0 -2,1\n"
            "pixel 7,1 00000009\n"
            "rect 2,0,5,1\n"
            "ellipse 5,1,10,2\n"
            "text 7,1 't'\n"
            "char 7,1 99 4\n"
            "radio 2,0 1\n"
            "check 2,0 0\n"
            "frame 2,0,7,1 raised\n"
            "cliptext 0,0 [0,0,247,4] 'ab'\n"
            "fg 00000001\n"
            "bg 00000002\n"
            "getpixel 100,20\n");
  dev.clip = Rect::corners(-5, -3, 100, 51);
  // The device's clip is divided by the factors: -5/2.5 = -2, -3/0.5 = -6, 100/2.5 = 40, 51/0.5 =
  // 102.
  EXPECT_EQ(c.getcliprect(), Rect::corners(-2, -6, 40, 102));
  EXPECT_EQ(rc.getdevice(), &rc);
  EXPECT_EQ(rc.getfx(), 2.5f);
}

// 10 * 0.7f is 7.0000001 rounded to float but 6.9999999 in extended
// precision: the Windows build must round like this one (SSE2, not x87).
TEST(ResizeCanvas, ProductsAreRoundedToFloatBeforeTruncation) {
  HCanvas dev;
  ResizeCanvas rc(dev.getsmartptr(), 0.7f, 0.7f);
  Canvas c(rc.getsmartptr(), 0, 0);
  c.drawline(10, 10, 20, 20);
  c.setpenwi(10);
  // 10 × 0.7f gives 7, 20 × 0.7f gives 14, and pen width 10 gives 7.
  EXPECT_EQ(dev.logtext(), "line 7,7,14,14\npenwi 7\n");
}

TEST(ResizeCanvas, NextBandDividesTheHeight) {
  HCanvas dev;
  ResizeCanvas rc(dev.getsmartptr(), 1.0f, 2.0f);
  Canvas c(rc.getsmartptr(), 0, 10);
  Canvas band = c.nextband(100, "x");
  // The band height is divided by the y factor: 100 / 2 = 50.
  EXPECT_EQ(dev.logtext(), "nextband 50 'x'\n");
  EXPECT_EQ(band.y, 60);
  // The band it returns keeps the scaling canvas as its canvas.
  EXPECT_EQ(band.getreal(), &rc);
}

TEST(ResizeCanvas, FloodfillIsNotForwarded) {
  HCanvas dev;
  ResizeCanvas rc(dev.getsmartptr(), 2.0f, 2.0f);
  try {
    rc.floodfill(1, 1, "border", 0);
    FAIL() << "no error";
  } catch (mabo::XCallingOfAbstractMethod& e) {
    EXPECT_NE(e.getmessage().find("Funkce:RealCanvas::floodfill;"), -1);
    EXPECT_NE(e.getmessage().find("Objekt:aws::ResizeCanvas;"), -1);
  }
  // Nothing reaches the device before the error.
  EXPECT_EQ(dev.log.count(), 0);
}

TEST(ResizeCanvas, PicturesAreDrawnStretched) {
  HCanvas dev;
  ResizeCanvas rc(dev.getsmartptr(), 2.0f, 3.0f);
  Canvas c(rc.getsmartptr(), 0, 0);
  mabo::RefTo<HPicture> pic(new HPicture(10, 20));
  c.drawpicture(4, 6, pic.get());
  c.stretchpicture(Rect::corners(1, 1, 5, 5), Rect::corners(0, 0, 9, 19), pic.get(), "and", 8);
  // drawpicture becomes a stretch. At 4,6 the 10x20 picture spans 4..13 and 6..25, which scale to
  // 8,18,26,75 (inclusive corners: 13×2 = 26, 25×3 = 75). The explicit dst 1,1,5,5 becomes
  // 2,3,10,15.
  EXPECT_EQ(dev.logtext(),
            "stretch 10x20 dst 8,18,26,75 src 0,0,9,19 copy 0\n"
            "stretch 10x20 dst 2,3,10,15 src 0,0,9,19 and 8\n");

  // The device behind declines: the picture is asked with that device.
  dev.clearlog();
  dev.takespictures = false;
  mabo::RefTo<HPicture> self(new HPicture(10, 20));
  self->drawsitself = true;
  c.drawpicture(4, 6, self.get());
  ASSERT_EQ(self->asked.count(), 1);
  // The device declines, so the picture is asked to stretch itself onto that device with the
  // scaled rect.
  EXPECT_EQ(self->asked[0], "stretchon dst 8,18,26,75 src 0,0,9,19 copy 0");

  // Nobody draws it: the outer dispatch asks the picture with the resize
  // canvas and then fails naming it.
  mabo::RefTo<HPicture> none(new HPicture(10, 20));
  try {
    c.drawpicture(0, 0, none.get());
    FAIL() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), "Cannot draw awh::HPicture on aws::ResizeCanvas");
  }
  ASSERT_EQ(none->asked.count(), 2);
  // The first request is the scaled stretch: (0+9)×2 = 18 and (0+19)×3 = 57. The second is an
  // unscaled draw at 0,0, before the error.
  EXPECT_EQ(none->asked[0], "stretchon dst 0,0,18,57 src 0,0,9,19 copy 0");
  EXPECT_EQ(none->asked[1], "drawon at 0,0 src 0,0,9,19 copy 0");
}

TEST(ResizeCanvas, FontsReachTheDeviceScaled) {
  HCanvas dev;
  ResizeCanvas rc(dev.getsmartptr(), 1.0f, 1.5f);
  Canvas c(rc.getsmartptr(), 0, 0);
  HFont f;
  f.name = "Mono";
  f.size = 11;
  c.setfont(&f);
  EXPECT_EQ(f.size, 11);  // the caller's font is untouched
  f.size = 3;
  c.setfont(&f);
  c.setfont(nullptr);  // forwarded as "no font" instead of copying nothing
  // The size scales by the y factor: 11 × 1.5 = 16.5→16 and 3 × 1.5 = 4.5→4.
  EXPECT_EQ(dev.logtext(), "font Mono 16 00000000\nfont Mono 4 00000000\nfont none\n");
}

TEST(ResizeCanvas, DeviceBehindGoneDrawsNothing) {
  auto dev = std::make_unique<HCanvas>();
  ResizeCanvas rc(dev->getsmartptr(), 2.0f, 2.0f);
  // The device goes while the scaling canvas still refers to it. Every call then does nothing and
  // every query returns an empty or zero value.
  dev.reset();
  Canvas c(rc.getsmartptr(), 0, 0);
  HFont f;
  mabo::RefTo<HPicture> pic(new HPicture(2, 2));
  const Point pts[1] = {Point(1, 1)};
  c.setfgcolor(1).setbgcolor(1).setpenwi(1).setfont(&f).drawpixel(1, 1, 1).drawline(0, 0, 1, 1);
  c.drawrect(0, 0, 1, 1).drawellipse(0, 0, 1, 1).drawpolygon(pts, 1).drawtext(0, 0, "x").drawchar(0, 0, 'x', 0);
  c.drawradio(0, 0, true).drawcheck(0, 0, true).drawframe(Rect(), false);
  c.drawalignedtext(Rect(0, 0, 5, 5), "x", true, true, true);
  EXPECT_EQ(c.getpixel(0, 0), NOCOLOR);
  EXPECT_EQ(c.gettextwi("x"), 0);
  EXPECT_EQ(c.gettexthi("x"), 0);
  EXPECT_EQ(rc.getcharwi('x'), 0);
  EXPECT_EQ(c.getcliprect(), Rect());
  EXPECT_EQ(c.nextband(5, "").y, 0);
  // Pictures neither reach the device behind nor end in "Cannot draw".
  c.drawpicture(1, 1, pic.get()).stretchpicture(Rect(), Rect(), pic.get());
  EXPECT_EQ(pic->asked.count(), 0);
}

TEST(ResizeCanvas, InFrontOfARecording) {
  MetaCanvas meta;
  ResizeCanvas rc(meta.getsmartptr(), 2.0f, 2.0f);
  Canvas c(rc.getsmartptr(), 1, 1);
  mabo::RefTo<HPicture> pic(new HPicture(3, 3));
  c.drawline(0, 0, 2, 2).drawpicture(0, 0, pic.get());
  HCanvas dev;
  Canvas target(dev.getsmartptr(), 0, 0);
  meta.draw(&target);
  // At origin 1,1 the line becomes 1,1,3,3 and then 2,2,6,6. The picture's 1..3 span likewise
  // becomes a stretch to 2,2,6,6.
  EXPECT_EQ(dev.logtext(), "line 2,2,6,6\nstretch 3x3 dst 2,2,6,6 src 0,0,2,2 copy 0\n");
}
