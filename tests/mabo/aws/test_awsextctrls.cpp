// Extended controls on the headless back end: the speed button's state
// machine and frame styles, speed groups (events, deletion, hints), the
// image search, the labeled edit's layout and data, the font button and the
// printer options, which keep their settings under the element's own name.
#include <gtest/gtest.h>

#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/colors.h"
#include "mabo/com/utils.h"
#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::Recorder;
using formtest::xml;
using mabo::string;

namespace {

// Maps each element name a form file uses to a new control of the matching class and returns null
// for any name not listed here, so load() can build these elements only through this creator.
struct ExtCreator : Creator {
  Component* create(const string& n, Component* owner, System* sys) override {
    if (n == "panel") return new Panel(owner, sys);
    if (n == "speedbutton") return new SpeedButton(owner, sys);
    if (n == "speedgroup") return new SpeedGroup(owner, sys);
    if (n == "labedit") return new LabeledEdit(owner, sys);
    if (n == "fontbut") return new FontButton(owner, sys);
    if (n == "printopt") return new PrinterOptions(owner, sys);
    return nullptr;
  }
};

struct ExtTest : FormFixture {
  // Registers the creator before any test calls load(), so the extended element names can be
  // created.
  ExtTest() { sys.addcreator(new ExtCreator); }
  // The frame and fill lines a paint draws, on a fresh device.
  std::string painted(Paintable* p) {
    // A new 100 by 100 headless device has an empty log, so the text returned holds only the lines
    // this one paint produced.
    awh::HCanvas device(100, 100);
    Canvas c = device.canvas();
    p->paint(&c, nullptr);
    // Returned as std::string so that has() and gtest messages can use it directly.
    return device.logtext().cstr();
  }
  // Only the click and change events, in order.
  static std::vector<std::string> clicks(Recorder& rec) {
    // take() empties the recorder, so each call sees only the events recorded since the previous
    // take.
    std::vector<std::string> out;
    for (const auto& s : rec.take())
      if (s.rfind("onclick", 0) == 0 || s.rfind("onchange", 0) == 0) out.push_back(s);
    return out;
  }
  // Presses the left button at (1,1), a point inside the button, with no shift keys; up() releases
  // at the same point.
  static void down(SpeedButton* b) { b->onmousedown(1, 1, MB_LEFT, ShiftState(), nullptr); }
  static void up(SpeedButton* b) { b->onmouseup(1, 1, MB_LEFT, ShiftState(), nullptr); }
};

// The frame line of client rectangle c drawn in style s.
std::string frame(Rect c, int s, const char* look) {
  // Each corner is moved by minus the style, so raised (1) moves up and left and sunken (-1) moves
  // down and right; for c = (0,0,39,19) and s = 1 this gives "frame -1,-1,38,18 raised".
  return mabo::fmtstr("frame %d,%d,%d,%d %s", c.left - s, c.top - s, c.right - s, c.bottom - s, look).cstr();
}

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

// A panel has a margin of 2 on every side, so its own client rectangle is the real control's
// rectangle shrunk by 2, while the painted frame uses the whole unshrunk rectangle with no offset.
TEST_F(ExtTest, PanelFramesTheWholeClientAndShrinksItsOwn) {
  load("<window><panel name='p' w='50' h='30' onpaint='draw()'/></window>");
  Panel* p = find<Panel>(*form, "p");
  EXPECT_EQ(p->getmargins(), Rect::corners(2, 2, 2, 2));
  Rect c = p->getrealcontrol()->getclientrect();
  EXPECT_EQ(p->getclientrect(), Rect::corners(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2));
  Recorder rec;
  form->addeventhandler(&rec);
  std::string log = painted(p);
  EXPECT_TRUE(has(log, frame(c, 0, "raised"))) << log;
  // Painting also reports the onpaint handler text to the form's event handlers.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onpaint:draw()"}));
}

// A flat button draws no frame at rest, a raised frame while the mouse is over it, and a sunken
// frame while it is held down.
TEST_F(ExtTest, FlatButtonStatesAndFaceOffset) {
  load("<window><speedbutton name='b' w='40' h='20' flat='1' text='Go' onclick='go()'/></window>");
  SpeedButton* b = find<SpeedButton>(*form, "b");
  Recorder rec;
  form->addeventhandler(&rec);
  EXPECT_EQ(b->framestyle(), 0);
  EXPECT_FALSE(has(painted(b), "frame"));
  b->onmouseenter(nullptr);
  Rect c = b->getrealcontrol()->getclientrect();
  EXPECT_TRUE(has(painted(b), frame(c, 1, "raised")));
  down(b);
  EXPECT_TRUE(has(painted(b), frame(c, -1, "sunken")));
  // Leaving while held does not click; coming back shows pressed again.
  b->onmouseleave(nullptr);
  // pressed is what is drawn, while holding records that the button is still down, so the pressed
  // look can return when the mouse re-enters.
  EXPECT_FALSE(b->pressed);
  EXPECT_TRUE(b->holding);
  b->onmouseenter(nullptr);
  EXPECT_TRUE(b->pressed);
  up(b);
  // Releasing inside after leaving and coming back counts as one click.
  EXPECT_EQ(clicks(rec), (std::vector<std::string>{"onclick:go()"}));
  // Released outside: no click.
  down(b);
  b->onmouseleave(nullptr);
  up(b);
  EXPECT_TRUE(clicks(rec).empty());
  // Releasing ends the hold even when no click is fired.
  EXPECT_FALSE(b->holding);
}

// A switch button that starts switched shows sunken (-1). Each click() flips it to raised (1) or
// back again, and fires onclick every time.
TEST_F(ExtTest, ToggleFlipsOnEveryClick) {
  load("<window><speedbutton name='t' switch='1' switched='1' onclick='t()'/></window>");
  SpeedButton* t = find<SpeedButton>(*form, "t");
  Recorder rec;
  form->addeventhandler(&rec);
  EXPECT_TRUE(t->getswitched());
  EXPECT_EQ(t->framestyle(), -1);
  t->click();
  EXPECT_FALSE(t->getswitched());
  EXPECT_EQ(t->framestyle(), 1);
  t->click();
  EXPECT_TRUE(t->getswitched());
  EXPECT_EQ(clicks(rec), (std::vector<std::string>{"onclick:t()", "onclick:t()"}));
}

TEST_F(ExtTest, ColourFillAndCaption) {
  load("<window><speedbutton name='red' w='40' h='20' color='#FF0000' text='A'/>"
       "<speedbutton name='odd' color='notacolour'/></window>");
  SpeedButton* red = find<SpeedButton>(*form, "red");
  std::string log = painted(red);
  Rect c = red->getrealcontrol()->getclientrect();
  // Raised: the face moves up and left; the fill sits 2 inside it.
  EXPECT_TRUE(has(log, mabo::fmtstr("rect %d,%d,%d,%d", c.left + 1, c.top + 1, c.right - 3, c.bottom - 3).cstr())) << log;
  // A colour text that cannot be read leaves NOCOLOR, and with that no fill rectangle is painted.
  EXPECT_EQ(find<SpeedButton>(*form, "odd")->getcolor(), NOCOLOR);
  EXPECT_FALSE(has(painted(find<SpeedButton>(*form, "odd")), "rect"));
  EXPECT_EQ(red->getsize(), Size(40, 20));
  // With no w or h given, the button takes the default size of 20 by 20.
  EXPECT_EQ(find<SpeedButton>(*form, "odd")->getsize(), Size(20, 20));
}

// The same file name is placed in the first and last search folders, with an empty folder between
// them. The 4 by 6 picture from the last folder is the one loaded, and it is drawn instead of the
// caption.
TEST_F(ExtTest, ImageFromTheLastSearchFolderReplacesTheCaption) {
  mabo::sFile a = mabotest::freshfolder("speedimg_a"), b = mabotest::freshfolder("speedimg_b");
  awh::HPicture small(2, 2), large(4, 6);
  small.save(a.join("i.pic").getpath());
  large.save(b.join("i.pic").getpath());
  sys.searchpaths.add(a.getpath());
  sys.searchpaths.add(mabotest::freshfolder("speedimg_empty").getpath());
  sys.searchpaths.add(b.getpath());
  load("<window><speedbutton name='img' w='20' h='20' image='i.pic' text='Cap'/>"
       "<speedbutton name='none' image='missing.pic' text='Cap'/></window>");
  SpeedButton* img = find<SpeedButton>(*form, "img");
  ASSERT_NE(img->getimage(), nullptr);
  EXPECT_EQ(img->getimage()->getwi(), 4);
  std::string log = painted(img);
  EXPECT_TRUE(has(log, "picture 4x6")) << log;
  EXPECT_FALSE(has(log, "Cap"));
  SpeedButton* none = find<SpeedButton>(*form, "none");
  // A name that no folder holds leaves no image, and the caption is painted instead.
  EXPECT_EQ(none->getimage(), nullptr);
  EXPECT_TRUE(has(painted(none), "Cap"));
}

// Only the speed buttons join the group, so the edit is not counted. A button without its own hint
// takes the group's hint. The group moves the buttons and every other child into its own parent.
TEST_F(ExtTest, GroupSelectsFiresChangeFirstAndForgetsDeletedButtons) {
  load("<window><speedgroup name='g' hint='Tools' cur='0' onchange='changed()'>"
       "<speedbutton name='b0' onclick='c0()'/><speedbutton name='b1' hint='Bold' onclick='c1()'/>"
       "<speedbutton name='b2'/><edit name='notabutton'/></speedgroup></window>");
  SpeedGroup* g = find<SpeedGroup>(*form, "g");
  SpeedButton* b0 = find<SpeedButton>(*form, "b0");
  SpeedButton* b1 = find<SpeedButton>(*form, "b1");
  SpeedButton* b2 = find<SpeedButton>(*form, "b2");
  ASSERT_EQ(g->buttons.count(), 3);
  EXPECT_EQ(g->getcur(), 0);
  EXPECT_EQ(b0->gethint(), "Tools");
  EXPECT_EQ(b1->gethint(), "Bold");
  // The buttons sit in the group's parent.
  EXPECT_EQ(b0->getparent(), g->getparent());
  EXPECT_EQ(form->search("notabutton")->getparent(), g->getparent());

  Recorder rec;
  form->addeventhandler(&rec);
  // The repaint counts are taken here so the test can show that both the old and the new current
  // button were repainted.
  int before0 = peerof(b0)->repaints, before1 = peerof(b1)->repaints;
  // Held down on it: raised (the group's style comes first); clicked: sunken.
  down(b1);
  EXPECT_EQ(b1->framestyle(), 1);
  // After the release, b1 becomes current and shows sunken, while b0 loses that state and shows
  // raised. The change event is fired before the button's own click.
  up(b1);
  EXPECT_EQ(b1->framestyle(), -1);
  EXPECT_EQ(b0->framestyle(), 1);
  EXPECT_EQ(g->getcur(), 1);
  EXPECT_GT(peerof(b0)->repaints, before0);
  EXPECT_GT(peerof(b1)->repaints, before1);
  EXPECT_EQ(clicks(rec), (std::vector<std::string>{"onchange:changed()", "onclick:c1()"}));

  // An index with no button clears the selection, and that is still a change, so onchange fires.
  g->setcur(5);
  EXPECT_EQ(g->getcur(), -1);
  EXPECT_EQ(clicks(rec), (std::vector<std::string>{"onchange:changed()"}));

  // Deleting the switched button: none current, no event, the last one
  // takes its index.
  g->setcur(0);
  rec.take();
  delete b0;
  EXPECT_EQ(g->getcur(), -1);
  EXPECT_TRUE(clicks(rec).empty());
  ASSERT_EQ(g->buttons.count(), 2);
  EXPECT_EQ(g->buttons[0], b2);
  EXPECT_EQ(g->buttons[1], b1);

  // A button outlives its deleted group.
  delete g;
  EXPECT_EQ(b1->getgroup(), nullptr);
  EXPECT_EQ(b1->framestyle(), 1);
}

// The label sits at the top and the edit right below it at y = lh. The control is 100 wide and as
// tall as both together. The root path binds the edit to the name attribute in both directions.
TEST_F(ExtTest, LabeledEditLayoutAndData) {
  Window* w = load("<window><labedit name='le' text='Name' root='person/@name'/></window>");
  LabeledEdit* le = find<LabeledEdit>(*form, "le");
  ASSERT_NE(le, nullptr);
  int lh = le->label->getsize().h;
  EXPECT_EQ(le->edit->getpos().y, lh);
  EXPECT_EQ(le->getsize(), Size(100, lh + le->edit->getsize().h));
  EXPECT_EQ(le->label->getparent(), le);
  mabo::XMLNode data = xml("<data><person name='Ann'/></data>");
  w->loaddata(data);
  EXPECT_EQ(le->edit->gettext(), "Ann");
  le->edit->settext("Bob");
  w->savedata(data);
  EXPECT_EQ(data.getvalue(mabo::XMLPath("person/@name")), "Bob");
  // Deleting its parts leaves it safe.
  delete le->edit;
  EXPECT_EQ(le->edit, nullptr);
  w->savedata(data);
}

// Loading from data that lacks opts/font creates an empty element and loads the font from it. A
// second load then reads size 14.
TEST_F(ExtTest, FontButtonLoadsCreatesAndEdits) {
  Window* w = load("<window><fontbut name='f' root='opts/font' onclick='f()'/></window>");
  FontButton* f = find<FontButton>(*form, "f");
  mabo::XMLNode data = xml("<data/>");
  w->loaddata(data);
  // The missing element was made empty and the font loaded from it.
  EXPECT_TRUE(data.exists(mabo::XMLPath("opts/font")));
  data.forcepath(mabo::XMLPath("opts/font")).setvarint("size", 14);
  w->loaddata(data);
  EXPECT_EQ(f->getfont()->getsize(), 14);

  Recorder rec;
  form->addeventhandler(&rec);
  auto* hf = dynamic_cast<awh::HFont*>(f->getfont());
  ASSERT_NE(hf, nullptr);
  // editanswer and editsize drive the headless font dialog. A false answer cancels, so the size
  // stays 14. onclick is fired whether the dialog is cancelled or accepted.
  hf->editanswer = false;
  hf->editsize = 20;
  f->onclick();
  EXPECT_EQ(f->getfont()->getsize(), 14);  // cancelled
  dynamic_cast<awh::HFont*>(f->getfont())->editanswer = true;
  f->onclick();
  EXPECT_EQ(f->getfont()->getsize(), 20);
  EXPECT_EQ(clicks(rec), (std::vector<std::string>{"onclick:f()", "onclick:f()"}));
  w->savedata(data);
  // savedata writes the accepted size back under the bound element.
  EXPECT_EQ(data.forcepath(mabo::XMLPath("opts/font")).getvarint("size"), 20);
}

// The settings node takes the last step of the root path as its name, so "print/printer" gives
// "printer" and "print/opt" gives "opt". Each control is then read from and saved to its own
// element.
TEST_F(ExtTest, PrinterOptionsKeepTheElementName) {
  Window* w = load("<window><printopt name='p' root='print/printer'/><printopt name='o' root='print/opt'/></window>");
  PrinterOptions* p = find<PrinterOptions>(*form, "p");
  PrinterOptions* o = find<PrinterOptions>(*form, "o");
  EXPECT_EQ(p->settings.getname(), "printer");
  mabo::XMLNode data = xml("<data><print><printer device='Laser' pagewi='1000'/><opt device='Ink'/></print></data>");
  w->loaddata(data);
  EXPECT_EQ(p->settings.getvarstring("device"), "Laser");
  // The dialog goes through the printer and back into the settings.
  p->onclick();
  EXPECT_EQ(p->settings.getvarstring("device"), "Laser");
  EXPECT_EQ(p->settings.getvarint("pagewi"), 1000);

  o->settings.setvar("device", "Other");
  w->savedata(data);
  mabo::XMLNode print = data.getsubnode("print");
  EXPECT_EQ(print.getsubnode("printer").getvarstring("device"), "Laser");
  // Stored under "opt", not "printer", so it comes back.
  EXPECT_EQ(print.getsubnode("opt").getvarstring("device"), "Other");
  o->settings.setvar("device", "");
  w->loaddata(data);
  EXPECT_EQ(o->settings.getvarstring("device"), "Other");
  // Exactly two child nodes remain after the save, so the "opt" settings did not add a second
  // "printer" element.
  EXPECT_EQ(print.getcount(), 2);
}

}  // namespace
